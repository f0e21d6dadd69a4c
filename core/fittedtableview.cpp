/*
 * Works out how wide a column must be to show its cells, reusing the delegate's answer for cells
 * alike in text and look. sizeHintForColumn() first checks that font, style and screen are as at
 * the last measuring, then looks for a stored width, and otherwise takes the widest of the rows
 * that rowsMeasured() picks. Two caches carry this: widths by column, dropped when the model's
 * rows or cells change, and widths by kind of cell, dropped when the looks change. setModel() ties
 * the first to the model's signals, and the event handlers clear both.
 */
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
    // Validity is compared apart from the value, so a cell that gives no font does not match one
    // that gives some font value.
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
                           // A sort only moves the rows: the widths from every
                           // row stay, those from the rows around the shown go.
                           << connect(model, &QAbstractItemModel::layoutChanged, this,
                                      [this](const QList<QPersistentModelIndex> &,
                                             QAbstractItemModel::LayoutChangeHint hint) {
                                          if (hint != QAbstractItemModel::VerticalSortHint)
                                              forget();
                                          else
                                              forgetAroundShown();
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

void FittedTableView::forgetAroundShown()
{
    // A top of -1 marks a width taken from every row, the largest of them whatever their order; a
    // top of 0 or more marks one taken from a part of the rows, which a sort may exchange for
    // others.
    m_widths.removeIf([](const auto &known) { return known.value().stand.top >= 0; });
}

void FittedTableView::forgetMeasures()
{
    m_widths.clear();
    m_kindWidths.clear();
}

void FittedTableView::changeEvent(QEvent *event)
{
    // Done before the base class reacts, as its reaction may lay the view out and ask for widths
    // again.
    if (restyles(event))
        forgetMeasures();
    QTableView::changeEvent(event);
}

bool FittedTableView::viewportEvent(QEvent *event)
{
    // The viewport is a widget of its own, and its events arrive here and not in changeEvent().
    if (restyles(event))
        forgetMeasures();
    return QTableView::viewportEvent(event);
}

FittedTableView::Measure FittedTableView::measureNow(const QStyleOptionViewItem &option) const
{
    // sizeHintForColumn() compares this with the last one, which also catches what reaches no
    // handler above, such as another delegate or the grid switched on.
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

bool FittedTableView::Stand::operator==(const Stand &other) const
{
    return top == other.top && bottom == other.bottom && precision == other.precision;
}

FittedTableView::Stand FittedTableView::standNow() const
{
    const int count = model()->rowCount(rootIndex());
    const int most = horizontalHeader()->resizeContentsPrecision();
    const QHeaderView *rows = verticalHeader();
    Stand stand;
    // With a precision of 1000, a list of 800 rows, none hidden, is measured whole and keeps the
    // top of -1; one of 5000 rows gets the rows shown as its stand. A precision of 0 takes the
    // second way too.
    if (rows->hiddenSectionCount() == 0 && (most < 0 || (most > 0 && count <= most)))
        return stand; // every row
    // visualIndexAt() gives -1 where no row lies. For the top that becomes 0; for the bottom,
    // where the rows end above the viewport's edge, it becomes the last row.
    stand.top = std::max(0, rows->visualIndexAt(0));
    stand.bottom = rows->visualIndexAt(viewport()->height());
    if (!isVisible() || stand.bottom == -1)
        stand.bottom = count - 1;
    stand.precision = most;
    return stand;
}

QList<int> FittedTableView::rowsMeasured(const Stand &stand) const
{
    const int count = model()->rowCount(rootIndex());
    QList<int> measured;
    if (stand.top < 0) {
        measured.reserve(count);
        for (int row = 0; row < count; ++row)
            measured << row;
        return measured;
    }

    // As QTableView picks them: the rows shown, then one below and one above
    // in turn, below when above is used up, until the precision is reached;
    // 0 measures the rows shown alone.
    const int most = stand.precision;
    const QHeaderView *rows = verticalHeader();
    int shown = stand.top;
    for (; shown <= stand.bottom; ++shown) {
        const int row = rows->logicalIndex(shown);
        if (rows->isSectionHidden(row))
            continue;
        measured << row;
        // Checked after a row is added, so a precision of 0 does not stop the loop, and neither
        // does a negative one.
        if (measured.size() == most)
            break;
    }
    if (most == 0)
        return measured;
    int above = stand.top;
    int below = shown - 1;
    const int last = count - 1;
    // Example: 100 rows, precision 5 and places 10 to 12 shown. Three rows are in, an odd number,
    // so 9 is added, then 13 at four, and the count of 5 ends it. With a negative precision the
    // loop runs until both ends are reached.
    while (measured.size() != most && (above > 0 || below < last)) {
        int row = -1;
        if ((measured.size() % 2 == 1 && above > 0) || below == last) {
            // Hidden rows are stepped over; if only hidden ones are left this way, row stays -1
            // and nothing is added, but the way is used up, so the outer loop still ends.
            while (above > 0 && row < 0) {
                const int candidate = rows->logicalIndex(--above);
                if (!rows->isSectionHidden(candidate))
                    row = candidate;
            }
        } else {
            while (below < last && row < 0) {
                const int candidate = rows->logicalIndex(++below);
                if (!rows->isSectionHidden(candidate))
                    row = candidate;
            }
        }
        if (row >= 0)
            measured << row;
    }
    return measured;
}

int FittedTableView::sizeHintForColumn(int column) const
{
    if (!model())
        return -1;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const Measure now = measureNow(option);
    if (!(now == m_measure)) {
        m_widths.clear();
        m_kindWidths.clear();
        m_measure = now;
    }
    // A width holds while the rows and where the list stands stay; rows
    // hidden or moved are not followed, so such a list is measured each time.
    const Stand stand = standNow();
    const QHeaderView *rows = verticalHeader();
    const bool keep = stand.top < 0 || (rows->hiddenSectionCount() == 0 && !rows->sectionsMoved());
    if (keep) {
        const auto known = m_widths.constFind(column);
        if (known != m_widths.constEnd() && known->stand == stand)
            return known->width;
    }
    const int width = distinctCellsWidth(column, rowsMeasured(stand), option);
    // A cell that is not a plain text sends the whole column to the base class; that width is not
    // stored, so it is worked out at each call.
    if (width < 0)
        return QTableView::sizeHintForColumn(column);
    if (keep)
        m_widths.insert(column, KnownWidth{stand, width});
    return width;
}

int FittedTableView::kindWidth(const QString &text, const CellLook &look, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // One text can have several entries, such as the same title in plain and in bold, so the look
    // decides among them.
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

int FittedTableView::distinctCellsWidth(int column, const QList<int> &rows, const QStyleOptionViewItem &option) const
{
    QAbstractItemModel *items = model();
    int hint = 0;
    for (const int row : rows) {
        const QModelIndex index = items->index(row, column, rootIndex());
        const QVariant shown = index.data(Qt::DisplayRole);
        // A display value that is missing altogether passes as an empty text; one that is there
        // but is no string does not.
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
    // The grid line takes one pixel: a widest cell of 80 gives 81. Without rows the result is 0,
    // or 1 with the grid.
    return showGrid() ? hint + 1 : hint;
}
