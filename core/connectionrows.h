#ifndef CONNECTIONROWS_H
#define CONNECTIONROWS_H

// Statements run straight on the book's own SQLite connection, where Qt's
// SQLite driver uses the shared SQLite this program links (ORVIQ_SHARED_SQLITE):
// Qt's row cache makes a value of every column of every row and binds a
// value through a QVariant and a name, which costs more than the rest of a
// read or a write of years of rows. Callers keep a QSqlQuery path for a
// book not open that way.

#ifdef ORVIQ_SHARED_SQLITE

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

class QSqlDatabase;

// The SQLite connection of db; null when it is not open through Qt's SQLite
// driver.
sqlite3 *connectionOf(const QSqlDatabase &db);
// The book's.
sqlite3 *bookConnection();

// Column i of a statement's current row as Qt's SQLite driver gives it.
QVariant driverValue(sqlite3_stmt *statement, int i);

// One statement on a connection. Each column read as a QVariant is the value
// Qt's SQLite driver gives.
class ConnectionRows
{
public:
    ConnectionRows(sqlite3 *connection, const QString &sql);
    // The same with its first value bound.
    ConnectionRows(sqlite3 *connection, const QString &sql, int boundInt);
    ~ConnectionRows();
    ConnectionRows(const ConnectionRows &) = delete;
    ConnectionRows &operator=(const ConnectionRows &) = delete;

    bool prepared() const { return m_statement != nullptr; }
    // A value bound at position (from 1) as Qt's driver binds it: a whole
    // number, a double, text, bytes or NULL.
    bool bind(int position, const QVariant &value);
    // As QSqlQuery::exec: false when the first row cannot be fetched (for a
    // write, when it fails).
    bool exec();
    // Ready to run again, its values unbound.
    void reset();
    // The next next() gives the row just read again.
    void hold() { m_stepped = true; }
    // As QSqlQuery::next: a later error ends the rows.
    bool next();

    int type(int i) const { return sqlite3_column_type(m_statement, i); }
    // A column stored as bytes, seen where the row holds them; false for
    // any other kind.
    bool bytes(int i, QByteArrayView *out) const;
    // A whole number as the driver gives it (as QVariant::toLongLong of its
    // value where not stored as one).
    qint64 integer(int i) const;
    // The column as a double, the column's type already asked for: a
    // number taken as it is, anything else as QVariant::toDouble of its
    // value.
    double real(int i, int type) const;
    QVariant value(int i) const;

private:
    sqlite3_stmt *m_statement = nullptr;
    int m_step = SQLITE_DONE;
    bool m_stepped = false;
};

#endif // ORVIQ_SHARED_SQLITE

#endif // CONNECTIONROWS_H
