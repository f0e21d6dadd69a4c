#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include "core/desktop.h"
#include "core/filewriter.h"
#include "core/printing.h"
#include "core/prompts.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <functional>

// A fresh database file in a temporary folder, opened as the default
// connection (as start-up does), removed again at the end.
class TestDatabase
{
public:
    explicit TestDatabase(bool withCoreTables = true);
    ~TestDatabase();

    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    QSqlDatabase db() const;

    // Runs one statement; fails the test on error when used with QVERIFY.
    bool exec(const QString &sql, const QVariantList &values = {}) const;
    // Runs one statement through a connection of its own to the file, as
    // another program would.
    bool execElsewhere(const QString &sql, const QVariantList &values = {}) const;
    // First column of the first row, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // Rows of the first column.
    QVariantList column(const QString &sql, const QVariantList &values = {}) const;
    qint64 count(const QString &table) const;
    // Drops the table as a file made before it would lack it: with the
    // triggers of other tables that look it up.
    bool dropTableOfOlderFile(const QString &table) const;
    QStringList columns(const QString &table) const;

    void close();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// Answers message boxes, file dialogs and modal dialogs for a test and keeps
// what was asked.
class ScriptedPrompts : public Prompts::Handler
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    struct Seen
    {
        Prompts::Kind kind;
        QString title;
        QString text;
        QString directory;
        QString value; // text and item questions: what was offered first
    };

    int answer(const Prompts::Request &request) override;
    QString answerPath(const Prompts::Request &request) override;
    QString answerText(const Prompts::Request &request, bool *accepted) override;

    // Queued answers, used in order. With none left a question is answered
    // Yes, other boxes Ok, file dialogs cancelled and dialogs rejected.
    QList<Prompts::Button> buttons;
    QStringList paths;
    QList<std::function<int(QDialog *)>> dialogs;
    // Answers to text and item questions, in order; kCancel cancels. With
    // none left a question is cancelled.
    static const QString kCancel;
    QStringList texts;

    QList<Seen> seen;

    int count(Prompts::Kind kind) const;
    bool sawTitle(const QString &title) const;
    bool sawText(const QString &text) const;
    Seen last() const { return seen.isEmpty() ? Seen{} : seen.last(); }
    void clear() { seen.clear(); }
};

// Collects the program's log lines while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QtMessageHandler m_previous = nullptr;
    LogCapture *m_outer = nullptr;
};

// Keeps the links and files that would have been opened.
class RecordingDesktop : public Desktop::Handler
{
public:
    RecordingDesktop();
    ~RecordingDesktop() override;

    bool openUrl(const QUrl &url) override;

    QList<QUrl> opened;
    bool succeed = true;
};

// Answers the print dialog and keeps the jobs that were printed.
class ScriptedPrinting : public Printing::Handler
{
public:
    ScriptedPrinting();
    ~ScriptedPrinting() override;

    bool print(QWidget *parent, const Printing::Job &job) override;

    bool accept = true;          // the dialog's answer
    QList<Printing::Job> asked;  // every dialog shown
    QList<Printing::Job> printed; // the jobs that went to the printer
};

// Stands in for the system under the file writer and makes one step fail,
// as a full disk, a removed stick or a locked folder would.
class FailingFileDevice : public FileWriter::Device
{
public:
    enum Step {
        Open,        // the temporary file cannot be created
        Write,       // a write is refused with the reason
        SilentShort, // only half of a write lands, reported as whole
        Flush,
        Sync,
        Rename,      // the finished file cannot take the target's place
        Damage,      // every byte "written", the second 4 KB page scrambled
    };
    explicit FailingFileDevice(Step step,
                               const QString &reason = QStringLiteral("No space left on device"));
    ~FailingFileDevice() override;

    bool open(QFile &file, QString *error) override;
    bool write(QFile &file, const char *data, qint64 size, QString *error) override;
    bool flush(QFile &file, QString *error) override;
    bool sync(QFile &file, QString *error) override;
    bool rename(const QString &from, const QString &to, QString *error) override;

    int passFiles = 0; // files written whole before the failing ones
    int failures = 0;  // how often the step failed

private:
    bool failing(Step step);

    Step m_step;
    QString m_reason;
    int m_opened = 0;
    qint64 m_offset = 0;
};

// Lets the process write files only up to `limit` bytes (where the system
// has such a limit), so that a write fails half-way as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    bool m_active = false;
    quint64 m_saved = 0;
};

// The bytes of a lock file at lockPath as a process that has ended left it:
// what a writer killed midway leaves beside its temporary. Empty on failure.
QByteArray lockOfAnEndedProcess(const QString &lockPath);

#endif // TESTSUPPORT_H
