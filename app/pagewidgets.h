#ifndef PAGEWIDGETS_H
#define PAGEWIDGETS_H

// Small builders for the pages laid out in code, each widget with its object
// name (the theme and the tests find widgets by it).

#include <QMargins>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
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

#endif // PAGEWIDGETS_H
