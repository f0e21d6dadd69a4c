#include "payrollwidgets.h"

#include <QLabel>

QLabel *textLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

QLabel *roleLabel(const QString &text, const QString &objectName, const QString &role, QWidget *parent)
{
    QLabel *label = textLabel(text, objectName, parent);
    label->setProperty("role", role);
    return label;
}
