#include "stockstatusreport.h"

#include "core/placeholderpage.h"

StockStatusReport::StockStatusReport(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Stock Status Report"));
}

StockStatusReport::~StockStatusReport() = default;
