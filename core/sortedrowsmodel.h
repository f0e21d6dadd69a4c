#ifndef SORTEDROWSMODEL_H
#define SORTEDROWSMODEL_H

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// A read-only list whose rows stay as the page read them; each cell is read
// when a view paints or measures it, so years of rows cost no cell objects.
// It sorts as a table widget's list does: stably, from the order shown, and
// a reload is put in the last order asked for.
class SortedRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The stored row shown at a view row; -1 when there is none.
    int storedRow(int viewRow) const;

    // The column and direction last sorted by; -1 before any sort.
    int lastSortColumn() const { return m_sortColumn; }
    Qt::SortOrder lastSortOrder() const { return m_sortOrder; }

protected:
    SortedRowsModel(const QStringList &headers, QObject *parent);

    // One role of a stored row's cell.
    virtual QVariant cell(int storedRow, int column, int role) const = 0;
    // Whether stored row a's cell sorts before b's, ascending.
    virtual bool lessThan(int a, int b, int column) const = 0;

    // Call between beginResetModel() and endResetModel() once the rows are
    // replaced: they are shown in stored order, then in the last sort.
    void rowsReplaced(int count);
    // Call between beginInsertRows() and endInsertRows() once count rows are
    // added after the stored ones, rows the caller knows to come after every
    // row shown in the order shown: they are shown last, as stored.
    void rowsAppended(int count);
    // Call once the rows are replaced by count rows already in the order a
    // sort by column gives (read so from the database): they are shown as
    // stored, and that sort is the last asked for.
    void rowsInOrder(int count, int column, Qt::SortOrder order);

    // Text cells compare as a table widget's do: by their text, letter case counting.
    static bool textLess(const QString &a, const QString &b) { return a < b; }

private:
    void sortOrder(int column, Qt::SortOrder order);

    QStringList m_headers;
    QVector<int> m_order; // view row -> stored row
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

#endif // SORTEDROWSMODEL_H
