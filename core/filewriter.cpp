#include "filewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

FileWriter::Device g_systemDevice;
FileWriter::Device *g_device = nullptr;

FileWriter::Device &device()
{
    return g_device ? *g_device : g_systemDevice;
}

// The file's own error text; Qt leaves "Unknown error" where the system
// gave none, and that never reaches the user.
QString reasonOf(const QFileDevice &file, const QString &fallback)
{
    const QString text = file.errorString();
    if (file.error() == QFileDevice::NoError || text.isEmpty()
        || text == QLatin1String("Unknown error"))
        return fallback;
    return text;
}

QString temporaryPathFor(const QString &target)
{
    const QFileInfo info(target);
    const QString tag = QString::number(QRandomGenerator::global()->generate64(), 36)
                            .rightJustified(13, QLatin1Char('0'));
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".orviq-") + tag
                                       + QStringLiteral(".part"));
}

// The writer's names and nothing else: a hidden target name, the writer's
// own mark "orviq-" with the tag of a 64-bit number in base 36 (13 digits),
// and ".part"; then the writer's lock (".lock") or a side file SQLite makes
// beside a temporary it writes ("-journal", "-wal", "-shm"). A user's file
// of a like name carries no such mark. The first capture is the temporary.
const QRegularExpression &writerFileName()
{
    static const QRegularExpression name(
        QStringLiteral("^(\\..+\\.orviq-[0-9a-z]{13}\\.part)(\\.lock|-journal|-wal|-shm)?$"));
    return name;
}

const QString kLockSuffix = QStringLiteral(".lock");
const char *const kSideSuffixes[] = {"-journal", "-wal", "-shm"};

// What SQLite may leave beside a temporary it wrote or checked.
void removeSideFiles(const QString &temporary)
{
    for (const char *suffix : kSideSuffixes)
        QFile::remove(temporary + QLatin1String(suffix));
}

// The folders a write is going on in, noted in a file of their own while
// it lasts, so that a start after a killed write cleans them whatever the
// folder.
class WritesNote
{
public:
    static WritesNote &instance()
    {
        static WritesNote note;
        return note;
    }

    void setPath(const QString &path)
    {
        m_path = path;
        m_folders.clear();
    }

    void begin(const QString &folder)
    {
        if (m_path.isEmpty())
            return;
        if (m_folders[folder]++ == 0)
            write();
    }

    void end(const QString &folder)
    {
        if (m_path.isEmpty() || !m_folders.contains(folder))
            return;
        if (--m_folders[folder] == 0) {
            m_folders.remove(folder);
            write();
        }
    }

private:
    // The note is small and written in place: what matters is that it is on
    // the disk before the write it notes begins.
    void write()
    {
        if (m_folders.isEmpty()) {
            QFile::remove(m_path);
            return;
        }
        QByteArray text;
        for (auto it = m_folders.constBegin(); it != m_folders.constEnd(); ++it)
            text += QFile::encodeName(it.key()) + '\n';
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return;
        file.write(text);
#ifndef Q_OS_WIN
        ::fsync(file.handle());
#endif
    }

    QString m_path;
    QHash<QString, int> m_folders;
};

// Notes the folder of a write for as long as it lasts.
class NotedWrite
{
public:
    explicit NotedWrite(const QString &folder)
        : m_folder(folder)
    {
        WritesNote::instance().begin(m_folder);
    }
    ~NotedWrite() { WritesNote::instance().end(m_folder); }
    NotedWrite(const NotedWrite &) = delete;
    NotedWrite &operator=(const NotedWrite &) = delete;

private:
    QString m_folder;
};

QString lockPathFor(const QString &temporary)
{
    return temporary + kLockSuffix;
}

// Taken before the temporary file is made and given up once it is renamed
// or removed; a writer that dies leaves a lock QLockFile finds stale.
class TemporaryLock
{
public:
    explicit TemporaryLock(const QString &temporary)
        : m_lock(lockPathFor(temporary))
    {
        m_lock.setStaleLockTime(0);
        // Where no lock can be made the temporary cannot be made either.
        m_lock.tryLock(0);
    }

private:
    QLockFile m_lock;
};

#ifndef Q_OS_WIN
// Makes the new name itself durable; a file system that cannot sync a folder
// has nothing to lose by it, so the outcome is not a failure.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

// Gives the next piece of the content: its size, 0 at the end, -1 with the
// reason on a read failure.
using Reader = std::function<qint64(char *buffer, qint64 capacity, QString *error)>;

// Fills the new, empty temporary (file, open for writing) and puts its bytes
// on the disk; false with the reason.
using Filler = std::function<bool(QFile &file, const QString &temporary, QString *error)>;

// The one way a file is written: beside the target under a marked temporary
// name, filled, checked, and only then renamed over the target.
bool replaceWhole(const QString &target, const Filler &fill, QString *errorOut, const FileWriter::Check &check)
{
    QString reason;
    QString *error = errorOut ? errorOut : &reason;
    error->clear();
    if (target.isEmpty()) {
        *error = QStringLiteral("No file name was given.");
        return false;
    }

    FileWriter::Device &dev = device();
    const QString temporary = temporaryPathFor(target);
    const NotedWrite noted(QFileInfo(temporary).absolutePath());
    const TemporaryLock lock(temporary);
    QFile file(temporary);
    bool created = false;
    const auto fail = [&](const QString &why) {
        if (file.isOpen())
            file.close();
        if (created) {
            QFile::remove(temporary);
            removeSideFiles(temporary);
        }
        *error = why.isEmpty() ? QStringLiteral("The file could not be written.") : why;
        return false;
    };

    QString why;
    if (!dev.open(file, &why))
        return fail(why);
    created = true;
    if (!fill(file, temporary, &why))
        return fail(why);
    if (file.isOpen())
        file.close();

    if (check && !check(temporary, &why))
        return fail(why);
    removeSideFiles(temporary);

    // A file that was there keeps its permissions.
    const QFileInfo existing(target);
    if (existing.isFile() && !existing.isSymLink())
        QFile::setPermissions(temporary, existing.permissions());

    if (!dev.rename(temporary, target, &why))
        return fail(why);
#ifndef Q_OS_WIN
    syncFolder(QFileInfo(target).absolutePath());
#endif
    return true;
}

bool writeWhole(const QString &target, const Reader &read, qint64 expected, QString *errorOut,
                const FileWriter::Check &check)
{
    const Filler fill = [&read, expected](QFile &file, const QString &temporary, QString *why) {
        FileWriter::Device &dev = device();
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        qint64 written = 0;
        for (;;) {
            const qint64 n = read(buffer.data(), buffer.size(), why);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            if (!dev.write(file, buffer.constData(), n, why))
                return false;
            written += n;
        }
        if (written != expected) {
            *why = QStringLiteral("The source changed while it was copied (%1 of %2 bytes).")
                       .arg(written)
                       .arg(expected);
            return false;
        }
        if (!dev.flush(file, why) || !dev.sync(file, why))
            return false;
        file.close();
        if (file.error() != QFileDevice::NoError) {
            *why = reasonOf(file, QString());
            return false;
        }
        // What the system says is on the disk, not what the writes reported.
        const qint64 onDisk = QFileInfo(temporary).size();
        if (onDisk != written) {
            *why = QStringLiteral("Only %1 of %2 bytes reached the disk.").arg(onDisk).arg(written);
            return false;
        }
        return true;
    };
    return replaceWhole(target, fill, errorOut, check);
}

} // namespace

namespace FileWriter {

Device::~Device() = default;

bool Device::open(QFile &file, QString *error)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
    *error = reasonOf(file, QStringLiteral("The file could not be created."));
    return false;
}

bool Device::write(QFile &file, const char *data, qint64 size, QString *error)
{
    // A short write is tried again for the rest, so that the system names
    // what stopped it ("No space left on device").
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(data + done, size - done);
        if (n <= 0) {
            *error = reasonOf(file, QStringLiteral("The file could not be written completely."));
            return false;
        }
        done += n;
    }
    return true;
}

bool Device::flush(QFile &file, QString *error)
{
    if (file.flush())
        return true;
    *error = reasonOf(file, QStringLiteral("The file could not be written completely."));
    return false;
}

bool Device::sync(QFile &file, QString *error)
{
#ifdef Q_OS_WIN
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(
                                     QDir::toNativeSeparators(file.fileName()).utf16()),
                                 GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    const DWORD code = ok ? 0 : GetLastError();
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!ok)
        *error = qt_error_string(int(code));
    return ok;
#else
    if (::fsync(file.handle()) == 0)
        return true;
    *error = qt_error_string(errno);
    return false;
#endif
}

bool Device::rename(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = qt_error_string(int(GetLastError()));
    return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = qt_error_string(errno);
    return false;
#endif
}

void setDevice(Device *d)
{
    g_device = d;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error, const Check &check)
{
    qint64 offset = 0;
    const Reader read = [&](char *buffer, qint64 capacity, QString *) {
        const qint64 n = qMin(capacity, qint64(bytes.size()) - offset);
        memcpy(buffer, bytes.constData() + offset, size_t(n));
        offset += n;
        return n;
    };
    return writeWhole(path, read, bytes.size(), error, check);
}

bool produceFile(const QString &target, const Producer &produce, QString *errorOut, const Check &check)
{
    const Filler fill = [&produce](QFile &file, const QString &temporary, QString *why) {
        file.close();
        if (!produce(temporary, why))
            return false;
        // The producer's bytes put on the disk before the file takes its place.
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            *why = reasonOf(file, QStringLiteral("The file could not be written."));
            return false;
        }
        return device().sync(file, why);
    };
    return replaceWhole(target, fill, errorOut, check);
}

bool copyFile(const QString &source, const QString &target, QString *error, const Check &check)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = reasonOf(in, QStringLiteral("The file could not be read."));
        return false;
    }
    const Reader read = [&](char *buffer, qint64 capacity, QString *why) {
        const qint64 n = in.read(buffer, capacity);
        if (n < 0)
            *why = reasonOf(in, QStringLiteral("The file could not be read."));
        return n;
    };
    return writeWhole(target, read, in.size(), error, check);
}

bool linkFile(const QString &source, const QString &target, QString *error)
{
#ifdef Q_OS_WIN
    if (CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(source).utf16()), nullptr))
        return true;
    if (error)
        *error = qt_error_string(int(GetLastError()));
    return false;
#else
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) {
        syncFolder(QFileInfo(target).absolutePath());
        return true;
    }
    if (error)
        *error = qt_error_string(errno);
    return false;
#endif
}

QStringList removeAbandonedTemporaries(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return removed;
    // Each temporary with what goes with it, by the writer's mark alone.
    QMap<QString, QStringList> writes;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = writerFileName().match(name);
        if (m.hasMatch())
            writes[m.captured(1)] << name;
    }
    for (auto it = writes.constBegin(); it != writes.constEnd(); ++it) {
        QLockFile lock(lockPathFor(dir.filePath(it.key())));
        lock.setStaleLockTime(0);
        // Taken only where no living writer holds it (a dead one's is
        // removed first); given up, and so removed, when this scope ends.
        if (!lock.tryLock(0))
            continue;
        for (const QString &name : it.value()) {
            if (!name.endsWith(kLockSuffix) && QFile::remove(dir.filePath(name)))
                removed << name;
        }
    }
    return removed;
}

void setWritesNote(const QString &path)
{
    WritesNote::instance().setPath(path);
}

QStringList notedFolders(const QString &path)
{
    QStringList folders;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return folders;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            folders << QFile::decodeName(line);
    }
    return folders;
}

} // namespace FileWriter
