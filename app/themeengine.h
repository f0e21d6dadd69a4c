#ifndef THEMEENGINE_H
#define THEMEENGINE_H

#include <QString>

class QFrame;
class QMainWindow;
class QStackedWidget;
class QTreeWidget;

// Recolours the running application: palette, window sheet, sidebar and every
// page of the stack with its child widgets.
void applyApplicationThemeTo(QMainWindow *window, QTreeWidget *sidebarTree, QFrame *sidebarFrame,
                             QStackedWidget *stack, const QString &themeName,
                             const QString &accentColor);

#endif // THEMEENGINE_H
