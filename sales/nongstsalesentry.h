#ifndef NONGSTSALESENTRY_H
#define NONGSTSALESENTRY_H

#include <QWidget>

class NonGstSalesEntry : public QWidget
{
    Q_OBJECT

public:
    explicit NonGstSalesEntry(QWidget *parent = nullptr);
    ~NonGstSalesEntry() override;
};

#endif // NONGSTSALESENTRY_H
