#include "keptregistry.h"

QList<KeptFigure> keptRegistry()
{
    return {};
}

QStringList formerKeptParts()
{
    return {};
}
