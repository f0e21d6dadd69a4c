#ifndef PARTYLIST_H
#define PARTYLIST_H

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

// Pieces the customer and supplier registers share.

// Headers, flags and style of a register table; the given columns stretch,
// the rest fit their contents.
void setupPartyTable(QTableWidget *table, const QStringList &headers, const QList<int> &stretchColumns);

// The id cell (centred, sorts by number).
QTableWidgetItem *partyIdItem(qint64 id);
// A plain cell.
QTableWidgetItem *partyTextItem(const QString &text, bool centred);
// The GSTIN cell: teal when registered, grey for "URD".
QTableWidgetItem *partyGstinItem(const QString &shown);
// The balance cell: red when due, green when advance, grey at zero; sorts by value.
QTableWidgetItem *partyBalanceItem(double balance);

// The amount a formatCurrency text shows (symbol and commas ignored); 0 when
// it does not convert.
double amountFromCurrencyText(const QString &text);

// "s" unless the count is 1.
QString pluralSuffix(int count);

// Style of an add dialog: the blue note for customers, the orange one for suppliers.
QString partyDialogStyleSheet(bool orangeNote);

#endif // PARTYLIST_H
