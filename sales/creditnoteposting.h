#ifndef CREDITNOTEPOSTING_H
#define CREDITNOTEPOSTING_H

#include "sales/salesposting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One returned product of a credit note.
struct CreditNoteLine
{
    bool complete = true;  // the return-list row had its product and quantity cells
    int productId = 0;     // product_master.id
    int quantity = 0;      // 0 when the quantity text is no whole number
    double amount = 0.0;   // quantity x return rate, as the list shows it (two decimals)
    double gstPercent = 0.0;
    QString taxType;       // the product's tax type: "Inclusive" rates already hold the GST
};

// The three figures of a note as shown (and stored) with two decimals.
struct CreditNoteAmounts
{
    double taxable = 0.0;
    double gst = 0.0;
    double total = 0.0;
};

// True for a non-GST memo number: no GST is credited against a memo.
bool isMemoReference(const QString &invoiceNo);

// Taxable value, GST and total credit of the lines against the referenced
// invoice. An "Inclusive" rate is taken to include its GST, so a return is
// never credited more than the same goods were billed; against a memo no
// GST is added.
CreditNoteAmounts creditNoteAmounts(const QList<CreditNoteLine> &lines, const QString &invoiceNo);

// Why the line cannot go into a note against the invoice: its total with
// its GST reaches the limit of a line. Empty when it can.
QString creditNoteLineRefusal(const CreditNoteLine &line, const QString &invoiceNo);

// Creates customer_credit_notes and its indexes when missing; failures go to
// the debug log only.
void ensureCreditNoteTable();

// The customer's invoice numbers a return may name, newest first, trimmed;
// empty ones left out. False with the driver's text when they cannot be read.
bool listCustomerInvoiceNumbers(int customerId, QStringList *out, QString *errorText = nullptr);

struct CreditNoteRequest
{
    int customerId = 0;
    QString invoiceNo;     // the reference invoice as picked
    QDate date;
    QString remarks;
    QList<CreditNoteLine> lines;
};

struct CreditNoteResult : SalesPostingOutcome
{
    // When ok.
    qint64 noteId = 0;
    QString invoiceNo;
    CreditNoteAmounts amounts;
};

// Checks the request and posts one credit note in one transaction: the note
// row, each returned quantity back into its product's stock and the
// customer's balance lowered by the note total. Any failure rolls the whole
// note back.
CreditNoteResult postCreditNote(const CreditNoteRequest &request);

#endif // CREDITNOTEPOSTING_H
