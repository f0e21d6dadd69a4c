#include "htmlescape.h"

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}
