#include "bench.h"

#include "app/bookupkeep.h"
#include "app/databasefiles.h"
#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "app/startup.h"
#include "core/filewriter.h"
#include "core/schema.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QStackedWidget>

RunningProgram::RunningProgram()
    : m_window(new MainWindow)
{
    m_window->show();
    QApplication::processEvents();
}

RunningProgram::~RunningProgram()
{
    delete m_window;
    QApplication::processEvents();
}

double RunningProgram::visit(QWidget *page)
{
    // Pages are built inside the window's page stack.
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    if (!stack || stack->window() != m_window)
        return -1;
    return timeMs([stack, page] { stack->setCurrentWidget(page); });
}

double RunningProgram::leave(QWidget *page)
{
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    if (!stack || stack->window() != m_window || stack->currentWidget() != page)
        return -1;
    return timeMs([page] { page->hide(); });
}

int LookingRound::answer(const Prompts::Request &request)
{
    return request.kind == Prompts::Kind::Dialog ? int(QDialog::Rejected) : int(QMessageBox::Ok);
}

QList<QWidget *> RunningProgram::pages() const
{
    QList<QWidget *> pages;
    for (QStackedWidget *stack : m_window->findChildren<QStackedWidget *>()) {
        if (stack->count() != pageRegistry().size())
            continue;
        for (int i = 0; i < stack->count(); ++i)
            pages.append(stack->widget(i));
        break;
    }
    return pages;
}

static void timeMainWindow(const QString &what)
{
    MainWindow *window = nullptr;
    BenchTable::row(QStringLiteral("Main window"), what, timeMs([&window] {
                        window = new MainWindow;
                        window->show();
                    }));
    delete window;
}

static BenchRegistrar mainWindowCase(QStringLiteral("main-window"), [] {
    timeMainWindow(QStringLiteral("on screen (ten-year book)"));
});

static BenchRegistrar mainWindowEmptyCase(
    QStringLiteral("main-window-empty"), [] { timeMainWindow(QStringLiteral("on screen (empty book)")); },
    true);

static void closeBook()
{
    {
        QSqlDatabase db = appDatabase();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// Start-up on the book as the program does it, up to the window on screen:
// opened, checked when the file was there already, the shared tables made
// sure of. The window comes before the book's upkeep.
static MainWindow *startUpToTheWindow(const QString &path, bool withCheck, double *ms)
{
    closeBook();
    MainWindow *window = nullptr;
    bool opened = false;
    *ms = timeMs([&] {
        QString failure;
        QString title;
        opened = openDefaultDatabase(path, &failure)
                 && (!withCheck || checkOpenedBooks(appDatabase(), path, true, &title, &failure));
        if (!opened)
            return;
        createCoreTables(appDatabase());
        window = new MainWindow;
        window->show();
    });
    if (!opened)
        *ms = -1;
    return window;
}

// The upkeep that follows the window, to its end.
static double upkeepAfterTheWindow(MainWindow *window, const QString &path)
{
    if (!window)
        return -1;
    LookingRound answers;
    BookUpkeep upkeep(window, path);
    return timeMs([&upkeep] {
        upkeep.start();
        while (!upkeep.isFinished())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    });
}

// Taken in turns with and without the check, so that a busy machine weighs
// on both alike.
static void timeStartup(const QString &path, bool withCheck)
{
    double ms = -1;
    MainWindow *window = startUpToTheWindow(path, withCheck, &ms);
    BenchTable::row(QStringLiteral("Start-up"),
                    withCheck ? QStringLiteral("opened, checked, window on screen")
                              : QStringLiteral("opened, window on screen, no check"),
                    ms);
    if (withCheck)
        BenchTable::row(QStringLiteral("Start-up"), QStringLiteral("its upkeep after the window (nothing to make)"),
                        upkeepAfterTheWindow(window, path));
    delete window;
}

static double megabytesOf(const QString &path)
{
    return double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

// The first start of a book that holds its rows only, then a later start of
// the same file: the window, what follows it, and the file's size before and
// after.
static BenchRegistrar firstStartCase(QStringLiteral("first-start"), [] {
    const QString book = appDatabase().databaseName();
    closeBook();
    const QString path = book + QStringLiteral(".first");
    QString failure;
    if (!FileWriter::copyFile(rawBookPath(), path, &failure)) {
        BenchTable::row(QStringLiteral("First start"), QStringLiteral("copy FAILED: ") + failure, -1);
        return;
    }
    const double before = megabytesOf(path);
    BenchTable::memoryRow(QStringLiteral("First start"), QStringLiteral("the file before its first start"), before);
    double firstWindow = -1;
    MainWindow *window = startUpToTheWindow(path, true, &firstWindow);
    BenchTable::row(QStringLiteral("First start"), QStringLiteral("opened, checked, window on screen"), firstWindow);
    BenchTable::row(QStringLiteral("First start"),
                    QStringLiteral("its upkeep after the window (indexes, kept figures, checks)"),
                    upkeepAfterTheWindow(window, path));
    delete window;
    const double after = megabytesOf(path);
    BenchTable::memoryRow(QStringLiteral("First start"), QStringLiteral("the file after its first start"), after);
    BenchTable::valueRow(QStringLiteral("First start"), QStringLiteral("the file after over before"),
                         before > 0 ? after / before : -1, QStringLiteral("times"));
    double laterWindow = -1;
    window = startUpToTheWindow(path, true, &laterWindow);
    BenchTable::row(QStringLiteral("Later start"), QStringLiteral("opened, checked, window on screen"), laterWindow);
    BenchTable::row(QStringLiteral("Later start"), QStringLiteral("its upkeep after the window (checks)"),
                    upkeepAfterTheWindow(window, path));
    delete window;
    BenchTable::valueRow(QStringLiteral("First start"), QStringLiteral("window on screen, first over later start"),
                         laterWindow > 0 && firstWindow > 0 ? firstWindow / laterWindow : -1, QStringLiteral("times"));
    closeBook();
    QFile::remove(path);
    // The case's book is open again for the bench to close.
    openDefaultDatabase(book, &failure);
});

static BenchRegistrar startupCase(QStringLiteral("start-up"), [] {
    const QString path = appDatabase().databaseName();
    for (int turn = 0; turn < 3; ++turn) {
        timeStartup(path, false);
        timeStartup(path, true);
    }
    for (int turn = 0; turn < 3; ++turn)
        BenchTable::row(QStringLiteral("Start-up"), QStringLiteral("integrity check alone"),
                        timeMs([] { quickCheck(appDatabase(), nullptr); }));
});
