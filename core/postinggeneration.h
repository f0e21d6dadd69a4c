#ifndef POSTINGGENERATION_H
#define POSTINGGENERATION_H

#include <QtGlobal>

// A number that every committed sale, memo or return raises (and a restored
// backup), so a register knows whether what it shows may be out of date
// without reading its rows again.
namespace PostingGeneration {
quint64 current();
void bump();
} // namespace PostingGeneration

#endif // POSTINGGENERATION_H
