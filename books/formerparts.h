#ifndef FORMERPARTS_H
#define FORMERPARTS_H

#include <QHash>
#include <QString>
#include <QStringList>

// The tables and indexes earlier builds derived from the rows (counts,
// month totals, cached rows, their notes in kept_figures), by name in
// lower case, each with every definition an earlier build gave it. A part
// of a book under such a name is the program's own only where its stored
// definition is one of these, or where the notes an earlier build kept list
// it: another program's table of the same name keeps its rows.
QHash<QString, QStringList> formerDerivedParts();

#endif // FORMERPARTS_H
