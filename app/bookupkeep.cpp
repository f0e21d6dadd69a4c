#include "bookupkeep.h"

#include "app/databasefiles.h"
#include "app/startup.h"
#include "books/keptaging.h"
#include "books/keptregistry.h"
#include "core/keptfigures.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "payments/agingreport.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>

namespace {

std::atomic<qint64> g_freeBytesForTest{-1};

qint64 freeBytesBeside(const QString &path)
{
    const qint64 stand = g_freeBytesForTest.load();
    if (stand >= 0)
        return stand;
    QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

QString megabytes(qint64 bytes)
{
    return QString::number(std::max<qint64>(1, qint64(std::ceil(double(bytes) / (1024.0 * 1024.0)))));
}

// The room a change of the book needs beyond what it adds: SQLite's journal
// of the pages it changes, and some to spare.
qint64 withJournal(qint64 bytes)
{
    return bytes + bytes / 4 + 4 * 1024 * 1024;
}

// The whole file checked on a connection of its own, read only, so the
// window stays free meanwhile; a writer of the program waits for it.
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
                while (q.next() && problems.size() < 5)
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

// A kept figure compared with its rows on a read-only connection of its own,
// in one read so that a posting committed meanwhile falls on one side of it.
KeptFigures::Agreement compareElsewhere(const QString &path, const KeptFigure &figure)
{
    const QString name = QStringLiteral("orviq_kept_check");
    KeptFigures::Agreement agreement = KeptFigures::Agreement::Unread;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=60000"));
        if (db.open() && db.transaction()) {
            agreement = KeptFigures::compare(db, figure);
            db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return agreement;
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
    KeptFigures::setRecheckElsewhere({});
    if (m_comparing) {
        m_comparing->wait();
        delete m_comparing;
    }
    if (m_integrity) {
        m_integrity->wait();
        delete m_integrity;
    }
    if (m_settlements) {
        m_settlements->wait();
        delete m_settlements;
    }
}

void BookUpkeep::setFreeBytesForTest(qint64 bytes)
{
    g_freeBytesForTest.store(bytes);
}

void BookUpkeep::start()
{
    // What another program writes meanwhile is compared here too, the
    // window free, and not where a page asks.
    QPointer<BookUpkeep> self(this);
    KeptFigures::setRecheckElsewhere([self](const QString &name) {
        if (self)
            self->recheck(name);
    });
    QTimer::singleShot(0, this, &BookUpkeep::prepare);
    // A restore or delete-all closes the books: the reads here end first.
    setBeforeBooksReplaced([self] {
        if (!self)
            return;
        for (QThread *thread : {self->m_comparing, self->m_integrity, self->m_settlements}) {
            if (thread)
                thread->wait();
        }
    });
}

void BookUpkeep::recheck(const QString &name)
{
    if (m_toCheck.mid(m_checked).contains(name))
        return;
    m_toCheck.append(name);
    if (m_finished && !m_rechecking) {
        m_rechecking = true;
        QTimer::singleShot(0, this, &BookUpkeep::checkNextFigure);
    }
}

void BookUpkeep::showProgress(const QString &text)
{
    if (!m_window)
        return;
    QStatusBar *bar = m_window->statusBar();
    bar->show();
    bar->showMessage(text);
    // The window repaints; what the user does waits for the step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BookUpkeep::tell(const QString &title, const QString &text)
{
    QString shown = text;
    if (!m_earlier.isEmpty()) {
        shown += QStringLiteral("\n\nAlso not done at start-up:\n") + m_earlier.join(QLatin1Char('\n'));
        m_earlier.clear();
    }
    Prompts::warning(m_window, title, shown);
}

void BookUpkeep::prepare()
{
    QSqlDatabase db = appDatabase();
    if (!db.isOpen()) {
        finish();
        return;
    }
    KeptFigures::declare(keptRegistry());
    KeptFigures::declareFormerParts(formerKeptParts());
    const KeptPlan plan = KeptFigures::plan(db);
    const qint64 needed = withJournal(plan.bytesNeeded);
    const qint64 free = freeBytesBeside(m_path);
    bool prepared = false;
    if (!plan.read) {
        tell(QStringLiteral("Books Not Prepared"),
             QStringLiteral("Orvi-Q could not read the layout of the books, so it did not prepare their "
                            "indexes and kept figures. The pages read the books' rows."));
    } else if (!plan.nothingToDo() && free >= 0 && free < needed) {
        tell(QStringLiteral("Not Enough Disk Space"),
             QStringLiteral("Orvi-Q needs about %1 MB of free space beside the books to prepare their indexes "
                            "and kept figures; %2 MB are free:\n%3\n\nNothing was changed. Until there is room the "
                            "pages read the books' rows, which is slower; entries are saved while there is "
                            "space.")
                 .arg(megabytes(needed), megabytes(free), QDir::toNativeSeparators(m_path)));
    } else if (plan.nothingToDo()) {
        prepared = true;
    } else {
        showProgress(QStringLiteral("Preparing the books' indexes and kept figures..."));
        QString error;
        int shownPercent = -1;
        const bool made = KeptFigures::carryOut(db, plan, &error, [this, &shownPercent](int done, int total) {
            const int percent = total > 0 ? done * 100 / total : 100;
            if (percent == shownPercent)
                return;
            shownPercent = percent;
            showProgress(QStringLiteral("Preparing the books' indexes and kept figures... %1%").arg(percent));
        });
        prepared = made;
        if (!made) {
            tell(QStringLiteral("Books Not Prepared"),
                 QStringLiteral("Orvi-Q could not prepare the books' indexes and kept figures:\n%1\n\nNothing was "
                                "changed; the pages read the books' rows, which is slower. Preparing them needs "
                                "about %2 MB of free space beside the books.")
                     .arg(error, megabytes(needed)));
        }
    }
    // What could not be written is not begun on other ways.
    if (prepared) {
        showProgress(QStringLiteral("Preparing the books..."));
        m_earlier += makeFiguresOfTheirOwnSteps(db);
    }
    if (!m_earlier.isEmpty()) {
        const QString steps = m_earlier.join(QLatin1Char('\n'));
        m_earlier.clear();
        Prompts::warning(m_window, QStringLiteral("Start-up Incomplete"),
                         QStringLiteral("Some of the start-up's steps on the books could not be done:\n")
                             + steps
                             + QStringLiteral("\n\nThe pages go on reading the books' rows; an entry that needs "
                                              "what is missing says so when it is saved."));
    }

    m_toCheck = KeptFigures::unchecked(db);
    m_checked = 0;
    QTimer::singleShot(0, this, &BookUpkeep::checkNextFigure);
}

void BookUpkeep::checkNextFigure()
{
    if (m_checked >= m_toCheck.size()) {
        if (m_finished)
            m_rechecking = false;
        else
            checkSettlements();
        return;
    }
    if (!m_finished) {
        showProgress(QStringLiteral("Checking the kept figures against the books (%1 of %2)...")
                         .arg(m_checked + 1)
                         .arg(m_toCheck.size()));
    }
    const QString name = m_toCheck.at(m_checked);
    const KeptFigure *figure = KeptFigures::find(name);
    if (!figure || !databaseAvailable()) {
        figureCompared(name, int(KeptFigures::Agreement::Unread), -1);
        return;
    }
    // Compared while the window stays free; a figure found to disagree is
    // made anew on the book's own connection.
    const qint64 version = KeptFigures::dataVersion(appDatabase());
    const QString path = m_path;
    const KeptFigure compared = *figure;
    QPointer<BookUpkeep> self(this);
    if (m_comparing) {
        m_comparing->wait();
        delete m_comparing;
    }
    m_comparing = QThread::create([self, path, compared, name, version] {
        const KeptFigures::Agreement agreement = compareElsewhere(path, compared);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, name, agreement, version] {
                if (self)
                    self->figureCompared(name, int(agreement), version);
            },
            Qt::QueuedConnection);
    });
    m_comparing->start();
}

void BookUpkeep::figureCompared(const QString &name, int agreement, qint64 version)
{
    if (databaseAvailable()) {
        if (agreement == int(KeptFigures::Agreement::Agrees) && version >= 0)
            KeptFigures::markReadyAsOf(name, version);
        else
            KeptFigures::checkAndMark(appDatabase(), name);
    }
    ++m_checked;
    QTimer::singleShot(0, this, &BookUpkeep::checkNextFigure);
}

// The aging's kept settlements hold together by their own tests, which a
// change of a run and its sums alike passes: each is walked again from the
// rows on a connection of its own, and one the walk does not give is
// forgotten, for the next aging to walk.
void BookUpkeep::checkSettlements()
{
    const KeptFigure *figure = KeptFigures::find(openCreditFigureName());
    if (!figure || !databaseAvailable() || !KeptFigures::held(appDatabase(), *figure)) {
        checkIntegrity();
        return;
    }
    showProgress(QStringLiteral("Checking the kept figures against the books..."));
    const QString path = m_path;
    QPointer<BookUpkeep> self(this);
    m_settlements = QThread::create([self, path] {
        const QString name = QStringLiteral("orviq_settlement_check");
        QList<int> unlike;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=60000"));
            if (db.open() && db.transaction()) {
                unlike = customersKeptUnlikeTheirWalks(db);
                db.rollback();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, unlike] {
                if (!self)
                    return;
                if (!unlike.isEmpty()) {
                    QStringList ids;
                    for (int id : unlike)
                        ids << QString::number(id);
                    qWarning().noquote() << (forgetKeptSettlements(unlike)
                                                 ? QStringLiteral("Kept figures: settlements not their walks "
                                                                  "forgotten, to be walked again (customers %1).")
                                                 : QStringLiteral("Kept figures: settlements not their walks could "
                                                                  "not be forgotten (customers %1)."))
                                                .arg(ids.join(QStringLiteral(", ")));
                }
                self->checkIntegrity();
            },
            Qt::QueuedConnection);
    });
    m_settlements->start();
}

void BookUpkeep::checkIntegrity()
{
    showProgress(QStringLiteral("Checking the books' file..."));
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

void BookUpkeep::integrityChecked(const QStringList &problems)
{
    if (!problems.isEmpty()) {
        Prompts::critical(m_window, QStringLiteral("Database Damaged"),
                          damagedBookText(m_path, problems.join(QLatin1Char('\n'))));
        finish();
        if (m_window)
            m_window->close();
        return;
    }
    finish();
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
