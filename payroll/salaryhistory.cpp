#include "salaryhistory.h"

#include "core/placeholderpage.h"

SalaryHistory::SalaryHistory(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Salary History"));
}

SalaryHistory::~SalaryHistory() = default;
