#ifndef DATABASEFILES_H
#define DATABASEFILES_H

#include <QString>

// Backup, restore and delete-all of the database file, without any widget.
// All of them work on the file of the default connection.

// The file of the default connection (or of the first registered one), as a
// clean absolute path; "orviq_core.db" beside the executable when none.
QString activeDatabasePath();

// Clock time as "yyyyMMdd_HHmmss", used in backup and safety-copy names.
QString backupTimestamp();

// True when both names reach the same file: the same absolute path, or the
// same canonical path (links, "..", other spellings).
bool isSameFile(const QString &a, const QString &b);

// An SQLite file that passes "PRAGMA quick_check" and holds the eight core
// tables, checked read-only on a connection of its own that is removed again.
bool isValidDatabaseBackup(const QString &path);

// "PRAGMA wal_checkpoint(TRUNCATE)" on the default connection when it is
// open; the outcome is ignored.
void checkpointDatabase();

// Closes every open connection; they stay registered.
void closeAllConnections();

// Byte copy of the active database to `target`, creating its folder. The copy
// goes to a temporary file beside the target and takes its place only when
// complete, so a failure leaves an earlier file there untouched. Refused when
// the target is the active database itself.
bool copyDatabaseTo(const QString &target);

// Replaces the active database by a valid backup after a safety copy
// D + ".before_restore_<time>.db". On success every connection stays closed
// (the program must be restarted); on failure the database file is unchanged
// and the default connection is open again.
bool restoreDatabaseFrom(const QString &source);

// Removes the active database after a safety copy
// D + ".before_delete_all_<time>.db". On success every connection stays
// closed; on failure the file is kept and the default connection reopened.
bool deleteActiveDatabase();

#endif // DATABASEFILES_H
