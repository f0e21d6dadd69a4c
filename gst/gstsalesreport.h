#ifndef GSTSALESREPORT_H
#define GSTSALESREPORT_H

#include <QWidget>

class GstSalesReport : public QWidget
{
    Q_OBJECT

public:
    explicit GstSalesReport(QWidget *parent = nullptr);
    ~GstSalesReport() override;
};

#endif // GSTSALESREPORT_H
