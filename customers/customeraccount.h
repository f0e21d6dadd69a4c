#ifndef CUSTOMERACCOUNT_H
#define CUSTOMERACCOUNT_H

// One customer's account for a period, read from the books without widgets:
// sale lines with GST, receipts, the dated ledger, the product summary and
// the card figures of the customer report. Every table and column is probed
// first; what an older file lacks reads as empty or 0.

#include <QList>
#include <QString>
#include <QVariant>

// One cell as the report shows it; amount cells align right.
struct AccountCell
{
    QString text;
    bool amount = false;
};
using AccountRow = QList<AccountCell>;

struct AccountPeriod
{
    int customerId = -1;
    QString from; // "yyyy-MM-dd", both ends included
    QString to;
    QString productFilter; // trimmed; empty for none
};

struct CustomerAccount
{
    QList<AccountRow> salesHistory;
    QList<AccountRow> paymentHistory;
    QList<AccountRow> ledger;
    QList<AccountRow> productSummary;
    double totalSales = 0;    // INV- invoices of any method; with a filter the shown lines
    double totalReceived = 0;
    double totalReturns = 0;
    double creditSales = 0;   // INV- and MEMO- sales on credit
    double opening = 0;
    double outstanding = 0;   // opening + credit sales - receipts - returns
};

// Column headers of the four tables.
QStringList salesHistoryHeaders();
QStringList paymentHistoryHeaders();
QStringList ledgerHeaders();
QStringList productSummaryHeaders();

// The text trimmed, or "-" when empty.
QString accountDisplayText(const QVariant &value);

// A stored date as "dd-MM-yyyy" (read as yyyy-MM-dd, dd-MM-yyyy, dd/MM/yyyy
// or yyyy/MM/dd from its first ten characters); "-" when blank; any other
// text unchanged.
QString accountDisplayDate(const QVariant &value);

// customers.opening_balance of the customer, 0 when unknown.
double storedCustomerBalance(int customerId);

// What the customer owed at the start of the day `from`: the stored running
// balance with every credit sale, receipt and credit note from then on taken
// back.
double periodOpeningBalance(int customerId, const QString &from);

// Reads the whole account of the period. Nothing for a customer id below 1.
CustomerAccount loadCustomerAccount(const AccountPeriod &period);

// The colour of the outstanding card: red when due, green when in advance,
// blue when settled.
QString outstandingColour(double outstanding);

// "Customer ID %1 • %2 to %3 • Sales %4 • ..." with the dates as shown.
QString accountStatusLine(int customerId, const QString &fromShown, const QString &toShown,
                          const CustomerAccount &account);

// The customer's profile card texts; found is false when no row came back.
struct CustomerHeader
{
    bool found = false;
    QString name;
    QString info;
};
CustomerHeader loadCustomerHeader(int customerId);

// The picker's entries for a search text (id, name, phone, address, GSTIN,
// state or type containing it as plain text), ordered by name.
struct CustomerChoice
{
    int id = 0;
    QString text;
};
bool loadCustomerChoices(const QString &filter, QList<CustomerChoice> *choices, QString *error);

#endif // CUSTOMERACCOUNT_H
