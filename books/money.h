#ifndef MONEY_H
#define MONEY_H

#include <QString>

// "₹ " and the amount with Indian digit grouping and two decimals
// ("₹ 1,23,456.50", "₹ -1,250.00").
QString formatCurrency(double amount);

// "₹ " and the amount with two decimals, no grouping ("₹ 1234.50").
QString formatRupees(double amount);

// Empty, or (trimmed, upper-cased) of the 15-character GSTIN shape.
bool isValidGstin(const QString &gstin);

// The GSTIN trimmed and upper-cased, "URD" for an unregistered party.
QString displayGstin(const QString &gstin);

#endif // MONEY_H
