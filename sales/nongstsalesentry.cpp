#include "nongstsalesentry.h"

#include "app/placeholderpage.h"

NonGstSalesEntry::NonGstSalesEntry(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Non-GST Sales Entry"));
}

NonGstSalesEntry::~NonGstSalesEntry() = default;
