#ifndef SALESMANPERFORMANCE_H
#define SALESMANPERFORMANCE_H

#include <QWidget>

class SalesmanPerformance : public QWidget
{
    Q_OBJECT

public:
    explicit SalesmanPerformance(QWidget *parent = nullptr);
    ~SalesmanPerformance() override;
};

#endif // SALESMANPERFORMANCE_H
