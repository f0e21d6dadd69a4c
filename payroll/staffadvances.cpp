#include "staffadvances.h"

#include "core/placeholderpage.h"

StaffAdvances::StaffAdvances(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Staff Advances"));
}

StaffAdvances::~StaffAdvances() = default;
