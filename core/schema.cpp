#include "schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

QSqlDatabase appDatabase()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

bool databaseAvailable()
{
    const QSqlDatabase db = appDatabase();
    return db.isValid() && db.isOpen();
}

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

bool useWriteAheadLog(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        return false;
    if (q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return true;
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next()) {
        qWarning().noquote() << QStringLiteral("Schema: the book's log could not be put in write-ahead mode:")
                             << q.lastError().text();
        return false;
    }
    return q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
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

namespace {

QString marks(qsizetype count)
{
    return QStringList(QList<QString>(count, QStringLiteral("?"))).join(QLatin1Char(','));
}

// The schema rows of one figure's parts, as a condition with its values.
// Each stored text names its table or trigger, so the texts are asked for
// as a list beside the names.
QString partsCondition(const KeptParts &parts, QVariantList *values)
{
    const auto named = [values](const char *type, const QStringList &names) {
        for (const QString &name : names)
            values->append(name);
        return QStringLiteral("(type = '%1' AND name IN (%2)").arg(QLatin1String(type), marks(names.size()));
    };
    const auto storedAs = [values](const QStringList &sql) {
        for (const QString &text : sql)
            values->append(text);
        return QStringLiteral(" AND sql IN (%1)").arg(marks(sql.size()));
    };
    QStringList terms;
    if (!parts.tables.isEmpty()) {
        QString term = named("table", parts.tables);
        if (!parts.tableSql.isEmpty())
            term += storedAs(parts.tableSql);
        terms << term + QLatin1Char(')');
    }
    if (!parts.indexes.isEmpty())
        terms << named("index", parts.indexes) + QLatin1Char(')');
    if (!parts.triggers.isEmpty()) {
        QString term = named("trigger", parts.triggers);
        if (!parts.triggersOn.isEmpty()) {
            term += QStringLiteral(" AND tbl_name = ?");
            values->append(parts.triggersOn);
        }
        if (!parts.triggerSql.isEmpty())
            term += storedAs(parts.triggerSql);
        terms << term + QLatin1Char(')');
    }
    return terms.isEmpty() ? QStringLiteral("0") : terms.join(QStringLiteral(" OR "));
}

qsizetype partsCount(const KeptParts &parts)
{
    return parts.tables.size() + parts.indexes.size() + parts.triggers.size();
}

} // namespace

// One figure's parts are counted; several figures read the rows of their
// names once and are matched here. Names (and a trigger's table and a stored
// text) are compared by their bytes.
SchemaParts::SchemaParts(const QSqlDatabase &db, const QList<KeptParts> &figures)
{
    if (!db.isValid() || !db.isOpen())
        return;
    if (figures.isEmpty()) {
        m_read = true;
        return;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantList values;
    if (figures.size() == 1) {
        const KeptParts &parts = figures.first();
        if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE ") + partsCondition(parts, &values)))
            return;
        for (const QVariant &value : std::as_const(values))
            q.addBindValue(value);
        if (!q.exec() || !q.next())
            return;
        const qint64 held = q.value(0).toLongLong();
        m_whole.append(held == partsCount(parts));
        m_none.append(held == 0);
        m_read = true;
        return;
    }

    QStringList names;
    bool withSql = false;
    for (const KeptParts &parts : figures) {
        names << parts.tables << parts.indexes << parts.triggers;
        withSql = withSql || !parts.triggerSql.isEmpty() || !parts.tableSql.isEmpty();
    }
    if (!q.prepare(QStringLiteral("SELECT type, name, tbl_name%1 FROM sqlite_master "
                                  "WHERE type IN ('table', 'index', 'trigger') AND name IN (%2)")
                       .arg(withSql ? QStringLiteral(", sql") : QString(), marks(names.size()))))
        return;
    for (const QString &name : std::as_const(names))
        q.addBindValue(name);
    if (!q.exec())
        return;
    struct Row
    {
        QString type;
        QString name;
        QString on;
        QString sql;
    };
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     withSql ? q.value(3).toString() : QString()});
    if (q.lastError().isValid())
        return;
    const auto held = [&rows](QLatin1String type, const QString &name, const QString &on, const QStringList &sql) {
        for (const Row &row : std::as_const(rows)) {
            if (row.type == type && row.name == name && (on.isEmpty() || row.on == on)
                && (sql.isEmpty() || sql.contains(row.sql)))
                return true;
        }
        return false;
    };
    for (const KeptParts &parts : figures) {
        qsizetype count = 0;
        for (const QString &table : parts.tables)
            count += held(QLatin1String("table"), table, QString(), parts.tableSql);
        for (const QString &index : parts.indexes)
            count += held(QLatin1String("index"), index, QString(), {});
        for (const QString &trigger : parts.triggers)
            count += held(QLatin1String("trigger"), trigger, parts.triggersOn, parts.triggerSql);
        m_whole.append(count == partsCount(parts));
        m_none.append(count == 0);
    }
    m_read = true;
}

bool keptPartsWhole(const QSqlDatabase &db, const KeptParts &parts)
{
    return SchemaParts(db, {parts}).holds(0);
}
