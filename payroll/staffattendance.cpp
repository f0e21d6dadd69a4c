#include "staffattendance.h"

#include "core/placeholderpage.h"

StaffAttendance::StaffAttendance(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Staff Attendance"));
}

StaffAttendance::~StaffAttendance() = default;
