#ifndef GSTSALEPOSTING_H
#define GSTSALEPOSTING_H

#include "books/gsthelpers.h"
#include "sales/salesposting.h"

#include <QDate>
#include <QString>

// What the new-sale dialog hands over on Save (texts as typed).
struct GstSaleRequest
{
    // The page's current number; empty when it could not be drawn. The sale
    // is stored under the number drawn again when it is written.
    QString invoiceNo;
    QString invoiceNoError; // why it could not be drawn
    int customerId = 0;
    int productId = 0;
    QString productText;    // the product as listed, used when the product cannot be read
    QString quantityText;
    QString rateText;
    QDate invoiceDate;
    QString paymentMode;
    QString slabText;
    QString businessType;   // products of this business type only
};

struct GstSaleResult : SalesPostingOutcome
{
    // The saved line, when ok.
    QString invoiceNo; // the number it was stored under
    QString productName;
    QString unitBrand;
    QString category;
    QString hsn;
    int quantity = 0;
    double rate = 0.0;
    double gstRate = 0.0;
    QString taxType;
    LineTax tax;
};

// Checks the request and posts one GST invoice of one line in one
// transaction: the sales ledger row, the item line, the stock deduction
// (refused when short) and, for a credit sale, the customer's balance.
// Any failure rolls the whole sale back.
GstSaleResult postGstSale(const GstSaleRequest &request);

#endif // GSTSALEPOSTING_H
