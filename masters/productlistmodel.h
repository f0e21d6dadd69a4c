#ifndef PRODUCTLISTMODEL_H
#define PRODUCTLISTMODEL_H

#include "core/databasesortedmodel.h"

#include <QAbstractTableModel>

#include <QColor>
#include <QList>
#include <QVariant>
#include <QString>
#include <QVector>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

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

// Where a product list reads its rows: a statement of the rows without an
// order, its bound values, and how a row is read from it.
struct ProductListQuery
{
    QString sql;
    QVariantMap values; // by placeholder name
    std::function<ProductListRow(const QSqlQuery &)> readRow;
};

// The business type a product list is filtered by, as its indexes hold it:
// trimmed, a missing one empty. Other pages test the type in another
// spelling of the same value, so the list's indexes leave their plans as
// they were.
QString productListBusinessKey();

// The rows of a product page, newest first, read a page at a time as the
// view scrolls to them. A header sort is done by the database: ids, prices,
// rates and stock by value, the other columns by their text with letter case
// counting; rows a sort leaves equal keep the order they had, as a table
// widget's stable sort keeps them. Stock red when out, amber when low.
class ProductListModel : public DatabaseSortedModel<QAbstractTableModel>
{
    Q_OBJECT

public:
    // Rows read at a time.
    static constexpr int kPageRows = 256;

    enum class Failure { None, Prepare, Execute };

    ProductListModel(const QVector<ProductColumn> &columns, const ProductListColours &colours,
                     QObject *parent = nullptr);

    // Reads the query's rows afresh in the last order sorted (rows of equal
    // keys newest first), at least minRows of them when there are so many.
    // On a failure the rows shown stay.
    Failure load(const ProductListQuery &query, int minRows, QString *error);
    // Shows no rows; the sort order stays for the next load.
    void clear();

    // The statement of a page of rows: the query's statement in the list's
    // order, with :page_rows and :page_offset.
    QString pageSql(const QString &rowsSql) const;

    // The product id of a view row; 0 when there is none.
    qint64 productIdAt(int viewRow) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct SortKey
    {
        ProductField field;
        Qt::SortOrder order;
    };

    static QString pageSqlFor(const QString &rowsSql, const QList<SortKey> &keys);
    // Reads count rows from offset in the order of keys; *ended when the
    // list has no rows after them.
    Failure readRows(const QList<SortKey> &keys, int offset, int count,
                     QVector<ProductListRow> *rows, bool *ended, QString *error) const;
    QString cellText(const ProductListRow &row, ProductField field) const;

    QVector<ProductColumn> m_columns;
    ProductListColours m_colours;
    QVector<ProductListRow> m_rows; // in the order shown
    ProductListQuery m_query;
    bool m_loaded = false;
    bool m_ended = true;
    // The columns sorted, the last one first.
    QList<SortKey> m_keys;
};

#endif // PRODUCTLISTMODEL_H
