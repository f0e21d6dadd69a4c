#ifndef BOOKMEND_H
#define BOOKMEND_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A mend of a damaged book loses no row: the book is made again only where
// every row is proven there (no damage lies on a page of a table's rows, and
// every entry a sound index holds is among the rows read), the file as it
// was is kept beside it, and the user is told what was done.
struct BookMend
{
    enum class Outcome {
        Mended,
        RowsDamaged, // a table's rows are not all provably there: nothing changed
        NoRoom,      // not enough free space to mend: nothing changed
        Failed,      // nothing changed; reason says why
    };
    Outcome outcome = Outcome::Failed;
    QString reason;
    // The book as it was, beside it.
    QString keptFile;
    // NoRoom: what the mend needs and what is free, in the book's folder.
    QString folder;
    qint64 roomNeeded = 0;
    qint64 roomFree = 0;
    // An index made again in place: its table and the entries it disagreed
    // with, named as the pages name them.
    QStringList tables;
    QStringList entries;
};

// Where a mend keeps the book as it was: "<book>.before_mend_<time>.db".
QString beforeMendPath(const QString &database);

// Whether the book's folder has `needed` bytes free; NoRoom with the
// figures where it has not.
bool roomBesideBook(const QString &database, qint64 needed, BookMend *mend);

// The book as it was, kept at keptFile before a mend: a second name of the
// same bytes where the disk allows it and the mend writes a new file (no
// room taken), else a whole copy. False with the reason (and NoRoom where
// a copy has no room).
bool keepBookBeforeMend(const QString &database, BookMend *mend, bool mendedInPlace);

// Makes at `target` (a new, empty file) the book at `source` again from its
// rows: the damage SQLite's check finds mapped to the pages it lies on,
// every table read whole from its own pages, every index's entries found
// among the rows read, then the indexes, views and triggers made from their
// definitions and the planner's figures kept; the header's settings as
// they were, checked whole. False where a table's rows are not all provably
// there (RowsDamaged, naming the table) or the new file could not be made.
bool makeBookAgainFromRows(const QString &source, const QString &target, BookMend *mend);

// Indexes of the open book that disagree with their tables' rows (SQLite's
// check names them), made again from the rows in place once the book is
// kept as it was; the entries they disagreed with are named and kept as
// stored. problems are the check's lines, which name rows by number.
BookMend rebuildDisagreeingIndexes(QSqlDatabase db, const QString &path, const QStringList &indexes,
                                   const QStringList &problems);

// The boxes' texts: the books made again (closing: the program closes to
// be started on them), the indexes made again with the entries named, and
// a mend refused, with the check's problems.
QString booksMendedText(const BookMend &mend, bool closing);
QString indexesMendedText(const BookMend &mend);
QString notMendedText(const QString &path, const QString &problems, const BookMend &mend);

#endif // BOOKMEND_H
