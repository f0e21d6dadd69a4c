#ifndef OUTSTANDINGDUES_H
#define OUTSTANDINGDUES_H

// The customers who owe money and the suppliers the shop owes, read from
// their stored running balances, highest due first.

#include <QList>
#include <QString>

struct OutstandingParty
{
    int id = 0;
    QString name;  // trimmed; "Unnamed Customer" / "Unnamed Supplier" when empty
    QString phone; // trimmed; "Not available" when empty
    double due = 0.0;
};

struct OutstandingSide
{
    bool ok = false; // false: the statement failed (logged), no rows
    QList<OutstandingParty> parties;
    double total = 0.0;
    // Every party with a due, also those not read yet.
    int count = 0;
    // False while parties holds only the first rows: the rest follow them
    // in the same order (readOutstandingRows).
    bool ended = true;
};

struct OutstandingDues
{
    bool connected = false;
    OutstandingSide customers;
    OutstandingSide suppliers;
};

enum class DuesSide { Customers, Suppliers };

// Balances not above 0.000001 are left out. Without a connection nothing is read.
OutstandingDues loadOutstandingDues();

// As loadOutstandingDues, but a side with a limit (-1: none) holds only its
// first rows when its count and total can be read without its rows: the
// database serves its rows in the report's order from an index, and every
// due is a whole number of paise, so that the total of the whole paise
// shows as the sum of every due did. Otherwise the side is read whole.
OutstandingDues loadOutstandingDuesFirstRows(int customerRows, int supplierRows);

// Up to `limit` rows of a side from position `first` on, in the report's
// order; false when they could not be read.
bool readOutstandingRows(DuesSide side, int first, int limit, QList<OutstandingParty> *rows);

// Indexes of the customers and the suppliers in the order the dues reports
// read them (highest due first, then by name, ties as stored), so that
// reading them needs no sort, and of their dues not of whole paise, so that
// the reports find none without reading every due. Made at start-up.
void ensureDuesIndexes();

#endif // OUTSTANDINGDUES_H
