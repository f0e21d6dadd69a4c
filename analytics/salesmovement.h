#ifndef SALESMOVEMENT_H
#define SALESMOVEMENT_H

#include <QString>
#include <QVector>

// One product of the stock list with its recorded sold quantity.
struct MovementItem
{
    QString id;
    QString name;
    int stock = 0;
    int sold = 0;
    double purchasePrice = 0;
};

struct MovementAnalysis
{
    enum State { NotConnected, InventoryError, NoProducts, Done };
    State state = NotConnected;
    QString error;
    QVector<MovementItem> items; // in name order
    int fastCount = 0;
    int deadCount = 0;
    double blockedCapital = 0;
    QString topProduct = QStringLiteral("None");
};

enum MovementView { FastMovingView = 0, DeadStockView = 1 };

// Reads the stock list (inventory_stocks, then products) and the sold
// quantities (item tables by id and name, then the sales item lines by name)
// and classes every product as fast-moving, dead stock or neither.
MovementAnalysis analyseSalesMovement();

// The index that gives the stock list in name order without sorting it;
// start-up builds it.
void ensureSalesMovementIndex();

bool isFastMoving(const MovementItem &item);
bool isDeadStock(const MovementItem &item);

#endif // SALESMOVEMENT_H
