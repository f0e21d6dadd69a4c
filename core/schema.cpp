/*
 * Looks up tables and columns, adds missing columns and makes the mark that tells whether the book
 * has changed. Apart from tableExists and columnNames, which are handed a connection, the
 * functions that touch the database take the default one from appDatabase, and they answer false
 * or empty when it is not open. One flag, set by closeSchemaSteps, turns both ensureColumn
 * functions from adding columns into merely looking for them.
 */
#include "schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

QSqlDatabase appDatabase()
{
    // The false keeps Qt from opening a closed connection here, so callers have to check isOpen()
    // themselves.
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

bool databaseAvailable()
{
    const QSqlDatabase db = appDatabase();
    return db.isValid() && db.isOpen();
}

// Joins four numbers, for example 1:12:3:40: the connection's number, its total_changes(),
// data_version and schema_version. The second and third complete each other, since data_version
// moves for commits of other connections but not for this one's own writes.
QString bookChangeMark()
{
    if (!databaseAvailable())
        return QString();
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    // A connection opened anew has its temporary schema's version at 0: each
    // one marked gets a number no connection before it had, so a reopened
    // file never passes for the one read before.
    if (!q.exec(QStringLiteral("PRAGMA temp.user_version")) || !q.next())
        return QString();
    qint64 connection = q.value(0).toLongLong();
    q.finish();
    if (connection == 0) {
        static qint64 lastConnection = 0;
        // Counted up before use, so the first number is 1 and 0 keeps meaning a connection not yet
        // numbered.
        connection = ++lastConnection;
        if (!q.exec(QStringLiteral("PRAGMA temp.user_version = %1").arg(connection)))
            return QString();
    }
    if (!q.exec(QStringLiteral("SELECT total_changes(), (SELECT data_version FROM pragma_data_version), "
                               "(SELECT schema_version FROM pragma_schema_version)"))
        || !q.next())
        return QString();
    return QStringLiteral("%1:%2:%3:%4")
        .arg(connection)
        .arg(q.value(0).toLongLong())
        .arg(q.value(1).toLongLong())
        .arg(q.value(2).toLongLong());
}

QString quotedIdentifier(const QString &name)
{
    // Quotes inside the name are doubled before the outer ones are added: a"b becomes "a""b". The
    // copy is needed because replace() changes the string it is called on.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool tableExists(const QSqlDatabase &db, const QString &table)
{
    if (!db.isValid() || !db.isOpen())
        return false;
    return db.tables(QSql::Tables).contains(table, Qt::CaseInsensitive);
}

bool columnExists(const QString &table, const QString &column)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    // The column's name is at position 1 of each row. For a table that does not exist SQLite lists
    // no rows and reports no error, so that case ends at the last return.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (q.next()) {
        if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList columnNames(const QSqlDatabase &db, const QString &table)
{
    QStringList out;
    if (!tableExists(db, table))
        return out;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        out << record.fieldName(i).trimmed().toLower();
    return out;
}

namespace {
bool g_schemaStepsClosed = false;
} // namespace

void closeSchemaSteps(bool closed)
{
    g_schemaStepsClosed = closed;
}

bool schemaStepsClosed()
{
    return g_schemaStepsClosed;
}

bool ensureColumn(const QString &table, const QString &column, const QString &type,
                  const QString &logContext)
{
    // After closing, the answer still tells whether the column is there; only the adding is left
    // out.
    if (schemaStepsClosed())
        return columnExists(table, column);
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return false;
    // SQLite refuses to add a column a second time, so a repeated call has to end here.
    if (columnExists(table, column))
        return true;

    QSqlQuery q(db);
    if (q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type))) {
        qDebug() << qPrintable(logContext + QStringLiteral(" Added column")) << column << "to"
                 << table;
        return true;
    }
    qWarning() << qPrintable(logContext + QStringLiteral(" Failed to add column")) << column
               << "to table" << table << ":" << q.lastError().text();
    return false;
}

bool ensureColumnLogged(const QString &table, const QString &column, const QString &type,
                        const ColumnStepLog &log)
{
    if (schemaStepsClosed())
        return columnExists(table, column);
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    // A failed listing ends the step here, whereas ensureColumn takes it for a missing column and
    // tries to add it.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        if (!log.inspectFailed.isEmpty())
            qDebug().noquote() << log.inspectFailed << q.lastError().text();
        return false;
    }
    while (q.next()) {
        if (q.value(1).toString().trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    // A missing table gets this far too, as its listing is empty; the statement then fails and is
    // logged under addFailed.
    if (q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type))) {
        if (!log.added.isEmpty())
            qDebug().noquote() << log.added;
        return true;
    }
    if (!log.addFailed.isEmpty())
        qDebug().noquote() << log.addFailed << q.lastError().text();
    return false;
}

QString firstExistingColumn(const QString &table, const QStringList &candidates, ColumnOrder order)
{
    if (!databaseAvailable() || candidates.isEmpty())
        return QString();
    // One read of the table's columns for the whole list.
    QSqlQuery q(appDatabase());
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return QString();
    QStringList present;
    while (q.next())
        present << q.value(1).toString().trimmed();
    // For a table with Id, Rate, Price and the candidates price, rate, Table order gives Rate, and
    // Candidates order gives price.
    if (order == ColumnOrder::Table) {
        for (const QString &column : present) {
            if (candidates.contains(column, Qt::CaseInsensitive))
                return column;
        }
        return QString();
    }
    for (const QString &candidate : candidates) {
        if (present.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return QString();
}


