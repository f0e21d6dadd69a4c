#include "financialreports.h"

#include "core/placeholderpage.h"

FinancialReports::FinancialReports(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Financial Summary"));
}

FinancialReports::~FinancialReports() = default;
