#ifndef BOOKLOG_H
#define BOOKLOG_H

#include <QSqlDatabase>
#include <QString>

#include <functional>

// The book's journal as a write-ahead log, so a long read (the file's check,
// a page) never holds a save back and a save never holds a read back; the
// mode is kept in the file. After every commit on db the log is written
// back into the file and emptied, without waiting for any read: where a read
// still holds part of it, the rest is written back as soon as the read ends,
// and another program's save found in it within a second or two. So the
// book's file alone holds every save, and a log left by a killed program
// holds nothing. True when the book is in the mode.
bool useWriteAheadLog(QSqlDatabase db);

// Whether db's book keeps a write-ahead log (the mode is in its header).
bool keepsWriteAheadLog(QSqlDatabase db);

// Writes the log of db's book back into the file and empties it, waiting
// for no read; true when the log is empty (or the book keeps none). Where
// the file has to grow to take the log and the disk has no room for that,
// nothing is written back: a write-back the disk stops midway leaves the
// file alone damaged. The log then keeps the latest saves (logHeldForRoom).
bool writeBackLog(QSqlDatabase db);

// Whether db's log holds saves the file lacks for want of room on the disk.
// They are written back as soon as the room is there, with no save needed;
// until then the book's close leaves the log beside the file, where it
// belongs to the book, and the file alone is the book without them.
bool logHeldForRoom(QSqlDatabase db);

// Called from the event loop, never inside a commit, each time a book's log
// begins to be held for room, with the log file's path.
void setWhenLogHeldForRoom(const std::function<void(const QString &logPath)> &call);

// The log file beside db's book.
QString logFileOf(const QSqlDatabase &db);

#endif // BOOKLOG_H
