#ifndef PAYMENTLOGBOOK_H
#define PAYMENTLOGBOOK_H

#include "documents/csvexport.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One transaction of the logbook as listed.
struct LogbookRow
{
    qint64 id = 0;
    QString category;
    QString partyOrHead;
    double amount = 0.0;
    QString mode;
    QString date; // as stored, "yyyy-MM-dd"
};

// Every logbook row, newest first (equal dates by the higher id). False with
// the driver's text when the query fails.
bool loadPaymentLogbook(QList<LogbookRow> *rows, QString *errorText);

// The logbook as listed: Txn ID, Category, Account / Party Name, Amount (₹)
// (two decimals, green for a receipt, red otherwise), Mode and Date. A model,
// so ten years of transactions list without a widget item per cell.
class PaymentLogbookModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PaymentLogbookModel(QObject *parent = nullptr);

    void setRows(QList<LogbookRow> rows);
    void clear();
    const QList<LogbookRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<LogbookRow> m_rows;
};

// Receipts are shown green, everything paid out red.
bool isInwardCategory(const QString &category);
QString logbookAmountColour(const QString &category);

// The four summary cards over every logbook row, from one aggregate query;
// zeros when it fails.
struct LogbookSummary
{
    double outward = 0.0;          // not a receipt: supplier payments and office expenses
    double supplierPaid = 0.0;     // category names a supplier
    double customerReceived = 0.0; // receipts
    qint64 count = 0;
};
LogbookSummary loadLogbookSummary();

// How the logbook exports: no byte-order mark, a title and the four card
// texts (in card order) above the table, ".csv" added when missing.
CsvExportSettings logbookCsvSettings(const QStringList &cardTexts, const QDate &today);

#endif // PAYMENTLOGBOOK_H
