#ifndef SUPPLIERS_H
#define SUPPLIERS_H

#include <QWidget>

class Suppliers : public QWidget
{
    Q_OBJECT

public:
    explicit Suppliers(QWidget *parent = nullptr);
    ~Suppliers() override;
};

#endif // SUPPLIERS_H
