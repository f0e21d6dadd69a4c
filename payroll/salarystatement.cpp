#include "salarystatement.h"

#include "core/placeholderpage.h"

SalaryStatement::SalaryStatement(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Salary Statement"));
}

SalaryStatement::~SalaryStatement() = default;
