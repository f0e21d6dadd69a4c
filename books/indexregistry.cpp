#include "indexregistry.h"

#include "pageindexes.h"

QList<BookIndex> indexRegistry()
{
    return coreIndexes() + pageIndexes();
}
