#include "bench.h"

#include "app/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>

static BenchRegistrar mainWindowCase(QStringLiteral("main-window"), [] {
    QElapsedTimer timer;
    timer.start();
    {
        MainWindow window;
        window.show();
        QApplication::processEvents();
        reportTiming(QStringLiteral("window with every page on screen (empty book)"), timer.elapsed());
    }
});
