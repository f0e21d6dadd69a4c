#include "schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

QSqlDatabase appDatabase()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

bool databaseAvailable()
{
    const QSqlDatabase db = appDatabase();
    return db.isValid() && db.isOpen();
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

bool ensureColumn(const QString &table, const QString &column, const QString &type,
                  const QString &logContext)
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return false;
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
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        if (!log.inspectFailed.isEmpty())
            qDebug().noquote() << log.inspectFailed << q.lastError().text();
        return false;
    }
    while (q.next()) {
        if (q.value(1).toString().trimmed().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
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

SchemaParts::SchemaParts(const QSqlDatabase &db, const QList<KeptParts> &figures)
{
    QStringList names;
    bool withSql = false;
    for (const KeptParts &parts : figures) {
        names << parts.tables << parts.triggers;
        withSql = withSql || !parts.triggerSql.isEmpty();
    }
    if (!db.isValid() || !db.isOpen())
        return;
    if (names.isEmpty()) {
        m_read = true;
        return;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Names as stored, compared by their bytes; a trigger's text only when
    // a figure asks for it.
    if (!q.prepare(QStringLiteral("SELECT type, name, tbl_name%1 FROM sqlite_master WHERE type IN ('table', 'trigger') "
                                  "AND name IN (%2)")
                       .arg(withSql ? QStringLiteral(", sql") : QString(),
                            QStringList(QList<QString>(names.size(), QStringLiteral("?"))).join(QLatin1Char(',')))))
        return;
    for (const QString &name : std::as_const(names))
        q.addBindValue(name);
    if (!q.exec())
        return;
    while (q.next())
        m_rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       withSql ? q.value(3).toString() : QString()});
    m_read = !q.lastError().isValid();
    if (!m_read)
        m_rows.clear();
}

bool SchemaParts::holds(const KeptParts &parts) const
{
    if (!m_read)
        return false;
    const auto held = [this](const QString &type, const QString &name, const QString &table, const QString *sql) {
        for (const Row &row : m_rows) {
            if (row.type == type && row.name == name && (table.isEmpty() || row.table == table)
                && (!sql || row.sql == *sql))
                return true;
        }
        return false;
    };
    for (const QString &table : parts.tables) {
        if (!held(QStringLiteral("table"), table, QString(), nullptr))
            return false;
    }
    for (qsizetype i = 0; i < parts.triggers.size(); ++i) {
        const QString *sql = i < parts.triggerSql.size() ? &parts.triggerSql.at(i) : nullptr;
        if (!held(QStringLiteral("trigger"), parts.triggers.at(i), parts.triggersOn, sql))
            return false;
    }
    return true;
}

bool keptPartsWhole(const QSqlDatabase &db, const KeptParts &parts)
{
    return SchemaParts(db, {parts}).holds(parts);
}
