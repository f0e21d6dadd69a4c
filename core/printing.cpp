#include "printing.h"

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
} // namespace

void setHandler(Handler *handler)
{
    g_handler = handler;
}

void setProgress(Progress *progress)
{
    g_progress = progress;
}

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
    m_stopped = false;
}

void Printer::setPageCount(int pages)
{
    m_pages = pages;
}

bool Printer::newPage()
{
    // Asked between pages: a stop leaves the pages printed so far, which
    // the caller throws away.
    if (!goOn(++m_page)) {
        m_stopped = true;
        return false;
    }
    return QPrinter::newPage();
}

bool Printer::goOn(int page)
{
    if (g_progress)
        return g_progress->nextPage(page, m_pages);
    if (!m_dialog) {
        if (!m_clock.isValid() || m_clock.elapsed() < kDialogAfterMs
            || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return true;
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
    m_dialog->setLabelText(m_pages > 0 ? QStringLiteral("Printing page %1 of %2...").arg(page).arg(m_pages)
                                       : QStringLiteral("Printing page %1...").arg(page));
    m_dialog->setValue(m_pages > 0 ? page - 1 : 0);
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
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
void printPage(int page, QPainter *painter, const QTextDocument &document, const QRectF &body,
               const QPointF &pageNumberAt)
{
    painter->save();
    painter->translate(body.left(), body.top() - (page - 1) * body.height());
    const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    painter->setClipRect(view);
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(painter, context);

    painter->setClipping(false);
    painter->setFont(QFont(document.defaultFont()));
    const QString number = QString::number(page);
    painter->drawText(qRound(pageNumberAt.x() - painter->fontMetrics().horizontalAdvance(number)),
                      qRound(pageNumberAt.y() + view.top()), number);
    painter->restore();
}

// Qt's print of a document without a page size, page for page and stroke
// for stroke: a copy laid out on the printer's page with 2 cm margins, the
// page number at each page's foot, 2 mm paper margins where the printer has
// none; the copy is laid out once. The source is a document read from HTML.
void printUnpaged(QTextDocument &source, Printer *printer)
{
    const QMarginsF paper = printer->pageLayout().margins(QPageLayout::Millimeter);
    if (paper.left() == 0. && paper.right() == 0. && paper.top() == 0. && paper.bottom() == 0.)
        printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);

    QPainter painter(printer);
    if (!painter.isActive())
        return;

    const qreal sourceDpiX = qt_defaultDpiX();
    const qreal sourceDpiY = qt_defaultDpiY();
    const qreal dpiScaleX = qreal(printer->logicalDpiX()) / sourceDpiX;
    const qreal dpiScaleY = qreal(printer->logicalDpiY()) / sourceDpiY;
    // In the screen's resolution: the layout scales the root frame's margins
    // to the printer's.
    const int horizontalMargin = int((2 / 2.54) * sourceDpiX);
    const int verticalMargin = int((2 / 2.54) * sourceDpiY);
    const QRectF body(0, 0, printer->width(), printer->height());

    QTextFrameFormat frame = source.rootFrame()->frameFormat();
    frame.setLeftMargin(horizontalMargin);
    frame.setRightMargin(horizontalMargin);
    frame.setTopMargin(verticalMargin);
    frame.setBottomMargin(verticalMargin);
    QTextDocument copy(&source);
    layOutCopy(copy, source, frame, printer, body.size());

    const int dpiY = printer->logicalDpiY();
    const QPointF pageNumberAt(body.width() - horizontalMargin * dpiScaleX,
                               body.height() - verticalMargin * dpiScaleY
                                   + QFontMetrics(copy.defaultFont(), printer).ascent() + 5 * dpiY / 72.0);

    const int pages = copy.pageCount();
    printer->setPageCount(pages);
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
            printPage(page, &painter, copy, body, pageNumberAt);
        if (page == to || !printer->newPage())
            break;
    }
}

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

// What printInPoints prints, from a copy laid out once on the paint
// rectangle. The source is a document read from HTML.
void printOnPaintRect(QTextDocument &source, Printer *printer)
{
    QImage points = pointsDevice();
    QTextDocument copy(&source);
    layOutCopy(copy, source, source.rootFrame()->frameFormat(), &points,
               printer->pageLayout().paintRect(QPageLayout::Point).size());
    printer->setPageCount(copy.pageCount());
    copy.print(printer);
}

} // namespace

bool render(Printer *printer, const Job &job)
{
    printer->startJob();
    QTextDocument document;
    // A null page size lays nothing out: the HTML is only read here, and laid
    // out on the printer's page alone, not first for the screen.
    document.setPageSize(QSizeF(0, 0));
    document.setDocumentMargin(job.documentMargin);
    document.setHtml(job.html);
    if (job.pageSizeFromPaintRect)
        printOnPaintRect(document, printer);
    else
        printUnpaged(document, printer);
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
