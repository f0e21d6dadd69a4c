#ifndef CASHFLOWMODEL_H
#define CASHFLOWMODEL_H

#include "finance/cashflowstatement.h"

#include <QAbstractTableModel>

#include <memory>

// The cash flow register's rows as the page shows them: the first rows are
// read at a load and the rest as the view scrolls to them; texts, colours
// and fonts are made when a cell is painted. Sorting by a header is done by
// the database and keeps rows of equal keys in their order; amounts sort by
// value.
class CashFlowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColDate = CashFlowDate, ColDescription = CashFlowDescription, ColType = CashFlowType,
                  ColInflow = CashFlowInflow, ColOutflow = CashFlowOutflow, ColMode = CashFlowMode,
                  ColumnCount = CashFlowColumnCount };
    // Rows read at a time.
    static constexpr int kPageRows = 256;

    explicit CashFlowModel(QObject *parent = nullptr);
    ~CashFlowModel() override;

    // The register under the filter read afresh, latest date first: how
    // many rows it holds and the first of them. False (with the driver's
    // text) when it could not be read; the model is then empty.
    bool load(const QString &filterText, QString *error);
    void clear();
    // The rows of the register under the filter, read or not.
    qint64 registerRows() const { return m_total; }
    // The cards, read with the count at the last load (also when it failed:
    // then of the tables that could be read).
    const CashFlowSummary &summary() const { return m_summary; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void reset(CashFlowRegister reg, std::unique_ptr<CashFlowReader> reader, qint64 total);

    CashFlowRegister m_reg;
    std::unique_ptr<CashFlowReader> m_reader;
    // The sorted columns, the last sorted first; the register's order alone
    // after a load.
    QList<CashFlowSortKey> m_keys;
    qint64 m_total = 0;
    CashFlowSummary m_summary;
};

#endif // CASHFLOWMODEL_H
