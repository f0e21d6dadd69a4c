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
    GstCartTotals totals;
    for (const GstCartLine &line : lines) {
        totals.taxable += line.tax.taxable;
        totals.gst += line.tax.gst;
        totals.total += line.tax.total;
    }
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

double memoCartTotal(const QList<MemoCartLine> &lines)
{
    qint64 paise = 0;
    for (const MemoCartLine &line : lines)
        paise += toPaise(line.total);
    return paise / 100.0;
}
