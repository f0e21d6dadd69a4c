#include "bench.h"

#include "app/mainwindow.h"
#include "app/pageregistry.h"

#include <QApplication>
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
