#include "transaction.h"

#include <QDebug>
#include <QSqlError>

DbTransaction::DbTransaction(QSqlDatabase db, const QString &logContext)
    : m_db(db)
    , m_logContext(logContext)
{
    m_begun = m_db.transaction();
    m_open = m_begun;
    if (!m_begun)
        m_beginError = m_db.lastError().text();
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
    if (!m_db.rollback())
        qWarning() << qPrintable(m_logContext + QStringLiteral(" rollback failed:"))
                   << m_db.lastError().text();
}
