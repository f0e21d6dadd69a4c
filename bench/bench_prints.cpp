#include "bench.h"

#include "core/printing.h"
#include "gst/gstr1report.h"
#include "gst/gstreports.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// The print dialog answered with a PDF printer in a scratch folder (or in
// ORVIQ_BENCH_PDF_DIR, kept there to compare the documents between builds);
// the pages are followed as the progress dialog would follow them.
class PdfPrinting : public Printing::Handler, public Printing::Progress
{
public:
    PdfPrinting()
    {
        Printing::setHandler(this);
        Printing::setProgress(this);
    }
    ~PdfPrinting() override
    {
        Printing::setProgress(nullptr);
        Printing::setHandler(nullptr);
    }

    bool print(QWidget *, const Printing::Job &job) override
    {
        Printing::Printer printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(keep.isEmpty() ? dir.filePath(QStringLiteral("print.pdf"))
                                                 : QDir(keep).filePath(name + QStringLiteral(".pdf")));
        Printing::configurePrinter(&printer, job);
        secondPageMs = -1;
        pages = 1;
        clock.start();
        return Printing::render(&printer, job);
    }

    bool nextPage(int page, int) override
    {
        if (secondPageMs < 0)
            secondPageMs = double(clock.nsecsElapsed()) / 1e6;
        pages = page;
        return true;
    }

    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("ORVIQ_BENCH_PDF_DIR");
    QString name; // the document printed next
    QElapsedTimer clock;
    double secondPageMs = -1;
    int pages = 0;
};

template<typename Page>
void timePrint(PdfPrinting &printing, const QString &name, const char *fillButton, const char *printButton)
{
    printing.name = name;
    Page page;
    page.show();
    QApplication::processEvents();
    page.template findChild<QPushButton *>(QString::fromLatin1(fillButton))->click();
    QApplication::processEvents();
    auto *print = page.template findChild<QPushButton *>(QString::fromLatin1(printButton));
    const double ms = timeMs([&] { print->click(); });
    BenchTable::row(name, QStringLiteral("print (%1 pages)").arg(printing.pages), ms);
    // Until then no progress can be shown: the whole document is laid out
    // before its first page is printed.
    BenchTable::row(name, QStringLiteral("print: first page printed"), printing.secondPageMs);
}

} // namespace

static BenchRegistrar printsCase(QStringLiteral("gst-prints"), [] {
    PdfPrinting printing;
    timePrint<GSTR1Report>(printing, QStringLiteral("GSTR-1"), "btnGenerate", "btnPrintReport");
    timePrint<GstReports>(printing, QStringLiteral("GST audit"), "btnAudit", "btnPrint");
});
