#ifndef EXPENSETABLES_H
#define EXPENSETABLES_H

// office_expenditures: the expense vouchers. The expense page creates it; the
// analysis and the statements only read it.

inline constexpr const char *kExpenseTable = "office_expenditures";

// Creates the voucher table, its expense_name column (added to every file,
// new or old) and the date index. Failures go to the debug log only.
void ensureExpenseTables();

#endif // EXPENSETABLES_H
