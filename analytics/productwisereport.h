#ifndef PRODUCTWISEREPORT_H
#define PRODUCTWISEREPORT_H

#include <QWidget>

class ProductWiseReport : public QWidget
{
    Q_OBJECT

public:
    explicit ProductWiseReport(QWidget *parent = nullptr);
    ~ProductWiseReport() override;
};

#endif // PRODUCTWISEREPORT_H
