#ifndef SMALLDISK_H
#define SMALLDISK_H

#include <QString>

// A disk with little room, for the files SQLite writes in one folder: while
// it lives, every connection opened afterwards writes through it, and a
// write that would take that folder's files beyond `room` bytes more than
// they held at the start is refused as a full disk refuses it, and so is a
// reservation of room (SQLite's size hint) beyond it; freeBytesAt tells the
// room left there. Connections opened through it must be closed before it
// ends.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 room);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    void setRoom(qint64 room);
    // The bytes the folder's files hold beyond what they held at the start.
    qint64 used() const;
    // Writes refused so far.
    int refusals() const;

    // Only where Qt's driver uses the SQLite this program links.
    static bool available();
};

#endif // SMALLDISK_H
