#ifndef PRODUCTMASTER_H
#define PRODUCTMASTER_H

#include <QWidget>

class ProductMaster : public QWidget
{
    Q_OBJECT

public:
    explicit ProductMaster(QWidget *parent = nullptr);
    ~ProductMaster() override;
};

#endif // PRODUCTMASTER_H
