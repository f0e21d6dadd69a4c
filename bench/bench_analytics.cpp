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
#include "app/startup.h"
#include "core/clock.h"
#include "core/keptfigures.h"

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
    KeptFigures::makeIndexesOn(appDatabase(), QStringLiteral("gst_invoice"));
    KeptFigures::makeIndexesOn(appDatabase(), QStringLiteral("nongst_invoice"));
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

static BenchRegistrar productWiseCase(QStringLiteral("product-wise"), [] {
    // Once per file: the first start after the update sums the lines into
    // the kept totals (dropped here, as an older book has none).
    run("DROP TABLE IF EXISTS product_sales_totals");
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("kept totals and rows built (once per file)"),
                    timeMs([] {
                        prepareKeptFigures(QSqlDatabase::database());
                        refreshKeptProductRows();
                    }));
    // What start-up and a write by another program cost before the rows are read.
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("kept rows compared with the lines"),
                    timeMs([] {
                        if (const KeptFigure *figure = KeptFigures::find(QStringLiteral("product_sales_rows")))
                            KeptFigures::compare(QSqlDatabase::database(), *figure);
                    }));
    const QList<ProductSalesSortKey> listed = {{ProductSalesField::Scope, false}};
    BenchTable::pageRow(QStringLiteral("Product-wise sales"),
                        timePage([] { return new ProductWiseReport; }, clickButton("btnLoadReport")),
                        timeSql(keptProductRowsSql(listed, AllScopes), {256, 0}));
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("summary only"),
                    timeMs([] { readProductSales(); }));
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("first page of kept rows and the cards"),
                    timeMs([&listed] {
                        QVector<ProductSalesGroup> rows;
                        double gst = 0;
                        double nonGst = 0;
                        refreshKeptProductRows();
                        readKeptProductRows(listed, AllScopes, 0, 256, &rows);
                        readKeptProductCards(&gst, &nonGst);
                    }));
    // A sale of five products posted: their rows are made again at the next visit.
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("a sale of five products, its rows made again"),
                    timeMs([] {
                        run("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount) "
                            "SELECT 'INV-BENCH', product_name, hsn, 1, 100 FROM product_sales_totals "
                            "WHERE product_name IS NOT NULL LIMIT 5");
                        refreshKeptProductRows();
                    }));
});

static BenchRegistrar salesAnalyticsCase(QStringLiteral("sales-analytics"), [] {
    fillInventoryStocks();
    // Once per file: the first start after the update makes the figure (an
    // older book has none) and its rows, then compares them with the book.
    BenchTable::row(QStringLiteral("Sales analytics (22,000 stocks)"), QStringLiteral("kept rows made (once per file)"),
                    timeMs([] {
                        const QString name = QStringLiteral("sales_movement_rows");
                        KeptFigures::makeAnew(QSqlDatabase::database(), *KeptFigures::find(name), nullptr);
                        bringKeptMovementRowsUpToDate();
                        KeptFigures::checkAndMark(QSqlDatabase::database(), name);
                    }));
    BenchTable::row(QStringLiteral("Sales analytics (22,000 stocks)"), QStringLiteral("kept rows compared with the stock list"),
                    timeMs([] {
                        if (const KeptFigure *figure = KeptFigures::find(QStringLiteral("sales_movement_rows")))
                            KeptFigures::compare(QSqlDatabase::database(), *figure);
                    }));
    const QList<MovementSortKey> listed = {{MovementField::Id, false}};
    BenchTable::pageRow(QStringLiteral("Sales analytics (22,000 stocks)"),
                        timePage([] { return new SalesAnalytics; }, clickButton("btnAnalyze")),
                        timeSql(keptMovementRowsSql(listed, FastMovingView), {256, 0}));
    BenchTable::row(QStringLiteral("Sales analytics (22,000 stocks)"), QStringLiteral("analysis only"),
                    timeMs([] { analyseSalesMovement(); }));
    BenchTable::row(QStringLiteral("Sales analytics (22,000 stocks)"), QStringLiteral("kept cards and first page"),
                    timeMs([&listed] {
                        KeptMovementCards cards;
                        QVector<MovementItem> rows;
                        readKeptMovementCards(&cards);
                        readKeptMovementRows(listed, FastMovingView, 0, 256, &rows);
                    }));
    // A sale of five products and a stock row changed: their rows are made
    // again at the next visit.
    BenchTable::row(QStringLiteral("Sales analytics (22,000 stocks)"), QStringLiteral("a sale of five products, next cards"),
                    timeMs([] {
                        run("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount) "
                            "SELECT 'INV-BENCH', product_name, hsn, 1, 100 FROM product_sales_totals "
                            "WHERE product_name IS NOT NULL LIMIT 5");
                        run("UPDATE inventory_stocks SET current_stock = current_stock - 1 WHERE id = 1");
                        KeptMovementCards cards;
                        readKeptMovementCards(&cards);
                    }));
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
