#include "bookopen.h"

#include "bookfile/databasefiles.h"
#include "bookfile/derivedparts.h"
#include "books/coretables.h"
#include "books/indexregistry.h"
#include "core/diskspace.h"
#include "core/filewriter.h"
#include "core/schema.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

const char *const kSchemaProbeSql = R"(
SELECT COUNT(*) FROM sqlite_master
)";

const char *const kTableCountSql = R"(
SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'
)";

QString defaultConnectionName()
{
    return QLatin1String(QSqlDatabase::defaultConnection);
}

// The side files SQLite makes beside a book it opens.
const char *const kSideSuffixes[] = {"-wal", "-shm"};

// Opens the default connection and reads its schema; SQLite's error when
// that fails (the connection closed again).
bool openAndProbe(const QString &path, QSqlError *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    // A posting waits, rather than fails, while start-up's check of the whole
    // file reads it on a connection of its own.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open()) {
        *error = db.lastError();
        return false;
    }
    // SQLite opens any file lazily; reading the schema is what tells a
    // damaged file (or someone else's bytes) from the books, and it writes
    // nothing.
    QSqlQuery probe(db);
    if (probe.exec(QString::fromLatin1(kSchemaProbeSql)) && probe.next())
        return true;
    *error = probe.lastError();
    probe.finish();
    db.close();
    return false;
}

#ifndef Q_OS_WIN
// Whether both names are names of one file on the disk.
bool sameBytes(const QString &a, const QString &b)
{
    struct stat sa;
    struct stat sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
#endif

// The names a killed mend kept of the book that are only second names of
// the book itself: the mend never put a new file in its place.
QStringList removeKeptNamesOfTheBook(const QString &databasePath)
{
    QStringList removed;
#ifndef Q_OS_WIN
    const QFileInfo book(databasePath);
    const QDir folder = book.absoluteDir();
    const QStringList kept = folder.entryList({book.fileName() + QStringLiteral(".before_mend_*.db")}, QDir::Files);
    for (const QString &name : kept) {
        const QString path = folder.filePath(name);
        if (sameBytes(path, databasePath) && QFile::remove(path))
            removed << path;
    }
#else
    Q_UNUSED(databasePath);
#endif
    return removed;
}

} // namespace

qint64 roomToOpen()
{
    return 1024 * 1024;
}

BookOpening openBook(const QString &path)
{
    BookOpening opening;
    // What this open makes beside the book, to be removed where it fails.
    QStringList madeHere;
    for (const char *suffix : kSideSuffixes) {
        if (!QFileInfo::exists(path + QLatin1String(suffix)))
            madeHere << path + QLatin1String(suffix);
    }
    QSqlError error;
    bool opened = openAndProbe(path, &error);
    // A schema that cannot be read: where only the program's own former
    // parts are damaged they are taken out; start-up makes its own indexes
    // again.
    if (!opened && SqliteCode::of(error) == SqliteCode::Corrupt) {
        QSqlDatabase::removeDatabase(defaultConnectionName());
        declareBookParts();
        QStringList refusal;
        if (setAsideDamagedDerivedParts(path, &opening.setAside, &refusal)) {
            opened = openAndProbe(path, &error);
            if (opened)
                qWarning().noquote() << QStringLiteral("Start-up: damaged parts derived from the rows taken out of "
                                                       "the book, to be made again: %1")
                                            .arg(opening.setAside.join(QStringLiteral(", ")));
        } else {
            opening.findings = refusal;
        }
    }
    // A core table without a column every book has had is damaged: given an
    // empty column in its place, every figure of it would read nothing.
    if (opened) {
        const QStringList lost = lostCoreColumns(appDatabase());
        if (lost.isEmpty()) {
            opening.outcome = BookOpening::Outcome::Opened;
            return opening;
        }
        appDatabase().close();
        opening.outcome = BookOpening::Outcome::Damaged;
        opening.findings = lost;
        return opening;
    }
    opening.error = error;
    // A log that holds nothing and an index of it that this open made go;
    // a log with saves in it stays with its book.
    for (const QString &side : std::as_const(madeHere)) {
        if (QFileInfo(side).size() == 0 || side.endsWith(QLatin1String("-shm")))
            QFile::remove(side);
    }
    // A schema SQLite cannot read is a damaged book; a file that is no
    // database at all is not one.
    if (SqliteCode::of(error) == SqliteCode::Corrupt) {
        opening.outcome = BookOpening::Outcome::Damaged;
        return opening;
    }
    if (SqliteCode::of(error) == SqliteCode::NotADatabase)
        return opening;
    opening.folder = QFileInfo(path).absolutePath();
    opening.roomFree = freeBytesAt(path);
    opening.outcome = opening.roomFree >= 0 && opening.roomFree < roomToOpen() ? BookOpening::Outcome::DiskFull
                                                                              : BookOpening::Outcome::Unopened;
    return opening;
}

BookOpening checkOpenedBook(QSqlDatabase db, bool existingFile)
{
    BookOpening opening;
    // A new or empty file has nothing to check: it becomes a new book.
    if (existingFile) {
        const BookCheck check = checkBook(db, CheckDepth::Quick);
        if (check.outcome != BookCheck::Outcome::Whole) {
            opening.outcome = BookOpening::Outcome::Damaged;
            opening.findings = check.findings;
            opening.error = check.error;
            // A check that could not run proves nothing: the book is not
            // taken as whole.
            if (check.outcome == BookCheck::Outcome::NotRun && !SqliteCode::isDamage(check.error))
                opening.outcome = BookOpening::Outcome::Unopened;
            return opening;
        }
    }
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kTableCountSql)) || !q.next()) {
        opening.error = q.lastError();
        opening.outcome = SqliteCode::isDamage(opening.error) ? BookOpening::Outcome::Damaged
                                                              : BookOpening::Outcome::Unopened;
        return opening;
    }
    const bool hasTables = q.value(0).toLongLong() > 0;
    q.finish();
    // Another program's tables are never taken for the books, nor added to.
    if (hasTables && coreTableCount(db) == 0) {
        opening.outcome = BookOpening::Outcome::Foreign;
        return opening;
    }
    opening.outcome = BookOpening::Outcome::Opened;
    return opening;
}

QString writesNotePath(const QString &databasePath)
{
    const QFileInfo book(databasePath);
    return book.absoluteDir().filePath(QLatin1Char('.') + book.fileName() + QStringLiteral(".orviq-writes"));
}

QStringList removeAbandonedCopies(const QString &databasePath)
{
    // Beside the books as they were reached and as they are, in the folder
    // the backups are proposed in, and wherever a write was going on when
    // the program last ended.
    const QString canonical = QFileInfo(databasePath).canonicalFilePath();
    QStringList folders{QFileInfo(databasePath).absolutePath(), QDir::homePath()};
    if (!canonical.isEmpty())
        folders << QFileInfo(canonical).absolutePath();
    const QString note = writesNotePath(databasePath);
    folders << FileWriter::notedFolders(note);
    folders.removeDuplicates();
    QStringList removed;
    for (const QString &folder : std::as_const(folders)) {
        for (const QString &name : FileWriter::removeAbandonedTemporaries(folder))
            removed << QDir(folder).filePath(name);
    }
    QFile::remove(note);
    removed += removeKeptNamesOfTheBook(databasePath);
    if (!removed.isEmpty())
        qInfo().noquote() << QStringLiteral("Start-up: removed what an interrupted copy left: %1")
                                 .arg(removed.join(QStringLiteral(", ")));
    return removed;
}
