#include "productmaster.h"

#include "app/placeholderpage.h"

ProductMaster::ProductMaster(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Product Master"));
}

ProductMaster::~ProductMaster() = default;
