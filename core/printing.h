#ifndef PRINTING_H
#define PRINTING_H

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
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
};

class Handler
{
public:
    virtual ~Handler() = default;
    // The print dialog for the job: true when the user printed.
    virtual bool print(QWidget *parent, const Job &job) = 0;
};

void setHandler(Handler *handler);

// Page size, orientation and margins of the job on a printer.
void configurePrinter(QPrinter *printer, const Job &job);

// The job's set-up of a printer on either side of its print dialog.
void setUpBeforeDialog(QPrinter *printer, const Job &job);
void setUpAfterDialog(QPrinter *printer, const Job &job);

// Lays the job's HTML out in a rich-text document and prints it.
void render(QPrinter *printer, const Job &job);

// Prints the document laid out in points on the device's paint rectangle:
// the page is that rectangle measured in points, and text set in points
// keeps its size on paper.
void printInPoints(QTextDocument *document, QPagedPaintDevice *device);

// Shows the print dialog for a high-resolution printer set up for the job
// and prints on the chosen printer. False when the dialog was cancelled.
bool print(QWidget *parent, const Job &job);

} // namespace Printing

#endif // PRINTING_H
