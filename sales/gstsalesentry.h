#ifndef GSTSALESENTRY_H
#define GSTSALESENTRY_H

#include <QWidget>

class GstSalesEntry : public QWidget
{
    Q_OBJECT

public:
    explicit GstSalesEntry(QWidget *parent = nullptr);
    ~GstSalesEntry() override;
};

#endif // GSTSALESENTRY_H
