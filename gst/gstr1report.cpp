#include "gstr1report.h"

#include "core/placeholderpage.h"

GSTR1Report::GSTR1Report(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("GSTR-1 Ready Report"));
}

GSTR1Report::~GSTR1Report() = default;
