#include "bench.h"

#include "books/financialyear.h"
#include "core/clock.h"
#include "core/printing.h"
#include "core/prompts.h"
#include "documents/companyheader.h"
#include "documents/reportoutput.h"
#include "gst/gstr1report.h"
#include "gst/gstreports.h"
#include "gst/gstsalesdocument.h"
#include "gst/gstsalesreport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The print dialog answered with a PDF printer and the save dialog with a
// file, both in a scratch folder (or in ORVIQ_BENCH_PDF_DIR, kept there to
// compare the documents between builds); the pages are followed as the
// progress dialog would follow them; a choice of format is answered "PDF"
// and every message box OK.
class PdfPrinting : public Printing::Handler, public Printing::Progress, public Prompts::Handler
{
public:
    PdfPrinting()
    {
        Printing::setHandler(this);
        Printing::setProgress(this);
        Prompts::setHandler(this);
    }
    ~PdfPrinting() override
    {
        Prompts::setHandler(nullptr);
        Printing::setProgress(nullptr);
        Printing::setHandler(nullptr);
    }

    // The next document: its file and a fresh count of its pages.
    void start(const QString &fileName)
    {
        path = QDir(keep.isEmpty() ? dir.path() : keep).filePath(fileName);
        secondPageMs = -1;
        firstAskedMs = -1;
        pages = 1;
        clock.start();
    }

    bool print(QWidget *, const Printing::Job &job) override
    {
        Printing::Printer printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        Printing::configurePrinter(&printer, job);
        return Printing::render(&printer, job);
    }

    bool layingOut() override
    {
        if (firstAskedMs < 0)
            firstAskedMs = double(clock.nsecsElapsed()) / 1e6;
        return true;
    }

    bool nextPage(int page, int) override
    {
        if (secondPageMs < 0)
            secondPageMs = double(clock.nsecsElapsed()) / 1e6;
        pages = page;
        return true;
    }

    int answer(const Prompts::Request &request) override
    {
        if (auto *box = qobject_cast<QMessageBox *>(request.dialog)) {
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QStringLiteral("PDF"))
                    button->click();
            }
        }
        return QMessageBox::Ok;
    }
    QString answerPath(const Prompts::Request &) override { return path; }

    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("ORVIQ_BENCH_PDF_DIR");
    QString path;
    QElapsedTimer clock;
    double secondPageMs = -1;
    double firstAskedMs = -1;
    int pages = 0;
};

template<typename Page>
void timePrint(PdfPrinting &printing, const QString &name, const char *fillButton,
               const char *printButton, const char *pdfButton,
               const std::function<void(Page &)> &beforeFill = {})
{
    Page page;
    page.show();
    QApplication::processEvents();
    if (beforeFill)
        beforeFill(page);
    page.template findChild<QPushButton *>(QString::fromLatin1(fillButton))->click();
    QApplication::processEvents();
    const struct
    {
        const char *button;
        const char *what;
        const char *file;
    } outputs[] = {{printButton, "print", " print.pdf"}, {pdfButton, "PDF", " export.pdf"}};
    for (const auto &output : outputs) {
        auto *button = page.template findChild<QPushButton *>(QString::fromLatin1(output.button));
        const QString what = QString::fromLatin1(output.what);
        printing.start(name + QString::fromLatin1(output.file));
        const double ms = timeMs([&] { button->click(); });
        BenchTable::row(name, QStringLiteral("%1 (%2 pages)").arg(what).arg(printing.pages), ms);
        // From then on the progress dialog can be shown and cancelled.
        BenchTable::row(name, what + QStringLiteral(": progress first followed"), printing.firstAskedMs);
        BenchTable::row(name, what + QStringLiteral(": first page printed"), printing.secondPageMs);
    }
}

} // namespace

static BenchRegistrar printsCase(QStringLiteral("gst-prints"), [] {
    PdfPrinting printing;
    timePrint<GSTR1Report>(printing, QStringLiteral("GSTR-1"), "btnGenerate", "btnPrintReport", "btnExport");
    timePrint<GstReports>(printing, QStringLiteral("GST audit"), "btnAudit", "btnPrint", "btnPdf");
});

// A long register laid out on the paint rectangle in points: the GST sales
// register of the book's last financial year, printed and exported.
static BenchRegistrar registerPrintsCase(QStringLiteral("gst-register-prints"), [] {
    PdfPrinting printing;
    timePrint<GstSalesReport>(printing, QStringLiteral("GST sales register, financial year"), "btnFetchReport",
                              "btnPrint", "btnPdf", [](GstSalesReport &page) {
                                  page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))
                                      ->setDate(financialYearStart(Clock::today()));
                              });
});

// The GST sales register of the whole book cut to about 40, 400 and 1,600
// pages and written as a PDF: the time of a long document against its pages.
static BenchRegistrar registerLengthsCase(QStringLiteral("gst-register-lengths"), [] {
    const QString name = QStringLiteral("GST sales register by length");
    GstSalesReport page;
    page.show();
    QApplication::processEvents();
    page.findChild<QDateEdit *>(QStringLiteral("dateFrom"))->setDate(QDate(2000, 1, 1));
    page.findChild<QPushButton *>(QStringLiteral("btnFetchReport"))->click();
    QApplication::processEvents();
    const GstSalesSheet whole = page.sheet();
    const CompanyDetails company = loadCompanyDetails();
    constexpr int kRowsAPage = 33; // as the register's pages hold them
    PdfPrinting printing;
    for (const int pages : {40, 400, 1600}) {
        GstSalesSheet sheet = whole;
        sheet.rows = whole.rows.mid(0, pages * kRowsAPage);
        const QString html = gstSalesReportHtml(sheet, company, Clock::now());
        printing.start(QStringLiteral("register %1 pages.pdf").arg(pages));
        bool written = false;
        const double ms = timeMs([&] {
            QString error;
            written = writePdfFile(printing.path, gstSalesJob(html, QString()), &error);
        });
        const QString what = QStringLiteral("PDF, about %1 pages (%2)").arg(pages).arg(printing.pages);
        BenchTable::row(name, written ? what : what + QStringLiteral(", not written"), ms);
        BenchTable::row(name, what + QStringLiteral(": first page printed"), printing.secondPageMs);
    }
});
