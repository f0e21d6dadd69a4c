#include "stafflist.h"

#include "core/placeholderpage.h"

StaffList::StaffList(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Staff List"));
}

StaffList::~StaffList() = default;
