#include "transaction.h"

#include "booklog.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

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
#ifndef ORVIQ_SHARED_SQLITE
        // Where SQLite tells of no commit, each posting writes its log back.
        writeBackLog(m_db);
#endif
        return true;
    }
    if (errorText)
        *errorText = m_db.lastError().text();
    rollback();
    return false;
}

void DbTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_db.rollback()) {
        // A save refused for want of room leaves its pages in the log: their
        // room is given back.
        writeBackLog(m_db);
        return;
    }
    // SQLite ends a transaction itself on some errors (a full disk among
    // them): nothing is left to roll back then.
    const QString why = m_db.lastError().text();
    if (why.contains(QLatin1String("no transaction is active")))
        return;
    qWarning() << qPrintable(m_logContext + QStringLiteral(" rollback failed:")) << why;
}
