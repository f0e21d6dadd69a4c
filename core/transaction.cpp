/*
 * Begins a transaction in the constructor and ends it by commit() or rollback(), with m_open
 * telling whether one is left to end. The destructor rolls back too, which does nothing once the
 * transaction has ended. One callback, shared by all guards, hears of a commit or rollback that
 * succeeded.
 */
#include "transaction.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

std::function<void(QSqlDatabase, bool)> &afterEnd()
{
    static std::function<void(QSqlDatabase, bool)> call;
    return call;
}

} // namespace

void DbTransaction::setAfterEnd(const std::function<void(QSqlDatabase db, bool committed)> &call)
{
    afterEnd() = call;
}

DbTransaction::DbTransaction(QSqlDatabase db, const QString &logContext)
    : DbTransaction(db, Deferred, logContext)
{
}

DbTransaction::DbTransaction(QSqlDatabase db, Begin begin, const QString &logContext)
    : m_db(db)
    , m_logContext(logContext)
{
    if (begin == Immediate) {
        // The driver's commit and rollback end it like its own transaction.
        QSqlQuery q(m_db);
        m_begun = m_db.isOpen() && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        // On a closed connection the query never ran, so the reason comes from the connection
        // instead.
        if (!m_begun)
            m_beginError = m_db.isOpen() ? q.lastError().text() : m_db.lastError().text();
    } else {
        m_begun = m_db.transaction();
        if (!m_begun)
            m_beginError = m_db.lastError().text();
    }
    m_open = m_begun;
}

DbTransaction::~DbTransaction()
{
    rollback();
}

bool DbTransaction::commit(QString *errorText)
{
    if (!m_open)
        return false;
    if (m_db.commit()) {
        m_open = false;
        if (afterEnd())
            afterEnd()(m_db, true);
        return true;
    }
    // Read before rollback(), which can replace the connection's last error.
    if (errorText)
        *errorText = m_db.lastError().text();
    rollback();
    return false;
}

void DbTransaction::rollback()
{
    if (!m_open)
        return;
    // Cleared before the attempt, so that the destructor does not try a failed rollback again.
    m_open = false;
    if (m_db.rollback()) {
        if (afterEnd())
            afterEnd()(m_db, false);
        return;
    }
    // SQLite ends a transaction itself on some errors (a full disk among
    // them): nothing is left to roll back then.
    const QString why = m_db.lastError().text();
    if (why.contains(QLatin1String("no transaction is active")))
        return;
    qWarning() << qPrintable(m_logContext + QStringLiteral(" rollback failed:")) << why;
}
