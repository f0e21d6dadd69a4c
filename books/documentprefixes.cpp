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
