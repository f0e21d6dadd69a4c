#ifndef SEARCHPATTERN_H
#define SEARCHPATTERN_H

#include <QString>

// A LIKE pattern that finds the typed text anywhere in a column, as plain
// text: "%", "_" and "\" typed by the user match only themselves. Use it with
// the escape clause below, e.g. "name LIKE :pattern" + likeEscapeClause().
QString likeContainsPattern(const QString &text);

// " ESCAPE '\'", the clause that goes after every LIKE bound to such a pattern.
QString likeEscapeClause();

// The characters QString::trimmed() takes off, as the SQL text of TRIM's
// second argument: TRIM(x, <this>) leaves what trimmed() leaves.
QString sqlTrimmedBlanks();

#endif // SEARCHPATTERN_H
