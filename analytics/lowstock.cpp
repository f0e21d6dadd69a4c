#include "lowstock.h"

#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"

#include <QStringList>
#include <QSqlQuery>
#include <QVariant>

#include <limits>

namespace {
// Stocks stored as numbers at or above the threshold are left out by the
// database; any other stored form (a word, no stock) is judged below as read.
const QString kLowStockSql = QStringLiteral(
    R"(SELECT 'GST' as ptype, name, stock, unit FROM products WHERE NOT (typeof(stock) IN ('integer', 'real') AND stock >= :threshold) UNION ALL SELECT 'Non-GST', name, stock, unit FROM nongst_products WHERE NOT (typeof(stock) IN ('integer', 'real') AND stock >= :threshold))");

const QString kBelowSql = QStringLiteral("NOT (typeof(stock) IN ('integer', 'real') AND stock >= :threshold)");

struct ListedTable
{
    QString table;
    QString type;
};

const ListedTable &listedTable(int table)
{
    static const ListedTable tables[] = {{QStringLiteral("products"), QStringLiteral("GST")},
                                         {QStringLiteral("nongst_products"), QStringLiteral("Non-GST")}};
    return tables[table];
}

// The name a table's row numbers go by in a statement: "rowid", or another
// of their names where a column takes that one; empty where the table has
// none (made WITHOUT ROWID, every name taken) or is not there.
QString rowNumberName(const QString &table)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!runQuery(q, QStringLiteral("SELECT LOWER(name) FROM pragma_table_info(?)"), {table}))
        return QString();
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    if (columns.isEmpty())
        return QString();
    for (const QString &name : {QStringLiteral("rowid"), QStringLiteral("_rowid_"), QStringLiteral("oid")}) {
        if (columns.contains(name))
            continue;
        QSqlQuery probe(appDatabase());
        return prepareQuery(probe, QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(name, table)) ? name : QString();
    }
    return QString();
}

// A page of one table's rows in the order of their row numbers (rowNumber
// their name), after :after when asked.
QString pageRowsSql(const QString &table, const QString &rowNumber, bool after)
{
    return QStringLiteral("SELECT %1, name, stock, unit FROM %2 WHERE %3%4 ORDER BY %1 LIMIT :limit")
        .arg(rowNumber, table, after ? QStringLiteral("%1 > :after AND ").arg(rowNumber) : QString(), kBelowSql);
}

// A row of a table read into rows unless its stock, read as a number, is
// not below the threshold. The columns from first on: name, stock, unit.
void addListed(const QSqlQuery &q, int first, const QString &type, int threshold, QVector<LowStockRow> *rows)
{
    // Read by the one rule: an odd stock counts 0.
    const double stock = storedNumber(q.value(first + 1));
    if (stock >= threshold)
        return;
    rows->append(LowStockRow{type, q.value(first).toString(), stock, q.value(first + 2).toString()});
}
} // namespace

QVector<LowStockRow> readLowStock(int threshold)
{
    QVector<LowStockRow> rows;
    if (!databaseAvailable())
        return rows;
    // In the order of the rows, as the pages read them, where both tables
    // number their rows.
    if (lowStockPageable(threshold)) {
        LowStockPlace place;
        if (!readLowStockPage(threshold, std::numeric_limits<int>::max(), &place, &rows))
            rows.clear();
        return rows;
    }
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!runNamedQuery(q, kLowStockSql, {{QStringLiteral(":threshold"), threshold}}))
        return rows; // a missing table: nothing listed, nothing reported
    while (q.next())
        addListed(q, 1, q.value(0).toString(), threshold, &rows);
    return rows;
}

bool lowStockPageable(int threshold)
{
    Q_UNUSED(threshold);
    return databaseAvailable() && !rowNumberName(listedTable(0).table).isEmpty()
        && !rowNumberName(listedTable(1).table).isEmpty();
}

bool readLowStockPage(int threshold, int limit, LowStockPlace *place, QVector<LowStockRow> *rows)
{
    if (!databaseAvailable())
        return false;
    int listed = 0;
    while (listed < limit && !place->ended()) {
        const ListedTable &table = listedTable(place->table);
        const QString rowNumber = rowNumberName(table.table);
        if (rowNumber.isEmpty())
            return false;
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        const int asked = limit - listed;
        QVariantMap values{{QStringLiteral(":threshold"), threshold}, {QStringLiteral(":limit"), asked}};
        if (place->started)
            values.insert(QStringLiteral(":after"), place->lastRow);
        if (!runNamedQuery(q, pageRowsSql(table.table, rowNumber, place->started), values))
            return false;
        int read = 0;
        while (q.next()) {
            ++read;
            place->lastRow = q.value(0).toLongLong();
            place->started = true;
            const qsizetype before = rows->size();
            addListed(q, 1, table.type, threshold, rows);
            listed += int(rows->size() - before);
        }
        if (read < asked)
            *place = LowStockPlace{place->table + 1};
    }
    return true;
}
