#include "coretables.h"

#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct CoreColumn
{
    const char *name;
    // As the CREATE statement declares it.
    const char *declaration;
    // As ALTER TABLE adds it to a table that lacks it; null where SQLite
    // cannot add it (a primary key).
    const char *added;
    // Created with the table; the others are added by the pages that write
    // them, and by start-up.
    bool created = true;
};

struct CoreTableColumns
{
    CoreTable table;
    const char *name;
    const char *errorContext;
    QList<CoreColumn> columns;
};

// Every column the program writes to the shared tables, each declared once,
// in start-up order; a table's added columns in the order an older file gets
// them.
const QList<CoreTableColumns> &coreTables()
{
    static const QList<CoreTableColumns> tables = {
        {CoreTable::Suppliers, "suppliers", "Suppliers table error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
          {"name", "TEXT", "TEXT"},
          {"phone", "TEXT", "TEXT"},
          {"gstin", "TEXT", "TEXT"},
          {"email", "TEXT", "TEXT"},
          {"opening_bal", "REAL", "REAL"},
          {"address", "TEXT", "TEXT"}}},
        {CoreTable::Customers, "customers", "Customers table error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
          {"name", "TEXT", "TEXT"},
          {"customer_type", "TEXT", "TEXT"},
          {"phone", "TEXT", "TEXT"},
          {"gstin", "TEXT", "TEXT"},
          {"state", "TEXT", "TEXT"},
          {"address", "TEXT", "TEXT"},
          {"opening_balance", "REAL", "REAL"}}},
        {CoreTable::PurchaseLedgers, "purchase_ledgers", "Purchase Ledgers error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
          {"invoice_no", "TEXT", "TEXT"},
          {"supplier_id", "INTEGER", "INTEGER"},
          {"total_amount", "REAL", "REAL"},
          {"date", "TEXT", "TEXT"},
          {"payment_method", "TEXT", "TEXT"},
          {"paid_amount", nullptr, "REAL DEFAULT 0", false},
          {"discount", nullptr, "REAL DEFAULT 0", false}}},
        {CoreTable::InventoryStocks, "inventory_stocks", "Inventory Stocks error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
          // ALTER TABLE cannot add a UNIQUE column; the name alone serves.
          {"product_name", "TEXT UNIQUE", "TEXT"},
          {"brand_name", "TEXT", "TEXT"},
          {"category", "TEXT", "TEXT"},
          {"sku", "TEXT", "TEXT"},
          {"hsn", "TEXT", "TEXT"},
          {"tax_rate", "TEXT", "TEXT"},
          {"purchase_price", "REAL", "REAL"},
          {"selling_price", "REAL", "REAL"},
          {"current_stock", "INTEGER", "INTEGER"}}},
        {CoreTable::CompanySettings, "company_settings", "Company Settings error:",
         {{"id", "INTEGER PRIMARY KEY", nullptr},
          {"company_name", "TEXT", "TEXT"},
          {"gstin", "TEXT", "TEXT"},
          {"address", "TEXT", "TEXT"},
          {"logo_path", "TEXT", "TEXT"},
          {"signature_path", "TEXT", "TEXT"}}},
        {CoreTable::SalesLedgers, "sales_ledgers", "Sales Ledgers error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
          {"invoice_no", "TEXT", "TEXT"},
          {"customer_id", "INTEGER", "INTEGER"},
          {"total_amount", "REAL", "REAL"},
          {"date", "TEXT", "TEXT"},
          {"payment_method", "TEXT", "TEXT"}}},
        {CoreTable::PaymentRecords, "payment_records", "Payment Records error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
          {"date", "TEXT", "TEXT"},
          {"party_id", "INTEGER", "INTEGER"},
          {"party_type", "TEXT", "TEXT"},
          {"amount", "REAL", "REAL"},
          {"payment_mode", "TEXT", "TEXT"},
          {"remarks", "TEXT", "TEXT"},
          {"customer_id", nullptr, "INTEGER", false},
          {"receipt_no", nullptr, "TEXT", false}}},
        {CoreTable::InvoiceItemsHistory, "invoice_items_history", "Invoice Items History error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
          {"invoice_no", "TEXT", "TEXT"},
          {"product_name", "TEXT", "TEXT"},
          {"category", "TEXT", "TEXT"},
          {"hsn", "TEXT", "TEXT"},
          {"qty", "INTEGER", "INTEGER"},
          {"rate", "REAL", "REAL"},
          {"total_amount", "REAL", "REAL"},
          {"gst_amount", nullptr, "REAL DEFAULT 0", false},
          {"gst_rate", nullptr, "REAL DEFAULT 0", false},
          {"tax_type", nullptr, "TEXT DEFAULT 'Exclusive'", false},
          {"taxable_amount", nullptr, "REAL DEFAULT 0", false}}},
    };
    return tables;
}

const CoreTableColumns *find(CoreTable table)
{
    for (const CoreTableColumns &t : coreTables()) {
        if (t.table == table)
            return &t;
    }
    return nullptr;
}

QString createSql(const CoreTableColumns &t)
{
    QStringList columns;
    for (const CoreColumn &c : t.columns) {
        if (c.created)
            columns << QLatin1String(c.name) + QLatin1Char(' ') + QLatin1String(c.declaration);
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(QLatin1String(t.name), columns.join(QStringLiteral(", ")));
}

} // namespace

QStringList coreTableNames()
{
    QStringList names;
    for (const CoreTableColumns &t : coreTables())
        names << QString::fromLatin1(t.name);
    return names;
}

bool createCoreTable(QSqlDatabase db, CoreTable table, QString *driverError)
{
    const CoreTableColumns *t = find(table);
    if (!t)
        return false;
    if (schemaStepsClosed()) {
        if (tableExists(db, QString::fromLatin1(t->name)))
            return true;
        if (driverError)
            *driverError = QStringLiteral("The table %1 is missing: Orvi-Q could not make it at start-up.")
                               .arg(QLatin1String(t->name));
        return false;
    }
    QSqlQuery q(db);
    if (q.exec(createSql(*t)))
        return true;
    if (driverError)
        *driverError = q.lastError().text();
    return false;
}

QStringList createAllCoreTables(QSqlDatabase db)
{
    QStringList failures;
    for (const CoreTableColumns &t : coreTables()) {
        QString error;
        if (!createCoreTable(db, t.table, &error)) {
            qDebug() << t.errorContext << error;
            failures << QStringLiteral("The table %1 could not be created: %2").arg(QLatin1String(t.name), error);
        }
    }
    return failures;
}

QList<CoreColumnFailure> addMissingCoreColumns(QSqlDatabase db, CoreTable table)
{
    QList<CoreColumnFailure> failures;
    const CoreTableColumns *t = find(table);
    if (!t || schemaStepsClosed())
        return failures;
    const QString name = QString::fromLatin1(t->name);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(name))) {
        failures.append({name, QString(), q.lastError().text()});
        return failures;
    }
    QStringList present;
    while (q.next())
        present << q.value(1).toString().trimmed().toLower();
    // A table that is not there has nothing to add to; its creation failed
    // and says so.
    if (present.isEmpty())
        return failures;
    for (const CoreColumn &c : t->columns) {
        const QString column = QString::fromLatin1(c.name);
        if (present.contains(column) || !c.added)
            continue;
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(name, column, QLatin1String(c.added))))
            failures.append({name, column, q.lastError().text()});
    }
    return failures;
}

QStringList addAllMissingCoreColumns(QSqlDatabase db)
{
    QStringList failures;
    for (const CoreTableColumns &t : coreTables()) {
        for (const CoreColumnFailure &f : addMissingCoreColumns(db, t.table)) {
            qDebug() << "Core column error:" << f.table << f.column << f.error;
            failures << (f.column.isEmpty()
                             ? QStringLiteral("The columns of %1 could not be read: %2").arg(f.table, f.error)
                             : QStringLiteral("The column %1 could not be added to %2: %3")
                                   .arg(f.column, f.table, f.error));
        }
    }
    return failures;
}


QStringList missingCoreColumns(QSqlDatabase db)
{
    QStringList lines;
    QSqlQuery q(db);
    for (const CoreTableColumns &t : coreTables()) {
        const QString name = QString::fromLatin1(t.name);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(name)))
            continue;
        QStringList present;
        while (q.next())
            present << q.value(1).toString().trimmed().toLower();
        if (present.isEmpty())
            continue;
        for (const CoreColumn &c : t.columns) {
            const QString column = QString::fromLatin1(c.name);
            if (!present.contains(column) && !c.added)
                lines << QStringLiteral("The table %1 has no column %2, which Orvi-Q needs; it cannot be added to "
                                        "the table as it is.")
                             .arg(name, column);
        }
    }
    return lines;
}
