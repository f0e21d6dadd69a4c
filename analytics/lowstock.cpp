#include "lowstock.h"

#include "core/schema.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
const QString kLowStockSql = QStringLiteral(
    R"(SELECT 'GST' as ptype, name, stock, unit FROM products UNION ALL SELECT 'Non-GST', name, stock, unit FROM nongst_products)");
} // namespace

QVector<LowStockRow> readLowStock(int threshold)
{
    QVector<LowStockRow> rows;
    if (!databaseAvailable())
        return rows;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(kLowStockSql))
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
