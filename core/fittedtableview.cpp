#include "fittedtableview.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>

namespace {

// Kinds measured by one view; more than this and the measures start again.
constexpr int kMostKinds = 16384;

bool restyles(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Polish:
    case QEvent::ApplicationFontChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ApplicationLayoutDirectionChange:
        return true;
    default:
        return false;
    }
}

} // namespace

FittedTableView::FittedTableView(QWidget *parent)
    : QTableView(parent)
{
}

bool FittedTableView::CellLook::operator==(const CellLook &other) const
{
    return font.isValid() == other.font.isValid() && font == other.font
           && alignment.isValid() == other.alignment.isValid() && alignment == other.alignment
           && delegate == other.delegate;
}

bool FittedTableView::Measure::operator==(const Measure &other) const
{
    return font == other.font && state == other.state && features == other.features
           && displayAlignment == other.displayAlignment && textElideMode == other.textElideMode
           && direction == other.direction && decorationSize == other.decorationSize && style == other.style
           && delegate == other.delegate && dpiX == other.dpiX && dpiY == other.dpiY
           && pixelRatio == other.pixelRatio && showGrid == other.showGrid;
}

void FittedTableView::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    forget();
    // Connected before the view and its headers connect theirs, so the
    // widths are forgotten before a header fits its columns to a change.
    if (model) {
        const auto forgetWidths = [this] { forget(); };
        m_modelConnections << connect(model, &QAbstractItemModel::modelReset, this, forgetWidths)
                           << connect(model, &QAbstractItemModel::rowsInserted, this, forgetWidths)
                           << connect(model, &QAbstractItemModel::rowsRemoved, this, forgetWidths)
                           << connect(model, &QAbstractItemModel::rowsMoved, this, forgetWidths)
                           << connect(model, &QAbstractItemModel::columnsInserted, this, forgetWidths)
                           << connect(model, &QAbstractItemModel::columnsRemoved, this, forgetWidths)
                           << connect(model, &QAbstractItemModel::columnsMoved, this, forgetWidths)
                           << connect(model, &QAbstractItemModel::dataChanged, this, forgetWidths)
                           // A sort only moves the rows: the cells and so the widths stay.
                           << connect(model, &QAbstractItemModel::layoutChanged, this,
                                      [this](const QList<QPersistentModelIndex> &,
                                             QAbstractItemModel::LayoutChangeHint hint) {
                                          if (hint != QAbstractItemModel::VerticalSortHint)
                                              forget();
                                      });
    }
    QTableView::setModel(model);
}

void FittedTableView::setRootIndex(const QModelIndex &index)
{
    // Other rows: the kinds measured stay.
    forget();
    QTableView::setRootIndex(index);
}

void FittedTableView::forget()
{
    m_widths.clear();
}

void FittedTableView::forgetMeasures()
{
    m_widths.clear();
    m_kindWidths.clear();
}

void FittedTableView::changeEvent(QEvent *event)
{
    if (restyles(event))
        forgetMeasures();
    QTableView::changeEvent(event);
}

bool FittedTableView::viewportEvent(QEvent *event)
{
    if (restyles(event))
        forgetMeasures();
    return QTableView::viewportEvent(event);
}

FittedTableView::Measure FittedTableView::measureNow(const QStyleOptionViewItem &option) const
{
    Measure m;
    m.font = option.font;
    m.state = option.state;
    m.features = option.features;
    m.displayAlignment = option.displayAlignment;
    m.textElideMode = option.textElideMode;
    m.direction = option.direction;
    m.decorationSize = option.decorationSize;
    m.style = style();
    m.delegate = itemDelegate();
    m.dpiX = logicalDpiX();
    m.dpiY = logicalDpiY();
    m.pixelRatio = devicePixelRatioF();
    m.showGrid = showGrid();
    return m;
}

int FittedTableView::sizeHintForColumn(int column) const
{
    QAbstractItemModel *items = model();
    if (!items)
        return -1;
    ensurePolished();
    // QTableView measures every row only when the header's precision
    // reaches them all and none is hidden; otherwise the rows it picks
    // depend on where the list stands.
    const int rows = items->rowCount(rootIndex());
    const int precision = horizontalHeader()->resizeContentsPrecision();
    if (precision == 0 || (precision > 0 && rows > precision) || verticalHeader()->hiddenSectionCount() > 0)
        return QTableView::sizeHintForColumn(column);

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const Measure now = measureNow(option);
    if (!(now == m_measure)) {
        m_widths.clear();
        m_kindWidths.clear();
        m_measure = now;
    }
    const auto known = m_widths.constFind(column);
    if (known != m_widths.constEnd())
        return *known;
    int width = distinctCellsWidth(column, option);
    if (width < 0)
        width = QTableView::sizeHintForColumn(column);
    m_widths.insert(column, width);
    return width;
}

int FittedTableView::kindWidth(const QString &text, const CellLook &look, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto [first, last] = m_kindWidths.equal_range(text);
    for (auto it = first; it != last; ++it) {
        if (it->look == look)
            return it->width;
    }
    const int width = look.delegate->sizeHint(option, index).width();
    if (m_kindWidths.size() >= kMostKinds)
        m_kindWidths.clear();
    m_kindWidths.insert(text, KindWidth{look, width});
    return width;
}

int FittedTableView::distinctCellsWidth(int column, const QStyleOptionViewItem &option) const
{
    QAbstractItemModel *items = model();
    const int rows = items->rowCount(rootIndex());
    int hint = 0;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = items->index(row, column, rootIndex());
        const QVariant shown = index.data(Qt::DisplayRole);
        if ((shown.isValid() && shown.typeId() != QMetaType::QString) || index.data(Qt::DecorationRole).isValid()
            || index.data(Qt::CheckStateRole).isValid() || index.data(Qt::SizeHintRole).isValid()
            || isPersistentEditorOpen(index))
            return -1;
        CellLook look;
        look.font = index.data(Qt::FontRole);
        look.alignment = index.data(Qt::TextAlignmentRole);
        look.delegate = itemDelegateForIndex(index);
        if (look.delegate)
            hint = std::max(hint, kindWidth(shown.toString(), look, option, index));
    }
    return showGrid() ? hint + 1 : hint;
}
