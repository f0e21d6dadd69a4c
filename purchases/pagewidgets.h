#ifndef PAGEWIDGETS_H
#define PAGEWIDGETS_H

#include <QMargins>
#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

// Small builders shared by the purchase pages, which are laid out in code.

// A label with the object name the page style sheet addresses.
QLabel *namedLabel(const QString &text, const QString &objectName, QWidget *parent);

// A styled-panel frame (a card of the page).
QFrame *namedCard(const QString &objectName, QWidget *parent);

// The page's root layout (no margins, no spacing) holding a resizable scroll
// area whose content widget "scrollContent" carries the returned vertical
// layout "contentLayout".
QVBoxLayout *buildScrollPage(QWidget *page, const QString &scrollAreaName, const QMargins &margins,
                             int spacing);

#endif // PAGEWIDGETS_H
