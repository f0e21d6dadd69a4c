#include "aginganalysis.h"

#include "core/placeholderpage.h"

AgingAnalysis::AgingAnalysis(QWidget *parent)
    : QWidget(parent)
{
    buildPlaceholderPage(this, QStringLiteral("Aging Analysis"));
}

AgingAnalysis::~AgingAnalysis() = default;
