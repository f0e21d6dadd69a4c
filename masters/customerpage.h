#ifndef CUSTOMERPAGE_H
#define CUSTOMERPAGE_H

#include <QWidget>

class CustomerPage : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerPage(QWidget *parent = nullptr);
    ~CustomerPage() override;

signals:
    void customerSelected(int customerId);
};

#endif // CUSTOMERPAGE_H
