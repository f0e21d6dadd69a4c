#ifndef NONGSTSALESREGISTER_H
#define NONGSTSALESREGISTER_H

#include <QDate>
#include <QString>
#include <QVector>

// The non-GST cash memos ("MEMO-" numbers) of a period, with their items and
// quantities. Only reads.

struct NonGstMemoRow
{
    QString memoNo;   // trimmed
    QString date;     // as stored, trimmed
    QString customer; // "Cash Customer" when the memo has no known customer
    QString items;    // "name (qty), name (qty)"; "N/A" without lines
    QString payment;  // "N/A" when none stored
    double amount = 0.0;   // the memo's total as storedPaise reads it; 0 unless above 0
    qint64 quantity = 0;   // the memo's quantities added, whole part only
};

struct NonGstSalesRegister
{
    bool ok = false;
    QString driverError;
    QVector<NonGstMemoRow> rows; // newest first; on one date the later entry first
    int memoCount = 0;
    qint64 totalQuantity = 0;
    double grossSales = 0.0; // the rows' amounts added in paise
};

// The memos dated from..to (both whole), of one customer (by id) or of
// every customer (negative id). One statement: each memo's items text and
// quantity come with its row.
NonGstSalesRegister loadNonGstSalesRegister(const QDate &from, const QDate &to, int customerId);

struct MemoItemLine
{
    QString productName;
    QString category;
    double quantity = 0.0;
    double rate = 0.0;
    double total = 0.0;
};

// The item lines of one memo in entry order; false with the driver's text.
bool loadMemoItems(const QString &memoNo, QVector<MemoItemLine> *out, QString *driverError);

#endif // NONGSTSALESREGISTER_H
