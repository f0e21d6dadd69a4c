#include "lowstock.h"

#include "core/preparedquery.h"
#include "core/schema.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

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

// One table's part of the whole list, as that statement reads it.
QString tableRowsSql(const QString &table)
{
    return QStringLiteral("SELECT name, stock, unit FROM %1 WHERE %2").arg(table, kBelowSql);
}

// A page of one table's rows in the order of their row numbers, after
// :after when asked.
QString pageRowsSql(const QString &table, bool after)
{
    return QStringLiteral("SELECT rowid, name, stock, unit FROM %1 WHERE %2%3 ORDER BY rowid LIMIT :limit")
        .arg(table, after ? QStringLiteral("rowid > :after AND ") : QString(), kBelowSql);
}

// A row of a table read into rows unless its stock, read as a number, is
// not below the threshold. The columns from first on: name, stock, unit.
void addListed(const QSqlQuery &q, int first, const QString &type, int threshold, QVector<LowStockRow> *rows)
{
    // A REAL stock read as a number; a NULL stock counts as 0.
    const double stock = q.value(first + 1).toDouble();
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
    if (!databaseAvailable())
        return false;
    const QVariantMap values{{QStringLiteral(":threshold"), threshold}, {QStringLiteral(":limit"), 1}};
    for (int t = 0; t < 2; ++t) {
        // The whole list reads the table straight through, as a first page does.
        const QString &table = listedTable(t).table;
        const QStringList whole = queryPlan(tableRowsSql(table), values);
        const QRegularExpression scan(QStringLiteral("^SCAN (TABLE )?%1$").arg(table),
                                      QRegularExpression::CaseInsensitiveOption);
        if (whole.size() != 1 || !scan.match(whole.first()).hasMatch()
            || queryPlan(pageRowsSql(table, false), values) != whole)
            return false;
    }
    return true;
}

bool readLowStockPage(int threshold, int limit, LowStockPlace *place, QVector<LowStockRow> *rows)
{
    if (!databaseAvailable())
        return false;
    int listed = 0;
    while (listed < limit && !place->ended()) {
        const ListedTable &table = listedTable(place->table);
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        const int asked = limit - listed;
        QVariantMap values{{QStringLiteral(":threshold"), threshold}, {QStringLiteral(":limit"), asked}};
        if (place->started)
            values.insert(QStringLiteral(":after"), place->lastRow);
        if (!runNamedQuery(q, pageRowsSql(table.table, place->started), values))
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
