#ifndef REGISTERFILTER_H
#define REGISTERFILTER_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class PickerWidth;
class QPushButton;
struct PartyChoice;

// The filter row of the sales registers: From and To dates, the customer
// list, the current filter text and the Refresh button, under four captions.
struct RegisterFilter
{
    QDateEdit *dateFrom = nullptr;
    QDateEdit *dateTo = nullptr;
    QComboBox *customer = nullptr;
    // Told when the customer list first shown is in.
    PickerWidth *customerWidth = nullptr;
    QLabel *summary = nullptr;
    QPushButton *refresh = nullptr;
};

struct RegisterFilterLook
{
    QStringList captionNames; // object names of the four captions
    QString summaryText;      // the filter text before the first fetch
    int fieldHeight = 42;
    QSize refreshSize;
};

// Adds the grid "filterGrid" to the card's vertical layout; the dates show
// "dd/MM/yyyy" with a calendar.
RegisterFilter buildRegisterFilter(QFrame *card, const RegisterFilterLook &look);

// "All Customers" (data -1), then each customer with an id above 0 and a
// name, trimmed, with its id; nothing else.
void fillCustomerFilter(QComboBox *combo, const QList<PartyChoice> &customers);
// Whether the list after its first entry is what fillCustomerFilter would
// add for these customers: same names, ids and order.
bool customerFilterLists(const QComboBox *combo, const QList<PartyChoice> &customers);

#endif // REGISTERFILTER_H
