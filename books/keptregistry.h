#ifndef KEPTREGISTRY_H
#define KEPTREGISTRY_H

#include "core/keptfigures.h"

#include <QList>
#include <QStringList>

// Every figure the book keeps beside its rows, declared here and nowhere
// else: the indexes the readers use and the few sums that the rows cannot
// give a page in time. Readers ask KeptFigures::ready() by these names.
QList<KeptFigure> keptRegistry();

// Each area's figures, in its own file beside this one; the registry is
// their union.
QList<KeptFigure> coreIndexFigures();       // keptindexes.cpp

// Tables, indexes and triggers a book may hold that no figure keeps: dropped
// from a book that holds them.
QStringList formerKeptParts();

#endif // KEPTREGISTRY_H
