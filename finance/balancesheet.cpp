#include "balancesheet.h"

#include "core/placeholderpage.h"

BalanceSheet::BalanceSheet(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Balance Sheet"));
}

BalanceSheet::~BalanceSheet() = default;
