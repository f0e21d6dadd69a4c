/*
 * Locks a book by opening its file and keeping the handle open, with a byte-range lock on Windows
 * and flock elsewhere. Both take() and takeAlso() go through lockFile(), which adds to one list of
 * handles; take() empties that list first. A process-wide pointer, not owning, names the lock in
 * use until that lock is destroyed.
 */
#include "booklock.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

BookLock *g_current = nullptr;

#ifdef Q_OS_WIN
// Far beyond any page of the book and SQLite's own lock bytes.
constexpr DWORD kLockOffsetHigh = 0x7fffffff;
#endif

} // namespace

BookLock::~BookLock()
{
    release();
    if (g_current == this)
        g_current = nullptr;
}

BookLock *BookLock::current()
{
    return g_current;
}

void BookLock::setCurrent(BookLock *lock)
{
    g_current = lock;
}

BookLock::Outcome BookLock::take(const QString &path, QString *reason)
{
    // A second open of the same file counts as another holder, so a repeated take would be refused
    // by its own lock. A failed take leaves nothing held.
    release();
    return lockFile(path, reason);
}

bool BookLock::takeAlso(const QString &path, QString *reason)
{
    return lockFile(path, reason) == Outcome::Taken;
}

BookLock::Outcome BookLock::lockFile(const QString &path, QString *reason)
{
#ifdef Q_OS_WIN
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                 GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (reason)
            *reason = qt_error_string(int(GetLastError()));
        return Outcome::Failed;
    }
    OVERLAPPED at = {};
    // With the low half 0, the one locked byte is at 0x7fffffff00000000; Windows bars other
    // handles from locked bytes, so it must miss the data.
    at.OffsetHigh = kLockOffsetHigh;
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD code = GetLastError();
        CloseHandle(h);
        if (code == ERROR_LOCK_VIOLATION)
            return Outcome::HeldElsewhere;
        if (reason)
            *reason = qt_error_string(int(code));
        return Outcome::Failed;
    }
    m_handles << qintptr(h);
    return Outcome::Taken;
#else
    // Never waits: whatever stands at the path (a FIFO included) is opened
    // without blocking, and only a plain file is a book.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (reason)
            *reason = qt_error_string(errno);
        return Outcome::Failed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (reason)
            *reason = QStringLiteral("It is not a plain file.");
        return Outcome::Failed;
    }
    // flock belongs to this open descriptor, so SQLite closing its own descriptors does not drop
    // it, as it would an fcntl lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::HeldElsewhere;
        if (reason)
            *reason = qt_error_string(error);
        return Outcome::Failed;
    }
    m_handles << qintptr(fd);
    return Outcome::Taken;
#endif
}

void BookLock::release()
{
    for (const qintptr handle : std::as_const(m_handles)) {
#ifdef Q_OS_WIN
        CloseHandle(HANDLE(handle));
#else
        ::close(int(handle));
#endif
    }
    // Emptied so that the destructor, after an explicit release, closes no handle twice.
    m_handles.clear();
}
