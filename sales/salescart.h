#ifndef SALESCART_H
#define SALESCART_H

// The screen lists of the GST sales page and the memo page: one typed line
// per saved invoice or memo, kept by the page in the table's order; the
// table only shows them and the summaries are summed from them.

#include "books/gsthelpers.h"

#include <QList>
#include <QString>

struct GstSaleResult;
struct MemoResult;

struct GstCartLine
{
    QString invoiceNo;
    QString productName;
    QString unitBrand;
    QString category;
    QString hsn;
    int quantity = 0;
    double rate = 0.0;
    QString slabText; // the slab as picked in the dialog
    LineTax tax;      // the invoice's stored figures, to the paisa
};

GstCartLine gstCartLine(const GstSaleResult &sale, const QString &slabText);

struct GstCartTotals
{
    double taxable = 0.0;
    double gst = 0.0;
    double cgst = 0.0; // each invoice's GST split in halves, the halves added
    double sgst = 0.0;
    double total = 0.0;
};

// The invoices as their rows show them, added in paise.
GstCartTotals gstCartTotals(const QList<GstCartLine> &lines);

struct MemoCartLine
{
    QString memoNo;
    QString productName;
    QString category;
    int quantity = 0;
    double rate = 0.0;
    double total = 0.0;
};

MemoCartLine memoCartLine(const MemoResult &memo);

// The memos' totals as shown, each to the paisa, added in paise.
double memoCartTotal(const QList<MemoCartLine> &lines);

#endif // SALESCART_H
