#include "staffattendance.h"

#include "app/placeholderpage.h"

StaffAttendance::StaffAttendance(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Staff Attendance"));
}

StaffAttendance::~StaffAttendance() = default;
