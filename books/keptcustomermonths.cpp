#include "keptregistry.h"

QList<KeptFigure> customerMonthFigures()
{
    return {};
}
