#ifndef KEPTAGING_H
#define KEPTAGING_H

#include <QString>

// A name no figure of the registry holds: the aging reads the rows alone,
// and KeptFigures::find gives nothing by it.
inline QString openCreditFigureName()
{
    return QStringLiteral("customer_open_credit");
}

#endif // KEPTAGING_H
