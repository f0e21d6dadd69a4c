#ifndef DEBITNOTEPOSTING_H
#define DEBITNOTEPOSTING_H

#include "books/postingoutcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Creates supplier_debit_notes when it is missing.
bool ensureDebitNoteTable();

// The supplier's bill numbers a debit note may name, newest first, trimmed;
// empty ones left out. False with the driver's text when they cannot be read.
bool listSupplierBillNumbers(int supplierId, QStringList *out, QString *errorText = nullptr);

// The amount a debit note against a bill starts from: the taxable value of
// the bill's own purchase lines, or else the bill's total in the supplier's
// ledger, each amount as storedPaise reads it; 0 when neither is above 0.
double debitNoteBillAmount(int supplierId, const QString &billNo);

struct DebitNoteInput
{
    int supplierId = 0;
    QString billNo;
    QDate date;
    double taxableAmount = 0.0;
    double gstRate = 0.0;
    QString remarks;
};

struct DebitNoteResult : PostingOutcome
{
    enum Outcome { Saved, NoSupplier, NoBill, InvalidAmount, Failed };
    Outcome outcome = Failed; // the first three are warnings, Failed a critical message
    double gst = 0.0;
    double total = 0.0;
};

// Stores the note and lowers the supplier's balance by its total, in one
// transaction. Stock is not touched. Checks the supplier, bill and amount
// are present first (warnings), as the page does. The GST is worked out in
// the supplier's heads, as its bills are.
DebitNoteResult postDebitNote(const DebitNoteInput &input);

#endif // DEBITNOTEPOSTING_H
