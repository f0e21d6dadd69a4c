#ifndef PARTYLEDGERTABLEMODEL_H
#define PARTYLEDGERTABLEMODEL_H

#include "payments/partyledger.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QList>

// The rows of a party ledger as the statement page shows them: each cell's
// text and colour is made when the view paints or measures it, so ten years
// of a busy customer cost their rows, not seven cell objects a row.
class PartyLedgerTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColDate, ColReference, ColParticulars, ColDebit, ColCredit, ColMode, ColBalance, ColumnCount };

    // Rows read at a time; the first page covers the rows the columns are fitted to.
    static constexpr int kPageRows = 256;

    explicit PartyLedgerTableModel(QObject *parent = nullptr);

    void setRows(QList<LedgerRow> rows);
    // The first rows of a ledger; the rest come from the cursor as the view reaches them.
    void setLedger(QList<LedgerRow> rows, const LedgerPageCursor &cursor);
    void clear();
    // Reads every row not read yet.
    void fetchAll();
    // Reads rows until the table holds count rows, or all of them.
    void fetchUpTo(int count);

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The next count rows from the cursor, added after the rows held.
    void readRows(int count);
    QVariant text(const LedgerRow &row, int column) const;
    QVariant alignment(const LedgerRow &row, int column) const;
    QVariant foreground(const LedgerRow &row, int column) const;

    QList<LedgerRow> m_rows;
    LedgerPageCursor m_cursor;
    QFont m_strong;
};

#endif // PARTYLEDGERTABLEMODEL_H
