#ifndef BOOKBOXES_H
#define BOOKBOXES_H

#include "bookfile/bookmend.h"
#include "bookfile/bookopen.h"

#include <QString>
#include <QStringList>

// The boxes that tell of the book's file: damaged, mended, not mended, no
// room, a full disk. Each says in a few lines what happened, what to do and
// which file; the long part (a check's findings, entries kept as stored)
// lies in its details, shown on demand, so the box fits the screen.
struct BookBox
{
    QString title;
    QString text;
    QString details;
};

// The findings of a check as a box's details: at most a few hundred lines,
// with the count of the rest.
QString findingsDetails(const QStringList &findings);

// A book damaged or not opened, from what opening it came to.
BookBox openingBox(const QString &path, const BookOpening &opening);

// The books damaged, with the restore advice; problems is the first of what
// was found, in a line or two.
QString damagedBookText(const QString &path, const QString &problems);
QString databaseOpenFailureText(const QString &path, const QString &driverError);

// A mend refused or not done; findings are the check's.
BookBox notMendedBox(const QString &path, const QStringList &findings, const BookMend &mend);
// The books made again from their rows (closing: the program closes to be
// started on them).
BookBox booksMendedBox(const BookMend &mend, bool closing);
// Indexes made again, the entries they disagreed with named.
BookBox indexesMendedBox(const BookMend &mend);

// The log held beside the book for want of room, while running or at the
// close.
BookBox logHeldBox(const QString &logPath, bool closing);

#endif // BOOKBOXES_H
