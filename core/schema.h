#ifndef SCHEMA_H
#define SCHEMA_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The default connection as start-up opened it. Never opens a closed one:
// only start-up opens the database.
QSqlDatabase appDatabase();

// True when the default connection is valid and open.
bool databaseAvailable();

bool tableExists(const QSqlDatabase &db, const QString &table);
bool columnExists(const QString &table, const QString &column);

// Adds a missing column; true when it was there or has been added. The log
// lines read "<context> Added column ..." / "<context> Failed to add column ...".
bool ensureColumn(const QString &table, const QString &column, const QString &type,
                  const QString &logContext = QStringLiteral("Schema:"));

// The first candidate column that the table has (names compared without
// regard to case), spelled as in the list; empty when none or no table.
QString firstExistingColumn(const QString &table, const QStringList &candidates);

#endif // SCHEMA_H
