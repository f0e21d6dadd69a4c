#include "salesmanperformance.h"

#include "core/placeholderpage.h"

SalesmanPerformance::SalesmanPerformance(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Salesman Performance"));
}

SalesmanPerformance::~SalesmanPerformance() = default;
