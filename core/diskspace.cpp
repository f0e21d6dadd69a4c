#include "diskspace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<qint64> g_freeBytesForTest{-1};

} // namespace

qint64 freeBytesAt(const QString &path)
{
    const qint64 stand = g_freeBytesForTest.load();
    if (stand >= 0)
        return stand;
    const QFileInfo info(path);
    QStorageInfo storage(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void setFreeBytesForTest(qint64 bytes)
{
    g_freeBytesForTest.store(bytes);
}

QString megabytesText(qint64 bytes)
{
    return QString::number(std::max<qint64>(1, qint64(std::ceil(double(bytes) / (1024.0 * 1024.0)))));
}
