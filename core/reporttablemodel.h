#ifndef REPORTTABLEMODEL_H
#define REPORTTABLEMODEL_H

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QVector>

// One cell of a report list: its text, the value it sorts by (numbers sort
// by value, so 9 comes before 10; without one the cell sorts by its text)
// and, when valid, a colour of its own.
struct ReportCell
{
    QString text;
    QVariant sortValue;
    QColor foreground;
};

using ReportRow = QVector<ReportCell>;

// A read-only list of report rows for a QTableView: the rows cost no cell
// objects, so a list of many years fills at once. Sorting keeps rows with
// equal keys in the order they were given.
class ReportTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The value a cell sorts by (an amount, a quantity, an id).
    enum { SortRole = Qt::UserRole };

    struct ColumnLook
    {
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        QColor foreground; // invalid: the view's
        QFont font;
        bool hasFont = false;
    };

    explicit ReportTableModel(const QStringList &headers, QObject *parent = nullptr);

    void setColumnLook(int column, const ColumnLook &look);
    ColumnLook columnLook(int column) const;

    // Replaces every row (the view's sort is applied by the view afterwards).
    void setRows(QVector<ReportRow> rows);
    void clear();
    const ReportCell &cell(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    // The rows as held, for a list that reads them a page at a time.
    QVector<ReportRow> &heldRows() { return m_rows; }

private:
    QStringList m_headers;
    QVector<ColumnLook> m_looks;
    QVector<ReportRow> m_rows;
};

#endif // REPORTTABLEMODEL_H
