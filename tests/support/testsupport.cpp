#include "testsupport.h"

#include "app/startup.h"

#include <QDialog>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

TestDatabase::TestDatabase(bool withCoreTables)
{
    m_path = m_dir.filePath(QStringLiteral("orviq_core.db"));
    QString failure;
    // A failed open is only logged; the test goes on and fails at its first statement.
    if (!openDefaultDatabase(m_path, &failure))
        qWarning() << "TestDatabase:" << failure;
    if (withCoreTables) {
        createCoreTables(db());
        createCoreIndexes(db());
    }
}

TestDatabase::~TestDatabase()
{
    close();
}

// May be called more than once: the destructor calls it again after a test has closed the book
// itself, and finds no connection left.
void TestDatabase::close()
{
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    if (QSqlDatabase::contains(name)) {
        {
            // The handle lives in its own block because removeDatabase warns of a connection still
            // in use while a handle exists. The false keeps the lookup from opening it.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase TestDatabase::db() const
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

static bool runQuery(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!q.prepare(sql)) {
        qWarning() << "prepare failed:" << sql << q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning() << "exec failed:" << sql << q.lastError().text();
        return false;
    }
    return true;
}

bool TestDatabase::exec(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q(db());
    return runQuery(q, sql, values);
}

// Writes through a second connection to the same file, as another program would; the test's own
// connection stays open meanwhile.
bool TestDatabase::execElsewhere(const QString &sql, const QVariantList &values) const
{
    const QString name = QStringLiteral("elsewhere");
    bool ok = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(m_path);
        if (other.open()) {
            QSqlQuery q(other);
            ok = runQuery(q, sql, values);
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool TestDatabase::dropTableOfOlderFile(const QString &table) const
{
    // DROP TABLE takes the table's own triggers along, but those on other tables that name it
    // would stay and fail when they fire, so they go first.
    const QVariantList triggers = column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                        "AND tbl_name <> ? AND sql LIKE ?"),
                                         {table, QStringLiteral("%") + table + QStringLiteral("%")});
    for (const QVariant &trigger : triggers) {
        if (!exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger.toString())))
            return false;
    }
    return exec(QStringLiteral("DROP TABLE ") + table);
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q(db());
    if (!runQuery(q, sql, values) || !q.next())
        return QVariant();
    return q.value(0);
}

QVariantList TestDatabase::column(const QString &sql, const QVariantList &values) const
{
    QVariantList out;
    QSqlQuery q(db());
    if (!runQuery(q, sql, values))
        return out;
    while (q.next())
        out << q.value(0);
    return out;
}

// Gives 0 also where the query fails, so a missing table looks like an empty one here; the log
// tells them apart.
qint64 TestDatabase::count(const QString &table) const
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

QStringList TestDatabase::columns(const QString &table) const
{
    QStringList out;
    QSqlQuery q(db());
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        while (q.next())
            out << q.value(1).toString();
    }
    return out;
}

ScriptedPrompts::ScriptedPrompts()
{
    Prompts::setHandler(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    if (Prompts::handler() == this)
        Prompts::setHandler(nullptr);
}

int ScriptedPrompts::answer(const Prompts::Request &request)
{
    seen.append({request.kind, request.title, request.text, request.directory});
    if (request.kind == Prompts::Kind::Dialog) {
        if (dialogs.isEmpty())
            return QDialog::Rejected;
        // Taken off the queue before it runs, so a prompt raised inside the dialog gets the next
        // entry.
        return dialogs.takeFirst()(request.dialog);
    }
    if (!buttons.isEmpty())
        return buttons.takeFirst();
    return request.kind == Prompts::Kind::Question ? QMessageBox::Yes : QMessageBox::Ok;
}

QString ScriptedPrompts::answerPath(const Prompts::Request &request)
{
    seen.append({request.kind, request.title, request.text, request.directory});
    return paths.isEmpty() ? QString() : paths.takeFirst();
}

// Put into texts where the user should cancel; an empty string there is accepted as typed text.
const QString ScriptedPrompts::kCancel = QStringLiteral("\x01cancel");

QString ScriptedPrompts::answerText(const Prompts::Request &request, bool *accepted)
{
    seen.append({request.kind, request.title, request.text, request.directory, request.value});
    // With texts "A", kCancel, "B" the answers are A, cancelled, B, and cancelled from then on.
    if (texts.isEmpty() || texts.first() == kCancel) {
        if (!texts.isEmpty())
            texts.removeFirst();
        *accepted = false;
        return QString();
    }
    *accepted = true;
    return texts.takeFirst();
}

int ScriptedPrompts::count(Prompts::Kind kind) const
{
    int n = 0;
    for (const Seen &s : seen)
        n += s.kind == kind ? 1 : 0;
    return n;
}

bool ScriptedPrompts::sawTitle(const QString &title) const
{
    for (const Seen &s : seen) {
        if (s.title == title)
            return true;
    }
    return false;
}

bool ScriptedPrompts::sawText(const QString &text) const
{
    for (const Seen &s : seen) {
        if (s.text == text)
            return true;
    }
    return false;
}

namespace {
// Qt's message handler is a plain function without an object, so the capture in force is found
// here.
LogCapture *g_activeCapture = nullptr;
}

// Captures may nest: messages go to the innermost alone and are not passed on to the handler
// before it. They must end in reverse order, as each puts back what it found.
LogCapture::LogCapture()
    : m_outer(g_activeCapture)
{
    g_activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    g_activeCapture = m_outer;
    qInstallMessageHandler(m_previous);
}

void LogCapture::handler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (g_activeCapture)
        g_activeCapture->lines << message;
}

RecordingDesktop::RecordingDesktop()
{
    Desktop::setHandler(this);
}

RecordingDesktop::~RecordingDesktop()
{
    Desktop::setHandler(nullptr);
}

bool RecordingDesktop::openUrl(const QUrl &url)
{
    opened.append(url);
    return succeed;
}

ScriptedPrinting::ScriptedPrinting()
{
    Printing::setHandler(this);
}

ScriptedPrinting::~ScriptedPrinting()
{
    Printing::setHandler(nullptr);
}

bool ScriptedPrinting::print(QWidget *, const Printing::Job &job)
{
    // Every job asked for is kept here, while printed holds those that were accepted.
    asked << job;
    if (accept)
        printed << job;
    return accept;
}

FailingFileDevice::FailingFileDevice(Step step, const QString &reason)
    : m_step(step)
    , m_reason(reason)
{
    FileWriter::setDevice(this);
}

FailingFileDevice::~FailingFileDevice()
{
    FileWriter::setDevice(nullptr);
}

// True for the chosen step once more than passFiles files have been opened. With passFiles 1 the
// first file (m_opened 1) goes through and the second (2) fails, as do later ones. Each true
// answer is counted, so call it once per step.
bool FailingFileDevice::failing(Step step)
{
    if (step != m_step || m_opened <= passFiles)
        return false;
    ++failures;
    return true;
}

bool FailingFileDevice::open(QFile &file, QString *error)
{
    // Counted before the check, so that with passFiles 0 the very first open can fail.
    ++m_opened;
    m_offset = 0;
    if (failing(Open)) {
        *error = m_reason;
        return false;
    }
    return Device::open(file, error);
}

bool FailingFileDevice::write(QFile &file, const char *data, qint64 size, QString *error)
{
    const qint64 offset = m_offset;
    m_offset += size;
    if (failing(Write)) {
        // Part of it lands first, as on a disk that fills up.
        Device::write(file, data, size / 2, error);
        *error = m_reason;
        return false;
    }
    // Half the bytes are written yet success is reported, so only a check of the file afterwards
    // can notice.
    if (failing(SilentShort))
        return Device::write(file, data, size / 2, error);
    if (failing(Damage)) {
        QByteArray bytes(data, int(size));
        // Spoils bytes 4096 to 8191 of the file, whatever pieces it is written in: a write of 4000
        // at offset 6000 has its first 2192 bytes changed. A write outside that range lands
        // unchanged but still counts as a failure.
        for (qint64 i = qMax<qint64>(4096, offset); i < qMin<qint64>(8192, offset + size); ++i)
            bytes[int(i - offset)] = char(0x5a);
        return Device::write(file, bytes.constData(), size, error);
    }
    return Device::write(file, data, size, error);
}

bool FailingFileDevice::flush(QFile &file, QString *error)
{
    if (failing(Flush)) {
        *error = m_reason;
        return false;
    }
    return Device::flush(file, error);
}

bool FailingFileDevice::sync(QFile &file, QString *error)
{
    if (failing(Sync)) {
        *error = m_reason;
        return false;
    }
    return Device::sync(file, error);
}

bool FailingFileDevice::rename(const QString &from, const QString &to, QString *error)
{
    if (failing(Rename)) {
        *error = m_reason;
        return false;
    }
    return Device::rename(from, to, error);
}

FileSizeLimit::FileSizeLimit(qint64 limit)
{
#ifdef Q_OS_UNIX
    // Past the limit the system sends this signal, which would end the process; ignored, the write
    // fails with an error instead. It stays ignored after the object is gone.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit current{};
    getrlimit(RLIMIT_FSIZE, &current);
    m_saved = current.rlim_cur;
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise it again. It
    // holds for every file the process writes.
    current.rlim_cur = rlim_t(limit);
    m_active = setrlimit(RLIMIT_FSIZE, &current) == 0;
#else
    Q_UNUSED(limit);
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#ifdef Q_OS_UNIX
    if (m_active) {
        rlimit current{};
        getrlimit(RLIMIT_FSIZE, &current);
        current.rlim_cur = rlim_t(m_saved);
        setrlimit(RLIMIT_FSIZE, &current);
    }
#endif
}

// Builds the content of a lock file whose owner is gone: takes a real QLockFile's content and
// swaps the process id in its first line, so "4321\napp\nhost" becomes "5678\napp\nhost". Gives
// empty bytes when a step fails. The lock itself is released again, so the caller has to write the
// file.
QByteArray lockOfAnEndedProcess(const QString &lockPath)
{
    QByteArray content;
    {
        QLockFile held(lockPath);
        if (!held.tryLock(0))
            return QByteArray();
        QFile f(lockPath);
        if (f.open(QIODevice::ReadOnly))
            content = f.readAll();
    }
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    if (!gone.waitForStarted())
        return QByteArray();
    // Read while QProcess still has it; after the process has finished, processId gives 0.
    const qint64 pid = gone.processId();
    if (!gone.waitForFinished())
        return QByteArray();
    return QByteArray::number(pid) + content.mid(content.indexOf('\n'));
}
