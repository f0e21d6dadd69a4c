#include "app/startup.h"
#include "bench.h"

#include "analytics/dashboard.h"
#include "analytics/dashboardfigures.h"
#include "analytics/lowstock.h"
#include "analytics/lowstockreport.h"
#include "analytics/productsales.h"
#include "analytics/productwisereport.h"
#include "analytics/salesanalytics.h"
#include "analytics/salesmanaudit.h"
#include "analytics/salesmanperformance.h"
#include "core/schema.h"
#include "analytics/salesmovement.h"
#include "analytics/stockstatement.h"
#include "analytics/stockstatusreport.h"
#include "core/clock.h"

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QTableView>
#include <QSqlQuery>

#include <cstdio>

namespace {

void run(const char *sql)
{
    QSqlQuery q(QSqlDatabase::database());
    q.exec(QString::fromLatin1(sql));
}

// The stock list the sales movement page reads, filled from both product
// masters (22,000 products).
void fillInventoryStocks()
{
    run("INSERT OR IGNORE INTO inventory_stocks (product_name, brand_name, category, hsn, tax_rate, purchase_price, "
        "selling_price, current_stock) SELECT product_name, brand, category, hsn_code, gst_rate, purchase_price, "
        "sale_price, CAST(opening_stock AS INTEGER) FROM product_master");
    run("INSERT OR IGNORE INTO inventory_stocks (product_name, brand_name, category, purchase_price, selling_price, "
        "current_stock) SELECT product_name, brand, category, purchase_price, sale_price, "
        "CAST(opening_stock AS INTEGER) FROM product_master_nongst");
}

// Forty sales executives among other staff, every sale of the book on an
// invoice of one of them.
void fillSalesmanTables()
{
    run("CREATE TABLE staff (id INTEGER PRIMARY KEY, name TEXT, role TEXT, sales_target REAL)");
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
        "INSERT INTO staff (id, name, role, sales_target) SELECT i, 'Staff ' || i, "
        "CASE WHEN i % 3 = 0 THEN 'Manager' WHEN i % 2 = 0 THEN 'Salesman' ELSE 'Sales Executive' END, "
        "CASE WHEN i % 5 = 0 THEN NULL ELSE 40000 + i * 1000 END FROM n");
    run("CREATE TABLE gst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount REAL)");
    run("CREATE TABLE nongst_invoice (id INTEGER PRIMARY KEY, staff_id INTEGER, invoice_date TEXT, total_amount REAL)");
    run("INSERT INTO gst_invoice (staff_id, invoice_date, total_amount) SELECT 1 + id % 60, date, total_amount "
        "FROM sales_ledgers WHERE invoice_no LIKE 'INV-%'");
    run("INSERT INTO nongst_invoice (staff_id, invoice_date, total_amount) SELECT 1 + id % 60, date, total_amount "
        "FROM sales_ledgers WHERE invoice_no LIKE 'MEMO-%'");
    // As the next start leaves a book holding these tables.
    createCoreIndexes(appDatabase());
}

// The low-stock scan's two product lists, from both product masters.
void fillLowStockTables()
{
    run("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock INTEGER, unit TEXT)");
    run("CREATE TABLE nongst_products (id INTEGER PRIMARY KEY, name TEXT, stock INTEGER, unit TEXT)");
    run("INSERT INTO products (name, stock, unit) SELECT product_name, CAST(opening_stock AS INTEGER), uom "
        "FROM product_master");
    run("INSERT INTO nongst_products (name, stock, unit) SELECT product_name, CAST(opening_stock AS INTEGER), uom "
        "FROM product_master_nongst");
}

// Each column of a shown page's list sorted both ways, scrolled to the end
// and painted: one row each.
void timeSorts(const QString &page, QTableView *view)
{
    QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const QString what = QStringLiteral("sorted by \"%1\" %2, scrolled to the end")
                                     .arg(model->headerData(column, Qt::Horizontal).toString(),
                                          order == Qt::AscendingOrder ? QStringLiteral("up") : QStringLiteral("down"));
            BenchTable::row(page, what, timeMs([view, column, order] {
                                view->sortByColumn(column, order);
                                while (view->model()->canFetchMore({}))
                                    view->model()->fetchMore({});
                                view->scrollToBottom();
                                view->viewport()->repaint();
                            }));
        }
    }
}

} // namespace

// The dashboard and the analytics pages on the ten-year book.
static BenchRegistrar dashboardCase(QStringLiteral("dashboard"), [] {
    // Its sales figure as the page reads it: the paise of every sale.
    BenchTable::pageRow(QStringLiteral("Dashboard"),
                        timePage([] { return new Dashboard; }, clickButton("dashboardRefresh")),
                        timeSql(QStringLiteral("SELECT %1 FROM sales_ledgers")
                                    .arg(storedPaiseSumSql(QStringLiteral("total_amount")))));
    BenchTable::row(QStringLiteral("Dashboard"), QStringLiteral("figures only"),
                    timeMs([] { readDashboardFigures(); }));
});

static BenchRegistrar stockStatusCase(QStringLiteral("stock-status"), [] {
    // The list's first page in its first order (by id, newest first).
    BenchTable::pageRow(QStringLiteral("Stock status"),
                        timePage([] { return new StockStatusReport; }, clickButton("btnRefresh")),
                        timeSql(stockStatementSql(AllProducts, ByIdDescending) + QStringLiteral(" LIMIT 256")));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("first page, count and total"),
                    timeMs([] { readStockStatementStart(AllProducts, ByIdDescending, 256); }));
    // Every row: a sort by another column reads them all.
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("statement only"),
                    timeMs([] { readStockStatement(AllProducts, ByIdDescending); }));
    StockStatusReport page;
    page.resize(1400, 900);
    page.show();
    QApplication::processEvents();
    auto *view = page.findChild<QTableView *>(QStringLiteral("tableStock"));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("sorted by name (every row read)"),
                    timeMs([view] { view->sortByColumn(1, Qt::AscendingOrder); }));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("refreshed while sorted by name"),
                    timeMs([&page] { page.loadStockStatusStatement(); }));
    // A sort by another column from the list as first shown (its first page, by id).
    const auto fromFirstPage = [&page, view](int column, Qt::SortOrder order) {
        view->sortByColumn(0, Qt::DescendingOrder);
        page.loadStockStatusStatement();
        QApplication::processEvents();
        return timeMs([view, column, order] { view->sortByColumn(column, order); });
    };
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("sorted by id, oldest first"),
                    fromFirstPage(0, Qt::AscendingOrder));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("sorted by stock"),
                    fromFirstPage(4, Qt::AscendingOrder));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("sorted by stock, turned"),
                    timeMs([view] { view->sortByColumn(4, Qt::DescendingOrder); }));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("sorted by buy rate"),
                    fromFirstPage(6, Qt::AscendingOrder));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("built, never shown"),
                    timeMs([] { delete new StockStatusReport; }));
});

// The stock list's order after a header click, for every filter, column
// and direction, from the list as first read (by id either way), from sorts
// by name and by stock, and from the list read while sorted by name (either
// way, "r"): one line each with the ids' order and the first rows' cells as
// checksums, to compare builds.
static BenchRegistrar stockStatusOrdersCase(QStringLiteral("stock-sort-orders"), [] {
    StockStatusReport page;
    page.resize(1400, 900);
    page.show();
    QApplication::processEvents();
    auto *view = page.findChild<QTableView *>(QStringLiteral("tableStock"));
    auto *filters = page.findChild<QComboBox *>(QStringLiteral("cmbStockFilter"));
    QAbstractItemModel *model = view->model();
    struct Start
    {
        int column;
        Qt::SortOrder order;
        bool read = false; // the list read while so sorted
    };
    const QList<Start> starts = {{0, Qt::DescendingOrder},      {0, Qt::AscendingOrder},
                                 {1, Qt::AscendingOrder},       {4, Qt::AscendingOrder},
                                 {1, Qt::AscendingOrder, true}, {1, Qt::DescendingOrder, true}};
    for (int filter = 0; filter < 4; ++filter) {
        for (const Start &start : starts) {
            for (int column = 0; column < model->columnCount(); ++column) {
                for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    if (start.read)
                        view->sortByColumn(start.column, start.order);
                    else
                        view->sortByColumn(0, start.column == 0 ? start.order : Qt::DescendingOrder);
                    filters->setCurrentIndex(filter);
                    page.loadStockStatusStatement();
                    if (start.column != 0 && !start.read)
                        view->horizontalHeader()->setSortIndicator(start.column, start.order);
                    view->horizontalHeader()->setSortIndicator(column, order);
                    const ListDigest digest = readListDigest(model, 300);
                    std::printf("order filter %d from %d%c%s by %d%c rows %d ids %s cells %s\n", filter,
                                start.column, start.order == Qt::AscendingOrder ? 'a' : 'd', start.read ? "r" : "", column,
                                order == Qt::AscendingOrder ? 'a' : 'd', digest.rows, digest.ids.constData(),
                                digest.cells.constData());
                }
            }
        }
    }
    std::fflush(stdout);
});

// Every sales line of the book summed per product at each show; the list
// holds every row and sorts them itself. Its SQL: the lines summed by
// group, as a book not read on its own connection is.
static BenchRegistrar productWiseCase(QStringLiteral("product-wise"), [] {
    BenchTable::pageRow(QStringLiteral("Product-wise sales"),
                        timePage([] { return new ProductWiseReport; }, clickButton("btnLoadReport")),
                        timeSql(productSalesSql()));
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("summary only"),
                    timeMs([] { readProductSales(); }));
#ifdef ORVIQ_SHARED_SQLITE
    // The lines' statement stepped through as the summary reads it.
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("lines statement stepped on the book's connection"),
                    timeMs([] {
                        ConnectionRows lines(bookConnection(), productLinesSql());
                        if (lines.exec()) {
                            while (lines.next()) {
                            }
                        }
                    }));
#endif
    ProductWiseReport page;
    page.resize(1400, 900);
    page.show();
    QApplication::processEvents();
    timeSorts(QStringLiteral("Product-wise sales"), page.findChild<QTableView *>(QStringLiteral("tableProductSales")));
});

// The stock list and every sales line's quantity read at each show; the
// view's list holds every row and sorts them itself.
static BenchRegistrar salesAnalyticsCase(QStringLiteral("sales-analytics"), [] {
    fillInventoryStocks();
    BenchTable::pageRow(QStringLiteral("Sales analytics"),
                        timePage([] { return new SalesAnalytics; }, clickButton("btnAnalyze")));
    BenchTable::row(QStringLiteral("Sales analytics"), QStringLiteral("analysis only"),
                    timeMs([] { analyseSalesMovement(); }));
    SalesAnalytics page;
    page.resize(1400, 900);
    page.show();
    QApplication::processEvents();
    auto *view = page.findChild<QTableView *>(QStringLiteral("tableAnalytics"));
    timeSorts(QStringLiteral("Sales analytics, fast moving"), view);
    page.findChild<QComboBox *>(QStringLiteral("cmbVelocityFilter"))->setCurrentIndex(DeadStockView);
    timeSorts(QStringLiteral("Sales analytics, dead stock"), view);
});

static BenchRegistrar salesmanCase(QStringLiteral("salesman-performance"), [] {
    fillSalesmanTables();
    const QDate today = Clock::today();
    BenchTable::pageRow(QStringLiteral("Salesman performance (100,000 invoices)"),
                        timePage([] { return new SalesmanPerformance; }, clickButton("btnCalculate")));
    BenchTable::row(QStringLiteral("Salesman performance (100,000 invoices)"), QStringLiteral("audit only"),
                    timeMs([today] { auditExecutives(today.year(), today.month()); }));
});

static BenchRegistrar lowStockCase(QStringLiteral("low-stock"), [] {
    fillLowStockTables();
    BenchTable::pageRow(QStringLiteral("Low stock scan (22,000 products)"),
                        timePage([] { return new LowStockReport; }, clickButton("btnRefresh")));
});
