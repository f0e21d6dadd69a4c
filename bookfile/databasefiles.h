#ifndef DATABASEFILES_H
#define DATABASEFILES_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Backup, restore and delete-all of the database file, without any widget.
// All of them work on the file of the default connection.

// "orviq_core.db" in the executable's folder.
QString databaseFilePath();

// The file of the default connection (or of the first registered one), as a
// clean absolute path; "orviq_core.db" beside the executable when none.
QString activeDatabasePath();

// A file with the books in it: a delete-all leaves an empty file in their
// place (a new book to the next start, and locked till then), which holds none.
bool holdsBooks(const QString &path);

// Why the book at path cannot be saved to: the file, or the folder where
// SQLite keeps its log beside it, is not writable for the user the program
// runs as; what to change is said. Empty when both can be written.
QString bookNotWritableReason(const QString &path);

// Clock time as "yyyyMMdd_HHmmss", used in backup and safety-copy names.
QString backupTimestamp();

// True when both names reach the same file: the same absolute path, or the
// same canonical path (links, "..", other spellings).
bool isSameFile(const QString &a, const QString &b);

// How many of the eight core tables the database holds; -1 when its list of
// tables cannot be read.
int coreTableCount(QSqlDatabase db);
// The core tables the database lacks, by name.
QStringList missingCoreTables(QSqlDatabase db);

// An SQLite file that passes "PRAGMA quick_check" (and, with coreTables,
// holds the eight core tables, each with every column books of the program
// have had), checked read-only on a connection of its own that is removed
// again. On failure reason says why: an empty file, one that is no
// database, one cut short, what the check found, the tables a foreign
// database lacks, the columns a damaged definition lost.
bool checkDatabaseFile(const QString &path, bool coreTables, QString *reason);

// A file that checkDatabaseFile takes with the core tables.
bool isValidDatabaseBackup(const QString &path);

// Called before a restore or delete-all closes the books: whatever reads
// them on a connection of its own ends first.
void setBeforeBooksReplaced(const std::function<void()> &call);

// Closes every open connection; they stay registered.
void closeAllConnections();

// Every copy of the books below goes through the file writer and is read
// back and checked before it takes its place; on failure reason holds why
// (empty where the refusal is the program's own, such as a target that is
// the active database itself).

// A whole copy of the active database at `target` (written by SQLite from
// the open connection), creating its folder. A
// failure leaves an earlier file there untouched; damaged books are not
// copied.
bool copyDatabaseTo(const QString &target, QString *reason = nullptr);

// Replaces the active database by a valid backup after a safety copy
// D + ".before_restore_<time>.db". On success every connection stays closed
// (the program must be restarted); on failure the database file is unchanged
// and the default connection is open again.
bool restoreDatabaseFrom(const QString &source, QString *reason = nullptr);

// Removes the active database after a safety copy
// D + ".before_delete_all_<time>.db". On success every connection stays
// closed; on failure the file is kept and the default connection reopened.
bool deleteActiveDatabase(QString *reason = nullptr);

// The steps the keepers of the file share.

// The books' connections closed, every change in the file itself: false,
// with the reason and the connection open again, where the log could not
// be taken into the file.
bool closeTheBooks(const QString &database, QString *error);
// After a failed restore, delete-all or mend the file is unchanged: the
// program goes on working with it.
void reopenDefaultConnection();
// SQLite's side files beside a closed book: its log, the log's index, its
// journal.
void removeSideFiles(const QString &database);
// The running program's lock taken on a new file before it takes the
// book's place: no other copy starts on the book meanwhile.
bool lockNewBook(const QString &path, QString *reason);

#endif // DATABASEFILES_H
