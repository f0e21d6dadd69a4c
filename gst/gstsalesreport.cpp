#include "gstsalesreport.h"

#include "app/placeholderpage.h"

GstSalesReport::GstSalesReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("GST Sales Register"));
}

GstSalesReport::~GstSalesReport() = default;
