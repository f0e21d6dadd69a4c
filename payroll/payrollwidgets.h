#ifndef PAYROLLWIDGETS_H
#define PAYROLLWIDGETS_H

#include <QString>

class QLabel;
class QWidget;

// The labels the payroll pages build alike: text first, then the name tests
// and style rules find it by (a name several labels share selects a rule).
QLabel *textLabel(const QString &text, const QString &objectName, QWidget *parent);

// The staff pages' upkeep of staff_master before they read or write it, each
// failure shown to the user in a critical box. The table: false when it could
// not be made.
bool ensureStaffTableShown(QWidget *parent);

// Its columns: false when they could not be read or added; only a failed
// ALTER is shown, its text after failurePrefix.
bool ensureStaffColumnsShown(QWidget *parent, const QString &failurePrefix);

#endif // PAYROLLWIDGETS_H
