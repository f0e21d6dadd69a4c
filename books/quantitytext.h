#ifndef QUANTITYTEXT_H
#define QUANTITYTEXT_H

#include <QString>

// A quantity or stock as pages and documents write it: fixed notation with
// the decimals it holds, at most three (cut, not rounded up), trailing zeros
// dropped ("1250000", "2.5", "9.75", "0.125"); never an exponent, never "-0".
QString quantityText(double quantity);

// A stock as a field or a message writes it: quantityText with at least two
// decimals ("2.50", "2.375", "0.00", "-2.00").
QString stockFigureText(double stock);

#endif // QUANTITYTEXT_H
