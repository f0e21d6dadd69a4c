/*
 * Keeps the count in one process-wide atomic, starting at zero each run.
 */
#include "postinggeneration.h"

#include <atomic>

namespace {
std::atomic<quint64> g_generation{0};
}

quint64 PostingGeneration::current()
{
    return g_generation.load();
}

void PostingGeneration::bump()
{
    ++g_generation;
}
