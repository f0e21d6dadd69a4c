#include "bookupkeep.h"

#include "app/bookmend.h"
#include "app/databasefiles.h"
#include "app/startup.h"
#include "core/prompts.h"
#include "core/schema.h"

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>

// The check's connection while it reads, so that a close stops it at once.
struct RunningCheck
{
    std::mutex mutex;
#ifdef ORVIQ_SHARED_SQLITE
    sqlite3 *connection = nullptr;
#endif
    std::atomic<bool> stopped{false};
};

namespace {

std::atomic<int> g_checkPauseMs{0};

int checkPauseForTest()
{
    return g_checkPauseMs.load();
}

// The whole file checked on a connection of its own, read only, so the
// window stays free meanwhile. The book's log lets every save go on.
QStringList integrityProblems(const QString &path, const std::shared_ptr<RunningCheck> &check)
{
    const QString name = QStringLiteral("orviq_integrity_check");
    QStringList problems;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=60000"));
        bool stopped = false;
        if (!db.open()) {
            // Unreadable now is not damage; the next start checks again.
            qWarning() << "Start-up: the integrity check could not open the book:" << db.lastError().text();
        } else {
            {
                const std::lock_guard<std::mutex> hold(check->mutex);
                stopped = check->stopped;
#ifdef ORVIQ_SHARED_SQLITE
                check->connection = connectionOf(db);
                // SQLite forgets an interrupt that comes before a statement
                // starts: the statement itself asks whether to stop.
                if (check->connection) {
                    sqlite3_progress_handler(
                        check->connection, 1000,
                        [](void *running) { return static_cast<RunningCheck *>(running)->stopped.load() ? 1 : 0; },
                        check.get());
                }
#endif
            }
            if (checkPauseForTest() > 0)
                QThread::msleep(checkPauseForTest());
            QSqlQuery q(db);
            const bool ran = !stopped && q.exec(QStringLiteral("PRAGMA integrity_check"));
            if (ran) {
                while (q.next() && problems.size() < 100)
                    problems << q.value(0).toString();
                if (problems == QStringList{QStringLiteral("ok")})
                    problems.clear();
            }
            {
                const std::lock_guard<std::mutex> hold(check->mutex);
                stopped = check->stopped;
#ifdef ORVIQ_SHARED_SQLITE
                if (check->connection)
                    sqlite3_progress_handler(check->connection, 0, nullptr, nullptr);
                check->connection = nullptr;
#endif
            }
            if (stopped) {
                // Stopped where it was, or before it began.
                if (!ran)
                    qInfo() << "Start-up: the file's check was stopped as the books were closed; the next start "
                               "checks the file again.";
                problems.clear();
            } else if (!ran) {
                qWarning() << "Start-up: the integrity check could not run:" << q.lastError().text();
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problems;
}

// The index a problem line is about, where it is about an index's entries
// alone ("row 12 missing from index idx_x", "wrong # of entries in index
// idx_x", "non-unique entry in index idx_x"); empty for any other damage.
QString indexOfProblem(const QString &problem)
{
    static const QRegularExpression entries(
        QStringLiteral("^(?:row \\d+ missing from index|wrong # of entries in index|non-unique entry in index) "
                       "(\\S+)$"));
    const QRegularExpressionMatch m = entries.match(problem.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

BookUpkeep::BookUpkeep(QMainWindow *window, const QString &databasePath, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_path(databasePath)
{
}

BookUpkeep::~BookUpkeep()
{
    setBeforeBooksReplaced({});
    stopCheck();
    waitForCheck();
}

void BookUpkeep::stopCheck()
{
    if (!m_check)
        return;
    const std::lock_guard<std::mutex> hold(m_check->mutex);
    m_check->stopped = true;
#ifdef ORVIQ_SHARED_SQLITE
    if (m_check->connection)
        sqlite3_interrupt(m_check->connection);
#endif
}

void BookUpkeep::waitForCheck()
{
    if (m_integrity) {
        m_integrity->wait();
        delete m_integrity;
        m_integrity = nullptr;
    }
}

void BookUpkeep::start()
{
    // A restore or delete-all closes the books: the check ends first.
    QPointer<BookUpkeep> self(this);
    setBeforeBooksReplaced([self] {
        if (self && self->m_integrity) {
            self->stopCheck();
            self->m_integrity->wait();
        }
    });
    QTimer::singleShot(0, this, [this] {
        tellEarlierFailures();
        if (m_fileChecked)
            checkIntegrity();
        else
            finish();
    });
}

void BookUpkeep::showProgress(const QString &text)
{
    if (!m_window)
        return;
    QStatusBar *bar = m_window->statusBar();
    bar->show();
    bar->showMessage(text);
}

void BookUpkeep::tellEarlierFailures()
{
    if (m_earlier.isEmpty())
        return;
    const QString steps = m_earlier.join(QLatin1Char('\n'));
    m_earlier.clear();
    Prompts::warning(m_window, QStringLiteral("Start-up Incomplete"),
                     QStringLiteral("Some of the start-up's steps on the books could not be done:\n") + steps
                         + QStringLiteral("\n\nThe pages go on reading the books' rows; an entry that needs what "
                                          "is missing says so when it is saved."));
}

void BookUpkeep::checkIntegrity()
{
    showProgress(QStringLiteral("Checking the books' file..."));
    waitForCheck();
    const QString path = m_path;
    QPointer<BookUpkeep> self(this);
    m_check = std::make_shared<RunningCheck>();
    m_integrity = QThread::create([self, path, check = m_check] {
        const QStringList problems = integrityProblems(path, check);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, problems] {
                if (self)
                    self->integrityChecked(problems);
            },
            Qt::QueuedConnection);
    });
    m_integrity->start();
}

void BookUpkeep::setCheckPauseForTest(int ms)
{
    g_checkPauseMs.store(ms);
}

bool BookUpkeep::rebuildIndexes(const QStringList &problems)
{
    QStringList indexes;
    for (const QString &problem : problems) {
        const QString index = indexOfProblem(problem);
        if (index.isEmpty())
            return false;
        if (!indexes.contains(index))
            indexes << index;
    }
    if (!databaseAvailable())
        return false;
    showProgress(QStringLiteral("Rebuilding an index of the books..."));
    m_mend = rebuildDisagreeingIndexes(appDatabase(), m_path, indexes, problems);
    if (m_mend.outcome != BookMend::Outcome::Mended) {
        qWarning().noquote() << QStringLiteral("Start-up: the indexes %1 disagreed with their tables and were not "
                                               "made again: %2")
                                    .arg(indexes.join(QStringLiteral(", ")), m_mend.reason);
        return false;
    }
    qWarning().noquote() << QStringLiteral("Start-up: the indexes %1 disagreed with their tables; made again from "
                                           "them, the entries kept as stored (%2), the file as it was kept as %3.")
                                .arg(indexes.join(QStringLiteral(", ")), m_mend.entries.join(QStringLiteral("; ")),
                                     QDir::toNativeSeparators(m_mend.keptFile));
    // Never a figure changed in silence: the user is told which entries.
    Prompts::warning(m_window, QStringLiteral("Books Mended"), indexesMendedText(m_mend));
    return true;
}

bool BookUpkeep::rebuildFromRows(const QStringList &problems)
{
    showProgress(QStringLiteral("Making the books again from their entries..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_mend = rebuildActiveBookFromRows();
    QApplication::restoreOverrideCursor();
    if (m_mend.outcome != BookMend::Outcome::Mended)
        return false;
    qWarning().noquote() << QStringLiteral("Start-up: the books were damaged outside their rows and were made again "
                                           "from them, every row proven there; the file as it was is kept as %1: %2")
                                .arg(QDir::toNativeSeparators(m_mend.keptFile),
                                     problems.mid(0, 5).join(QStringLiteral("; ")));
    // The pages hold statements of the connection the rebuild closed: the
    // program starts again on the new file.
    Prompts::information(m_window, QStringLiteral("Books Mended"), booksMendedText(m_mend, true));
    finish();
    if (m_window)
        m_window->close();
    return true;
}

void BookUpkeep::integrityChecked(const QStringList &problems)
{
    waitForCheck();
    if (problems.isEmpty()) {
        finish();
        return;
    }
    // Once: what a mend leaves is damage no mend makes good.
    if (!m_rebuilt) {
        m_rebuilt = true;
        if (rebuildIndexes(problems)) {
            checkIntegrity();
            return;
        }
        // An index that cannot be made again in place is made with the
        // rest of the books from their rows; damage to the rows is not.
        if (m_mend.outcome != BookMend::Outcome::RowsDamaged && m_mend.outcome != BookMend::Outcome::NoRoom
            && rebuildFromRows(problems))
            return;
    }
    const QString found = problems.mid(0, 5).join(QLatin1Char('\n'));
    QString text = m_mend.outcome == BookMend::Outcome::Mended ? damagedBookText(m_path, found)
                                                                : notMendedText(m_path, found, m_mend);
    if (databaseAvailable()) {
        int unread = 0;
        const QStringList saved = vouchersSavedSince(appDatabase(), m_saved, &unread);
        if (!saved.isEmpty()) {
            text += QStringLiteral("\n\nSaved since Orvi-Q was started (enter them again after the restore):\n")
                    + saved.join(QLatin1Char('\n'));
        } else if (unread == 0) {
            text += QStringLiteral("\n\nNothing was saved since Orvi-Q was started.");
        }
        if (unread > 0) {
            text += QStringLiteral("\n\nSome of what was saved since Orvi-Q was started could not be read back; "
                                   "compare the restored books with your papers of today.");
        }
    }
    Prompts::critical(m_window, QStringLiteral("Database Damaged"), text);
    finish();
    if (m_window)
        m_window->close();
}

void BookUpkeep::finish()
{
    if (m_window) {
        m_window->statusBar()->clearMessage();
        m_window->statusBar()->hide();
    }
    m_finished = true;
    emit finished();
}
