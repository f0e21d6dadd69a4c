/*
 * Declares the shared tables once, as data, and builds from that list the SQL that creates them,
 * adds their later columns and checks them for damage. createCoreTable makes a table with its
 * original columns alone, and addMissingCoreColumns then adds the later ones, so on a new book the
 * creation has to run first. Both stop changing the book once schemaStepsClosed() is true.
 * lostCoreColumns only reads, and looks for the opposite case: an original column that an existing
 * table no longer has. The functions for all tables walk the list in its order and carry on after
 * a failure, gathering one line for each.
 */
#include "coretables.h"

#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The created flag decides which path handles a column: true puts it in the CREATE statement and
// makes its absence damage, false leaves it to ALTER TABLE and makes its absence normal. A new
// column for existing books therefore needs false; with true, lostCoreColumns would report every
// older book as damaged.
struct CoreColumn
{
    const char *name;
    // As the CREATE statement declares it, or, for a column later versions
    // of the book gained, as ALTER TABLE adds it to a book that lacks it.
    const char *declaration;
    // In the CREATE TABLE start-up has always run: every book of the
    // program has it. The others are added by start-up and by the pages
    // that write them.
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
    // Built on the first call and kept until the program ends, so the pointers that find() returns
    // stay valid. In an added column the DEFAULT matters for rows already stored: after ALTER
    // TABLE an old purchase reads 0 as its paid_amount, while an old payment reads NULL as its
    // receipt_no.
    static const QList<CoreTableColumns> tables = {
        {CoreTable::Suppliers, "suppliers", "Suppliers table error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
          {"name", "TEXT"},
          {"phone", "TEXT"},
          {"gstin", "TEXT"},
          {"email", "TEXT"},
          {"opening_bal", "REAL"},
          {"address", "TEXT"}}},
        {CoreTable::Customers, "customers", "Customers table error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
          {"name", "TEXT"},
          {"customer_type", "TEXT"},
          {"phone", "TEXT"},
          {"gstin", "TEXT"},
          {"state", "TEXT"},
          {"address", "TEXT"},
          {"opening_balance", "REAL"}}},
        {CoreTable::PurchaseLedgers, "purchase_ledgers", "Purchase Ledgers error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
          {"invoice_no", "TEXT"},
          {"supplier_id", "INTEGER"},
          {"total_amount", "REAL"},
          {"date", "TEXT"},
          {"payment_method", "TEXT"},
          {"paid_amount", "REAL DEFAULT 0", false},
          {"discount", "REAL DEFAULT 0", false}}},
        {CoreTable::InventoryStocks, "inventory_stocks", "Inventory Stocks error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
          {"product_name", "TEXT UNIQUE"},
          {"brand_name", "TEXT"},
          {"category", "TEXT"},
          {"sku", "TEXT"},
          {"hsn", "TEXT"},
          {"tax_rate", "TEXT"},
          {"purchase_price", "REAL"},
          {"selling_price", "REAL"},
          {"current_stock", "INTEGER"}}},
        {CoreTable::CompanySettings, "company_settings", "Company Settings error:",
         {{"id", "INTEGER PRIMARY KEY"},
          {"company_name", "TEXT"},
          {"gstin", "TEXT"},
          {"address", "TEXT"},
          {"logo_path", "TEXT"},
          {"signature_path", "TEXT"}}},
        {CoreTable::SalesLedgers, "sales_ledgers", "Sales Ledgers error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
          {"invoice_no", "TEXT"},
          {"customer_id", "INTEGER"},
          {"total_amount", "REAL"},
          {"date", "TEXT"},
          {"payment_method", "TEXT"}}},
        {CoreTable::PaymentRecords, "payment_records", "Payment Records error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
          {"date", "TEXT"},
          {"party_id", "INTEGER"},
          {"party_type", "TEXT"},
          {"amount", "REAL"},
          {"payment_mode", "TEXT"},
          {"remarks", "TEXT"},
          {"customer_id", "INTEGER", false},
          {"receipt_no", "TEXT", false}}},
        {CoreTable::InvoiceItemsHistory, "invoice_items_history", "Invoice Items History error:",
         {{"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
          {"invoice_no", "TEXT"},
          {"product_name", "TEXT"},
          {"category", "TEXT"},
          {"hsn", "TEXT"},
          {"qty", "INTEGER"},
          {"rate", "REAL"},
          {"total_amount", "REAL"},
          {"gst_amount", "REAL DEFAULT 0", false},
          {"gst_rate", "REAL DEFAULT 0", false},
          {"tax_type", "TEXT DEFAULT 'Exclusive'", false},
          {"taxable_amount", "REAL DEFAULT 0", false}}},
    };
    return tables;
}

// Returns null for a value without an entry in the list; the callers test for it before using the
// result.
const CoreTableColumns *find(CoreTable table)
{
    for (const CoreTableColumns &t : coreTables()) {
        if (t.table == table)
            return &t;
    }
    return nullptr;
}

// Columns with created false are left out, so purchase_ledgers is made with six columns, id to
// payment_method, and gets paid_amount and discount from addMissingCoreColumns afterwards.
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

// True means that the table exists, not that its columns are complete: IF NOT EXISTS also succeeds
// on an older or damaged table. driverError is written only on a failure that has a text, so it
// keeps its former content on success.
bool createCoreTable(QSqlDatabase db, CoreTable table, QString *driverError)
{
    const CoreTableColumns *t = find(table);
    if (!t)
        return false;
    // With schema steps closed a missing table is reported instead of created, and the caller gets
    // a message of the program's own, as no statement has failed that could give a driver's text.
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

// An empty result can mean that nothing was lacking, that the table is not there, or that schema
// steps are closed; it does not prove that the later columns are present.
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
    // A column every book has had is never added: a table without it is
    // damaged, and an empty column in its place would read as no rows.
    for (const CoreColumn &c : t->columns) {
        const QString column = QString::fromLatin1(c.name);
        if (c.created || present.contains(column))
            continue;
        // A failure does not end the loop, so one refused column does not keep the next from being
        // added. The error is read at once, since the next exec replaces it.
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(name, column, QLatin1String(c.declaration))))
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

// Changes nothing in the book, so it runs whether or not schema steps are closed. Without an
// unread list, a caller that refuses a book on any returned line also refuses one whose columns
// just could not be read.
QStringList lostCoreColumns(QSqlDatabase db, QStringList *unread)
{
    QStringList lines;
    QSqlQuery q(db);
    for (const CoreTableColumns &t : coreTables()) {
        const QString name = QString::fromLatin1(t.name);
        // Columns that cannot be read are no proof that none was lost.
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(name))) {
            (unread ? *unread : lines)
                << QStringLiteral("The columns of the table %1 could not be read: %2").arg(name, q.lastError().text());
            continue;
        }
        QStringList present;
        while (q.next())
            present << q.value(1).toString().trimmed().toLower();
        if (present.isEmpty())
            continue;
        for (const CoreColumn &c : t.columns) {
            const QString column = QString::fromLatin1(c.name);
            // Later columns are passed over: purchase_ledgers without discount gives no line,
            // without date it gives one.
            if (c.created && !present.contains(column))
                lines << QStringLiteral("The table %1 lacks the column %2, which every book of Orvi-Q has had: "
                                        "the table's definition in the file is damaged.")
                             .arg(name, column);
        }
    }
    return lines;
}
