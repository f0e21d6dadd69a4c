#include "printing.h"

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
        printer->setPageSize(QPageSize(job.pageSize));
        printer->setPageOrientation(job.orientation);
    }
    if (job.setMargins)
        printer->setPageMargins(job.margins, job.unit);
}

void render(QPrinter *printer, const Job &job)
{
    QTextDocument document;
    document.setDocumentMargin(job.documentMargin);
    document.setHtml(job.html);
    if (job.pageSizeFromPaintRect)
        document.setPageSize(printer->pageLayout().paintRectPixels(printer->resolution()).size());
    document.print(printer);
}

bool print(QWidget *parent, const Job &job)
{
    if (g_handler)
        return g_handler->print(parent, job);
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(&printer, job);
    QPrintDialog dialog(&printer, parent);
    if (!job.dialogTitle.isEmpty())
        dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    render(&printer, job);
    return true;
}

} // namespace Printing
