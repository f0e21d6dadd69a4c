#ifndef STOCKSTATEMENT_H
#define STOCKSTATEMENT_H

#include <QString>
#include <QVector>

// The active GST products with their stock, unit, buy rate and valuation.
// Low stock is the fixed band above 0 and below 10 for every business type.
struct StockStatusRow
{
    int id = 0;
    QString name;
    QString brand;
    QString category;
    double stock = 0;
    QString unit;      // "Pcs" for a blank unit
    double buyRate = 0;
    double value = 0;  // stock x buy rate to the paisa when stock is above 0, else 0
};

struct StockStatement
{
    enum State { Unavailable, Failed, Loaded };
    State state = Unavailable;
    QVector<StockStatusRow> rows;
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
