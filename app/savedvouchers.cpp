/*
 * Lists the vouchers entered after a chosen moment. noteVoucherMarks records the highest rowid of
 * each voucher table, and vouchersSavedSince later reads the rows above those marks and writes one
 * line for each, with its kind, number and amount. Both walk the same source table, so the marks
 * and the listing cover the same tables. Lines follow rowid within a table, not time across
 * tables.
 */
#include "savedvouchers.h"

#include "books/money.h"
#include "core/schema.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// A voucher table, how its rows are named and what they amount to. Columns
// an older table lacks read as nothing.
struct VoucherSource
{
    // These strings are pasted into the SQL as they stand, so they have to be constants of the
    // program and not input.
    const char *table;
    const char *kind;     // SQL giving the kind of the row
    const char *number;   // the column naming it
    const char *amount;   // the column of its amount
    const char *only;     // a condition on the rows, or nullptr
};

const VoucherSource kSources[] = {
    {"sales_ledgers", "'Sale'", "invoice_no", "total_amount", nullptr},
    {"customer_credit_notes", "'Credit note against'", "invoice_no", "total_amount", nullptr},
    {"purchase_ledgers", "'Purchase'", "invoice_no", "total_amount", nullptr},
    {"supplier_debit_notes", "'Debit note against'", "bill_no", "total_amount", nullptr},
    {"payment_records", "CASE WHEN party_type = 'Customer' THEN 'Receipt' ELSE 'Payment' END", "receipt_no",
     "amount", nullptr},
    {"business_payments_out", "'Office payment'", "party_or_head", "amount",
     "category = 'Office Expense (Outward)'"},
    {"office_expenditures", "'Expense'", "voucher_no", "amount", nullptr},
    {"staff_salary_vouchers", "'Salary'", "salary_month", "net_paid", nullptr},
    {"staff_advances", "'Salary advance'", "issue_date", "amount", nullptr},
};

// The fallback is an SQL expression, not a value: a row 17 without its number column is named
// "#17", and a missing amount column reads as 0.
QString columnOr(const QStringList &columns, const char *column, const QString &otherwise)
{
    const QString name = QLatin1String(column);
    return columns.contains(name) ? name : otherwise;
}

} // namespace

VoucherMarks noteVoucherMarks(const QSqlDatabase &db)
{
    VoucherMarks marks;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (const VoucherSource &source : kSources) {
        const QString table = QLatin1String(source.table);
        if (!tableExists(db, table))
            continue;
        // MAX over an empty table is NULL; COALESCE makes it 0, so every row added later lies
        // above the mark.
        if (q.exec(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(table)) && q.next())
            marks.lastRow.insert(table, q.value(0).toLongLong());
        q.finish();
    }
    return marks;
}

QStringList vouchersSavedSince(const QSqlDatabase &db, const VoucherMarks &marks, int *unread)
{
    QStringList lines;
    int failed = 0;
    for (const VoucherSource &source : kSources) {
        const QString table = QLatin1String(source.table);
        if (!tableExists(db, table))
            continue;
        const QStringList columns = columnNames(db, table);
        // The leading space keeps the condition apart from the ? it follows: "rowid > ? AND
        // category = ...".
        const QString condition = source.only ? QStringLiteral(" AND ") + QLatin1String(source.only) : QString();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE rowid > ?%5 ORDER BY rowid")
                                .arg(QLatin1String(source.kind),
                                     columnOr(columns, source.number, QStringLiteral("'#' || rowid")),
                                     columnOr(columns, source.amount, QStringLiteral("0")), table, condition);
        // A table that cannot be read is counted and passed over, so the lines of the other tables
        // still come back.
        if (!q.prepare(sql)) {
            ++failed;
            continue;
        }
        // A table without a mark, such as one created since, is read from 0, so its rows all count
        // as new.
        q.addBindValue(marks.lastRow.value(table, 0));
        if (!q.exec()) {
            ++failed;
            continue;
        }
        while (q.next()) {
            // One arg() call with three strings replaces them in a single pass, so a "%1" inside a
            // party's name stays as text.
            lines << QStringLiteral("%1 %2 %3")
                         .arg(q.value(0).toString(), q.value(1).toString().simplified(),
                              formatCurrency(rupeesOf(storedPaise(q.value(2)))));
        }
    }
    if (unread)
        *unread = failed;
    return lines;
}
