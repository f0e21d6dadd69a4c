#ifndef CASHFLOW_H
#define CASHFLOW_H

#include <QWidget>

class CashFlow : public QWidget
{
    Q_OBJECT

public:
    explicit CashFlow(QWidget *parent = nullptr);
    ~CashFlow() override;
};

#endif // CASHFLOW_H
