#include "gstcompliance.h"

#include "core/placeholderpage.h"

gstcompliance::gstcompliance(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Compliance Dashboard"));
}

gstcompliance::~gstcompliance() = default;
