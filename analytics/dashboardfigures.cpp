#include "dashboardfigures.h"

#include "books/ledgertotals.h"
#include "books/money.h"
#include "core/schema.h"

#include <QDebug>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSalesSql = QStringLiteral(R"(SELECT COALESCE(SUM(total_amount),0) FROM sales_ledgers)");
const QString kPurchasesSql = QStringLiteral(R"(SELECT COALESCE(SUM(total_amount),0) FROM purchase_ledgers)");
const QString kVoucherExpensesSql = QStringLiteral(R"(SELECT COALESCE(SUM(amount),0) FROM office_expenditures)");
const QString kLogbookExpensesSql = QStringLiteral(
    R"(SELECT COALESCE(SUM(amount),0) FROM business_payments_out WHERE category LIKE '%Office Expense%'    OR category LIKE '%General Business Expense%')");
const QString kCustomersSql = QStringLiteral(R"(SELECT COUNT(*) FROM customers)");
const QString kSuppliersSql = QStringLiteral(R"(SELECT COUNT(*) FROM suppliers)");
const QString kProductsSql = QStringLiteral(R"(SELECT COUNT(*) FROM product_master)");
const QString kStockValueSql = QStringLiteral(
    R"(SELECT COALESCE(SUM(CASE WHEN COALESCE(opening_stock,0) > 0 THEN opening_stock * COALESCE(purchase_price,0) ELSE 0 END),0) FROM product_master)");
const QString kInventoryCountSql = QStringLiteral(R"(SELECT COUNT(*) FROM inventory_stocks)");
const QString kInventoryValueSql = QStringLiteral(
    R"(SELECT COALESCE(SUM(CASE WHEN COALESCE(current_stock,0) > 0 THEN current_stock * COALESCE(purchase_price,0) ELSE 0 END),0) FROM inventory_stocks)");

// The same sums from the month totals the book keeps, when it keeps them.
const QString kKeptSalesSql = QStringLiteral(R"(SELECT COALESCE(SUM(paise),0) / 100.0 FROM sales_month_totals)");
const QString kKeptPurchasesSql = QStringLiteral(R"(SELECT COALESCE(SUM(paise),0) / 100.0 FROM purchase_month_totals)");
const QString kKeptVoucherExpensesSql = QStringLiteral(R"(SELECT COALESCE(SUM(paise),0) / 100.0 FROM expense_month_totals)");
const QString kKeptLogbookExpensesSql = QStringLiteral(
    R"(SELECT COALESCE(SUM(paise),0) / 100.0 FROM logbook_month_totals WHERE category LIKE '%Office Expense%'    OR category LIKE '%General Business Expense%')");
// Stock above 0 at its purchase price: the rows the case leaves at 0 add
// nothing to the sum.
const QString kKeptStockValueSql = QStringLiteral(R"(SELECT COALESCE(SUM(paise),0) / 100.0 FROM stock_value_blocks)");

QVariant queryScalar(const QString &sql, const char *context)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return QVariant();
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qWarning() << context << q.lastError().text() << sql;
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

int queryInt(const QString &sql)
{
    return queryScalar(sql, "Dashboard integer query error:").toInt();
}

double queryDouble(const QString &sql)
{
    return queryScalar(sql, "Dashboard scalar query error:").toDouble();
}

} // namespace

DashboardFigures readDashboardFigures()
{
    DashboardFigures f;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return f;
    f.online = true;
    // The net adds the four sums; the stock value stands alone.
    const QList<int> groups = ledgerTotalsForFigureGroups(
        db, {KeptSales | KeptPurchases | KeptExpenseVouchers | KeptLogbook, KeptStockValue});
    const int kept = groups.at(0) | groups.at(1);
    const auto keptOr = [kept](int kind, const QString &keptSql, const QString &linesSql) {
        return (kept & kind) ? keptSql : linesSql;
    };

    if (tableExists(db, QStringLiteral("sales_ledgers")))
        f.sales = queryDouble(keptOr(KeptSales, kKeptSalesSql, kSalesSql));
    if (tableExists(db, QStringLiteral("purchase_ledgers")))
        f.purchases = queryDouble(keptOr(KeptPurchases, kKeptPurchasesSql, kPurchasesSql));
    // The expense vouchers and the logbook belong to pages that may never
    // have been opened: a missing table adds nothing.
    if (tableExists(db, QStringLiteral("office_expenditures")))
        f.expenses = queryDouble(keptOr(KeptExpenseVouchers, kKeptVoucherExpensesSql, kVoucherExpensesSql));
    if (tableExists(db, QStringLiteral("business_payments_out")))
        f.expenses += queryDouble(keptOr(KeptLogbook, kKeptLogbookExpensesSql, kLogbookExpensesSql));
    f.net = (f.sales - f.purchases) - f.expenses;

    if (tableExists(db, QStringLiteral("customers")))
        f.customers = queryInt(kCustomersSql);
    if (tableExists(db, QStringLiteral("suppliers")))
        f.suppliers = queryInt(kSuppliersSql);
    if (tableExists(db, QStringLiteral("product_master"))) {
        f.products = queryInt(kProductsSql);
        f.stockValue = queryDouble(keptOr(KeptStockValue, kKeptStockValueSql, kStockValueSql));
    } else if (tableExists(db, QStringLiteral("inventory_stocks"))) {
        f.products = queryInt(kInventoryCountSql);
        f.stockValue = queryDouble(kInventoryValueSql);
    }
    return f;
}

QString formatCount(qint64 count)
{
    static const QLocale india(QLocale::English, QLocale::India);
    return india.toString(double(count), 'f', 0);
}
