/*
 * Builds the widgets that pages share: named labels, cards and buttons, scroll pages, cart tables,
 * headers and section cards. Object names tie the two halves together, since PageStyle writes
 * rules that pick widgets by the names given to them here. Small helper objects, parented to the
 * table or header they serve, watch its events and keep column widths right. The rest fills combo
 * boxes in one step, delays a read until a widget is used, and carries a view's scroll position
 * over a reload.
 */
#include "pagewidgets.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

QLabel *namedLabel(const QString &objectName, const QString &text, QWidget *parent,
                   const QString &styleSheet, Qt::TextFormat format)
{
    auto *label = new QLabel(parent);
    // Set before the text, so that the text is not first read under QLabel's default format, which
    // guesses whether it is rich text.
    label->setTextFormat(format);
    label->setText(text);
    label->setObjectName(objectName);
    if (!styleSheet.isEmpty())
        label->setStyleSheet(styleSheet);
    return label;
}

QFrame *namedCard(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QVBoxLayout *cardLayout(QFrame *card, const QString &objectName, const QMargins &margins)
{
    auto *layout = new QVBoxLayout(card);
    layout->setObjectName(objectName);
    layout->setContentsMargins(margins);
    return layout;
}

namespace {

// A button whose width is at least the page's wish, yet never less than its
// text: a fixed least width would let a crowded row cut the text.
class FloorWidthButton : public QPushButton
{
public:
    FloorWidthButton(const QString &text, int floorWidth, QWidget *parent)
        : QPushButton(text, parent)
        , m_floorWidth(floorWidth)
    {
    }

    // With a floor of 90, a text that needs 60 gives 90 and one that needs 120 gives 120.
    QSize sizeHint() const override
    {
        QSize hint = QPushButton::sizeHint();
        hint.setWidth(std::max(hint.width(), m_floorWidth));
        return hint;
    }

    // A layout may squeeze a widget down to this hint, so it has to be the full width and not
    // QPushButton's own smaller one.
    QSize minimumSizeHint() const override
    {
        return sizeHint();
    }

private:
    int m_floorWidth;
};

} // namespace

QPushButton *namedButton(const QString &objectName, const QString &text, QWidget *parent,
                         const QSize &minimumSize)
{
    // The width goes in as a floor for the hints and only the height is set as a minimum: an
    // explicit minimum width would take the place of minimumSizeHint() in layouts and let long
    // text be cut.
    auto *button = new FloorWidthButton(text, minimumSize.width(), parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(minimumSize.height());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The page must not have a layout yet, as a widget takes only one. The caller adds its widgets to
// parts.layout; the root layout holds just the scroll area, without margins, so that it reaches
// the page's edges.
ScrollPage buildScrollPage(QWidget *page, const QString &scrollAreaName, const QMargins &margins,
                           int spacing)
{
    ScrollPage parts;
    parts.root = new QVBoxLayout(page);
    parts.root->setObjectName(QStringLiteral("rootLayout"));
    parts.root->setContentsMargins(0, 0, 0, 0);
    parts.root->setSpacing(0);
    parts.scroll = new QScrollArea(page);
    parts.scroll->setObjectName(scrollAreaName);
    // Lets the content widget follow the width of the scroll area instead of staying at its own
    // size.
    parts.scroll->setWidgetResizable(true);
    parts.root->addWidget(parts.scroll);
    parts.content = new QWidget(parts.scroll);
    parts.content->setObjectName(QStringLiteral("scrollContent"));
    parts.scroll->setWidget(parts.content);
    parts.layout = new QVBoxLayout(parts.content);
    parts.layout->setObjectName(QStringLiteral("contentLayout"));
    parts.layout->setSpacing(spacing);
    parts.layout->setContentsMargins(margins);
    return parts;
}

// Columns other than stretchColumn follow their contents. A stretchColumn that matches no index,
// such as -1, leaves every column sized that way.
void setupCartTable(QTableWidget *table, const QStringList &headers, int stretchColumn,
                    int minimumHeight, int maximumHeight)
{
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < headers.size(); ++c)
        header->setSectionResizeMode(c, c == stretchColumn ? QHeaderView::Stretch
                                                           : QHeaderView::ResizeToContents);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(true);
    table->setWordWrap(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setMinimumHeight(minimumHeight);
    table->setMaximumHeight(maximumHeight);
}

// Puts a button in the cell and makes the column and row large enough for it. The row must already
// exist, and the caller connects the returned button; removeCartRowOf() can later find the row
// from it.
QPushButton *addCartRemoveButton(QTableWidget *table, int row, int actionColumn,
                                 const QString &styleSheet, int minimumHeight)
{
    auto *remove = new QPushButton(QStringLiteral("Remove"), table);
    remove->setObjectName(QStringLiteral("btnRemoveCartItem"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(styleSheet);
    if (minimumHeight > 0)
        remove->setMinimumHeight(minimumHeight);
    table->setCellWidget(row, actionColumn, remove);
    // The size hint counts the sheet's padding only once the button is polished.
    remove->ensurePolished();
    // A minimum height set above, or a minimum size from the style sheet, is not necessarily part
    // of the size hint, so the larger of the two counts.
    const QSize hint = remove->sizeHint().expandedTo(remove->minimumSize());
    QHeaderView *header = table->horizontalHeader();
    // A hint of 70 asks for 82, unless the column's caption needs more. The column and the row
    // only grow here, so a narrower button added later does not shrink them under earlier ones.
    const int width = std::max(hint.width() + 12, header->sectionSizeHint(actionColumn));
    // In a stretched or contents-sized column the header works out the width itself and would
    // override the size set below.
    if (header->sectionResizeMode(actionColumn) != QHeaderView::Fixed)
        header->setSectionResizeMode(actionColumn, QHeaderView::Fixed);
    if (header->sectionSize(actionColumn) < width)
        header->resizeSection(actionColumn, width);
    if (table->rowHeight(row) < hint.height() + 6)
        table->setRowHeight(row, hint.height() + 6);
    return remove;
}

// Finds the row by its button instead of a remembered row number, because numbers shift with each
// removal: once row 1 of 4 is gone, the button made for row 3 sits in row 2. The widget is only
// compared by address. When it is not in the action column, the table stays as it was and the
// result is false.
bool removeCartRowOf(QTableWidget *table, const QObject *widget, int actionColumn,
                     int serialColumn)
{
    // Without this, a null widget would match the first row that has no cell widget, and that row
    // would be removed.
    if (!widget)
        return false;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->cellWidget(row, actionColumn) != widget)
            continue;
        table->removeRow(row);
        // Serial numbers start at 1 and must have no gaps, so they are written anew for the
        // remaining rows; a row without a serial item gets one.
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem *serial = table->item(r, serialColumn);
            if (!serial) {
                serial = new QTableWidgetItem;
                table->setItem(r, serialColumn, serial);
            }
            serial->setText(QString::number(r + 1));
            serial->setTextAlignment(Qt::AlignCenter);
        }
        return true;
    }
    return false;
}

namespace {

// Keeps one column at the spare width of its table.
class SpareWidthColumn : public QObject
{
public:
    // The table is the parent, so this object lives as long as the table does.
    SpareWidthColumn(QTableView *table, int column, int minimumWidth)
        : QObject(table)
        , m_table(table)
        , m_column(column)
        , m_minimum(minimumWidth)
    {
        QHeaderView *header = table->horizontalHeader();
        // Interactive mode leaves the width where resizeSection() puts it; Stretch or
        // ResizeToContents would compute it anew.
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        // The viewport is watched rather than the table, because a scroll bar that appears or goes
        // changes the viewport's width while the table keeps its size.
        table->viewport()->installEventFilter(this);
        // Changes to the kept column itself are passed over, so a user's drag of it stands until
        // another column, the viewport or the column count changes.
        connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
            if (logical != m_column)
                fit();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { fit(); });
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        QHeaderView *header = m_table->horizontalHeader();
        // Resizing the column can set off signals and events that lead back here, and the flag
        // stops that nested call. A header with too few sections is left alone; the change of its
        // section count calls this again.
        if (m_fitting || m_column >= header->count())
            return;
        m_fitting = true;
        int others = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (c != m_column && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        }
        // Its caption stays whole whatever the others take.
        const int least = qMax(m_minimum, header->sectionSizeHint(m_column));
        // With a viewport of 800, others at 500 and a least width of 200, the column gets 300. At
        // a viewport of 600 only 100 would be spare, so it stays at 200 and the columns together
        // run 100 past the edge.
        const int width = qMax(least, m_table->viewport()->width() - others);
        if (header->sectionSize(m_column) != width)
            header->resizeSection(m_column, width);
        m_fitting = false;
    }

    QTableView *m_table;
    int m_column;
    int m_minimum;
    bool m_fitting = false;
};

// Widens the columns a page sizes itself to their captions whenever the
// header's look changes.
class CaptionWidths : public QObject
{
public:
    explicit CaptionWidths(QHeaderView *header)
        : QObject(header)
        , m_header(header)
    {
        // This name is what keepCaptionsWhole() looks for to tell that a header already has its
        // helper.
        setObjectName(QStringLiteral("captionWidths"));
        header->installEventFilter(this);
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { widen(); });
        widen();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        // These events can change the font or style a caption is drawn with, and so the width it
        // needs.
        case QEvent::Show:
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            widen();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Only ever widens: with a caption that needs 95, a column at 60 goes to 95 and one at 140
    // stays.
    void widen()
    {
        for (int c = 0; c < m_header->count(); ++c) {
            const QHeaderView::ResizeMode mode = m_header->sectionResizeMode(c);
            // Stretched and contents-sized columns get their width from the header itself. A
            // hidden column reports a size of 0 and would otherwise always seem too narrow.
            if (m_header->isSectionHidden(c) || (mode != QHeaderView::Interactive && mode != QHeaderView::Fixed))
                continue;
            const int caption = m_header->sectionSizeHint(c);
            if (m_header->sectionSize(c) < caption)
                m_header->resizeSection(c, caption);
        }
    }

    QHeaderView *m_header;
};

} // namespace

void keepSpareWidthColumn(QTableView *table, int column, int minimumWidth)
{
    // Owned by the table through its parent, so the pointer need not be kept. Each call adds
    // another helper without looking for an earlier one, so call it once per table.
    new SpareWidthColumn(table, column, minimumWidth);
}

void keepCaptionsWhole(QHeaderView *header)
{
    // The search covers direct children only, where the helper sits, so repeated calls on one
    // header add nothing.
    if (header && !header->findChild<QObject *>(QStringLiteral("captionWidths"), Qt::FindDirectChildrenOnly))
        new CaptionWidths(header);
}

// The title is always made, while subtitle and badge are assigned only when the spec gives a
// subtitle text or a badge name. Callers must allow for their absence.
PageHeader buildPageHeader(QWidget *parent, const PageHeaderSpec &wanted)
{
    PageHeader parts;
    parts.card = namedCard(wanted.cardName, parent);
    if (wanted.minimumHeight > 0)
        parts.card->setMinimumHeight(wanted.minimumHeight);
    parts.row = new QHBoxLayout(parts.card);
    // Without margins in the spec, the layout keeps those of the style.
    if (wanted.margins)
        parts.row->setContentsMargins(*wanted.margins);
    parts.titles = new QVBoxLayout;
    // Zero is a real spacing, so a negative value is what stands for the style's own.
    if (wanted.titleSpacing >= 0)
        parts.titles->setSpacing(wanted.titleSpacing);
    parts.title = namedLabel(wanted.titleName, wanted.title, parts.card);
    parts.titles->addWidget(parts.title);
    if (!wanted.subtitle.isEmpty()) {
        parts.subtitle = namedLabel(wanted.subtitleName, wanted.subtitle, parts.card);
        parts.titles->addWidget(parts.subtitle);
    }
    parts.row->addLayout(parts.titles);
    // The stretch takes the free width, which holds the titles at the start of the row and pushes
    // the badge, or whatever the caller adds later, to the end.
    parts.row->addStretch();
    if (!wanted.badgeName.isEmpty()) {
        parts.badge = namedLabel(wanted.badgeName, wanted.badgeText, parts.card);
        parts.badge->setAlignment(Qt::AlignCenter);
        parts.row->addWidget(parts.badge);
    }
    return parts;
}

// Title and subtitle are each made only when their text is given. The caller adds the card's
// content to parts.layout, below them.
SectionCard buildSectionCard(QWidget *parent, const SectionCardSpec &wanted)
{
    SectionCard parts;
    parts.card = namedCard(wanted.cardName, parent);
    if (wanted.minimumHeight > 0)
        parts.card->setMinimumHeight(wanted.minimumHeight);
    parts.layout = new QVBoxLayout(parts.card);
    if (wanted.margins)
        parts.layout->setContentsMargins(*wanted.margins);
    if (wanted.spacing >= 0)
        parts.layout->setSpacing(wanted.spacing);
    // The labels go straight into the card's layout unless a title row is wanted; then they go
    // into a column inside that row, and the stretch after it leaves the row's end for widgets the
    // caller adds to parts.titleRow.
    QVBoxLayout *titles = parts.layout;
    if (wanted.titleRow) {
        parts.titleRow = new QHBoxLayout;
        titles = new QVBoxLayout;
        parts.titleRow->addLayout(titles);
        parts.titleRow->addStretch();
        parts.layout->addLayout(parts.titleRow);
    }
    if (!wanted.title.isEmpty()) {
        parts.title = namedLabel(wanted.titleName, wanted.title, parts.card);
        titles->addWidget(parts.title);
    }
    if (!wanted.subtitle.isEmpty()) {
        parts.subtitle = namedLabel(wanted.subtitleName, wanted.subtitle, parts.card);
        titles->addWidget(parts.subtitle);
    }
    return parts;
}

namespace {

// The names "a" and "b" with the type QFrame give "QFrame#a, QFrame#b". An empty list gives an
// empty selector, so callers pass at least one name.
QString selectorList(const QString &type, const QStringList &names)
{
    QStringList selectors;
    selectors.reserve(names.size());
    for (const QString &name : names)
        selectors << type + QLatin1Char('#') + name;
    return selectors.join(QStringLiteral(", "));
}

} // namespace

PageStyle &PageStyle::cards(const QStringList &frameNames, const CardLook &look)
{
    QString declarations = QStringLiteral("background:%1; ").arg(look.background);
    // Without a border colour the rule still says "border:none", so that the frame's own styled
    // panel border is not drawn.
    declarations += look.border.isEmpty() ? QStringLiteral("border:none; ")
                                          : QStringLiteral("border:1px solid %1; ").arg(look.border);
    declarations += QStringLiteral("border-radius:%1px;").arg(look.radius);
    return rule(selectorList(QStringLiteral("QFrame"), frameNames), declarations);
}

// A size or weight of 0 and an empty colour write no declaration, which leaves that property to
// other rules or the widget's own font and palette.
PageStyle &PageStyle::labels(const QStringList &labelNames, const TextLook &look)
{
    QStringList declarations;
    if (look.pixelSize > 0)
        declarations << QStringLiteral("font-size:%1px;").arg(look.pixelSize);
    if (look.weight > 0)
        declarations << QStringLiteral("font-weight:%1;").arg(look.weight);
    if (!look.color.isEmpty())
        declarations << QStringLiteral("color:%1;").arg(look.color);
    return rule(selectorList(QStringLiteral("QLabel"), labelNames), declarations.join(QLatin1Char(' ')));
}

// Adds one to three rules: the plain look, then hover and disabled where the look gives them. The
// text colour is written without a test, so look.color has to be set.
PageStyle &PageStyle::button(const QString &buttonName, const ButtonLook &look)
{
    const QString selector = QStringLiteral("QPushButton#") + buttonName;
    QStringList declarations;
    if (!look.background.isEmpty())
        declarations << QStringLiteral("background:%1;").arg(look.background);
    declarations << QStringLiteral("color:%1;").arg(look.color);
    declarations << QStringLiteral("border:%1;").arg(look.border.isEmpty() ? QStringLiteral("none") : look.border);
    declarations << QStringLiteral("border-radius:%1px;").arg(look.radius);
    if (!look.padding.isEmpty())
        declarations << QStringLiteral("padding:%1;").arg(look.padding);
    if (look.weight > 0)
        declarations << QStringLiteral("font-weight:%1;").arg(look.weight);
    rule(selector, declarations.join(QLatin1Char(' ')));
    if (!look.hoverBackground.isEmpty())
        rule(selector + QStringLiteral(":hover"), QStringLiteral("background:%1;").arg(look.hoverBackground));
    if (!look.disabledBackground.isEmpty() || !look.disabledColor.isEmpty()) {
        QStringList disabled;
        if (!look.disabledBackground.isEmpty())
            disabled << QStringLiteral("background:%1;").arg(look.disabledBackground);
        if (!look.disabledColor.isEmpty())
            disabled << QStringLiteral("color:%1;").arg(look.disabledColor);
        // Comes after the hover rule on purpose of order: both selectors weigh the same, and in a
        // style sheet the later one wins where both states apply.
        rule(selector + QStringLiteral(":disabled"), disabled.join(QLatin1Char(' ')));
    }
    return *this;
}

PageStyle &PageStyle::rule(const QString &selector, const QString &declarations)
{
    m_rules.append({selector, declarations});
    return *this;
}

// Writes the rules in the order they were added, one to a line, which decides between rules of
// equal weight. The caller sets the text on a widget itself.
QString PageStyle::sheet() const
{
    QString text;
    for (const auto &r : m_rules)
        text += r.first + QStringLiteral(" { ") + r.second + QStringLiteral(" }\n");
    return text;
}

QStandardItem *comboItem(const QString &text, const QVariant &data)
{
    auto *item = new QStandardItem(text);
    // Qt::UserRole is where QComboBox's currentData() and findData() look by default. An invalid
    // value stores nothing.
    if (data.isValid())
        item->setData(data, Qt::UserRole);
    return item;
}

// The items are put in a model of their own before the combo sees it, so the combo handles one
// change instead of one per item. The model takes ownership of the items, so they must not belong
// to another model. The earlier choice is not carried over; a caller that needs it selects it
// again.
void replaceComboItems(QComboBox *combo, const QList<QStandardItem *> &items)
{
    auto *model = new QStandardItemModel(0, 1, combo);
    model->invisibleRootItem()->appendRows(items);
    // The list the combo made is deleted with the change.
    combo->setModel(model);
}

ReadWhenReached::ReadWhenReached(const QList<QWidget *> &widgets, std::function<void()> read,
                                 QObject *parent)
    : QObject(parent)
    , m_read(std::move(read))
{
    // The widgets share one read: whichever is reached first sets it off for them all.
    for (QWidget *widget : widgets)
        widget->installEventFilter(this);
}

// The read runs inside the filter, before the widget handles the event, so a click that opens a
// combo box already finds its rows. The event is then passed on as usual. Once m_done is set,
// later events cause no further read.
bool ReadWhenReached::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (!m_done) {
            // Set first: reading may move focus or send events of its own.
            m_done = true;
            m_read();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// To be taken before the rows are replaced, since a reset of the model can move the scroll bars.
QPoint viewScrollPosition(const QAbstractItemView *view)
{
    return QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
}

void restoreViewScrollPosition(QAbstractItemView *view, const QPoint &position)
{
    // The scroll ranges follow the new rows only once the view has laid
    // them out, which it otherwise does later.
    view->doItemsLayout();
    // A scroll bar limits the value to its range: a saved 400 with a new maximum of 250 ends at
    // 250, the last position there is.
    view->horizontalScrollBar()->setValue(position.x());
    view->verticalScrollBar()->setValue(position.y());
}
