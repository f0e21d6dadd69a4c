#include "productwisereport.h"

#include "app/placeholderpage.h"

ProductWiseReport::ProductWiseReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Product Wise Margins"));
}

ProductWiseReport::~ProductWiseReport() = default;
