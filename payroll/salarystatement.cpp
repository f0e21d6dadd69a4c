#include "salarystatement.h"

#include "app/placeholderpage.h"

SalaryStatement::SalaryStatement(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Salary Statement"));
}

SalaryStatement::~SalaryStatement() = default;
