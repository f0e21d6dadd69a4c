#include "customerreport.h"

#include "core/placeholderpage.h"

CustomerReport::CustomerReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Customer Sales Report"));
}

CustomerReport::~CustomerReport() = default;

void CustomerReport::selectCustomerById(int customerId)
{
    if (customerId <= 0)
        return;
    m_currentCustomerId = customerId;
}
