#ifndef INVENTORY_H
#define INVENTORY_H

#include <QWidget>

// A static stock layout kept for reference; the main window does not use it
// (stock lives on the product pages). No data, no actions.
class Inventory : public QWidget
{
    Q_OBJECT

public:
    // Invokable, so the meta-object system can build one with no parent.
    Q_INVOKABLE explicit Inventory(QWidget *parent = nullptr);
    ~Inventory() override;

private:
    void buildUi();
};

#endif // INVENTORY_H
