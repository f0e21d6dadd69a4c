#include "supplierpurchaselog.h"

#include "app/placeholderpage.h"

SupplierPurchaseLog::SupplierPurchaseLog(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Supplier Purchase Log"));
}

SupplierPurchaseLog::~SupplierPurchaseLog() = default;
