#ifndef TEXTROWSMODEL_H
#define TEXTROWSMODEL_H

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <functional>

// A read-only list over rows the page keeps as read: each cell's text is
// made when a view paints or measures it, so years of rows cost no cell
// objects. A cell has its column's alignment unless the rows give their own.
class TextRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using CellText = std::function<QString(int row, int column)>;
    // A cell's own alignment; an invalid value leaves the view's default.
    using CellAlignment = std::function<QVariant(int row, int column)>;
    // A list read as it is scrolled: whether rows are left to read, and
    // reading the next ones, giving how many rows the list then has.
    struct MoreRows
    {
        std::function<bool()> available;
        std::function<int()> fetch;
    };

    TextRowsModel(const QStringList &headers, const QVector<Qt::Alignment> &alignments,
                  QObject *parent = nullptr);

    // Shows count rows whose texts come from cellText (and alignments from
    // cellAlignment when given); more reads further rows when the view
    // reaches the last one.
    void setRows(int count, CellText cellText, CellAlignment cellAlignment = {}, MoreRows more = {});
    void clear();
    // The rows have grown to count (rows read outside a scroll).
    void extendTo(int count);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QStringList m_headers;
    QVector<Qt::Alignment> m_alignments;
    int m_count = 0;
    CellText m_cellText;
    CellAlignment m_cellAlignment;
    MoreRows m_more;
};

#endif // TEXTROWSMODEL_H
