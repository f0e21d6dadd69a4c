#ifndef EXPENSEREGISTERMODEL_H
#define EXPENSEREGISTERMODEL_H

#include "finance/expensevouchers.h"

#include <QAbstractTableModel>

// The expense register's rows as the page shows them: the texts are read
// from the loaded vouchers when painted, so ten years of vouchers cost no
// cell objects.
class ExpenseRegisterModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColVoucherNo, ColDate, ColCategory, ColName, ColSource, ColRemarks, ColAmount, ColumnCount };

    explicit ExpenseRegisterModel(QObject *parent = nullptr);

    void setRows(QVector<ExpenseRegisterRow> rows);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVector<ExpenseRegisterRow> m_rows;
};

#endif // EXPENSEREGISTERMODEL_H
