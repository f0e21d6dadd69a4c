#ifndef PROFITLOSS_H
#define PROFITLOSS_H

#include <QWidget>

class ProfitLoss : public QWidget
{
    Q_OBJECT

public:
    explicit ProfitLoss(QWidget *parent = nullptr);
    ~ProfitLoss() override;
};

#endif // PROFITLOSS_H
