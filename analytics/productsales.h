#ifndef PRODUCTSALES_H
#define PRODUCTSALES_H

#include <QString>
#include <QVector>
#include <QtGlobal>

// Every saved sales line summed per product name and tax rate. Amounts are
// whole paise: each line's stored amount read by the one rule and added.
struct ProductSalesGroup
{
    QString name;
    bool gst = false;
    double rate = 0;
    double qty = 0;
    qint64 net = 0; // taxable value
    qint64 tax = 0;
    qint64 gross() const { return net + tax; }

    QString label() const; // "GST (12%)" or "Non-GST"
};

Q_DECLARE_TYPEINFO(ProductSalesGroup, Q_RELOCATABLE_TYPE);

struct ProductSalesSummary
{
    bool ok = false;
    QVector<ProductSalesGroup> groups; // highest line total first
    qint64 gstTotal = 0;    // the GST rows' gross added
    qint64 nonGstTotal = 0; // the other rows' gross added
};

enum TaxScope { AllScopes = 0, GstScope = 1, NonGstScope = 2 };

// Lines with a stored split give their stored taxable value and GST, grouped
// by the line's rate; memo lines are Non-GST at their amount; only an older
// line without a stored split takes the rate of one product of its name.
ProductSalesSummary readProductSales();
// The statements that read runs on this file (nothing bound): the lines'
// groups with the paise of the amounts stored as numbers (where the book is
// not read on its own SQLite connection), and the few lines holding an
// amount stored as a text or as bytes, whose paise are added apart.
QString productSalesSql();
QString productOddLinesSql();
// Where the book is read on its own SQLite connection: every line in the
// order of the lines' index (its name, kind, rate, quantity and the paise
// of its amounts stored as numbers), added to its group as it comes, and
// the products' rates in name order, the latest of a name last.
QString productLinesSql();
QString productRatesSql();

bool groupInScope(const ProductSalesGroup &group, int scope);

#endif // PRODUCTSALES_H
