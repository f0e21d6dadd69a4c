#include "databasefiles.h"

#include "app/booklock.h"
#include "app/bookmend.h"
#include "app/startup.h"
#include "core/booklog.h"
#include "core/clock.h"
#include "core/diskspace.h"
#include "core/filewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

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

// The running program's lock taken on the new file before it takes the
// book's place: no other copy starts on the book meanwhile.
bool lockNewBook(const QString &path, QString *reason)
{
    BookLock *lock = BookLock::current();
    return !lock || lock->takeAlso(path, reason);
}

// A safety copy never overwrites an earlier one.
bool writeSafetyCopy(const QString &database, const QString &safetyPath, QString *reason)
{
    if (QFileInfo::exists(safetyPath))
        return false;
    return copyBooks(database, safetyPath, reason);
}

// After a failed restore or delete-all the file is unchanged: let the program
// go on working with it.
void reopenDefaultConnection()
{
    QSqlDatabase db = QSqlDatabase::database(defaultConnectionName(), false);
    if (db.isValid() && !db.isOpen() && db.open() && keepsWriteAheadLog(db))
        useWriteAheadLog(db);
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

void removeSideFiles(const QString &database)
{
    QFile::remove(database + QStringLiteral("-wal"));
    QFile::remove(database + QStringLiteral("-shm"));
    QFile::remove(database + QStringLiteral("-journal"));
}

std::function<void()> &beforeBooksReplaced()
{
    static std::function<void()> call;
    return call;
}

// The books' connections closed, every change in the file itself: false,
// with the reason and the connection open again, where the log could not
// be taken into the file.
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

} // namespace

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

bool quickCheck(QSqlDatabase db, QString *problems)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        if (problems)
            *problems = q.lastError().text();
        return false;
    }
    QStringList found;
    while (q.next() && found.size() < 5)
        found << q.value(0).toString();
    if (found == QStringList{QStringLiteral("ok")})
        return true;
    if (problems)
        *problems = found.isEmpty() ? QStringLiteral("The integrity check gave no answer.")
                                    : found.join(QLatin1Char('\n'));
    return false;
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

namespace {

quint32 bigEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// What the first bytes of a file tell of it as an SQLite database: empty
// when they are those of a whole one.
QString headerProblem(QFile &file)
{
    const qint64 size = file.size();
    if (size == 0)
        return QStringLiteral("The file is empty.");
    const QByteArray header = file.read(100);
    if (!header.startsWith(kSqliteHeader))
        return QStringLiteral("The file is not an SQLite database: it does not begin as one.");
    if (header.size() < 100)
        return QStringLiteral("The file is cut short: it ends inside the database's first bytes.");
    // The page count is the header's own where it was written with the
    // change it counts (bytes 24 and 92 agree).
    const quint32 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("The file's header is damaged: it names no size of page a database has.");
    const quint32 pages = bigEndian(header, 28, 4);
    if (pages > 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4)
        && size < qint64(pageSize) * pages) {
        return QStringLiteral("The file is cut short: it holds %1 of the %2 bytes the database has, so it "
                              "was not copied whole.")
            .arg(size)
            .arg(qint64(pageSize) * pages);
    }
    return QString();
}

} // namespace

bool checkDatabaseFile(const QString &path, bool coreTables, QString *reason)
{
    QString why;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            why = file.errorString();
        else
            why = headerProblem(file);
    }

    const QString name = QStringLiteral("orviq_file_check_")
                         + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (why.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            QString problems;
            QStringList lost;
            if (!quickCheck(db, &problems)) {
                // A core table that lost a column is named as such, also where
                // an index of the lost column keeps SQLite from its schema.
                QSqlQuery q(db);
                if (coreTables && q.exec(QStringLiteral("PRAGMA writable_schema = ON")))
                    lost = lostCoreColumns(db);
                why = lost.isEmpty() ? QStringLiteral("The database failed its integrity check:\n") + problems
                                     : lost.join(QLatin1Char('\n'));
            } else if (coreTables) {
                // Another program's database is healthy too: only a file that
                // holds every core table can be the company's books.
                const QStringList missing = missingCoreTables(db);
                lost = lostCoreColumns(db);
                if (!missing.isEmpty())
                    why = QStringLiteral("The file does not hold the Orvi-Q tables: it lacks %1.")
                              .arg(missing.join(QStringLiteral(", ")));
                else if (!lost.isEmpty())
                    why = lost.join(QLatin1Char('\n'));
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (reason)
        *reason = why;
    return why.isEmpty();
}

bool isValidDatabaseBackup(const QString &path)
{
    return QFileInfo(path).isFile() && checkDatabaseFile(path, true, nullptr);
}

QString logHeldTitle()
{
    return QStringLiteral("Disk Full");
}

QString logHeldText(const QString &logPath, bool closing)
{
    const QString log = QDir::toNativeSeparators(logPath);
    if (closing) {
        return QStringLiteral("The disk is still full: the latest entries are not in the database file yet but in "
                              "its log beside it:\n\n%1\n\nKeep that file beside the database file (copy both "
                              "together) until space is freed on the disk; Orvi-Q writes the entries into the "
                              "database file at its next start.")
            .arg(log);
    }
    return QStringLiteral("The disk is full, so Orvi-Q could not write the latest entries into the database file: "
                          "they are kept in its log beside it:\n\n%1\n\nKeep that file beside the database file "
                          "until space is freed on the disk; Orvi-Q then writes the entries into the database file "
                          "by itself. Until then a copy of the database file alone lacks them.")
        .arg(log);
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
                         .arg(megabytesText(needed), megabytesText(free));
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
    QString problems;
    if (db.isValid() && db.isOpen() && !quickCheck(db, &problems))
        *error = QStringLiteral("The active database is damaged:\n") + problems;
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

    const QString safetyPath =
        database + QStringLiteral(".before_restore_") + backupTimestamp() + QStringLiteral(".db");

    if (!closeTheBooks(database, error))
        return false;

    if (!writeSafetyCopy(database, safetyPath, error)) {
        reopenDefaultConnection();
        return false;
    }
    removeSideFiles(database);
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

    const QString safetyPath = database + QStringLiteral(".before_delete_all_") + backupTimestamp()
                               + QStringLiteral(".db");

    if (!closeTheBooks(database, error))
        return false;

    if (!writeSafetyCopy(database, safetyPath, error)) {
        reopenDefaultConnection();
        return false;
    }
    removeSideFiles(database);
    // An empty file in its place is a new book to the next start, and holds
    // the lock till then.
    if (!FileWriter::writeFile(database, QByteArray(), error, lockNewBook)) {
        reopenDefaultConnection();
        return false;
    }
    return true;
}

BookMend rebuildActiveBookFromRows()
{
    BookMend mend;
    const QString database = activeDatabasePath();
    if (!isFile(database))
        return mend;
    // The new file beside the book takes about as much room as the book.
    if (!roomBesideBook(database, QFileInfo(database).size() + 4 * 1024 * 1024, &mend))
        return mend;
    if (!closeTheBooks(database, &mend.reason))
        return mend;
    removeSideFiles(database);
    if (!keepBookBeforeMend(database, &mend, false)) {
        reopenDefaultConnection();
        return mend;
    }
    const auto produce = [&database, &mend](const QString &temporary, QString *why) {
        const bool made = makeBookAgainFromRows(database, temporary, &mend);
        *why = mend.reason;
        return made;
    };
    QString why;
    if (!FileWriter::produceFile(database, produce, &why, lockNewBook)) {
        // Nothing changed: the book is the file it was.
        QFile::remove(mend.keptFile);
        mend.keptFile.clear();
        if (mend.outcome == BookMend::Outcome::Mended)
            mend.outcome = BookMend::Outcome::Failed;
        if (mend.reason.isEmpty())
            mend.reason = why;
        reopenDefaultConnection();
        return mend;
    }
    return mend;
}
