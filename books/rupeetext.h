#ifndef RUPEETEXT_H
#define RUPEETEXT_H

#include <QString>

// The advance pages' money text, made in money.cpp beside formatCurrency:
// the same Indian-grouped text with the symbol closed up ("₹1,23,456.50",
// "₹-1,250.00", "₹0.00").
QString formatCurrencyUnspaced(double amount);

#endif // RUPEETEXT_H
