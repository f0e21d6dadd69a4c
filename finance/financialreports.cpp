#include "financialreports.h"

#include "app/placeholderpage.h"

FinancialReports::FinancialReports(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Financial Summary"));
}

FinancialReports::~FinancialReports() = default;
