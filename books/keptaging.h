#ifndef KEPTAGING_H
#define KEPTAGING_H

#include <QString>

// The aging's kept settlement of each customer's credit sales against its
// receipts: its figure's name, as its readers ask for it.
QString openCreditFigureName();

// A receipt from a customer, as the aging and its kept settlement read the
// party type column given.
QString customerReceiptTestSql(const QString &column);

#endif // KEPTAGING_H
