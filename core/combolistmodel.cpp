#include "combolistmodel.h"

#include <QComboBox>

ComboListModel::ComboListModel(QObject *parent, int extraRole)
    : QAbstractListModel(parent)
    , m_extraRole(extraRole)
{
}

void ComboListModel::append(const QString &text, const QVariant &data, const QVariant &extra)
{
    m_rows.append({QVariant(text), data, extra, {}});
}

int ComboListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ComboListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() != 0)
        return QVariant();
    const Row &row = m_rows.at(index.row());
    // As a QStandardItem keeps them: edit and display are one value.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row.text;
    if (role == Qt::UserRole)
        return row.data;
    if (role == m_extraRole)
        return row.extra;
    return row.others.value(role);
}

bool ComboListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() != 0)
        return false;
    Row &row = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        row.text = value;
    else if (role == Qt::UserRole)
        row.data = value;
    else if (role == m_extraRole)
        row.extra = value;
    else if (value.isValid())
        row.others.insert(role, value);
    else
        row.others.remove(role);
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags ComboListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QAbstractListModel::flags(index);
    // A QStandardItem's own flags.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled;
}

bool ComboListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > m_rows.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_rows.insert(row, count, Row());
    endInsertRows();
    return true;
}

bool ComboListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_rows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

void replaceComboItems(QComboBox *combo, ComboListModel *model)
{
    model->setParent(combo);
    // The list the combo made is deleted with the change.
    combo->setModel(model);
}
