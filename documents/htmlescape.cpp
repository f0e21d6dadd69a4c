#include "htmlescape.h"

QString htmlEscape(const QString &text)
{
    // A NUL has no place in a document and ends the text for some readers.
    QString escaped = text.toHtmlEscaped();
    escaped.remove(QChar(0));
    return escaped;
}

QString htmlEscapeWithApostrophe(const QString &text)
{
    return htmlEscape(text).replace(QLatin1Char('\''), QLatin1String("&#39;"));
}
