#ifndef DERIVEDPARTS_H
#define DERIVEDPARTS_H

#include <QString>
#include <QStringList>

// A book whose schema SQLite cannot read because of a part the program only
// derives from the rows (a trigger, or a derived table or index) is not lost:
// that part is taken out and start-up makes its own parts again. Triggers own
// no pages and leave the schema; a derived table or index is given a plain
// definition and dropped, so its pages are freed. keptNames are the tables
// and indexes that are derived. True when a damaged derived part was taken
// out and nothing else in the schema is damaged; what names the parts.
bool setAsideDamagedDerivedParts(const QString &path, const QStringList &keptNames, QStringList *what = nullptr);

#endif // DERIVEDPARTS_H
