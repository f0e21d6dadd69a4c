#ifndef PAYMENTRECORD_H
#define PAYMENTRECORD_H

#include <QWidget>

class PaymentRecord : public QWidget
{
    Q_OBJECT

public:
    explicit PaymentRecord(QWidget *parent = nullptr);
    ~PaymentRecord() override;
};

#endif // PAYMENTRECORD_H
