#include "gstsalesreport.h"

#include "core/placeholderpage.h"

GstSalesReport::GstSalesReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("GST Sales Register"));
}

GstSalesReport::~GstSalesReport() = default;
