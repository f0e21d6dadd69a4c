#include "printing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QTextDocument>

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

bool render(Printer *printer, const Job &job)
{
    printer->startJob();
    QTextDocument document;
    document.setDocumentMargin(job.documentMargin);
    document.setHtml(job.html);
    if (job.pageSizeFromPaintRect)
        printInPoints(&document, printer);
    else
        document.print(printer);
    return !printer->stopped();
}

void printInPoints(QTextDocument *document, QPagedPaintDevice *device)
{
    // One layout unit a point: fonts measured as on a 72-dpi device, so that
    // a size in points keeps its size on the page, whatever the screen.
    QImage points(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = qRound(72 / 0.0254);
    points.setDotsPerMeterX(dotsPerMeter);
    points.setDotsPerMeterY(dotsPerMeter);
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
