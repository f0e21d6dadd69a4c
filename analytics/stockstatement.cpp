/*
 * Builds the SQL that lists active products from product_master and turns its results into rows,
 * counts and totals. Each listing joins one base SELECT with a filter and an order, and readRows
 * stores brand, category and unit as places in a shared list of texts. A statement is read whole,
 * or as its first rows with count and total from a separate figures query; readStockRows then
 * continues after the last row held. That continuation needs the same filter, order and texts list
 * as the rows before it. Functions returning a StockStatement report Unavailable without an open
 * database and Failed when a query fails.
 */
#include "stockstatement.h"

#include "books/pageindexes.h"
#include "books/money.h"
#include "core/schema.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// readRows takes these columns by position. The text ends inside the WHERE condition, so filters
// are appended with AND and the order comes last.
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

// The stock read as the rows read it, also where the column holds text; a
// product without a stock (NULL) is under none of the filters.
QString filterClause(int filter)
{
    // The bands overlap: a stock of 9.5 is both in stock and low, while 10 is only in stock. The
    // 10 here and in keyRangeClause has to change together with kLowStockThreshold.
    const QString stock = storedNumberSql(QStringLiteral("opening_stock"));
    switch (filter) {
    case InStock:
        return QStringLiteral(" AND %1 > 0").arg(stock);
    case OutOfStock:
        return QStringLiteral(" AND opening_stock IS NOT NULL AND %1 <= 0").arg(stock);
    case LowStock:
        return QStringLiteral(" AND %1 > 0 AND %1 < 10").arg(stock);
    default:
        return QString();
    }
}

QString orDash(const QString &text)
{
    // Only blank text is replaced; other text keeps its surrounding spaces, so "A" and "A " remain
    // two separate texts.
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}

// A name as the list compares it: its text, nothing as empty. The database
// compares such texts in the order the list does.
const QString kNameKey = stockNameKeySql();

// A stock or rate as the list compares it: a number as a double (a whole
// number made one as the list makes it), nothing as 0; any other text has
// no key, and the list is then sorted as it stands.
QString figureKey(const char *column)
{
    return storedFigureKeySql(QLatin1String(column));
}

// The same expression serves the range, the resume test and ORDER BY in stockRowsSql. If they
// compared differently, paging would skip or repeat rows.
QString keyOf(StockKey key)
{
    switch (key) {
    case StockKey::Id:
        return QStringLiteral("id");
    case StockKey::Name:
        return kNameKey;
    case StockKey::Stock:
        return figureKey("opening_stock");
    default:
        return figureKey("purchase_price");
    }
}

// The count and total of the active products under a filter, read from
// the stock and rate alone, from the book's index of them.
const QString kFiguresCondition = stockFiguresConditionSql();

// The filter said again on the stock's key, where the rows are read by it,
// so the read starts where the filter's rows do. Every product listed has
// a key then, and the key is above, below or at 0 and 10 as the stock is.
QString keyRangeClause(int filter, StockKey key)
{
    // This narrows by the key in addition to filterClause. A row whose key is NULL would fail the
    // comparison and vanish, so stockKeyOrderable has to hold before rows are read by stock.
    if (key != StockKey::Stock)
        return QString();
    const QString stock = keyOf(key);
    switch (filter) {
    case InStock:
        return QStringLiteral(" AND %1 > 0").arg(stock);
    case OutOfStock:
        return QStringLiteral(" AND %1 <= 0").arg(stock);
    case LowStock:
        return QStringLiteral(" AND %1 > 0 AND %1 < 10").arg(stock);
    default:
        return QString();
    }
}

bool readyDatabase(QSqlDatabase *db)
{
    *db = appDatabase();
    if (!db->isValid()) {
        qWarning() << "Stock Status Report: Invalid database.";
        return false;
    }
    if (!db->isOpen()) {
        qWarning() << "Stock Status Report: Database open failed:" << db->lastError().text();
        return false;
    }
    return true;
}

// The statement's rows added to rows; each brand, category and unit text
// once in texts.
bool readRows(QSqlQuery &q, QVector<StockStatusRow> *rows, QStringList *texts)
{
    if (!q.exec()) {
        qWarning() << "Stock Status Report Error:" << q.lastError().text();
        return false;
    }
    // Rebuilt from the texts already there, so a later page reuses the places that earlier rows
    // hold.
    QHash<QString, int> places;
    for (int i = 0; i < texts->size(); ++i)
        places.insert(texts->at(i), i);
    // Texts are only appended, which keeps the places in existing rows valid. With "-", "Pcs" in
    // the list, "Pcs" gives 1 and a new "Box" is added at 2.
    auto place = [&places, texts](const QString &text) {
        const auto found = places.constFind(text);
        if (found != places.cend())
            return found.value();
        texts->append(text);
        return *places.insert(text, int(texts->size()) - 1);
    };
    while (q.next()) {
        StockStatusRow row;
        row.id = q.value(0).toInt();
        row.name = q.value(1).toString();
        row.brand = place(orDash(q.value(2).toString()));
        row.category = place(orDash(q.value(3).toString()));
        row.stock = storedNumber(q.value(4));
        const QString unit = q.value(5).toString();
        row.unit = place(unit.trimmed().isEmpty() ? QStringLiteral("Pcs") : unit);
        row.buyRate = storedNumber(q.value(6));
        row.value = rupeesOf(storedStockValuePaise(row.stock, row.buyRate));
        rows->append(row);
    }
    return true;
}

// Every active product under the filter, its value as its row shows it.
bool addStockFigures(const QSqlDatabase &db, int filter, int *count, double *total)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(stockFiguresSql(filter))) {
        qWarning() << "Stock Status Report Error:" << q.lastError().text();
        return false;
    }
    // Added as whole paise, so no rounding error builds up over thousands of rows. The caller's
    // count and total are written only once the query has run.
    int rows = 0;
    qint64 paise = 0;
    while (q.next()) {
        ++rows;
        paise += storedStockValuePaise(q.value(0), q.value(1));
    }
    *count = rows;
    *total = paise / 100.0;
    return true;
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

QString stockFiguresSql(int filter)
{
    return QStringLiteral("SELECT opening_stock, purchase_price FROM product_master WHERE ") + kFiguresCondition
           + filterClause(filter);
}

QString stockStatementSql(int filter, StockOrder order)
{
    return kStockSql + filterClause(filter) + orderClause(order);
}

StockStatement readStockStatement(int filter, StockOrder order)
{
    StockStatement result;
    QSqlDatabase db;
    if (!readyDatabase(&db))
        return result;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Set before the work starts, so each return below reports a failure until the rows are in.
    result.state = StockStatement::Failed;
    if (!q.prepare(stockStatementSql(filter, order))) {
        qWarning() << "Stock Status Report Error:" << q.lastError().text();
        return result;
    }
    if (!readRows(q, &result.rows, &result.texts))
        return result;
    result.state = StockStatement::Loaded;
    // Ten rows of 0.10 make 100 paise and exactly 1.0, where adding the doubles would give
    // 0.9999999999999999.
    qint64 totalPaise = 0; // the rows' values as shown
    for (const StockStatusRow &row : std::as_const(result.rows))
        totalPaise += toPaise(row.value);
    result.count = int(result.rows.size());
    result.total = totalPaise / 100.0;
    return result;
}

// Pages continue from the last row's key and id instead of an OFFSET, so the rows before it need
// not be stepped over again.
QString stockRowsSql(int filter, const StockRowOrder &order, bool after)
{
    QString sql = kStockSql + filterClause(filter) + keyRangeClause(filter, order.key);
    const QString key = keyOf(order.key);
    const QString keyDirection = order.ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // Ids are unique, so one strict comparison is enough to resume and no :key is used.
    if (order.key == StockKey::Id) {
        if (after)
            sql += QStringLiteral(" AND id %1 :id").arg(order.ascending ? QLatin1Char('>') : QLatin1Char('<'));
        return sql + QStringLiteral(" ORDER BY id %1 LIMIT :limit").arg(keyDirection);
    }
    if (after) {
        // A null name is bound as NULL, and a comparison with NULL would match no row; the name
        // key itself reads nothing as empty.
        const QString bound = order.key == StockKey::Name ? QStringLiteral("COALESCE(:key, '')") : QStringLiteral(":key");
        // The first comparison gives the database a starting point, the second drops rows already
        // read. After "Bolt" with id 7, both ascending, "Bolt" with id 9 and "Nut" with id 2
        // follow, but "Bolt" with id 5 does not.
        sql += QStringLiteral(" AND %1 %2= %4 AND (%1 %2 %4 OR id %3 :id)")
                   .arg(key, order.ascending ? QStringLiteral(">") : QStringLiteral("<"),
                        order.idAscending ? QStringLiteral(">") : QStringLiteral("<"), bound);
    }
    return sql + QStringLiteral(" ORDER BY %1 %2, id %3 LIMIT :limit")
                     .arg(key, keyDirection, order.idAscending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

bool readStockRows(int filter, const StockRowOrder &order, const StockStatusRow *after, int limit,
                   QVector<StockStatusRow> *rows, QStringList *texts)
{
    QSqlDatabase db;
    if (!readyDatabase(&db))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(stockRowsSql(filter, order, after != nullptr))) {
        qWarning() << "Stock Status Report Error:" << q.lastError().text();
        return false;
    }
    // The values bound here must match the placeholders stockRowsSql writes when after is set: :id
    // for each key, :key for all but Id.
    if (after) {
        switch (order.key) {
        case StockKey::Id:
            break;
        case StockKey::Name:
            q.bindValue(QStringLiteral(":key"), after->name);
            break;
        case StockKey::Stock:
            q.bindValue(QStringLiteral(":key"), after->stock);
            break;
        case StockKey::BuyRate:
            q.bindValue(QStringLiteral(":key"), after->buyRate);
            break;
        }
        q.bindValue(QStringLiteral(":id"), after->id);
    }
    // SQLite takes a negative LIMIT as no limit, which is how the whole rest is read.
    q.bindValue(QStringLiteral(":limit"), limit);
    return readRows(q, rows, texts);
}

bool stockKeyOrderable(StockKey key)
{
    if (key == StockKey::Id || key == StockKey::Name)
        return true;
    QSqlDatabase db;
    if (!readyDatabase(&db))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Looks for a single active product whose figure has no key, whatever filter is in use. A
    // failed query also answers false, as if the key could not be ordered.
    if (!q.exec(QStringLiteral("SELECT 1 FROM product_master WHERE status = 'Active' AND %1 IS NULL LIMIT 1")
                    .arg(keyOf(key)))) {
        qWarning() << "Stock Status Report Error:" << q.lastError().text();
        return false;
    }
    return !q.next();
}

StockStatement readStockStatementStart(int filter, StockOrder order, int limit)
{
    StockStatement result;
    QSqlDatabase db;
    if (!readyDatabase(&db))
        return result;
    result.state = StockStatement::Failed;
    if (!addStockFigures(db, filter, &result.count, &result.total))
        return result;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = kStockSql + filterClause(filter) + orderClause(order) + QStringLiteral(" LIMIT :limit");
    if (!q.prepare(sql)) {
        qWarning() << "Stock Status Report Error:" << q.lastError().text();
        return result;
    }
    q.bindValue(QStringLiteral(":limit"), limit);
    if (!readRows(q, &result.rows, &result.texts))
        return result;
    result.state = StockStatement::Loaded;
    // A full page is taken to mean more rows. If exactly limit rows exist, this is still true and
    // the next read simply brings none.
    result.more = result.rows.size() == limit;
    return result;
}

bool stockNamesApart(const StockStatusRow *before, const QVector<StockStatusRow> &rows)
{
    // Comparing neighbours is enough because the rows come sorted by name, so equal names stand
    // together. Case counts: "Pen" and "pen" are apart. An empty list gives true.
    for (int i = 0; i < rows.size(); ++i) {
        const StockStatusRow *previous = i > 0 ? &rows.at(i - 1) : before;
        if (previous && previous->name == rows.at(i).name)
            return false;
    }
    return true;
}

StockStatement readStockStatementByName(int filter, bool ascending, int limit)
{
    StockStatement result;
    QSqlDatabase db;
    if (!readyDatabase(&db))
        return result;
    result.state = StockStatement::Failed;
    if (!addStockFigures(db, filter, &result.count, &result.total))
        return result;
    // Names alike go by ascending id whichever way the names run.
    const StockRowOrder order{StockKey::Name, ascending, true};
    // One row beyond the limit makes more exact and lets the caller compare the last shown name
    // with the next. With a limit of 256, up to 257 rows come back, and the caller has to take the
    // extra one off.
    if (!readStockRows(filter, order, nullptr, limit + 1, &result.rows, &result.texts))
        return result;
    result.state = StockStatement::Loaded;
    result.more = result.rows.size() > limit;
    return result;
}
