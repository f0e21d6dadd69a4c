#ifndef SALESMOVEMENT_H
#define SALESMOVEMENT_H

#include <QList>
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
    double wealth = 0; // stock at its purchase price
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

// The cards as the kept rows give them: the analysis's figures.
struct KeptMovementCards
{
    int total = 0;
    int fastCount = 0;
    int deadCount = 0;
    double blockedCapital = 0;
    QString topProduct = QStringLiteral("None");
};

// Start-up, once the kept figures are made: makes the kept rows of the
// stocks and names noted as stale (all of a fresh figure), so a visit reads
// them at once; they are compared with the book before they are read.
void bringKeptMovementRowsUpToDate();

// Brings the kept rows up to date (the products whose stock or sales
// changed are made again) and reads the cards from them. False where the
// kept rows are not ready to be read, cannot give the analysis's figures
// (item tables of their own, quantities that are no whole numbers) or the
// stock list is empty: the caller analyses the whole list.
bool readKeptMovementCards(KeptMovementCards *cards);

// A column of the listed rows and its direction; names compare as texts
// with letter case counting, the rest by value.
enum class MovementField { Id, Name, Stock, Sold, Wealth };
struct MovementSortKey
{
    MovementField field = MovementField::Id;
    bool ascending = false;
};

// The statement of a page of the view's kept rows, ordered by keys (the
// first decides first) and then in name order; binds the number of rows
// and the offset.
QString keptMovementRowsSql(const QList<MovementSortKey> &keys, int view);
// Appends count kept rows of the view from offset (fewer at the end).
bool readKeptMovementRows(const QList<MovementSortKey> &keys, int view, int offset, int count,
                          QVector<MovementItem> *rows);

bool isFastMoving(const MovementItem &item);
bool isDeadStock(const MovementItem &item);

#endif // SALESMOVEMENT_H
