#ifndef PARTYLISTMODEL_H
#define PARTYLISTMODEL_H

#include "core/databasesortedmodel.h"
#include "core/sortedrowsmodel.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

// One customer or supplier as its register lists it, blanks already shown
// by their placeholders.
struct PartyListRow
{
    qint64 id = 0;
    QString name;
    QString type;
    QString phone;
    QString gstin;
    QString state;
    QString address;
    double balance = 0.0; // the stored balance as storedNumber reads it
};

// What a column of a party register shows.
enum class PartyField { Id, Name, Type, Phone, Gstin, State, Address, Balance };

// The balances of a register: what is due (positive) and what was paid in
// advance (negative, as a positive amount), each balance as shown, in paise.
struct BalanceTotals
{
    qint64 due = 0;
    qint64 advance = 0;
};

// What a register's cards count: the rows listed, those of type B2B, and
// their balances.
struct PartyListCards
{
    int rows = 0;
    int business = 0;
    BalanceTotals totals;
};

// Reads up to count rows of a list in its order (every row when count is
// negative), those after the row after (from the first when null); false
// when they cannot be read.
using PartyRowsReader = std::function<bool(const PartyListRow *after, int count, QVector<PartyListRow> *rows)>;

// Reads rows of the list as a PartyRowsReader does, in the order of a
// field, rows alike under it in an id order (by the id field: in order's
// way); false, reading nothing, when the database cannot order the field as
// the list compares it.
using PartySortedReader = std::function<bool(PartyField field, Qt::SortOrder order, bool idAscending,
                                             const PartyListRow *after, int count, QVector<PartyListRow> *rows)>;

// The places of the rows alike to row under a field in the order of the
// list's whole read by name, by id; false when they cannot be read.
using PartyWholeOrder = std::function<bool(PartyField field, const PartyListRow &row, QHash<qint64, int> *places)>;

// Whether at least count rows of the list alike to row under a field come
// after it by ascending id, told without reading them; false when it cannot
// be told.
using PartyRunProbe = std::function<bool(PartyField field, const PartyListRow &row, int count, bool *runsOn)>;

// Puts rows alike under a column, [first, last), in the order the list
// shows them; false when it cannot.
using PartyAlikeOrder =
    std::function<bool(QVector<PartyListRow>::iterator first, QVector<PartyListRow>::iterator last)>;

// The rows of the customer or supplier register: the id and the balance sort
// by value, the other columns by their text; names semi-bold, a registered
// GSTIN teal, B2B blue, a balance red when due and green when in advance.
// Sorted by id, the rows may be read a page at a time as the view scrolls;
// a sort by a column from rows so read, or from rows read so sorted, is then
// read from the database while rows are left to read (with every row held,
// they are sorted in memory).
class PartyListModel : public DatabaseSortedModel<SortedRowsModel>
{
    Q_OBJECT

public:
    // Rows read at a time.
    static constexpr int kPageRows = 256;

    PartyListModel(const QStringList &headers, const QVector<PartyField> &fields,
                   QObject *parent = nullptr);

    // Every row of the list, in any order.
    void setRows(QVector<PartyListRow> rows);
    // The first rows of the list as sorted by id; while ended is false, the
    // reader reads on after the last of them as the view scrolls, and reads
    // every row before a sort made in memory. A sort by a column the sorted
    // reader can order reads the list again in that order, rows alike in the
    // order shown, as a stable sort of every row would show them.
    // Sorted by a column, with wholeOrder the rows are those of the whole
    // read by name so sorted, rows alike as wholeOrder places them; a sort by
    // a column the sorted reader can order is then read from the database
    // too, rows alike in the order shown. So is a sort by id from rows read
    // in a column's order.
    // With runs, a first page sorted by a column tells from it whether its
    // last value runs on past another page before reading that page.
    void setFirstRows(QVector<PartyListRow> rows, bool ended, PartyRowsReader reader,
                      PartySortedReader sorted = {}, PartyWholeOrder wholeOrder = {}, PartyRunProbe runs = {});
    // Whether the rows are sorted by id, and which way.
    bool sortedById(Qt::SortOrder *order) const;
    // Whether the rows are sorted by a column other than the id, and by
    // which field which way.
    bool sortedByColumn(PartyField *field, Qt::SortOrder *order) const;

    // Reads rows by field as sorted gives them (rows alike by ascending id),
    // but every row of each value a page reaches, rows alike then put in
    // order by alikeOrder; the next page starts at the next value. False on
    // the first page when its last value's rows run on past another page,
    // told by runs, where given, before that page is read.
    static PartyRowsReader readByValue(PartySortedReader sorted, PartyField field, Qt::SortOrder order,
                                       PartyAlikeOrder alikeOrder, PartyRunProbe runs = {});
    // Reads rows by field as readByValue does, rows alike as wholeOrder
    // places them.
    static PartyRowsReader readInWholeOrder(PartySortedReader sorted, PartyField field, Qt::SortOrder order,
                                            PartyWholeOrder wholeOrder, PartyRunProbe runs = {});

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The party id of a view row; 0 when there is none.
    qint64 partyIdAt(int viewRow) const;
    // The cards of the rows held (business: those whose type reads "B2B"
    // in any letter case).
    PartyListCards cards() const;

protected:
    QVariant cell(int storedRow, int column, int role) const override;
    bool lessThan(int a, int b, int column) const override;

private:
    static QString text(const PartyListRow &row, PartyField field);
    // Whether x's cell of field sorts before y's, ascending.
    static bool rowLess(const PartyListRow &x, const PartyListRow &y, PartyField field);

    // Appends the rows after the last held, count of them (all when -1).
    bool readOn(int count);
    // Reads the list again sorted by column; false when it is sorted in memory.
    bool sortFromDatabase(int column, Qt::SortOrder order);

    // A column and direction the rows were sorted by.
    struct SortStep
    {
        PartyField field;
        Qt::SortOrder order;
    };
    // Reads the rows by field, rows alike under it in the tie order and
    // then the id order, or the whole read's order with wholeOrder.
    PartyRowsReader sortedReader(PartyField field, Qt::SortOrder order, bool idAscending,
                                 const QVector<SortStep> &tieOrder, const PartyWholeOrder &wholeOrder) const;
    // Puts rows alike under field in the tie order, then as wholeOrder
    // places them or, without it, in the id order.
    static PartyAlikeOrder alikeOrder(PartyField field, const QVector<SortStep> &tieOrder, bool idAscending,
                                      const PartyWholeOrder &wholeOrder);

    QVector<PartyField> m_fields;
    QVector<PartyListRow> m_rows;
    PartyRowsReader m_reader;
    PartySortedReader m_sorted;
    PartyRunProbe m_runs;
    bool m_ended = true;
    // The column whose order the rows are shown in as read (-1: sorted in
    // memory or read whole); the orders rows alike under it keep, the last
    // sorted by first, and then the id order, or the whole read's order
    // when m_wholeOrder is set.
    int m_readColumn = -1;
    QVector<SortStep> m_tieOrder;
    bool m_idAscending = false;
    PartyWholeOrder m_wholeOrder;
};

#endif // PARTYLISTMODEL_H
