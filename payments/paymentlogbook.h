#ifndef PAYMENTLOGBOOK_H
#define PAYMENTLOGBOOK_H

#include "core/newestfirst.h"
#include "documents/csvexport.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One transaction of the logbook as listed, its amount read by the one rule
// of stored amounts.
struct LogbookRow
{
    qint64 id = 0;
    QString category;
    QString partyOrHead;
    double amount = 0.0;
    QString mode;
    QString date; // as stored, "yyyy-MM-dd"
};

// The next page of logbook rows where the cursor stands, newest first (equal
// dates by the higher id), at most `count` of them. False with the driver's
// text when a statement fails.
bool readPaymentLogbookPage(NewestFirstCursor *cursor, int count, QList<LogbookRow> *rows, QString *errorText);

// A cursor over the logbook from its newest row.
NewestFirstCursor paymentLogbookCursor();

// The logbook as listed: Txn ID, Category, Account / Party Name, Amount (₹)
// (two decimals, green for a receipt, red otherwise), Mode and Date. A load
// reads the first page of rows, the view's scrolling the next ones.
class PaymentLogbookModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Rows read at a time.
    static constexpr int kPageRows = 256;

    explicit PaymentLogbookModel(QObject *parent = nullptr);

    // Reads the logbook again from its newest row. False with the driver's
    // text when it failed; the model is then empty.
    bool load(QString *errorText);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QList<LogbookRow> m_rows;
    NewestFirstCursor m_cursor;
    bool m_loaded = false;
};

// Receipts are shown green, everything paid out red.
bool isInwardCategory(const QString &category);
QString logbookAmountColour(const QString &category);

// The four summary cards over every logbook row, from one aggregate query:
// the paise of the rows' amounts as the logbook shows them; zeros when it
// fails.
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
