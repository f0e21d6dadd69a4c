#include "nongstsalesreport.h"

#include "core/placeholderpage.h"

NonGstSalesReport::NonGstSalesReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Non-GST Sales Register"));
}

NonGstSalesReport::~NonGstSalesReport() = default;
