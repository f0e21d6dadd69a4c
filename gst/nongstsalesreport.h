#ifndef NONGSTSALESREPORT_H
#define NONGSTSALESREPORT_H

#include <QWidget>

class NonGstSalesReport : public QWidget
{
    Q_OBJECT

public:
    explicit NonGstSalesReport(QWidget *parent = nullptr);
    ~NonGstSalesReport() override;
};

#endif // NONGSTSALESREPORT_H
