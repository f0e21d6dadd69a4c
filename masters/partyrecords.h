#ifndef PARTYRECORDS_H
#define PARTYRECORDS_H

#include <QString>

// What a customer or supplier add dialog hands over, as typed.
struct NewCustomer
{
    QString name;
    QString customerType; // "B2B" or "B2C"
    QString phone;
    QString gstin;
    QString state;
    QString address;
    QString openingBalance;
};

struct NewSupplier
{
    QString name;
    QString phone;
    QString gstin;
    QString state;
    QString address;
    QString openingBalance;
};

// Outcome of a save: on failure a warning (bad input) or a critical message
// (database failure) with its title and text; on success the new row id.
struct PartySaveResult
{
    bool ok = false;
    bool databaseError = false;
    QString title;
    QString text;
    qint64 id = 0;
};

// Checks and inserts one customer on the default connection. Nothing is
// written unless every check passes.
PartySaveResult saveNewCustomer(const NewCustomer &input);

// Checks and inserts one supplier; the state goes into the address text.
PartySaveResult saveNewSupplier(const NewSupplier &input);

// "address, State: state", "State: state", "address" or "".
QString supplierAddressText(const QString &address, const QString &state);

#endif // PARTYRECORDS_H
