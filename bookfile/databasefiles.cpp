#include "databasefiles.h"

#include "bookfile/bookcheck.h"
#include "bookfile/booklock.h"
#include "bookfile/booklog.h"
#include "books/coretables.h"
#include "core/clock.h"
#include "core/diskspace.h"
#include "core/filewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>

#include <algorithm>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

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

// A healthy copy of the books, read back from the disk before it takes the
// target's place. The check may leave SQLite's side files beside the new
// file; they are its own and go with it.
bool checkCopiedBooks(const QString &path, QString *reason)
{
    const bool ok = checkDatabaseFile(path, false, reason);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return ok;
}

bool copyBooks(const QString &source, const QString &target, QString *reason)
{
    return FileWriter::copyFile(source, target, reason, checkCopiedBooks);
}

// A safety copy never overwrites an earlier one.
bool writeSafetyCopy(const QString &database, const QString &safetyPath, QString *reason)
{
    if (QFileInfo::exists(safetyPath))
        return false;
    return copyBooks(database, safetyPath, reason);
}

// The books closed and kept as they are beside them, as
// "<book>.before_<what>_<time>.db", before their file is replaced; false
// with the connection open again.
bool closeAndKeepBooks(const QString &database, const QString &what, QString *error)
{
    const QString safetyPath
        = database + QStringLiteral(".before_") + what + QLatin1Char('_') + backupTimestamp() + QStringLiteral(".db");
    if (!closeTheBooks(database, error))
        return false;
    if (!writeSafetyCopy(database, safetyPath, error)) {
        reopenDefaultConnection();
        return false;
    }
    removeSideFiles(database);
    return true;
}

// What SQLite leaves beside a book it has not closed: a log or journal
// still holding changes belongs to that book alone and must never meet
// another file in its place.
QString pendingSideFile(const QString &database)
{
    for (const char *suffix : {"-wal", "-journal"}) {
        const QFileInfo side(database + QLatin1String(suffix));
        if (side.exists() && side.size() > 0)
            return side.filePath();
    }
    return QString();
}

std::function<void()> &beforeBooksReplaced()
{
    static std::function<void()> call;
    return call;
}

} // namespace

bool lockNewBook(const QString &path, QString *reason)
{
    BookLock *lock = BookLock::current();
    return !lock || lock->takeAlso(path, reason);
}

void reopenDefaultConnection()
{
    QSqlDatabase db = QSqlDatabase::database(defaultConnectionName(), false);
    if (db.isValid() && !db.isOpen() && db.open() && keepsWriteAheadLog(db))
        useWriteAheadLog(db);
}

void removeSideFiles(const QString &database)
{
    QFile::remove(database + QStringLiteral("-wal"));
    QFile::remove(database + QStringLiteral("-shm"));
    QFile::remove(database + QStringLiteral("-journal"));
}

bool closeTheBooks(const QString &database, QString *error)
{
    if (beforeBooksReplaced())
        beforeBooksReplaced()();
    // The file's check has let go of the log: only another program's read
    // could hold it back now, and the refusal below asks for that program
    // to close, so nothing is waited for.
    const QSqlDatabase books = QSqlDatabase::database(defaultConnectionName(), false);
    writeBackLog(books);
    const bool heldForRoom = logHeldForRoom(books);
    closeAllConnections();
    const QString pending = pendingSideFile(database);
    if (!pending.isEmpty() && heldForRoom) {
        *error = QStringLiteral("The disk is full: the database's log holds the latest entries, which are not yet "
                                "in the file:\n")
                 + QDir::toNativeSeparators(pending) + QStringLiteral("\nFree some space on the disk and try again.");
        reopenDefaultConnection();
        return false;
    }
    if (!pending.isEmpty()) {
        *error = QStringLiteral("The database's log still holds changes that are not in the file:\n")
                 + QDir::toNativeSeparators(pending)
                 + QStringLiteral("\nClose any other program that uses the database and try again.");
        reopenDefaultConnection();
        return false;
    }
    return true;
}


namespace {

// Whether this program, as the user it runs as, may write at path; the
// system's reason where it may not.
bool writableHere(const QString &path, bool folder, QString *why)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    if (QFileInfo(path).isWritable())
        return true;
    *why = QStringLiteral("Access is denied.");
    return false;
#else
    const int mode = folder ? W_OK | X_OK : W_OK;
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0)
        return true;
    *why = qt_error_string(errno);
    return false;
#endif
}

} // namespace

QString bookNotWritableReason(const QString &path)
{
    QString why;
    if (QFileInfo::exists(path) && !writableHere(path, false, &why)) {
        return QStringLiteral("The file cannot be written by this user (%1), so nothing could be saved to it.\n\n"
                              "Make the file writable for your user (its Properties, or \"chmod u+w\"), or copy it "
                              "to a folder of your own and start Orvi-Q with it there.")
            .arg(why);
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!writableHere(folder, true, &why)) {
        return QStringLiteral("The folder of the file cannot be written by this user (%1): Orvi-Q keeps the log of "
                              "its saves beside the file, so nothing could be saved.\n\nFolder:\n%2\n\nMake the "
                              "folder writable for your user, or move the file to a folder of your own and start "
                              "Orvi-Q with it there.")
            .arg(why, QDir::toNativeSeparators(folder));
    }
    return QString();
}

bool holdsBooks(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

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

QString databaseFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orviq_core.db"));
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

QStringList missingCoreTables(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kTableNamesSql)))
        return coreTableNames();
    QSet<QString> present;
    while (q.next())
        present.insert(q.value(0).toString().toLower());
    QStringList missing;
    for (const QString &table : coreTableNames()) {
        if (!present.contains(table))
            missing << table;
    }
    return missing;
}

int coreTableCount(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kTableNamesSql)))
        return -1;
    q.finish();
    return int(coreTableNames().size() - missingCoreTables(db).size());
}

bool checkDatabaseFile(const QString &path, bool coreTables, QString *reason)
{
    QString why = readBookHeader(path).problem;
    if (why.isEmpty()) {
        OwnConnection own(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!own.isOpen()) {
            why = own.openError().text();
        } else {
            QSqlDatabase db = own.db();
            const BookCheck check = checkBook(db, CheckDepth::Quick);
            if (check.outcome != BookCheck::Outcome::Whole) {
                // A core table that lost a column is named as such, also where
                // an index of the lost column keeps SQLite from its schema.
                QStringList lost;
                QStringList unread;
                QSqlQuery q(db);
                if (coreTables && q.exec(QStringLiteral("PRAGMA writable_schema = ON")))
                    lost = lostCoreColumns(db, &unread);
                const QString problems = check.outcome == BookCheck::Outcome::Damaged
                                             ? check.findings.mid(0, 5).join(QLatin1Char('\n'))
                                             : check.error.text();
                why = lost.isEmpty() ? QStringLiteral("The database failed its integrity check:\n") + problems
                                     : lost.join(QLatin1Char('\n'));
            } else if (coreTables) {
                // Another program's database is healthy too: only a file that
                // holds every core table can be the company's books.
                const QStringList missing = missingCoreTables(db);
                const QStringList lost = lostCoreColumns(db);
                if (!missing.isEmpty())
                    why = QStringLiteral("The file does not hold the Orvi-Q tables: it lacks %1.")
                              .arg(missing.join(QStringLiteral(", ")));
                else if (!lost.isEmpty())
                    why = lost.join(QLatin1Char('\n'));
            }
        }
    }
    if (reason)
        *reason = why;
    return why.isEmpty();
}

bool isValidDatabaseBackup(const QString &path)
{
    return QFileInfo(path).isFile() && checkDatabaseFile(path, true, nullptr);
}

void setBeforeBooksReplaced(const std::function<void()> &call)
{
    beforeBooksReplaced() = call;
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

bool copyDatabaseTo(const QString &target, QString *reason)
{
    QString why;
    QString *error = reason ? reason : &why;
    error->clear();
    const QString source = activeDatabasePath();
    if (!isFile(source))
        return false;
    if (target.isEmpty() || isSameFile(target, source))
        return false;

    QDir().mkpath(QFileInfo(target).absolutePath());
    // A copy that cannot fit is not begun: the disk's being full is the
    // reason, not what a half-written file would report.
    QSqlDatabase books = QSqlDatabase::database(defaultConnectionName(), false);
    QSqlQuery size(books);
    if (size.exec(QStringLiteral("SELECT (page_count - freelist_count) * page_size FROM pragma_page_count, "
                                 "pragma_freelist_count, pragma_page_size"))
        && size.next()) {
        const qint64 needed = size.value(0).toLongLong();
        const qint64 free = freeBytesAt(QFileInfo(target).absolutePath());
        if (free >= 0 && free < needed) {
            *error = QStringLiteral("The disk is full: the backup needs about %1 MB and %2 MB are free.")
                         .arg(megabytesText(needed), freeMegabytesText(free));
            return false;
        }
    }
    size.finish();
    // SQLite writes the copy from the connection's own view of the books, in
    // one read: whole however the log stands, and without another
    // descriptor of the open file (closing one would drop SQLite's locks).
    const auto vacuumInto = [](const QString &temporary, QString *why) {
        QSqlQuery q(QSqlDatabase::database(defaultConnectionName(), false));
        if (!q.prepare(QStringLiteral("VACUUM INTO ?"))) {
            *why = q.lastError().databaseText();
            return false;
        }
        q.addBindValue(temporary);
        if (!q.exec()) {
            *why = q.lastError().databaseText();
            return false;
        }
        return true;
    };
    if (FileWriter::produceFile(target, vacuumInto, error, checkCopiedBooks))
        return true;
    // A damaged copy of a whole copy: say that the books themselves are
    // damaged, not the disk.
    QSqlDatabase db = QSqlDatabase::database(defaultConnectionName(), false);
    if (db.isValid() && db.isOpen()) {
        const BookCheck check = checkBook(db, CheckDepth::Quick);
        if (check.outcome == BookCheck::Outcome::Damaged)
            *error = QStringLiteral("The active database is damaged:\n") + check.findings.mid(0, 5).join(QLatin1Char('\n'));
    }
    return false;
}

bool restoreDatabaseFrom(const QString &source, QString *reason)
{
    QString why;
    QString *error = reason ? reason : &why;
    error->clear();
    const QString database = activeDatabasePath();
    if (!isFile(source) || !isFile(database))
        return false;
    if (isSameFile(source, database))
        return false;
    // A backup whose own log still holds changes is not whole in its file.
    const QString sourcePending = pendingSideFile(source);
    if (!sourcePending.isEmpty()) {
        *error = QStringLiteral("The backup file is still in use: its log holds changes that are not in the "
                                "file:\n")
                 + QDir::toNativeSeparators(sourcePending);
        return false;
    }
    if (!checkDatabaseFile(source, true, error))
        return false;

    if (!closeAndKeepBooks(database, QStringLiteral("restore"), error))
        return false;
    // Replaced in one step: a failed copy leaves the database as it was.
    const auto checkAndLock = [](const QString &path, QString *reason) {
        return checkCopiedBooks(path, reason) && lockNewBook(path, reason);
    };
    if (!FileWriter::copyFile(source, database, error, checkAndLock)) {
        reopenDefaultConnection();
        return false;
    }
    return true;
}

bool deleteActiveDatabase(QString *reason)
{
    QString why;
    QString *error = reason ? reason : &why;
    error->clear();
    const QString database = activeDatabasePath();
    if (!holdsBooks(database))
        return false;

    if (!closeAndKeepBooks(database, QStringLiteral("delete_all"), error))
        return false;
    // An empty file in its place is a new book to the next start, and holds
    // the lock till then.
    if (!FileWriter::writeFile(database, QByteArray(), error, lockNewBook)) {
        reopenDefaultConnection();
        return false;
    }
    return true;
}
