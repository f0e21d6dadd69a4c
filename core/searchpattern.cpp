/*
 * Builds the SQL texts for finding typed text literally with LIKE and for trimming blanks in a
 * statement.
 */
#include "searchpattern.h"

QString likeContainsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString likeEscapeClause()
{
    return QStringLiteral(" ESCAPE '\\'");
}

QString sqlTrimmedBlanks()
{
    return QStringLiteral(
        "' ' || char(9, 10, 11, 12, 13, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, "
        "8201, 8202, 8232, 8233, 8239, 8287, 12288)");
}
