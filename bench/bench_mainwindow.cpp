#include "bench.h"

#include "app/databasefiles.h"
#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "app/startup.h"
#include "core/schema.h"

#include <QApplication>
#include <QDialog>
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

// Start-up on the book as the program does it: opened, checked when the file
// was there already, tables and indexes made sure of, the window on screen.
// Taken in turns with and without the check, so that a busy machine weighs
// on both alike.
static void timeStartup(const QString &path, bool withCheck)
{
    {
        QSqlDatabase db = appDatabase();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));

    MainWindow *window = nullptr;
    bool opened = false;
    const double ms = timeMs([&] {
        QString failure;
        QString title;
        opened = openDefaultDatabase(path, &failure)
                 && (!withCheck || checkOpenedBooks(appDatabase(), path, true, &title, &failure));
        if (!opened)
            return;
        createCoreTables(appDatabase());
        createCoreIndexes(appDatabase());
        window = new MainWindow;
        window->show();
    });
    BenchTable::row(QStringLiteral("Start-up"),
                    withCheck ? QStringLiteral("opened, checked, window on screen")
                              : QStringLiteral("opened, window on screen, no check"),
                    opened ? ms : -1);
    delete window;
}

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
