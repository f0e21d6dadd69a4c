#ifndef GSTSALESDOCUMENT_H
#define GSTSALESDOCUMENT_H

#include "core/printing.h"
#include "documents/companyheader.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The GST sales register as the page shows it, taken back from its widgets:
// the documents never query the register again.
struct GstSalesSheet
{
    QVector<QStringList> rows; // the eight cell texts of every table row
    QString invoiceCount;      // the six card texts, as shown
    QString taxable;
    QString cgst;
    QString sgst;
    QString igst;
    QString grandTotal;
    QString fromText;     // "dd/MM/yyyy"
    QString toText;
    QString customerText; // "All Customers" or the chosen customer
};

// The printed and PDF register: company header, title box, the cards, the
// invoice table with its TOTAL row and the footer, every value escaped.
QString gstSalesReportHtml(const GstSalesSheet &sheet, const CompanyDetails &company,
                           const QDateTime &generatedAt);

// The .xls form: a plain table of its own (company name, title, period,
// the rows and the TOTAL row only).
QString gstSalesExcelHtml(const GstSalesSheet &sheet, const CompanyDetails &company);

// The TOTAL row: the two-decimal texts of the five amount columns (3 to 7)
// added up as shown, each read as storedPaise reads it (a text that is not
// a number counts 0).
QVector<double> gstSalesColumnSums(const QVector<QStringList> &rows);

// A4 landscape, 8 points on every side, document margin 0, the document laid
// out on the printer's paint rectangle.
Printing::Job gstSalesJob(const QString &html, const QString &dialogTitle);

#endif // GSTSALESDOCUMENT_H
