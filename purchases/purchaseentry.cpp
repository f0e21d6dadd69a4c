#include "purchaseentry.h"

#include "app/placeholderpage.h"

PurchaseEntry::PurchaseEntry(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Purchase Bill Entry"));
}

PurchaseEntry::~PurchaseEntry() = default;
