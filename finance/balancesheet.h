#ifndef BALANCESHEET_H
#define BALANCESHEET_H

#include <QWidget>

class BalanceSheet : public QWidget
{
    Q_OBJECT

public:
    explicit BalanceSheet(QWidget *parent = nullptr);
    ~BalanceSheet() override;
};

#endif // BALANCESHEET_H
