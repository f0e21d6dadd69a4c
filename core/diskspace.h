#ifndef DISKSPACE_H
#define DISKSPACE_H

#include <QString>

// The bytes free on the disk of the folder at path (or of the file's
// folder); -1 when the system cannot tell. A test may stand in for the disk.
qint64 freeBytesAt(const QString &path);
// bytes >= 0 stands in for every disk, or with a folder for that folder and
// what lies in it; -1 gives the system's answer back.
void setFreeBytesForTest(qint64 bytes, const QString &folder = QString());

// The folder SQLite writes its temporary files in (the sorting of an index
// being made among them), as SQLite chooses it.
QString sqliteTemporaryFolder();

// Whole megabytes, at least 1, for the messages that name a size.
QString megabytesText(qint64 bytes);

#endif // DISKSPACE_H
