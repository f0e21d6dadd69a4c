#ifndef FINANCIALREPORTS_H
#define FINANCIALREPORTS_H

#include <QWidget>

class FinancialReports : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialReports(QWidget *parent = nullptr);
    ~FinancialReports() override;
};

#endif // FINANCIALREPORTS_H
