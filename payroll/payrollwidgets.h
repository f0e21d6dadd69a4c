#ifndef PAYROLLWIDGETS_H
#define PAYROLLWIDGETS_H

#include <QString>

class QLabel;
class QWidget;

// The labels the payroll pages build alike: text first, then the name tests
// and style rules find it by.
QLabel *textLabel(const QString &text, const QString &objectName, QWidget *parent);

// A label found by its own name, dressed by a shared style rule ("role").
QLabel *roleLabel(const QString &text, const QString &objectName, const QString &role, QWidget *parent);

#endif // PAYROLLWIDGETS_H
