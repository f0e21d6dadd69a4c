#include "bench.h"

#include "app/pageregistry.h"
#include "core/prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHoverEvent>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>

namespace {

// Pixels that differ between two pictures, and the rectangle holding them;
// every pixel when their sizes differ.
qint64 differingPixels(const QImage &a, const QImage &b, QRect *where)
{
    if (a.size() != b.size()) {
        *where = QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
        return qint64(where->width()) * where->height();
    }
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (p[col] != q[col]) {
                ++differing;
                *where |= QRect(col, row, 1, 1);
            }
        }
    }
    return differing;
}

// A scroll bar drawn with the pointer over its handle (at its start, where
// the handle stands at the lowest value).
QImage hoveredBar(QScrollBar *bar)
{
    bar->setAttribute(Qt::WA_UnderMouse, true);
    const QPointF at(bar->orientation() == Qt::Vertical ? bar->width() / 2.0 : 4.0,
                     bar->orientation() == Qt::Vertical ? 4.0 : bar->height() / 2.0);
    QHoverEvent enter(QEvent::HoverEnter, at, at, QPointF());
    QCoreApplication::sendEvent(bar, &enter);
    QHoverEvent move(QEvent::HoverMove, at, at, at);
    QCoreApplication::sendEvent(bar, &move);
    const QImage shot = bar->grab().toImage();
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), at);
    QCoreApplication::sendEvent(bar, &leave);
    bar->setAttribute(Qt::WA_UnderMouse, false);
    return shot;
}

} // namespace

// Every page of the running window at 1366 x 768 in the start-up theme and
// in a dark theme with another accent, with each shown scroll bar under the
// pointer and each picker's list: written as pictures to
// ORVIQ_BENCH_LOOKS_DIR, and compared pixel by pixel with the pictures of an
// earlier run in ORVIQ_BENCH_LOOKS_BEFORE (a change that must not alter the
// looks shows as differing pictures).
static BenchRegistrar pageLooksCase(QStringLiteral("page-looks"), [] {
    const QString outDir = qEnvironmentVariable("ORVIQ_BENCH_LOOKS_DIR");
    const QString beforeDir = qEnvironmentVariable("ORVIQ_BENCH_LOOKS_BEFORE");
    if (outDir.isEmpty()) {
        BenchTable::row(QStringLiteral("Page looks"), QStringLiteral("ORVIQ_BENCH_LOOKS_DIR not set"), -1);
        return;
    }
    QDir().mkpath(outDir);
    LookingRound prompts;
    Prompts::setHandler(&prompts);
    {
        RunningProgram program;
        QMainWindow *window = program.window();
        window->resize(1366, 768);
        QApplication::processEvents();
        const QList<QWidget *> pages = program.pages();
        const QList<QPair<QString, QString>> themes{{QStringLiteral("light"), QStringLiteral("#2563eb")},
                                                    {QStringLiteral("dark"), QStringLiteral("#16a34a")}};
        for (const auto &[theme, accent] : themes) {
            if (theme != QLatin1String("light"))
                QMetaObject::invokeMethod(window, "applyApplicationTheme", Q_ARG(QString, theme),
                                          Q_ARG(QString, accent));
            int pictures = 0;
            int differing = 0;
            const auto keep = [&](const QString &name, const QImage &shot, const QString &page) {
                ++pictures;
                shot.save(QDir(outDir).filePath(name));
                if (beforeDir.isEmpty())
                    return;
                QRect where;
                const qint64 pixels = differingPixels(shot, QImage(QDir(beforeDir).filePath(name)), &where);
                if (pixels == 0)
                    return;
                ++differing;
                BenchTable::valueRow(page,
                                     QStringLiteral("%1: differing pixels within %2x%3 at %4,%5")
                                         .arg(name)
                                         .arg(where.width())
                                         .arg(where.height())
                                         .arg(where.x())
                                         .arg(where.y()),
                                     double(pixels), QStringLiteral("px"));
            };
            for (int i = 0; i < pages.size(); ++i) {
                QWidget *page = pages.at(i);
                program.visit(page);
                QApplication::processEvents();
                const QString stem = QStringLiteral("%1-%2-%3").arg(theme).arg(i, 2, 10, QLatin1Char('0'))
                                         .arg(QString::fromLatin1(page->metaObject()->className()));
                const QString pageName = QString::fromLatin1(page->metaObject()->className());
                keep(stem + QStringLiteral(".png"), window->grab().toImage(), pageName);
                int bar = 0;
                for (QScrollBar *scrollBar : page->findChildren<QScrollBar *>()) {
                    if (scrollBar->isVisible())
                        keep(stem + QStringLiteral("-bar%1.png").arg(bar++), hoveredBar(scrollBar), pageName);
                }
                int list = 0;
                for (QComboBox *combo : page->findChildren<QComboBox *>()) {
                    // A list never opened has no size of its own yet.
                    QAbstractItemView *view = combo->view();
                    if (view->width() < 50 || view->height() < 50)
                        view->resize(qMax(combo->width(), 200), 200);
                    keep(stem + QStringLiteral("-list%1.png").arg(list), view->grab().toImage(), pageName);
                    // The list's scroll bar as it is drawn when the list is long.
                    QScrollBar *listBar = view->verticalScrollBar();
                    listBar->resize(listBar->sizeHint().width(), 150);
                    keep(stem + QStringLiteral("-list%1-bar.png").arg(list), listBar->grab().toImage(), pageName);
                    keep(stem + QStringLiteral("-list%1-bar-hover.png").arg(list++), hoveredBar(listBar), pageName);
                }
            }
            BenchTable::valueRow(QStringLiteral("Page looks"),
                                 QStringLiteral("%1 theme: %2 pictures, differing from the earlier run")
                                     .arg(theme)
                                     .arg(pictures),
                                 beforeDir.isEmpty() ? -1 : double(differing), QStringLiteral("pictures"));
        }
    }
    Prompts::setHandler(nullptr);
});
