#include "printing.h"

#include "tablegrid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// The screen resolution QtGui lays documents out in when they have no paint
// device of their own; its print measures a document's 2 cm margins in it.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace Printing {

namespace {
Handler *g_handler = nullptr;
Progress *g_progress = nullptr;

// A job shorter than this is never interrupted by a dialog.
constexpr qint64 kDialogAfterMs = 1000;
// How often the dialog is looked after while a job runs on a worker thread.
constexpr int kTickMs = 50;
} // namespace

void setHandler(Handler *handler)
{
    g_handler = handler;
}

void setProgress(Progress *progress)
{
    g_progress = progress;
}

// What the worker thread and the thread that follows a job share.
struct Printer::Aside
{
    QThread *follower = nullptr;
    Progress *progress = nullptr;
    std::atomic<int> page{1}; // the page being printed
    std::mutex mutex;
    std::condition_variable changed;
    // Held while the job is followed, so the end of the layout waits for an
    // answer given meanwhile.
    std::mutex following;
    int asked = 0; // a page the progress is to be asked about
    bool answered = false;
    bool answer = true;
    bool done = false;
};

Printer::Printer(PrinterMode mode)
    : QPrinter(mode)
{
}

Printer::~Printer() = default;

void Printer::startJob()
{
    m_clock.start();
    m_dialog.reset();
    m_page = 1;
    m_pages = 0;
    m_laidOut = false;
    m_stopped = false;
}

void Printer::setPageCount(int pages)
{
    m_pages = pages;
    m_laidOut = true;
    // A stop asked for while the pages were laid out counts before the
    // first page, however long its answer took.
    if (m_aside && QThread::currentThread() != m_aside->follower) {
        const std::lock_guard<std::mutex> followed(m_aside->following);
    }
}

bool Printer::newPage()
{
    // Asked between pages: a stop leaves the pages printed so far, which
    // the caller throws away.
    ++m_page;
    const bool aside = m_aside && QThread::currentThread() != m_aside->follower;
    if (!(aside ? askAside(m_page) : goOn(m_page))) {
        m_stopped = true;
        return false;
    }
    return QPrinter::newPage();
}

bool Printer::dialogDue()
{
    if (!m_dialog) {
        if (!m_clock.isValid() || m_clock.elapsed() < kDialogAfterMs
            || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return false;
        m_dialog = std::make_unique<QProgressDialog>(QApplication::activeWindow());
        m_dialog->setWindowTitle(QStringLiteral("Printing"));
        m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        // No count: the bar only shows that work goes on.
        m_dialog->setRange(0, m_pages);
        m_dialog->show();
    }
    return true;
}

void Printer::showPage(int page)
{
    const int pages = m_pages;
    m_dialog->setRange(0, pages);
    m_dialog->setLabelText(pages > 0 ? QStringLiteral("Printing page %1 of %2...").arg(page).arg(pages)
                                     : QStringLiteral("Printing page %1...").arg(page));
    m_dialog->setValue(pages > 0 ? page - 1 : 0);
}

bool Printer::goOn(int page)
{
    if (g_progress)
        return g_progress->nextPage(page, m_pages);
    if (!dialogDue())
        return true;
    showPage(page);
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

bool Printer::askAside(int page)
{
    Aside &aside = *m_aside;
    aside.page = page;
    if (m_stopped)
        return false;
    if (!aside.progress)
        return true;
    // The progress is answered on the thread that follows the job.
    std::unique_lock<std::mutex> lock(aside.mutex);
    aside.asked = page;
    aside.answered = false;
    aside.changed.notify_all();
    aside.changed.wait(lock, [&aside] { return aside.answered; });
    return aside.answer;
}

void Printer::follow()
{
    const std::lock_guard<std::mutex> following(m_aside->following);
    if (m_stopped) {
        // Cancelled: the dialog is gone and the job's end is waited for; the
        // window is repainted but takes no input.
        if (m_dialog)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    bool goOn = true;
    if (m_aside->progress) {
        if (!m_laidOut)
            goOn = m_aside->progress->layingOut();
    } else if (dialogDue()) {
        if (m_laidOut)
            showPage(m_aside->page);
        else
            m_dialog->setLabelText(QStringLiteral("Preparing the pages..."));
        QCoreApplication::processEvents();
        goOn = !m_dialog->wasCanceled();
    }
    if (!goOn)
        m_stopped = true;
}

bool Printer::runAside(const std::function<void()> &work)
{
    m_aside = std::make_unique<Aside>();
    Aside &aside = *m_aside;
    aside.follower = QThread::currentThread();
    aside.progress = g_progress;
    const std::unique_ptr<QThread> worker(QThread::create([&work, &aside] {
        work();
        const std::lock_guard<std::mutex> lock(aside.mutex);
        aside.done = true;
        aside.changed.notify_all();
    }));
    worker->start();
    std::unique_lock<std::mutex> lock(aside.mutex);
    while (!aside.done) {
        if (aside.asked > 0) {
            const int page = aside.asked;
            aside.asked = 0;
            lock.unlock();
            const bool answer = !m_stopped && aside.progress->nextPage(page, m_pages);
            lock.lock();
            aside.answer = answer;
            aside.answered = true;
            aside.changed.notify_all();
            continue;
        }
        lock.unlock();
        follow();
        lock.lock();
        if (!aside.done && aside.asked == 0)
            aside.changed.wait_for(lock, std::chrono::milliseconds(kTickMs));
    }
    lock.unlock();
    worker->wait();
    m_aside.reset();
    return !m_stopped;
}

void configurePrinter(QPrinter *printer, const Job &job)
{
    if (job.setPage) {
        if (job.setPaper)
            printer->setPageSize(QPageSize(job.pageSize));
        printer->setPageOrientation(job.orientation);
    }
    if (job.setMargins)
        printer->setPageMargins(job.margins, job.unit);
}

void setUpBeforeDialog(QPrinter *printer, const Job &job)
{
    if (!job.setUpAfterDialog)
        configurePrinter(printer, job);
}

void setUpAfterDialog(QPrinter *printer, const Job &job)
{
    if (job.setUpAfterDialog)
        configurePrinter(printer, job);
}

namespace {

// Fills `copy` with `source` laid out on pages of `pageSize` on `device`.
// Qt lays out a document whose page size changes a first part at a time and
// then again whole, each pass over a long table costing as much as drawing
// it; the copy is set up on its page while empty and gets its content in one
// insertion, which is laid out once, whole. `copy` is a child of `source`,
// so it finds the source's images.
void layOutCopy(QTextDocument &copy, const QTextDocument &source, const QTextFrameFormat &frame,
                QPaintDevice *device, const QSizeF &pageSize)
{
    // Empty while it is set up, so no step lays anything out.
    copy.setPageSize(QSizeF(0, 0));
    copy.documentLayout()->setPaintDevice(device);
    copy.rootFrame()->setFrameFormat(frame);
    copy.setMetaInformation(QTextDocument::DocumentTitle,
                            source.metaInformation(QTextDocument::DocumentTitle));
    copy.setMetaInformation(QTextDocument::DocumentUrl, source.metaInformation(QTextDocument::DocumentUrl));
    copy.setIndentWidth(source.indentWidth());
    copy.setDefaultTextOption(source.defaultTextOption());
    copy.setDefaultFont(source.defaultFont());
    copy.setPageSize(pageSize);
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(&source));
}

// One page of the printed copy, the page number at its foot, as Qt's own
// print draws it.
void printPage(int page, QPainter *painter, const QTextDocument &document, const TableGrid &grid,
               const QRectF &body, const QPointF &pageNumberAt)
{
    painter->save();
    painter->translate(body.left(), body.top() - (page - 1) * body.height());
    const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    painter->setClipRect(view);
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    grid.draw(painter, view);
    document.documentLayout()->draw(painter, context);

    painter->setClipping(false);
    painter->setFont(QFont(document.defaultFont()));
    const QString number = QString::number(page);
    painter->drawText(qRound(pageNumberAt.x() - painter->fontMetrics().horizontalAdvance(number)),
                      qRound(pageNumberAt.y() + view.top()), number);
    painter->restore();
}

// How far a document laid out on the paint rectangle stays inside it: a
// table's collapsed borders lie partly outside it, so a table of the full
// width would be cut by the page's margins.
constexpr qreal kPaintRectInset = 2; // points

// One layout unit a point: fonts measured as on a 72-dpi device, so that a
// size in points keeps its size on the page, whatever the screen.
QImage pointsDevice()
{
    QImage points(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = qRound(72 / 0.0254);
    points.setDotsPerMeterX(dotsPerMeter);
    points.setDotsPerMeterY(dotsPerMeter);
    return points;
}

// The job's document read from its HTML and a copy of it laid out on the
// printer's pages.
struct LaidOut
{
    QImage points; // the copy's paint device when laid out in points
    QTextDocument source;
    QTextDocument copy{&source};
    TableGrid grid; // the tables' cells the print draws itself
};

// Reads the HTML and lays the copy out on pages of `pageSize` on `device`
// (or in points), on the root frame with `margins` when given; with `grid`,
// the tables' cells the grid can draw are left to it. False when the job was
// stopped meanwhile.
bool layOut(LaidOut &laid, const Job &job, Printer *printer, QPaintDevice *device, const QSizeF &pageSize,
            const std::optional<QMarginsF> &margins, bool grid = false)
{
    // A null page size lays nothing out: the HTML is only read here, and laid
    // out on the printer's page alone, not first for the screen.
    laid.source.setPageSize(QSizeF(0, 0));
    laid.source.setDocumentMargin(job.documentMargin);
    laid.source.setHtml(job.html);
    if (printer->stopped())
        return false;
    if (grid) {
        // The source is never edited: its cells' changes need no undo.
        laid.source.setUndoRedoEnabled(false);
        laid.grid.take(laid.source);
    }
    QTextFrameFormat frame = laid.source.rootFrame()->frameFormat();
    if (margins) {
        frame.setLeftMargin(margins->left());
        frame.setRightMargin(margins->right());
        frame.setTopMargin(margins->top());
        frame.setBottomMargin(margins->bottom());
    }
    if (job.pageSizeFromPaintRect) {
        laid.points = pointsDevice();
        device = &laid.points;
        frame.setLeftMargin(qMax(frame.leftMargin(), kPaintRectInset));
        frame.setRightMargin(qMax(frame.rightMargin(), kPaintRectInset));
        frame.setTopMargin(qMax(frame.topMargin(), kPaintRectInset));
        frame.setBottomMargin(qMax(frame.bottomMargin(), kPaintRectInset));
    }
    layOutCopy(laid.copy, laid.source, frame, device, pageSize);
    if (!laid.grid.isEmpty() && !laid.grid.read(laid.copy)) {
        // Never expected: the copy's tables are the source's. The borders go
        // back to the cells, read afresh.
        laid.grid = TableGrid();
        laid.copy.clear();
        laid.source.setHtml(job.html);
        layOutCopy(laid.copy, laid.source, frame, device, pageSize);
    }
    printer->setPageCount(laid.copy.pageCount());
    return !printer->stopped();
}

// Qt's print of a document without a page size, page for page and stroke
// for stroke: a copy laid out on the printer's page with 2 cm margins, the
// page number at each page's foot, 2 mm paper margins where the printer has
// none; the copy is laid out once. Margins are measured in `sourceDpi`, the
// screen's.
void printUnpaged(const Job &job, Printer *printer, const QPointF &sourceDpi)
{
    const QMarginsF paper = printer->pageLayout().margins(QPageLayout::Millimeter);
    if (paper.left() == 0. && paper.right() == 0. && paper.top() == 0. && paper.bottom() == 0.)
        printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);

    const qreal dpiScaleX = qreal(printer->logicalDpiX()) / sourceDpi.x();
    const qreal dpiScaleY = qreal(printer->logicalDpiY()) / sourceDpi.y();
    // In the screen's resolution: the layout scales the root frame's margins
    // to the printer's.
    const int horizontalMargin = int((2 / 2.54) * sourceDpi.x());
    const int verticalMargin = int((2 / 2.54) * sourceDpi.y());
    const QRectF body(0, 0, printer->width(), printer->height());

    LaidOut laid;
    if (!layOut(laid, job, printer, printer, body.size(),
                QMarginsF(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin), job.drawTableGrid))
        return;
    const QTextDocument &copy = laid.copy;

    // Begun once the pages are laid out: a job stopped before them never
    // reaches the printer or the file.
    QPainter painter(printer);
    if (!painter.isActive())
        return;

    const int dpiY = printer->logicalDpiY();
    const QPointF pageNumberAt(body.width() - horizontalMargin * dpiScaleX,
                               body.height() - verticalMargin * dpiScaleY
                                   + QFontMetrics(copy.defaultFont(), printer).ascent() + 5 * dpiY / 72.0);

    const int pages = copy.pageCount();
    const QPageRanges ranges = printer->pageRanges();
    int from = ranges.firstPage();
    int to = ranges.lastPage();
    if (from == 0 && to == 0) {
        from = 1;
        to = pages;
    }
    from = qMax(1, from);
    to = qMin(pages, to);
    if (to < from)
        return;
    for (int page = from;; ++page) {
        if (ranges.isEmpty() || ranges.contains(page))
            printPage(page, &painter, copy, laid.grid, body, pageNumberAt);
        if (page == to || !printer->newPage())
            break;
    }
}

// What printInPoints prints, from a copy laid out once on the paint
// rectangle.
void printOnPaintRect(const Job &job, Printer *printer)
{
    LaidOut laid;
    if (layOut(laid, job, printer, nullptr, printer->pageLayout().paintRect(QPageLayout::Point).size(),
               std::nullopt))
        laid.copy.print(printer);
}

} // namespace

bool render(Printer *printer, const Job &job)
{
    printer->startJob();
    const QPointF screenDpi(qt_defaultDpiX(), qt_defaultDpiY());
    // Read, laid out and printed on a worker thread, its fonts with it, so
    // that the progress dialog can follow from the start.
    printer->runAside([&] {
        if (job.pageSizeFromPaintRect)
            printOnPaintRect(job, printer);
        else
            printUnpaged(job, printer, screenDpi);
    });
    return !printer->stopped();
}

void printInPoints(QTextDocument *document, QPagedPaintDevice *device)
{
    QImage points = pointsDevice();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QPaintDevice *before = layout->paintDevice();
    layout->setPaintDevice(&points);
    document->setPageSize(device->pageLayout().paintRect(QPageLayout::Point).size());
    if (auto *printer = dynamic_cast<Printer *>(device))
        printer->setPageCount(document->pageCount());
    document->print(device);
    layout->setPaintDevice(before);
}

bool print(QWidget *parent, const Job &job)
{
    if (g_handler)
        return g_handler->print(parent, job);
    Printer printer(QPrinter::HighResolution);
    setUpBeforeDialog(&printer, job);
    QPrintDialog dialog(&printer, parent);
    if (!job.dialogTitle.isEmpty())
        dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setUpAfterDialog(&printer, job);
    if (!render(&printer, job)) {
        printer.abort();
        return false;
    }
    return true;
}

} // namespace Printing
