#ifndef LOWSTOCK_H
#define LOWSTOCK_H

#include <QString>
#include <QVector>

// A GST or non-GST product whose stock is below the alert threshold.
struct LowStockRow
{
    QString type; // "GST" or "Non-GST"
    QString name;
    double stock = 0; // as stored: 9.7 is below a threshold of 10
    QString unit;
};

constexpr int kDefaultLowStockThreshold = 10;
constexpr int kMaxLowStockThreshold = 99;

// The products of products and nongst_products with stock below threshold,
// GST ones first, each table's in the order of its rows where both tables
// number their rows (lowStockPageable), else in the order the database gives
// them. Empty when either table cannot be read.
QVector<LowStockRow> readLowStock(int threshold);

// Where a list read a page at a time has got to: the table (GST products
// first) and the last row read in it.
struct LowStockPlace
{
    int table = 0; // 0 products, 1 nongst_products, 2 both read through
    qint64 lastRow = 0;
    bool started = false; // a row of the table read
    bool ended() const { return table >= 2; }
};

// Whether the list can be read a page at a time in readLowStock's order:
// both tables number their rows (neither is made WITHOUT ROWID nor has every
// name of its row numbers taken by a column), so both are read in the order
// of their rows, which a page goes on in from the last row read.
bool lowStockPageable(int threshold);

// The listed rows after place, up to limit of them, added to rows in
// readLowStock's order; place moves on past them. False when a table
// cannot be read.
bool readLowStockPage(int threshold, int limit, LowStockPlace *place, QVector<LowStockRow> *rows);

#endif // LOWSTOCK_H
