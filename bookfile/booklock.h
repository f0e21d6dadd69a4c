#ifndef BOOKLOCK_H
#define BOOKLOCK_H

#include <QList>
#include <QString>

// One copy of the program on a book: a lock held on the book file itself,
// through a descriptor kept open for the whole run. It follows the file
// through every link, spelling and temporary folder, needs no file of its
// own that another user could make or remove, and ends with the process.
// SQLite's own locks of the file are dropped when any descriptor of it is
// closed, so the lock is given up only after the connections are closed.
class BookLock
{
public:
    enum class Outcome {
        Taken,
        HeldElsewhere, // another running copy holds the book
        Failed,        // no lock can be taken here: the reason says why
    };

    BookLock() = default;
    ~BookLock();
    BookLock(const BookLock &) = delete;
    BookLock &operator=(const BookLock &) = delete;

    Outcome take(const QString &path, QString *reason = nullptr);
    // The lock also on the file at path (a restore's or delete-all's new
    // file, before it takes the book's place), so the book stays locked
    // once it is there. True when taken.
    bool takeAlso(const QString &path, QString *reason = nullptr);
    bool held() const { return !m_handles.isEmpty(); }
    void release();

    // The lock of the running program's book, while runApplication holds
    // one; nullptr otherwise.
    static BookLock *current();
    static void setCurrent(BookLock *lock);

private:
    Outcome lockFile(const QString &path, QString *reason);

    QList<qintptr> m_handles;
};

#endif // BOOKLOCK_H
