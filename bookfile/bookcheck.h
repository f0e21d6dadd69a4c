#ifndef BOOKCHECK_H
#define BOOKCHECK_H

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// SQLite's primary result codes the keeping of the book acts on.
namespace SqliteCode {
enum : int {
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26,
};
// The primary code of an error the driver gives (the low byte of an
// extended code); 0 where it carries none.
int of(const QSqlError &error);
// SQLite's words for a damaged file: its pages or its header.
bool isDamage(const QSqlError &error);
// SQLite's own words of an error, without the driver's.
QString words(const QSqlError &error);
} // namespace SqliteCode

// The first hundred bytes of an SQLite file, as the file holds them.
struct BookHeader
{
    // Empty where the header is that of a whole database; else why not
    // (an empty file, another kind of file, one cut short).
    QString problem;
    QByteArray bytes;
    qint64 fileSize = 0;
    quint32 pageSize = 0;
    // The count of pages where the header's own is the current one, else
    // the file's length in pages.
    quint32 pages = 0;
    quint8 reservedBytes = 0;
    quint8 encoding = 1; // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
    bool writeAheadLog = false;

    bool whole() const { return problem.isEmpty(); }
};

// Reads the header of the file at path.
BookHeader readBookHeader(const QString &path);

// A number of `size` bytes at `at`, most significant first, as SQLite
// writes its numbers in a file; 0 where it runs past the bytes.
quint32 bigEndianAt(const QByteArray &bytes, int at, int size);

// A connection of its own to a file (or ":memory:"), under a name no other
// connection has, closed and removed when the guard goes.
class OwnConnection
{
public:
    explicit OwnConnection(const QString &path, const QString &options = QString());
    ~OwnConnection();
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase db() const;
    QSqlError openError() const { return m_openError; }

private:
    QString m_name;
    bool m_open = false;
    QSqlError m_openError;
};

// A stop another thread may pull while a check reads: the check's
// statement asks it as it goes, and a check not yet begun never begins.
class CheckStop
{
public:
    CheckStop();
    ~CheckStop();
    void stop();
    bool stopped() const;

    struct Running;
    Running *running() const { return m_running.get(); }

private:
    std::unique_ptr<Running> m_running;
};

// What SQLite's check of a file found.
struct BookCheck
{
    enum class Outcome {
        Whole,   // no finding
        Damaged, // findings
        NotRun,  // the check could not be run or read: nothing is known
        Stopped, // stopped by its CheckStop
    };
    Outcome outcome = Outcome::NotRun;
    // Every finding, one line each, without the check's headings.
    QStringList findings;
    // Whether every finding was read: false where the check stopped at
    // the most findings it was asked for, or on the damage it met (its
    // words the last finding), so more may lie beyond.
    bool allRead = false;
    // SQLite's error where the check could not run or read to its end.
    QSqlError error;
};

enum class CheckDepth {
    Quick, // the pages and their trees, each row's columns
    Full,  // also every index's entries against its table's rows
};

// The most findings a check reads; one more than that is never asked.
int mostFindings();

// SQLite's check of a schema of db ("main" where empty), read whole.
BookCheck checkBook(QSqlDatabase db, CheckDepth depth, const QString &schema = QString(), CheckStop *stop = nullptr);

// Tests widen the moment between a stoppable check taking its connection
// and its statement starting, where a stop may come.
void setCheckPauseForTest(int ms);

// The same on the file at path, read-only on a connection of its own.
BookCheck checkBookFile(const QString &path, CheckDepth depth, CheckStop *stop = nullptr, int busyMs = 0);

#endif // BOOKCHECK_H
