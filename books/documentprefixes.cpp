/*
 * Tells GST invoices from cash memos by the prefix of their number, in C++ and as SQL conditions.
 */
#include "documentprefixes.h"

bool isInvoiceNumber(const QString &number)
{
    return number.trimmed().startsWith(kInvoicePrefix, Qt::CaseInsensitive);
}

bool isMemoNumber(const QString &number)
{
    return number.trimmed().startsWith(kMemoPrefix, Qt::CaseInsensitive);
}

QString invoiceNumberTestSql(const QString &column)
{
    return column + QStringLiteral(" LIKE 'INV-%'");
}

QString memoNumberTestSql(const QString &column)
{
    return column + QStringLiteral(" LIKE 'MEMO-%'");
}

QString invoiceNumberAsReadTestSql(const QString &column)
{
    // '.' follows '-' in ASCII, so the first range holds exactly the texts starting with "INV-".
    // "MEMO-2026-0001" falls between 'J' and 'i' and gives 0; "inv-7" and " INV-7" reach the LIKE
    // tests.
    return QStringLiteral(R"((CASE WHEN %1 >= 'INV-' AND %1 < 'INV.' THEN 1
    WHEN %1 >= 'J' AND %1 < 'i' THEN 0
    ELSE %1 LIKE 'INV-%' OR (%1 LIKE ' %' AND LTRIM(%1) LIKE 'INV-%') END))")
        .arg(column);
}
