#ifndef PRODUCTLIST_H
#define PRODUCTLIST_H

#include <QColor>
#include <QString>

class QTableWidgetItem;

// What both product pages show about their products.

enum class StockState { OutOfStock, Low, Fine };

// Out of stock at 0 or below; low at or below a positive alert level.
StockState stockState(double stock, double minStockAlert);

// Whether a status reads as active ("Active" in any letter case).
bool isActiveStatus(const QString &status);

// The four card figures of a product table for one business type, every
// product counted whatever its status; a missing status counts as active.
struct ProductCounts
{
    enum Failure { None, Prepare, Query };
    Failure failure = None;
    QString error;
    qint64 total = 0;
    qint64 active = 0;
    qint64 outOfStock = 0;
    qint64 lowStock = 0;
};

// table: product_master or product_master_nongst.
ProductCounts productCounts(const QString &table, const QString &businessType);

// Read-only list cells; numbers sort by their value.
QTableWidgetItem *productTextCell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft);
QTableWidgetItem *productNumberCell(const QString &text, double value,
                                    Qt::Alignment alignment = Qt::AlignRight);
void emphasiseCell(QTableWidgetItem *item, const QColor &colour, bool bold);

#endif // PRODUCTLIST_H
