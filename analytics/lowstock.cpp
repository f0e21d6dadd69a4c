#include "lowstock.h"

#include "core/preparedquery.h"
#include "core/schema.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// Stocks stored as numbers at or above the threshold are left out by the
// database; any other stored form (a word, no stock) is judged below as read.
const QString kLowStockSql = QStringLiteral(
    R"(SELECT 'GST' as ptype, name, stock, unit FROM products WHERE NOT (typeof(stock) IN ('integer', 'real') AND stock >= :threshold) UNION ALL SELECT 'Non-GST', name, stock, unit FROM nongst_products WHERE NOT (typeof(stock) IN ('integer', 'real') AND stock >= :threshold))");
} // namespace

QVector<LowStockRow> readLowStock(int threshold)
{
    QVector<LowStockRow> rows;
    if (!databaseAvailable())
        return rows;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!runNamedQuery(q, kLowStockSql, {{QStringLiteral(":threshold"), threshold}}))
        return rows; // a missing table: nothing listed, nothing reported
    while (q.next()) {
        // A REAL stock read as a number; a NULL stock counts as 0.
        const double stock = q.value(2).toDouble();
        if (stock >= threshold)
            continue;
        rows.append(LowStockRow{q.value(0).toString(), q.value(1).toString(), stock, q.value(3).toString()});
    }
    return rows;
}
