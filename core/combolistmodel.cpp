/*
 * Serves a combo's entries from two parts: rows held outright, then a source's rows, read in pages
 * when first looked at. rowAt() turns a row number into a place in either part and reads the page
 * if need be, so data() and setData() treat both alike. Inserting rows, or removing some but not
 * all, first moves the whole source into the held rows, and paging ends there. A second model
 * mirrors a list's texts past its first rows and resets whenever rows come or go in that list.
 */
#include "combolistmodel.h"

#include <QComboBox>
#include <QDebug>

namespace {

// Rows read at a time: a popup's worth several times over, and few
// statements for a walk through every entry.
constexpr int kPageRows = 128;

} // namespace

ComboListModel::ComboListModel(QObject *parent, int extraRole)
    : QAbstractListModel(parent)
    , m_extraRole(extraRole)
{
}

ComboListModel::~ComboListModel() = default;

void ComboListModel::append(const QString &text, const QVariant &data, const QVariant &extra)
{
    // No row signals are sent, so a view already attached would not learn of the new row.
    m_rows.append({QVariant(text), data, extra, {}, {}});
}

bool ComboListModel::appendSource(std::unique_ptr<ComboListSource> source, QString *error)
{
    // Counted before anything is stored: on failure the model is unchanged and the source is
    // deleted with the parameter.
    int entries = 0;
    if (!source->count(&entries, error))
        return false;
    m_source = std::move(source);
    m_sourceRows = std::max(0, entries);
    // Rounded up, so 300 entries make (300 + 127) / 128 = 3 pages, each an empty list until it is
    // read.
    m_pages = QList<QList<Row>>((m_sourceRows + kPageRows - 1) / kPageRows);
    return true;
}

int ComboListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + m_sourceRows;
}

void ComboListModel::readPage(qsizetype page) const
{
    const int first = int(page) * kPageRows;
    // The last page may be short: of 300 entries, page 2 starts at 256 and holds 44.
    const int limit = std::min(kPageRows, m_sourceRows - first);
    // Read on from the page before when it is here: no counting from the top.
    const QVariant after = page > 0 && !m_pages.at(page - 1).isEmpty() ? m_pages.at(page - 1).constLast().key
                                                                        : QVariant();
    QList<ComboEntry> entries;
    QString error;
    if (!m_source->read(first, limit, after, &entries, &error))
        qWarning() << "Unable to read a list's entries:" << error;
    // Whatever the read returned, the page ends up with exactly limit rows, so rowAt() can index
    // any entry in it and never takes it for unread. Blank rows have a null key, so the page after
    // a short one is asked for by position alone.
    QList<Row> &rows = m_pages[page];
    rows.reserve(limit);
    for (qsizetype i = 0; i < entries.size() && i < limit; ++i) {
        const ComboEntry &entry = entries.at(i);
        rows.append({QVariant(entry.text), entry.data, entry.extra, {}, entry.key});
    }
    // A short read leaves blank entries rather than asking again at every look.
    while (rows.size() < limit)
        rows.append(Row());
}

const ComboListModel::Row *ComboListModel::rowAt(int row) const
{
    if (row < 0)
        return nullptr;
    if (row < m_rows.size())
        return &m_rows.at(row);
    // With 2 held rows, row 300 is entry 298: page 2, place 42.
    const int entry = row - int(m_rows.size());
    if (entry >= m_sourceRows)
        return nullptr;
    const qsizetype page = entry / kPageRows;
    if (m_pages.at(page).isEmpty())
        readPage(page);
    return &m_pages.at(page).at(entry % kPageRows);
}

ComboListModel::Row *ComboListModel::rowAt(int row)
{
    // Writing through this pointer bypasses QList's detaching, so m_rows and the pages must not be
    // shared with a copy elsewhere.
    return const_cast<Row *>(std::as_const(*this).rowAt(row));
}

QVariant ComboListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    const Row *row = rowAt(index.row());
    if (!row)
        return QVariant();
    // As a QStandardItem keeps them: edit and display are one value.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row->text;
    if (role == Qt::UserRole)
        return row->data;
    if (role == m_extraRole)
        return row->extra;
    // A role that was never set gives an invalid QVariant, as the view expects for no value.
    return row->others.value(role);
}

bool ComboListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0)
        return false;
    Row *row = rowAt(index.row());
    if (!row)
        return false;
    // For the roles kept in the hash an invalid value takes the entry out, so the row again
    // answers as if the role had never been set.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        row->text = value;
    else if (role == Qt::UserRole)
        row->data = value;
    else if (role == m_extraRole)
        row->extra = value;
    else if (value.isValid())
        row->others.insert(role, value);
    else
        row->others.remove(role);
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

// The entries keep their row numbers and the total is the same afterwards, so no model signal is
// needed.
void ComboListModel::readWholeSource()
{
    if (!m_source)
        return;
    m_rows.reserve(m_rows.size() + m_sourceRows);
    for (qsizetype page = 0; page < m_pages.size(); ++page) {
        if (m_pages.at(page).isEmpty())
            readPage(page);
        // Pages already read are taken as they stand, which keeps the values setData() put on
        // them.
        m_rows.append(m_pages.at(page));
        // The next page reads on from this one's last entry.
        if (page > 0)
            m_pages[page - 1].clear();
    }
    m_pages.clear();
    m_sourceRows = 0;
    m_source.reset();
}

bool ComboListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    // Done before the insertion is announced, since the new rows can only be put into m_rows and
    // may fall anywhere among the source's entries.
    readWholeSource();
    beginInsertRows(parent, row, row + count - 1);
    m_rows.insert(row, count, Row());
    endInsertRows();
    return true;
}

bool ComboListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Taken apart from the general case so that clearing a long list does not read all of it
    // first.
    if (row == 0 && count == rowCount()) {
        // Emptied (a cleared combo): nothing left to read.
        m_rows.clear();
        m_pages.clear();
        m_sourceRows = 0;
        m_source.reset();
    } else {
        readWholeSource();
        m_rows.remove(row, count);
    }
    endRemoveRows();
    return true;
}

void replaceComboItems(QComboBox *combo, ComboListModel *model)
{
    // A combo deletes a replaced model only when it is that model's parent, so this also lets a
    // later change, or the combo's end, free this one.
    model->setParent(combo);
    // The list the combo made is deleted with the change.
    combo->setModel(model);
}

ComboTextsModel::ComboTextsModel(QAbstractItemModel *list, int skip)
    : QAbstractListModel(list)
    , m_list(list)
    , m_skip(skip)
{
    // Any change of the list is a new list of texts.
    connect(list, &QAbstractItemModel::modelAboutToBeReset, this, &ComboTextsModel::beginResetModel);
    connect(list, &QAbstractItemModel::modelReset, this, &ComboTextsModel::endResetModel);
    connect(list, &QAbstractItemModel::rowsAboutToBeInserted, this, &ComboTextsModel::beginResetModel);
    connect(list, &QAbstractItemModel::rowsInserted, this, &ComboTextsModel::endResetModel);
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ComboTextsModel::beginResetModel);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &ComboTextsModel::endResetModel);
    connect(list, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Rows are shifted by the skipped ones: with a skip of 1, a change of rows 0 to 3
                // is passed on as 0 to 2, and a change of row 0 alone gives last = -1 and is not
                // passed on.
                const int first = std::max(0, topLeft.row() - m_skip);
                const int last = bottomRight.row() - m_skip;
                if (last >= first)
                    emit dataChanged(index(first), index(last));
            });
}

int ComboTextsModel::rowCount(const QModelIndex &parent) const
{
    // A list shorter than the skip counts as empty, not negative.
    return parent.isValid() ? 0 : std::max(0, m_list->rowCount() - m_skip);
}

QVariant ComboTextsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_list->index(index.row() + m_skip, 0).data(role);
}
