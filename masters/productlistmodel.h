#ifndef PRODUCTLISTMODEL_H
#define PRODUCTLISTMODEL_H

#include "core/sortedrowsmodel.h"

#include <QColor>
#include <QString>
#include <QVector>

// One product as a product page lists it.
struct ProductListRow
{
    qint64 id = 0;
    QString code;
    QString name;
    QString brand;
    QString category;
    QString hsn;
    QString taxType;
    QString uom;
    QString status;
    double gstRate = 0.0;
    double buy = 0.0;
    double sell = 0.0;
    double stock = 0.0;
    double minStockAlert = 0.0;
};

// What a column of a product list shows.
enum class ProductField { Id, Code, Name, Brand, Category, Hsn, GstRate, TaxType, Uom, Buy, Sell, Stock, Status };

struct ProductColumn
{
    QString header;
    ProductField field;
    Qt::Alignment alignment; // horizontal; every cell is centred vertically
};

// The colours of the stock and status cells.
struct ProductListColours
{
    QColor outOfStock;
    QColor lowStock;
    QColor fineStock;
    bool fineStockBold = false;
    QColor active;
    QColor inactive;
    bool inactiveBold = false;
};

// The rows of a product page: ids, prices, rates and stock sort by value,
// the other columns by their text; stock red when out, amber when low.
class ProductListModel : public SortedRowsModel
{
    Q_OBJECT

public:
    ProductListModel(const QVector<ProductColumn> &columns, const ProductListColours &colours,
                     QObject *parent = nullptr);

    void setRows(QVector<ProductListRow> rows);
    void clear();

    // The product id of a view row; 0 when there is none.
    qint64 productIdAt(int viewRow) const;

protected:
    QVariant cell(int storedRow, int column, int role) const override;
    bool lessThan(int a, int b, int column) const override;

private:
    QString text(const ProductListRow &row, ProductField field) const;

    QVector<ProductColumn> m_columns;
    ProductListColours m_colours;
    QVector<ProductListRow> m_rows;
};

#endif // PRODUCTLISTMODEL_H
