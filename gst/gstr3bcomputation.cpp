#include "gstr3bcomputation.h"

#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/schema.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// The purchase tax table of some books, read when it exists. %1 to %3 the
// IGST, CGST and SGST columns (or 0), %4 the period.
const auto kPurchaseEntriesSql =
    QLatin1String("SELECT COALESCE(voucher_date,''), %1, %2, %3 FROM purchase_entries WHERE %4");

// The month's purchase bills with the paise of their lines' GST, one row a
// bill, the lines found by the invoice_no index. %1 the supplier's GSTIN,
// %2 the GST paise, %3 the IGST line marker, %4 the supplier join, %5 the
// period.
const auto kPurchaseBillsSql = QLatin1String(R"(SELECT COALESCE(p.date,''), %1, %2, %3
FROM purchase_ledgers p %4
JOIN purchase_items_history h ON h.invoice_no = p.invoice_no
WHERE %5
GROUP BY p.rowid)");

const auto kIgstMarkerExpr =
    QLatin1String("MAX(CASE WHEN LOWER(COALESCE(h.tax_type,'')) LIKE '%igst%' THEN 1 ELSE 0 END)");
const auto kSupplierJoin = QLatin1String("LEFT JOIN suppliers s ON s.id = p.supplier_id");
const auto kSupplierGstinExpr = QLatin1String("COALESCE(s.gstin,'')");

// The month's debit notes with their GST. %1 the supplier's GSTIN, %2 the
// supplier join, %3 the period.
const auto kDebitNotesSql = QLatin1String(
    "SELECT COALESCE(n.voucher_date,''), %1, n.gst_amount FROM supplier_debit_notes n %2 WHERE %3");
const auto kNoteSupplierJoin = QLatin1String("LEFT JOIN suppliers s ON s.id = n.supplier_id");

// Credit by head in paise: each bill or note's GST paise (none below 0),
// its CGST the half rounded and its SGST the rest.
struct Heads
{
    qint64 igst = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;

    void add(qint64 gst, bool interState)
    {
        gst = std::max<qint64>(gst, 0);
        if (interState) {
            igst += gst;
        } else {
            const TaxHalves halves = taxHalves(rupeesOf(gst));
            cgst += toPaise(halves.cgst);
            sgst += toPaise(halves.sgst);
        }
    }
};

// Input tax is credited only on a supplier's GSTIN of the standard shape:
// an unregistered supplier's bill carries no credit, nor does a return of one.
bool registeredSupplier(const QString &gstin)
{
    return !gstinStateCode(gstin).isEmpty();
}

bool runInPeriod(QSqlQuery &q, const QString &sql, const GstPeriod &period)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    q.bindValue(QStringLiteral(":from"), period.from);
    q.bindValue(QStringLiteral(":until"), period.until);
    return q.exec();
}

bool readPurchaseEntries(const QSqlDatabase &db, const QStringList &columns,
                         const GstPeriod &period, InputTaxCredit *credit)
{
    const auto head = [&columns](const char *column) {
        return columns.contains(QLatin1String(column)) ? QString::fromLatin1(column) : QStringLiteral("0");
    };
    QSqlQuery q(db);
    const QString sql = QString(kPurchaseEntriesSql)
                            .arg(head("igst"), head("cgst"), head("sgst"),
                                 gstPeriodCondition(QStringLiteral("voucher_date"), true));
    if (!runInPeriod(q, sql, period))
        return false;
    qint64 igst = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    while (q.next()) {
        if (!period.contains(q.value(0).toString()))
            continue;
        igst += std::max<qint64>(storedPaise(q.value(1)), 0);
        cgst += std::max<qint64>(storedPaise(q.value(2)), 0);
        sgst += std::max<qint64>(storedPaise(q.value(3)), 0);
    }
    credit->igst = rupeesOf(igst);
    credit->cgst = rupeesOf(cgst);
    credit->sgst = rupeesOf(sgst);
    return true;
}

// The GST of the month's bills per head; false when they cannot be read.
bool readPurchaseBills(const QSqlDatabase &db, const GstPeriod &period, const QString &ownGstin,
                       Heads *heads)
{
    const QStringList bills = columnNames(db, QStringLiteral("purchase_ledgers"));
    const QStringList lines = columnNames(db, QStringLiteral("purchase_items_history"));
    if (!bills.contains(QLatin1String("date")) || !bills.contains(QLatin1String("invoice_no"))
        || !lines.contains(QLatin1String("invoice_no"))
        || !lines.contains(QLatin1String("gst_amount")))
        return true; // no bill carries GST in such a book
    const bool withSupplier = bills.contains(QLatin1String("supplier_id"))
                              && columnNames(db, QStringLiteral("suppliers"))
                                     .contains(QLatin1String("gstin"));
    const QString sql =
        QString(kPurchaseBillsSql)
            .arg(withSupplier ? QString(kSupplierGstinExpr) : QStringLiteral("''"),
                 storedPaiseSumSql(QStringLiteral("h.gst_amount")),
                 lines.contains(QLatin1String("tax_type")) ? QString(kIgstMarkerExpr)
                                                           : QStringLiteral("0"),
                 withSupplier ? QString(kSupplierJoin) : QString(),
                 gstPeriodRowsCondition(QStringLiteral("purchase_ledgers"), QStringLiteral("p"),
                                        QStringLiteral("date"), true));
    QSqlQuery q(db);
    if (!runInPeriod(q, sql, period))
        return false;
    while (q.next()) {
        if (!period.contains(q.value(0).toString()))
            continue;
        if (!registeredSupplier(q.value(1).toString()))
            continue;
        const bool interState =
            q.value(3).toInt() == 1 || isInterStateSupply(q.value(1).toString(), ownGstin);
        heads->add(q.value(2).toLongLong(), interState);
    }
    return true;
}

bool readDebitNotes(const QSqlDatabase &db, const GstPeriod &period, const QString &ownGstin,
                    Heads *heads)
{
    const QStringList notes = columnNames(db, QStringLiteral("supplier_debit_notes"));
    if (!notes.contains(QLatin1String("voucher_date")) || !notes.contains(QLatin1String("gst_amount")))
        return true;
    const bool withSupplier = notes.contains(QLatin1String("supplier_id"))
                              && columnNames(db, QStringLiteral("suppliers"))
                                     .contains(QLatin1String("gstin"));
    const QString sql =
        QString(kDebitNotesSql)
            .arg(withSupplier ? QString(kSupplierGstinExpr) : QStringLiteral("''"),
                 withSupplier ? QString(kNoteSupplierJoin) : QString(),
                 gstPeriodRowsCondition(QStringLiteral("supplier_debit_notes"), QStringLiteral("n"),
                                        QStringLiteral("voucher_date"), true));
    QSqlQuery q(db);
    if (!runInPeriod(q, sql, period))
        return false;
    while (q.next()) {
        if (!period.contains(q.value(0).toString()))
            continue;
        if (!registeredSupplier(q.value(1).toString()))
            continue;
        heads->add(storedPaise(q.value(2)), isInterStateSupply(q.value(1).toString(), ownGstin));
    }
    return true;
}

} // namespace

InputTaxCredit monthInputTaxCredit(int year, int month)
{
    InputTaxCredit credit;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen() || month < 1 || month > 12)
        return credit;
    const GstPeriod period = GstPeriod::month(year, month);

    const QStringList entries = columnNames(db, QStringLiteral("purchase_entries"));
    if (entries.contains(QLatin1String("voucher_date"))
        && (entries.contains(QLatin1String("igst")) || entries.contains(QLatin1String("cgst"))
            || entries.contains(QLatin1String("sgst")))) {
        InputTaxCredit read;
        read.source = InputTaxCredit::Source::PurchaseEntries;
        return readPurchaseEntries(db, entries, period, &read) ? read : credit;
    }

    // Never credit a month from half its purchases: a failed read of the
    // bills or of the notes gives no credit at all.
    const QString ownGstin = businessGstin();
    Heads bills;
    Heads notes;
    if (!readPurchaseBills(db, period, ownGstin, &bills)
        || !readDebitNotes(db, period, ownGstin, &notes))
        return credit;
    credit.source = InputTaxCredit::Source::PurchaseBills;
    credit.igst = rupeesOf(std::max<qint64>(bills.igst - notes.igst, 0));
    credit.cgst = rupeesOf(std::max<qint64>(bills.cgst - notes.cgst, 0));
    credit.sgst = rupeesOf(std::max<qint64>(bills.sgst - notes.sgst, 0));
    return credit;
}

GstComputationOptions gstr3bOptions()
{
    GstComputationOptions options;
    options.numbers = GstComputationOptions::Numbers::AllButEstimates;
    options.emptyLines = GstComputationOptions::EmptyLines::Bill;
    options.billFit = GstComputationOptions::BillFit::Cap;
    options.split = GstComputationOptions::Split::ByState;
    options.otherDateForms = true;
    options.netOfCreditNotes = true;
    return options;
}

Gstr3bResult computeGstr3b(int month, int year)
{
    Gstr3bResult result;
    const GstComputation sales = computeGstSales(GstPeriod::month(year, month), gstr3bOptions());
    if (!sales.ok()) {
        result.failure = sales.failure;
        result.driverError = sales.driverError;
        return result;
    }
    Gstr3bFigures &f = result.figures;
    f.invoiceCount = sales.totals.count;
    f.taxableTotal = sales.totals.taxable;
    f.grossTotal = sales.totals.bill;
    // Output tax of 3.1: the invoices less the month's credit notes, by head.
    f.outputIgst = sales.netOutput.igst;
    f.outputCgst = sales.netOutput.cgst;
    f.outputSgst = sales.netOutput.sgst;

    const InputTaxCredit credit = monthInputTaxCredit(year, month);
    f.itcIgst = credit.igst;
    f.itcCgst = credit.cgst;
    f.itcSgst = credit.sgst;

    f.netIgst = positivePart(roundToPaise(f.outputIgst - f.itcIgst));
    f.netCgst = positivePart(roundToPaise(f.outputCgst - f.itcCgst));
    f.netSgst = positivePart(roundToPaise(f.outputSgst - f.itcSgst));
    return result;
}
