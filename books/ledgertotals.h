#ifndef LEDGERTOTALS_H
#define LEDGERTOTALS_H

#include <QList>
#include <QSqlDatabase>

// Month totals of the ledgers, kept by the file itself whatever writes a
// line, so the statements over the whole history do not sum years of lines
// at every show. Each kind is a figure of the registry: a table and three
// triggers on its lines, each adding or taking away the line's own count
// and paise inside the writer's own transaction. A kind is read only once
// the figure has been compared with its lines in this run; otherwise its
// reader sums the lines.
//
//   sales_month_totals     (month, payment_method, gst_invoice, lines, odd_lines, paise)
//   purchase_month_totals  (month, payment_method, lines, odd_lines, paise)
//   logbook_month_totals   (month, category, lines, odd_lines, paise)
//   expense_month_totals   (month, lines, odd_lines, paise)
//   stock_value_blocks     (block, lines, odd_lines, paise)
//
// month is the first seven characters of the stored date as stored (any
// form), so text comparisons of dates fall on either side of a whole month;
// gst_invoice is the invoice number's "INV-" test; a block is 256 products
// by id, its paise their opening stock above 0 at purchase price. The whole
// history is the sum of a kind's months: a few hundred rows.
// odd_lines counts the amounts more than a millionth of a rupee away from
// whole paise: a kind holding one is summed from its lines, as its paise
// are each line rounded.
enum KeptLedgerTotals {
    KeptSales = 1,
    KeptPurchases = 2,
    KeptLogbook = 4,
    KeptExpenseVouchers = 8,
    KeptStockValue = 16,
};

// The kinds whose figures are ready to be read, as a mask.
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
//   sales_flow_totals     (payment_method, month, lines, odd_lines, paise)
//   purchase_flow_totals  (payment_method, month, lines, odd_lines, paise)
//   logbook_flow_totals   (payment_mode, category, month, lines, odd_lines, paise)
//   expense_flow_totals   (payment_source, month, lines, odd_lines, paise)
//   salary_flow_totals    (month, lines, odd_lines, paise)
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

#endif // LEDGERTOTALS_H
