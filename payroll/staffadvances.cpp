#include "staffadvances.h"

#include "app/placeholderpage.h"

StaffAdvances::StaffAdvances(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Staff Advances"));
}

StaffAdvances::~StaffAdvances() = default;
