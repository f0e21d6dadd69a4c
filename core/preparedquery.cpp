#include "preparedquery.h"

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
