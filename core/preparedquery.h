#ifndef PREPAREDQUERY_H
#define PREPAREDQUERY_H

#include <QSqlQuery>
#include <QString>
#include <QStringList>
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

// Whether the book on the default connection holds, as the program
// declares it (BookIndexes::declared()), an index of every row of table
// whose keys begin with leading, word for word ("name COLLATE NOCASE, id"):
// a statement over the table ordered by those keys then reads its rows from
// the index, without sorting them. Which rows come in which order is the
// statement's to say; this tells only whether reading it a page at a time
// costs no sort of the whole table each page.
bool bookHoldsIndexLeading(const QString &table, const QString &leading);

#endif // PREPAREDQUERY_H
