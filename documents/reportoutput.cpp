/*
 * Takes a report to the printer, to a PDF file or to an .xls file made of its HTML. Both exports
 * run the same course: ask for a path, apply the suffix rule, write the file, then let finish turn
 * the result into a message box and an OutputResult. The writing steps show no message of their
 * own and hand back a reason text instead, so a page with its own flow can call them directly.
 */
#include "reportoutput.h"

#include "core/filewriter.h"
#include "core/prompts.h"
#include "documents/sheetcells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

namespace {

const QString kPdfFailureTitle = QStringLiteral("PDF Export");
const QString kPdfFailureText = QStringLiteral("Unable to create the PDF file:\n%1");
const QString kExcelFailureTitle = QStringLiteral("Excel Export");
const QString kExcelFailureText = QStringLiteral("Unable to create the Excel file:\n%1");

// Title and text fall back to the defaults separately, so a page may set just one of them. The
// placeholder is filled with replace, which leaves a text without %1 as it is.
OutputResult finish(QWidget *parent, bool ok, const QString &error, const QString &path,
                    const FileOutput &output, const QString &defaultTitle,
                    const QString &defaultText)
{
    if (!ok) {
        const QString title = output.failureTitle.isEmpty() ? defaultTitle : output.failureTitle;
        const QString text = output.failureText.isEmpty() ? defaultText : output.failureText;
        Prompts::critical(parent, title, QString(text).replace(QLatin1String("%1"), error));
        return OutputResult::Failed;
    }
    // One filled field is enough to show the box; with both empty a successful export ends
    // silently.
    if (!output.successTitle.isEmpty() || !output.successText.isEmpty())
        Prompts::information(parent, output.successTitle,
                             QString(output.successText).replace(QLatin1String("%1"), path));
    return OutputResult::Written;
}

} // namespace

QString applySuffix(const QString &path, SuffixRule rule, const QString &suffix)
{
    // With ".pdf", "Sales.PDF" stays as it is and "sales.v2" becomes "sales.v2.pdf".
    if (rule == SuffixRule::Append && !suffix.isEmpty()
        && !path.endsWith(suffix, Qt::CaseInsensitive))
        return path + suffix;
    return path;
}

bool writePdfFile(const QString &path, const Printing::Job &job, QString *error, bool *stopped)
{
    // The local string stands in when the caller passes no error, so the steps below can write
    // through why without a check.
    QString reason;
    QString *why = error ? error : &reason;
    if (stopped)
        *stopped = false;
    const QFileInfo target(path);
    // Printed beside the target first, so a failed print never touches a file
    // that was there.
    QTemporaryFile scratch(target.absoluteDir().filePath(QStringLiteral(".orviq_pdf_XXXXXX")));
    if (!scratch.open()) {
        *why = scratch.errorString();
        return false;
    }
    // Closing keeps the file and its name for the printer to write to; the scratch object deletes
    // it on every return.
    scratch.close();

    Printing::Printer printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(scratch.fileName());
    Printing::configurePrinter(&printer, job);
    if (!Printing::render(&printer, job)) {
        // The scratch file goes with the unfinished pages.
        if (stopped)
            *stopped = true;
        *why = QStringLiteral("The PDF was stopped before its last page.");
        return false;
    }
    if (printer.printerState() == QPrinter::Error) {
        *why = QStringLiteral("The PDF could not be printed.");
        return false;
    }

    QFile printed(scratch.fileName());
    if (!printed.open(QIODevice::ReadOnly)) {
        *why = printed.errorString();
        return false;
    }
    const QByteArray bytes = printed.readAll();
    printed.close();
    // A print that reported no error may still have left nothing usable, so the content must begin
    // as a PDF does before the target is replaced.
    if (bytes.isEmpty() || !bytes.startsWith("%PDF")) {
        *why = QStringLiteral("The PDF file is empty.");
        return false;
    }
    return FileWriter::writeFile(path, bytes, why);
}

bool writeTextFile(const QString &path, const QString &text, QString *error)
{
    return FileWriter::writeFile(path, text.toUtf8(), error);
}

bool printReport(QWidget *parent, const Printing::Job &job)
{
    return Printing::print(parent, job);
}

OutputResult exportPdf(QWidget *parent, const Printing::Job &job, FileOutput output)
{
    QString path = Prompts::getSaveFileName(parent, output.caption, output.defaultName, output.filter);
    if (path.isEmpty())
        return OutputResult::Cancelled;
    path = applySuffix(path, output.suffixRule, output.suffix);
    QString error;
    bool stopped = false;
    const bool ok = writePdfFile(path, job, &error, &stopped);
    // Must come before finish: a stopped print also returns false and would otherwise show the
    // failure box.
    if (stopped)
        return OutputResult::Cancelled;
    return finish(parent, ok, error, path, output, kPdfFailureTitle, kPdfFailureText);
}

OutputResult exportExcel(QWidget *parent, const QString &html, FileOutput output)
{
    QString path = Prompts::getSaveFileName(parent, output.caption, output.defaultName, output.filter);
    if (path.isEmpty())
        return OutputResult::Cancelled;
    path = applySuffix(path, output.suffixRule, output.suffix);
    QString error;
    const bool ok = writeTextFile(path, sheetHtml(html), &error);
    return finish(parent, ok, error, path, output, kExcelFailureTitle, kExcelFailureText);
}
