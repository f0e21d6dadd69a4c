#include "money.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
const QString kRupeeSymbol = QStringLiteral("\u20B9 ");

// An amount that shows as zero is shown without a sign ("0.00", never "-0.00").
double withoutNegativeZero(double amount)
{
    return (amount < 0 && amount > -0.005) ? 0.0 : amount;
}
} // namespace

QString formatCurrency(double amount)
{
    // Built from the locale's number text: its currency text puts negatives in
    // parentheses, while the shop's screens show the minus sign after the symbol.
    static const QLocale india(QLocale::English, QLocale::India);
    return kRupeeSymbol + india.toString(withoutNegativeZero(amount), 'f', 2);
}

QString formatRupees(double amount)
{
    return kRupeeSymbol + QString::number(withoutNegativeZero(amount), 'f', 2);
}

bool isValidGstin(const QString &gstin)
{
    const QString text = gstin.trimmed().toUpper();
    if (text.isEmpty())
        return true;
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]$"));
    return pattern.match(text).hasMatch();
}

QString displayGstin(const QString &gstin)
{
    const QString text = gstin.trimmed().toUpper();
    return text.isEmpty() ? QStringLiteral("URD") : text;
}
