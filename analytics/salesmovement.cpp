#include "salesmovement.h"

#include "analytics/productsales.h"
#include "core/keptfigures.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {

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

void readItems(const QString &sql, MovementAnalysis *result, bool *ok)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    *ok = q.exec(sql);
    if (!*ok) {
        result->error = q.lastError().text();
        return;
    }
    while (q.next()) {
        MovementItem item;
        item.id = q.value(0).toString();
        item.name = q.value(1).toString();
        item.purchasePrice = q.value(2).toDouble();
        item.stock = q.value(3).toInt();
        item.wealth = item.stock * item.purchasePrice;
        result->items.append(item);
    }
}

// sql gives a key and its sold quantity a row.
void addSold(const QString &sql, bool trimKeys, SoldMap *into)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return; // a source that cannot be read adds nothing
    while (q.next()) {
        QString key = q.value(0).toString();
        if (trimKeys)
            key = key.trimmed();
        if (!key.isEmpty())
            (*into)[key] += q.value(1).toInt();
    }
}

void addSold(const QString &table, const QString &keyColumn, const QString &qtyColumn, bool trimKeys,
             SoldMap *into)
{
    if (!keyColumn.isEmpty() && !qtyColumn.isEmpty())
        addSold(kSoldSql.arg(keyColumn, qtyColumn, table), trimKeys, into);
}

QString column(const QString &table, const QStringList &candidates)
{
    return firstExistingColumn(table, candidates, ColumnOrder::Table);
}

// Whether the sales lines' name and quantity columns are those the kept
// totals sum.
bool historyKeptByName()
{
    const QString table = QStringLiteral("invoice_items_history");
    return column(table, kNameColumns).compare(QLatin1String("product_name"), Qt::CaseInsensitive) == 0
           && column(table, kQtyColumns).compare(QLatin1String("qty"), Qt::CaseInsensitive) == 0;
}

// The stock list's rows with their sold quantity and movement, kept by the
// file (the figure "sales_movement_rows"): a visit makes again the rows of
// stocks and names noted as stale, then reads the cards and the rows it
// shows from indexes instead of every product and its sales.
const QString kMovementFigure = QStringLiteral("sales_movement_rows");
const QString kInsertRowSql = QStringLiteral(
    "INSERT INTO sales_movement_rows (stock_id, product_name, name_order, trimmed, stock, sold, wealth, movement, "
    "paise) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertNameSql = QStringLiteral(
    "INSERT INTO sales_movement_names (product_name, trimmed, sold, whole) VALUES (?, ?, ?, ?)");
// Per name of the kept totals: its sold quantity and whether it is whole.
const QString kNameSumsSql = QStringLiteral(
    "SELECT product_name, COALESCE(SUM(qty),0), MIN(odd_qty = 0) FROM product_sales_totals%1 "
    "GROUP BY product_name");
const QString kStocksSql = QStringLiteral(
    "SELECT id, product_name, purchase_price, current_stock, typeof(id), typeof(product_name) FROM inventory_stocks%1");
// A stale list this long is made again whole (a stock list read in).
constexpr int kWholeRemake = 2048;

bool runAll(QSqlQuery &q, const QStringList &statements)
{
    for (const QString &sql : statements) {
        if (!q.exec(sql)) {
            qDebug() << "Sales movement rows error:" << q.lastError().text();
            return false;
        }
    }
    return true;
}

bool isText(const QVariant &type)
{
    const QString t = type.toString();
    return t == QLatin1String("text") || t == QLatin1String("null");
}

// Writes the sums read by q (name, sum, whole) to the kept names. *odd on a
// name stored other than as text.
bool writeNames(QSqlQuery &q, QSqlQuery &insert, bool *odd)
{
    while (q.next()) {
        const QVariant name = q.value(0);
        if (!name.isNull() && name.typeId() != QMetaType::QString) {
            *odd = true;
            return true;
        }
        const QString trimmed = name.toString().trimmed();
        insert.addBindValue(name);
        insert.addBindValue(name.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(trimmed));
        insert.addBindValue(q.value(1).toInt());
        insert.addBindValue(q.value(2).toInt());
        if (!insert.exec()) {
            qDebug() << "Sales movement rows error:" << insert.lastError().text();
            return false;
        }
    }
    return !q.lastError().isValid();
}

// A wealth off a whole number of paise by no more than this (in paise)
// counts as that many paise.
constexpr double kPaiseSlack = 1e-6;

// The wealth in whole paise, or null: one not that near a whole number of
// paise, below nought or of a crore rupees and more is summed as a number.
QVariant wholePaise(double wealth)
{
    const double hundredths = wealth * 100.0;
    if (!(hundredths >= 0 && hundredths < 1e9))
        return QVariant(QMetaType::fromType<qlonglong>());
    const double paise = std::nearbyint(hundredths);
    if (std::fabs(hundredths - paise) > kPaiseSlack)
        return QVariant(QMetaType::fromType<qlonglong>());
    return qlonglong(paise);
}

// The cards' figures some kept rows give: rows, fast moving, dead stock,
// the dead stock's whole paise and its rows of none.
struct CardCounts
{
    qint64 total = 0;
    qint64 fast = 0;
    qint64 dead = 0;
    qint64 paise = 0;
    qint64 odd = 0;

    // sign 1 for a row written, -1 for one taken away.
    void add(const QVariant &movement, const QVariant &paiseOf, int sign)
    {
        total += sign;
        if (movement.isNull())
            return;
        if (movement.toInt() == FastMovingView) {
            fast += sign;
            return;
        }
        dead += sign;
        if (paiseOf.isNull())
            odd += sign;
        else
            paise += sign * paiseOf.toLongLong();
    }
};

// The dead stock's wealth added in name order, as the analysis adds it, is
// its whole paise where each wealth is that near its paise and the rows
// few and small enough that no order of adding them comes half a paisa
// away: the card then shows the same text without reading the rows.
bool paiseGiveBlocked(const CardCounts &counts)
{
    if (counts.odd != 0 || counts.paise < 0)
        return false;
    const double n = double(counts.dead);
    const double slack = n * kPaiseSlack / 100.0;
    const double magnitude = double(counts.paise) / 100.0 + slack + 1.0;
    return slack + 2.0 * n * std::ldexp(1.0, -53) * magnitude < 0.004;
}

// The blocked capital the cards show: from the paise, or the dead stock's
// wealth added in name order.
bool keptBlocked(QSqlQuery &q, const CardCounts &counts, double *blocked)
{
    if (paiseGiveBlocked(counts)) {
        *blocked = double(counts.paise) / 100.0;
        return true;
    }
    *blocked = 0;
    if (!q.exec(QStringLiteral("SELECT wealth FROM sales_movement_rows WHERE movement = 1 "
                               "ORDER BY product_name COLLATE NOCASE, stock_id")))
        return false;
    while (q.next())
        *blocked += q.value(0).toDouble();
    return !q.lastError().isValid();
}

// Writes the stock rows read by q (kStocksSql) with the sold quantities
// soldOf gives per trimmed name, adding them to *added where given. *odd on
// an id or name the rows cannot keep.
template<typename SoldOf>
bool writeStocks(QSqlQuery &q, QSqlQuery &insert, SoldOf soldOf, bool *odd, CardCounts *added = nullptr)
{
    while (q.next()) {
        if (q.value(4).toString() != QLatin1String("integer") || !isText(q.value(5))) {
            *odd = true;
            return true;
        }
        const QVariant stored = q.value(1);
        const QString name = stored.toString();
        const QString trimmed = name.trimmed();
        const double price = q.value(2).toDouble();
        const int stock = q.value(3).toInt();
        const double wealth = stock * price;
        int total = 0;
        if (!name.isEmpty() && !trimmed.isEmpty() && !soldOf(trimmed, &total))
            return false;
        QVariant movement(QMetaType::fromType<int>());
        if (total >= 1)
            movement = int(FastMovingView);
        else if (stock > 0)
            movement = int(DeadStockView);
        insert.addBindValue(q.value(0).toLongLong());
        insert.addBindValue(stored);
        insert.addBindValue(nameOrderBytes(name));
        insert.addBindValue(trimmed);
        insert.addBindValue(stock);
        insert.addBindValue(total >= 1 ? total : 0);
        insert.addBindValue(wealth);
        insert.addBindValue(movement);
        const QVariant paise = wholePaise(wealth);
        insert.addBindValue(paise);
        if (!insert.exec()) {
            qDebug() << "Sales movement rows error:" << insert.lastError().text();
            return false;
        }
        if (added)
            added->add(movement, paise, 1);
    }
    return !q.lastError().isValid();
}

// The one row of the cards, as the counts give it.
bool storeKeptCards(QSqlQuery &q, const CardCounts &counts)
{
    double blocked = 0;
    if (!keptBlocked(q, counts, &blocked) || !q.exec(QStringLiteral("DELETE FROM sales_movement_cards"))
        || !q.prepare(QStringLiteral("INSERT INTO sales_movement_cards (total, fast, dead, blocked, paise, odd) "
                                     "VALUES (?, ?, ?, ?, ?, ?)")))
        return false;
    q.addBindValue(counts.total);
    q.addBindValue(counts.fast);
    q.addBindValue(counts.dead);
    q.addBindValue(blocked);
    q.addBindValue(counts.paise);
    q.addBindValue(counts.odd);
    return q.exec();
}

// The cards counted from the kept rows.
bool writeKeptCards(QSqlQuery &q)
{
    CardCounts counts;
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sales_movement_rows")) || !q.next())
        return false;
    counts.total = q.value(0).toLongLong();
    if (!q.exec(QStringLiteral("SELECT movement, COUNT(*), COALESCE(SUM(paise),0), COUNT(*) - COUNT(paise) "
                               "FROM sales_movement_rows WHERE movement IS NOT NULL GROUP BY movement")))
        return false;
    while (q.next()) {
        if (q.value(0).toInt() == FastMovingView) {
            counts.fast = q.value(1).toLongLong();
            continue;
        }
        counts.dead = q.value(1).toLongLong();
        counts.paise = q.value(2).toLongLong();
        counts.odd = q.value(3).toLongLong();
    }
    return !q.lastError().isValid() && storeKeptCards(q, counts);
}

// The cards moved by what rows made again added and took away.
bool moveKeptCards(QSqlQuery &q, const CardCounts &moved)
{
    CardCounts counts;
    if (!q.exec(QStringLiteral("SELECT total, fast, dead, paise, odd FROM sales_movement_cards")) || !q.next())
        return false;
    counts.total = q.value(0).toLongLong() + moved.total;
    counts.fast = q.value(1).toLongLong() + moved.fast;
    counts.dead = q.value(2).toLongLong() + moved.dead;
    counts.paise = q.value(3).toLongLong() + moved.paise;
    counts.odd = q.value(4).toLongLong() + moved.odd;
    return storeKeptCards(q, counts);
}

// Every kept row made anew from the stock list and the kept totals (ready,
// or at start-up held and compared later), in the caller's transaction.
// False where they cannot be kept (no kept totals, a
// name or id stored other than as text or a whole number, a stock list
// without its columns): the caller rolls back and analyses the whole list.
bool makeKeptRows(QSqlDatabase db, bool atStart)
{
    if (!tableExists(db, QStringLiteral("product_sales_totals")) || !(atStart || productSalesTotalsKept()))
        return false;
    QSqlQuery q(db);
    if (!runAll(q, {QStringLiteral("DELETE FROM sales_movement_names"), QStringLiteral("DELETE FROM sales_movement_rows"),
                    QStringLiteral("DELETE FROM sales_movement_stale_stocks"),
                    QStringLiteral("DELETE FROM sales_movement_stale_names")}))
        return false;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    QSqlQuery insert(db);
    bool odd = false;
    if (!read.exec(kNameSumsSql.arg(QString())) || !insert.prepare(kInsertNameSql)
        || !writeNames(read, insert, &odd) || odd)
        return false;
    read.finish();
    // The analysis's sold quantity per trimmed name.
    QHash<QString, int> sold;
    if (!read.exec(QStringLiteral("SELECT trimmed, sold FROM sales_movement_names WHERE product_name IS NOT NULL")))
        return false;
    while (read.next()) {
        const QString key = read.value(0).toString();
        if (!key.isEmpty())
            sold[key] += read.value(1).toInt();
    }
    read.finish();
    auto soldOf = [&sold](const QString &trimmed, int *total) {
        *total = sold.value(trimmed);
        return true;
    };
    if (!read.exec(kStocksSql.arg(QString())) || !insert.prepare(kInsertRowSql)
        || !writeStocks(read, insert, soldOf, &odd) || odd)
        return false;
    read.finish();
    return writeKeptCards(q);
}

// The rows of stale stocks and of stocks sold under stale names made again
// from the stock list and the kept totals. False where they cannot be kept
// up to date: the caller analyses the whole list.
bool refreshKeptRows(QSqlDatabase db, bool atStart = false)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sales_movement_stale_stocks) "
                               "OR EXISTS (SELECT 1 FROM sales_movement_stale_names)"))
        || !q.next())
        return false;
    if (!q.value(0).toBool())
        return true;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Sales movement rows"));
    if (!transaction.begun())
        return false;
    QSet<qlonglong> stocks;
    if (!q.exec(QStringLiteral("SELECT DISTINCT stock_id FROM sales_movement_stale_stocks")))
        return false;
    bool odd = false;
    while (q.next()) {
        bool isId = false;
        stocks.insert(q.value(0).toLongLong(&isId));
        odd = odd || !isId;
    }
    if (odd)
        return false;
    // A fresh figure holds no rows yet: all are made.
    if (!q.exec(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM sales_movement_rows)")) || !q.next())
        return false;
    if (q.value(0).toBool() || stocks.size() > kWholeRemake)
        return makeKeptRows(db, atStart) && transaction.commit();
    QSet<QString> touched;
    QSqlQuery read(db);
    read.setForwardOnly(true);
    QSqlQuery insert(db);
    QSqlQuery remove(db);
    if (!q.exec(QStringLiteral("SELECT DISTINCT product_name FROM sales_movement_stale_names"))
        || !read.prepare(kNameSumsSql.arg(QStringLiteral(" WHERE product_name IS ?")))
        || !remove.prepare(QStringLiteral("DELETE FROM sales_movement_names WHERE product_name IS ?"))
        || !insert.prepare(kInsertNameSql))
        return false;
    while (!odd && q.next()) {
        const QVariant name = q.value(0);
        // The name's sums made anew, and its stock rows marked, whether lines
        // of it remain or none do.
        const QString trimmed = name.toString().trimmed();
        if (!name.isNull() && !trimmed.isEmpty())
            touched.insert(trimmed);
        remove.addBindValue(name);
        read.addBindValue(name);
        if (!remove.exec() || !read.exec() || !writeNames(read, insert, &odd))
            return false;
        read.finish();
    }
    // Such rows could not be found again by their text: the whole list is
    // analysed while the name stays noted.
    if (odd)
        return false;
    if (!read.prepare(QStringLiteral("SELECT stock_id FROM sales_movement_rows WHERE trimmed = ?")))
        return false;
    for (const QString &trimmed : std::as_const(touched)) {
        read.addBindValue(trimmed);
        if (!read.exec())
            return false;
        while (read.next())
            stocks.insert(read.value(0).toLongLong());
        read.finish();
    }
    QSqlQuery sold(db);
    sold.setForwardOnly(true);
    if (!sold.prepare(QStringLiteral("SELECT sold FROM sales_movement_names WHERE trimmed = ? AND product_name IS NOT NULL")))
        return false;
    auto soldOf = [&sold](const QString &trimmed, int *total) {
        sold.addBindValue(trimmed);
        if (!sold.exec())
            return false;
        *total = 0;
        while (sold.next())
            *total += sold.value(0).toInt();
        sold.finish();
        return true;
    };
    QSqlQuery old(db);
    old.setForwardOnly(true);
    if (!old.prepare(QStringLiteral("SELECT movement, paise FROM sales_movement_rows WHERE stock_id = ?"))
        || !remove.prepare(QStringLiteral("DELETE FROM sales_movement_rows WHERE stock_id = ?"))
        || !read.prepare(kStocksSql.arg(QStringLiteral(" WHERE id = ?"))) || !insert.prepare(kInsertRowSql))
        return false;
    CardCounts moved;
    for (const qlonglong id : std::as_const(stocks)) {
        old.addBindValue(id);
        if (!old.exec())
            return false;
        while (old.next())
            moved.add(old.value(0), old.value(1), -1);
        if (old.lastError().isValid())
            return false;
        old.finish();
        remove.addBindValue(id);
        read.addBindValue(id);
        if (!remove.exec() || !read.exec() || !writeStocks(read, insert, soldOf, &odd, &moved))
            return false;
        read.finish();
        if (odd)
            return false;
    }
    if (!moveKeptCards(q, moved)
        || !runAll(q, {QStringLiteral("DELETE FROM sales_movement_stale_stocks"),
                       QStringLiteral("DELETE FROM sales_movement_stale_names")}))
        return false;
    return transaction.commit();
}

// Whether the kept rows give what the analysis of the whole list gives.
bool keptRowsServe(const QSqlDatabase &db)
{
    if (tableExists(db, QStringLiteral("gst_invoice_items"))
        || tableExists(db, QStringLiteral("nongst_invoice_items")) || !productSalesTotalsKept()
        || !historyKeptByName())
        return false;
    QSqlQuery q(db);
    // A quantity that is no whole number: the analysis sums the lines.
    return q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sales_movement_names WHERE whole = 0)")) && q.next()
           && !q.value(0).toBool();
}

const char *sortColumn(MovementField field)
{
    switch (field) {
    case MovementField::Id:
        return "stock_id";
    case MovementField::Name:
        return "name_order";
    case MovementField::Stock:
        return "stock";
    case MovementField::Sold:
        return "sold";
    case MovementField::Wealth:
        return "wealth";
    }
    return "stock_id";
}

} // namespace

void bringKeptMovementRowsUpToDate()
{
    if (!databaseAvailable())
        return;
    QSqlDatabase db = appDatabase();
    const KeptFigure *rows = KeptFigures::find(kMovementFigure);
    const KeptFigure *totals = KeptFigures::find(QStringLiteral("product_sales_totals"));
    if (rows && totals && KeptFigures::held(db, *rows) && KeptFigures::held(db, *totals))
        refreshKeptRows(db, true);
}

bool readKeptMovementCards(KeptMovementCards *cards)
{
    QSqlDatabase db = appDatabase();
    if (!databaseAvailable() || !KeptFigures::ready(kMovementFigure) || !refreshKeptRows(db) || !keptRowsServe(db))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    KeptMovementCards read;
    if (!q.exec(QStringLiteral("SELECT total, fast, dead, blocked FROM sales_movement_cards")) || !q.next())
        return false;
    read.total = q.value(0).toInt();
    if (read.total == 0)
        return false; // the analysis looks for another product list
    read.fastCount = q.value(1).toInt();
    read.deadCount = q.value(2).toInt();
    read.blockedCapital = q.value(3).toDouble();
    // The first of the best sellers in name order.
    if (!q.exec(QStringLiteral("SELECT product_name, sold FROM sales_movement_rows WHERE movement = 0 "
                               "ORDER BY sold DESC, product_name COLLATE NOCASE, stock_id LIMIT 1")))
        return false;
    if (q.next())
        read.topProduct = QStringLiteral("%1 (%2 Units)").arg(q.value(0).toString()).arg(q.value(1).toInt());
    if (q.lastError().isValid())
        return false;
    *cards = read;
    return true;
}

QString keptMovementRowsSql(const QList<MovementSortKey> &keys, int view)
{
    QStringList order;
    bool unique = false;
    for (const MovementSortKey &key : keys) {
        order << QLatin1String(sortColumn(key.field)) + (key.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        if (key.field == MovementField::Id) {
            unique = true;
            break;
        }
    }
    // Rows equal under every sorted column stand in name order.
    if (!unique)
        order << QStringLiteral("product_name COLLATE NOCASE, stock_id");
    return QStringLiteral("SELECT stock_id, product_name, stock, sold, wealth FROM sales_movement_rows "
                          "WHERE movement = %1 ORDER BY %2 LIMIT ? OFFSET ?")
        .arg(view == DeadStockView ? 1 : 0)
        .arg(order.join(QStringLiteral(", ")));
}

bool readKeptMovementRows(const QList<MovementSortKey> &keys, int view, int offset, int count,
                          QVector<MovementItem> *rows)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(keptMovementRowsSql(keys, view))) {
        qWarning() << "Sales movement rows error:" << q.lastError().text();
        return false;
    }
    q.addBindValue(count);
    q.addBindValue(offset);
    if (!q.exec()) {
        qWarning() << "Sales movement rows error:" << q.lastError().text();
        return false;
    }
    while (q.next()) {
        MovementItem item;
        item.id = q.value(0).toString();
        item.name = q.value(1).toString();
        item.stock = q.value(2).toInt();
        item.sold = q.value(3).toInt();
        item.wealth = q.value(4).toDouble();
        rows->append(item);
    }
    return !q.lastError().isValid();
}

bool isFastMoving(const MovementItem &item)
{
    return item.sold >= 1;
}

bool isDeadStock(const MovementItem &item)
{
    return item.sold == 0 && item.stock > 0;
}

MovementAnalysis analyseSalesMovement()
{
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
    for (const QString &table : {QStringLiteral("gst_invoice_items"), QStringLiteral("nongst_invoice_items")}) {
        if (!tableExists(db, table))
            continue;
        const QString qty = column(table, kQtyColumns);
        addSold(table, column(table, kIdColumns), qty, false, &byId);
        addSold(table, column(table, kNameColumns), qty, true, &byName);
    }
    const QString historyTable = QStringLiteral("invoice_items_history");
    if (tableExists(db, historyTable)) {
        const QString name = column(historyTable, kNameColumns);
        const QString qty = column(historyTable, kQtyColumns);
        // Years of lines: their kept totals per product, where they give the same sums.
        const QString kept = historyKeptByName() ? keptQuantitiesSql() : QString();
        if (kept.isEmpty())
            addSold(historyTable, name, qty, true, &history);
        else
            addSold(kept, true, &history);
    }

    int topCount = 0;
    for (MovementItem &item : result.items) {
        const QString name = item.name.trimmed();
        int total = 0;
        if (!item.id.isEmpty() && byId.value(item.id) != 0)
            total = byId.value(item.id);
        else if (!item.name.isEmpty() && byName.value(name) != 0)
            total = byName.value(name);
        else if (!item.name.isEmpty() && history.contains(name))
            total = history.value(name);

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
        if (total > topCount) {
            topCount = total;
            result.topProduct = QStringLiteral("%1 (%2 Units)").arg(item.name).arg(total);
        }
    }
    result.state = MovementAnalysis::Done;
    return result;
}
