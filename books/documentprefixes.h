#ifndef DOCUMENTPREFIXES_H
#define DOCUMENTPREFIXES_H

#include <QString>

// Sales documents share one sequence: "INV-" for a GST invoice, "MEMO-" for a
// non-GST cash memo, each followed by the year, "-" and four digits.
inline const QString kInvoicePrefix = QStringLiteral("INV-");
inline const QString kMemoPrefix = QStringLiteral("MEMO-");
inline const QString kReceiptPrefix = QStringLiteral("REC-");
inline const QString kExpensePrefix = QStringLiteral("EXP-");

// Prefix tests in any letter case, blanks around the number ignored.
bool isInvoiceNumber(const QString &number);
bool isMemoNumber(const QString &number);

// The prefix tests as SQL conditions on a column, as stored numbers begin.
QString invoiceNumberTestSql(const QString &column);
QString memoNumberTestSql(const QString &column);
// isInvoiceNumber's test on a stored number, spaces before it allowed; the
// plain comparisons settle most numbers without the pattern match.
QString invoiceNumberAsReadTestSql(const QString &column);

#endif // DOCUMENTPREFIXES_H
