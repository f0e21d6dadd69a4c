#include "bench.h"

#include "analytics/dashboard.h"
#include "analytics/dashboardfigures.h"

// The dashboard and the analytics pages on the ten-year book.
static BenchRegistrar dashboardCase(QStringLiteral("dashboard"), [] {
    BenchTable::pageRow(QStringLiteral("Dashboard"),
                        timePage([] { return new Dashboard; }, clickButton("dashboardRefresh")),
                        timeSql(QStringLiteral("SELECT COALESCE(SUM(total_amount),0) FROM sales_ledgers")));
    BenchTable::row(QStringLiteral("Dashboard"), QStringLiteral("figures only"),
                    timeMs([] { readDashboardFigures(); }));
});
