/*
 * Reads typed quantities and amounts, ignoring surrounding spaces and turning unreadable text into
 * 0.
 */
#include "saleshelpers.h"

#include <cmath>

int typedWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

double typedAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}
