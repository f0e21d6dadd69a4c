#ifndef CORETABLES_H
#define CORETABLES_H

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The eight tables that start-up creates and every subsystem shares. Their
// columns stand here once, those later versions of the book gained too: the
// CREATE TABLE statements are made from them, a posting that needs a table
// on a file where it is missing runs the same statement, and a table that
// lacks a later column gets it from the same list. A table that lacks a
// column every book has had is damaged.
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
// the others still run. One line per failure, with the driver's reason.
QStringList createAllCoreTables(QSqlDatabase db);

// A column of a core table that could not be added (empty when the table's
// columns could not be read), with the driver's text.
struct CoreColumnFailure
{
    QString table;
    QString column;
    QString error;
};

// Adds to the table every column later versions of the book gained that it
// lacks, in the list's order; a column an existing table has beyond the list
// stays. A missing table is left to its creation, and a column every book
// has had is never added.
QList<CoreColumnFailure> addMissingCoreColumns(QSqlDatabase db, CoreTable table);

// The same for all eight, each failure logged; one line per failure, with
// the driver's reason.
QStringList addAllMissingCoreColumns(QSqlDatabase db);

// The columns every book of the program has had (those of the CREATE
// TABLE) that a core table there lacks: its definition is damaged, and
// the book is refused. One line each, naming table and column. A table whose
// columns cannot be read is no proof that none was lost: its line goes to
// unread where given, else among the others.
QStringList lostCoreColumns(QSqlDatabase db, QStringList *unread = nullptr);

#endif // CORETABLES_H
