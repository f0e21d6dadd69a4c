#ifndef PARTYLIST_H
#define PARTYLIST_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSqlQuery;
class QTableView;
class QVariant;
class QWidget;
class PartyListModel;
enum class PartyField;
struct PartyListCards;
struct PartyListRow;
struct PartySaveResult;

// Pieces the customer and supplier registers share.

// Model, flags and style of a register table; the given columns stretch,
// the rest fit their contents as measured on the rows near the view.
void setupPartyTable(QTableView *table, PartyListModel *model, const QList<int> &stretchColumns);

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

// Runs the list query: sql holds "%1" where the WHERE clause goes, which,
// with a search, finds it as plain text in any of the columns. On failure
// the error is shown over page, the list is emptied and the result is false;
// else the query is ready to be read.
bool startPartyList(QWidget *page, PartyListModel *model, QSqlQuery &query, const char *sql,
                    const QStringList &searchColumns, const QString &search,
                    const PartyListTexts &texts);

// The columns a register's cards are counted from.
struct PartyCardColumns
{
    QString table;
    QString typeColumn; // rows whose type reads "B2B" count as business; empty: none
    QString balanceColumn;
};
PartyCardColumns customerCardColumns();
PartyCardColumns supplierCardColumns();

// A register column the database can sort by: a text shown trimmed, a
// blank one as the placeholder, or the balance by value.
struct PartySortColumn
{
    PartyField field;
    QString column;
    QString placeholder; // plain letters: written into the statements
};
QList<PartySortColumn> customerSortColumns();
QList<PartySortColumn> supplierSortColumns();

// Where a register reads its rows a page at a time.
struct PartyListSource
{
    PartyCardColumns party;
    QString columns;           // what readRow reads, in its order
    QStringList searchColumns; // where a search looks, as for startPartyList
    std::function<PartyListRow(const QSqlQuery &)> readRow;
    QList<PartySortColumn> sortColumns;
};

// Reads the cards of the rows a search finds (every row without one) and
// the first page of the rows in the order the model is sorted by, at least
// minRows when there are so many; the model reads on as the view scrolls.
// Sorted by a column other than the id, rows alike under it come as the
// whole read gives them: by name without regard to case, names alike by id
// (the register's whole read says that order). False, with the model
// untouched, when the list is to be read whole: sorted by a column the
// database cannot order as the list does, or a failed read.
bool loadPartyPages(PartyListModel *model, const PartyListSource &source, const QString &search,
                    int minRows, PartyListCards *cards);

// The statement of a page of rows sorted by a column: :key and :after_id
// bound where after, :page_rows always.
QString partySortedSql(const PartyListSource &source, const PartySortColumn &column, Qt::SortOrder order,
                       bool idAscending, bool after);

// The rows above the first one shown at that vertical scroll value.
int rowsAboveScroll(const QTableView *table, int scrollValue);

// The first page's statement without a search, its size bound as :page_rows.
QString partyFirstPageSql(const PartyListSource &source);

// "3 customers" on the count and the list status under the table.
void showPartyListStatus(QLabel *recordCount, QLabel *tableStatus, int count, bool searching,
                         const QString &noun);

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
