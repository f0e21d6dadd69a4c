#include "productlist.h"

#include "app/schema.h"
#include "masters/producttables.h"
#include "masters/sortableitem.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidgetItem>

namespace {
const auto kCounts = QLatin1String(
    "SELECT COUNT(*),"
    " COALESCE(SUM(CASE WHEN LOWER(COALESCE(status, 'Active')) = 'active' THEN 1 ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN COALESCE(opening_stock, 0) <= 0 THEN 1 ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN COALESCE(opening_stock, 0) > 0 AND COALESCE(min_stock_alert, 0) > 0"
    " AND opening_stock <= min_stock_alert THEN 1 ELSE 0 END), 0)"
    " FROM %1 WHERE TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");
QTableWidgetItem *readOnlyCell(QTableWidgetItem *item, Qt::Alignment alignment)
{
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}
} // namespace

StockState stockState(double stock, double minStockAlert)
{
    if (stock <= 0)
        return StockState::OutOfStock;
    if (minStockAlert > 0 && stock <= minStockAlert)
        return StockState::Low;
    return StockState::Fine;
}

bool isActiveStatus(const QString &status)
{
    return status.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0;
}

ProductCounts productCounts(const QString &table, const QString &businessType)
{
    ProductCounts counts;
    // The table name goes into the statement text: only the product tables.
    const QString name = table == kNonGstProductTable ? kNonGstProductTable : kGstProductTable;
    QSqlQuery q(appDatabase());
    if (!q.prepare(QString(kCounts).arg(name))) {
        counts.failure = ProductCounts::Prepare;
        counts.error = q.lastError().text();
        return counts;
    }
    q.bindValue(QStringLiteral(":business_type"), businessType);
    if (!q.exec() || !q.next()) {
        counts.failure = ProductCounts::Query;
        counts.error = q.lastError().text();
        return counts;
    }
    counts.total = q.value(0).toLongLong();
    counts.active = q.value(1).toLongLong();
    counts.outOfStock = q.value(2).toLongLong();
    counts.lowStock = q.value(3).toLongLong();
    return counts;
}

QTableWidgetItem *productTextCell(const QString &text, Qt::Alignment alignment)
{
    return readOnlyCell(new QTableWidgetItem(text), alignment);
}

QTableWidgetItem *productNumberCell(const QString &text, double value, Qt::Alignment alignment)
{
    return readOnlyCell(new SortableItem(text, value), alignment);
}

void emphasiseCell(QTableWidgetItem *item, const QColor &colour, bool bold)
{
    item->setForeground(colour);
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
}
