#include "printing.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace Printing {

namespace {
Handler *g_handler = nullptr;
} // namespace

void setHandler(Handler *handler)
{
    g_handler = handler;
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

void render(QPrinter *printer, const Job &job)
{
    QTextDocument document;
    document.setDocumentMargin(job.documentMargin);
    document.setHtml(job.html);
    if (job.pageSizeFromPaintRect)
        printInPoints(&document, printer);
    else
        document.print(printer);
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
    document->print(device);
    layout->setPaintDevice(before);
}

bool print(QWidget *parent, const Job &job)
{
    if (g_handler)
        return g_handler->print(parent, job);
    QPrinter printer(QPrinter::HighResolution);
    setUpBeforeDialog(&printer, job);
    QPrintDialog dialog(&printer, parent);
    if (!job.dialogTitle.isEmpty())
        dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setUpAfterDialog(&printer, job);
    render(&printer, job);
    return true;
}

} // namespace Printing
