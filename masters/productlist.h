#ifndef PRODUCTLIST_H
#define PRODUCTLIST_H

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QLabel;
class QTableView;
class QWidget;
class ProductListModel;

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

// Puts the counts into the cards (total, active, out of stock, low stock):
// "0" on each without a business type; a failed count is logged under
// logContext and leaves the cards as they were.
void showProductCounts(const QString &table, const QString &businessType,
                       const QList<QLabel *> &cards, const QString &logContext);

// The product of the current row for editing; without a current row the
// user is asked to select one. 0 when there is nothing to open.
int productIdToEdit(QWidget *page, const QTableView *table, const ProductListModel *model);

// The checks before a product dialog opens: an open database and a business
// type in the company profile (each refusal shown over the page); then the
// table's business-type upkeep.
bool readyForProductDialog(QWidget *page, const QString &table, QString *businessType,
                           QString *companyName);

// Model, selection and sorting (newest first) of a product list; the name
// column (2) takes the spare width (at least 240 pixels), the rest fit their
// contents as measured on the rows near the view.
void setupProductTable(QTableView *table, QAbstractItemModel *model, const QString &styleSheet);

#endif // PRODUCTLIST_H
