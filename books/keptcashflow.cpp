#include "keptregistry.h"

QList<KeptFigure> cashFlowFigures()
{
    return {};
}
