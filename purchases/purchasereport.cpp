#include "purchasereport.h"

#include "app/placeholderpage.h"

PurchaseReport::PurchaseReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Purchase Register"));
}

PurchaseReport::~PurchaseReport() = default;
