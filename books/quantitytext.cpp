#include "quantitytext.h"

#include <cmath>

QString quantityText(double quantity)
{
    if (!std::isfinite(quantity))
        return QStringLiteral("0");
    // Cut toward zero at the third decimal, so a stock of 9.9999999 reads
    // 9.999 and never shows as reaching a limit it is below; the tolerance
    // keeps 2.675 (held as 2.67499999...) at 2.675.
    const double thousandths = quantity * 1000.0;
    const double cut = std::trunc(thousandths + thousandths * 1e-12);
    QString text = QString::number(cut / 1000.0, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}
