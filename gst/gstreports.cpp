#include "gstreports.h"

#include "core/placeholderpage.h"

GstReports::GstReports(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("GST Core Reports"));
}

GstReports::~GstReports() = default;
