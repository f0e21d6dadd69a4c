#ifndef FITTEDTABLEVIEW_H
#define FITTEDTABLEVIEW_H

#include <QFont>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMultiHash>
#include <QVariant>
#include <QStyleOptionViewItem>
#include <QTableView>

class QStyle;

// A table view whose columns fitted to their contents (ResizeToContents)
// measure each kind of cell once: cells alike in text, font, alignment and
// delegate are as wide as each other, so a list is measured by its distinct
// cells, and a column's width is worked out once until the rows or their
// cells change. A kind's measure is kept while the view's font, style and
// sheet stay, so a list read again with the same cells asks the delegate
// nothing. The header asks for the widths several times while the list is
// laid out; each time it gets what QTableView would give.
//
// A list longer than the header's precision, or with rows hidden, is
// measured by the rows QTableView would measure where the list stands, from
// the kinds already measured: again when it stands elsewhere or is sorted,
// each time while rows are hidden or moved. Only cells that are plain texts
// are measured so; any other (a decoration, a check box, a size of its own,
// an open editor, a shown value that is not a text) is measured as
// QTableView measures it.
// The delegate's size must follow the roles above alone, as a styled item
// delegate's does. A delegate set for one column or row, or an editor kept
// open, after the widths are measured counts from the next change of rows.
class FittedTableView : public QTableView
{
public:
    explicit FittedTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setRootIndex(const QModelIndex &index) override;

protected:
    int sizeHintForColumn(int column) const override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // A cell's parts its measure follows besides its text, compared as
    // values: parts that cannot be compared measure the cells each.
    struct CellLook
    {
        QVariant font;
        QVariant alignment;
        const QAbstractItemDelegate *delegate = nullptr;
        bool operator==(const CellLook &other) const;
    };
    struct KindWidth
    {
        CellLook look;
        int width = 0;
    };

    // What the widths were measured with besides the rows.
    struct Measure
    {
        QFont font;
        QStyle::State state;
        QStyleOptionViewItem::ViewItemFeatures features;
        Qt::Alignment displayAlignment;
        Qt::TextElideMode textElideMode = Qt::ElideRight;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QSize decorationSize;
        const QStyle *style = nullptr;
        const QAbstractItemDelegate *delegate = nullptr;
        int dpiX = 0;
        int dpiY = 0;
        qreal pixelRatio = 1.0;
        bool showGrid = false;
        bool operator==(const Measure &other) const;
    };

    Measure measureNow(const QStyleOptionViewItem &option) const;
    // A kind's width, measured by its delegate the first time.
    int kindWidth(const QString &text, const CellLook &look, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const;
    // Where the list stands, which gives the rows QTableView measures a
    // column by: every row (none hidden, no more than the header's
    // precision), or those from the top to the bottom row shown (every row
    // on when the view is not shown) and around them, as many as the
    // precision.
    struct Stand
    {
        int top = -1; // -1: every row
        int bottom = -1;
        int precision = -1;
        bool operator==(const Stand &other) const;
    };
    struct KnownWidth
    {
        Stand stand;
        int width = 0;
    };

    Stand standNow() const;
    QList<int> rowsMeasured(const Stand &stand) const;
    // The column's width from the distinct cells of these rows; -1 when
    // QTableView must measure it.
    int distinctCellsWidth(int column, const QList<int> &rows, const QStyleOptionViewItem &option) const;
    // Forgets the columns' widths (the rows or cells changed) ...
    void forget();
    // ... those measured from the rows around the ones shown (the rows moved) ...
    void forgetAroundShown();
    // ... and every kind's measure too (the looks changed).
    void forgetMeasures();

    mutable QHash<int, KnownWidth> m_widths; // by column
    mutable QMultiHash<QString, KindWidth> m_kindWidths; // by text
    mutable Measure m_measure;
    QList<QMetaObject::Connection> m_modelConnections;
};

#endif // FITTEDTABLEVIEW_H
