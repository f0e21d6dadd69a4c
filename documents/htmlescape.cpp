#include "htmlescape.h"

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}

QString htmlEscapeWithApostrophe(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}
