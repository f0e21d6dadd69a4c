/*
 * Holds the customer or supplier rows behind a register table and hands a view their text, colours
 * and fonts. Rows arrive either whole through setRows or as a first page through setFirstRows,
 * after which fetchMore and sort read on through the callbacks given with that page. m_ended tells
 * whether rows remain to be read, and m_readColumn names the column whose order the reading
 * follows, or is -1 when there is none. A sort is first tried by reading pages in the new order;
 * failing that, the remaining rows are read and sorted in memory. Both ways compare rows with
 * rowLess, so they agree on which rows are alike.
 */
#include "partylistmodel.h"

#include "books/money.h"

#include <QBrush>
#include <QColor>
#include <QDebug>
#include <QFont>

#include <algorithm>
#include <limits>

namespace {

QFont semiBold(int pointSize)
{
    QFont font(QStringLiteral("Segoe UI"), pointSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Spaces around the type and its case do not matter: " b2b " counts as business.
bool isBusiness(const QString &type)
{
    return type.trimmed().compare(QLatin1String("B2B"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The position in fields is the column number, so fields must follow the order of headers: cell
// and lessThan look a column up here without a range check.
PartyListModel::PartyListModel(const QStringList &headers, const QVector<PartyField> &fields,
                               QObject *parent)
    : DatabaseSortedModel<SortedRowsModel>(headers, parent)
    , m_fields(fields)
{
}

// Takes a complete list. The callbacks are dropped, and with m_ended true and m_readColumn at -1
// nothing more is fetched and every later sort is done in memory.
void PartyListModel::setRows(QVector<PartyListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_reader = {};
    m_sorted = {};
    m_runs = {};
    m_ended = true;
    m_readColumn = -1;
    m_tieOrder.clear();
    m_wholeOrder = {};
    rowsReplaced(int(m_rows.size()));
    endResetModel();
}

// Takes a first page already in the order the model was last sorted by; the rows are not sorted
// here. The sort state is therefore looked up before anything is replaced.
void PartyListModel::setFirstRows(QVector<PartyListRow> rows, bool ended, PartyRowsReader reader,
                                  PartySortedReader sorted, PartyWholeOrder wholeOrder, PartyRunProbe runs)
{
    Qt::SortOrder order = Qt::DescendingOrder;
    const bool byId = sortedById(&order);
    PartyField field = PartyField::Id;
    // Without a whole order to settle rows alike under the column, the page is not taken as sorted
    // by it, and m_readColumn stays -1.
    const bool byColumn = !byId && wholeOrder && sortedByColumn(&field, &order);
    beginResetModel();
    m_rows = std::move(rows);
    m_reader = std::move(reader);
    m_sorted = std::move(sorted);
    m_runs = std::move(runs);
    // readOn calls m_reader unchecked, so a missing reader has to count as the end of the list.
    m_ended = ended || !m_reader;
    m_readColumn = -1;
    m_tieOrder.clear();
    m_wholeOrder = {};
    if (byId || byColumn) {
        rowsInOrder(int(m_rows.size()), lastSortColumn(), order);
        m_readColumn = lastSortColumn();
        // Decides between rows alike only when sorting from an id order; after a read by another
        // column m_wholeOrder does so and this flag is passed over.
        m_idAscending = order == Qt::AscendingOrder;
        if (byColumn)
            m_wholeOrder = std::move(wholeOrder);
    } else {
        rowsReplaced(int(m_rows.size()));
    }
    endResetModel();
}

// Writes the order only when it returns true; the caller's value stands otherwise. sortedByColumn
// does the same.
bool PartyListModel::sortedById(Qt::SortOrder *order) const
{
    const int column = lastSortColumn();
    if (column < 0 || column >= m_fields.size() || m_fields.at(column) != PartyField::Id)
        return false;
    *order = lastSortOrder();
    return true;
}

bool PartyListModel::sortedByColumn(PartyField *field, Qt::SortOrder *order) const
{
    const int column = lastSortColumn();
    if (column < 0 || column >= m_fields.size() || m_fields.at(column) == PartyField::Id)
        return false;
    *field = m_fields.at(column);
    *order = lastSortOrder();
    return true;
}

// Only the root has rows to fetch, the list being flat.
bool PartyListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_ended;
}

void PartyListModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        readOn(kPageRows);
}

// Appends the next count rows, or all the rest when count is negative. True also when there was
// nothing left; false only when the reader failed.
bool PartyListModel::readOn(int count)
{
    if (m_ended)
        return true;
    QVector<PartyListRow> rows;
    // The last stored row is the key to go on from, which works only while the stored rows are in
    // the reader's order.
    if (!m_reader(m_rows.isEmpty() ? nullptr : &m_rows.constLast(), count, &rows)) {
        qWarning() << "Party list: more rows could not be read";
        // Ending the list makes canFetchMore false, so a view does not repeat the failing read at
        // each scroll.
        m_ended = true;
        return false;
    }
    // A short page is the last one. A page of exactly count rows leaves the end open, and the next
    // read, finding none, closes it. The reader may also return more than count, to finish a run
    // of alike rows.
    m_ended = count < 0 || rows.size() < count;
    if (rows.isEmpty())
        return true;
    // Read in the order shown, after every row held: shown last.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows += rows;
    // Must stand between beginInsertRows and endInsertRows, with the rows already in m_rows.
    rowsAppended(int(rows.size()));
    endInsertRows();
    return true;
}

void PartyListModel::sort(int column, Qt::SortOrder order)
{
    // Shown as read in this very order (a view may ask for a sort twice):
    // a stable sort leaves the rows as they are.
    if (m_readColumn >= 0 && column == m_readColumn && column == lastSortColumn() && order == lastSortOrder())
        return;
    // This has to come before the read of the rest: once every row is held, sortFromDatabase
    // declines.
    if (sortFromDatabase(column, order))
        return;
    // A sort orders every row from the order shown: the rest are read first.
    readOn(-1);
    SortedRowsModel::sort(column, order);
    // The order now comes from memory, not from a reader, so a later sort cannot build on it.
    m_readColumn = -1;
}

// False means nothing was taken over and the caller must sort in memory. Needs a sorted reader,
// rows still unread and a known order of reading, since the order of alike rows is derived from
// the latter.
bool PartyListModel::sortFromDatabase(int column, Qt::SortOrder order)
{
    // With every row held, sorting them costs less than reading them again.
    if (!m_sorted || m_rows.isEmpty() || m_ended || m_readColumn < 0 || column < 0 || column >= m_fields.size())
        return false;
    const PartyField field = m_fields.at(column);
    // Rows alike under the column keep the order shown, as a stable sort of
    // every row keeps it: by the column read by (unless it is the id or this
    // one), then as its rows alike were kept, then by id. A column already
    // compared decides nothing further down; by id, no two rows are alike.
    const bool byId = field == PartyField::Id;
    QVector<SortStep> tieOrder;
    // Example: a list read by id descending is sorted by State ascending, then by Type descending.
    // The second sort keeps State ascending, then id descending. Sorting by State again keeps Type
    // descending and skips the old State step, as that is now the main column.
    const auto keep = [&tieOrder, field](const SortStep &step) {
        if (step.field != field && std::none_of(tieOrder.cbegin(), tieOrder.cend(), [&step](const SortStep &s) {
                return s.field == step.field;
            }))
            tieOrder << step;
    };
    // lastSortOrder still gives the order being left, because rowsInOrder is not called until take
    // runs.
    if (!byId && m_fields.at(m_readColumn) != PartyField::Id)
        keep({m_fields.at(m_readColumn), lastSortOrder()});
    for (const SortStep &step : std::as_const(m_tieOrder)) {
        if (!byId)
            keep(step);
    }
    const bool idAscending = byId ? order == Qt::AscendingOrder : m_idAscending;
    const PartyWholeOrder wholeOrder = byId ? PartyWholeOrder() : m_wholeOrder;
    const PartyRowsReader reader = sortedReader(field, order, idAscending, tieOrder, wholeOrder);
    Resort<PartyListRow, qint64> resort;
    resort.pageRows = kPageRows;
    resort.shownKey = [this](int row) { return m_rows.at(storedRow(row)).id; };
    resort.keyOf = [](const PartyListRow &row) { return row.id; };
    resort.readOn = [&reader](QVector<PartyListRow> *rows, int count, bool *ended) {
        const qsizetype before = rows->size();
        // A copy, because the reader appends to the same vector and a pointer into it could
        // dangle.
        const PartyListRow last = rows->isEmpty() ? PartyListRow() : rows->constLast();
        if (!reader(rows->isEmpty() ? nullptr : &last, count, rows))
            return false;
        *ended = rows->size() - before < count;
        return true;
    };
    resort.append = [this](QVector<PartyListRow> tail) {
        const int added = int(tail.size());
        m_rows += tail;
        rowsAppended(added);
    };
    // The reader and its order are replaced together with the rows, so that a later readOn goes on
    // from the last row in the same order. The lambdas hold references to locals here and are good
    // only during this call.
    resort.take = [this, &reader, column, order, idAscending, &tieOrder, &wholeOrder](QVector<PartyListRow> rows,
                                                                                    bool ended) {
        m_rows = std::move(rows);
        rowsInOrder(int(m_rows.size()), column, order);
        m_reader = reader;
        m_ended = ended;
        m_readColumn = column;
        m_tieOrder = tieOrder;
        m_idAscending = idAscending;
        m_wholeOrder = wholeOrder;
    };
    return showResorted(resort);
}

PartyRowsReader PartyListModel::sortedReader(PartyField field, Qt::SortOrder order, bool idAscending,
                                             const QVector<SortStep> &tieOrder,
                                             const PartyWholeOrder &wholeOrder) const
{
    const PartySortedReader sorted = m_sorted;
    // With only the id left to decide between alike rows, the sorted reader can give the final
    // order itself. Otherwise each run of alike rows has to be complete before it can be ordered,
    // which readByValue sees to.
    if (tieOrder.isEmpty() && !wholeOrder) {
        return [sorted, field, order, idAscending](const PartyListRow *after, int count, QVector<PartyListRow> *rows) {
            return sorted(field, order, idAscending, after, count, rows);
        };
    }
    return readByValue(sorted, field, order, alikeOrder(field, tieOrder, idAscending, wholeOrder), m_runs);
}

// Gives a function that orders one run of rows alike under field: by the tie steps, then by place
// in the whole order if there is one, else by id.
PartyAlikeOrder PartyListModel::alikeOrder(PartyField field, const QVector<SortStep> &tieOrder, bool idAscending,
                                           const PartyWholeOrder &wholeOrder)
{
    return [field, tieOrder, idAscending, wholeOrder](QVector<PartyListRow>::iterator first,
                                                      QVector<PartyListRow>::iterator last) {
        QHash<qint64, int> places;
        if (wholeOrder) {
            if (!wholeOrder(field, *first, &places))
                return false;
            // A row without a place would be given 0 by the lookup below and sorted wrongly, so
            // the read fails instead.
            for (auto row = first; row != last; ++row) {
                if (!places.contains(row->id))
                    return false;
            }
        }
        std::sort(first, last, [&](const PartyListRow &x, const PartyListRow &y) {
            for (const SortStep &step : tieOrder) {
                // Tested both ways round, since neither being less means this step does not decide
                // and the next one is asked.
                if (rowLess(x, y, step.field))
                    return step.order == Qt::AscendingOrder;
                if (rowLess(y, x, step.field))
                    return step.order == Qt::DescendingOrder;
            }
            if (wholeOrder)
                return places.value(x.id) < places.value(y.id);
            return idAscending ? x.id < y.id : x.id > y.id;
        });
        return true;
    };
}

// Reader for a list whose alike rows follow the whole order alone. The ascending flag passed on
// has no effect when wholeOrder is set.
PartyRowsReader PartyListModel::readInWholeOrder(PartySortedReader sorted, PartyField field, Qt::SortOrder order,
                                                 PartyWholeOrder wholeOrder, PartyRunProbe runs)
{
    return readByValue(std::move(sorted), field, order, alikeOrder(field, {}, true, wholeOrder), std::move(runs));
}

// Builds a reader that never splits a run of alike rows between two calls. The rows are read by
// value and ascending id, then each run is put in its final order.
PartyRowsReader PartyListModel::readByValue(PartySortedReader sorted, PartyField field, Qt::SortOrder order,
                                            PartyAlikeOrder alikeOrder, PartyRunProbe runs)
{
    const auto alike = [field](const PartyListRow &x, const PartyListRow &y) {
        return !rowLess(x, y, field) && !rowLess(y, x, field);
    };
    return [sorted, field, order, alike, alikeOrder, runs](const PartyListRow *after, int count,
                                                           QVector<PartyListRow> *rows) {
        if (count == 0)
            return true;
        PartyListRow past;
        if (after) {
            past = *after;
            // The last row shown need not have the highest id of its value. If ids 4 and 9 share a
            // value and were shown as 9, 4, going on after 4 would read 9 again; the largest
            // possible id passes the whole value.
            past.id = std::numeric_limits<qint64>::max();
        }
        QVector<PartyListRow> read;
        // One row beyond the page shows whether its last value runs on. For a count of 3, values A
        // B B C drop the C and return three rows, while A B B B read further.
        if (!sorted(field, order, true, after ? &past : nullptr, count < 0 ? -1 : count + 1, &read))
            return false;
        if (count > 0 && read.size() > count) {
            if (!alike(read.at(count - 1), read.at(count))) {
                read.removeLast();
            } else {
                // The rest of the rows of the page's last value. A first
                // page whose value runs on past another page is not read so:
                // a value that common makes the list no cheaper by pages.
                for (int pages = 0;; ++pages) {
                    if (!after && pages == 1)
                        return false;
                    // A page of the value's rows after the last: told from
                    // the keys alone, without reading the page.
                    bool runsOn = false;
                    // A probe that fails is no error: the rows are then read to find out.
                    if (!after && runs && runs(field, read.constLast(), kPageRows, &runsOn) && runsOn)
                        return false;
                    // Rows in read are still in id order here, so the last one's own id is the
                    // right key, unlike in the key built above.
                    const PartyListRow last = read.constLast();
                    QVector<PartyListRow> more;
                    if (!sorted(field, order, true, &last, kPageRows, &more))
                        return false;
                    qsizetype same = 0;
                    while (same < more.size() && alike(last, more.at(same)))
                        ++same;
                    // Rows of the next value are left out; the next call reads them again from its
                    // own key.
                    read += more.mid(0, same);
                    if (same < more.size() || more.size() < kPageRows)
                        break;
                }
            }
        }
        // Walks the runs: values A B B C give runs of 1, 2 and 1, and only the middle one needs
        // ordering.
        for (qsizetype first = 0; first < read.size();) {
            qsizetype end = first + 1;
            while (end < read.size() && alike(read.at(first), read.at(end)))
                ++end;
            if (end - first > 1 && !alikeOrder(read.begin() + first, read.begin() + end))
                return false;
            first = end;
        }
        *rows += read;
        return true;
    };
}

// 0 stands for no party: a view row without a stored one, or an id that is not positive.
qint64 PartyListModel::partyIdAt(int viewRow) const
{
    const int stored = storedRow(viewRow);
    return stored < 0 || m_rows.at(stored).id <= 0 ? 0 : m_rows.at(stored).id;
}

// Counts the rows held, so it covers the whole list only when every row has been read.
PartyListCards PartyListModel::cards() const
{
    PartyListCards cards;
    cards.rows = int(m_rows.size());
    for (const PartyListRow &row : m_rows) {
        // Summed as shown: to the paisa.
        const qint64 balance = toPaise(row.balance);
        if (balance > 0)
            cards.totals.due += balance;
        else
            cards.totals.advance -= balance;
        cards.business += isBusiness(row.type) ? 1 : 0;
    }
    return cards;
}

QString PartyListModel::text(const PartyListRow &row, PartyField field)
{
    switch (field) {
    case PartyField::Id:
        return QString::number(row.id);
    case PartyField::Name:
        return row.name;
    case PartyField::Type:
        return row.type;
    case PartyField::Phone:
        return row.phone;
    case PartyField::Gstin:
        return row.gstin;
    case PartyField::State:
        return row.state;
    case PartyField::Address:
        return row.address;
    case PartyField::Balance:
        return formatCurrency(row.balance);
    }
    return QString();
}

// Takes a stored row, not a view row, and so indexes m_rows directly.
QVariant PartyListModel::cell(int storedRow, int column, int role) const
{
    const PartyListRow &row = m_rows.at(storedRow);
    const PartyField field = m_fields.at(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(row, field);
    case Qt::TextAlignmentRole:
        switch (field) {
        case PartyField::Name:
        case PartyField::Address:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case PartyField::Balance:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignCenter);
        }
    case Qt::ForegroundRole:
        switch (field) {
        case PartyField::Type:
            return QBrush(QColor(isBusiness(row.type) ? QStringLiteral("#0369a1") : QStringLiteral("#64748b")));
        case PartyField::Gstin:
            return QBrush(QColor(row.gstin != QLatin1String("URD") ? QStringLiteral("#0f766e")
                                                                   : QStringLiteral("#64748b")));
        case PartyField::Balance:
            // The sign is taken from the paise, as in cards(), so colour and totals agree on what
            // is due.
            if (toPaise(row.balance) > 0)
                return QBrush(QColor(QStringLiteral("#dc2626")));
            if (toPaise(row.balance) < 0)
                return QBrush(QColor(QStringLiteral("#059669")));
            return QBrush(QColor(QStringLiteral("#64748b")));
        default:
            return QVariant();
        }
    case Qt::FontRole:
        switch (field) {
        case PartyField::Name:
            return semiBold(10);
        case PartyField::Type:
            return isBusiness(row.type) ? QVariant(semiBold(9)) : QVariant();
        case PartyField::Gstin:
            return row.gstin != QLatin1String("URD") ? QVariant(semiBold(9)) : QVariant();
        case PartyField::Balance:
            return toPaise(row.balance) != 0 ? QVariant(semiBold(10)) : QVariant();
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

bool PartyListModel::lessThan(int a, int b, int column) const
{
    return rowLess(m_rows.at(a), m_rows.at(b), m_fields.at(column));
}

// Ids and balances compare as numbers, since as text 10 would come before 9. Two rows are alike
// when neither is less, which is what readByValue groups by.
bool PartyListModel::rowLess(const PartyListRow &x, const PartyListRow &y, PartyField field)
{
    if (field == PartyField::Id)
        return x.id < y.id;
    if (field == PartyField::Balance)
        return x.balance < y.balance;
    return textLess(text(x, field), text(y, field));
}
