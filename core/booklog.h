#ifndef BOOKLOG_H
#define BOOKLOG_H

#include <QSqlDatabase>

// The book's journal as a write-ahead log, so a long read (the file's check,
// a page) never holds a save back and a save never holds a read back; the
// mode is kept in the file. After every commit on db the log is written
// back into the file and emptied, without waiting for any read: where a read
// still holds part of it, the rest is written back as soon as the read ends.
// So the book's file alone holds every save, and a log left by a killed
// program holds nothing. True when the book is in the mode.
bool useWriteAheadLog(QSqlDatabase db);

// Whether db's book keeps a write-ahead log (the mode is in its header).
bool keepsWriteAheadLog(QSqlDatabase db);

// Writes the log of db's book back into the file and empties it, waiting
// for no read; true when the log is empty (or the book keeps none).
bool writeBackLog(QSqlDatabase db);

#endif // BOOKLOG_H
