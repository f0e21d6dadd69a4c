/*
 * Splits a stock list into products that sold and products that lie unsold, and adds up the
 * capital tied up in the latter. analyseSalesMovement loads the items from inventory_stocks, or
 * from products when that gives none, gathers sold quantities into maps keyed by id or trimmed
 * name, then matches every item against them. With ORVIQ_SHARED_SQLITE defined, reads try the
 * book's own SQLite connection before QSqlQuery, and both routes feed the same row templates.
 * Nothing is kept between calls.
 */
#include "salesmovement.h"

#include "books/money.h"
#include "core/schema.h"

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// addItems reads the columns by position, so this statement and kProductsSql must keep the same
// four in the same order.
const QString kInventorySql = QStringLiteral(
    R"(SELECT id, product_name, purchase_price, current_stock FROM inventory_stocks ORDER BY product_name COLLATE NOCASE)");
const QString kProductsSql = QStringLiteral(
    R"(SELECT id, name, purchase_price, stock FROM products ORDER BY name COLLATE NOCASE)");
// %1 key column, %2 quantity column, %3 table: all from the lists below.
const QString kSoldSql = QStringLiteral(
    R"(SELECT %1, COALESCE(SUM(%2),0) FROM %3 WHERE %1 IS NOT NULL GROUP BY %1)");

const QStringList kIdColumns = {QStringLiteral("product_id"), QStringLiteral("productid"),
                                QStringLiteral("productId")};
const QStringList kNameColumns = {QStringLiteral("product_name"), QStringLiteral("productname"),
                                  QStringLiteral("productName"), QStringLiteral("name")};
const QStringList kQtyColumns = {QStringLiteral("qty"), QStringLiteral("quantity"),
                                 QStringLiteral("sold_qty"), QStringLiteral("sold_quantity")};

using SoldMap = QHash<QString, int>;

// The rows' items: id, name, purchase price and stock a row.
template <typename Rows>
void addItems(Rows &q, MovementAnalysis *result)
{
    while (q.next()) {
        MovementItem item;
        item.id = q.value(0).toString();
        item.name = q.value(1).toString();
        // The stock as a stored number reads, and its value by the one rule
        // of a stock at a rate.
        item.stock = storedNumber(q.value(3));
        item.wealth = storedStockValuePaise(item.stock, q.value(2));
        result->items.append(item);
    }
}

// The rows' sold quantities: a key and its quantity a row.
template <typename Rows>
void addSoldRows(Rows &q, bool trimKeys, SoldMap *into)
{
    // Quantities are added to what the map already holds, so several tables can fill one map.
    // Trimmed keys that become alike merge: " Pen" with 2 and "Pen" with 3 give 5.
    while (q.next()) {
        QString key = q.value(0).toString();
        if (trimKeys)
            key = key.trimmed();
        if (!key.isEmpty())
            (*into)[key] += q.value(1).toInt();
    }
}

void readItems(const QString &sql, MovementAnalysis *result, bool *ok)
{
#ifdef ORVIQ_SHARED_SQLITE
    // Years of rows are read on the book's own connection, each value as
    // the driver gives it.
    if (sqlite3 *connection = bookConnection()) {
        ConnectionRows direct(connection, sql);
        // Items are added only after a successful exec, so falling through to QSqlQuery after a
        // failure here cannot list a product twice.
        if (direct.prepared() && direct.exec()) {
            *ok = true;
            addItems(direct, result);
            return;
        }
    }
#endif
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    *ok = q.exec(sql);
    if (!*ok) {
        result->error = q.lastError().text();
        return;
    }
    addItems(q, result);
}

// sql gives a key and its sold quantity a row.
void addSold(const QString &sql, bool trimKeys, SoldMap *into)
{
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = bookConnection()) {
        ConnectionRows direct(connection, sql);
        if (direct.prepared()) {
            if (direct.exec())
                addSoldRows(direct, trimKeys, into);
            return; // a source that cannot be read adds nothing
        }
    }
#endif
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return; // a source that cannot be read adds nothing
    addSoldRows(q, trimKeys, into);
}

void addSold(const QString &table, const QString &keyColumn, const QString &qtyColumn, bool trimKeys,
             SoldMap *into)
{
    // Identifiers cannot be bound as parameters, so they are put into the text. With product_id
    // and qty this reads SELECT product_id, COALESCE(SUM(qty),0) and groups by product_id.
    if (!keyColumn.isEmpty() && !qtyColumn.isEmpty())
        addSold(kSoldSql.arg(keyColumn, qtyColumn, table), trimKeys, into);
}

QString column(const QString &table, const QStringList &candidates)
{
    return firstExistingColumn(table, candidates, ColumnOrder::Table);
}

} // namespace

bool isFastMoving(const MovementItem &item)
{
    return item.sold >= 1;
}

// Relies on analyseSalesMovement storing 0 for any total below 1. An item with neither sales nor
// stock is in neither class.
bool isDeadStock(const MovementItem &item)
{
    return item.sold == 0 && item.stock > 0;
}

MovementAnalysis analyseSalesMovement()
{
    // The default state is NotConnected, which is what the early return below reports.
    MovementAnalysis result;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return result;

    bool ok = true;
    if (tableExists(db, QStringLiteral("inventory_stocks"))) {
        readItems(kInventorySql, &result, &ok);
        if (!ok) {
            qWarning() << "inventory_stocks error:" << result.error;
            result.state = MovementAnalysis::InventoryError;
            return result;
        }
    }
    // Reached when inventory_stocks is absent or has no rows; a failed read of it has already
    // returned. A failure here ends as NoProducts, not InventoryError.
    if (result.items.isEmpty() && tableExists(db, QStringLiteral("products"))) {
        readItems(kProductsSql, &result, &ok);
        if (!ok)
            result.items.clear();
    }
    if (result.items.isEmpty()) {
        result.state = MovementAnalysis::NoProducts;
        return result;
    }

    SoldMap byId;
    SoldMap byName;
    SoldMap history;
    // Both invoice tables add to the same maps: 3 sold in one and 2 in the other make 5. Ids are
    // matched exactly as stored, names without surrounding blanks.
    for (const QString &table : {QStringLiteral("gst_invoice_items"), QStringLiteral("nongst_invoice_items")}) {
        if (!tableExists(db, table))
            continue;
        const QString qty = column(table, kQtyColumns);
        addSold(table, column(table, kIdColumns), qty, false, &byId);
        addSold(table, column(table, kNameColumns), qty, true, &byName);
    }
    const QString historyTable = QStringLiteral("invoice_items_history");
    if (tableExists(db, historyTable)) {
        addSold(historyTable, column(historyTable, kNameColumns), column(historyTable, kQtyColumns), true,
                &history);
    }

    int topCount = 0;
    // The three sources are alternatives and are not added together, since a sale line may carry
    // both id and name and would count twice. With 4 by id and 7 by name the total is 4; a sum of
    // 0 by id falls through to the name.
    for (MovementItem &item : result.items) {
        const QString name = item.name.trimmed();
        int total = 0;
        if (!item.id.isEmpty() && byId.value(item.id) != 0)
            total = byId.value(item.id);
        else if (!item.name.isEmpty() && byName.value(name) != 0)
            total = byName.value(name);
        else if (!item.name.isEmpty() && history.contains(name))
            total = history.value(name);

        // A negative total, such as -2 from returns, counts as unsold too.
        if (total < 1) {
            item.sold = 0;
            if (item.stock > 0) {
                ++result.deadCount;
                result.blockedCapital += item.wealth;
            }
            continue;
        }
        item.sold = total;
        ++result.fastCount;
        // Strictly greater, so among equal totals the first in list order stays on top.
        if (total > topCount) {
            topCount = total;
            result.topProduct = QStringLiteral("%1 (%2 Units)").arg(item.name).arg(total);
        }
    }
    result.state = MovementAnalysis::Done;
    return result;
}
