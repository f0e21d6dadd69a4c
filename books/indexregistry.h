#ifndef INDEXREGISTRY_H
#define INDEXREGISTRY_H

#include "books/formerparts.h"
#include "core/bookindexes.h"

#include <QList>
#include <QStringList>

// Every index the book keeps on its rows, declared here and nowhere else,
// each beside the statement it serves.
QList<BookIndex> indexRegistry();

// The registry and the former parts, declared to BookIndexes: start-up's
// plan and the mending of a damaged schema go by them.
void declareBookParts();

// The shared tables' indexes and the pages' own; the registry is their
// union.
QList<BookIndex> coreIndexes();       // coreindexes.cpp

#endif // INDEXREGISTRY_H
