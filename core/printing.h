#ifndef PRINTING_H
#define PRINTING_H

#include <QElapsedTimer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QProgressDialog;
class QTextDocument;
class QWidget;

// The print dialog and the printers, reached only through here so that a
// test can answer the dialog and see what would have been printed.
namespace Printing {

// One report as it goes to paper: its HTML and the page set-up.
struct Job
{
    QString html;
    QString dialogTitle; // the print dialog's window title
    bool setPage = true; // false: the printer's own paper and orientation stay
    bool setPaper = true; // false: only the orientation is set; the paper stays
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool setMargins = true; // false: the printer's own margins stay
    QMarginsF margins;      // in `unit`, on every side as given
    QPageLayout::Unit unit = QPageLayout::Millimeter;
    qreal documentMargin = 0;
    // Lay the document out on the printer's paint rectangle (the page less
    // its margins) instead of letting the document pick its own page size.
    bool pageSizeFromPaintRect = false;
    // Orientation and margins set after the print dialog, replacing what was
    // chosen there; before it otherwise, so that the dialog's choice stays.
    bool setUpAfterDialog = false;
    // The cell backgrounds and borders of the document's collapsed tables
    // drawn by the print rather than by the text layout (see TableGrid): the
    // same pages, sooner for long tables.
    bool drawTableGrid = false;
    // With the grid: a piece of the long table whose rows hold one line of
    // plain text a cell is laid out by the print in the places the text
    // layout gave an earlier piece like it: the same pages, sooner.
    bool layOutPlainRows = false;
};

class Handler
{
public:
    virtual ~Handler() = default;
    // The print dialog for the job: true when the user printed.
    virtual bool print(QWidget *parent, const Job &job) = 0;
};

void setHandler(Handler *handler);

// Told of each page as a job goes to paper or into a PDF, in place of the
// progress dialog, on the thread that started the job.
class Progress
{
public:
    virtual ~Progress() = default;
    // Page `page` (from 2) of `pages` comes next; pages is 0 when the
    // document does not tell its count. False stops the job there.
    virtual bool nextPage(int page, int pages) = 0;
    // The document is being read and laid out on another thread: asked as
    // it starts and then every tick until it ends. False stops the job
    // before its first page.
    virtual bool layingOut() { return true; }
};

// Null (the default): once a job has taken a second, a dialog follows its
// pages and its Cancel stops the job.
void setProgress(Progress *progress);

// A printer that follows the pages of a job and can stop it between them.
class Printer : public QPrinter
{
public:
    explicit Printer(PrinterMode mode = HighResolution);
    ~Printer() override;

    // A job starts: its clock runs from here, its page count is not known yet.
    void startJob();
    // The pages are laid out: their count (0 when not told).
    void setPageCount(int pages);
    bool newPage() override;
    // The user stopped the job part-way.
    bool stopped() const { return m_stopped; }

    // Runs `work` (reading, laying out and printing the document) on a
    // worker thread while this thread follows the job, so that the progress
    // dialog can appear and be cancelled before the first page. False when
    // the user stopped the job; `work` asks stopped() between its steps.
    bool runAside(const std::function<void()> &work);

private:
    struct Aside;

    bool goOn(int page);
    bool askAside(int page);
    // The dialog or the progress told how the job goes, on the thread that
    // started it.
    void follow();
    // Shows the dialog once the job has taken a second; false when there is
    // none to show.
    bool dialogDue();
    // The dialog tells the page being printed.
    void showPage(int page);

    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<Aside> m_aside; // while a job runs on a worker thread
    int m_page = 1;
    std::atomic<int> m_pages{0};
    std::atomic<bool> m_laidOut{false};
    std::atomic<bool> m_stopped{false};
};

// Page size, orientation and margins of the job on a printer.
void configurePrinter(QPrinter *printer, const Job &job);

// The job's set-up of a printer on either side of its print dialog.
void setUpBeforeDialog(QPrinter *printer, const Job &job);
void setUpAfterDialog(QPrinter *printer, const Job &job);

// Lays the job's HTML out in a rich-text document and prints it; a long
// table is laid out and printed some pages at a time, so a document's time
// grows with its pages alone, its first page comes early, and its page count
// is told once its last part is laid out. False when the user stopped it
// part-way: a printer's job is then aborted by the caller and a PDF is not
// to be kept.
bool render(Printer *printer, const Job &job);

// Prints the document laid out in points on the device's paint rectangle:
// the page is that rectangle measured in points, and text set in points
// keeps its size on paper.
void printInPoints(QTextDocument *document, QPagedPaintDevice *device);

// Shows the print dialog for a high-resolution printer set up for the job
// and prints on the chosen printer. False when the dialog was cancelled or
// the print stopped part-way (the job is then aborted).
bool print(QWidget *parent, const Job &job);

} // namespace Printing

#endif // PRINTING_H
