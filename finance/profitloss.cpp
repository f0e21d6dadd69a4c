#include "profitloss.h"

#include "core/placeholderpage.h"

ProfitLoss::ProfitLoss(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Profit & Loss A/c"));
}

ProfitLoss::~ProfitLoss() = default;
