#ifndef LATIN1LITERALS_H
#define LATIN1LITERALS_H

#include <QList>
#include <QString>
#include <QStringList>

// A Latin-1 literal reads its bytes one character each, so a rupee sign in
// one prints as "â¹". These find such literals in the program's sources.
namespace Latin1Literals {

// The lines (1-based) of the Latin-1 literals in the text that hold more than ASCII.
QList<int> offendingLines(const QString &text);

// Every such literal under the source root, as "path:line" relative to it;
// build trees and hidden folders are passed over. False when a file cannot
// be read (its reason in `error`).
bool scanTree(const QString &root, QStringList *found, int *files, QString *error);

} // namespace Latin1Literals

#endif // LATIN1LITERALS_H
