#ifndef EXPENSEBREAKUP_H
#define EXPENSEBREAKUP_H

#include <QString>
#include <QStringList>
#include <QVector>

// How heavy one head is within the month: 40 % or more is critical, 15 % or
// more a warning, less is stable.
enum class ExpenseRisk { Critical, Warning, Stable };

// The band of a head of `amount` in a month of `total`, compared in paise so
// that a share of exactly 40 or 15 percent never slips below its line.
ExpenseRisk expenseRisk(double amount, double total);
QString expenseRiskText(ExpenseRisk risk);

struct ExpenseHeadShare
{
    QString name;       // the stored category, trimmed; "Miscellaneous" when blank
    double amount = 0.0;
    double share = 0.0; // percent of the month's total
    ExpenseRisk risk = ExpenseRisk::Stable;
};

struct ExpenseBreakup
{
    enum Status { Ok, NoDatabase, Failed };
    Status status = Failed;
    QString error;
    QVector<ExpenseHeadShare> heads; // largest first
    double total = 0.0;
    double average = 0.0;
    double largest = 0.0;
    QString majorHead = QStringLiteral("None"); // "Office Rent (₹600)"
};

// One month's spending by head: the expense vouchers plus the logbook
// payments of the category "General Business Expense", each head the paise
// of its amounts read by the one rule of stored amounts and the total the
// heads' paise. A book without one of those tables simply has nothing from
// it.
ExpenseBreakup loadExpenseBreakup(int year, int month);

#endif // EXPENSEBREAKUP_H
