#ifndef SORTVALUE_H
#define SORTVALUE_H

#include <QVariant>

// The rule every list that sorts by a value of its own follows: two values
// that are both numbers (ids, amounts, quantities) compare by value, any
// other pair as text.
bool isNumericSortValue(const QVariant &value);

#endif // SORTVALUE_H
