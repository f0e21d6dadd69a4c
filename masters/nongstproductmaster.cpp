#include "nongstproductmaster.h"

#include "app/placeholderpage.h"

NonGstProductMaster::NonGstProductMaster(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Non-GST Product Master"));
}

NonGstProductMaster::~NonGstProductMaster() = default;
