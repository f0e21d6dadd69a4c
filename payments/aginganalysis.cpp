#include "aginganalysis.h"

#include "app/placeholderpage.h"

AgingAnalysis::AgingAnalysis(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Aging Analysis"));
}

AgingAnalysis::~AgingAnalysis() = default;
