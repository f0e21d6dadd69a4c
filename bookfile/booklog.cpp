#include "booklog.h"

#include "core/diskspace.h"
#include "core/transaction.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

namespace {

// How soon a write-back a read held off is tried again.
constexpr int kRetryMs = 100;
// How often the log beside the book is looked at for saves the file lacks:
// another program's, or those held for room.
constexpr int kWatchMs = 1000;

// What a write-back came to.
enum class WriteBack { Done, Busy, NoRoom };

std::function<void(const QString &)> &whenHeld()
{
    static std::function<void(const QString &)> call;
    return call;
}

int busyTimeoutOf(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : 0;
}

// The write-back of one connection's log: the connection's own wait for a
// lock, given back after each write-back, the retry after a read, and the
// look at the log for what the file lacks.
class LogKeeper
{
public:
    explicit LogKeeper(const QString &connectionName)
        : m_connectionName(connectionName)
    {
        m_retry.setSingleShot(true);
        m_retry.setInterval(kRetryMs);
        QObject::connect(&m_retry, &QTimer::timeout, [this] { look(false); });
        m_watch.setInterval(kWatchMs);
        QObject::connect(&m_watch, &QTimer::timeout, [this] { look(true); });
    }

    int busyMs = 0;

    void keep(QSqlDatabase db)
    {
        busyMs = busyTimeoutOf(db);
        const QString log = logFileOf(db);
        // Another book's log is held for nothing of this one.
        if (log != m_logPath)
            m_held = false;
        m_logPath = log;
        m_watch.start();
    }

    bool held() const { return m_held; }

    // A log held for room is told once, when it begins to be; a write-back
    // a read held off is tried again soon.
    void note(WriteBack outcome)
    {
        if (outcome == WriteBack::Busy) {
            m_retry.start();
            return;
        }
        const bool held = outcome == WriteBack::NoRoom;
        if (held == m_held)
            return;
        m_held = held;
        if (held && whenHeld() && QCoreApplication::instance()) {
            const QString log = m_logPath;
            QTimer::singleShot(0, QCoreApplication::instance(), [log] {
                if (whenHeld())
                    whenHeld()(log);
            });
        }
    }

private:
    void look(bool onlyWhereLogged)
    {
        const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.isValid() || !db.isOpen()) {
            m_watch.stop();
            return;
        }
        if (!onlyWhereLogged || QFileInfo(m_logPath).size() > 0)
            writeBackLog(db);
    }

    QString m_connectionName;
    QString m_logPath;
    bool m_held = false;
    QTimer m_retry;
    QTimer m_watch;
};

QHash<QString, LogKeeper *> &keepers()
{
    static QHash<QString, LogKeeper *> all;
    return all;
}

LogKeeper *keeperOf(const QString &connectionName)
{
    LogKeeper *&keeper = keepers()[connectionName];
    if (!keeper)
        keeper = new LogKeeper(connectionName);
    return keeper;
}

#ifdef ORVIQ_SHARED_SQLITE
qint64 pragmaValue(sqlite3 *connection, const char *schema, const char *pragma)
{
    const QByteArray sql = QByteArray("PRAGMA \"") + schema + "\"." + pragma;
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Room for the file to take its log. Where it must grow (to its pages as
// the connection sees them), the growth is reserved first through SQLite's
// own handle of the file, which the disk refuses where it has no room:
// SQLite's write-back asks for the room too, but goes on without it.
WriteBack roomForLog(sqlite3 *connection, const char *schema)
{
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(connection, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return WriteBack::Busy;
    const qint64 pageSize = pragmaValue(connection, schema, "page_size");
    const qint64 pages = pragmaValue(connection, schema, "page_count");
    if (pageSize <= 0 || pages < 0)
        return WriteBack::Busy;
    sqlite3_int64 needed = pageSize * pages;
    if (needed <= size)
        return WriteBack::Done;
    // The disk's own count first: a reservation it refuses may still take
    // its last free blocks into the file.
    const qint64 free = freeBytesAt(QString::fromUtf8(sqlite3_db_filename(connection, schema)));
    if (free >= 0 && free < needed - size)
        return WriteBack::NoRoom;
    // Reserved in whole pages, so the file's length stays a count of them.
    int chunk = int(pageSize);
    sqlite3_file_control(connection, schema, SQLITE_FCNTL_CHUNK_SIZE, &chunk);
    return sqlite3_file_control(connection, schema, SQLITE_FCNTL_SIZE_HINT, &needed) == SQLITE_OK
               ? WriteBack::Done
               : WriteBack::NoRoom;
}

// A checkpoint that truncates the log, with no wait: a read or a write of
// another connection makes it copy what it can and say busy.
bool truncateLog(sqlite3 *connection, const char *schema, int busyMs)
{
    sqlite3_busy_timeout(connection, 0);
    int logFrames = -1;
    int copied = -1;
    const int rc = sqlite3_wal_checkpoint_v2(connection, schema, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
    sqlite3_busy_timeout(connection, busyMs);
    return rc == SQLITE_OK;
}

WriteBack writeBackOn(sqlite3 *connection, const char *schema, int busyMs, LogKeeper *keeper)
{
    // A transaction of this connection's own keeps the log until it ends.
    WriteBack outcome = sqlite3_get_autocommit(connection) ? roomForLog(connection, schema) : WriteBack::Busy;
    if (outcome == WriteBack::Done && !truncateLog(connection, schema, busyMs))
        outcome = WriteBack::Busy;
    if (keeper)
        keeper->note(outcome);
    // While the log is held, the close leaves it beside the file: SQLite's
    // write-back at the close would stop midway on the full disk too.
    const bool held = keeper ? keeper->held() : outcome == WriteBack::NoRoom;
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, held ? 1 : 0, nullptr);
    return outcome;
}

int afterCommit(void *context, sqlite3 *connection, const char *schema, int /*pages*/)
{
    auto *keeper = static_cast<LogKeeper *>(context);
    writeBackOn(connection, schema, keeper->busyMs, keeper);
    return SQLITE_OK;
}
#endif

// A driver with an SQLite of its own: the same steps in SQL, the room as the
// disk's free bytes tell it (this SQLite reserves none, nor can its close
// be kept from writing back).
WriteBack writeBackInSql(QSqlDatabase db, int busyMs)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size")) || !q.next())
        return WriteBack::Busy;
    const qint64 needed = q.value(0).toLongLong();
    q.finish();
    const QFileInfo file(db.databaseName());
    const qint64 free = needed > file.size() ? freeBytesAt(file.absoluteFilePath()) : -1;
    if (free >= 0 && free < needed - file.size())
        return WriteBack::NoRoom;
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        return WriteBack::Busy;
    const bool done = q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && q.next() && q.value(0).toInt() == 0;
    q.finish();
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyMs));
    return done ? WriteBack::Done : WriteBack::Busy;
}

// Each posting's end writes its log back: SQLite's commit hook does so for
// a commit where the program shares its SQLite; a refused save gives its
// log room back.
[[maybe_unused]] const bool g_postingsWriteBack = [] {
    DbTransaction::setAfterEnd([](QSqlDatabase ended, bool committed) {
#ifdef ORVIQ_SHARED_SQLITE
        if (committed)
            return;
#endif
        Q_UNUSED(committed);
        writeBackLog(ended);
    });
    return true;
}();

} // namespace

bool useWriteAheadLog(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        return false;
    if (q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        q.finish();
        if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next()) {
            qWarning().noquote() << QStringLiteral("Schema: the book's log could not be put in write-ahead mode:")
                                 << q.lastError().text();
            return false;
        }
        if (q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return false;
    }
    q.finish();
    LogKeeper *keeper = keeperOf(db.connectionName());
    keeper->keep(db);

#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = connectionOf(db))
        sqlite3_wal_hook(connection, afterCommit, keeper);
#endif
    writeBackLog(db);
    return true;
}

bool keepsWriteAheadLog(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next()
           && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

bool writeBackLog(QSqlDatabase db)
{
    if (!db.isValid() || !db.isOpen())
        return false;
    LogKeeper *keeper = keepers().value(db.connectionName());
    const int busyMs = busyTimeoutOf(db);
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = connectionOf(db))
        return writeBackOn(connection, "main", busyMs, keeper) == WriteBack::Done;
#endif
    const WriteBack outcome = writeBackInSql(db, busyMs);
    if (keeper)
        keeper->note(outcome);
    return outcome == WriteBack::Done;
}

bool logHeldForRoom(QSqlDatabase db)
{
    const LogKeeper *keeper = keepers().value(db.connectionName());
    return keeper && db.isValid() && db.isOpen() && keeper->held();
}

void setWhenLogHeldForRoom(const std::function<void(const QString &logPath)> &call)
{
    whenHeld() = call;
}

QString logFileOf(const QSqlDatabase &db)
{
    return QFileInfo(db.databaseName()).absoluteFilePath() + QStringLiteral("-wal");
}
