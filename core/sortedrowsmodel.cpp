/*
 * Lays an order over rows that a derived class stores: m_order gives the stored row for each view
 * row, and sorting rearranges only that map. A view's request goes through storedRow to the
 * derived cell(), and sorting asks the derived lessThan(). After its rows change, the derived
 * class calls rowsReplaced, rowsInOrder or rowsAppended, so that the map covers them.
 */
#include "sortedrowsmodel.h"

#include <algorithm>
#include <numeric>

SortedRowsModel::SortedRowsModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
{
}

int SortedRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int SortedRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant SortedRowsModel::data(const QModelIndex &index, int role) const
{
    const int stored = index.isValid() ? storedRow(index.row()) : -1;
    if (stored < 0 || index.column() >= m_headers.size())
        return QVariant();
    return cell(stored, index.column(), role);
}

QVariant SortedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SortedRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

int SortedRowsModel::storedRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < m_order.size() ? m_order.at(viewRow) : -1;
}

void SortedRowsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_headers.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The stored rows are noted before sorting, because an old view row can no longer be traced
    // once m_order has changed.
    const QModelIndexList before = persistentIndexList();
    QVector<int> storedOf;
    storedOf.reserve(before.size());
    for (const QModelIndex &index : before)
        storedOf << storedRow(index.row());

    sortOrder(column, order);

    // Selection and the current cell stay on the rows they were on.
    QVector<int> viewOf(m_order.size());
    // Turns the map round: with m_order 1, 2, 0 the result is 2, 0, 1, so stored row 0 is shown at
    // view row 2.
    for (int row = 0; row < m_order.size(); ++row)
        viewOf[m_order.at(row)] = row;
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i)
        after << (storedOf.at(i) < 0 ? QModelIndex()
                                     : index(viewOf.at(storedOf.at(i)), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SortedRowsModel::sortOrder(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // Both directions start from the order shown, so rows equal in this column keep the order of
    // the sort before. Descending swaps the arguments, which leaves equal rows in place as well.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this, column](int a, int b) { return lessThan(a, b, column); });
    else
        std::stable_sort(m_order.begin(), m_order.end(),
                         [this, column](int a, int b) { return lessThan(b, a, column); });
}

void SortedRowsModel::rowsReplaced(int count)
{
    m_order.resize(count);
    // Starting again from stored order makes ties fall as stored, not as they were shown before
    // the reload.
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortColumn >= 0)
        sortOrder(m_sortColumn, m_sortOrder);
}

void SortedRowsModel::rowsInOrder(int count, int column, Qt::SortOrder order)
{
    m_order.resize(count);
    std::iota(m_order.begin(), m_order.end(), 0);
    // Nothing is sorted here; the sort is remembered so that a later rowsReplaced applies it.
    m_sortColumn = column;
    m_sortOrder = order;
}

void SortedRowsModel::rowsAppended(int count)
{
    const int first = int(m_order.size());
    m_order.resize(first + count);
    // With three rows held and two added, the map gains 3 and 4; the rows stay last until the next
    // sort.
    std::iota(m_order.begin() + first, m_order.end(), first);
}
