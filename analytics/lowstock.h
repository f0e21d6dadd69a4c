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
// GST ones first, in the order the database gives them. Empty when either
// table cannot be read.
QVector<LowStockRow> readLowStock(int threshold);

#endif // LOWSTOCK_H
