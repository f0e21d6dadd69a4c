#ifndef BOOKPREPARATION_H
#define BOOKPREPARATION_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Start-up's one step on the books, before the window: every table of the
// program (the shared ones, then each page's) and then the columns each
// lacks; tables, triggers and indexes derived from the rows (formerDerivedParts)
// dropped and the declared indexes made. All of it in one transaction, the indexes only after a
// check of the disk's room; a book that lacks nothing is not written to.
struct BookPreparation
{
    enum class Outcome {
        Prepared,
        NotEnoughSpace, // nothing was changed
        Failed,         // nothing was changed
    };
    Outcome outcome = Outcome::Failed;
    // The box to show when the books were not prepared.
    QString title;
    QString text;
    // Steps that did not take, one line each with its reason: a table or
    // column that could not be made, a column the program needs that a
    // table from elsewhere lacks.
    QStringList failures;
    // The indexes made (a first start) rather than found.
    int indexesMade = 0;
    // The free space the preparation asked for beside the books, and in the
    // folder SQLite sorts in.
    qint64 roomNeeded = 0;
    qint64 sortRoomNeeded = 0;
};

// Whether the preparation has work that takes time: indexes to build over
// rows, or derived parts to drop. A small window says so meanwhile.
bool preparationTakesTime(const QSqlDatabase &db);

// step is called before each statement that takes time, with those done
// and their number.
BookPreparation prepareBooks(QSqlDatabase db, const QString &path,
                             const std::function<void(int done, int total)> &step = {});

#endif // BOOKPREPARATION_H
