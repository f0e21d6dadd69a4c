#ifndef NUMBEREDCODES_H
#define NUMBEREDCODES_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A code column whose next code follows the highest number after a prefix
// ("ITM-1001", "M042"). Codes written exactly as the prefix and plain ASCII
// digits are read by number from an index on that number, so the highest is
// one index step; every other code (other case, blanks, signs, letters, no
// text) is kept in a second index that holds only those, to be read one by
// one by the caller's own rules. Names are the program's own, never typed.
struct NumberedCodes
{
    const char *table;
    const char *column;
    const char *prefix; // letters, digits and '-' only
    int maxDigits;      // longer runs of digits count as other codes
};

// The condition that holds for a plain code; "NOT (...)" of it for the others.
QString plainCodeCondition(const NumberedCodes &codes);
QString otherCodeCondition(const NumberedCodes &codes);

// The two indexes, as SQLite stores them; the book's registry declares them.
// The reads below stay right without them, only slower.
QStringList numberedCodeIndexSql(const NumberedCodes &codes);

// The statement that reads the highest number among the plain codes.
QString highestPlainCodeSql(const NumberedCodes &codes);
// The highest number among the plain codes. False when it cannot be read;
// *found is false when there is no plain code.
bool highestPlainCode(const QSqlDatabase &db, const NumberedCodes &codes, qint64 *highest, bool *found);

#endif // NUMBEREDCODES_H
