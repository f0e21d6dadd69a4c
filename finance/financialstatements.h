#ifndef FINANCIALSTATEMENTS_H
#define FINANCIALSTATEMENTS_H

#include "books/paymentmethods.h"
#include <QDate>
#include <QString>
#include <QVector>

// The figures of the profit and loss account, the balance sheet and the
// period statement, summed in SQL over the book. A table that its page has
// not created yet (the receipts logbook, the expense vouchers, the salary
// vouchers) adds nothing; so does a statement that fails.

// formatCurrency with a negative amount in parentheses: -12.5 reads
// "(₹ 12.50)". An amount that shows as zero carries no parentheses.
QString formatCurrencyAccounting(double amount);


// A logbook category of money coming in: it holds "receipt" or "inward" in
// any case.
bool isInflowCategory(const QString &category);

struct ProfitLossFigures
{
    bool ok = false; // false: the database is not available, nothing was read
    double sales = 0;          // GST invoices ("INV-") only
    double purchases = 0;      // every purchase bill
    double closingStock = 0;   // running stock above 0 at purchase price
    double officePayments = 0; // logbook "Office Expense (Outward)"
    double officeVouchers = 0; // every expense voucher

    double expenses() const { return officePayments + officeVouchers; }
    double tradingBase() const { return sales + closingStock; }
    double gross() const { return sales + closingStock - purchases; }
    double net() const { return gross() - expenses(); }
};

// Over every record of the book: there is no opening stock to take off, the
// only stock stored being the running one.
ProfitLossFigures readProfitLoss();

struct BalanceSheetFigures
{
    bool ok = false;
    double cash = 0;      // non-credit inflows less outflows, never below 0
    double stock = 0;
    double debtors = 0;   // customers owing (positive balances only)
    double creditors = 0; // suppliers owed (positive balances only)
    double salary = 0;    // salary vouchers not yet released
    double netProfit = 0; // the profit and loss account's net result

    double totalAssets() const { return (cash + stock) + debtors; }
    double outside() const { return creditors + salary; }
    // The balancing figure: negative when the assets fall short.
    double capital() const { return (totalAssets() - outside()) - netProfit; }
    double totalLiabilitiesAndEquity() const { return (outside() + capital()) + netProfit; }
    // Within a paisa (strictly).
    bool balanced() const;
};

BalanceSheetFigures readBalanceSheet();

// One head of the period statement: a debit (payments, office expenses,
// payroll) or the credit of GST sales revenue.
struct PeriodHead
{
    QString head;
    QString category;
    double amount = 0;
    bool credit = false;
};

struct PeriodStatement
{
    bool ok = false;
    QVector<PeriodHead> heads; // payments, office expenses, payroll, revenue
    double revenue = 0;
    double expenses = 0;
    double net() const { return revenue - expenses; }
};

// The dates are compared as stored text, both ends included. Customer
// receipts and other inflows of the logbook are no expense and no head.
// A period holding every dated line of a table takes that table's sums
// from the head totals the book keeps, once they agree with the lines.
PeriodStatement readPeriodStatement(const QDate &from, const QDate &to);
// keptSums false: every figure summed from the lines.
PeriodStatement readPeriodStatementFrom(const QDate &from, const QDate &to, bool keptSums);

#endif // FINANCIALSTATEMENTS_H
