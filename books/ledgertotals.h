#ifndef LEDGERTOTALS_H
#define LEDGERTOTALS_H

#include <QList>
#include <QSqlDatabase>

// Month totals of the ledgers, kept by the file itself whatever writes a
// line, so the statements over the whole history do not sum years of lines
// at every show. Each kind is a table and three triggers on its lines; each
// trigger sums the touched group again from its lines, inside the writer's
// own transaction. A kind is read only when all its parts are there;
// otherwise its reader sums the lines as before.
//
//   sales_month_totals     (month, payment_method, gst_invoice, lines, odd_lines, total_amount)
//   purchase_month_totals  (month, payment_method, lines, odd_lines, total_amount)
//   logbook_month_totals   (month, category, lines, odd_lines, amount)
//   expense_month_totals   (month, lines, odd_lines, amount)
//   stock_value_blocks     (block, lines, odd_lines, stock_value)
//
// The whole history's sums of the first four, by the same columns but the
// month, are parts of their kind, kept from the month totals by three
// triggers on each month table: each month's row added or taken away in
// whole paise (its sum rounded), as integers, so they never drift; the
// amount is paise / 100. Read only where no month holds an amount that is
// not whole paise, they give what summing those months gives.
//
//   sales_all_totals       (payment_method, gst_invoice, lines, odd_lines, paise, total_amount)
//   purchase_all_totals    (payment_method, lines, odd_lines, paise, total_amount)
//   logbook_all_totals     (category, lines, odd_lines, paise, amount)
//   expense_all_totals     (lines, odd_lines, paise, amount)
//
// month is the first seven characters of the stored date as stored (any
// form), so text comparisons of dates fall on either side of a whole month;
// gst_invoice is the invoice number's "INV-" test; a block is 256 products
// by id, stock_value their opening stock above 0 at purchase price.
// odd_lines counts the amounts more than a millionth of a rupee away from
// whole paise.
//
// Summed month by month, a total can differ from the whole sum in its last
// bits. Over whole paise that never reaches the paisa shown; an amount with
// a fraction of a paisa can put the total on the half paisa, where the last
// bits decide the paisa shown, so a kind holding one is summed from its
// lines.
enum KeptLedgerTotals {
    KeptSales = 1,
    KeptPurchases = 2,
    KeptLogbook = 4,
    KeptExpenseVouchers = 8,
    KeptStockValue = 16,
};

// The kinds whose table and triggers are all in the book, as a mask.
int keptLedgerTotals(const QSqlDatabase &db);

// The kept kinds whose totals give the figures shown: those without an
// amount that is not whole paise.
int ledgerTotalsToRead(const QSqlDatabase &db);

// Figures that add kinds together read them all from the kept totals or
// none: a kept sum beside one of a fraction of a paisa could fall on the
// other side of the half paisa. kinds when each of them is to be read (or
// its table is missing and adds nothing), else 0. A kind whose table a page
// made after start-up, still without a line, is left out of the mask: its
// lines add nothing and cost nothing to read.
int ledgerTotalsForFigures(const QSqlDatabase &db, int kinds);

// ledgerTotalsForFigures for each group of kinds, the book's kept parts
// read once: each group's mask, in order.
QList<int> ledgerTotalsForFigureGroups(const QSqlDatabase &db, const QList<int> &groups);

// The cash flow's cards and count, kept the same way: sums of the amounts
// by their size (magnitude), by month and by the columns that tell the
// movements apart; for salaries only the released ones.
//
//   sales_flow_totals     (month, payment_method, lines, odd_lines, magnitude)
//   purchase_flow_totals  (month, payment_method, lines, odd_lines, magnitude)
//   logbook_flow_totals   (month, payment_mode, category, lines, odd_lines, magnitude)
//   expense_flow_totals   (month, payment_source, lines, odd_lines, magnitude)
//   salary_flow_totals    (month, lines, odd_lines, magnitude)
enum KeptFlowTotals {
    FlowSales = 1,
    FlowPurchases = 2,
    FlowLogbook = 4,
    FlowExpenseVouchers = 8,
    FlowSalaries = 16,
};

// Whether the cards and count are to be read from the kept sums: all of
// them or none, as they add kinds together (a table the book lacks, or one
// without a line, adds nothing).
bool cashFlowTotalsToRead(const QSqlDatabase &db);

// Whether the table is in the book and holds a row.
bool tableHoldsRows(const QSqlDatabase &db, const QString &table);

// The index of a kept table's groups holding an amount that is not whole
// paise (columns odd_lines): almost always none, so whether there is one is
// a single look rather than a pass over every group.
QString keptOddLinesIndexSql(const QString &keptTable);

// Builds each missing kind (of both) whose lines' table the book has, table,
// index, triggers and first sums in one transaction. Start-up calls it once.
void ensureLedgerTotals();

#endif // LEDGERTOTALS_H
