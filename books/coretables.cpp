#include "coretables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct CoreTableSql
{
    CoreTable table;
    const char *name;
    const char *sql;
    const char *errorContext;
};

// Start-up order.
const CoreTableSql kCoreTables[] = {
    {CoreTable::Suppliers, "suppliers", R"(CREATE TABLE IF NOT EXISTS suppliers (
        id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone TEXT, gstin TEXT,
        email TEXT, opening_bal REAL, address TEXT))",
     "Suppliers table error:"},
    {CoreTable::Customers, "customers", R"(CREATE TABLE IF NOT EXISTS customers (
        id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, customer_type TEXT, phone TEXT,
        gstin TEXT, state TEXT, address TEXT, opening_balance REAL))",
     "Customers table error:"},
    {CoreTable::PurchaseLedgers, "purchase_ledgers", R"(CREATE TABLE IF NOT EXISTS purchase_ledgers (
        id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no TEXT, supplier_id INTEGER,
        total_amount REAL, date TEXT, payment_method TEXT))",
     "Purchase Ledgers error:"},
    {CoreTable::InventoryStocks, "inventory_stocks", R"(CREATE TABLE IF NOT EXISTS inventory_stocks (
        id INTEGER PRIMARY KEY AUTOINCREMENT, product_name TEXT UNIQUE, brand_name TEXT,
        category TEXT, sku TEXT, hsn TEXT, tax_rate TEXT, purchase_price REAL,
        selling_price REAL, current_stock INTEGER))",
     "Inventory Stocks error:"},
    {CoreTable::CompanySettings, "company_settings", R"(CREATE TABLE IF NOT EXISTS company_settings (
        id INTEGER PRIMARY KEY, company_name TEXT, gstin TEXT, address TEXT,
        logo_path TEXT, signature_path TEXT))",
     "Company Settings error:"},
    {CoreTable::SalesLedgers, "sales_ledgers", R"(CREATE TABLE IF NOT EXISTS sales_ledgers (
        id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no TEXT, customer_id INTEGER,
        total_amount REAL, date TEXT, payment_method TEXT))",
     "Sales Ledgers error:"},
    {CoreTable::PaymentRecords, "payment_records", R"(CREATE TABLE IF NOT EXISTS payment_records (
        id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT, party_id INTEGER, party_type TEXT,
        amount REAL, payment_mode TEXT, remarks TEXT))",
     "Payment Records error:"},
    {CoreTable::InvoiceItemsHistory, "invoice_items_history", R"(CREATE TABLE IF NOT EXISTS invoice_items_history (
        id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no TEXT, product_name TEXT,
        category TEXT, hsn TEXT, qty INTEGER, rate REAL, total_amount REAL))",
     "Invoice Items History error:"},
};

} // namespace

QStringList coreTableNames()
{
    QStringList names;
    for (const CoreTableSql &t : kCoreTables)
        names << QString::fromLatin1(t.name);
    return names;
}

bool createCoreTable(QSqlDatabase db, CoreTable table, QString *driverError)
{
    for (const CoreTableSql &t : kCoreTables) {
        if (t.table != table)
            continue;
        QSqlQuery q(db);
        if (q.exec(QString::fromLatin1(t.sql)))
            return true;
        if (driverError)
            *driverError = q.lastError().text();
        return false;
    }
    return false;
}

void createAllCoreTables(QSqlDatabase db)
{
    for (const CoreTableSql &t : kCoreTables) {
        QString error;
        if (!createCoreTable(db, t.table, &error))
            qDebug() << t.errorContext << error;
    }
}
