/*
 * Puts a copy of SQLite's default VFS in front of the system's own, so that growth of one folder
 * can be refused once a set room is used up. SQLite opens each file through shimOpen, which opens
 * the system's file behind a shim; reads, locks and syncs then pass straight on, while writes and
 * size hints to watched files first ask fits. The room, the baseline and the count of refusals sit
 * in g_disk, filled before the VFS is registered and freed after it is unregistered, so only one
 * SmallDisk may live at a time. Without ORVIQ_SHARED_SQLITE the class limits nothing.
 */
#include "smalldisk.h"

#ifdef ORVIQ_SHARED_SQLITE

#include "core/diskspace.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

struct Disk
{
    QString folder;
    qint64 baseline = 0;
    qint64 room = 0;
    int refusals = 0;
    sqlite3_vfs *system = nullptr;
    // SQLite keeps the address of this struct while it is registered, so the Disk around it must
    // stay where it is until then.
    sqlite3_vfs vfs{};
};

Disk *g_disk = nullptr;

// Looks at the disk anew on each call and counts files of other writers too, but not subfolders.
qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files)
        total += file.size();
    return total;
}

struct ShimFile
{
    // Must stay the first member: SQLite holds a pointer to it, and the casts to ShimFile rely on
    // both having one address.
    sqlite3_file base;
    // Lies right behind this struct in the block SQLite allocated, so it is closed but not freed
    // here.
    sqlite3_file *real;
    bool watched;
    // The steps SQLite's own file grows in, as told to it.
    qint64 chunk;
};

// Whether growth bytes more fit in the room; counted as refused where not.
bool fits(qint64 growth)
{
    // With a baseline of 1000, 5000 bytes now and a room of 8192, 4000 are used: a growth of 4192
    // still fits, 4193 does not.
    if (folderBytes(g_disk->folder) - g_disk->baseline + growth <= g_disk->room)
        return true;
    ++g_disk->refusals;
    return false;
}

sqlite3_file *realOf(sqlite3_file *file)
{
    return reinterpret_cast<ShimFile *>(file)->real;
}

int shimClose(sqlite3_file *file)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int shimRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int shimWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    auto *shim = reinterpret_cast<ShimFile *>(file);
    sqlite3_file *real = shim->real;
    if (shim->watched && g_disk) {
        sqlite3_int64 size = 0;
        // Only bytes past the end count: with a file of 8192, writing 4096 at 4096 costs nothing,
        // at 8192 it costs 4096. SQLITE_FULL is returned before anything reaches the real file.
        if (real->pMethods->xFileSize(real, &size) == SQLITE_OK && offset + amount > size
            && !fits(offset + amount - size))
            return SQLITE_FULL;
    }
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

int shimTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xTruncate(real, size);
}

int shimSync(sqlite3_file *file, int flags)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xSync(real, flags);
}

int shimFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}

int shimLock(sqlite3_file *file, int level)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xLock(real, level);
}

int shimUnlock(sqlite3_file *file, int level)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}

int shimCheckReservedLock(sqlite3_file *file, int *out)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xCheckReservedLock(real, out);
}

// A size asked for ahead (SQLite's own file grown in its steps) is refused
// beyond the room, as a full disk refuses to reserve it.
int shimFileControl(sqlite3_file *file, int op, void *arg)
{
    auto *shim = reinterpret_cast<ShimFile *>(file);
    sqlite3_file *real = shim->real;
    if (op == SQLITE_FCNTL_CHUNK_SIZE)
        shim->chunk = *static_cast<int *>(arg);
    if (op == SQLITE_FCNTL_SIZE_HINT && shim->watched && g_disk && shim->chunk > 0) {
        // Rounded up to whole chunks: a hint of 10000 with chunks of 4096 asks for 12288. Without
        // a chunk size the hint goes on unchecked.
        const qint64 wanted = (*static_cast<sqlite3_int64 *>(arg) + shim->chunk - 1) / shim->chunk * shim->chunk;
        sqlite3_int64 size = 0;
        if (real->pMethods->xFileSize(real, &size) == SQLITE_OK && wanted > size && !fits(wanted - size))
            return SQLITE_IOERR_WRITE;
    }
    return real->pMethods->xFileControl(real, op, arg);
}

int shimSectorSize(sqlite3_file *file)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xSectorSize(real);
}

int shimDeviceCharacteristics(sqlite3_file *file)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

int shimShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xShmMap(real, region, size, extend, out);
}

int shimShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void shimShmBarrier(sqlite3_file *file)
{
    sqlite3_file *real = realOf(file);
    real->pMethods->xShmBarrier(real);
}

int shimShmUnmap(sqlite3_file *file, int deleteFlag)
{
    sqlite3_file *real = realOf(file);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

// No memory-mapped reads: every byte passes through the counted steps.
int shimFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    // Success with a null pointer tells SQLite to read the page through xRead instead.
    return SQLITE_OK;
}

int shimUnfetch(sqlite3_file *, sqlite3_int64, void *)
{
    return SQLITE_OK;
}

// Filled by position, so the order must be that of sqlite3_io_methods; version 3 promises SQLite
// the shared-memory and fetch entries as well.
const sqlite3_io_methods kShimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(file);
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    // Cleared first, so that after an open that failed early it still tells whether there is a
    // file to close.
    shim->real->pMethods = nullptr;
    shim->chunk = 0;
    // SQLite passes no name for its temporary files, which are thus unwatched; a journal or WAL
    // beside the book lies in the same folder and is watched.
    shim->watched = name && g_disk
                    && QFileInfo(QString::fromUtf8(name)).absolutePath() == QFileInfo(g_disk->folder).absoluteFilePath();
    const int rc = g_disk->system->xOpen(g_disk->system, name, shim->real, flags, outFlags);
    // SQLite calls xClose whenever methods are set, even after a failed open, so they are set just
    // when the real file has some.
    shim->base.pMethods = shim->real->pMethods ? &kShimMethods : nullptr;
    return rc;
}

} // namespace

SmallDisk::SmallDisk(const QString &folder, qint64 room)
{
    auto *disk = new Disk;
    disk->folder = QFileInfo(folder).absoluteFilePath();
    disk->baseline = folderBytes(disk->folder);
    disk->room = room;
    disk->system = sqlite3_vfs_find(nullptr);
    disk->vfs = *disk->system;
    // SQLite allocates this many bytes per file: the shim and, behind it, the system's own file.
    disk->vfs.szOsFile = int(sizeof(ShimFile)) + disk->system->szOsFile;
    disk->vfs.zName = "orviq_small_disk";
    disk->vfs.pNext = nullptr;
    disk->vfs.xOpen = shimOpen;
    // Set before the VFS becomes the default, since shimOpen reads it.
    g_disk = disk;
    sqlite3_vfs_register(&disk->vfs, 1);
    setFreeBytesForTest(
        [] { return std::max<qint64>(0, g_disk->room - (folderBytes(g_disk->folder) - g_disk->baseline)); },
        disk->folder);
}

SmallDisk::~SmallDisk()
{
    // Comes before the delete, as both the folder and the function given at the start are read
    // from g_disk.
    setFreeBytesForTest(-1, g_disk->folder);
    sqlite3_vfs_unregister(&g_disk->vfs);
    // Registering it again with 1 makes the system's VFS the default for later connections.
    sqlite3_vfs_register(g_disk->system, 1);
    delete g_disk;
    g_disk = nullptr;
}

// Counts from the next growth on, also for files already open; bytes already written stay.
void SmallDisk::setRoom(qint64 room)
{
    g_disk->room = room;
}

qint64 SmallDisk::used() const
{
    return folderBytes(g_disk->folder) - g_disk->baseline;
}

int SmallDisk::refusals() const
{
    return g_disk->refusals;
}

bool SmallDisk::available()
{
    return true;
}

#else

// No VFS is registered here, so a test has to ask available() before it expects a refusal.
SmallDisk::SmallDisk(const QString &, qint64) {}
SmallDisk::~SmallDisk() = default;
void SmallDisk::setRoom(qint64) {}
qint64 SmallDisk::used() const { return 0; }
int SmallDisk::refusals() const { return 0; }
bool SmallDisk::available() { return false; }

#endif
