#include "gstcompliance.h"

#include "app/placeholderpage.h"

gstcompliance::gstcompliance(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Compliance Dashboard"));
}

gstcompliance::~gstcompliance() = default;
