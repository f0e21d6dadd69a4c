#ifndef KEPTREGISTRY_H
#define KEPTREGISTRY_H

#include "core/keptfigures.h"

#include <QList>
#include <QStringList>

// Every index the book keeps on its rows, declared here and nowhere else,
// each beside the statement it serves.
QList<KeptFigure> keptRegistry();

// The shared tables' indexes and the pages' own; the registry is their
// union.
QList<KeptFigure> coreIndexFigures();       // keptindexes.cpp

// Tables, indexes and triggers a book may hold that no figure keeps: dropped
// from a book that holds them.
QStringList formerKeptParts();

#endif // KEPTREGISTRY_H
