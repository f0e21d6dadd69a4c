#ifndef SALESHELPERS_H
#define SALESHELPERS_H

#include <QString>

// A typed whole number (quantity); 0 when the text is none.
int typedWholeNumber(const QString &text);

// A typed rate or amount; 0 when the text is none or not finite.
double typedAmount(const QString &text);

#endif // SALESHELPERS_H
