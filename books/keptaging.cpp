#include "keptregistry.h"

QList<KeptFigure> agingFigures()
{
    return {};
}
