#ifndef PARTYLIST_H
#define PARTYLIST_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QDialog;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSqlQuery;
class QTableWidget;
class QTableWidgetItem;
class QVariant;
class QWidget;
struct PartySaveResult;

// Pieces the customer and supplier registers share.

// Headers, flags and style of a register table; the given columns stretch,
// the rest fit their contents.
void setupPartyTable(QTableWidget *table, const QStringList &headers, const QList<int> &stretchColumns);

// The trimmed text, or the placeholder when it is blank.
QString textOrPlaceholder(const QVariant &value, const QString &placeholder);

// What the customer and supplier lists say about themselves.
struct PartyListTexts
{
    QString noun;          // "customer" / "supplier"
    QString prepareFailed; // the text before the error when the query does not prepare
    QString loadFailed;    // the text before the error when it does not run
    const char *logLabel;  // the log line of a failed run
};

// Empties the table and runs the list query: sql holds "%1" where the WHERE
// clause goes, which, with a search, finds it as plain text in any of the
// columns. On failure the error is shown over page, sorting is back on and
// the result is false; else the table is ready to be filled (sorting and
// updates off until finishPartyList).
bool startPartyList(QWidget *page, QTableWidget *table, QSqlQuery &query, const char *sql,
                    const QStringList &searchColumns, const QString &search,
                    const PartyListTexts &texts);
void finishPartyList(QTableWidget *table);

// "3 customers" on the count and the list status under the table.
void showPartyListStatus(QLabel *recordCount, QLabel *tableStatus, int count, bool searching,
                         const QString &noun);

// The balances of a column: what is due (positive) and what was paid in
// advance (negative, as a positive amount).
struct BalanceTotals
{
    double due = 0.0;
    double advance = 0.0;
};
BalanceTotals balanceTotals(const QTableWidget *table, int column);

// The id cell (centred, sorts by number).
QTableWidgetItem *partyIdItem(qint64 id);
// The name cell: semi-bold, the placeholder when the name is blank.
QTableWidgetItem *partyNameItem(const QVariant &name, const QString &placeholder);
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

// The texts and size of an add dialog.
struct PartyDialogTexts
{
    QString windowTitle;
    QSize size;
    bool orangeNote = false;
    QString heading;
    QString subtitle;
};

// Sets up an add dialog down to its form, which the caller fills.
QFormLayout *startPartyDialog(QDialog *dialog, const PartyDialogTexts &texts);

// The fields both add dialogs share, added to the form in this order.
struct PartyContactFields
{
    QLineEdit *phone = nullptr;
    QLineEdit *gstin = nullptr;
    QLineEdit *state = nullptr;
    QLineEdit *address = nullptr;
    QLineEdit *balance = nullptr;
};
PartyContactFields addPartyContactFields(QDialog *dialog, QFormLayout *form,
                                         const QString &phoneLabel,
                                         const QString &addressPlaceholder);

// Adds the note and Save / Cancel, focuses the first field and runs the
// dialog. The dialog closes on Save and the entry is checked afterwards:
// true when Save closed it.
bool execPartyDialog(QDialog *dialog, const QString &note, QWidget *firstField);

// Shows why a save failed (critical for a database failure); true when it
// succeeded.
bool reportPartySave(QWidget *page, const PartySaveResult &result);

#endif // PARTYLIST_H
