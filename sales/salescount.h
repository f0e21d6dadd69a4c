#ifndef SALESCOUNT_H
#define SALESCOUNT_H

#include <QString>

// The number of saved sales, kept by the file itself whatever writes a sale,
// so the next invoice or memo number and the invoice list's check for new
// sales do not count years of sales at every show. One row and three
// triggers on sales_ledgers, counting inside the writer's own transaction:
//
//   sales_ledger_count (lines, numbered)
//
// lines is every sale (COUNT(*)), numbered those with an id (COUNT(id)).
struct SalesCount
{
    bool ok = false;
    qint64 lines = 0;
    qint64 numbered = 0;
    QString error; // the driver's, when the count could not be run
};

// The counts, from the kept row when its table and triggers are all there,
// else from the sales themselves; ok is false when neither can be read.
SalesCount countSales();

// Builds the row and its triggers (dropping any part left without the
// others) with the first count, in one transaction. Start-up calls it once.
void ensureSalesCount();

#endif // SALESCOUNT_H
