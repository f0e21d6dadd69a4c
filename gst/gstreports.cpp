#include "gstreports.h"

#include "app/placeholderpage.h"

GstReports::GstReports(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("GST Core Reports"));
}

GstReports::~GstReports() = default;
