#include "databasefiles.h"

#include "app/booklock.h"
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
            if (!quickCheck(db, &problems)) {
                why = QStringLiteral("The database failed its integrity check:\n") + problems;
            } else if (coreTables) {
                // Another program's database is healthy too: only a file that
                // holds every core table can be the company's books.
                const QStringList missing = missingCoreTables(db);
                if (!missing.isEmpty())
                    why = QStringLiteral("The file does not hold the Orvi-Q tables: it lacks %1.")
                              .arg(missing.join(QStringLiteral(", ")));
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

namespace {

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

struct SchemaEntry
{
    QString type;
    QString name;
    QString sql;
};

// The text encodings of SQLite's header (bytes 56 to 59), by number.
QString encodingOf(const QByteArray &header)
{
    switch (header.size() >= 60 ? bigEndian(header, 56, 4) : 1) {
    case 2:
        return QStringLiteral("UTF-16le");
    case 3:
        return QStringLiteral("UTF-16be");
    default:
        return QStringLiteral("UTF-8");
    }
}

// The rows of a table copied from the book "old" into the new file, read
// from the table's own pages only, each row under its own rowid.
QString copyRowsSql(QSqlDatabase db, const QString &table, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?, 'old') WHERE hidden = 0"))) {
        *error = q.lastError().text();
        return QString();
    }
    q.addBindValue(table);
    if (!q.exec()) {
        *error = q.lastError().text();
        return QString();
    }
    QStringList columns;
    QSet<QString> lower;
    while (q.next()) {
        columns << quotedName(q.value(0).toString());
        lower.insert(q.value(0).toString().toLower());
    }
    if (columns.isEmpty()) {
        *error = QStringLiteral("The columns of the table %1 could not be read.").arg(table);
        return QString();
    }
    static const QRegularExpression withoutRowid(QStringLiteral("\\bWITHOUT\\s+ROWID\\s*;?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (!withoutRowid.match(sql).hasMatch()) {
        for (const char *alias : {"rowid", "_rowid_", "oid"}) {
            if (!lower.contains(QLatin1String(alias))) {
                columns.prepend(QLatin1String(alias));
                break;
            }
        }
    }
    const QString list = columns.join(QStringLiteral(", "));
    return QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 NOT INDEXED").arg(quotedName(table), list);
}

// Makes at `target` (a new, empty file) the book at `source` again from its
// rows: its tables as defined, every row read from the table's own pages
// and never through an index, then its indexes, views and triggers made
// from their definitions, the header's settings as they were; checked whole
// before it is closed. rowsDamaged tells a table whose rows cannot be read.
bool makeAgainFromRows(const QString &source, const QString &target, QString *error, bool *rowsDamaged)
{
    QByteArray header;
    {
        QFile file(source);
        if (file.open(QIODevice::ReadOnly))
            header = file.read(100);
    }
    const QString name = QStringLiteral("orviq_rebuild_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(target);
        QSqlQuery q(db);
        const auto run = [&q, error](const QString &sql) {
            if (q.exec(sql))
                return true;
            *error = q.lastError().text();
            return false;
        };
        const auto value = [&q, error](const QString &sql, QVariant *out) {
            if (q.exec(sql) && q.next()) {
                *out = q.value(0);
                q.finish();
                return true;
            }
            *error = q.lastError().text();
            return false;
        };
        QVariant pageSize, autoVacuum, userVersion, applicationId;
        QList<SchemaEntry> entries;
        // The new file is only a temporary until it is whole: no journal
        // of its own to leave behind, and its bytes synced once at the end.
        ok = db.open() && run(QStringLiteral("PRAGMA journal_mode = OFF")) && run(QStringLiteral("PRAGMA synchronous = OFF"))
             && run(QStringLiteral("PRAGMA encoding = '%1'").arg(encodingOf(header)));
        if (ok) {
            ok = q.prepare(QStringLiteral("ATTACH DATABASE ? AS old"));
            q.addBindValue(source);
            ok = ok && q.exec();
            if (!ok)
                *error = q.lastError().text();
        }
        ok = ok && value(QStringLiteral("PRAGMA old.page_size"), &pageSize)
             && value(QStringLiteral("PRAGMA old.auto_vacuum"), &autoVacuum)
             && value(QStringLiteral("PRAGMA old.user_version"), &userVersion)
             && value(QStringLiteral("PRAGMA old.application_id"), &applicationId)
             && run(QStringLiteral("PRAGMA main.page_size = %1").arg(pageSize.toInt()))
             && run(QStringLiteral("PRAGMA main.auto_vacuum = %1").arg(autoVacuum.toInt()));
        if (ok && run(QStringLiteral("SELECT type, name, sql FROM old.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"))) {
            while (q.next())
                entries.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
            ok = !q.lastError().isValid();
            if (!ok)
                *error = q.lastError().text();
            q.finish();
        }
        ok = ok && db.transaction();
        // The tables, then their rows, then what is made from the rows.
        QStringList tables;
        for (const SchemaEntry &entry : std::as_const(entries)) {
            if (!ok || entry.type != QLatin1String("table"))
                continue;
            if (entry.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
                *error = QStringLiteral("The table %1 is a virtual table, which Orvi-Q cannot make again.").arg(entry.name);
                ok = false;
                break;
            }
            if (entry.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
                // SQLite makes its own with the tables that need them; the
                // planner's figures are kept, any other of its tables it
                // makes again when asked.
                if (entry.name.compare(QLatin1String("sqlite_stat1"), Qt::CaseInsensitive) == 0) {
                    ok = run(QStringLiteral("CREATE TABLE sqlite_stat1(tbl, idx, stat)"));
                    tables << entry.name;
                }
                continue;
            }
            ok = run(entry.sql);
            tables << entry.name;
        }
        for (const QString &table : std::as_const(tables)) {
            if (!ok)
                break;
            const QString sql = [&] {
                for (const SchemaEntry &entry : std::as_const(entries)) {
                    if (entry.name == table)
                        return entry.sql;
                }
                return QString();
            }();
            const QString copy = copyRowsSql(db, table, sql, error);
            if (copy.isEmpty() || !q.exec(copy)) {
                if (!copy.isEmpty()) {
                    *error = QStringLiteral("The rows of the table %1 cannot be read whole:\n%2")
                                 .arg(table, q.lastError().text());
                    // SQLITE_CORRUPT and SQLITE_NOTADB: the table's pages.
                    const QString code = q.lastError().nativeErrorCode();
                    *rowsDamaged = code == QLatin1String("11") || code == QLatin1String("26");
                }
                ok = false;
            }
        }
        if (ok && std::any_of(entries.cbegin(), entries.cend(), [](const SchemaEntry &e) {
                return e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0;
            })) {
            ok = run(QStringLiteral("DELETE FROM main.sqlite_sequence"))
                 && run(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM "
                                       "old.sqlite_sequence"));
            if (!ok) {
                *error = QStringLiteral("The rows of the table sqlite_sequence cannot be read whole:\n") + *error;
                *rowsDamaged = q.lastError().nativeErrorCode() == QLatin1String("11");
            }
        }
        for (const SchemaEntry &entry : std::as_const(entries)) {
            if (ok && entry.type != QLatin1String("table"))
                ok = run(entry.sql);
        }
        ok = ok && run(QStringLiteral("PRAGMA main.user_version = %1").arg(userVersion.toLongLong()))
             && run(QStringLiteral("PRAGMA main.application_id = %1").arg(applicationId.toLongLong()));
        if (ok && !db.commit()) {
            *error = db.lastError().text();
            ok = false;
        }
        if (!ok && db.isOpen())
            db.rollback();
        q.finish();
        if (db.isOpen())
            q.exec(QStringLiteral("DETACH DATABASE old"));
        if (ok) {
            QString problems;
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == QLatin1String("ok")) {
                q.finish();
            } else {
                q.finish();
                *error = QStringLiteral("The books made again from their rows failed their check.");
                ok = false;
            }
        }
        // The book's own mode of journal, kept in its header.
        if (ok && header.size() > 18 && header.at(18) == 2)
            ok = run(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

bool rebuildActiveBookFromRows(QString *reason, bool *rowsDamaged)
{
    QString why;
    QString *error = reason ? reason : &why;
    bool damaged = false;
    bool *rows = rowsDamaged ? rowsDamaged : &damaged;
    error->clear();
    *rows = false;
    const QString database = activeDatabasePath();
    if (!isFile(database))
        return false;
    // The new file beside the book takes about as much room as the book.
    const qint64 needed = QFileInfo(database).size() + 4 * 1024 * 1024;
    const qint64 free = freeBytesAt(database);
    if (free >= 0 && free < needed) {
        *error = QStringLiteral("Making the books again needs about %1 MB of free space beside them; %2 MB are free.")
                     .arg(megabytesText(needed), megabytesText(free));
        return false;
    }
    if (!closeTheBooks(database, error))
        return false;
    removeSideFiles(database);
    const auto produce = [&database, rows](const QString &temporary, QString *why) {
        return makeAgainFromRows(database, temporary, why, rows);
    };
    if (!FileWriter::produceFile(database, produce, error, lockNewBook)) {
        reopenDefaultConnection();
        return false;
    }
    return true;
}

