#include "gstcomputation.h"

#include "books/documentprefixes.h"
#include "books/gsthelpers.h"
#include "books/pageindexes.h"
#include "books/money.h"
#include "core/schema.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The sales rows of the period. %1 number, %2 customer id, %3 party name,
// %4 party GSTIN, %5 the customer join, %6 further filters. The range on
// the stored date text is served by the index on sales_ledgers(date).
const auto kSalesSql = QLatin1String(R"(SELECT s.rowid, COALESCE(s.date,''), %1, COALESCE(s.total_amount,0), %2, %3, %4
FROM sales_ledgers s %5
WHERE %7 %6
ORDER BY s.date ASC, s.rowid ASC)");

const auto kNumberExpr = QLatin1String("COALESCE(s.invoice_no,'')");
const auto kNoNumberExpr = QLatin1String("''");
const auto kCustomerIdExpr = QLatin1String("COALESCE(s.customer_id,0)");
const auto kNoCustomerIdExpr = QLatin1String("0");
const auto kPartyNameExpr = QLatin1String("COALESCE(c.name,'')");
const auto kPartyGstinExpr = QLatin1String("COALESCE(c.gstin,'')");
const auto kNoPartyExpr = QLatin1String("''");
const auto kCustomerJoin = QLatin1String("LEFT JOIN customers c ON c.id = s.customer_id");
const auto kNotEstimateFilter = QLatin1String(" AND COALESCE(s.invoice_no,'') NOT LIKE 'EST-%'");
const auto kCustomerFilter = QLatin1String(" AND s.customer_id = :customer");

// The lines of every number of the period in one statement, each looked up
// by the index on invoice_items_history(invoice_no). %1 taxable, %2 GST,
// %3 rate, %4 HSN, %5 product name, %6 line total.
const auto kLinesSql = QLatin1String(R"(SELECT h.invoice_no, %5, %4, %6, %1, %2, %3
FROM invoice_items_history h
WHERE h.invoice_no IN (SELECT s.invoice_no FROM sales_ledgers s WHERE %7))");

const auto kLineTaxableExpr = QLatin1String("COALESCE(h.taxable_amount,0)");
const auto kLineGstExpr = QLatin1String("COALESCE(h.gst_amount,0)");
const auto kLineRateExpr = QLatin1String("COALESCE(h.gst_rate,0)");
const auto kLineHsnExpr = QLatin1String("COALESCE(h.hsn,'')");
const auto kLineNameExpr = QLatin1String("COALESCE(h.product_name,'')");
const auto kLineTotalExpr = QLatin1String("COALESCE(h.total_amount,0)");
const auto kZeroExpr = QLatin1String("0");
const auto kEmptyExpr = QLatin1String("''");

// A product's rate by trimmed name; the highest id of a name wins. A name of
// printable ASCII with no blank at either end is found by the index on the
// name (the database compares it as QString compares it); every other name
// (%1 below, oddProductNamesSql()) is read once, from an index holding only
// them, and trimmed here.
const auto kOddNameRatesSql = QLatin1String(
    "SELECT id, COALESCE(product_name,''), COALESCE(gst_rate,0) FROM product_master WHERE %1 ORDER BY id ASC");
const auto kNameRateSql = QLatin1String(
    "SELECT id, COALESCE(gst_rate,0) FROM product_master WHERE product_name = :name AND typeof(product_name) = 'text' "
    "ORDER BY id DESC LIMIT 1");

// A date column within the range, and with the other forms every text
// that does not begin as "yyyy-MM-dd" does. %1 the column.
const auto kRangeCondition = QLatin1String("%1 >= :from AND %1 < :until");
const auto kRangeOrOtherFormsCondition = QLatin1String("(%1 >= :from AND %1 < :until OR %2)");
// The same rows of a table found by their rowids: those in the range from
// the date index, those of other forms from an index that holds only them,
// so a period of a long book is read without a pass over every row. %1 the
// rowid as the statement names it, %2 the table, %3 the date column, %4
// the test of the other forms.
const auto kRowsInRangeOrOtherForms = QLatin1String(
    "%1 IN (SELECT rowid FROM %2 WHERE %3 >= :from AND %3 < :until "
    "UNION ALL SELECT rowid FROM %2 WHERE %4)");

// The credit notes of the period with their GST and customer's GSTIN. %1
// the GSTIN, %2 the customer join, %3 the period, %4 further filters.
const auto kCreditNotesSql = QLatin1String(
    "SELECT COALESCE(n.voucher_date,''), %1, COALESCE(n.gst_amount,0) "
    "FROM customer_credit_notes n %2 WHERE %3%4");
const auto kNoteCustomerJoin = QLatin1String("LEFT JOIN customers c ON c.id = n.customer_id");
const auto kNoteNotEstimateFilter = QLatin1String(" AND COALESCE(n.invoice_no,'') NOT LIKE 'EST-%'");

const QString kNonGstHsn = QStringLiteral("Non-GST");

// A stored GST rate at or below this is no rate.
constexpr double kNoRate = 0.005;

struct StoredLine
{
    QString productName;
    bool nonGst = false;
    double total = 0.0;
    double taxable = 0.0;
    double gst = 0.0;
    double rate = 0.0;
};

struct NumberFigures
{
    double taxable = 0.0;
    double tax = 0.0;
    // The stored sums as the audit statement reads them.
    double storedTaxable = 0.0;
    double storedGst = 0.0;
    double lineTotal = 0.0;
    double highestRate = 0.0;
    // The stored rates of the lines that carry GST, when they are one rate.
    int taxedLines = 0;
    double taxedRate = -1.0; // -1: none yet; -2: more than one rate
};

// The one rate of a number whose taxed lines all store it and whose stored
// GST it gives to the paisa of each line; otherwise 0. Stored to the paisa,
// GST / taxable would show 18.05 % for a line of 10.25 + 1.85.
double commonStoredRate(const NumberFigures &f)
{
    if (f.taxedLines < 1 || !(f.taxedRate > 0))
        return 0.0;
    const double expected = f.storedTaxable * f.taxedRate / 100.0;
    return std::fabs(expected - f.storedGst) <= 0.01 * f.taxedLines ? f.taxedRate : 0.0;
}

// The audit statement's figures of one row from its number's stored sums.
void auditFigures(GstSaleRow &row, const NumberFigures &f, bool storedColumns, bool totalColumn)
{
    if (storedColumns) {
        if (f.storedTaxable > 0 || f.storedGst > 0) {
            row.taxable = f.storedTaxable;
            row.tax = f.storedGst;
            row.rate = 0.0;
            if (f.storedTaxable > 0 && f.storedGst > 0) {
                const double common = commonStoredRate(f);
                row.rate = common > 0 ? common : f.storedGst / f.storedTaxable * 100.0;
            }
            return;
        }
        if (f.lineTotal > 0) {
            row.taxable = 0.0;
            row.tax = 0.0;
            return;
        }
    }
    if (totalColumn && f.lineTotal > 0 && f.highestRate > 0) {
        const double tax = f.lineTotal * f.highestRate / 100.0;
        if (!(f.lineTotal + tax > row.bill + 0.01)) {
            row.taxable = f.lineTotal;
            row.tax = tax;
            row.rate = f.highestRate;
            return;
        }
    }
    row.taxable = row.bill;
    row.tax = 0.0;
}

// A product of a name with its rate; idRank orders products as
// "ORDER BY id" does, a NULL id first.
struct ProductRate
{
    qint64 idRank = std::numeric_limits<qint64>::min();
    double rate = 0.0;
    bool found = false;

    ProductRate() = default;
    ProductRate(qint64 rank, double productRate) : idRank(rank), rate(productRate), found(true) {}
};

qint64 productIdRank(const QVariant &id)
{
    return id.isNull() ? std::numeric_limits<qint64>::min() : id.toLongLong();
}

// A name the index on names finds as QString compares it: printable ASCII.
bool plainProductName(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// One line's taxable value and GST; productRate is asked only for a line
// stored before the tax columns existed.
template<typename RateOf>
LineTax lineFigures(const StoredLine &line, bool memoNumber, RateOf productRate)
{
    if (memoNumber || line.nonGst)
        return LineTax{line.total, 0.0};
    if (toPaise(line.gst) > 0) {
        const double taxable = toPaise(line.taxable) > 0 ? line.taxable : positivePart(line.total - line.gst);
        return LineTax{taxable, line.gst};
    }
    if (line.rate > kNoRate) {
        if (toPaise(line.taxable) > 0)
            return lineTax(line.taxable, line.rate, QString());
        return lineTax(line.total, line.rate, QStringLiteral("Inclusive"));
    }
    if (toPaise(line.taxable) > 0)
        return LineTax{line.taxable, 0.0};
    return lineTax(line.total, productRate(line.productName), QStringLiteral("Inclusive"));
}

// The GST of the period's credit notes by head, each note to the paisa and
// split by its customer's state (no state: halves). A book without notes,
// or whose notes cannot be read, takes nothing off.
GstHeads periodCreditNotes(const QSqlDatabase &db, const GstPeriod &period,
                           const GstComputationOptions &options, const QString &ownGstin)
{
    GstHeads heads;
    const QStringList notes = columnNames(db, QStringLiteral("customer_credit_notes"));
    if (!notes.contains(QLatin1String("voucher_date")) || !notes.contains(QLatin1String("gst_amount")))
        return heads;
    const bool withCustomer = notes.contains(QLatin1String("customer_id"))
                              && columnNames(db, QStringLiteral("customers"))
                                     .contains(QLatin1String("gstin"));
    const bool notEstimates = notes.contains(QLatin1String("invoice_no"))
                              && options.numbers == GstComputationOptions::Numbers::AllButEstimates;
    const QString sql = QString(kCreditNotesSql)
                            .arg(withCustomer ? QString(kPartyGstinExpr) : QString(kNoPartyExpr),
                                 withCustomer ? QString(kNoteCustomerJoin) : QString(),
                                 gstPeriodRowsCondition(QStringLiteral("customer_credit_notes"),
                                                        QStringLiteral("n"), QStringLiteral("voucher_date"),
                                                        options.otherDateForms),
                                 notEstimates ? QString(kNoteNotEstimateFilter) : QString());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return heads;
    q.bindValue(QStringLiteral(":from"), period.from);
    q.bindValue(QStringLiteral(":until"), period.until);
    if (!q.exec())
        return heads;
    qint64 igst = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    while (q.next()) {
        if (options.otherDateForms && !period.contains(q.value(0).toString()))
            continue;
        const qint64 gst = std::max<qint64>(storedPaise(q.value(2)), 0);
        if (isInterStateSupply(q.value(1).toString(), ownGstin)) {
            igst += gst;
        } else {
            const TaxHalves halves = taxHalves(rupeesOf(gst));
            cgst += toPaise(halves.cgst);
            sgst += toPaise(halves.sgst);
        }
    }
    heads.igst = igst / 100.0;
    heads.cgst = cgst / 100.0;
    heads.sgst = sgst / 100.0;
    return heads;
}

} // namespace

GstPeriod GstPeriod::month(int year, int month)
{
    const QString prefix = QStringLiteral("%1-%2-").arg(year).arg(month, 2, 10, QLatin1Char('0'));
    // "." follows "-": every text that begins with the prefix lies below it.
    QString until = prefix;
    until.chop(1);
    until += QLatin1Char('.');
    const QDate first(year, month, 1);
    return GstPeriod{prefix, until, first, first.addMonths(1).addDays(-1)};
}

GstPeriod GstPeriod::days(const QDate &from, const QDate &to)
{
    return GstPeriod{from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate), from, to};
}

bool GstPeriod::contains(const QString &storedDate) const
{
    if (storedDate >= from && storedDate < until)
        return true;
    const QDate day = parseStoredDate(storedDate);
    return day.isValid() && day >= first && day <= last;
}

QDate parseStoredDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
    static const QStringList forms{QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"),
                                   QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd/MM/yyyy"),
                                   QStringLiteral("MM-dd-yyyy"), QStringLiteral("MM/dd/yyyy")};
    const QString head = trimmed.left(10);
    for (const QString &form : forms) {
        const QDate day = QDate::fromString(head, form);
        if (day.isValid())
            return day;
    }
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODate);
    return moment.isValid() ? moment.date() : QDate();
}

QString gstPeriodCondition(const QString &column, bool otherForms)
{
    if (!otherForms)
        return QString(kRangeCondition).arg(column);
    return QString(kRangeOrOtherFormsCondition).arg(column, otherDateFormsSql(column));
}

QString gstPeriodRowsCondition(const QString &table, const QString &alias, const QString &column, bool otherForms)
{
    if (!otherForms)
        return QString(kRangeCondition).arg(alias + QLatin1Char('.') + column);
    return QString(kRowsInRangeOrOtherForms)
        .arg(alias + QStringLiteral(".rowid"), table, column, otherDateFormsSql(column));
}

GstComputation computeGstSales(const GstPeriod &period, const GstComputationOptions &options)
{
    GstComputation result;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        result.failure = GstComputation::Failure::NoDatabase;
        return result;
    }
    const QStringList sales = columnNames(db, QStringLiteral("sales_ledgers"));
    if (sales.isEmpty()) {
        result.failure = GstComputation::Failure::NoSalesTable;
        return result;
    }
    if (!sales.contains(QLatin1String("date")) || !sales.contains(QLatin1String("total_amount"))) {
        result.failure = GstComputation::Failure::MissingColumns;
        return result;
    }

    const bool hasNumber = sales.contains(QLatin1String("invoice_no"));
    const bool hasCustomerId = sales.contains(QLatin1String("customer_id"));
    const QStringList customers = columnNames(db, QStringLiteral("customers"));
    const bool joinCustomers = hasCustomerId && customers.contains(QLatin1String("id"));

    QString filters;
    if (hasNumber) {
        filters += options.numbers == GstComputationOptions::Numbers::InvoicesOnly
                       ? QStringLiteral(" AND ") + invoiceNumberTestSql(QStringLiteral("COALESCE(s.invoice_no,'')"))
                       : kNotEstimateFilter;
    }
    const bool byCustomer = hasCustomerId && options.customerId >= 0;
    if (byCustomer)
        filters += kCustomerFilter;

    const QString dateCondition = gstPeriodRowsCondition(QStringLiteral("sales_ledgers"), QStringLiteral("s"),
                                                         QStringLiteral("date"), options.otherDateForms);
    const QString salesSql =
        QString(kSalesSql)
            .arg(hasNumber ? kNumberExpr : kNoNumberExpr,
                 hasCustomerId ? kCustomerIdExpr : kNoCustomerIdExpr,
                 joinCustomers && customers.contains(QLatin1String("name")) ? kPartyNameExpr
                                                                            : kNoPartyExpr,
                 joinCustomers && customers.contains(QLatin1String("gstin")) ? kPartyGstinExpr
                                                                             : kNoPartyExpr,
                 joinCustomers ? QString(kCustomerJoin) : QString(),
                 filters, dateCondition);

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(salesSql)) {
        result.failure = GstComputation::Failure::PrepareFailed;
        result.driverError = q.lastError().text();
        return result;
    }
    q.bindValue(QStringLiteral(":from"), period.from);
    q.bindValue(QStringLiteral(":until"), period.until);
    if (byCustomer)
        q.bindValue(QStringLiteral(":customer"), options.customerId);
    if (!q.exec()) {
        result.failure = GstComputation::Failure::FetchFailed;
        result.driverError = q.lastError().text();
        return result;
    }

    QSet<QString> numbers;
    while (q.next()) {
        GstSaleRow row;
        const qint64 bill = storedPaise(q.value(3));
        if (bill <= 0)
            continue;
        row.bill = rupeesOf(bill);
        row.id = q.value(0).toLongLong();
        row.date = q.value(1).toString();
        if (options.otherDateForms && !period.contains(row.date))
            continue;
        row.documentNo = q.value(2).toString().trimmed();
        row.customerId = q.value(4).toInt();
        row.partyName = q.value(5).toString().trimmed();
        row.partyGstin = q.value(6).toString().trimmed();
        if (options.skipEmptyNumbers && row.documentNo.isEmpty())
            continue;
        if (!row.documentNo.isEmpty())
            numbers.insert(row.documentNo);
        result.rows.append(row);
    }
    q.finish();

    // Line figures per document number, in one statement for the period.
    QHash<QString, NumberFigures> figures;
    const QStringList items = columnNames(db, QStringLiteral("invoice_items_history"));
    if (hasNumber && !numbers.isEmpty() && items.contains(QLatin1String("invoice_no"))) {
        const auto pick = [&items](const char *column, QLatin1String present,
                                   QLatin1String absent) {
            return items.contains(QLatin1String(column)) ? QString(present) : QString(absent);
        };
        const QString linesSql =
            QString(kLinesSql)
                .arg(pick("taxable_amount", kLineTaxableExpr, kZeroExpr),
                     pick("gst_amount", kLineGstExpr, kZeroExpr),
                     pick("gst_rate", kLineRateExpr, kZeroExpr),
                     pick("hsn", kLineHsnExpr, kEmptyExpr),
                     pick("product_name", kLineNameExpr, kEmptyExpr),
                     pick("total_amount", kLineTotalExpr, kZeroExpr))
                .arg(dateCondition);

        // Product rates by trimmed name, asked only by lines from before
        // the tax columns: each name looked up once.
        bool productsRead = false;
        bool productsUsable = false;
        QHash<QString, ProductRate> oddNames;
        QSqlQuery byName(db);
        QHash<QString, double> rates;
        const auto productRate = [&](const QString &name) {
            if (!productsRead) {
                productsRead = true;
                const QStringList products = columnNames(db, QStringLiteral("product_master"));
                productsUsable = products.contains(QLatin1String("product_name"))
                                 && products.contains(QLatin1String("gst_rate"))
                                 && products.contains(QLatin1String("id"))
                                 && byName.prepare(kNameRateSql);
                if (productsUsable) {
                    QSqlQuery p(db);
                    p.setForwardOnly(true);
                    if (p.exec(QString(kOddNameRatesSql).arg(oddProductNamesSql()))) {
                        while (p.next())
                            oddNames.insert(p.value(1).toString().trimmed(),
                                            ProductRate{productIdRank(p.value(0)),
                                                        positivePart(storedNumber(p.value(2)))});
                    }
                }
            }
            const QString key = name.trimmed();
            const auto known = rates.constFind(key);
            if (known != rates.cend())
                return known.value();
            ProductRate found = oddNames.value(key);
            if (productsUsable && plainProductName(key)) {
                byName.bindValue(QStringLiteral(":name"), key);
                if (byName.exec() && byName.next()) {
                    const ProductRate exact{productIdRank(byName.value(0)),
                                            positivePart(storedNumber(byName.value(1)))};
                    if (!found.found || exact.idRank >= found.idRank)
                        found = exact;
                }
                byName.finish();
            }
            const double rate = found.found ? found.rate : 0.0;
            rates.insert(key, rate);
            return rate;
        };

        QSqlQuery lines(db);
        lines.setForwardOnly(true);
        // A failed line read leaves every row to its empty-lines fallback.
        if (lines.prepare(linesSql)) {
            lines.bindValue(QStringLiteral(":from"), period.from);
            lines.bindValue(QStringLiteral(":until"), period.until);
            if (lines.exec()) {
                while (lines.next()) {
                    const QString number = lines.value(0).toString().trimmed();
                    if (!numbers.contains(number))
                        continue;
                    StoredLine line;
                    line.productName = lines.value(1).toString();
                    line.nonGst = lines.value(2).toString().trimmed().compare(
                                      kNonGstHsn, Qt::CaseInsensitive)
                                  == 0;
                    line.total = rupeesOf(std::max<qint64>(storedPaise(lines.value(3)), 0));
                    line.taxable = rupeesOf(std::max<qint64>(storedPaise(lines.value(4)), 0));
                    line.gst = rupeesOf(std::max<qint64>(storedPaise(lines.value(5)), 0));
                    line.rate = positivePart(storedNumber(lines.value(6)));
                    const LineTax t = lineFigures(line, isMemoNumber(number), productRate);
                    NumberFigures &f = figures[number];
                    f.taxable += t.taxable;
                    f.tax += t.gst;
                    f.storedTaxable += line.taxable;
                    f.storedGst += line.gst;
                    f.lineTotal += line.total;
                    f.highestRate = std::max(f.highestRate, line.rate);
                    if (toPaise(line.gst) > 0) {
                        ++f.taxedLines;
                        if (f.taxedRate == -1.0)
                            f.taxedRate = line.rate;
                        else if (f.taxedRate != line.rate)
                            f.taxedRate = -2.0;
                    }
                }
            }
        }
    }

    const bool byState = options.split == GstComputationOptions::Split::ByState
                         || options.netOfCreditNotes;
    const QString ownGstin = byState ? businessGstin() : QString();

    const bool auditSums = options.lineSums == GstComputationOptions::LineSums::Audit;
    const bool storedColumns = items.contains(QLatin1String("taxable_amount"))
                               && items.contains(QLatin1String("gst_amount"));
    const bool totalColumn = items.contains(QLatin1String("total_amount"));

    GstTotals &totals = result.totals;
    struct
    {
        qint64 taxable = 0, tax = 0, bill = 0, igst = 0, cgst = 0, sgst = 0;
    } sums; // in paise
    for (GstSaleRow &row : result.rows) {
        const NumberFigures f = figures.value(row.documentNo);
        row.taxable = f.taxable;
        row.tax = f.tax;
        if (auditSums) {
            auditFigures(row, f, storedColumns, totalColumn);
        } else if (toPaise(row.taxable) <= 0 && toPaise(row.tax) <= 0) {
            row.taxable = options.emptyLines == GstComputationOptions::EmptyLines::Bill ? row.bill
                                                                                       : 0.0;
            row.tax = 0.0;
        }
        switch (auditSums ? GstComputationOptions::BillFit::None : options.billFit) {
        case GstComputationOptions::BillFit::None:
            break;
        case GstComputationOptions::BillFit::Snap:
            if (row.taxable > row.bill && row.taxable - row.bill < 0.01)
                row.taxable = row.bill;
            break;
        case GstComputationOptions::BillFit::Cap:
            if (row.taxable + row.tax > row.bill + 0.05) {
                const double scale = row.bill / (row.taxable + row.tax);
                row.taxable *= scale;
                row.tax *= scale;
            }
            break;
        }

        if (!auditSums)
            row.rate = toPaise(row.taxable) > 0 && toPaise(row.tax) > 0 ? row.tax / row.taxable * 100.0 : 0.0;

        // The row as its page shows it.
        row.taxable = roundToPaise(row.taxable);
        row.tax = roundToPaise(row.tax);
        row.bill = roundToPaise(row.bill);

        switch (options.split) {
        case GstComputationOptions::Split::None:
            break;
        case GstComputationOptions::Split::ByState:
            row.interState = isInterStateSupply(row.partyGstin, ownGstin);
            if (row.interState) {
                row.igst = row.tax;
                break;
            }
            Q_FALLTHROUGH();
        case GstComputationOptions::Split::Halves: {
            const TaxHalves halves = taxHalves(row.tax);
            row.cgst = halves.cgst;
            row.sgst = halves.sgst;
            break;
        }
        }

        ++totals.count;
        if (row.interState)
            ++totals.interState;
        else
            ++totals.sameState;
        sums.taxable += toPaise(row.taxable);
        sums.tax += toPaise(row.tax);
        sums.bill += toPaise(row.bill);
        sums.igst += toPaise(row.igst);
        sums.cgst += toPaise(row.cgst);
        sums.sgst += toPaise(row.sgst);
    }
    totals.taxable = sums.taxable / 100.0;
    totals.tax = sums.tax / 100.0;
    totals.bill = sums.bill / 100.0;
    totals.igst = sums.igst / 100.0;
    totals.cgst = sums.cgst / 100.0;
    totals.sgst = sums.sgst / 100.0;

    if (options.netOfCreditNotes) {
        result.creditNotes = periodCreditNotes(db, period, options, ownGstin);
        result.netOutput.igst = positivePart(roundToPaise(totals.igst - result.creditNotes.igst));
        result.netOutput.cgst = positivePart(roundToPaise(totals.cgst - result.creditNotes.cgst));
        result.netOutput.sgst = positivePart(roundToPaise(totals.sgst - result.creditNotes.sgst));
    }
    return result;
}
