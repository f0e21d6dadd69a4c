#ifndef REPORTOUTPUT_H
#define REPORTOUTPUT_H

#include "core/printing.h"

#include <QString>

class QWidget;

// The three outputs of a report page: the printer, a PDF file and an .xls
// file holding the report's HTML. Each page gives its own texts and set-up.

enum class OutputResult { Cancelled, Written, Failed };

// Suffix rule for a chosen path: used unchanged, or the suffix appended
// unless the name already ends with it in any letter case.
enum class SuffixRule { Unchanged, Append };

struct FileOutput
{
    QString caption;     // save dialog caption
    QString defaultName; // proposed file name, no folder unless given
    QString filter;      // save dialog filter
    SuffixRule suffixRule = SuffixRule::Unchanged;
    QString suffix;      // ".pdf" / ".xls" for SuffixRule::Append
    QString successTitle;
    QString successText;  // %1, when present, is the path written
    QString failureTitle; // critical box; %1 of failureText is the reason
    QString failureText;
};

// The print dialog for the job; true when printed, false when cancelled.
bool printReport(QWidget *parent, const Printing::Job &job);

// Asks for a file and writes the job as a PDF: printed into a temporary file
// beside the target and put in place only when the printer ended without an
// error and wrote a PDF. Success is shown only then; otherwise the critical
// failure box (by default "PDF Export" / "Unable to create the PDF file:\n%1").
// Stopped part-way from the progress dialog, it writes nothing and shows
// nothing (Cancelled).
OutputResult exportPdf(QWidget *parent, const Printing::Job &job, FileOutput output);

// Asks for a file and writes the HTML, as a spreadsheet's cells (sheetHtml),
// into it as UTF-8 without a byte-order mark, whole, then in place (by default "Excel Export" /
// "Unable to create the Excel file:\n%1" on failure).
OutputResult exportExcel(QWidget *parent, const QString &html, FileOutput output);

// The steps without dialogs, for pages with their own flow and for tests.
QString applySuffix(const QString &path, SuffixRule rule, const QString &suffix);
// False with *stopped set when the user stopped the print: nothing written.
bool writePdfFile(const QString &path, const Printing::Job &job, QString *error,
                  bool *stopped = nullptr);
bool writeTextFile(const QString &path, const QString &text, QString *error);

#endif // REPORTOUTPUT_H
