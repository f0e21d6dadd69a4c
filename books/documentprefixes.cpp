#include "documentprefixes.h"

bool isInvoiceNumber(const QString &number)
{
    return number.trimmed().startsWith(kInvoicePrefix, Qt::CaseInsensitive);
}

bool isMemoNumber(const QString &number)
{
    return number.trimmed().startsWith(kMemoPrefix, Qt::CaseInsensitive);
}
