/*
 * Runs SQL in separate prepare, bind and execute steps, ending at a failed prepare or execute with
 * its error text copied out when wanted. Both runners share the same first and last step and
 * differ only in how they bind. The index check reads the key list out of each declared index's
 * SQL, then looks in sqlite_master for that very statement.
 */
#include "preparedquery.h"

#include "core/bookindexes.h"
#include "core/schema.h"

#include <QSqlError>

bool prepareQuery(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.prepare(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

namespace {

bool runPrepared(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace

bool runQuery(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error)
{
    if (!prepareQuery(q, sql, error))
        return false;
    for (const QVariant &value : values)
        q.addBindValue(value);
    return runPrepared(q, error);
}

bool runNamedQuery(QSqlQuery &q, const QString &sql, const QVariantMap &named, QString *error)
{
    if (!prepareQuery(q, sql, error))
        return false;
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        q.bindValue(it.key(), it.value());
    return runPrepared(q, error);
}

namespace {

// The keys of a CREATE INDEX over table, as written between its
// parentheses; empty for an index of another table or of some rows only.
QString indexKeysOn(const QString &sql, const QString &table)
{
    const QString on = QStringLiteral(" ON %1(").arg(table);
    const qsizetype open = sql.indexOf(on, 0, Qt::CaseInsensitive);
    if (open < 0)
        return QString();
    const qsizetype first = open + on.size();
    // Nested parentheses are counted, so " ON t(lower(a), b)" gives "lower(a), b"; anything after
    // the closing one, such as a WHERE, gives no keys.
    int depth = 1;
    for (qsizetype i = first; i < sql.size(); ++i) {
        if (sql.at(i) == QLatin1Char('('))
            ++depth;
        else if (sql.at(i) == QLatin1Char(')') && --depth == 0)
            return sql.mid(i + 1).trimmed().isEmpty() ? sql.mid(first, i - first) : QString();
    }
    return QString();
}

} // namespace

bool bookHoldsIndexLeading(const QString &table, const QString &leading)
{
    // An empty string begins everything, even the empty keys of other tables' indexes.
    if (leading.isEmpty())
        return false;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? AND sql = ?")))
        return false;
    for (const BookIndex &index : BookIndexes::declared()) {
        const QString keys = indexKeysOn(index.sql, table);
        // The match must end where a word of the keys ends: "name" begins "name, id" but not
        // "name2, id".
        if (!keys.startsWith(leading)
            || (keys.size() > leading.size() && keys.at(leading.size()) != QLatin1Char(',')
                && keys.at(leading.size()) != QLatin1Char(' ')))
            continue;
        // SQLite keeps the statement as written, from its first word on.
        q.addBindValue(index.name);
        q.addBindValue(index.sql.trimmed());
        // Running the query starts its bind positions over, so the next index's two values replace
        // these on the same prepared statement.
        if (q.exec() && q.next())
            return true;
    }
    return false;
}
