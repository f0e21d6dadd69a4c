#ifndef PARTYLISTMODEL_H
#define PARTYLISTMODEL_H

#include "core/sortedrowsmodel.h"

#include <QString>
#include <QVector>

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
    double balance = 0.0;
};

// What a column of a party register shows.
enum class PartyField { Id, Name, Type, Phone, Gstin, State, Address, Balance };

// The balances of a register: what is due (positive) and what was paid in
// advance (negative, as a positive amount), each balance as shown, in paise.
struct BalanceTotals
{
    double due = 0.0;
    double advance = 0.0;
};

// The rows of the customer or supplier register: the id and the balance sort
// by value, the other columns by their text; names semi-bold, a registered
// GSTIN teal, B2B blue, a balance red when due and green when in advance.
class PartyListModel : public SortedRowsModel
{
    Q_OBJECT

public:
    PartyListModel(const QStringList &headers, const QVector<PartyField> &fields,
                   QObject *parent = nullptr);

    void setRows(QVector<PartyListRow> rows);

    // The party id of a view row; 0 when there is none.
    qint64 partyIdAt(int viewRow) const;
    BalanceTotals balanceTotals() const;
    // Rows whose type reads "B2B" in any letter case.
    int businessRows() const;

protected:
    QVariant cell(int storedRow, int column, int role) const override;
    bool lessThan(int a, int b, int column) const override;

private:
    QString text(const PartyListRow &row, PartyField field) const;

    QVector<PartyField> m_fields;
    QVector<PartyListRow> m_rows;
};

#endif // PARTYLISTMODEL_H
