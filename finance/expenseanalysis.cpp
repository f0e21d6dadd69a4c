#include "expenseanalysis.h"

#include "app/placeholderpage.h"

ExpenseAnalysis::ExpenseAnalysis(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Expense Analysis"));
}

ExpenseAnalysis::~ExpenseAnalysis() = default;
