#ifndef DERIVEDPARTS_H
#define DERIVEDPARTS_H

#include <QString>
#include <QStringList>

// A book whose schema SQLite cannot read because of one of the program's
// own former parts derived from the rows is not lost: that part is taken
// out, and start-up drops the rest of them and makes its indexes again. A
// part is the program's own as start-up's plan finds it
// (BookIndexes::formerParts), or a declared index stored as declared; the
// program's former triggers go with them. Triggers own no pages and leave
// the schema; a table or index is given a plain definition and dropped, so
// its pages are freed. The declarations (declareBookParts) are made first.
// True when a damaged part was taken out and nothing else in the schema is
// damaged; what names the parts. Anything else damaged (another part, a
// core table that lost a column every book has had) leaves the file as it
// was, and refusal names it, a line each (empty where the schema could not
// be read).
bool setAsideDamagedDerivedParts(const QString &path, QStringList *what = nullptr, QStringList *refusal = nullptr);

#endif // DERIVEDPARTS_H
