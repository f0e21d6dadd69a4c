#ifndef STOCKSTATUSREPORT_H
#define STOCKSTATUSREPORT_H

#include <QWidget>

class StockStatusReport : public QWidget
{
    Q_OBJECT

public:
    explicit StockStatusReport(QWidget *parent = nullptr);
    ~StockStatusReport() override;
};

#endif // STOCKSTATUSREPORT_H
