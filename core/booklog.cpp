#include "booklog.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#ifdef ORVIQ_SHARED_SQLITE
#include "connectionrows.h"
#endif

namespace {

// How soon a write-back a read held off is tried again.
constexpr int kRetryMs = 100;

// The write-back of one connection's log: the connection's own wait for a
// lock, given back after each write-back, and the retry after a read.
class LogKeeper
{
public:
    explicit LogKeeper(const QString &connectionName)
        : m_connectionName(connectionName)
    {
        m_retry.setSingleShot(true);
        m_retry.setInterval(kRetryMs);
        QObject::connect(&m_retry, &QTimer::timeout, [this] {
            const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isValid() && db.isOpen() && !writeBackLog(db))
                m_retry.start();
        });
    }

    int busyMs = 0;
    void retryLater() { m_retry.start(); }

private:
    QString m_connectionName;
    QTimer m_retry;
};

LogKeeper *keeperOf(const QString &connectionName)
{
    static QHash<QString, LogKeeper *> keepers;
    LogKeeper *&keeper = keepers[connectionName];
    if (!keeper)
        keeper = new LogKeeper(connectionName);
    return keeper;
}

int busyTimeoutOf(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next() ? q.value(0).toInt() : 0;
}

#ifdef ORVIQ_SHARED_SQLITE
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

int afterCommit(void *context, sqlite3 *connection, const char *schema, int /*pages*/)
{
    auto *keeper = static_cast<LogKeeper *>(context);
    if (!truncateLog(connection, schema, keeper->busyMs))
        keeper->retryLater();
    return SQLITE_OK;
}
#endif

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
    keeper->busyMs = busyTimeoutOf(db);
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = connectionOf(db))
        sqlite3_wal_hook(connection, afterCommit, keeper);
#endif
    if (!writeBackLog(db))
        keeper->retryLater();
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
    const int busyMs = busyTimeoutOf(db);
#ifdef ORVIQ_SHARED_SQLITE
    if (sqlite3 *connection = connectionOf(db))
        return truncateLog(connection, "main", busyMs);
#endif
    // A driver with an SQLite of its own: the same steps in SQL.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout = 0")))
        return false;
    const bool done = q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && q.next() && q.value(0).toInt() == 0;
    q.finish();
    q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyMs));
    return done;
}
