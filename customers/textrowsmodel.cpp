/*
 * Serves table cells by calling back into rows that the owner keeps, so the model itself holds
 * only headers, column alignments, a row count and the callbacks. setRows installs a new set
 * inside a model reset. When a view scrolls to the end, it asks canFetchMore and then fetchMore,
 * which passes the new total to extendTo.
 */
#include "textrowsmodel.h"

TextRowsModel::TextRowsModel(const QStringList &headers, const QVector<Qt::Alignment> &alignments,
                             QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
    , m_alignments(alignments)
{
}

void TextRowsModel::setRows(int count, CellText cellText, CellAlignment cellAlignment, MoreRows more)
{
    beginResetModel();
    // Tested before the move below empties cellText; without a text source the count is 0, so
    // data() never calls an empty function.
    m_count = cellText ? count : 0;
    m_cellText = std::move(cellText);
    m_cellAlignment = std::move(cellAlignment);
    // Asks m_cellText, since cellText has been moved from by now.
    m_more = m_cellText ? std::move(more) : MoreRows{};
    endResetModel();
}

void TextRowsModel::clear()
{
    setRows(0, {}, {}, {});
}

bool TextRowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more.available && m_more.fetch && m_more.available();
}

void TextRowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // fetch() returns the new total, not the number of rows added.
    extendTo(m_more.fetch());
}

void TextRowsModel::extendTo(int count)
{
    if (!m_cellText || count <= m_count)
        return;
    // Qt wants the first and last new row, both inclusive: growing from 100 to 150 announces rows
    // 100 to 149.
    beginInsertRows(QModelIndex(), m_count, count - 1);
    m_count = count;
    endInsertRows();
}

int TextRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int TextRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TextRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count || index.column() >= m_headers.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (m_cellAlignment)
            return m_cellAlignment(index.row(), index.column());
        return index.column() < m_alignments.size() ? QVariant(int(m_alignments.at(index.column()))) : QVariant();
    default:
        return QVariant();
    }
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TextRowsModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
