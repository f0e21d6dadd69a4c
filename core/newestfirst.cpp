/*
 * Builds the WHERE condition for reading a register newest first in pages, and holds the place
 * reached between pages. A page runs from condition() to bind() on the prepared query and then
 * advance(), which must see that page's row count before the next condition is asked for. The
 * phase moves from dated rows to undated ones to done.
 */
#include "newestfirst.h"

#include <QAbstractItemModel>
#include <QSqlQuery>

NewestFirstCursor::NewestFirstCursor(QString dateColumn, QString idColumn)
    : m_date(std::move(dateColumn))
    , m_id(std::move(idColumn))
{
}

void NewestFirstCursor::restart()
{
    m_phase = Phase::Dated;
    m_hasLast = false;
    m_lastDate = QVariant();
    m_lastId = 0;
}

QString NewestFirstCursor::condition() const
{
    switch (m_phase) {
    case Phase::Dated:
        // A row value below the last row's is what the date index seeks to.
        return m_hasLast ? QStringLiteral("(%1, %2) < (:pageDate, :pageId)").arg(m_date, m_id)
                         : m_date + QStringLiteral(" IS NOT NULL");
    case Phase::Undated:
        return m_hasLast ? QStringLiteral("%1 IS NULL AND %2 < :pageId").arg(m_date, m_id)
                         : m_date + QStringLiteral(" IS NULL");
    case Phase::Done:
        break;
    }
    // A false condition, so a statement run after the end gives no rows.
    return QStringLiteral("0");
}

void NewestFirstCursor::bind(QSqlQuery &q) const
{
    if (!m_hasLast)
        return;
    if (m_phase == Phase::Dated)
        q.bindValue(QStringLiteral(":pageDate"), m_lastDate);
    q.bindValue(QStringLiteral(":pageId"), m_lastId);
}

void NewestFirstCursor::advance(int rows, int limit, const QVariant &lastDate, qint64 lastId)
{
    if (m_phase == Phase::Done)
        return;
    if (rows > 0) {
        m_hasLast = true;
        m_lastDate = lastDate;
        m_lastId = lastId;
    }
    if (rows >= limit)
        return;
    // With a limit of 50, a page of 50 keeps the phase and one of 12 ends it. Where the rows end
    // exactly on a full page, the next page gives 0 rows and ends the phase.
    m_phase = m_phase == Phase::Dated ? Phase::Undated : Phase::Done;
    m_hasLast = false;
}

void fetchAllRows(QAbstractItemModel *model)
{
    while (model && model->canFetchMore(QModelIndex())) {
        const int before = model->rowCount();
        model->fetchMore(QModelIndex());
        // A model that gives nothing more despite offering it is at its end.
        if (model->rowCount() == before && model->canFetchMore(QModelIndex()))
            break;
    }
}
