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
    double value = 0;  // stock x buy rate to the paisa when stock is above 0, else 0
};

// Moved as plain bytes: a list of every product grows in place.
Q_DECLARE_TYPEINFO(StockStatusRow, Q_RELOCATABLE_TYPE);

struct StockStatement
{
    enum State { Unavailable, Failed, Loaded };
    State state = Unavailable;
    QVector<StockStatusRow> rows;
    QStringList texts; // the rows' brands, categories and units
    double total = 0; // the rows' values added in paise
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

#endif // STOCKSTATEMENT_H
