#include "cellsizedelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>

namespace {

// Rows near the view of a few lists; more than this and the sizes start again.
constexpr int kMostRemembered = 16384;

quint64 cellKey(const QModelIndex &index)
{
    return (quint64(quint32(index.row())) << 32) | quint32(index.column());
}

} // namespace

CellSizeDelegate::CellSizeDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view)
{
    // The view and everything in it (viewport, headers and theirs, scroll
    // bars): whichever is told of a new style or font first may measure.
    watch(view);
    const QList<QWidget *> parts = view->findChildren<QWidget *>();
    for (QWidget *part : parts)
        watch(part);
}

void CellSizeDelegate::watch(QObject *object)
{
    if (object)
        object->installEventFilter(this);
}

bool CellSizeDelegate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Polish:
    case QEvent::ApplicationFontChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ApplicationLayoutDirectionChange:
        forget();
        break;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void CellSizeDelegate::forget()
{
    m_sizes.clear();
    m_byText.clear();
}

bool CellSizeDelegate::sameMeasure(const Measured &m, const Measured &now)
{
    return m.text == now.text && m.font == now.font && m.features == now.features && m.state == now.state
        && m.decorationSize == now.decorationSize && m.decorationPosition == now.decorationPosition
        && m.decorationAlignment == now.decorationAlignment && m.displayAlignment == now.displayAlignment
        && m.textElideMode == now.textElideMode && m.direction == now.direction
        && m.checkState == now.checkState && m.viewItemPosition == now.viewItemPosition
        && m.hasIcon == now.hasIcon && m.rect == now.rect && m.widget == now.widget && m.style == now.style
        && m.dpiX == now.dpiX && m.dpiY == now.dpiY && m.pixelRatio == now.pixelRatio;
}

QSize CellSizeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);

    // What the base delegate measures, with the same option.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    Measured now;
    now.text = opt.text;
    now.font = opt.font;
    now.features = opt.features;
    now.state = opt.state;
    now.decorationSize = opt.decorationSize;
    now.decorationPosition = opt.decorationPosition;
    now.decorationAlignment = opt.decorationAlignment;
    now.displayAlignment = opt.displayAlignment;
    now.textElideMode = opt.textElideMode;
    now.direction = opt.direction;
    now.checkState = opt.checkState;
    now.viewItemPosition = opt.viewItemPosition;
    now.hasIcon = !opt.icon.isNull();
    now.rect = opt.rect;
    now.widget = widget;
    now.style = style;
    if (widget) {
        now.dpiX = widget->logicalDpiX();
        now.dpiY = widget->logicalDpiY();
        now.pixelRatio = widget->devicePixelRatioF();
    }

    const quint64 key = cellKey(index);
    const auto found = m_sizes.constFind(key);
    if (found != m_sizes.constEnd() && sameMeasure(*found, now))
        return found->size;

    // Another cell measured just so (a type, a state, a rate repeated down
    // the list) has this cell's size: the size follows from the compared
    // parts alone, wherever the cell stands.
    bool known = false;
    const auto [first, last] = m_byText.equal_range(now.text);
    for (auto it = first; it != last; ++it) {
        if (sameMeasure(*it, now)) {
            now.size = it->size;
            known = true;
            break;
        }
    }
    if (!known) {
        now.size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        if (m_byText.size() >= kMostRemembered)
            m_byText.clear();
        m_byText.insert(now.text, now);
    }
    if (m_sizes.size() >= kMostRemembered)
        m_sizes.clear();
    m_sizes.insert(key, now);
    return now.size;
}
