#include "profitloss.h"

#include "app/placeholderpage.h"

ProfitLoss::ProfitLoss(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Profit & Loss A/c"));
}

ProfitLoss::~ProfitLoss() = default;
