#ifndef OUTSTANDINGDUES_H
#define OUTSTANDINGDUES_H

// The customers who owe money and the suppliers the shop owes, read from
// their stored running balances, highest due first. A balance is read into
// paise by the one rule (books/money.h storedPaise); a party has a due when
// it is above 0 paise, and a total is the sum of the dues' paise.

#include <QList>
#include <QString>
#include <Qt>

struct OutstandingParty
{
    int id = 0;
    QString name;  // trimmed; "Unnamed Customer" / "Unnamed Supplier" when empty
    QString phone; // trimmed; "Not available" when empty
    qint64 due = 0; // paise
};

struct OutstandingSide
{
    bool ok = false; // false: the statement failed (logged), no rows
    QList<OutstandingParty> parties;
    qint64 total = 0; // paise
    // Every party with a due, also those not read yet.
    int count = 0;
    // False while parties holds only the first rows: the rest follow them
    // in the same order (readOutstandingRows, or readOutstandingSorted when
    // sorted).
    bool ended = true;
    // The parties are in the order asked for (DuesFirstRows::order), not
    // the report's.
    bool sorted = false;
};

struct OutstandingDues
{
    bool connected = false;
    OutstandingSide customers;
    OutstandingSide suppliers;
};

enum class DuesSide { Customers, Suppliers };

// The columns of a dues list, in their order.
enum class DuesColumn { Id, Name, Phone, Due };

// A column a list is sorted by, and which way.
struct DuesSortStep
{
    DuesColumn column;
    Qt::SortOrder order;
};

// Whether x's cell of column sorts before y's, ascending: the id and the due
// by value, the name and phone by their text, letter case counting.
bool duesLess(const OutstandingParty &x, const OutstandingParty &y, DuesColumn column);

// What a list shows first: its first rows (-1: all), in the report's order
// or, with order, sorted by its first step's column.
struct DuesFirstRows
{
    int rows = -1;
    QList<DuesSortStep> order;
};

// Balances not above 0 paise are left out. Without a connection nothing is read.
OutstandingDues loadOutstandingDues();

// As loadOutstandingDues, but a side with a limit (-1: none) holds only its
// first rows, with its count and total from one aggregate, when the
// database serves its rows in the report's order from an index. Otherwise
// the side is read whole.
// A side sorted and read in part holds its first rows in that order
// (readOutstandingSorted), else it is read whole in the report's order.
OutstandingDues loadOutstandingDuesFirstRows(int customerRows, int supplierRows);
OutstandingDues loadOutstandingDuesFirstRows(const DuesFirstRows &customers, const DuesFirstRows &suppliers);

// Up to `limit` rows of a side from position `first` on, in the report's
// order; false when they could not be read.
bool readOutstandingRows(DuesSide side, int first, int limit, QList<OutstandingParty> *rows);

// Reads about limit parties of a side (-1: every one) as a stable sort by
// each step in turn, the last first, from the report's order leaves them:
// by the first step's column, parties alike under it by the next steps, then
// in the report's order. After `after` (from the first when null), the
// parties past its value under that column. Every party of a value reached
// is read, past the limit too; *ended: none follow. False, reading nothing,
// when the database cannot order the column as the list compares it (a name
// or phone not plain printable text), has no index in its order, or when a
// first page's last value runs on past another page: the list is then read
// whole and sorted here.
bool readOutstandingSorted(DuesSide side, const QList<DuesSortStep> &steps, const OutstandingParty *after, int limit,
                           QList<OutstandingParty> *rows, bool *ended);

#endif // OUTSTANDINGDUES_H
