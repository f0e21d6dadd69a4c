#ifndef CASHFLOWSTATEMENT_H
#define CASHFLOWSTATEMENT_H

#include <QString>
#include <QStringList>
#include <QVector>

// Every money movement that was not on credit: sales and purchases paid in
// cash or through the bank, the receipts and payments logbook, the expense
// vouchers and the released salaries. Tables that their pages have not
// created yet simply add nothing.

// The cards: every amount by its absolute value, cash or bank by its mode.
struct CashFlowSummary
{
    double cashIn = 0;
    double cashOut = 0;
    double bankIn = 0;
    double bankOut = 0;

    double inflow() const { return cashIn + bankIn; }
    double outflow() const { return cashOut + bankOut; }
    double cashBalance() const { return cashIn - cashOut; }
    double bankBalance() const { return bankIn - bankOut; }
    double netBalance() const { return cashBalance() + bankBalance(); }
    double netFlow() const { return inflow() - outflow(); }
    // Shares of the bars, 0 to 100 (0 when nothing moved).
    int inflowPercent() const;
    int outflowPercent() const;
};

// Summed with grouped statements: a handful of rows, whatever the book.
CashFlowSummary readCashFlowSummary();

// part / whole in percent, rounded half away from zero, within 0..100; 0
// when whole is not above 0.
int flowPercent(double part, double whole);

// The register's three filters, in the order the page offers them.
inline const QString kCashFlowAllMethods = QStringLiteral("All Payment Methods");
inline const QString kCashFlowCash = QStringLiteral("Cash");
inline const QString kCashFlowBank = QStringLiteral("Bank Current Account / UPI");

// Whether a movement paid by `mode` shows under the filter text: every row,
// the cash rows, or every other row (those without a mode included).
bool cashFlowRowShown(const QString &filterText, const QString &mode);

struct CashFlowRow
{
    QString date; // as stored
    QString description;
    QString type;
    QString mode; // trimmed; empty when none
    double inflow = 0;
    double outflow = 0;
};
Q_DECLARE_TYPEINFO(CashFlowRow, Q_RELOCATABLE_TYPE);

struct CashFlowRegister
{
    bool ok = false;
    QString error;
    // Latest date text first; rows of one date in a fixed order: sales,
    // purchases, receipts, payments, expenses, salaries, and within each
    // kind the newest record first.
    QVector<CashFlowRow> rows;
};

// The register under a filter, over the tables that exist.
CashFlowRegister readCashFlowRegister(const QString &filterText);

// The register's statements over the tables of the book under a filter, one
// a kind of movement (for timing).
QStringList cashFlowRegisterQueries(const QString &filterText = kCashFlowAllMethods);

#endif // CASHFLOWSTATEMENT_H
