#include "bookupkeep.h"

#include "app/databasefiles.h"
#include "app/startup.h"
#include "core/prompts.h"
#include "core/schema.h"

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <mutex>

// The check's connection while it reads, so that a close stops it at once.
struct RunningCheck
{
    std::mutex mutex;
#ifdef ORVIQ_SHARED_SQLITE
    sqlite3 *connection = nullptr;
#endif
    bool stopped = false;
};

namespace {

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
#endif
            }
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
                check->connection = nullptr;
#endif
            }
            if (stopped) {
                // SQLITE_INTERRUPT: stopped where it was.
                if (q.lastError().nativeErrorCode() == QLatin1String("9"))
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
    QSqlQuery q(appDatabase());
    for (const QString &index : std::as_const(indexes)) {
        // An index is only a copy of its table's columns: built again from
        // the table, it loses nothing.
        if (!q.exec(QStringLiteral("REINDEX \"%1\"").arg(QString(index).replace(QLatin1Char('"'), QStringLiteral("\"\""))))) {
            qWarning().noquote() << QStringLiteral("Start-up: the index %1 disagreed with its table and could not "
                                                   "be rebuilt: %2")
                                        .arg(index, q.lastError().text());
            return false;
        }
        qWarning().noquote() << QStringLiteral("Start-up: the index %1 disagreed with its table; rebuilt from it.")
                                    .arg(index);
    }
    return true;
}

bool BookUpkeep::rebuildFromRows(const QStringList &problems)
{
    showProgress(QStringLiteral("Making the books again from their entries..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool rowsDamaged = false;
    const bool done = rebuildActiveBookFromRows(&m_rebuildFailure, &rowsDamaged);
    QApplication::restoreOverrideCursor();
    if (!done) {
        if (rowsDamaged)
            m_rebuildFailure.clear();
        return false;
    }
    qWarning().noquote() << QStringLiteral("Start-up: the books were damaged outside their rows and were made again "
                                           "from them: %1")
                                .arg(problems.mid(0, 5).join(QStringLiteral("; ")));
    // The pages hold statements of the connection the rebuild closed: the
    // program starts again on the new file.
    Prompts::information(m_window, QStringLiteral("Books Mended"),
                         QStringLiteral("Part of the books' file outside their entries (an index) was damaged. "
                                        "Orvi-Q made the books again from their entries: nothing saved was "
                                        "lost.\n\nOrvi-Q closes now: start it again to go on working.\n\nA "
                                        "damaged file can be the first sign of a failing disk: take a backup to "
                                        "another disk soon."));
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
    // Once: what a rebuild leaves is damage no rebuild mends.
    if (!m_rebuilt) {
        m_rebuilt = true;
        if (rebuildIndexes(problems)) {
            checkIntegrity();
            return;
        }
        if (rebuildFromRows(problems))
            return;
    }
    QString text = damagedBookText(m_path, problems.mid(0, 5).join(QLatin1Char('\n')));
    if (!m_rebuildFailure.isEmpty())
        text += QStringLiteral("\n\nOrvi-Q could not make the books again from their entries:\n") + m_rebuildFailure;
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
