/*
 * Gives the payroll pages a shared label builder and two checks of staff_master that return true
 * to go on and false to stop. The table check belongs before the column check, as columns can only
 * be added to a table that exists.
 */
#include "payrollwidgets.h"

#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "payroll/stafftables.h"

#include <QLabel>

QLabel *textLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    return namedLabel(objectName, text, parent);
}

bool ensureStaffTableShown(QWidget *parent)
{
    QString error;
    if (createStaffMasterTable(&error))
        return true;
    Prompts::critical(parent, QStringLiteral("Database Error"),
                      QStringLiteral("Unable to create staff_master table.\n\n") + error);
    return false;
}

bool ensureStaffColumnsShown(QWidget *parent, const QString &failurePrefix)
{
    QString error;
    switch (addMissingStaffMasterColumns(&error)) {
    case StaffColumnsResult::Done:
        return true;
    case StaffColumnsResult::PragmaFailed:
        return false;
    // Leaves the switch so that the box below is shown; a result value added without its own case
    // would end there too.
    case StaffColumnsResult::AlterFailed:
        break;
    }
    Prompts::critical(parent, QStringLiteral("Database Migration Error"), failurePrefix + error);
    return false;
}
