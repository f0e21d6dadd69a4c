#ifndef PAGEWIDGETS_H
#define PAGEWIDGETS_H

// Small builders for the pages laid out in code, each widget with its object
// name (the theme and the tests find widgets by it).

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPair>
#include <QVector>
#include <functional>
#include <optional>
#include <QSize>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QHeaderView;
class QLabel;
class QPushButton;
class QAbstractItemView;
class QPoint;
class QScrollArea;
class QStandardItem;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class QVariant;
class QWidget;

// A label shows its text as written (plain): a stored or typed name never
// turns into markup, a heading or an image. Only a label of the program's own
// markup asks for Qt::RichText, with every value in it escaped.
QLabel *namedLabel(const QString &objectName, const QString &text, QWidget *parent,
                   const QString &styleSheet = QString(),
                   Qt::TextFormat format = Qt::PlainText);

// A combo entry as QComboBox::addItem makes it: the text, and the data under
// Qt::UserRole when given.
QStandardItem *comboItem(const QString &text, const QVariant &data);

// Gives the combo these entries (it takes them) in place of its own list,
// in one step: thousands of entries added one by one cost a change of the
// list each. The combo's current entry becomes the first, as adding to an
// empty list makes it; its signals are the caller's to block.
void replaceComboItems(QComboBox *combo, const QList<QStandardItem *> &items);

// Reads a picker's list the first time the user reaches for it (focus, a
// click, a key or the wheel on one of its widgets), before the widget acts
// on that event, so it acts on the whole list: a page showing thousands of
// entries nobody asked for reads them only when asked. forget() makes the
// next reach read again.
class ReadWhenReached : public QObject
{
public:
    ReadWhenReached(const QList<QWidget *> &widgets, std::function<void()> read, QObject *parent);

    void forget() { m_done = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_read;
    bool m_done = false;
};

// Where a list is scrolled to (horizontally, vertically), and the same place
// again once its rows are back: a page that lets go of its rows while hidden
// shows them on return as they were left.
QPoint viewScrollPosition(const QAbstractItemView *view);
void restoreViewScrollPosition(QAbstractItemView *view, const QPoint &position);

// A styled panel that the page style sheet dresses as a card.
QFrame *namedCard(const QString &objectName, QWidget *parent);

// The vertical layout of a card.
QVBoxLayout *cardLayout(QFrame *card, const QString &objectName, const QMargins &margins);

// A button at least minimumSize, and never narrower than its text.
QPushButton *namedButton(const QString &objectName, const QString &text, QWidget *parent,
                         const QSize &minimumSize);

// The parts of a page whose whole content scrolls.
struct ScrollPage
{
    QVBoxLayout *root = nullptr;    // "rootLayout": no margins, no spacing
    QScrollArea *scroll = nullptr;  // resizable, named by the page
    QWidget *content = nullptr;     // "scrollContent"
    QVBoxLayout *layout = nullptr;  // "contentLayout", where the page adds its cards
};

ScrollPage buildScrollPage(QWidget *page, const QString &scrollAreaName, const QMargins &margins,
                           int spacing);

// The screen list of an entry page: read-only whole rows, the given headers,
// one stretching column and the others sized to their contents, no row
// numbers, alternating colours.
void setupCartTable(QTableWidget *table, const QStringList &headers, int stretchColumn,
                    int minimumHeight, int maximumHeight);

// Puts a "Remove" button styled by styleSheet into the row's actionColumn
// cell and makes the column and the row wide and tall enough for its whole
// text.
QPushButton *addCartRemoveButton(QTableWidget *table, int row, int actionColumn,
                                 const QString &styleSheet, int minimumHeight = 0);

// Takes out the row whose actionColumn cell holds widget (that row's Remove
// button) and numbers the rows left from 1 in serialColumn, centred. False
// when no row holds it.
bool removeCartRowOf(QTableWidget *table, const QObject *widget, int actionColumn,
                     int serialColumn);

// The column takes the width the other columns leave in the table, but never
// less than minimumWidth nor than its caption (the table then scrolls
// sideways), following every resize of the table and of the other columns.
void keepSpareWidthColumn(QTableView *table, int column, int minimumWidth);

// Columns that the page sizes itself (fixed or interactive widths) never get
// narrower than their caption in the look the header ends up with: a width
// meant for one font must not cut the caption in another.
void keepCaptionsWhole(QHeaderView *header);

// How many rows a list's fitted columns are measured on (those near the
// view), so a list of many years never has every cell measured.
constexpr int kSizedListRows = 200;

// The title card at the top of a page: a title over a subtitle on the left,
// an optional badge on the right, each named so the page's sheet dresses it.
struct PageHeaderSpec
{
    QString cardName = QStringLiteral("pageHeader");
    QString title;
    QString subtitle;
    QString titleName = QStringLiteral("pageTitle");
    QString subtitleName = QStringLiteral("pageSubtitle");
    QString badgeName;              // no badge when empty
    QString badgeText;
    std::optional<QMargins> margins; // the style's own margins when unset
    int minimumHeight = 0;
    int titleSpacing = -1;          // the style's own spacing when negative
};

struct PageHeader
{
    QFrame *card = nullptr;
    QHBoxLayout *row = nullptr;     // titles, stretch, then the badge
    QVBoxLayout *titles = nullptr;
    QLabel *title = nullptr;
    QLabel *subtitle = nullptr;     // null when the wanted has none
    QLabel *badge = nullptr;        // null when the wanted has none
};

PageHeader buildPageHeader(QWidget *parent, const PageHeaderSpec &wanted);

// A card holding one section of a page: an optional title over an optional
// subtitle, then whatever the page adds to its layout. With titleRow the
// titles sit at the left of a row where the page can add its own buttons or
// status at the right (a table card's head).
struct SectionCardSpec
{
    QString cardName;
    QString title;                  // no title label when empty
    QString subtitle;               // no subtitle label when empty
    QString titleName = QStringLiteral("sectionTitle");
    QString subtitleName = QStringLiteral("sectionSubtitle");
    std::optional<QMargins> margins;
    int spacing = -1;
    int minimumHeight = 0;
    bool titleRow = false;
};

struct SectionCard
{
    QFrame *card = nullptr;
    QVBoxLayout *layout = nullptr;
    QHBoxLayout *titleRow = nullptr; // titles, stretch; null unless asked for
    QLabel *title = nullptr;
    QLabel *subtitle = nullptr;
};

SectionCard buildSectionCard(QWidget *parent, const SectionCardSpec &wanted);

// The rules that several pages write alike, from one place: cards, label
// texts, buttons with their hover and disabled looks, then any rule of the
// page's own, kept in the order they were added.
struct CardLook
{
    QString background = QStringLiteral("#ffffff");
    QString border;                 // colour of a 1px solid border; none when empty
    int radius = 12;
};

struct TextLook
{
    int pixelSize = 0;              // left out when 0
    int weight = 0;                 // left out when 0
    QString color;                  // left out when empty
};

struct ButtonLook
{
    QString background;
    QString color = QStringLiteral("#ffffff");
    QString hoverBackground;        // no hover rule when empty
    QString border;                 // a full border declaration; "none" when empty
    int radius = 8;
    QString padding;                // e.g. "8px 16px"; left out when empty
    int weight = 0;
    QString disabledBackground;     // no disabled rule when empty
    QString disabledColor;
};

class PageStyle
{
public:
    PageStyle &cards(const QStringList &frameNames, const CardLook &look);
    PageStyle &labels(const QStringList &labelNames, const TextLook &look);
    PageStyle &button(const QString &buttonName, const ButtonLook &look);
    PageStyle &rule(const QString &selector, const QString &declarations);

    QString sheet() const;

private:
    QVector<QPair<QString, QString>> m_rules;
};

#endif // PAGEWIDGETS_H
