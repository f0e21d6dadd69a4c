#ifndef GSTR1DOCUMENT_H
#define GSTR1DOCUMENT_H

#include "core/printing.h"
#include "documents/companyheader.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The GSTR-1 register as the page shows it, taken back from its widgets:
// the outputs never query the figures again.
struct Gstr1Sheet
{
    QStringList headers;       // the table's seven header texts
    QVector<QStringList> rows; // every row's cell texts
    QString invoiceCount;      // the four card texts
    QString taxableTotal;
    QString taxTotal;
    QString invoiceTotal;
    QString monthText;         // as the period boxes show them
    QString yearText;
    int month = 1;             // 1 to 12
};

// The printed form, the PDF form and the .xls form of the register, with
// every page and header text escaped. On paper the register's header row
// heads each page it runs onto.
QString gstr1PrintHtml(const Gstr1Sheet &sheet, const CompanyHeader &header);
QString gstr1PdfHtml(const Gstr1Sheet &sheet, const CompanyHeader &header);
QString gstr1ExcelHtml(const Gstr1Sheet &sheet, const CompanyHeader &header);

// "OrviQ_GSTR1_" + year + "_" + the month in two digits.
QString gstr1FileBase(const QString &yearText, int month);

// Landscape, 10 mm on every side, document margin 12, set after the print
// dialog (replacing what was chosen there); the paper is the one chosen in
// the dialog (or the printer's default for the PDF).
Printing::Job gstr1Job(const QString &html, const QString &dialogTitle);

#endif // GSTR1DOCUMENT_H
