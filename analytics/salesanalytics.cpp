#include "salesanalytics.h"

#include "core/placeholderpage.h"

SalesAnalytics::SalesAnalytics(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Sales Analytics"));
}

SalesAnalytics::~SalesAnalytics() = default;
