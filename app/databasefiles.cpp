#include "databasefiles.h"

#include "core/clock.h"
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

const char *const kTableNamesSql = R"(
SELECT name FROM sqlite_master WHERE type = 'table'
)";

QString defaultConnectionName()
{
    return QLatin1String(QSqlDatabase::defaultConnection);
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// Writes `source` into `target` through a temporary file in the target's
// folder that replaces the target only once every byte is written and synced.
bool copyFileCompletely(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;

    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            out.cancelWriting();
            return false;
        }
        written += n;
    }
    if (written != in.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

// A safety copy never overwrites an earlier one.
bool writeSafetyCopy(const QString &database, const QString &safetyPath)
{
    if (QFileInfo::exists(safetyPath))
        return false;
    return copyFileCompletely(database, safetyPath);
}

bool hasCoreTables(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kTableNamesSql)))
        return false;
    QSet<QString> present;
    while (q.next())
        present.insert(q.value(0).toString().toLower());
    const QStringList required = coreTableNames();
    for (const QString &table : required) {
        if (!present.contains(table))
            return false;
    }
    return true;
}

void removeSideFiles(const QString &database)
{
    QFile::remove(database + QStringLiteral("-wal"));
    QFile::remove(database + QStringLiteral("-shm"));
}

// After a failed restore or delete-all the file is unchanged: let the program
// go on working with it.
void reopenDefaultConnection()
{
    QSqlDatabase db = QSqlDatabase::database(defaultConnectionName(), false);
    if (db.isValid() && !db.isOpen())
        db.open();
}

} // namespace

QString activeDatabasePath()
{
    QSqlDatabase db = QSqlDatabase::database(defaultConnectionName(), false);
    if (!db.isValid()) {
        const QStringList names = QSqlDatabase::connectionNames();
        if (!names.isEmpty())
            db = QSqlDatabase::database(names.first(), false);
    }
    const QString name = db.isValid() ? db.databaseName() : QString();
    if (!name.isEmpty()) {
        const QFileInfo info(name);
        const QString absolute = info.isRelative() ? QDir::current().absoluteFilePath(name)
                                                   : info.absoluteFilePath();
        return QDir::cleanPath(absolute);
    }
    return QDir::cleanPath(databaseFilePath());
}

QString backupTimestamp()
{
    return Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

bool isValidDatabaseBackup(const QString &path)
{
    {
        QFile file(path);
        if (!isFile(path) || !file.open(QIODevice::ReadOnly) || file.read(16) != kSqliteHeader)
            return false;
    }

    const QString name = QStringLiteral("orviq_backup_check_")
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next())
                ok = q.value(0).toString() == QLatin1String("ok") && !q.next();
            q.finish();
            // Another program's database is healthy too: only a file that
            // holds every core table can be the company's books.
            if (ok)
                ok = hasCoreTables(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

void checkpointDatabase()
{
    QSqlDatabase db = QSqlDatabase::database(defaultConnectionName(), false);
    if (!db.isValid() || !db.isOpen())
        return;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void closeAllConnections()
{
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid() && db.isOpen())
            db.close();
    }
}

bool copyDatabaseTo(const QString &target)
{
    const QString source = activeDatabasePath();
    if (!isFile(source))
        return false;
    if (target.isEmpty() || isSameFile(target, source))
        return false;

    checkpointDatabase();
    QDir().mkpath(QFileInfo(target).absolutePath());
    return copyFileCompletely(source, target);
}

bool restoreDatabaseFrom(const QString &source)
{
    const QString database = activeDatabasePath();
    if (!isFile(source) || !isFile(database))
        return false;
    if (isSameFile(source, database))
        return false;
    if (!isValidDatabaseBackup(source))
        return false;

    const QString safetyPath =
        database + QStringLiteral(".before_restore_") + backupTimestamp() + QStringLiteral(".db");

    checkpointDatabase();
    closeAllConnections();

    if (!writeSafetyCopy(database, safetyPath)) {
        reopenDefaultConnection();
        return false;
    }
    removeSideFiles(database);
    // Replaced in one step: a failed copy leaves the database as it was.
    if (!copyFileCompletely(source, database)) {
        reopenDefaultConnection();
        return false;
    }
    return true;
}

bool deleteActiveDatabase()
{
    const QString database = activeDatabasePath();
    if (!isFile(database))
        return false;

    const QString safetyPath = database + QStringLiteral(".before_delete_all_") + backupTimestamp()
                               + QStringLiteral(".db");

    checkpointDatabase();
    closeAllConnections();

    if (!writeSafetyCopy(database, safetyPath)) {
        reopenDefaultConnection();
        return false;
    }
    removeSideFiles(database);
    if (!QFile::remove(database)) {
        reopenDefaultConnection();
        return false;
    }
    return true;
}
