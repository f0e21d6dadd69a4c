#include "addstaff.h"

#include "core/placeholderpage.h"

AddStaff::AddStaff(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Add Staff"));
}

AddStaff::~AddStaff() = default;
