#ifndef FORMERPARTS_H
#define FORMERPARTS_H

#include <QHash>
#include <QString>
#include <QStringList>

// The former parts the program derived from the rows (counts, month
// totals, cached rows, their notes in kept_figures), by name in lower case,
// each with every definition the program gave it. A part of a book under
// such a name is the program's own only where its stored definition is one
// of these, or where the program's former notes list it: another program's
// table of the same name keeps its rows.
QHash<QString, QStringList> formerDerivedParts();

#endif // FORMERPARTS_H
