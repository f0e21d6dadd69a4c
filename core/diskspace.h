#ifndef DISKSPACE_H
#define DISKSPACE_H

#include <QString>

#include <functional>

// The bytes free on the disk of the folder at path (or of the file's
// folder); -1 when the system cannot tell. A test may stand in for the disk.
qint64 freeBytesAt(const QString &path);
// bytes >= 0 stands in for every disk, or with a folder for that folder and
// what lies in it; -1 gives the system's answer back.
void setFreeBytesForTest(qint64 bytes, const QString &folder = QString());
// A disk of a test's own for the folder and what lies in it, asked each
// time (-1: it cannot tell); setFreeBytesForTest(-1, folder) ends it.
void setFreeBytesForTest(const std::function<qint64()> &bytes, const QString &folder);

// The folder SQLite writes its temporary files in (the sorting of an index
// being made among them), as SQLite chooses it.
QString sqliteTemporaryFolder();

// Whole megabytes for the messages that name a size needed, rounded up:
// "0" where nothing is needed, at least 1 for any bytes.
QString megabytesText(qint64 bytes);
// Whole megabytes for the messages that name the room free, rounded down,
// so that room too small is never told as enough.
QString freeMegabytesText(qint64 bytes);

#endif // DISKSPACE_H
