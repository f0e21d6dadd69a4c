/*
 * Reads supplier purchases and payments from the database and turns them into a yearly log and a
 * passbook. For the log, readLogRows first gathers payments by supplier, then runs the grouped
 * purchase query and joins the two in memory; loadSupplierPurchaseLog checks the tables, calls it
 * for the whole range and adds up totals, while readSupplierLogRows calls it for one later page.
 * The passbook merges bills and payments into one sorted list. Sums are done in whole paise and
 * become rupees only when stored in a result. Columns that a book may lack are replaced by fixed
 * SQL, so the positions of the result columns stay the same.
 */
#include "supplierledger.h"

#include "books/money.h"
#include "core/schema.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Each supplier's purchases, paid amounts and discounts in paise; %1 the
// purchases, %2 the paid amounts, %3 the discounts.
const char *const kLogQuery =
    "SELECT s.id, s.name, %1 AS purchases, %2, %3 "
    "FROM suppliers s INNER JOIN purchase_ledgers pl ON s.id=pl.supplier_id "
    "WHERE pl.date>=:startDate AND pl.date<=:endDate GROUP BY s.id,s.name "
    "ORDER BY purchases DESC, s.id ASC LIMIT :count OFFSET :offset";

// Every supplier's payments of the year in paise, in one pass; %1 their sum.
const char *const kPaymentsQuery =
    "SELECT party_id, %1 FROM payment_records "
    "WHERE party_type='Supplier' AND date>=:startDate AND date<=:endDate GROUP BY party_id";

// Stops at the first missing column; an empty list counts as present.
bool hasColumns(const QString &table, std::initializer_list<const char *> columns)
{
    for (const char *c : columns) {
        if (!columnExists(table, QString::fromLatin1(c)))
            return false;
    }
    return true;
}

// The SQL text to read a column that an older file may lack: whenPresent
// when the table has it, otherwise the fixed stand-in.
QString columnOr(const QString &table, const char *column, const QString &whenPresent,
                 const QString &otherwise)
{
    return columnExists(table, QString::fromLatin1(column)) ? whenPresent : otherwise;
}

// The paise of a column of purchase_ledgers over the group, 0 where a book
// lacks the column.
QString ledgerPaiseSum(const char *column)
{
    return columnOr(QStringLiteral("purchase_ledgers"), column,
                    storedPaiseSumSql(QStringLiteral("pl.") + QString::fromLatin1(column)), QStringLiteral("0"));
}

// The rows stay empty and the totals 0; setting the failure is what makes ok() false, so callers
// must test it before using the figures.
SupplierLog failed(SupplierLog::Failure failure, const QString &status, const QString &title,
                   const QString &text)
{
    SupplierLog log;
    log.failure = failure;
    log.status = status;
    log.title = title;
    log.text = text;
    return log;
}

// A listed supplier's id and name as the log shows them, from the first two
// columns of the row.
SupplierLogRow listedSupplier(const QSqlQuery &q)
{
    SupplierLogRow row;
    row.id = q.value(0).toInt();
    row.name = q.value(1).toString().trimmed();
    if (row.name.isEmpty())
        row.name = QStringLiteral("Unnamed Supplier");
    return row;
}

// The suppliers with bills in start..end in the log's order, those after the
// first offset, up to count (every one when negative), each with its
// payments of the range.
SupplierLog readLogRows(const QSqlDatabase &db, const QDate &start, const QDate &end, int offset, int count)
{
    const QString paidExpr = ledgerPaiseSum("paid_amount");
    const QString discountExpr = ledgerPaiseSum("discount");
    // Payments are optional: without the table or one of these columns the hash stays empty, and
    // paid is what the bills alone say.
    const bool countPayments = tableExists(db, QStringLiteral("payment_records"))
                               && hasColumns(QStringLiteral("payment_records"),
                                             {"party_id", "party_type", "date", "amount"});
    // Dates are bound as yyyy-MM-dd text, whose text order is also date order, so the >= and <= of
    // both queries take in the first and the last day.
    const QString startText = start.toString(QStringLiteral("yyyy-MM-dd"));
    const QString endText = end.toString(QStringLiteral("yyyy-MM-dd"));

    QHash<qint64, qint64> payments; // paise by supplier
    if (countPayments) {
        QSqlQuery p(db);
        p.setForwardOnly(true);
        if (p.prepare(QString::fromLatin1(kPaymentsQuery).arg(storedPaiseSumSql(QStringLiteral("amount"))))) {
            p.bindValue(QStringLiteral(":startDate"), startText);
            p.bindValue(QStringLiteral(":endDate"), endText);
            if (p.exec()) {
                // The query groups by party_id, so each row brings a different supplier's finished
                // sum and insert has nothing to add to.
                while (p.next())
                    payments.insert(p.value(0).toLongLong(), p.value(1).toLongLong());
            }
        }
    }

    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The three expressions are put in by a single arg call, so a percent sign inside one of them
    // is not taken for a further place marker. They are SQL text; the dates, count and offset are
    // bound as values.
    if (!q.prepare(QString::fromLatin1(kLogQuery)
                       .arg(storedPaiseSumSql(QStringLiteral("pl.total_amount")), paidExpr, discountExpr)))
        return failed(SupplierLog::PrepareFailed, QStringLiteral("Failed to prepare supplier query."),
                      QStringLiteral("SQL Error"), q.lastError().text());
    q.bindValue(QStringLiteral(":startDate"), startText);
    q.bindValue(QStringLiteral(":endDate"), endText);
    // loadSupplierPurchaseLog passes -1 here and relies on a negative LIMIT meaning no limit.
    q.bindValue(QStringLiteral(":count"), count);
    // Paging by offset needs a fixed order: suppliers with equal purchases are ordered by id, so
    // while the data is unchanged the pages neither repeat nor skip one.
    q.bindValue(QStringLiteral(":offset"), offset);
    if (!q.exec())
        return failed(SupplierLog::QueryFailed, QStringLiteral("Supplier logs could not be loaded."),
                      QStringLiteral("Database Error"),
                      QStringLiteral("Supplier logs fetch nahi hua.\n\nError:\n") + q.lastError().text());

    SupplierLog log;
    while (q.next()) {
        SupplierLogRow row = listedSupplier(q);
        const qint64 purchases = q.value(2).toLongLong();
        // Paid joins two sources: what was paid with the bills and the separate payment records.
        // With purchases of 100000 paise, 30000 paid on bills, 20000 in payments and 5000
        // discount, paid is 50000 and outstanding 45000, or 450 rupees. A supplier without
        // payments adds 0.
        const qint64 paid = q.value(3).toLongLong() + payments.value(q.value(0).toLongLong(), 0);
        const qint64 discount = q.value(4).toLongLong();
        row.purchases = rupeesOf(purchases);
        row.paid = rupeesOf(paid);
        row.discount = rupeesOf(discount);
        // An overpaid supplier shows 0, not a negative amount: purchases of 100000 and paid of
        // 110000 would give -10000.
        row.outstanding = rupeesOf(std::max<qint64>(purchases - paid - discount, 0));
        log.rows.append(row);
    }
    return log;
}

// Tries the year-first form, then the day-first one: 05/04/2024 fails the first and becomes 5
// April 2024. The whole text must match, so a date followed by a time gives an invalid date, which
// the passbook sorts to the front.
QDate readStoredDate(const QString &text)
{
    QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

// The checks run from connection to tables to columns, since each needs the one before it, and
// each has its own failure and message. Only the columns without which no log can be made are
// required; paid_amount and discount may be absent and then count 0.
SupplierLog loadSupplierPurchaseLog(const QDate &start, const QDate &end, int firstRows)
{
    const QSqlDatabase db = appDatabase();
    // The empty title matters: the log page shows a message box only when there is one, so this
    // failure appears in the status line alone.
    if (!db.isValid() || !db.isOpen())
        return failed(SupplierLog::NoConnection, QStringLiteral("Database connection is not available."),
                      QString(), QString());
    const QString suppliers = QStringLiteral("suppliers");
    const QString ledgers = QStringLiteral("purchase_ledgers");
    if (!tableExists(db, suppliers))
        return failed(SupplierLog::NoSuppliersTable, QStringLiteral("Suppliers table not found."),
                      QStringLiteral("Database Error"),
                      QStringLiteral("suppliers table database mein nahi mila."));
    if (!tableExists(db, ledgers))
        return failed(SupplierLog::NoLedgerTable, QStringLiteral("Purchase ledger table not found."),
                      QStringLiteral("Database Error"), QStringLiteral("Data not found."));
    if (!hasColumns(suppliers, {"name", "id"})
        || !hasColumns(ledgers, {"supplier_id", "date", "total_amount"}))
        return failed(SupplierLog::MissingColumns, QStringLiteral("Required database columns are missing."),
                      QStringLiteral("Database Structure Error"),
                      QStringLiteral("Supplier Purchase Log ke liye required columns missing hain."));

    // The totals are those of every supplier listed, summed as the rows show.
    SupplierLog log = readLogRows(db, start, end, 0, -1);
    if (!log.ok())
        return log;
    // Each row's rupees go back to paise before adding, so the totals carry no floating-point
    // drift and agree with the rows as shown.
    qint64 purchases = 0, paid = 0, discount = 0;
    for (const SupplierLogRow &row : std::as_const(log.rows)) {
        purchases += toPaise(row.purchases);
        paid += toPaise(row.paid);
        discount += toPaise(row.discount);
    }
    log.purchases = rupeesOf(purchases);
    log.paid = rupeesOf(paid);
    log.discount = rupeesOf(discount);
    // Taken from the totals, not from the rows' outstanding, so it can be less than their sum: one
    // supplier owed 1000 and another overpaid by 200 show 1000 and 0, but the total is 800.
    log.outstanding = rupeesOf(std::max<qint64>(purchases - paid - discount, 0));
    // Must be taken before the rows are cut: with 300 suppliers and firstRows 256, listed stays
    // 300, the totals cover all 300 and 256 rows are returned.
    log.listed = int(log.rows.size());
    if (firstRows >= 0 && firstRows < log.rows.size())
        log.rows.resize(firstRows);
    return log;
}

// The end is worked out from the start: 1 April 2024 gives 31 March 2025. On false *rows is left
// as it was; an offset past the last supplier gives true and appends nothing, so a caller reading
// in a loop must also test for an empty page.
bool readSupplierLogRows(const QDate &start, int offset, int count, QList<SupplierLogRow> *rows)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen() || !tableExists(db, QStringLiteral("suppliers"))
        || !tableExists(db, QStringLiteral("purchase_ledgers")))
        return false;
    const SupplierLog log = readLogRows(db, start, start.addYears(1).addDays(-1), offset, count);
    if (!log.ok())
        return false;
    rows->append(log.rows);
    return true;
}

// Covers all dates, not one financial year. Bills and payments are read apart, and a source whose
// table or needed columns are missing adds no entries while the other is still read.
QList<PassbookEntry> supplierPassbookEntries(int supplierId)
{
    QList<PassbookEntry> entries;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return entries;

    const QString ledgers = QStringLiteral("purchase_ledgers");
    if (tableExists(db, ledgers) && hasColumns(ledgers, {"date", "invoice_no", "total_amount"})) {
        // The trailing space in both texts separates them from the FROM that follows; without it
        // the SQL would run together.
        const QString paid = columnOr(ledgers, "paid_amount", QStringLiteral("paid_amount "), QStringLiteral("0 "));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.prepare(QStringLiteral("SELECT date, invoice_no, total_amount, ") + paid
                      + QStringLiteral("FROM purchase_ledgers WHERE supplier_id=:supplierId "
                                       "ORDER BY date ASC, id ASC"))) {
            q.bindValue(QStringLiteral(":supplierId"), supplierId);
            if (q.exec()) {
                while (q.next()) {
                    const QDate date = readStoredDate(q.value(0).toString());
                    const QString bill = q.value(1).toString();
                    // One bill can give two entries: a bill of 500 with 200 paid at once becomes a
                    // credit of 500 and a debit of 200 on the same date.
                    entries.append({date, QStringLiteral("Purchase Bill: ") + bill, 0.0,
                                    rupeesOf(storedPaise(q.value(2)))});
                    const qint64 paidNow = storedPaise(q.value(3));
                    if (paidNow > 0)
                        entries.append({date, QStringLiteral("Instant Payment: ") + bill, rupeesOf(paidNow), 0.0});
                }
            }
        }
    }

    const QString payments = QStringLiteral("payment_records");
    if (tableExists(db, payments) && hasColumns(payments, {"party_id", "party_type", "date", "amount"})) {
        // Empty text stands in for a missing or null mode or remark, so the amount stays at index
        // 3 and the label below leaves that part out.
        const QString mode = columnOr(payments, "payment_mode", QStringLiteral("COALESCE(payment_mode,'')"),
                                      QStringLiteral("''"));
        const QString remarks = columnOr(payments, "remarks", QStringLiteral("COALESCE(remarks,'')"), QStringLiteral("''"));
        // A day's payments come by amount, then as entered, as they always
        // have; the supplier's own index gives them in that order.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.prepare(QStringLiteral("SELECT date, ") + mode + QStringLiteral(", ") + remarks
                      + QStringLiteral(", amount FROM payment_records WHERE party_id=:partyId "
                                       "AND party_type='Supplier' ORDER BY date ASC, amount ASC, id ASC"))) {
            q.bindValue(QStringLiteral(":partyId"), supplierId);
            if (q.exec()) {
                while (q.next()) {
                    QString text = QStringLiteral("Payment");
                    const QString modeText = q.value(1).toString();
                    const QString remarksText = q.value(2).toString();
                    // With mode Cash and remark advance the text becomes "Payment (Cash) -
                    // advance"; with neither it is just "Payment".
                    if (!modeText.isEmpty())
                        text += QStringLiteral(" (") + modeText + QLatin1Char(')');
                    if (!remarksText.isEmpty())
                        text += QStringLiteral(" - ") + remarksText;
                    entries.append({readStoredDate(q.value(0).toString()), text, rupeesOf(storedPaise(q.value(3))),
                                    0.0});
                }
            }
        }
    }

    // The passbook's running balance follows this order. Within a day the text decides, so
    // "Instant Payment" comes before "Payment" and that before "Purchase Bill". The sort is
    // stable, so entries with equal date and text keep the order in which they were read.
    std::stable_sort(entries.begin(), entries.end(), [](const PassbookEntry &a, const PassbookEntry &b) {
        if (a.date.isValid() != b.date.isValid())
            return !a.date.isValid();
        if (a.date != b.date)
            return a.date < b.date;
        return a.particulars < b.particulars;
    });
    return entries;
}
