#ifndef BOOKOPEN_H
#define BOOKOPEN_H

#include "bookfile/bookcheck.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// What opening and checking the book came to, as a value; the boxes' words
// are made from it where it is shown.
struct BookOpening
{
    enum class Outcome {
        Opened,
        Damaged,  // SQLite cannot read it as a book, or its check found damage
        Foreign,  // another program's tables and none of the books'
        Unopened, // SQLite could not open it (error)
        DiskFull, // it could not be opened and its folder has no room
    };
    Outcome outcome = Outcome::Unopened;
    // SQLite's words where it refused the file.
    QSqlError error;
    // Damaged: what the check or the reading of the schema found, a line
    // each (a core table that lost a column, a damaged definition).
    QStringList findings;
    // DiskFull: the book's folder and the bytes free there.
    QString folder;
    qint64 roomFree = -1;
    // The program's own damaged former parts taken out of the schema.
    QStringList setAside;

    bool opened() const { return outcome == Outcome::Opened; }
};

// The room a book needs beside it to be opened: its log and the log's
// index.
qint64 roomToOpen();

// Opens path as the default connection and reads its schema once. Where
// SQLite cannot read the schema for one of the program's own damaged former
// parts, that part is taken out first. A core table that lacks a column
// every book has had is damage (nothing written). Where the open fails the
// connection is closed again, and the side files the open made are removed.
BookOpening openBook(const QString &path);

// On the opened default connection before anything is written: a file
// that was there already must pass SQLite's check, and a file with tables
// must hold at least one core table.
BookOpening checkOpenedBook(QSqlDatabase db, bool existingFile);

// The whole-file writer's temporaries that no running writer holds, beside
// the books, in the folder of their backups and in every folder noted as
// written to when the program last ended, and a name a killed mend kept
// that is only a second name of the book itself; the paths removed.
QStringList removeAbandonedCopies(const QString &databasePath);
// Where the folders being written to are noted while the program runs.
QString writesNotePath(const QString &databasePath);

#endif // BOOKOPEN_H
