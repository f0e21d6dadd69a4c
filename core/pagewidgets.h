#ifndef PAGEWIDGETS_H
#define PAGEWIDGETS_H

// Small builders for the pages laid out in code, each widget with its object
// name (the theme and the tests find widgets by it).

#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;
class QObject;
class QScrollArea;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class QWidget;

QLabel *namedLabel(const QString &objectName, const QString &text, QWidget *parent,
                   const QString &styleSheet = QString());

// A styled panel that the page style sheet dresses as a card.
QFrame *namedCard(const QString &objectName, QWidget *parent);

// The vertical layout of a card.
QVBoxLayout *cardLayout(QFrame *card, const QString &objectName, const QMargins &margins);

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
// less than minimumWidth (the table then scrolls sideways), following every
// resize of the table and of the other columns.
void keepSpareWidthColumn(QTableView *table, int column, int minimumWidth);

// How many rows a list's fitted columns are measured on (those near the
// view), so a list of many years never has every cell measured.
constexpr int kSizedListRows = 200;

#endif // PAGEWIDGETS_H
