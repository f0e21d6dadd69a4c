/*
 * Does what is left for the books once the window is up: it tells the steps that start-up could
 * not do, then checks the database file on a worker thread and acts on the findings. The worker
 * posts them back to the main thread, where integrityChecked() chooses between finishing, mending
 * and closing the window. One round of mending is tried, first the indexes alone, then the whole
 * file from its rows. m_mend carries the last mend's result from the mending methods to that
 * choice and to the boxes.
 */
#include "bookupkeep.h"

#include "app/bookboxes.h"
#include "bookfile/bookcheck.h"
#include "bookfile/bookmend.h"
#include "bookfile/databasefiles.h"
#include "core/prompts.h"
#include "core/schema.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QMainWindow>
#include <QRegularExpression>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace {

// The whole file checked on a connection of its own, read only, so the
// window stays free meanwhile. The book's log lets every save go on. A
// check that could not run or read is no damage: the next start checks
// again.
QStringList integrityProblems(const QString &path, CheckStop *stop)
{
    // Only the Damaged outcome hands back findings. A stopped or failed check returns the same
    // empty list as a whole file, so integrityChecked() finishes and mends nothing.
    const BookCheck check = checkBookFile(path, CheckDepth::Full, stop, 60000);
    switch (check.outcome) {
    case BookCheck::Outcome::Damaged:
        return check.findings;
    case BookCheck::Outcome::Stopped:
        qInfo() << "Start-up: the file's check was stopped as the books were closed; the next start checks the "
                   "file again.";
        break;
    case BookCheck::Outcome::NotRun:
        qWarning() << "Start-up: the integrity check could not run:" << check.error.text();
        break;
    case BookCheck::Outcome::Whole:
        break;
    }
    return QStringList();
}

// The index a problem line is about, where it is about an index's entries
// alone ("row 12 missing from index idx_x", "wrong # of entries in index
// idx_x", "non-unique entry in index idx_x"); empty for any other damage.
QString indexOfProblem(const QString &problem)
{
    // Anchored at both ends, and the name may hold no space, so a line with anything after the
    // index name counts as other damage.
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
    // The stop comes before the wait; without it the close would last until the whole file was
    // read.
    stopCheck();
    waitForCheck();
}

void BookUpkeep::stopCheck()
{
    if (m_check)
        m_check->stop();
}

void BookUpkeep::waitForCheck()
{
    // A QThread must not be deleted while it runs, hence the wait first. The pointer set to null
    // lets a second call do nothing.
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
    // The hook waits but leaves the thread object alone; integrityChecked() deletes it when the
    // posted result arrives.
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
    // Joined before the list is cleared, and cleared before the box, so a second call has nothing
    // to tell.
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
    m_check = std::make_shared<CheckStop>();
    // The worker holds its own copy of the path and a share in the stop flag, so it reads no
    // member of this object. self is tested only in the queued call, which runs in the application
    // object's thread.
    m_integrity = QThread::create([self, path, check = m_check] {
        const QStringList problems = integrityProblems(path, check.get());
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

// The leading :: picks the global function; without it the method would call itself without end.
void BookUpkeep::setCheckPauseForTest(int ms)
{
    ::setCheckPauseForTest(ms);
}

// Takes the case only when every line is about an index; one line of other damage returns false
// before anything is changed. Two lines about idx_x and one about idx_y give the list idx_x,
// idx_y.
bool BookUpkeep::mendIndexes(const QStringList &problems)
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
    showProgress(QStringLiteral("Mending an index of the books..."));
    m_mend = mendDisagreeingIndexes(appDatabase(), m_path, indexes, problems);
    // The failed result stays in m_mend, where integrityChecked() reads whether a rebuild from the
    // rows may still be tried.
    if (!m_mend.mended()) {
        qWarning().noquote() << QStringLiteral("Start-up: the indexes %1 disagreed with their tables and were not "
                                               "made again: %2")
                                    .arg(indexes.join(QStringLiteral(", ")), notMendedBox(m_path, problems, m_mend).text);
        return false;
    }
    qWarning().noquote() << QStringLiteral("Start-up: the indexes %1 disagreed with their tables; made again from "
                                           "them, the entries kept as stored (%2), the file as it was kept as %3.")
                                .arg(indexes.join(QStringLiteral(", ")), m_mend.entries.join(QStringLiteral("; ")),
                                     QDir::toNativeSeparators(m_mend.keptFile));
    // Never a figure changed in silence: the user is told which entries.
    const BookBox box = indexesMendedBox(m_mend);
    Prompts::warning(m_window, box.title, box.text, box.details);
    return true;
}

bool BookUpkeep::mendFromRows(const QStringList &problems)
{
    showProgress(QStringLiteral("Making the books again from their entries..."));
    // The mend runs on the calling thread, so the window does not answer until it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_mend = mendBookFromRows(m_path);
    QApplication::restoreOverrideCursor();
    if (!m_mend.mended())
        return false;
    qWarning().noquote() << QStringLiteral("Start-up: the books were damaged outside their rows and were made again "
                                           "from them, every row proven there; the file as it was is kept as %1: %2")
                                .arg(QDir::toNativeSeparators(m_mend.keptFile),
                                     problems.mid(0, 5).join(QStringLiteral("; ")));
    // The pages hold statements of the connection the mend closed: the
    // program starts again on the new file.
    const BookBox box = booksMendedBox(m_mend, true);
    Prompts::information(m_window, box.title, box.text, box.details);
    finish();
    if (m_window)
        m_window->close();
    return true;
}

void BookUpkeep::integrityChecked(const QStringList &problems)
{
    // The result is posted from inside the worker, which may still be ending; it is waited for and
    // deleted before a mend or another check begins.
    waitForCheck();
    if (problems.isEmpty()) {
        finish();
        return;
    }
    // Once: what a mend leaves is damage no mend makes good.
    if (!m_mendTried) {
        m_mendTried = true;
        if (mendIndexes(problems)) {
            // This second check runs with m_mendTried set, so a problem it finds goes straight to
            // the box below.
            checkIntegrity();
            return;
        }
        // An index that cannot be made again in place is made with the
        // rest of the books from their rows; damage to the rows is not.
        if (m_mend.outcome != BookMend::Outcome::RowsDamaged && m_mend.outcome != BookMend::Outcome::NoRoom
            && mendFromRows(problems))
            return;
    }
    BookBox box = notMendedBox(m_path, problems, m_mend);
    // True after an index mend that took but left damage for the second check to find; the text
    // then names the first problem.
    if (m_mend.mended())
        box.text = damagedBookText(m_path, problems.value(0));
    QString &text = box.text;
    if (databaseAvailable()) {
        int unread = 0;
        const QStringList saved = vouchersSavedSince(appDatabase(), m_saved, &unread);
        if (!saved.isEmpty()) {
            // With 7 vouchers saved, the text lists 5 and adds "... and 2 more", and the details
            // list all 7. "Nothing was saved" needs both an empty list and an unread count of 0.
            text += QStringLiteral("\n\nSaved since Orvi-Q was started (enter them again after the restore):\n")
                    + saved.mid(0, 5).join(QLatin1Char('\n'));
            if (saved.size() > 5) {
                text += QStringLiteral("\n... and %1 more, in the details").arg(saved.size() - 5);
                box.details = QStringLiteral("Saved since Orvi-Q was started:\n") + saved.join(QLatin1Char('\n'))
                              + QStringLiteral("\n\n") + box.details;
            }
        } else if (unread == 0) {
            text += QStringLiteral("\n\nNothing was saved since Orvi-Q was started.");
        }
        if (unread > 0) {
            text += QStringLiteral("\n\nSome of what was saved since Orvi-Q was started could not be read back; "
                                   "compare the restored books with your papers of today.");
        }
    }
    Prompts::critical(m_window, box.title, box.text, box.details);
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
    // Set before the signal, so a slot that asks isFinished() gets true.
    m_finished = true;
    emit finished();
}
