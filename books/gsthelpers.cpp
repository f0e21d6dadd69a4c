#include "gsthelpers.h"

#include "books/companyprofilestore.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

QString formatAmount(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) < 0.005)
        amount = 0.0;
    return QString::number(amount, 'f', 2);
}

QString formatTaxRupees(double amount)
{
    return QStringLiteral("\u20B9 ") + formatAmount(amount);
}

QString normalizeGstin(const QString &gstin)
{
    QString out = gstin.trimmed().toUpper();
    out.remove(QLatin1Char(' '));
    out.remove(QLatin1Char('-'));
    return out;
}

QString businessGstin()
{
    QSqlRecord row;
    if (!readFirstCompanyProfileRow(&row) || row.indexOf(QStringLiteral("gstin")) < 0)
        return QString();
    return normalizeGstin(row.value(QStringLiteral("gstin")).toString());
}

bool isInterStateSupply(const QString &partyGstin, const QString &ownGstin)
{
    const QString party = normalizeGstin(partyGstin);
    const QString own = normalizeGstin(ownGstin);
    if (party.size() < 2 || own.size() < 2)
        return false;
    return party.left(2) != own.left(2);
}

bool isInterStateSupply(const QString &partyGstin)
{
    return isInterStateSupply(partyGstin, businessGstin());
}

bool isInclusiveTax(const QString &taxType)
{
    return taxType.trimmed().compare(QLatin1String("Inclusive"), Qt::CaseInsensitive) == 0;
}

LineTax lineTax(double amount, double ratePercent, const QString &taxType)
{
    LineTax t;
    if (isInclusiveTax(taxType) && ratePercent > 0) {
        t.taxable = amount / (1.0 + ratePercent / 100.0);
        t.gst = amount - t.taxable;
        t.total = amount;
    } else {
        t.gst = ratePercent * amount / 100.0;
        t.taxable = amount;
        t.total = amount + t.gst;
    }
    t.taxable = std::max(t.taxable, 0.0);
    t.gst = std::max(t.gst, 0.0);
    t.total = std::max(t.total, 0.0);
    return t;
}

double gstSlabRate(const QString &slabText)
{
    static const QRegularExpression number(QStringLiteral("([0-9]*\\.?[0-9]+)"));
    const QRegularExpressionMatch m = number.match(slabText);
    if (!m.hasMatch())
        return 0.0;
    const double rate = m.captured(1).toDouble();
    return rate > 0 ? rate : 0.0;
}
