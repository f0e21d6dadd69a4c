#include "bench.h"

#include "analytics/dashboard.h"
#include "analytics/dashboardfigures.h"
#include "analytics/productsales.h"
#include "analytics/productwisereport.h"
#include "analytics/stockstatement.h"
#include "analytics/stockstatusreport.h"

// The dashboard and the analytics pages on the ten-year book.
static BenchRegistrar dashboardCase(QStringLiteral("dashboard"), [] {
    BenchTable::pageRow(QStringLiteral("Dashboard"),
                        timePage([] { return new Dashboard; }, clickButton("dashboardRefresh")),
                        timeSql(QStringLiteral("SELECT COALESCE(SUM(total_amount),0) FROM sales_ledgers")));
    BenchTable::row(QStringLiteral("Dashboard"), QStringLiteral("figures only"),
                    timeMs([] { readDashboardFigures(); }));
});

static BenchRegistrar stockStatusCase(QStringLiteral("stock-status"), [] {
    BenchTable::pageRow(QStringLiteral("Stock status"),
                        timePage([] { return new StockStatusReport; }, clickButton("btnRefresh")));
    BenchTable::row(QStringLiteral("Stock status"), QStringLiteral("statement only"),
                    timeMs([] { readStockStatement(AllProducts); }));
});

static BenchRegistrar productWiseCase(QStringLiteral("product-wise"), [] {
    BenchTable::pageRow(QStringLiteral("Product-wise sales"),
                        timePage([] { return new ProductWiseReport; }, clickButton("btnLoadReport")));
    BenchTable::row(QStringLiteral("Product-wise sales"), QStringLiteral("summary only"),
                    timeMs([] { readProductSales(); }));
});
