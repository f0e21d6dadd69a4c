#ifndef SALESMOVEMENT_H
#define SALESMOVEMENT_H

#include <QString>
#include <QVector>
#include <QtGlobal>

// One product of the stock list with its recorded sold quantity.
struct MovementItem
{
    QString id;
    QString name;
    double stock = 0;  // as a stored number reads
    int sold = 0;
    qint64 wealth = 0; // storedStockValuePaise of the stock at its purchase price
};

struct MovementAnalysis
{
    enum State { NotConnected, InventoryError, NoProducts, Done };
    State state = NotConnected;
    QString error;
    QVector<MovementItem> items; // in name order
    int fastCount = 0;
    int deadCount = 0;
    qint64 blockedCapital = 0; // the dead stock's wealth added, in paise
    QString topProduct = QStringLiteral("None");
};

enum MovementView { FastMovingView = 0, DeadStockView = 1 };

// Reads the stock list (inventory_stocks, then products) and the sold
// quantities (item tables by id and name, then the sales item lines by name)
// and classes every product as fast-moving, dead stock or neither.
MovementAnalysis analyseSalesMovement();

bool isFastMoving(const MovementItem &item);
bool isDeadStock(const MovementItem &item);

#endif // SALESMOVEMENT_H
