#include "diskspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>

#ifdef Q_OS_WIN
#include <QStorageInfo>
#else
#include <sys/statvfs.h>
#endif

namespace {

std::atomic<qint64> g_freeBytesForTest{-1};

// Stand-ins by folder, set and read on the program's main thread.
QHash<QString, std::function<qint64()>> &folderStandIns()
{
    static QHash<QString, std::function<qint64()>> standIns;
    return standIns;
}

QString folderKey(const QString &folder)
{
    // The same absolute, cleaned form freeBytesAt gives its folder, since the two are compared as
    // text.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

qint64 freeBytesAt(const QString &path)
{
    const QFileInfo info(path);
    // A path that is not an existing folder counts as a file, so its parent is asked.
    const QString folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    for (auto it = folderStandIns().constBegin(); it != folderStandIns().constEnd(); ++it) {
        if (folder == it.key() || folder.startsWith(it.key() + QLatin1Char('/')))
            return it.value()();
    }
    const qint64 stand = g_freeBytesForTest.load();
    if (stand >= 0)
        return stand;
#ifdef Q_OS_WIN
    QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
#else
    // What QStorageInfo::bytesAvailable gives, without its reading of the
    // system's mounts: a write-back of the log asks before it grows the file.
    struct statvfs disk;
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return -1;
    // Widened before multiplying, so that the product is made in 64 bits.
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
#endif
}

void setFreeBytesForTest(qint64 bytes, const QString &folder)
{
    if (folder.isEmpty()) {
        g_freeBytesForTest.store(bytes);
        if (bytes < 0)
            folderStandIns().clear();
        return;
    }
    if (bytes < 0)
        folderStandIns().remove(folderKey(folder));
    else
        folderStandIns().insert(folderKey(folder), [bytes] { return bytes; });
}

void setFreeBytesForTest(const std::function<qint64()> &bytes, const QString &folder)
{
    folderStandIns().insert(folderKey(folder), bytes);
}

QString sqliteTemporaryFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    // SQLite's own order: SQLITE_TMPDIR, TMPDIR, then the usual folders, the
    // first that is a folder it may write in.
    QStringList candidates;
    for (const char *variable : {"SQLITE_TMPDIR", "TMPDIR"}) {
        if (qEnvironmentVariableIsSet(variable))
            candidates << qEnvironmentVariable(variable);
    }
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp")
               << QStringLiteral(".");
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (!candidate.isEmpty() && info.isDir() && info.isWritable() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QDir::tempPath();
#endif
}

QString megabytesText(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0");
    // 1 byte gives 1, 1048577 bytes give 2.
    return QString::number(std::max<qint64>(1, qint64(std::ceil(double(bytes) / (1024.0 * 1024.0)))));
}

QString freeMegabytesText(qint64 bytes)
{
    // 1048575 bytes give 0, as does the -1 of an unknown size.
    return QString::number(std::max<qint64>(0, bytes) / (1024 * 1024));
}
