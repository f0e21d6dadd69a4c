#include "diskspace.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<qint64> g_freeBytesForTest{-1};

// Stand-ins by folder, set and read on the program's main thread.
QHash<QString, qint64> &folderStandIns()
{
    static QHash<QString, qint64> standIns;
    return standIns;
}

} // namespace

qint64 freeBytesAt(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    for (auto it = folderStandIns().constBegin(); it != folderStandIns().constEnd(); ++it) {
        if (folder == it.key() || folder.startsWith(it.key() + QLatin1Char('/')))
            return it.value();
    }
    const qint64 stand = g_freeBytesForTest.load();
    if (stand >= 0)
        return stand;
    QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void setFreeBytesForTest(qint64 bytes, const QString &folder)
{
    if (folder.isEmpty()) {
        g_freeBytesForTest.store(bytes);
        if (bytes < 0)
            folderStandIns().clear();
        return;
    }
    const QString key = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (bytes < 0)
        folderStandIns().remove(key);
    else
        folderStandIns().insert(key, bytes);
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
    return QString::number(std::max<qint64>(1, qint64(std::ceil(double(bytes) / (1024.0 * 1024.0)))));
}
