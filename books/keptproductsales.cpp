#include "keptregistry.h"

QList<KeptFigure> productSalesFigures()
{
    return {};
}
