#ifndef CELLSIZEDELEGATE_H
#define CELLSIZEDELEGATE_H

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

class QAbstractItemView;

// An item delegate that measures a cell once for as long as everything that
// decides its size stays the same, and cells alike in all of that once
// between them. A list fitted to its contents is measured three times or
// more while it is first laid out (and again on a later visit), and each
// measure shapes every text anew; a remembered size is the size Qt would
// measure, not worked out again.
//
// A remembered size is used only when the cell's text, font, flags and
// decoration, the view's style and its screen are those it was measured
// with; a style or font change on the view, its viewport or its headers
// forgets every size (a new sheet may change the item padding). Set it on
// the view after the view's headers are in place.
class CellSizeDelegate : public QStyledItemDelegate
{
public:
    // Watches the view and the widgets in it for style and font changes.
    explicit CellSizeDelegate(QAbstractItemView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Forgets every remembered size.
    void forget();

private:
    struct Measured
    {
        QString text;
        QFont font;
        QStyleOptionViewItem::ViewItemFeatures features;
        QStyle::State state;
        QSize decorationSize;
        QStyleOptionViewItem::Position decorationPosition = QStyleOptionViewItem::Left;
        Qt::Alignment decorationAlignment;
        Qt::Alignment displayAlignment;
        Qt::TextElideMode textElideMode = Qt::ElideRight;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::CheckState checkState = Qt::Unchecked;
        QStyleOptionViewItem::ViewItemPosition viewItemPosition = QStyleOptionViewItem::Invalid;
        bool hasIcon = false;
        QRect rect;
        const QWidget *widget = nullptr;
        const QStyle *style = nullptr;
        int dpiX = 0;
        int dpiY = 0;
        qreal pixelRatio = 1.0;
        QSize size;
    };

    // Whether a size measured for m holds for now: all but the size alike.
    static bool sameMeasure(const Measured &m, const Measured &now);
    void watch(QObject *object);

    mutable QHash<quint64, Measured> m_sizes;
    // Every size measured, by text: cells alike share one measure.
    mutable QMultiHash<QString, Measured> m_byText;
};

#endif // CELLSIZEDELEGATE_H
