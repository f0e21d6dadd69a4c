#ifndef CUSTOMERREPORT_H
#define CUSTOMERREPORT_H

#include <QWidget>

class CustomerReport : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerReport(QWidget *parent = nullptr);
    ~CustomerReport() override;

    // Follows the customer picked on the customer page; never switches pages.
    void selectCustomerById(int customerId);
    int currentCustomerId() const { return m_currentCustomerId; }

private:
    int m_currentCustomerId = 0;
};

#endif // CUSTOMERREPORT_H
