/*
 * Reads the dashboard's totals and counts from the database and formats counts for display.
 * readDashboardFigures() checks that each table exists before querying it, sums money as whole
 * paise and converts to rupees at the end. A query that fails is logged and counts as zero, so the
 * other figures still load.
 */
#include "dashboardfigures.h"

#include "books/money.h"
#include "core/schema.h"

#include <QDebug>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The where text is added as it stands and must begin with a space. Table and column names go
// straight into the SQL, so pass fixed names only.
QString sumOfSql(const QString &table, const QString &column, const QString &where = QString())
{
    return QStringLiteral("SELECT %1 FROM %2").arg(storedPaiseSumSql(column), table) + where;
}

// Matches either phrase anywhere in the category. A row containing both is still added once,
// because OR selects it a single time.
const QString kLogbookExpenses
    = QStringLiteral(R"( WHERE category LIKE '%Office Expense%' OR category LIKE '%General Business Expense%')");
const QString kCustomersSql = QStringLiteral(R"(SELECT COUNT(*) FROM customers)");
const QString kSuppliersSql = QStringLiteral(R"(SELECT COUNT(*) FROM suppliers)");
const QString kProductsSql = QStringLiteral(R"(SELECT COUNT(*) FROM product_master)");
const QString kInventoryCountSql = QStringLiteral(R"(SELECT COUNT(*) FROM inventory_stocks)");

// Returns the first column of the first row, or an empty QVariant if the database is closed, the
// query fails or no row comes back. The callers' number conversions turn that into 0.
QVariant queryScalar(const QString &sql, const char *context)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return QVariant();
    QSqlQuery q(db);
    if (!q.prepare(sql) || !q.exec()) {
        qWarning() << context << q.lastError().text() << sql;
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

int queryInt(const QString &sql)
{
    return queryScalar(sql, "Dashboard integer query error:").toInt();
}

qint64 queryPaise(const QString &sql)
{
    return queryScalar(sql, "Dashboard scalar query error:").toLongLong();
}

} // namespace

DashboardFigures readDashboardFigures()
{
    DashboardFigures f;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return f;
    // Tells the caller the connection was open. A query failing later does not clear it.
    f.online = true;
    qint64 sales = 0;
    qint64 purchases = 0;
    qint64 expenses = 0;
    if (tableExists(db, QStringLiteral("sales_ledgers")))
        sales = queryPaise(sumOfSql(QStringLiteral("sales_ledgers"), QStringLiteral("total_amount")));
    if (tableExists(db, QStringLiteral("purchase_ledgers")))
        purchases = queryPaise(sumOfSql(QStringLiteral("purchase_ledgers"), QStringLiteral("total_amount")));
    // The expense vouchers and the logbook belong to pages that may never
    // have been opened: a missing table adds nothing.
    if (tableExists(db, QStringLiteral("office_expenditures")))
        expenses = queryPaise(sumOfSql(QStringLiteral("office_expenditures"), QStringLiteral("amount")));
    if (tableExists(db, QStringLiteral("business_payments_out")))
        expenses += queryPaise(
            sumOfSql(QStringLiteral("business_payments_out"), QStringLiteral("amount"), kLogbookExpenses));
    f.sales = rupeesOf(sales);
    f.purchases = rupeesOf(purchases);
    f.expenses = rupeesOf(expenses);
    // Subtracts whole paise before converting, so no rounding builds up: 10000 - 6000 - 1500 gives
    // exactly 2500 paise.
    f.net = rupeesOf(sales - purchases - expenses);

    if (tableExists(db, QStringLiteral("customers")))
        f.customers = queryInt(kCustomersSql);
    if (tableExists(db, QStringLiteral("suppliers")))
        f.suppliers = queryInt(kSuppliersSql);
    // The second table is used only if product_master does not exist. An empty product_master
    // still wins and gives zero; the two are never added together.
    if (tableExists(db, QStringLiteral("product_master"))) {
        f.products = queryInt(kProductsSql);
        f.stockValue = rupeesOf(queryPaise(storedStockValueSumSql(
            QStringLiteral("product_master"), QStringLiteral("opening_stock"), QStringLiteral("purchase_price"))));
    } else if (tableExists(db, QStringLiteral("inventory_stocks"))) {
        f.products = queryInt(kInventoryCountSql);
        f.stockValue = rupeesOf(queryPaise(storedStockValueSumSql(
            QStringLiteral("inventory_stocks"), QStringLiteral("current_stock"), QStringLiteral("purchase_price"))));
    }
    return f;
}

QString formatCount(qint64 count)
{
    // Built on the first call and reused. The count passes through a double, which holds whole
    // numbers exactly up to 2^53.
    static const QLocale india(QLocale::English, QLocale::India);
    return india.toString(double(count), 'f', 0);
}
