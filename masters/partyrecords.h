#ifndef PARTYRECORDS_H
#define PARTYRECORDS_H

#include <QList>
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

// A party as an entry page's list offers it.
struct PartyChoice
{
    int id = 0;
    QString name;
};

enum class ChoiceOrder {
    ByName,           // names as stored
    ByNameIgnoringCase,
};

// Every customer, by name; false with the driver's text.
bool listCustomerChoices(QList<PartyChoice> *out, QString *errorText = nullptr,
                         ChoiceOrder order = ChoiceOrder::ByName);

// Every supplier, by name with letter case ignored; false with the driver's
// text when the list cannot be read.
bool listSupplierChoices(QList<PartyChoice> *out, QString *errorText = nullptr);

// What the purchase page shows of its supplier: the running balance as
// storedNumber reads it (a value that is no number reads 0) and the GSTIN,
// trimmed. False when the row cannot be read.
struct SupplierEntryFacts
{
    double balance = 0.0;
    QString gstin;
};
bool readSupplierEntryFacts(int supplierId, SupplierEntryFacts *out);

#endif // PARTYRECORDS_H
