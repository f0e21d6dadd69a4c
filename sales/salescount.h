#ifndef SALESCOUNT_H
#define SALESCOUNT_H

#include <QString>

// The number of saved sales, for the next invoice or memo number and the
// invoice list's check for new sales.
struct SalesCount
{
    bool ok = false;
    qint64 lines = 0;    // every sale (COUNT(*))
    qint64 numbered = 0; // those with an id (COUNT(id))
    QString error; // the driver's, when the count could not be run
};

// The counts, from the sales themselves; ok is false when they cannot be read.
SalesCount countSales();

#endif // SALESCOUNT_H
