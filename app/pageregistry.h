#ifndef PAGEREGISTRY_H
#define PAGEREGISTRY_H

#include <QList>
#include <QString>
#include <QStyle>

#include <functional>

class QWidget;
struct QMetaObject;

// One row per page, in stack order: the main window builds both its stack and
// its sidebar from these rows, so a new page is one row and no index is kept
// by hand.
struct PageRow
{
    QString section;  // sidebar section; empty for a top-level item
    QString text;     // sidebar text; empty for a page not in the sidebar
    int sidebarPlace; // position in the sidebar, top to bottom
    const QMetaObject *pageClass;
    std::function<QWidget *(QWidget *parent)> make;
};

struct SidebarSection
{
    QString title;
    QStyle::StandardPixmap icon;
};

const QList<PageRow> &pageRegistry();
const QList<SidebarSection> &sidebarSections();

// The rows that appear in the sidebar, top to bottom, with their stack index.
QList<QPair<int, PageRow>> sidebarRows();

#endif // PAGEREGISTRY_H
