#include "quantitytext.h"

#include <algorithm>
#include <cmath>

QString quantityText(double quantity)
{
    if (!std::isfinite(quantity))
        return QStringLiteral("0");
    // First the figure the double stands for, to the fifteen significant
    // digits a double holds for sure: a residue of arithmetic (2.999 held
    // as 2.99899999...) reads as its figure, and a stock of 999999999.99
    // keeps its digits. Then cut toward zero at the third decimal, so a
    // stock of 9.9999999 reads 9.999 and never shows as reaching a limit
    // it is below.
    const double magnitude = std::fabs(quantity);
    const int exponent = magnitude > 0 ? int(std::floor(std::log10(magnitude))) : 0;
    // A figure below a thousandth cuts to 0 whatever its digits beyond.
    QString text = QString::number(quantity, 'f', std::clamp(14 - exponent, 3, 20));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text.truncate(point + 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString stockFigureText(double stock)
{
    QString text = quantityText(stock);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text + QStringLiteral(".00");
    if (text.size() - point - 1 < 2)
        text += QLatin1Char('0');
    return text;
}
