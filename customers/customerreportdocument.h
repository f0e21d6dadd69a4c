#ifndef CUSTOMERREPORTDOCUMENT_H
#define CUSTOMERREPORTDOCUMENT_H

// The customer account report as one HTML document: what the page shows,
// copied from its labels and tables, for the printer, the PDF and the .xls.

#include "core/printing.h"
#include "customers/customeraccount.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct ReportTableContent
{
    bool present = true; // false: the table prints nothing
    QStringList headers; // printed as they are
    AccountRows rows;
};

struct CustomerReportContent
{
    QString customerName = QStringLiteral("Customer Report");
    QString customerInfo; // the detail line; no block when empty
    QString fromDate = QStringLiteral("-"); // "dd-MM-yyyy"
    QString toDate = QStringLiteral("-");
    QStringList cardValues; // opening, total sales, received, returns, outstanding
    ReportTableContent sales;
    ReportTableContent payments;
    ReportTableContent ledger;
    ReportTableContent products;
    QDateTime generatedAt;
};

QString customerReportHtml(const CustomerReportContent &content);

// A4 landscape, 8 mm on every side, document margin 0.
Printing::Job customerReportJob(const QString &html);

// One table: header cells untrimmed, body cells trimmed, amount cells of
// class "num"; empty text for a table that is not present.
QString reportTableHtml(const ReportTableContent &table);

// One summary cell of the card row; both texts escaped.
QString summaryCellHtml(const QString &caption, const QString &value);

#endif // CUSTOMERREPORTDOCUMENT_H
