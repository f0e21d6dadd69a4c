#ifndef SALESPOSTING_H
#define SALESPOSTING_H

// Pieces shared by the sale postings (GST invoices and non-GST memos): the
// document number and the rows every sale writes.

#include "books/postingoutcome.h"

#include <QSqlDatabase>
#include <QString>

// "INV-" / "MEMO-" + year + "-" + sequence, zero-padded to at least four
// digits and never cut.
QString formatSalesDocumentNumber(const QString &prefix, int year, qint64 sequence);

struct SalesDocumentNumber
{
    bool ok = false;
    QString number;    // set only when ok
    QString errorText; // why the count could not be read
};

// The next GST invoice or memo number: the prefix, the current year and the
// count of all sales_ledgers rows plus one, so both kinds share one
// sequence. When the count cannot be read no number is given: a sale must
// then be refused rather than numbered again from one.
SalesDocumentNumber drawSalesDocumentNumber(const QString &prefix);

// Creates invoice_items_history if missing and adds the four tax columns
// (gst_amount, gst_rate, tax_type, taxable_amount) an older file lacks.
// On failure errorText holds the message to show ("Database Error").
bool ensureInvoiceItemsTable(QString *errorText);

// What a sale, memo or credit note posting tells its page.
using SalesPostingOutcome = PostingOutcome;

struct SalesLedgerRow
{
    QString documentNo;
    int customerId = 0;
    double total = 0.0;
    QString date; // "yyyy-MM-dd"
    QString paymentMethod;
};

struct InvoiceItemLine
{
    QString documentNo;
    QString productName;
    QString category;
    QString hsn;
    qint64 quantity = 0;
    double rate = 0.0;
    double total = 0.0;
    // GST lines store their tax figures; a non-GST line leaves the columns
    // at their defaults.
    bool withTax = false;
    double taxable = 0.0;
    double gst = 0.0;
    double gstRate = 0.0;
    QString taxType;
};

// Each step: true on success, else driverError holds the driver's text.
bool insertSalesLedgerRow(QSqlDatabase db, const SalesLedgerRow &row, QString *driverError);
bool insertInvoiceItemLine(QSqlDatabase db, const InvoiceItemLine &line, QString *driverError);

enum class RowUpdate { Changed, Failed, NotOneRow };

// customers.opening_balance of one customer raised by amount (NULL counts
// as 0); must change exactly one row.
RowUpdate raiseCustomerBalance(QSqlDatabase db, int customerId, double amount,
                               QString *driverError);

#endif // SALESPOSTING_H
