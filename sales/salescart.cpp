/*
 * Turns the results of saved sales into the typed lines the pages list, and sums those lines.
 * Amounts become whole paise before they are added and are divided by 100 once at the end, so
 * binary fractions do not build up over many lines.
 */
#include "salescart.h"

#include "books/money.h"
#include "sales/gstsaleposting.h"
#include "sales/memoposting.h"

GstCartLine gstCartLine(const GstSaleResult &sale, const QString &slabText)
{
    GstCartLine line;
    line.invoiceNo = sale.invoiceNo;
    line.productName = sale.productName;
    line.unitBrand = sale.unitBrand;
    line.category = sale.category;
    line.hsn = sale.hsn;
    line.quantity = sale.quantity;
    line.rate = sale.rate;
    line.slabText = slabText;
    line.tax = sale.tax;
    return line;
}

GstCartTotals gstCartTotals(const QList<GstCartLine> &lines)
{
    qint64 taxable = 0;
    qint64 cgst = 0;
    qint64 sgst = 0;
    qint64 total = 0;
    for (const GstCartLine &line : lines) {
        const TaxHalves halves = taxHalves(line.tax.gst);
        taxable += toPaise(line.tax.taxable);
        cgst += toPaise(halves.cgst);
        sgst += toPaise(halves.sgst);
        total += toPaise(line.tax.total);
    }
    GstCartTotals totals;
    totals.taxable = taxable / 100.0;
    // Summed from the same halves as the two figures below, so CGST and SGST always add up to the
    // GST shown.
    totals.gst = (cgst + sgst) / 100.0;
    totals.cgst = cgst / 100.0;
    totals.sgst = sgst / 100.0;
    totals.total = total / 100.0;
    return totals;
}

MemoCartLine memoCartLine(const MemoResult &memo)
{
    MemoCartLine line;
    line.memoNo = memo.memoNo;
    line.productName = memo.productName;
    line.category = memo.category;
    line.quantity = memo.quantity;
    line.rate = memo.rate;
    line.total = memo.total;
    return line;
}

// Totals of 10.10 and 20.20 add as 1010 + 2020 = 3030 paise and return 30.30; an empty list
// returns 0.
double memoCartTotal(const QList<MemoCartLine> &lines)
{
    qint64 paise = 0;
    for (const MemoCartLine &line : lines)
        paise += toPaise(line.total);
    return paise / 100.0;
}
