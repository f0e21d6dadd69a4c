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
    LineTax tax;      // exact figures, not rounded to paise
};

GstCartLine gstCartLine(const GstSaleResult &sale, const QString &slabText);

struct GstCartTotals
{
    double taxable = 0.0;
    double gst = 0.0;   // split half CGST, half SGST
    double total = 0.0;
};

// Summed from each line's exact figures, never from the rounded texts, so
// three lines of 8.4746 give 25.42, not 25.41.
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
