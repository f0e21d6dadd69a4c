#ifndef STOCKSTATEMENT_H
#define STOCKSTATEMENT_H

#include <QString>
#include <QStringList>
#include <QVector>

// The active GST products with their stock, unit, buy rate and valuation.
// Low stock is the fixed band above 0 and below 10 for every business type.
// Brands, categories and units repeat across thousands of products: a row
// holds their place in the statement's list of texts.
struct StockStatusRow
{
    int id = 0;
    int brand = 0;     // "-" for a blank brand
    int category = 0;  // "-" for a blank category
    int unit = 0;      // "Pcs" for a blank unit
    QString name;
    double stock = 0;
    double buyRate = 0;
    double value = 0;  // storedStockValuePaise of the stored stock and rate, in rupees
};

// Moved as plain bytes: a list of every product grows in place.
Q_DECLARE_TYPEINFO(StockStatusRow, Q_RELOCATABLE_TYPE);

struct StockStatement
{
    enum State { Unavailable, Failed, Loaded };
    State state = Unavailable;
    QVector<StockStatusRow> rows; // every row, or the first of them (see more)
    QStringList texts; // the rows' brands, categories and units
    int count = 0;     // the rows the filter lists
    double total = 0;  // their values added in paise
    bool more = false; // rows left after those read
};

enum StockFilter { AllProducts = 0, InStock = 1, OutOfStock = 2, LowStock = 3 };

constexpr double kLowStockThreshold = 10.0;

// The order the rows are read in: by name without regard to case, or by id,
// which the table's own key gives without a sort.
enum StockOrder { ByName, ByIdAscending, ByIdDescending };

// Reads the statement under one of the four filters (index of the filter box).
StockStatement readStockStatement(int filter, StockOrder order = ByName);
// The statement that read runs (nothing bound).
QString stockStatementSql(int filter, StockOrder order = ByName);
QString stockFilterCaption(int filter);

// The statement the count and total of every active product under the
// filter are added from (nothing bound).
QString stockFiguresSql(int filter);

// The count and the total of the whole statement, and its first rows (up to
// limit) in an id order: a list of every product read as it is scrolled.
StockStatement readStockStatementStart(int filter, StockOrder order, int limit);

// A column the database can list the rows by, as the list compares them:
// ids and figures by value, names by their text (letter case counting).
enum class StockKey { Id, Name, Stock, BuyRate };

// A list read a page at a time in a key's order, rows alike under the key
// in an id order (an id order has no rows alike).
struct StockRowOrder
{
    StockKey key = StockKey::Id;
    bool ascending = false;
    bool idAscending = false;
};

// The rows after `after` (from the first when null) in the order, up to
// limit (every one when negative), added to rows; their new texts are added
// to texts. False when the statement fails.
bool readStockRows(int filter, const StockRowOrder &order, const StockStatusRow *after, int limit,
                   QVector<StockStatusRow> *rows, QStringList *texts);
// The statement that read runs (:key, :id and :limit bound where after).
QString stockRowsSql(int filter, const StockRowOrder &order, bool after);
// Whether no two of rows, nor the row before them (when given) and the
// first, have the same name: the whole statement leaves the order of such
// rows to the database's sort by name without regard to case.
bool stockNamesApart(const StockStatusRow *before, const QVector<StockStatusRow> &rows);

// The count and total of the whole statement, and its first rows (up to
// limit) by name, names alike by id, with the row after them when there is
// one (more then true): the list as the whole statement read by name and
// sorted by name gives it wherever the names read are apart.
StockStatement readStockStatementByName(int filter, bool ascending, int limit);

// Whether the database orders the key as the list does for every active
// product: a stock or rate is a plain number or nothing (the list reads
// nothing as 0, and any other text as a number of its own).
bool stockKeyOrderable(StockKey key);

#endif // STOCKSTATEMENT_H
