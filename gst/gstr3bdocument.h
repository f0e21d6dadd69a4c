#ifndef GSTR3BDOCUMENT_H
#define GSTR3BDOCUMENT_H

#include "core/printing.h"
#include "documents/companyheader.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The GSTR-3B summary as the page shows it, taken back from its table.
struct Gstr3bSheet
{
    QStringList headers;       // the table's header texts
    QVector<QStringList> rows; // every row's cell texts
    QString monthText;         // as the month box shows it
    int month = 1;             // 1 to 12
    int year = 0;
};

// The month's invoices and gross sales counted again for the document, by
// the rules of the summary; 0 and 0 when they cannot be read.
struct Gstr3bRecount
{
    int invoices = 0;
    double gross = 0.0;
};
Gstr3bRecount gstr3bRecount(int month, int year);

// The document: company header (the GSTIN "URD" when none), the summary
// table as shown, and the totals taken back from its Total column. Every
// text is escaped, the apostrophe too.
QString gstr3bHtml(const Gstr3bSheet &sheet, const CompanyHeader &header, const Gstr3bRecount &recount);

// "OrviQ_GSTR3B_<month>_<year>" and the extension.
QString gstr3bFileName(const QString &monthText, int year, const QString &extension);

// PDF: A4 portrait, 10 mm on every side. Print: the printer's own paper and
// orientation, 10 mm margins to start the dialog with.
Printing::Job gstr3bPdfJob(const QString &html);
Printing::Job gstr3bPrintJob(const QString &html);

#endif // GSTR3BDOCUMENT_H
