#include "bench.h"

#include "app/mainwindow.h"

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
