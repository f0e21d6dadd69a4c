/*
 * Keeps the rows of a report list in memory and answers a view's questions about them cell by
 * cell. setRows puts new rows in inside a model reset, and data then joins each cell with the look
 * of its column. sort moves the held rows themselves, so a row number is the place shown and the
 * order before the sort is not kept. Persistent indexes are moved along with their rows, so a
 * selection stays on the entries it was on.
 */
#include "reporttablemodel.h"

#include "core/sortvalue.h"

#include <algorithm>
#include <numeric>

namespace {

// One blank cell, static so that cellOf and cell can return a reference to it that outlives the
// call.
const ReportCell &emptyCell()
{
    static const ReportCell cell;
    return cell;
}

// A row may hold fewer cells than there are headers; the ones it lacks read as blank. The column
// must not be negative, which both callers check first.
const ReportCell &cellOf(const ReportRow &row, int column)
{
    return column < row.size() ? row.at(column) : emptyCell();
}

} // namespace

ReportTableModel::ReportTableModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
    , m_looks(headers.size())
{
}

void ReportTableModel::setColumnLook(int column, const ColumnLook &look)
{
    if (column < 0 || column >= m_looks.size())
        return;
    m_looks[column] = look;
    // Without rows there is no index to name, so nothing is announced; a view reads the new look
    // when rows arrive.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, column), index(int(m_rows.size()) - 1, column));
}

ReportTableModel::ColumnLook ReportTableModel::columnLook(int column) const
{
    return m_looks.value(column);
}

void ReportTableModel::setRows(QVector<ReportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ReportTableModel::clear()
{
    setRows({});
}

const ReportCell &ReportTableModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return emptyCell();
    return cellOf(m_rows.at(row), column);
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const ReportCell &c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case SortRole:
        return c.sortValue;
    case Qt::TextAlignmentRole:
        return int(m_looks.value(index.column()).alignment);
    case Qt::ForegroundRole: {
        // The cell's own colour goes before the column's. When neither is valid the answer is
        // empty and the view uses its own.
        const QColor colour = c.foreground.isValid() ? c.foreground : m_looks.value(index.column()).foreground;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::FontRole: {
        const ColumnLook look = m_looks.value(index.column());
        return look.hasFont ? QVariant(look.font) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ReportTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ReportTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_headers.size() || m_rows.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The same order as a table cell of its own: values where both have one
    // (numbers by value, else as text), else the shown texts. Each row's key
    // is read once.
    struct Key
    {
        const ReportCell *cell = nullptr;
        bool valued = false;
        bool number = false;
        double value = 0;
        QString valueText;
    };
    QVector<Key> keys(m_rows.size());
    bool mixed = false; // a value that is no number: values compare as text
    for (int r = 0; r < keys.size(); ++r) {
        Key &k = keys[r];
        k.cell = &cellOf(m_rows.at(r), column);
        k.valued = k.cell->sortValue.isValid();
        k.number = k.valued && isNumericSortValue(k.cell->sortValue);
        if (k.number)
            k.value = k.cell->sortValue.toDouble();
        // One text value is enough to give every valued cell a text key. With the values 9, 10 and
        // "n/a", 9 and 10 still compare as numbers, while 10 and "n/a" compare as texts.
        mixed = mixed || (k.valued && !k.number);
    }
    if (mixed) {
        for (Key &k : keys)
            if (k.valued)
                k.valueText = k.cell->sortValue.toString();
    }
    auto less = [&keys](int a, int b) {
        const Key &left = keys.at(a);
        const Key &right = keys.at(b);
        if (left.valued && right.valued) {
            if (left.number && right.number)
                return left.value < right.value;
            return left.valueText < right.valueText;
        }
        return left.cell->text < right.cell->text;
    };
    QVector<int> rows(m_rows.size());
    // Row numbers are sorted instead of rows, because keys is looked up by the row's old number.
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        // Descending swaps the two sides instead of negating the result: equal keys then stay
        // equal, and the stable sort leaves them in their order.
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    QVector<ReportRow> sorted;
    sorted.reserve(m_rows.size());
    QVector<int> newRowOf(m_rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // Each old row number occurs once in rows, so no row is moved out twice. newRowOf is the
        // way back: with rows 2, 0, 1 it becomes 1, 2, 0, so old row 0 is now row 1.
        sorted.append(std::move(m_rows[rows.at(i)]));
        newRowOf[rows.at(i)] = i;
    }
    keys.clear(); // its cells point into the rows just moved
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf.value(old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
