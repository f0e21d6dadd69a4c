#include "stockstatement.h"

#include "books/money.h"
#include "core/schema.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kStockSql = QStringLiteral(
    R"(SELECT id, product_name, brand, category, opening_stock, uom, purchase_price FROM product_master WHERE status = 'Active')");
QString orderClause(StockOrder order)
{
    switch (order) {
    case ByIdAscending:
        return QStringLiteral(" ORDER BY id ASC");
    case ByIdDescending:
        return QStringLiteral(" ORDER BY id DESC");
    default:
        return QStringLiteral(" ORDER BY product_name COLLATE NOCASE ASC");
    }
}

QString filterClause(int filter)
{
    switch (filter) {
    case InStock:
        return QStringLiteral(" AND opening_stock > 0");
    case OutOfStock:
        return QStringLiteral(" AND opening_stock <= 0");
    case LowStock:
        return QStringLiteral(" AND opening_stock > 0 AND opening_stock < 10");
    default:
        return QString();
    }
}

QString orDash(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

QString stockFilterCaption(int filter)
{
    switch (filter) {
    case InStock:
        return QStringLiteral("Currently available products");
    case OutOfStock:
        return QStringLiteral("Products with zero stock");
    case LowStock:
        return QStringLiteral("Products requiring stock attention");
    default:
        return QStringLiteral("Complete active inventory overview");
    }
}

QString stockStatementSql(int filter, StockOrder order)
{
    return kStockSql + filterClause(filter) + orderClause(order);
}

StockStatement readStockStatement(int filter, StockOrder order)
{
    StockStatement result;
    QSqlDatabase db = appDatabase();
    if (!db.isValid()) {
        qWarning() << "Stock Status Report: Invalid database.";
        return result;
    }
    if (!db.isOpen()) {
        qWarning() << "Stock Status Report: Database open failed:" << db.lastError().text();
        return result;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(stockStatementSql(filter, order))) {
        qWarning() << "Stock Status Report Error:" << q.lastError().text();
        result.state = StockStatement::Failed;
        return result;
    }
    result.state = StockStatement::Loaded;
    qint64 totalPaise = 0; // the rows' values as shown
    QHash<QString, int> places;
    auto place = [&places, &result](const QString &text) {
        const auto found = places.constFind(text);
        if (found != places.cend())
            return found.value();
        result.texts.append(text);
        return *places.insert(text, int(result.texts.size()) - 1);
    };
    while (q.next()) {
        StockStatusRow row;
        row.id = q.value(0).toInt();
        row.name = q.value(1).toString();
        row.brand = place(orDash(q.value(2).toString()));
        row.category = place(orDash(q.value(3).toString()));
        row.stock = q.value(4).toDouble();
        const QString unit = q.value(5).toString();
        row.unit = place(unit.trimmed().isEmpty() ? QStringLiteral("Pcs") : unit);
        row.buyRate = q.value(6).toDouble();
        row.value = row.stock > 0 ? roundToPaise(row.stock * row.buyRate) : 0.0;
        totalPaise += toPaise(row.value);
        result.rows.append(row);
    }
    result.total = totalPaise / 100.0;
    return result;
}
