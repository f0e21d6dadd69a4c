#ifndef BOOKMEND_H
#define BOOKMEND_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A mend of a damaged book loses no row: the book is made again only where
// every row is proven there (the whole check read, no damage on a page of a
// table's rows nor a page no tree reaches that holds rows a table lacks,
// and every entry a sound index holds among the rows read), the file as it
// was kept beside it. Each step that cannot be done ends the mend with
// nothing changed, naming the step: nothing is taken as proven that was not
// read.
struct BookMend
{
    enum class Outcome {
        Mended,
        RowsDamaged, // a table's rows are not all provably there: nothing changed
        NoRoom,      // not enough free space to mend: nothing changed
        Failed,      // a step could not be done: nothing changed
    };
    // What ended a mend that was not done.
    enum class Cause {
        None,
        FindingsNotAllRead, // the check did not give all it found (count: those read; error: where it stopped)
        DamageOnRows,       // a finding on a page of a table's rows (table, page, finding)
        HiddenRows,         // a page no tree reaches holds rows the table lacks (table, page, finding)
        HiddenRowsUnowned,  // such a page, whose table cannot be told (page, finding)
        IndexHoldsMore,     // an index holds entries its table's pages do not give (table, index, count)
        RowsUnreadable,     // a table's own pages cannot be read whole (table, error)
        ForeignVirtualTable, // another program's virtual table, which cannot be made again (table)
        StepFailed,         // a step could not be done (step, error; table or index where one)
        NoRoom,             // folder, roomNeeded, roomFree
    };
    // The steps of a mend, each able to fail.
    enum class Step {
        None,
        ReadHeader,
        OpenNewFile,
        ReadLayout,
        CheckBook,
        ReadPages,
        LookUpRows,
        MakeTables,
        CopyRows,
        ReadIndexList,
        ProveIndex,
        CopySequence,
        MakeIndexes,
        KeepFigures,
        WriteSettings,
        CheckNewFile,
        CloseBooks,
        WriteBackLog,
        KeepBook,
        PutInPlace,
        RemoveKept,
        ReadEntries,
        MakeIndexAgain,
    };
    Outcome outcome = Outcome::Failed;
    Cause cause = Cause::None;
    Step step = Step::None;
    QString table;
    QString index;
    quint32 page = 0;
    QString finding;
    qint64 count = 0;
    // SQLite's or the system's words where a step failed.
    QString error;
    // The check's findings on the book the mend read.
    QStringList findings;
    // The book as it was, beside it. Where a mend not done could not remove
    // it again, it stays named here.
    QString keptFile;
    // NoRoom: what the mend needs and what is free, in the book's folder.
    QString folder;
    qint64 roomNeeded = 0;
    qint64 roomFree = 0;
    // What was damaged and made again: indexes, the list of free pages.
    QStringList damagedIndexes;
    bool freeListDamaged = false;
    // An index made again in place: its table and the entries it disagreed
    // with, named as the pages name them.
    QStringList tables;
    QStringList entries;

    bool mended() const { return outcome == Outcome::Mended; }
};

// Where a mend keeps the book as it was: "<book>.before_mend_<time>.db".
QString beforeMendPath(const QString &database);

// Whether the book's folder has `needed` bytes free; NoRoom with the
// figures where it has not.
bool roomBesideBook(const QString &database, qint64 needed, BookMend *mend);

// The book as it was, kept at keptFile before a mend: a second name of the
// same bytes where the disk allows it and the mend writes a new file (no
// room taken), else a whole copy.
bool keepBookBeforeMend(const QString &database, BookMend *mend, bool mendedInPlace);

// Makes at `target` (a new, empty file) the book at `source` again from its
// rows, every row proven there; the program's recorded former parts are
// left out, as a first start drops them. The header's settings as they
// were, the new file checked whole.
bool mendIntoFile(const QString &source, const QString &target, BookMend *mend);

// The mend of the book at `database`, for damage that lies outside its rows:
// the books' connections closed, the book kept as it was beside it, the new
// file made, checked whole and put in the book's place in one step, locked
// as the book is. Once mended every connection stays closed; otherwise the
// file is as it was (nothing kept beside it) and the default connection is
// open again.
BookMend mendBookFromRows(const QString &database);

// Indexes of the open book that disagree with their tables' rows (SQLite's
// check names them), made again from the rows in place once the book is
// kept as it was; the entries they disagreed with are named and kept as
// stored. problems are the check's lines, which name rows by number.
BookMend mendDisagreeingIndexes(QSqlDatabase db, const QString &path, const QStringList &indexes,
                                const QStringList &problems);

// Tests make a step of the mend fail as a disk or SQLite would; None for
// none.
void failMendStepForTest(BookMend::Step step);

#endif // BOOKMEND_H
