#ifndef PURCHASEENTRY_H
#define PURCHASEENTRY_H

#include <QWidget>

class PurchaseEntry : public QWidget
{
    Q_OBJECT

public:
    explicit PurchaseEntry(QWidget *parent = nullptr);
    ~PurchaseEntry() override;
};

#endif // PURCHASEENTRY_H
