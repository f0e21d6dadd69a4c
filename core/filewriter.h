#ifndef FILEWRITER_H
#define FILEWRITER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;

// The one way this program writes a file: into a new temporary file beside
// the target, every byte checked, flushed, synced and its size on disk
// compared, then renamed over the target. On any failure the temporary file
// is removed, an earlier file at the target stays byte for byte, and the
// reason the system gave is returned. While it writes, the writer holds a
// lock named after its temporary file, so a temporary whose writer was killed
// can be told from one still being written.
namespace FileWriter {

// The steps that reach the system, one call each; a test puts a failing one
// in place. Each returns false with the system's reason in *error.
class Device
{
public:
    virtual ~Device();
    // Creates `file` (its name already set) as a new file for writing.
    virtual bool open(QFile &file, QString *error);
    // Hands the bytes to the system; true only when all of them were taken.
    virtual bool write(QFile &file, const char *data, qint64 size, QString *error);
    virtual bool flush(QFile &file, QString *error);
    // Asks the system to put the file's bytes on the disk.
    virtual bool sync(QFile &file, QString *error);
    // Puts `from` in the place of `to`, replacing a file there in one step.
    virtual bool rename(const QString &from, const QString &to, QString *error);
};

// nullptr gives the system's steps back.
void setDevice(Device *device);

// Run on the written temporary file before it takes the target's place; a
// false result stops the write as a failure with its reason.
using Check = std::function<bool(const QString &writtenPath, QString *error)>;

bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
               const Check &check = {});

// Copies the file at `source` to `target` through the same steps, read in
// pieces so that a large book is never held in memory whole.
bool copyFile(const QString &source, const QString &target, QString *error = nullptr,
              const Check &check = {});

// A second name for the file at `source` (a hard link), taking no room:
// its bytes stay under `target` whatever later takes the source's place.
// False with the system's reason where the disk has no such names (FAT) or
// `target` is there already.
bool linkFile(const QString &source, const QString &target, QString *error = nullptr);

// Has another writer fill the temporary file (made empty, at the path it is
// given), such as SQLite writing a copy of the books, then syncs, checks and
// renames it as writeFile does.
using Producer = std::function<bool(const QString &temporaryPath, QString *error)>;
bool produceFile(const QString &target, const Producer &produce, QString *error = nullptr,
                 const Check &check = {});

// Removes the temporary files of this writer in `folder` that no running
// writer holds: those a write killed midway left behind (named
// "." + target + ".orviq-" + tag + ".part"), with the side files SQLite made
// beside them ("-journal", "-wal", "-shm") and their dead writer's lock.
// Any other file is left alone. The names of what it removed.
QStringList removeAbandonedTemporaries(const QString &folder);

// While a write lasts, its folder is noted in the file at path (removed
// when no write is going on), so that the next start cleans what a killed
// write left wherever it wrote. Empty: nothing noted.
void setWritesNote(const QString &path);
// The folders noted in the file at path.
QStringList notedFolders(const QString &path);

} // namespace FileWriter

#endif // FILEWRITER_H
