#ifndef SUPPLIERLEDGER_H
#define SUPPLIERLEDGER_H

#include <QDate>
#include <QList>
#include <QString>

struct SupplierLogRow
{
    int id = 0;
    QString name;
    double purchases = 0.0;
    double paid = 0.0; // paid with the bills plus supplier payments in the year
    double discount = 0.0;
    double outstanding = 0.0; // never below 0
};

struct SupplierLog
{
    enum Failure { None, NoConnection, NoSuppliersTable, NoLedgerTable, MissingColumns, PrepareFailed, QueryFailed };
    Failure failure = None;
    bool ok() const { return failure == None; }
    QString status;       // status line on failure
    QString title;        // message box on failure (none for NoConnection)
    QString text;
    QList<SupplierLogRow> rows; // largest purchase volume first
    int listed = 0;             // suppliers of the year; more than rows when read in part
    double purchases = 0.0;
    double paid = 0.0;
    double discount = 0.0;
    double outstanding = 0.0; // from the three totals, never below 0
};

// The suppliers with bills dated start..end (both included), with the year's
// purchases, what was paid and what is outstanding, summed in paise from the
// bills and the payments, each amount as storedPaise reads it (an odd value
// counts 0): the first firstRows suppliers (every one when negative) and
// the totals of all.
SupplierLog loadSupplierPurchaseLog(const QDate &start, const QDate &end, int firstRows = -1);

// How many suppliers the log's page reads at a time: more rows than its
// fitted columns measure from the top.
constexpr int kSupplierLogPageRows = 256;

// Up to count suppliers of a financial year's log read in part, those after
// the first offset, appended to *rows; false when they could not be read.
bool readSupplierLogRows(const QDate &start, int offset, int count, QList<SupplierLogRow> *rows);

// One line of a supplier's passbook.
struct PassbookEntry
{
    QDate date; // invalid when the stored text cannot be read
    QString particulars;
    double debit = 0.0;  // paid to the supplier
    double credit = 0.0; // purchased
};

// Every bill, payment with a bill and supplier payment of the supplier, by
// date (unreadable dates first), then by text; each amount as storedPaise
// reads it.
QList<PassbookEntry> supplierPassbookEntries(int supplierId);

#endif // SUPPLIERLEDGER_H
