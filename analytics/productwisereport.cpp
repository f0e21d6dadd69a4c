#include "productwisereport.h"

#include "core/placeholderpage.h"

ProductWiseReport::ProductWiseReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Product Wise Margins"));
}

ProductWiseReport::~ProductWiseReport() = default;
