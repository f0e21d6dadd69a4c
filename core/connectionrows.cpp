/*
 * Runs SQL directly on the SQLite connection that a Qt database has open, and reads columns
 * without a QSqlQuery. connectionOf() takes the raw handle from the driver, and a ConnectionRows
 * prepares one statement on it and finalizes it when destroyed. A caller binds values, then walks
 * the rows with next(), optionally after exec() to learn of an error first; reset() readies the
 * statement for another round. A failed prepare leaves a null statement, on which bind() and
 * exec() return false.
 */
#include "connectionrows.h"

#ifdef ORVIQ_SHARED_SQLITE

#include "core/schema.h"

#include <QSqlDriver>

sqlite3 *connectionOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The cast below holds only for a variant that really contains an sqlite3 pointer, so other
    // drivers are turned away by type name.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData() points at the stored pointer, hence the extra level. The connection still
    // belongs to the Qt driver and must not be closed by the caller.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

sqlite3 *bookConnection()
{
    return connectionOf(appDatabase());
}

ConnectionRows::ConnectionRows(sqlite3 *connection, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (!connection
        || sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

ConnectionRows::ConnectionRows(sqlite3 *connection, const QString &sql, int boundInt)
    : ConnectionRows(connection, sql)
{
    // SQLite numbers parameters from 1. A failed bind ends in the same null statement as a failed
    // prepare.
    if (m_statement && sqlite3_bind_int(m_statement, 1, boundInt) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

ConnectionRows::~ConnectionRows()
{
    sqlite3_finalize(m_statement);
}

bool ConnectionRows::bind(int position, const QVariant &value)
{
    if (!m_statement)
        return false;
    int bound = SQLITE_MISUSE;
    if (value.isNull()) {
        bound = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            bound = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
            bound = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // In Qt 6 a variant holding a null QByteArray is not itself null, so the check above
            // lets it through; the text case repeats the check for the same reason.
            if (bytes.isNull()) {
                bound = sqlite3_bind_null(m_statement, position);
                break;
            }
            // SQLITE_TRANSIENT has SQLite copy the bytes, as the local array is gone before the
            // statement runs.
            bound = sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                        SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            if (text.isNull()) {
                bound = sqlite3_bind_null(m_statement, position);
                break;
            }
            // The length is in bytes, not characters: "abc" is passed as 6.
            bound = sqlite3_bind_text16(m_statement, position, text.utf16(), int(text.size() * sizeof(QChar)),
                                        SQLITE_TRANSIENT);
            break;
        }
        }
    }
    return bound == SQLITE_OK;
}

bool ConnectionRows::exec()
{
    if (!m_statement)
        return false;
    // This already stands on the first row, so the flag tells next() to report it rather than step
    // past it. With three rows, next() after exec() is true three times, then false.
    m_step = sqlite3_step(m_statement);
    m_stepped = true;
    return m_step == SQLITE_ROW || m_step == SQLITE_DONE;
}

void ConnectionRows::reset()
{
    if (!m_statement)
        return;
    // SQLite refuses new values on a statement still in progress, and a reset alone keeps the old
    // ones, so both calls are needed.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    m_step = SQLITE_DONE;
    m_stepped = false;
}

bool ConnectionRows::next()
{
    if (m_stepped)
        m_stepped = false;
    else
        m_step = sqlite3_step(m_statement);
    return m_step == SQLITE_ROW;
}

bool ConnectionRows::bytes(int i, QByteArrayView *out) const
{
    // The view points into SQLite's own memory and holds only until the statement is stepped,
    // reset or finalized. For a column that is not a blob, NULL included, out is left as it was.
    if (sqlite3_column_type(m_statement, i) != SQLITE_BLOB)
        return false;
    *out = QByteArrayView(static_cast<const char *>(sqlite3_column_blob(m_statement, i)),
                          sqlite3_column_bytes(m_statement, i));
    return true;
}

qint64 ConnectionRows::integer(int i) const
{
    // Other column types go through QVariant's conversion: the text "12" gives 12 and NULL gives
    // 0.
    return sqlite3_column_type(m_statement, i) == SQLITE_INTEGER ? sqlite3_column_int64(m_statement, i)
                                                                 : value(i).toLongLong();
}

double ConnectionRows::real(int i, int type) const
{
    // The caller passes the column's type, so it must be that of the current row, where a column
    // may change type from row to row.
    switch (type) {
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, i);
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_statement, i));
    default:
        return value(i).toDouble();
    }
}

QVariant driverValue(sqlite3_stmt *statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_BLOB:
        // The bytes are copied, so the value outlives the row.
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                          sqlite3_column_bytes(statement, i));
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, i);
    case SQLITE_NULL:
        // A null of type QString: isNull() is true, yet the variant is valid.
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(static_cast<const QChar *>(sqlite3_column_text16(statement, i)),
                       sqlite3_column_bytes16(statement, i) / qsizetype(sizeof(QChar)));
    }
}

QVariant ConnectionRows::value(int i) const
{
    return driverValue(m_statement, i);
}

#endif // ORVIQ_SHARED_SQLITE
