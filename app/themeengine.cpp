#include "themeengine.h"

void applyApplicationThemeTo(QMainWindow *, QTreeWidget *, QFrame *, QStackedWidget *,
                             const QString &, const QString &)
{
}
