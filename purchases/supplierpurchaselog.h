#ifndef SUPPLIERPURCHASELOG_H
#define SUPPLIERPURCHASELOG_H

#include <QWidget>

class SupplierPurchaseLog : public QWidget
{
    Q_OBJECT

public:
    explicit SupplierPurchaseLog(QWidget *parent = nullptr);
    ~SupplierPurchaseLog() override;
};

#endif // SUPPLIERPURCHASELOG_H
