/*
 * Builds the index list afresh on each call, core indexes before page indexes.
 */
#include "indexregistry.h"

#include "pageindexes.h"

QList<BookIndex> indexRegistry()
{
    return coreIndexes() + pageIndexes();
}

void declareBookParts()
{
    BookIndexes::declare(indexRegistry());
    BookIndexes::declareFormerParts(formerDerivedParts());
}
