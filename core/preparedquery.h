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

// The steps SQLite plans for sql on the default connection (the detail of
// each EXPLAIN QUERY PLAN row), values bound by name; empty when it cannot
// be planned.
QStringList queryPlan(const QString &sql, const QVariantMap &named = {});

// Whether pagedSql (wholeSql read a page at a time, with LIMIT and OFFSET)
// gives its rows in the order wholeSql gives them: both are planned alike,
// reading an index in its order with no sort of their own (a sort may leave
// rows alike in its columns in any order).
bool pagedInWholeOrder(const QString &wholeSql, const QString &pagedSql);

#endif // PREPAREDQUERY_H
