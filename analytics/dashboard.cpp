#include "dashboard.h"

#include "app/placeholderpage.h"

Dashboard::Dashboard(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Dashboard"));
}

Dashboard::~Dashboard() = default;
