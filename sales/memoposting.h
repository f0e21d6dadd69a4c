#ifndef MEMOPOSTING_H
#define MEMOPOSTING_H

#include "sales/salesposting.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The business type the memo page shows when the company has none.
inline const QString kBusinessTypeNotSet = QStringLiteral("Business Type Not Set");

// The value bound as :business_type in the non-GST product queries: NULL for
// a company without a business type, so no product matches it.
QVariant memoBusinessTypeBinding(const QString &businessType);

// What the memo dialog hands over on Save (texts as typed).
struct MemoRequest
{
    QString memoNo;         // the page's current number; the memo is stored under one
                            // drawn again when it is written
    int customerId = 0;
    int productId = 0;
    QString quantityText;
    QString rateText;
    QDate memoDate;
    QString paymentMode;
    QString businessType;   // the page's business type
};

struct MemoResult : SalesPostingOutcome
{
    // The saved line, when ok.
    QString memoNo; // the number it was stored under
    QString productName;
    QString category;
    int quantity = 0;
    double rate = 0.0;
    double total = 0.0;
};

// Checks the request and posts one non-GST memo of one line in one
// transaction: the sales ledger row, the item line, the stock deduction of
// the non-GST product (refused when short) and, for a credit memo, the
// customer's balance. Any failure rolls the whole memo back.
MemoResult postMemo(const MemoRequest &request);

#endif // MEMOPOSTING_H
