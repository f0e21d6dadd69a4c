#ifndef NONGSTPRODUCTMASTER_H
#define NONGSTPRODUCTMASTER_H

#include <QWidget>

class NonGstProductMaster : public QWidget
{
    Q_OBJECT

public:
    explicit NonGstProductMaster(QWidget *parent = nullptr);
    ~NonGstProductMaster() override;
};

#endif // NONGSTPRODUCTMASTER_H
