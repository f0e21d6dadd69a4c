/*
 * Reads purchase bills for a date range, and the item lines of a single bill, and turns the stored
 * amounts into rupee figures. loadPurchaseRegister gets its statement from purchaseRegisterSql,
 * runs it once, splits the GST of each bill into its heads and adds up the columns in the same
 * loop. loadPurchaseBillLines is a separate read, keyed by the bill number that a register row
 * carries. Both loads report failure through a flag and an error text.
 */
#include "purchaseregister.h"

#include "core/schema.h"
#include "books/gsthelpers.h"
#include "books/money.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// One pass: each bill with the paise of its lines (found through the
// invoice_no index), newest first. Grouped by date and id (one bill a
// group, as by id), the bills of the period come from the date index in the
// order shown, not from every bill of the book. %1 the taxable paise, %2
// the GST paise, %3 the supplier filter.
const char *const kRegisterQuery = R"(SELECT p.id, p.invoice_no, p.date, s.name, s.gstin, p.total_amount,
       %1 AS taxable_paise,
       %2 AS gst_paise,
       MAX(CASE WHEN LOWER(COALESCE(h.tax_type, '')) LIKE '%igst%' THEN 1 ELSE 0 END) AS has_igst,
       COUNT(h.id) AS history_count
  FROM purchase_ledgers p
  LEFT JOIN suppliers s ON p.supplier_id = s.id
  LEFT JOIN purchase_items_history h ON h.invoice_no = p.invoice_no
 WHERE p.date >= :fromDate AND p.date <= :toDate %3
 GROUP BY p.date, p.id
 ORDER BY p.date DESC, p.id DESC)";

// Columns are read by position in loadPurchaseBillLines, so the order here and the indexes there
// change together.
const char *const kBillLines = R"(SELECT product_name, hsn, qty, rate, total_amount, taxable_amount,
       gst_rate, gst_amount, tax_type
  FROM purchase_items_history WHERE invoice_no = ? ORDER BY id ASC)";

} // namespace

QString purchaseRegisterSql(bool oneSupplier)
{
    // The three-argument arg() fills the markers in one pass, so a percent sign inside the
    // inserted SQL is not taken for a marker. The '%igst%' of the LIKE survives because a marker
    // needs a digit after the sign.
    return QString::fromLatin1(kRegisterQuery)
        .arg(storedPaiseSumSql(QStringLiteral("h.taxable_amount")), storedPaiseSumSql(QStringLiteral("h.gst_amount")),
             oneSupplier ? QStringLiteral("AND p.supplier_id = :supplierId ") : QString());
}

PurchaseRegister loadPurchaseRegister(const QDate &from, const QDate &to, int supplierId)
{
    // ok starts false and is set only after the last row, so each early return hands back a
    // failure.
    PurchaseRegister reg;
    if (!databaseAvailable()) {
        reg.error = QStringLiteral("Database connection is not available.");
        return reg;
    }
    const QString ownGstin = businessGstin();

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(purchaseRegisterSql(supplierId > 0))) {
        reg.error = q.lastError().text();
        qDebug() << "Purchase Report Query Error:" << reg.error;
        return reg;
    }
    // Dates are bound as the text they are stored in; in this form text order is date order, as
    // "2024-03-31" comes before "2024-04-01".
    q.bindValue(QStringLiteral(":fromDate"), from.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":toDate"), to.toString(QStringLiteral("yyyy-MM-dd")));
    if (supplierId > 0)
        q.bindValue(QStringLiteral(":supplierId"), supplierId);
    if (!q.exec()) {
        reg.error = q.lastError().text();
        qDebug() << "Purchase Report Query Error:" << reg.error;
        return reg;
    }

    struct
    {
        qint64 taxable = 0, cgst = 0, sgst = 0, igst = 0, gst = 0, grandTotal = 0;
    } sums; // in paise
    while (q.next()) {
        PurchaseRegisterRow row;
        row.id = q.value(0).toLongLong();
        row.invoiceNo = q.value(1).toString();
        row.date = q.value(2).toString();
        const QVariant name = q.value(3);
        row.supplierName = name.isNull() ? QStringLiteral("Direct Cash Vendor") : name.toString();
        const QVariant gstin = q.value(4);
        row.gstin = gstin.isNull() ? QStringLiteral("URD") : gstin.toString();
        row.grandTotal = rupeesOf(storedPaise(q.value(5)));
        const int lineCount = q.value(9).toInt();
        // The LEFT JOIN gives a bill without lines one row with a count of 0. Its whole total then
        // stands as taxable: a bill of 500.00 shows 500.00 taxable and 0.00 GST.
        if (lineCount < 1) {
            row.taxable = row.grandTotal;
        } else {
            row.taxable = rupeesOf(qMax<qint64>(0, q.value(6).toLongLong()));
            row.gst = rupeesOf(qMax<qint64>(0, q.value(7).toLongLong()));
        }
        // The GSTIN is taken from the query value and not from row.gstin, so the "URD" placeholder
        // never reaches the state comparison.
        const bool interState = q.value(8).toInt() == 1
                                || isInterStateSupply(gstin.toString(), ownGstin);
        if (interState) {
            row.igst = row.gst;
        } else {
            const TaxHalves halves = taxHalves(row.gst);
            row.cgst = halves.cgst;
            row.sgst = halves.sgst;
        }
        // Whole paise add up exactly where doubles could drift: 10.50 and 20.25 become 1050 + 2025
        // = 3075, which is 30.75 after the division below.
        sums.taxable += toPaise(row.taxable);
        sums.cgst += toPaise(row.cgst);
        sums.sgst += toPaise(row.sgst);
        sums.igst += toPaise(row.igst);
        sums.gst += toPaise(row.gst);
        sums.grandTotal += toPaise(row.grandTotal);
        reg.rows.append(row);
    }
    reg.taxable = sums.taxable / 100.0;
    reg.cgst = sums.cgst / 100.0;
    reg.sgst = sums.sgst / 100.0;
    reg.igst = sums.igst / 100.0;
    reg.gst = sums.gst / 100.0;
    reg.grandTotal = sums.grandTotal / 100.0;
    reg.ok = true;
    return reg;
}

QString purchaseRegisterDate(const QString &stored)
{
    // "2024-04-05" becomes "05/04/2024"; text that does not parse as a date stays visible as
    // stored.
    const QDate d = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

bool loadPurchaseBillLines(const QString &billNo, QList<PurchaseBillLine> *lines, QString *error)
{
    // Cleared before the query, so a failed call leaves an empty list and not the lines of an
    // earlier bill. Both pointers must be valid, as neither is checked.
    lines->clear();
    QSqlQuery q(appDatabase());
    if (!q.prepare(QString::fromLatin1(kBillLines))) {
        *error = q.lastError().text();
        return false;
    }
    q.addBindValue(billNo);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        PurchaseBillLine line;
        line.productName = q.value(0).toString();
        line.hsn = q.value(1).toString();
        line.qty = storedNumber(q.value(2));
        line.rate = rupeesOf(storedPaise(q.value(3)));
        line.total = rupeesOf(storedPaise(q.value(4)));
        line.taxable = rupeesOf(storedPaise(q.value(5)));
        line.gstRate = storedNumber(q.value(6));
        line.gst = rupeesOf(storedPaise(q.value(7)));
        line.taxType = q.value(8).toString();
        lines->append(line);
    }
    return true;
}
