/*
 * Numbers sales documents and writes the rows of a sale: the ledger row, the item line and the
 * customer's raised balance. Each write runs one statement on the connection it is given and
 * reports failure through its return value and driverError. None of them begins or commits a
 * transaction, so grouping them is up to the caller.
 */
#include "salesposting.h"

#include "books/coretables.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "sales/salescount.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

const char kInsertSalesLedgerSql[] =
    "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
    "VALUES (?, ?, ?, ?, ?)";

const char kInsertTaxedItemSql[] =
    "INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, "
    "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

const char kInsertPlainItemSql[] =
    "INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, "
    "total_amount) VALUES (?, ?, ?, ?, ?, ?, ?)";

// The balance read as a number also where the column holds text.
QString raiseCustomerBalanceSql()
{
    return QStringLiteral("UPDATE customers SET opening_balance = %1 + ? WHERE id = ?")
        .arg(storedNumberSql(QStringLiteral("opening_balance")));
}

} // namespace

// Four digits is a minimum width: for 2024, sequence 7 ends in 2024-0007, while 12345 is written
// in full.
QString formatSalesDocumentNumber(const QString &prefix, int year, qint64 sequence)
{
    return prefix + QString::number(year) + QLatin1Char('-')
           + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

// The sequence is one more than the number of ledger rows with an id, so 41 such rows give 0042.
// The count covers all prefixes and years, so invoices and memos share it and it does not restart
// in January.
SalesDocumentNumber drawSalesDocumentNumber(const QString &prefix)
{
    SalesDocumentNumber out;
    if (!databaseAvailable()) {
        out.errorText = QStringLiteral("Database connection is not available.");
        return out;
    }
    const SalesCount count = countSales();
    if (!count.error.isEmpty()) {
        out.errorText = count.error;
        qDebug() << "Invoice number query error:" << out.errorText;
        return out;
    }
    // Reached when the query ran but a count could not be read as a number, which leaves no driver
    // error to pass on.
    if (!count.ok) {
        out.errorText = QStringLiteral("The count of saved sales could not be read.");
        return out;
    }
    out.ok = true;
    out.number = formatSalesDocumentNumber(prefix, Clock::today().year(), count.numbered + 1);
    return out;
}

// Creates the table first, then adds columns an older one lacks. errorText may be null; when
// several columns fail, it names the first.
bool ensureInvoiceItemsTable(QString *errorText)
{
    if (!databaseAvailable()) {
        if (errorText)
            *errorText = QStringLiteral("Database connection is not available.");
        return false;
    }
    QSqlDatabase db = appDatabase();
    QString driverError;
    if (!createCoreTable(db, CoreTable::InvoiceItemsHistory, &driverError)) {
        if (errorText)
            *errorText = QStringLiteral("Unable to prepare invoice item history table.\n\n") + driverError;
        return false;
    }
    const QList<CoreColumnFailure> failed = addMissingCoreColumns(db, CoreTable::InvoiceItemsHistory);
    if (!failed.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Unable to add GST history column ") + failed.first().column
                         + QStringLiteral("\n\n") + failed.first().error;
        return false;
    }
    return true;
}

bool insertSalesLedgerRow(QSqlDatabase db, const SalesLedgerRow &row, QString *driverError)
{
    QSqlQuery q(db);
    return runQuery(q, QString::fromLatin1(kInsertSalesLedgerSql),
                    {row.documentNo, row.customerId, row.total, row.date, row.paymentMethod},
                    driverError);
}

bool insertInvoiceItemLine(QSqlDatabase db, const InvoiceItemLine &line, QString *driverError)
{
    QSqlQuery q(db);
    // The order must match the placeholders: seven shared values, then four tax values that only
    // the taxed statement has room for.
    QVariantList values = {line.documentNo, line.productName, line.category, line.hsn,
                           line.quantity, line.rate, line.total};
    if (line.withTax)
        values << line.taxable << line.gst << line.gstRate << line.taxType;
    return runQuery(q, QString::fromLatin1(line.withTax ? kInsertTaxedItemSql : kInsertPlainItemSql),
                    values, driverError);
}

RowUpdate raiseCustomerBalance(QSqlDatabase db, int customerId, double amount,
                               QString *driverError)
{
    QSqlQuery q(db);
    if (!runQuery(q, raiseCustomerBalanceSql(), {amount, customerId},
                  driverError))
        return RowUpdate::Failed;
    // An id that matches no customer is not an SQL error, so the row count is what reveals it.
    return q.numRowsAffected() == 1 ? RowUpdate::Changed : RowUpdate::NotOneRow;
}
