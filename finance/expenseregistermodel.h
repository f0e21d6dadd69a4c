#ifndef EXPENSEREGISTERMODEL_H
#define EXPENSEREGISTERMODEL_H

#include "finance/expensevouchers.h"

#include <QAbstractTableModel>

// The expense register's rows as the page shows them: a load reads the
// first page of vouchers and the view's scrolling the next ones; the texts
// are read from the vouchers when painted.
class ExpenseRegisterModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColVoucherNo, ColDate, ColCategory, ColName, ColSource, ColRemarks, ColAmount, ColumnCount };

    // Vouchers read at a time.
    static constexpr int kPageRows = 256;

    explicit ExpenseRegisterModel(QObject *parent = nullptr);

    // Reads the register again from its latest voucher. False with the
    // driver's text when it failed; the model is then empty.
    bool load(QString *error);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QVector<ExpenseRegisterRow> m_rows;
    NewestFirstCursor m_cursor;
    bool m_loaded = false;
};

#endif // EXPENSEREGISTERMODEL_H
