#ifndef CASHFLOWMODEL_H
#define CASHFLOWMODEL_H

#include "finance/cashflowstatement.h"

#include <QAbstractTableModel>

// The cash flow register's rows as the page shows them: texts, colours and
// fonts are made when a cell is painted, so years of movements cost no cell
// objects. Sorting by a header keeps rows of equal keys in their order;
// amounts sort by value.
class CashFlowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColDate, ColDescription, ColType, ColInflow, ColOutflow, ColMode, ColumnCount };

    explicit CashFlowModel(QObject *parent = nullptr);

    // The register as read: latest date first.
    void setRegister(CashFlowRegister reg);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    CashFlowRegister m_reg;
    int m_sortColumn = ColDate;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};

#endif // CASHFLOWMODEL_H
