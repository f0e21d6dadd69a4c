#include "expenseanalysis.h"

#include "core/placeholderpage.h"

ExpenseAnalysis::ExpenseAnalysis(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Expense Analysis"));
}

ExpenseAnalysis::~ExpenseAnalysis() = default;
