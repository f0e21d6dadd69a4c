/*
 * Tells from two GSTINs whether a supply crosses states, and works out the tax of a line. GSTINs
 * are normalised before their state codes are read and compared. lineTax gives unrounded rupees;
 * roundedLineTax starts from those and goes on in whole paise, so that taxable value, GST and
 * total agree to the paisa.
 */
#include "gsthelpers.h"

#include "books/companyprofilestore.h"
#include "books/money.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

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

QString gstinStateCode(const QString &gstin)
{
    static const QRegularExpression standard(
        QStringLiteral("^(0[1-9]|[12][0-9]|3[0-8]|97|99)[0-9A-Z]{13}$"));
    const QRegularExpressionMatch m = standard.match(normalizeGstin(gstin));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool isInterStateSupply(const QString &partyGstin, const QString &ownGstin)
{
    const QString party = gstinStateCode(partyGstin);
    const QString own = gstinStateCode(ownGstin);
    // Without a readable business GSTIN, every party therefore counts as within the state.
    if (party.isEmpty() || own.isEmpty())
        return false;
    return party != own;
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
        // The amount holds the tax already: 118 at 18% gives 118 / 1.18 = 100 taxable and 18 GST.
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

namespace {

// Half the rate on a taxable value in paise, to the paisa.
qint64 halfRatePaise(qint64 taxablePaise, double ratePercent)
{
    // Dividing by 200 takes the percentage and the half in one step; both heads use this one
    // rounded figure.
    return std::max<qint64>(toPaise(taxablePaise / 100.0 * ratePercent / 200.0), 0);
}

// The inclusive amount's taxable value by head, in paise: next to the exact
// value and with its two heads making up the amount.
qint64 inclusiveTaxableByHead(qint64 total, double exactTaxable, double ratePercent)
{
    const qint64 nearest = std::min(toPaise(exactTaxable), total);
    // Rounding each head can miss the total by a paisa or so, hence the neighbours. For 100.00 at
    // 18% the nearest value, 84.75, has heads of 7.63 and makes 100.01; 84.74 with the same heads
    // makes 100.00.
    for (const qint64 taxable : {nearest, nearest - 1, nearest + 1}) {
        if (taxable >= 0 && taxable <= total
            && taxable + 2 * halfRatePaise(taxable, ratePercent) == total)
            return taxable;
    }
    // Some totals no candidate reaches: 0.07 at 18% has an exact tax of about 0.0107, whose half
    // rounds to 0.01, leaving 0.05 taxable.
    const qint64 half = std::max<qint64>(toPaise((total / 100.0 - exactTaxable) / 2.0), 0);
    return std::max<qint64>(total - 2 * half, 0);
}

} // namespace

LineTax roundedLineTax(double amount, double ratePercent, const QString &taxType, TaxHeads heads)
{
    const LineTax exact = lineTax(amount, ratePercent, taxType);
    const bool byHalves = heads == TaxHeads::CentralAndState;
    qint64 taxable = toPaise(exact.taxable);
    qint64 gst = 0;
    if (isInclusiveTax(taxType) && ratePercent > 0) {
        const qint64 total = toPaise(exact.total);
        taxable = byHalves ? inclusiveTaxableByHead(total, exact.taxable, ratePercent)
                           : std::min(taxable, total);
        // Taking the GST as the remainder keeps the inclusive total unchanged.
        gst = total - taxable;
    } else if (byHalves) {
        // Rounding by head can differ from rounding once: 10.25 at 5% gives 2 x 0.26 = 0.52 here,
        // but 0.51 as IGST.
        gst = 2 * halfRatePaise(taxable, ratePercent);
    } else {
        gst = toPaise(taxable / 100.0 * ratePercent / 100.0);
        gst = std::max<qint64>(gst, 0);
    }
    LineTax t;
    t.taxable = taxable / 100.0;
    t.gst = gst / 100.0;
    t.total = (taxable + gst) / 100.0;
    return t;
}

TaxHalves taxHalves(double gst)
{
    // Splitting whole paise loses nothing: 0.05 gives 0.03 and 0.02, and -0.05 gives -0.03 and
    // -0.02, since the remainder keeps its sign.
    const qint64 paise = toPaise(gst);
    // The odd paisa of a half goes to CGST (away from zero).
    const qint64 cgst = paise / 2 + paise % 2;
    TaxHalves halves;
    halves.cgst = cgst / 100.0;
    halves.sgst = (paise - cgst) / 100.0;
    return halves;
}

double gstSlabRate(const QString &slabText)
{
    // Decimals are read too, so "12.5%" gives 12.5; text without a digit gives 0.
    static const QRegularExpression number(QStringLiteral("([0-9]*\\.?[0-9]+)"));
    const QRegularExpressionMatch m = number.match(slabText);
    if (!m.hasMatch())
        return 0.0;
    const double rate = m.captured(1).toDouble();
    return rate > 0 ? rate : 0.0;
}
