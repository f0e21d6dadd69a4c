#include "addstaff.h"

#include "app/placeholderpage.h"

AddStaff::AddStaff(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Add Staff"));
}

AddStaff::~AddStaff() = default;
