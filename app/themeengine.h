#ifndef THEMEENGINE_H
#define THEMEENGINE_H

#include <QString>

class QFrame;
class QMainWindow;
class QStackedWidget;
class QTreeWidget;
class QWidget;

// The colours of one theme call, each "#rrggbb" (the accent is kept as given).
struct ThemeColors
{
    QString window;
    QString card;
    QString input;
    QString text;
    QString muted;
    QString border;
    QString sidebar;
    QString sidebarText;
    QString sidebarHover;
    QString accent;
    QString accentHover;
    QString selection;
    QString selectionText;
};

// "dark" and "soft" (exact) pick those themes, any other name the light one.
// An empty accent means "#2563eb"; an accent that is not a colour is kept as
// text but its hover comes from "#2563eb".
ThemeColors themeColors(const QString &themeName, const QString &accentColor);

// Style sheet rule sets, built from the colours.
QString mainWindowRules(const ThemeColors &c);
QString sidebarTreeRules(const ThemeColors &c);
QString sidebarFrameRules(const ThemeColors &c);
QString pageRules(const ThemeColors &c);
// The rules for one widget by its class (empty for classes that get none).
QString widgetRules(const QWidget *widget, const ThemeColors &c);

// Keeps the widget's own sheet once, the first time the theme touches it.
void rememberOriginalStyle(QWidget *widget);
QString rememberedStyle(const QWidget *widget);

// A widget's own sheet followed by theme rules. An own sheet of bare
// declarations ("font-size: 15px;") is first put in a "* { }" rule, as the
// toolkit reads it alone; left bare, it would swallow the first theme rule.
QString ownSheetWithRules(const QString &own, const QString &rules);

// One widget: remembered sheet plus its class rules, and the theme palette;
// a scroll bar whose rules stand in its page's sheet keeps its own sheet.
void themeWidget(QWidget *widget, const ThemeColors &c);

// The scroll bar rules a page's sheet holds for the scroll bars that take
// them from there (they look the same as with the rules in their own sheet).
QString pageScrollBarRules(const ThemeColors &c);
bool takesPageScrollBarRules(const QWidget *widget);

// The window's share of a theme call: the application palette, the window's
// own sheet and the sidebar. A sheet already in place is not set again.
void applyWindowTheme(QMainWindow *window, QTreeWidget *sidebarTree, QFrame *sidebarFrame, const ThemeColors &c);

// Recolours the running application: palette, window sheet, sidebar and every
// page of the stack with its child widgets.
void applyApplicationThemeTo(QMainWindow *window, QTreeWidget *sidebarTree, QFrame *sidebarFrame,
                             QStackedWidget *stack, const QString &themeName,
                             const QString &accentColor);

#endif // THEMEENGINE_H
