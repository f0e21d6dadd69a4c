#ifndef FINANCIALSTATEMENTS_H
#define FINANCIALSTATEMENTS_H

#include "books/paymentmethods.h"
#include <QDate>
#include <QString>
#include <QVector>

// The figures of the profit and loss account, the balance sheet and the
// period statement, summed in SQL over the rows of the book. Every amount is
// read by the one rule of stored amounts (books/money.h) and every figure is
// a whole number of paise: a row that holds no number adds nothing, and the
// other rows still count. A table that its page has not created yet (the
// receipts logbook, the expense vouchers, the salary vouchers) adds nothing;
// so does a statement that fails.

// formatCurrency with a negative amount in parentheses: -12.5 reads
// "(₹ 12.50)". An amount that shows as zero carries no parentheses.
QString formatCurrencyAccounting(double amount);


// A logbook category of money coming in: it holds "receipt" or "inward" in
// any case.
bool isInflowCategory(const QString &category);

// In paise.
struct ProfitLossFigures
{
    bool ok = false; // false: the database is not available, nothing was read
    qint64 salesPaise = 0;          // GST invoices ("INV-") only
    qint64 purchasesPaise = 0;      // every purchase bill
    qint64 closingStockPaise = 0;   // running stock above 0 at purchase price, product by product
    qint64 officePaymentsPaise = 0; // logbook "Office Expense (Outward)"
    qint64 officeVouchersPaise = 0; // every expense voucher

    qint64 expensesPaise() const { return officePaymentsPaise + officeVouchersPaise; }
    qint64 tradingBasePaise() const { return salesPaise + closingStockPaise; }
    qint64 grossPaise() const { return salesPaise + closingStockPaise - purchasesPaise; }
    qint64 netPaise() const { return grossPaise() - expensesPaise(); }
};

// Over every record of the book: there is no opening stock to take off, the
// only stock stored being the running one.
ProfitLossFigures readProfitLoss();

// In paise.
struct BalanceSheetFigures
{
    bool ok = false;
    qint64 cashPaise = 0;      // non-credit inflows less outflows, never below 0
    qint64 stockPaise = 0;
    qint64 debtorsPaise = 0;   // customers owing (positive balances only)
    qint64 creditorsPaise = 0; // suppliers owed (positive balances only)
    qint64 salaryPaise = 0;    // salary vouchers not yet released
    qint64 netProfitPaise = 0; // the profit and loss account's net result

    qint64 totalAssetsPaise() const { return cashPaise + stockPaise + debtorsPaise; }
    qint64 outsidePaise() const { return creditorsPaise + salaryPaise; }
    // The balancing figure: negative when the assets fall short.
    qint64 capitalPaise() const { return totalAssetsPaise() - outsidePaise() - netProfitPaise; }
    qint64 totalLiabilitiesAndEquityPaise() const { return outsidePaise() + capitalPaise() + netProfitPaise; }
    bool balanced() const { return totalAssetsPaise() == totalLiabilitiesAndEquityPaise(); }
};

BalanceSheetFigures readBalanceSheet();

// One head of the period statement: a debit (payments, office expenses,
// payroll) or the credit of GST sales revenue.
struct PeriodHead
{
    QString head;
    QString category;
    qint64 paise = 0;
    bool credit = false;
};

struct PeriodStatement
{
    bool ok = false;
    QVector<PeriodHead> heads; // payments, office expenses, payroll, revenue
    qint64 revenuePaise = 0;   // the revenue head
    qint64 expensesPaise = 0;  // the debit heads added up
    qint64 netPaise() const { return revenuePaise - expensesPaise; }
};

// The dates are compared as stored text, both ends included. Customer
// receipts and other inflows of the logbook are no expense and no head.
PeriodStatement readPeriodStatement(const QDate &from, const QDate &to);

#endif // FINANCIALSTATEMENTS_H
