#ifndef PREPAREDQUERY_H
#define PREPAREDQUERY_H

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Prepares sql on q. False when it cannot be prepared (a missing table, a
// renamed column), with prepare's own reason in error and in q.lastError():
// running q after that would only say "Parameter count mismatch".
bool prepareQuery(QSqlQuery &q, const QString &sql, QString *error = nullptr);

// Prepares sql, binds values in their order and runs it. False with the
// reason of the step that failed, prepare's own when it could not be prepared.
bool runQuery(QSqlQuery &q, const QString &sql, const QVariantList &values = {},
              QString *error = nullptr);
// The same with values bound by placeholder name (":id" and so on).
bool runNamedQuery(QSqlQuery &q, const QString &sql, const QVariantMap &named,
                   QString *error = nullptr);

#endif // PREPAREDQUERY_H
