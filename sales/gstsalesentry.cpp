#include "gstsalesentry.h"

#include "app/placeholderpage.h"

GstSalesEntry::GstSalesEntry(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("GST Sales Entry"));
}

GstSalesEntry::~GstSalesEntry() = default;
