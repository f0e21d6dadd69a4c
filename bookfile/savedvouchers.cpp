/*
 * Puts rows of the books into words, one line of text for each row. noteVoucherMarks records the
 * highest rowid of the voucher tables, and vouchersSavedSince later lists the rows above those
 * marks, so the marks have to be taken before the saves they are to reveal. entriesOf needs no
 * marks: it describes rows of one table picked by rowid. Both build their SELECT from the constant
 * tables below and from the columns the table really has, so that a book with an older layout can
 * still be read. The statements here only read.
 */
#include "savedvouchers.h"

#include "books/money.h"
#include "core/schema.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A voucher table, how its rows are named and what they amount to. Columns
// an older table lacks read as nothing.
struct VoucherSource
{
    const char *table;
    // Pasted into the SELECT as an expression, so a fixed word carries its own SQL quotes and a
    // CASE can choose the word row by row.
    const char *kind;     // SQL giving the kind of the row
    const char *number;   // the column naming it
    const char *amount;   // the column of its amount
    // Joined to the rowid test with AND; only vouchersSavedSince applies it.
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

// What the rows of the other tables are called.
struct EntryKind
{
    const char *table;
    const char *kind;
};

const EntryKind kKinds[] = {
    {"invoice_items_history", "'Item line of'"},
    {"purchase_items_history", "'Purchase item line of'"},
    {"customers", "'Customer'"},
    {"suppliers", "'Supplier'"},
    {"inventory_stocks", "'Stock item'"},
    {"product_master", "'Product'"},
    {"product_master_nongst", "'Product'"},
    {"staff_master", "'Staff'"},
    {"staff_attendance", "'Attendance of staff'"},
    {"company_settings", "'Company settings'"},
    {"company_profile", "'Company profile'"},
};

// The fallback is an SQL expression, not a value: it takes the column's place in the statement,
// which would not prepare with a column the table lacks.
QString columnOr(const QStringList &columns, const char *column, const QString &otherwise)
{
    const QString name = QLatin1String(column);
    return columns.contains(name) ? name : otherwise;
}

} // namespace

// A table that does not exist yet gets no mark. Should it be created later, vouchersSavedSince
// starts it from 0 and lists all its rows with a positive rowid.
VoucherMarks noteVoucherMarks(const QSqlDatabase &db)
{
    VoucherMarks marks;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (const VoucherSource &source : kSources) {
        const QString table = QLatin1String(source.table);
        if (!tableExists(db, table))
            continue;
        // MAX over an empty table is NULL, which COALESCE turns into 0, so the first row saved
        // afterwards, rowid 1, already lies above the mark.
        if (q.exec(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(table)) && q.next())
            marks.lastRow.insert(table, q.value(0).toLongLong());
        // Ends the read before the query is used for the next table, so no statement stays active
        // on this one.
        q.finish();
    }
    return marks;
}

// Lines come in the order of kSources and by rowid within a table. A table that is absent is
// passed over without counting as unread.
QStringList vouchersSavedSince(const QSqlDatabase &db, const VoucherMarks &marks, int *unread)
{
    QStringList lines;
    int failed = 0;
    for (const VoucherSource &source : kSources) {
        const QString table = QLatin1String(source.table);
        if (!tableExists(db, table))
            continue;
        const QStringList columns = columnNames(db, table);
        const QString condition = source.only ? QStringLiteral(" AND ") + QLatin1String(source.only) : QString();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Without its number column, row 12 of sales_ledgers reads as "Sale #12"; without its
        // amount column it amounts to 0. Columns named inside kind or only have no such fallback:
        // where one is missing, the prepare fails and the table counts as unread.
        const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE rowid > ?%5 ORDER BY rowid")
                                .arg(QLatin1String(source.kind),
                                     columnOr(columns, source.number, QStringLiteral("'#' || rowid")),
                                     columnOr(columns, source.amount, QStringLiteral("0")), table, condition);
        if (!q.prepare(sql)) {
            ++failed;
            continue;
        }
        q.addBindValue(marks.lastRow.value(table, 0));
        if (!q.exec()) {
            ++failed;
            continue;
        }
        while (q.next()) {
            // simplified() turns line breaks inside a stored number into spaces, so a voucher
            // stays on one line.
            lines << QStringLiteral("%1 %2 %3")
                         .arg(q.value(0).toString(), q.value(1).toString().simplified(),
                              formatCurrency(rupeesOf(storedPaise(q.value(2)))));
        }
    }
    // Counts tables, not rows. An empty list means that nothing was saved only when this is 0.
    if (unread)
        *unread = failed;
    return lines;
}

namespace {

// The first of the columns the table has, or nothing.
QString firstOf(const QStringList &columns, std::initializer_list<const char *> candidates)
{
    for (const char *candidate : candidates) {
        if (columns.contains(QLatin1String(candidate)))
            return QLatin1String(candidate);
    }
    return QString();
}

} // namespace

// Gives one line per requested rowid, in the order of rowIds, repeats included.
QStringList entriesOf(const QSqlDatabase &db, const QString &table, const QList<qint64> &rowIds)
{
    const QStringList columns = columnNames(db, table);
    // Stays NULL for a table in neither list, and the line then begins with "Entry of" and the
    // table's name.
    QString kind = QStringLiteral("NULL");
    for (const VoucherSource &source : kSources) {
        if (table == QLatin1String(source.table))
            kind = QLatin1String(source.kind);
    }
    for (const EntryKind &entry : kKinds) {
        if (table == QLatin1String(entry.table))
            kind = QLatin1String(entry.kind);
    }
    // The order decides: a table with both invoice_no and product_name is named by its invoice_no.
    const QString number = firstOf(columns, {"invoice_no", "bill_no", "receipt_no", "voucher_no", "name",
                                             "product_name", "company_name", "party_or_head", "staff_id"});
    // An invoice or bill number can be shared by several item rows, so the product tells them
    // apart, as in "Item line of INV-5 Pipe".
    const QString item = number == QLatin1String("invoice_no") || number == QLatin1String("bill_no")
                             ? firstOf(columns, {"product_name"})
                             : QString();
    const QString date = firstOf(columns, {"date", "voucher_date", "payment_date", "issue_date", "attendance_date",
                                           "processed_date", "join_date"});
    const QString amount = firstOf(columns, {"total_amount", "amount", "net_paid"});
    // A missing column is selected as NULL, which keeps the result positions fixed: 0 rowid, 1
    // kind, 2 number, 3 item, 4 date, 5 amount.
    const auto orNull = [](const QString &column) { return column.isEmpty() ? QStringLiteral("NULL") : column; };
    // The rows themselves, never an index that may disagree with them.
    QStringList marks;
    // One placeholder per rowid, since a bound value fills just one place in the IN list.
    for (int i = 0; i < rowIds.size(); ++i)
        marks << QStringLiteral("?");
    QHash<qint64, QString> named;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!rowIds.isEmpty()
        && q.prepare(QStringLiteral("SELECT rowid, %1, %2, %3, %4, %5 FROM %6 NOT INDEXED WHERE rowid IN (%7)")
                         .arg(kind, orNull(number), orNull(item), orNull(date), orNull(amount),
                              quotedIdentifier(table), marks.join(QStringLiteral(", "))))) {
        for (const qint64 id : rowIds)
            q.addBindValue(id);
        if (q.exec()) {
            while (q.next()) {
                QString line = q.value(1).isNull() ? QStringLiteral("Entry of ") + table : q.value(1).toString();
                for (int i = 2; i <= 3; ++i) {
                    const QString text = q.value(i).toString().simplified();
                    if (!text.isEmpty())
                        line += QLatin1Char(' ') + text;
                }
                if (!q.value(4).toString().isEmpty())
                    line += QStringLiteral(" of ") + q.value(4).toString().simplified();
                // Tests for the column, not the value: a table without an amount column gets no
                // amount in its line.
                if (!amount.isEmpty())
                    line += QLatin1Char(' ') + formatCurrency(rupeesOf(storedPaise(q.value(5))));
                named.insert(q.value(0).toLongLong(), line);
            }
        }
    }
    QStringList lines;
    // The SELECT sets no order, hence the lookup by rowid here. A rowid it did not return, or any
    // rowid when the query failed, still gets a line such as "Row 7 of customers".
    for (const qint64 id : rowIds)
        lines << named.value(id, QStringLiteral("Row %1 of %2").arg(id).arg(table));
    return lines;
}
