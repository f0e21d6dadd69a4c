/*
 * Judges whether an SQLite file is sound. readBookHeader() reads the first 100 bytes as a plain
 * file and finds wrong, damaged or cut-short files without opening a database. checkBook() runs
 * SQLite's own check on a connection, and checkBookFile() does so through a read-only connection
 * of its own. A CheckStop lets another thread end a running check: both sides share its Running
 * state, where a mutex guards the connection and an atomic flag carries the request.
 */
#include "bookcheck.h"

#include "core/schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <mutex>

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

namespace {

// The length is given because the text ends in a zero byte that belongs to the signature and that
// a plain C string would lose.
const QByteArray kSqliteHeader("SQLite format 3\0", 16);

std::atomic<int> g_checkPauseMs{0};

} // namespace

// Bytes 0x10 0x00 give 4096. A range outside the data gives 0, which a caller can't tell from a
// stored 0. `size` may be 4 at most, or the upper bytes are shifted out.
quint32 bigEndianAt(const QByteArray &bytes, int at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return 0;
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// SQLite's extended codes hold the main code in the low byte: 267 gives 11, a corrupt database. An
// error without a numeric code gives 0.
int SqliteCode::of(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number ? (code & 0xff) : 0;
}

bool SqliteCode::isDamage(const QSqlError &error)
{
    const int code = of(error);
    return code == Corrupt || code == NotADatabase;
}

QString SqliteCode::words(const QSqlError &error)
{
    const QString own = error.databaseText();
    return own.isEmpty() ? error.text() : own;
}

// Stops at the first problem and returns what it has read so far, so `problem` must be looked at
// before the other fields.
BookHeader readBookHeader(const QString &path)
{
    BookHeader header;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        header.problem = file.errorString();
        return header;
    }
    header.fileSize = file.size();
    if (header.fileSize == 0) {
        header.problem = QStringLiteral("The file is empty.");
        return header;
    }
    header.bytes = file.read(100);
    const QByteArray &bytes = header.bytes;
    // Comes before the length test, so a short file of another kind is called no database, not a
    // cut-short one.
    if (!bytes.startsWith(kSqliteHeader)) {
        header.problem = QStringLiteral("The file is not an SQLite database: it does not begin as one.");
        return header;
    }
    if (bytes.size() < 100) {
        header.problem = QStringLiteral("The file is cut short: it ends inside the database's first bytes.");
        return header;
    }
    // The field has two bytes, too few for 65536, so the format writes that size as 1.
    const quint32 size = bigEndianAt(bytes, 16, 2);
    header.pageSize = size == 1 ? 65536 : size;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 1000 & 999 is
    // 992. Turning away small sizes also keeps zero out of the division below.
    if (header.pageSize < 512 || (header.pageSize & (header.pageSize - 1)) != 0) {
        header.problem = QStringLiteral("The file's header is damaged: it names no size of page a database has.");
        return header;
    }
    header.reservedBytes = quint8(bytes.at(20));
    header.writeAheadLog = bytes.at(18) == 2;
    const quint32 encoding = bigEndianAt(bytes, 56, 4);
    header.encoding = encoding >= 1 && encoding <= 3 ? quint8(encoding) : 1;
    // The page count is the header's own where it was written with the
    // change it counts (bytes 24 and 92 agree).
    const quint32 counted = bigEndianAt(bytes, 28, 4);
    const quint32 inFile = quint32(header.fileSize / header.pageSize);
    const bool current = counted > 0 && bigEndianAt(bytes, 24, 4) == bigEndianAt(bytes, 92, 4);
    // The 64-bit product keeps large books from overflowing. With pages of 4096 and a count of 10,
    // a file of 36864 bytes falls short of 40960. A longer file passes.
    if (current && header.fileSize < qint64(header.pageSize) * counted) {
        header.problem = QStringLiteral("The file is cut short: it holds %1 of the %2 bytes the database has, so it "
                                        "was not copied whole.")
                             .arg(header.fileSize)
                             .arg(qint64(header.pageSize) * counted);
        return header;
    }
    header.pages = current ? counted : inFile;
    return header;
}

// The random name lets several of these exist at once. Qt allows a connection to be used only in
// the thread that made it.
OwnConnection::OwnConnection(const QString &path, const QString &options)
    : m_name(QStringLiteral("orviq_own_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!options.isEmpty())
        db.setConnectOptions(options);
    m_open = db.open();
    if (!m_open)
        m_openError = db.lastError();
}

OwnConnection::~OwnConnection()
{
    {
        // The inner block drops this handle before the connection is removed, as Qt requires.
        // Handles taken from db() must be gone by then too.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase OwnConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

// `stopped` is atomic because the progress handler reads it without the mutex. `connection` is
// touched only under the mutex and is set only while a check runs.
struct CheckStop::Running
{
    std::mutex mutex;
    std::atomic<bool> stopped{false};
#ifdef ORVIQ_SHARED_SQLITE
    sqlite3 *connection = nullptr;
#endif
};

CheckStop::CheckStop()
    : m_running(new Running)
{
}

CheckStop::~CheckStop() = default;

// May be called from another thread. The lock keeps checkBook() from letting go of the connection
// between the test and the interrupt. Nothing here clears the flag, so a later check given the
// same CheckStop stops as well.
void CheckStop::stop()
{
    const std::lock_guard<std::mutex> hold(m_running->mutex);
    m_running->stopped = true;
#ifdef ORVIQ_SHARED_SQLITE
    if (m_running->connection)
        sqlite3_interrupt(m_running->connection);
#endif
}

bool CheckStop::stopped() const
{
    return m_running->stopped.load();
}

int mostFindings()
{
    return 1000000;
}

// The pause falls between announcing the connection and starting the statement, which gives a test
// time to call stop() in that gap.
void setCheckPauseForTest(int ms)
{
    g_checkPauseMs.store(ms);
}

// `stop` may be null. When the check can't be read for a reason other than damage, `outcome` keeps
// its initial value and `error` tells why.
BookCheck checkBook(QSqlDatabase db, CheckDepth depth, const QString &schema, CheckStop *stop)
{
    BookCheck check;
    const QString pragma = depth == CheckDepth::Quick ? QStringLiteral("quick_check") : QStringLiteral("integrity_check");
    const QString on = schema.isEmpty() ? QString() : quotedIdentifier(schema) + QLatin1Char('.');
    // SQLite stops at the most findings it is asked for: one more than a
    // check may give is never asked, so fewer read means all were.
    const QString sql = QStringLiteral("PRAGMA %1%2(%3)").arg(on, pragma).arg(mostFindings());
    CheckStop::Running *running = stop ? stop->running() : nullptr;
    if (running) {
        const std::lock_guard<std::mutex> hold(running->mutex);
#ifdef ORVIQ_SHARED_SQLITE
        running->connection = connectionOf(db);
        // SQLite forgets an interrupt that comes before a statement starts:
        // the statement itself asks whether to stop.
        if (running->connection) {
            // SQLite calls this about every 1000 steps of its virtual machine, and a result other
            // than 0 ends the statement. A connection has one such handler, so one set by the
            // caller is replaced here and not put back.
            sqlite3_progress_handler(
                running->connection, 1000,
                [](void *r) { return static_cast<CheckStop::Running *>(r)->stopped.load() ? 1 : 0; }, running);
        }
#endif
    }
    if (running && g_checkPauseMs.load() > 0)
        QThread::msleep(g_checkPauseMs.load());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool ran = !(running && running->stopped) && q.exec(sql);
    bool read = ran;
    if (ran) {
        while (q.next()) {
            // One row can hold several lines. The heading that names the database and the "ok" of
            // a sound book are not findings.
            for (const QString &line : q.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (!line.startsWith(QLatin1String("*** in database")) && line != QLatin1String("ok"))
                    check.findings << line;
            }
        }
        // next() returns false at the end and on an error alike; only the error tells them apart.
        read = !q.lastError().isValid();
    }
    if (!read)
        check.error = q.lastError();
    // A check that SQLite stops on the damage it meets has found damage,
    // though not all of it.
    const bool stoppedOnDamage = !read && SqliteCode::isDamage(check.error);
    // Clears the query's error, so this must come after the error has been copied.
    q.finish();
    // Takes the handler off and forgets the connection, so that a later stop() can't interrupt
    // other work on it.
    if (running) {
        const std::lock_guard<std::mutex> hold(running->mutex);
#ifdef ORVIQ_SHARED_SQLITE
        if (running->connection)
            sqlite3_progress_handler(running->connection, 0, nullptr, nullptr);
        running->connection = nullptr;
#endif
        // A stop wins over whatever was found: a partial list would pass for a result.
        if (running->stopped) {
            check.outcome = BookCheck::Outcome::Stopped;
            check.findings.clear();
            return check;
        }
    }
    if (stoppedOnDamage) {
        check.findings << check.error.databaseText();
        check.outcome = BookCheck::Outcome::Damaged;
        return check;
    }
    // A busy file or a failed read says nothing about the book, so the findings gathered so far
    // are dropped.
    if (!read) {
        check.findings.clear();
        return check;
    }
    // A list as long as the limit may have been cut off there, so it doesn't count as complete.
    check.allRead = check.findings.size() < mostFindings();
    check.outcome = check.findings.isEmpty() ? BookCheck::Outcome::Whole : BookCheck::Outcome::Damaged;
    return check;
}

// Opening read-only also means that a missing file is an error and is not created. With `busyMs`
// at 0 or below, the driver's own waiting time for a locked file applies.
BookCheck checkBookFile(const QString &path, CheckDepth depth, CheckStop *stop, int busyMs)
{
    QString options = QStringLiteral("QSQLITE_OPEN_READONLY");
    if (busyMs > 0)
        options += QStringLiteral(";QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs);
    OwnConnection own(path, options);
    if (!own.isOpen()) {
        BookCheck check;
        check.error = own.openError();
        return check;
    }
    return checkBook(own.db(), depth, QString(), stop);
}
