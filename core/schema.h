#ifndef SCHEMA_H
#define SCHEMA_H

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The default connection as start-up opened it. Never opens a closed one:
// only start-up opens the database.
QSqlDatabase appDatabase();

// True when the default connection is valid and open.
bool databaseAvailable();

// A mark of the book as the default connection sees it. Read again, the same
// mark means the same open connection, no row written through it, no schema
// changed and nothing committed by another connection since; empty when it
// cannot be read, never the same then.
QString bookChangeMark();

// A name of the book's schema as SQL names it, quoted whatever it holds:
// names come from the book, never from the statement's own text.
QString quotedIdentifier(const QString &name);

bool tableExists(const QSqlDatabase &db, const QString &table);
bool columnExists(const QString &table, const QString &column);
// Every column of the table in lower case, trimmed, read once; empty when
// the table is missing. For pages that probe several columns per run.
QStringList columnNames(const QSqlDatabase &db, const QString &table);

// Tables, columns and indexes are made by start-up's preparation, in one
// transaction after its check of the disk's room. Once it has run, the
// pages' and postings' table steps make nothing: they find their tables
// there, or (where start-up could not make them) go without.
void closeSchemaSteps(bool closed = true);
bool schemaStepsClosed();

// Adds a missing column; true when it was there or has been added. The log
// lines read "<context> Added column ..." / "<context> Failed to add column ...".
bool ensureColumn(const QString &table, const QString &column, const QString &type,
                  const QString &logContext = QStringLiteral("Schema:"));

// A column step whose page names its own log texts: a table whose columns
// cannot be listed is left alone (inspectFailed and the driver's text), a
// missing column is added (added, or addFailed and the driver's text). Empty
// texts log nothing. True when the column is there afterwards.
struct ColumnStepLog
{
    QString inspectFailed;
    QString added;
    QString addFailed;
};
bool ensureColumnLogged(const QString &table, const QString &column, const QString &type,
                        const ColumnStepLog &log);
// Which match wins when a table has several candidate columns.
enum class ColumnOrder {
    Candidates, // the first candidate in the list, spelled as in the list
    Table       // the column defined first in the table, spelled as the table spells it
};

// The first candidate column that the table has (names compared without
// regard to case); empty when none or no table.
QString firstExistingColumn(const QString &table, const QStringList &candidates,
                            ColumnOrder order = ColumnOrder::Candidates);

#endif // SCHEMA_H
