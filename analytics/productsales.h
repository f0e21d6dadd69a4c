#ifndef PRODUCTSALES_H
#define PRODUCTSALES_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

// Every saved sales line summed per product name and tax rate.
struct ProductSalesGroup
{
    QString name;
    bool gst = false;
    double rate = 0;
    double qty = 0;
    double net = 0;   // taxable value, to the paisa
    double tax = 0;   // to the paisa
    double gross = 0; // net + tax

    QString label() const; // "GST (12%)" or "Non-GST"
};

struct ProductSalesSummary
{
    bool ok = false;
    QVector<ProductSalesGroup> groups; // highest amount first
    double gstTotal = 0;    // the rows' gross added in paise
    double nonGstTotal = 0;
};

enum TaxScope { AllScopes = 0, GstScope = 1, NonGstScope = 2 };

// Lines with a stored split give their stored taxable value and GST, grouped
// by the line's rate; memo lines are Non-GST at their amount; only an older
// line without a stored split takes the rate of one product of its name.
ProductSalesSummary readProductSales();
// The statement that read runs on this file (nothing bound).
QString productSalesSql();

// A name's UTF-16 code units, big end first: their bytes compare as the
// lists compare names, so a database sort of them gives the lists' order.
QByteArray nameOrderBytes(const QString &name);

// Whether the sales lines' kept totals are to be read: compared with the
// lines and up to date.
bool productSalesTotalsKept();

// The sold quantity of each stored product name (NULL names left out) from
// the kept totals: the figures summing every line's quantity gives. Empty
// where the file keeps no totals or holds a quantity that is no whole
// number (a sum of parts may then differ in its last digit): the caller
// sums the lines.
QString keptQuantitiesSql();

bool groupInScope(const ProductSalesGroup &group, int scope);

// The summary's rows as the file keeps them (the figure product_sales_rows
// of the book's kept figures, made from the kept totals). The rows of
// products whose lines or product changed are made again first; false where
// the rows or the totals are not to be read, or could not be brought up to
// date: the caller reads the summary.
bool refreshKeptProductRows();

// A column of the listed rows and its direction. Names and scopes compare
// as texts with letter case counting, figures by value.
enum class ProductSalesField { Scope, Name, Qty, Net, Tax, Gross };
struct ProductSalesSortKey
{
    ProductSalesField field = ProductSalesField::Scope;
    bool ascending = false;
};

// The statement of a page of kept rows in scope, ordered by keys (the
// first decides first) and then as the summary lists them; binds the
// number of rows and the offset.
QString keptProductRowsSql(const QList<ProductSalesSortKey> &keys, int scope);
// Appends count kept rows from offset (fewer at the end), each with its
// name, kind, rate and figures.
bool readKeptProductRows(const QList<ProductSalesSortKey> &keys, int scope, int offset, int count,
                         QVector<ProductSalesGroup> *rows);
// The two cards: every kept row's gross added in paise, per kind.
bool readKeptProductCards(double *gstTotal, double *nonGstTotal);

#endif // PRODUCTSALES_H
