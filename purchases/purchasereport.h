#ifndef PURCHASEREPORT_H
#define PURCHASEREPORT_H

#include <QWidget>

class PurchaseReport : public QWidget
{
    Q_OBJECT

public:
    explicit PurchaseReport(QWidget *parent = nullptr);
    ~PurchaseReport() override;
};

#endif // PURCHASEREPORT_H
