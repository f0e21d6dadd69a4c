#ifndef NEWESTFIRST_H
#define NEWESTFIRST_H

#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QSqlQuery;

// Reads a register newest first a page at a time, each page beginning below
// the last row of the one before: rows ordered "date DESC, id DESC" (the id
// being the rowid), the rows without a date last. Served from an index on
// the date, a page deep down costs what the first one does and no row is
// read twice.
class NewestFirstCursor
{
public:
    // The statement's names of the date and the id, as its WHERE writes them.
    NewestFirstCursor(QString dateColumn, QString idColumn);

    // Back to the newest row.
    void restart();
    // No more pages (after a failure).
    void finish() { m_phase = Phase::Done; }
    bool atEnd() const { return m_phase == Phase::Done; }

    // What the next page's WHERE adds (joined with AND), and its values,
    // bound by name (":pageDate", ":pageId").
    QString condition() const;
    void bind(QSqlQuery &q) const;

    // After a page: how many rows it gave of the `limit` asked for, and the
    // date and id of its last row. A short page ends the dated rows, then
    // the undated ones.
    void advance(int rows, int limit, const QVariant &lastDate, qint64 lastId);

private:
    enum class Phase { Dated, Undated, Done };
    QString m_date;
    QString m_id;
    Phase m_phase = Phase::Dated;
    bool m_hasLast = false;
    QVariant m_lastDate;
    qint64 m_lastId = 0;
};

// Reads every row a paged model still holds back, so that an export or a
// document made from it has them all.
void fetchAllRows(QAbstractItemModel *model);

#endif // NEWESTFIRST_H
