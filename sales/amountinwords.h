#ifndef AMOUNTINWORDS_H
#define AMOUNTINWORDS_H

#include <QString>

// A whole number of rupees in English words with the Indian units crore,
// lakh, thousand and hundred ("Zero" for 0, empty for a negative number).
// More than 99 crore is worded inside the crore part ("One Hundred Crore").
QString amountInWords(qint64 rupees);

// The amount taken to the nearest whole rupee (halves away from zero),
// worded, followed by " Rupees Only". A figure no bill can reach (beyond
// the 64-bit range, or not a number) gives "Rupees Only" without words.
QString rupeesInWords(double amount);

#endif // AMOUNTINWORDS_H
