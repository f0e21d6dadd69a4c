#include "keptregistry.h"

QList<KeptFigure> periodHeadFigures()
{
    return {};
}
