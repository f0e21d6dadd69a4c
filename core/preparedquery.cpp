#include "preparedquery.h"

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

QStringList queryPlan(const QString &sql, const QVariantMap &named)
{
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    QStringList steps;
    if (!runNamedQuery(q, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, named))
        return steps;
    while (q.next())
        steps << q.value(3).toString();
    return steps;
}

bool pagedInWholeOrder(const QString &wholeSql, const QString &pagedSql)
{
    const QStringList whole = queryPlan(wholeSql);
    if (whole.isEmpty() || whole != queryPlan(pagedSql))
        return false;
    bool fromIndex = false;
    for (const QString &step : whole) {
        if (step.contains(QLatin1String("TEMP B-TREE")))
            return false;
        fromIndex = fromIndex || step.contains(QLatin1String(" INDEX "));
    }
    return fromIndex;
}
