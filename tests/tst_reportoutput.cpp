/*
 * Runs the report exports (PDF, Excel, CSV) and the print path, and checks what is left on disk
 * together with what the user was told. Scripted prompts supply the chosen path and record the
 * messages, while progress objects register themselves with Printing and answer its questions
 * during a job. The failure and cancel cases look at the folder too, so that an earlier file
 * survives and no scratch file stays behind. The last test prints the same HTML through
 * Printing::render() and through QTextDocument::print() and compares the two PDFs byte for byte.
 */
#include "documents/csvexport.h"
#include "documents/reportoutput.h"
#include "documents/sheetcells.h"
#include "support/testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTextDocument>
#include <QtTest>

#include <atomic>

class ReportOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void suffixRule_data();
    void suffixRule();
    void pdfWrittenAndReported();
    void pdfFailureNeverReportsSuccess();
    void pdfCancelWritesNothing();
    void pdfStoppedPartWayWritesNothing_data();
    void pdfStoppedPartWayWritesNothing();
    void progressFollowsTheLayout_data();
    void progressFollowsTheLayout();
    void excelIsTheHtmlReplacingAnOlderFile();
    void excelFailure();
    void failingDiskNeverReportsSuccess_data();
    void failingDiskNeverReportsSuccess();
    void printReachesThePrintLayer();
    void pagesAsQtPrintsThem_data();
    void pagesAsQtPrintsThem();

private:
    // Leaves the page size and the margin unit at the defaults of Printing::Job;
    // printReachesThePrintLayer() relies on those being A4 and millimetres.
    static Printing::Job job(const QString &html)
    {
        Printing::Job j;
        j.html = html;
        j.dialogTitle = QStringLiteral("Print Report");
        j.orientation = QPageLayout::Landscape;
        j.margins = QMarginsF(8, 8, 8, 8);
        return j;
    }
    // The suffix rule is left at its default, so a test that wants ".pdf" added must set both
    // suffixRule and suffix.
    static FileOutput pdfOutput()
    {
        FileOutput o;
        o.caption = QStringLiteral("Export as PDF");
        o.defaultName = QStringLiteral("Report.pdf");
        o.filter = QStringLiteral("PDF Files (*.pdf)");
        o.successTitle = QStringLiteral("PDF Export");
        o.successText = QStringLiteral("Report exported successfully.");
        return o;
    }
};

void ReportOutputTest::suffixRule_data()
{
    QTest::addColumn<QString>("path");
    // The enum travels as an int, which QtTest can store without a registered metatype, and is
    // cast back in the test.
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("result");
    QTest::newRow("unchanged") << "/x/report" << int(SuffixRule::Unchanged) << "/x/report";
    QTest::newRow("appended") << "/x/report" << int(SuffixRule::Append) << "/x/report.pdf";
    QTest::newRow("present") << "/x/report.pdf" << int(SuffixRule::Append) << "/x/report.pdf";
    // The suffix is recognised whatever its case, so ".PDF" does not become ".PDF.pdf".
    QTest::newRow("present upper case") << "/x/report.PDF" << int(SuffixRule::Append) << "/x/report.PDF";
}

void ReportOutputTest::suffixRule()
{
    QFETCH(QString, path);
    QFETCH(int, rule);
    QFETCH(QString, result);
    QCOMPARE(applySuffix(path, SuffixRule(rule), QStringLiteral(".pdf")), result);
}

void ReportOutputTest::pdfWrittenAndReported()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("report"));
    // The queued path has no suffix; finding the file under "report.pdf" below shows that the
    // suffix was applied before writing.
    prompts.paths << path;
    FileOutput out = pdfOutput();
    out.suffixRule = SuffixRule::Append;
    out.suffix = QStringLiteral(".pdf");
    QCOMPARE(exportPdf(nullptr, job(QStringLiteral("<h1>\u20B9 1,250.00</h1>")), out),
             OutputResult::Written);
    QFile file(path + QStringLiteral(".pdf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    QCOMPARE(prompts.count(Prompts::Kind::Information), 1);
    QVERIFY(prompts.sawText(QStringLiteral("Report exported successfully.")));
    // Only the PDF is left in the folder: the scratch file is gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void ReportOutputTest::pdfFailureNeverReportsSuccess()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    // The parent folders do not exist and the export is expected not to create them, so opening
    // the file fails.
    prompts.paths << dir.filePath(QStringLiteral("missing/folder/report.pdf"));
    QCOMPARE(exportPdf(nullptr, job(QStringLiteral("<p>x</p>")), pdfOutput()), OutputResult::Failed);
    QCOMPARE(prompts.count(Prompts::Kind::Information), 0);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("PDF Export"));
    // Only the fixed first line is compared, because the reason after the line break depends on
    // the system.
    QVERIFY(prompts.last().text.startsWith(QStringLiteral("Unable to create the PDF file:\n")));
}

void ReportOutputTest::pdfCancelWritesNothing()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts; // no path queued: the dialog is cancelled
    QCOMPARE(exportPdf(nullptr, job(QStringLiteral("<p>x</p>")), pdfOutput()), OutputResult::Cancelled);
    // The save dialog was really asked once, so the result comes from cancelling it and not from
    // an earlier exit.
    QCOMPARE(prompts.count(Prompts::Kind::SaveFile), 1);
    QCOMPARE(prompts.count(Prompts::Kind::Information), 0);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

namespace {

// Answers for the progress dialog: stops the job before page `stopAt`
// (never for 0; 1 while the pages are laid out) and keeps the pages it was
// told of.
class PageProgress : public Printing::Progress
{
public:
    // Registers itself for as long as it lives, so it must be created before the job starts. There
    // is one global slot: a second progress would replace this one, and the destructor of either
    // empties it.
    explicit PageProgress(int stopAt)
        : stopAt(stopAt)
    {
        Printing::setProgress(this);
    }
    ~PageProgress() override { Printing::setProgress(nullptr); }

    // Page 1 is not announced through nextPage(), so stopAt 1 has to be answered here. With 2 or
    // more the layout may go on and the stop comes from nextPage().
    bool layingOut() override
    {
        if (!pages.isEmpty())
            toldOfLayoutAfterAPage = true;
        ++layoutAsks;
        return stopAt != 1;
    }

    // The page is noted before the answer is given, so after a stop the last entry equals stopAt:
    // stopAt 3 leaves 2 and 3 in the list.
    bool nextPage(int page, int pageCount) override
    {
        pages << page;
        count = pageCount;
        return page != stopAt;
    }

    int stopAt;
    QList<int> pages;
    // Stays at -1 until a page is announced, which no real page count can match.
    int count = -1;
    int layoutAsks = 0;
    bool toldOfLayoutAfterAPage = false;
};

} // namespace

void ReportOutputTest::pdfStoppedPartWayWritesNothing_data()
{
    QTest::addColumn<bool>("inPoints");
    QTest::addColumn<bool>("longTable"); // laid out a piece at a time
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<bool>("plainRows"); // a ruled table whose rows the print lays out
    // Seven rows for each of the two layouts and two more for plain rows below make 16 cases.
    for (const bool inPoints : {false, true}) {
        const char *layout = inPoints ? "laid out in points" : "the document's own pages";
        QTest::addRow("%s, stopped while laid out", layout) << inPoints << false << 1 << false;
        QTest::addRow("%s, stopped before page 2", layout) << inPoints << false << 2 << false;
        QTest::addRow("%s, stopped before page 3", layout) << inPoints << false << 3 << false;
        QTest::addRow("%s, run to the end", layout) << inPoints << false << 0 << false;
        QTest::addRow("%s, long table stopped while laid out", layout) << inPoints << true << 1 << false;
        // Page 12 must exist for this stop to happen, so the 600 rows built in the test have to
        // fill at least that many pages.
        QTest::addRow("%s, long table stopped in a later piece", layout) << inPoints << true << 12 << false;
        QTest::addRow("%s, long table run to the end", layout) << inPoints << true << 0 << false;
    }
    // Its plain rows laid out by the print after its first pieces.
    QTest::addRow("plain rows stopped in a later piece") << true << true << 14 << true;
    QTest::addRow("plain rows run to the end") << true << true << 0 << true;
}

// A long export stopped from its progress dialog leaves the folder as it
// was, the earlier file included, and says nothing; one run to its end is
// written and was followed page by page.
void ReportOutputTest::pdfStoppedPartWayWritesNothing()
{
    QFETCH(bool, inPoints);
    QFETCH(bool, longTable);
    QFETCH(int, stopAt);
    QFETCH(bool, plainRows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // Known content in the target file: after a stop it must be unchanged, and after a full run it
    // must have given way to a PDF.
    const QByteArray earlier("the report of last month");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
    }
    ScriptedPrompts prompts;
    prompts.paths << path;
    // Not handed to exportPdf(); the print layer finds it through Printing::setProgress(), which
    // its constructor calls.
    PageProgress progress(stopAt);
    // The first argument puts the border style in front of the table for plain rows and nothing
    // otherwise; the second is the repeated row, 900 times for plain rows and 600 for the others.
    // The short case is 300 paragraphs without a table.
    Printing::Job report = job(
        longTable ? QStringLiteral("%1<table><thead><tr><th>Invoice</th><th>Amount</th></tr></thead>%2</table>")
                        .arg(plainRows ? QStringLiteral("<html><head><style>table{border-collapse:collapse;}"
                                                        "td,th{border:1px solid #999;}</style></head><body>")
                                       : QString())
                        .arg(QStringLiteral("<tr><td>INV-2026-0001</td><td>\u20B9 1,250.00</td></tr>")
                                 .repeated(plainRows ? 900 : 600))
                  : QStringLiteral("<p>INV-2026-0001 \u20B9 1,250.00</p>").repeated(300));
    report.pageSizeFromPaintRect = inPoints;
    // The ruled grid and the print's own row layout are switched on together, and the style above
    // gives the table the matching collapsed one pixel borders.
    report.drawTableGrid = plainRows;
    report.layOutPlainRows = plainRows;

    const OutputResult result = exportPdf(nullptr, report, pdfOutput());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Holds after a stop as well as after a full run: a scratch file left beside the report,
    // hidden or not, would lengthen the list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
    // Asked first while the pages are laid out, never after a page.
    QVERIFY(progress.layoutAsks > 0);
    QVERIFY(!progress.toldOfLayoutAfterAPage);
    if (stopAt > 0) {
        QCOMPARE(result, OutputResult::Cancelled);
        QCOMPARE(bytes, earlier);
        QCOMPARE(prompts.count(Prompts::Kind::Information), 0);
        // A stop during the layout comes before a page is announced. A later stop ends the list at
        // the refused page, so stopAt 12 leaves 12 as its last entry.
        if (stopAt == 1)
            QVERIFY(progress.pages.isEmpty());
        else
            QCOMPARE(progress.pages.last(), stopAt);
    } else {
        QCOMPARE(result, OutputResult::Written);
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(prompts.count(Prompts::Kind::Information), 1);
        // Page 1 is not announced, so two entries mean a document of at least three pages.
        QVERIFY(progress.pages.size() >= 2);
        // Told of every page after the first, in order, with the count.
        for (int i = 0; i < progress.pages.size(); ++i)
            QCOMPARE(progress.pages.at(i), i + 2);
        // The count given with the last page must be that page's own number: in a document of five
        // pages the list is 2, 3, 4, 5 and the count is 5.
        QCOMPARE(progress.count, progress.pages.last());
    }
}

namespace {

// A PDF printer that notes when the document's layout measures it from
// another thread than the one printing.
class WatchedPrinter : public Printing::Printer
{
public:
    WatchedPrinter()
        : Printing::Printer(QPrinter::HighResolution)
    {
    }
    // Mutable because metric() is const, and atomic because the layout thread sets it while the
    // printing thread polls it. Once set it is not cleared.
    mutable std::atomic<bool> measuredAside{false};

protected:
    // Qt asks the paint device for its metrics while it lays text out on it, so a call from a
    // foreign thread shows that the layout runs there.
    int metric(PaintDeviceMetric metric) const override
    {
        if (QThread::currentThread() != thread)
            measuredAside = true;
        return Printing::Printer::metric(metric);
    }

private:
    // The thread that constructs the printer counts as the printing one, so the printer must be
    // created on the thread that calls render().
    QThread *const thread = QThread::currentThread();
};

// Answers the progress only once the layout is seen running on another
// thread (so the dialog can appear and be cancelled before the layout ends).
class LayoutWatch : public Printing::Progress
{
public:
    // Keeps a reference to the printer, which therefore has to be created first and outlive this
    // object.
    LayoutWatch(const WatchedPrinter &printer, bool stop, int answerAfterMs)
        : printer(printer)
        , stop(stop)
        , answerAfterMs(answerAfterMs)
    {
        Printing::setProgress(this);
    }
    ~LayoutWatch() override { Printing::setProgress(nullptr); }

    bool layingOut() override
    {
        QElapsedTimer waited;
        waited.start();
        // Gives up after 20 seconds, so a layout that stays on the printing thread ends in a
        // failed check on askedWhileLaidOut and not in a hang.
        while (!printer.measuredAside && waited.elapsed() < 20000)
            QThread::msleep(1);
        // Stays true once set. The wait is over at once on later questions, because measuredAside
        // stays set as well, but the delay that follows applies to each of them.
        askedWhileLaidOut = askedWhileLaidOut || printer.measuredAside;
        QThread::msleep(answerAfterMs);
        return !stop;
    }
    // Lets the pages run and only counts them, so a stop in this test can come from the layout
    // question alone.
    bool nextPage(int, int) override
    {
        ++pagesTold;
        return true;
    }

    const WatchedPrinter &printer;
    const bool stop;
    const int answerAfterMs;
    bool askedWhileLaidOut = false;
    int pagesTold = 0;
};

} // namespace

void ReportOutputTest::progressFollowsTheLayout_data()
{
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("answerAfterMs");
    // Answered at once, so the refusal can arrive while the layout is still working.
    QTest::newRow("cancelled while laid out") << true << 0;
    // Asked while the layout ran, answered once it has long ended.
    QTest::newRow("cancelled, answered after the layout") << true << 1000;
    QTest::newRow("let run") << false << 0;
}

// A long document is laid out away from the printing thread, so its
// progress is asked while the layout runs; cancelled then, the printer is
// never started and no file is written.
void ReportOutputTest::progressFollowsTheLayout()
{
    QFETCH(bool, stop);
    QFETCH(int, answerAfterMs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.pdf"));
    // Declared before the watch, so it is destroyed after it and the reference held there stays
    // valid.
    WatchedPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    LayoutWatch watch(printer, stop, answerAfterMs);
    Printing::Job report = job(QStringLiteral("<p>INV-2026-0001 \u20B9 1,250.00</p>").repeated(300));

    // render() is called directly, without a save dialog, and returns false when the progress
    // refuses.
    QCOMPARE(Printing::render(&printer, report), !stop);
    QVERIFY(watch.askedWhileLaidOut);
    // The printer would create its file on starting, so a missing file shows that it was not
    // started.
    QCOMPARE(QFile::exists(path), !stop);
    // Pages are told from the second on, so the run that is let through needs a document of more
    // than one page.
    QCOMPARE(watch.pagesTold > 0, !stop);
}

void ReportOutputTest::excelIsTheHtmlReplacingAnOlderFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xls"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new content, so writing over it without cutting it off would leave a
        // tail of x and fail the comparison below.
        old.write(QByteArray(5000, 'x'));
    }
    ScriptedPrompts prompts;
    prompts.paths << path;
    FileOutput out;
    out.successTitle = QStringLiteral("Excel Export");
    out.successText = QStringLiteral("Done");
    const QString html = QStringLiteral("<!DOCTYPE html><td>\u20B9 12.50</td>");
    QCOMPARE(exportExcel(nullptr, html, out), OutputResult::Written);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Written as spreadsheet cells: the unmarked cell is text.
    QCOMPARE(file.readAll(), sheetHtml(html).toUtf8());
    // The check above uses sheetHtml() on both sides and would hold for whatever it returns; this
    // one pins its actual result, with the text format added to the cell.
    QCOMPARE(sheetHtml(html), QStringLiteral("<!DOCTYPE html><td style='mso-number-format:\"\\@\"' "
                                             "sdnum='1033;0;@'>\u20B9 12.50</td>"));
    QVERIFY(prompts.sawTitle(QStringLiteral("Excel Export")));
}

void ReportOutputTest::excelFailure()
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    prompts.paths << dir.filePath(QStringLiteral("missing/report.xls"));
    // An empty FileOutput goes in, so the title expected below is not one this test has set.
    QCOMPARE(exportExcel(nullptr, QStringLiteral("<p/>"), FileOutput()), OutputResult::Failed);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Excel Export"));
    QVERIFY(prompts.last().text.startsWith(QStringLiteral("Unable to create the Excel file:\n")));
}

void ReportOutputTest::failingDiskNeverReportsSuccess_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("reason");
    const QString full = QStringLiteral("No space left on device");
    const QString cut = QStringLiteral("reached the disk.");
    // Three kinds of file with four failing steps each make 12 rows.
    for (const char *kind : {"csv", "xls", "pdf"}) {
        QTest::addRow("%s, write refused", kind) << kind << int(FailingFileDevice::Write) << full;
        // No system error goes with this case, since the write claims to have succeeded, so a
        // different ending is expected.
        QTest::addRow("%s, short write reported whole", kind)
            << kind << int(FailingFileDevice::SilentShort) << cut;
        QTest::addRow("%s, flush fails", kind) << kind << int(FailingFileDevice::Flush) << full;
        QTest::addRow("%s, rename fails", kind) << kind << int(FailingFileDevice::Rename) << full;
    }
}

// An export on a full disk: the earlier file stays, the reason is the
// system's, and no success is shown.
void ReportOutputTest::failingDiskNeverReportsSuccess()
{
    QFETCH(QString, kind);
    QFETCH(int, step);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("report." + kind);
    const QByteArray earlier("the report of last month");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
    }
    ScriptedPrompts prompts;
    prompts.paths << path;
    // Created after the earlier file is written, so the failure strikes the export and not the
    // preparation. It stays in force until the test ends.
    FailingFileDevice device{FailingFileDevice::Step(step)};

    QString error;
    // The CSV writer takes the path directly and returns its reason through a pointer, so neither
    // the queued path nor a prompt plays a part here.
    if (kind == "csv") {
        QVERIFY(!writeCsvFile(path, {csvRow({"INV-2026-0001", "1250.00"})}, &error));
    } else {
        FileOutput out;
        out.successTitle = QStringLiteral("Export");
        out.successText = QStringLiteral("Done");
        const OutputResult result = kind == "xls"
            ? exportExcel(nullptr, QStringLiteral("<td>\u20B9 12.50</td>"), out)
            : exportPdf(nullptr, job(QStringLiteral("<p>\u20B9 12.50</p>")), out);
        QCOMPARE(result, OutputResult::Failed);
        QCOMPARE(prompts.count(Prompts::Kind::Information), 0);
        QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
        // Drops everything up to the first line break, the fixed sentence, and keeps the reason,
        // so it can be compared in the same way as the CSV error.
        error = prompts.last().text.section(QLatin1Char('\n'), 1);
    }
    // Shows that the device's failure was really reached; an export failing earlier for some other
    // cause would not count.
    QVERIFY(device.failures > 0);
    QVERIFY2(error.endsWith(reason), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    // The failed export must also take its scratch file away, leaving just the earlier report.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report." + kind});
}

void ReportOutputTest::printReachesThePrintLayer()
{
    ScriptedPrinting printing;
    QVERIFY(printReport(nullptr, job(QStringLiteral("<p>report</p>"))));
    QCOMPARE(printing.printed.size(), 1);
    const Printing::Job &seen = printing.printed.first();
    QCOMPARE(seen.html, QStringLiteral("<p>report</p>"));
    // The size here and the unit below are not set by job(), so these two checks pin the defaults
    // of Printing::Job.
    QCOMPARE(seen.pageSize, QPageSize::A4);
    QCOMPARE(seen.orientation, QPageLayout::Landscape);
    QCOMPARE(seen.margins, QMarginsF(8, 8, 8, 8));
    QCOMPARE(seen.unit, QPageLayout::Millimeter);
    QCOMPARE(seen.dialogTitle, QStringLiteral("Print Report"));

    // A refused print is still asked for but not printed, hence two entries in asked and one in
    // printed.
    printing.accept = false;
    QVERIFY(!printReport(nullptr, job(QStringLiteral("<p>again</p>"))));
    QCOMPARE(printing.printed.size(), 1);
    QCOMPARE(printing.asked.size(), 2);
}

namespace {

// A PDF printer on `path` with the paper set up as the case asks.
void setUpPdf(QPrinter *printer, const QString &path, int orientation, double marginMm, int fromPage,
              int toPage)
{
    // Used for both printers of a comparison, so a difference between the files can only come from
    // the printing itself.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Orientation(orientation));
    // Set last, so that the margins apply to the final paper size and orientation.
    printer->setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    // A fromPage of 0 leaves the range unset, which prints the whole document.
    if (fromPage > 0)
        printer->setFromTo(fromPage, toPage);
}

// The file's bytes less its creation time, the only part that differs
// between two prints of the same pages.
QByteArray pdfBytes(const QString &path)
{
    QFile file(path);
    // Two unreadable files would both give an empty array and compare equal, so the caller checks
    // for the PDF header first.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    // Cuts from the key through its closing bracket: with the key at 100 and the bracket at 140,
    // 41 bytes go.
    const int at = bytes.indexOf("/CreationDate (");
    if (at >= 0)
        bytes.remove(at, bytes.indexOf(')', at) - at + 1);
    return bytes;
}

} // namespace

void ReportOutputTest::pagesAsQtPrintsThem_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("marginMm");
    QTest::addColumn<qreal>("documentMargin");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<bool>("inPoints");

    // A register as the GST documents print it: a heading, a long table
    // with collapsed borders and a header row repeated on every page,
    // shaded header cells, a closing line.
    QString rows;
    // The day runs from 01 to 28 and wraps, so row 27 has day 28 and row 28 has day 01. Each
    // seventh row has a longer party text, and the amounts grow from 1375.50 to 220000.50, so the
    // cells differ in width.
    for (int i = 1; i <= 160; ++i)
        rows += QStringLiteral("<tr><td class='c'>%1-03-2026</td><td>INV-%2</td><td>Sharma Traders %3</td>"
                               "<td class='r'>\u20B9 %4.50</td></tr>")
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(i % 7 == 0 ? QStringLiteral("and Sons, Main Bazaar Road, Kanpur") : QString())
                    .arg(i * 1375);
    const QString reg = QStringLiteral(
        "<html><head><style>body{font-family:'Segoe UI',Arial;font-size:9pt;}"
        "table{width:100%;border-collapse:collapse;}th,td{border:1px solid #9aa4b2;padding:5px;}"
        "th{background:#edf2f7;}.r{text-align:right;}.c{text-align:center;}</style></head><body>"
        "<h1>GSTR-1 SALES REPORT</h1><table><thead><tr><th>Date</th><th>Invoice No</th><th>Party</th>"
        "<th>Amount</th></tr></thead>") + rows + QStringLiteral("</table><p>Generated by Orvi-Q</p></body></html>");
    const QString text = QStringLiteral("<p>INV-2026-0001 \u20B9 1,250.00</p>").repeated(200);

    QTest::newRow("register, landscape") << reg << int(QPageLayout::Landscape) << 10.0 << qreal(12) << 0 << 0
                                         << false;
    QTest::newRow("register, portrait") << reg << int(QPageLayout::Portrait) << 20.0 << qreal(24) << 0 << 0
                                        << false;
    // Paper without margins gets Qt's 2 mm.
    QTest::newRow("register, paper without margins") << reg << int(QPageLayout::Landscape) << 0.0 << qreal(0)
                                                     << 0 << 0 << false;
    // Two chosen pages are the fewest that pass the test's check for more than one page, and the
    // register must have at least three.
    QTest::newRow("register, pages 2 to 3 chosen") << reg << int(QPageLayout::Landscape) << 10.0 << qreal(12)
                                                   << 2 << 3 << false;
    QTest::newRow("plain text over pages") << text << int(QPageLayout::Portrait) << 8.0 << qreal(4) << 0 << 0
                                           << false;
    // Laid out on the paint rectangle in points, as the sales registers and
    // the P&L print.
    QTest::newRow("register in points, landscape") << reg << int(QPageLayout::Landscape) << 8.0 << qreal(0) << 0
                                                   << 0 << true;
    QTest::newRow("register in points, portrait") << reg << int(QPageLayout::Portrait) << 20.0 << qreal(12) << 0
                                                  << 0 << true;
    QTest::newRow("register in points, pages 2 to 3 chosen") << reg << int(QPageLayout::Landscape) << 8.0
                                                             << qreal(0) << 2 << 3 << true;
    QTest::newRow("plain text in points") << text << int(QPageLayout::Portrait) << 8.0 << qreal(4) << 0 << 0
                                          << true;
}

// A document is printed page for page and stroke for stroke as Qt's own
// print would print it: without a page size, or laid out on the paint
// rectangle in points; same page breaks, margins, page numbers and pages
// chosen.
void ReportOutputTest::pagesAsQtPrintsThem()
{
    QFETCH(QString, html);
    QFETCH(int, orientation);
    QFETCH(double, marginMm);
    QFETCH(qreal, documentMargin);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(bool, inPoints);

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const QString qts = dir.filePath(QStringLiteral("qt.pdf"));
    {
        Printing::Printer printer(QPrinter::HighResolution);
        setUpPdf(&printer, ours, orientation, marginMm, fromPage, toPage);
        Printing::Job job;
        job.html = html;
        // The job gets the margin as it stands, while the Qt side below has to raise it by hand
        // for the layout in points: 0 becomes 2 and 12 stays 12.
        job.documentMargin = documentMargin;
        job.pageSizeFromPaintRect = inPoints;
        QVERIFY(Printing::render(&printer, job));
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(&printer, qts, orientation, marginMm, fromPage, toPage);
        QTextDocument document;
        // On the paint rectangle a document stays 2 points inside it.
        document.setDocumentMargin(inPoints ? qMax(documentMargin, qreal(2)) : documentMargin);
        document.setHtml(html);
        // Nothing is painted on this image; it only lends the layout its resolution. The layout
        // keeps a pointer to it, so it must live until print() has returned.
        QImage points(1, 1, QImage::Format_ARGB32);
        if (inPoints) {
            // Laid out at 72 dpi on the page less its margins.
            points.setDotsPerMeterX(qRound(72 / 0.0254));
            // 72 / 0.0254 is 2834.6, rounded to 2835 dots per metre, which Qt turns back into 72
            // dpi. One layout unit is then one point.
            points.setDotsPerMeterY(qRound(72 / 0.0254));
            document.documentLayout()->setPaintDevice(&points);
            // With a page size set, print() keeps the document's own pages and scales them to the
            // paper; without one it lays out a copy for the printer itself.
            document.setPageSize(printer.pageLayout().paintRect(QPageLayout::Point).size());
        }
        document.print(&printer);
    }
    const QByteArray expected = pdfBytes(qts);
    // Rules out an empty or unreadable file, for which the comparison at the end would prove
    // nothing.
    QVERIFY(expected.startsWith("%PDF"));
    // Several pages, so page breaks and page numbers are compared.
    QVERIFY(expected.count("/Type /Page\n") > 1);
    QCOMPARE(pdfBytes(ours), expected);
}

QTEST_MAIN(ReportOutputTest)
#include "tst_reportoutput.moc"
