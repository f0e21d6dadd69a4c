#include "dashboard.h"

#include "core/placeholderpage.h"

Dashboard::Dashboard(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Dashboard"));
}

Dashboard::~Dashboard() = default;
