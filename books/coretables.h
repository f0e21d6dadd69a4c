#ifndef CORETABLES_H
#define CORETABLES_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The eight tables that start-up creates and every subsystem shares. Their
// CREATE TABLE statements stand here once; a posting that needs one of them
// on a file where it is missing runs the same statement.
enum class CoreTable {
    Suppliers,
    Customers,
    PurchaseLedgers,
    InventoryStocks,
    CompanySettings,
    SalesLedgers,
    PaymentRecords,
    InvoiceItemsHistory,
};

// payment_records and the two columns that the receipts page adds to it (a
// customer receipt's customer and its "REC-" number). Readers of receipts
// probe for the columns: an older file lacks them until that page is shown.
inline const QString kPaymentRecordsTable = QStringLiteral("payment_records");
inline const QString kReceiptCustomerColumn = QStringLiteral("customer_id");
inline const QString kReceiptNumberColumn = QStringLiteral("receipt_no");

// Their names, in start-up order.
QStringList coreTableNames();

// CREATE TABLE IF NOT EXISTS for one table; false with the driver's text.
bool createCoreTable(QSqlDatabase db, CoreTable table, QString *driverError = nullptr);

// All eight in start-up order; a failing one is logged under its own text and
// the others still run.
void createAllCoreTables(QSqlDatabase db);

#endif // CORETABLES_H
