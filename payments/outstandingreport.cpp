#include "outstandingreport.h"

#include "core/placeholderpage.h"

OutstandingReport::OutstandingReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Outstanding / Dues Report"));
}

OutstandingReport::~OutstandingReport() = default;
