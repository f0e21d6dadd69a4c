#include "bookupkeep.h"

#include "app/databasefiles.h"
#include "app/startup.h"
#include "core/prompts.h"
#include "core/schema.h"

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

namespace {

// The whole file checked on a connection of its own, read only, so the
// window stays free meanwhile. The book's log lets every save go on.
QStringList integrityProblems(const QString &path)
{
    const QString name = QStringLiteral("orviq_integrity_check");
    QStringList problems;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=60000"));
        if (!db.open()) {
            // Unreadable now is not damage; the next start checks again.
            qWarning() << "Start-up: the integrity check could not open the book:" << db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                qWarning() << "Start-up: the integrity check could not run:" << q.lastError().text();
            } else {
                while (q.next() && problems.size() < 100)
                    problems << q.value(0).toString();
                if (problems == QStringList{QStringLiteral("ok")})
                    problems.clear();
            }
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
    waitForCheck();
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
        if (self && self->m_integrity)
            self->m_integrity->wait();
    });
    QTimer::singleShot(0, this, [this] {
        tellEarlierFailures();
        checkIntegrity();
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
    m_integrity = QThread::create([self, path] {
        const QStringList problems = integrityProblems(path);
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
    }
    QString text = damagedBookText(m_path, problems.mid(0, 5).join(QLatin1Char('\n')));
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
