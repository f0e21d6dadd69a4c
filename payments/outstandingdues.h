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
};

struct OutstandingDues
{
    bool connected = false;
    OutstandingSide customers;
    OutstandingSide suppliers;
};

// Balances not above 0.000001 are left out. Without a connection nothing is read.
OutstandingDues loadOutstandingDues();

// An index of the customers in the order the dues reports read them
// (highest due first, then by name, ties as stored), so that reading them
// needs no sort. Made at start-up.
void ensureCustomerDuesOrderIndex();

#endif // OUTSTANDINGDUES_H
