#ifndef PAGEWIDGETS_H
#define PAGEWIDGETS_H

#include <QMargins>
#include <QString>

class QVBoxLayout;
class QWidget;

// Shared by the purchase pages, which are laid out in code (labels and
// cards come from sales/salesui.h).

// The page's root layout (no margins, no spacing) holding a resizable scroll
// area whose content widget "scrollContent" carries the returned vertical
// layout "contentLayout".
QVBoxLayout *buildScrollPage(QWidget *page, const QString &scrollAreaName, const QMargins &margins,
                             int spacing);

#endif // PAGEWIDGETS_H
