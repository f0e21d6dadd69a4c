/*
 * Gives the system time, or a fixed time while a valid one is set.
 */
#include "clock.h"

namespace Clock {

namespace {
// Invalid means that no time is fixed.
QDateTime g_fixed;
}

QDate today() { return now().date(); }

QDateTime now() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }

void setNow(const QDateTime &fixed) { g_fixed = fixed; }

void reset() { g_fixed = QDateTime(); }

} // namespace Clock
