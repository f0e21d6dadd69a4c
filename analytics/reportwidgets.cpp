#include "reportwidgets.h"

#include "core/pagewidgets.h"

#include <QFrame>

QFrame *reportCard(const QString &objectName, QWidget *parent, int minimumHeight)
{
    QFrame *frame = namedCard(objectName, parent);
    if (minimumHeight > 0)
        frame->setMinimumHeight(minimumHeight);
    return frame;
}

QFont boldSegoe(const QFont &base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("Segoe UI"));
    font.setWeight(QFont::Bold);
    return font;
}
