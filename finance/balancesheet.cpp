#include "balancesheet.h"

#include "app/placeholderpage.h"

BalanceSheet::BalanceSheet(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Balance Sheet"));
}

BalanceSheet::~BalanceSheet() = default;
