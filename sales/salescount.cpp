#include "salescount.h"

#include "core/schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every sale counted from the smallest index of the table, and those
// without an id apart: where the id is the rowid there are none, and SQLite
// answers that without reading a row; an older table whose ids are a plain
// column is read for them.
const auto kCountSql = QLatin1String("SELECT (SELECT COUNT(*) FROM sales_ledgers), "
                                     "(SELECT COUNT(*) FROM sales_ledgers WHERE id IS NULL)");

} // namespace

SalesCount countSales()
{
    SalesCount out;
    if (!databaseAvailable())
        return out;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(kCountSql) || !q.next()) {
        out.error = q.lastError().text();
        return out;
    }
    bool lines = false;
    bool unnumbered = false;
    out.lines = q.value(0).toLongLong(&lines);
    out.numbered = out.lines - q.value(1).toLongLong(&unnumbered);
    out.ok = lines && unnumbered;
    return out;
}
