#ifndef NONGSTSALESDOCUMENT_H
#define NONGSTSALESDOCUMENT_H

#include "core/printing.h"
#include "documents/companyheader.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// One cell of the register table as the page shows it.
struct NonGstSalesCell
{
    QString text;
    Qt::Alignment alignment; // only its horizontal flags are used
    bool number = false;     // an amount: stays a number in the .xls
};

// The non-GST sales register as the page shows it, taken back from its
// widgets at the moment of the click.
struct NonGstSalesSheet
{
    QStringList headers;                      // one per column (empty without a header)
    QVector<QVector<NonGstSalesCell>> rows;   // a missing cell is an empty, left one
    QString memoCount;                        // the card texts, as shown
    QString itemCount;
    QString grossSales;
    QString filterSummary;
    QString fromText; // "dd/MM/yyyy", "-" for no date
    QString toText;
    QString customerText; // "All Customers" or the chosen customer
};

// Company header, period and customer, the cards, a copy of the table
// ("No records found" when it has no row) and the footer, every value
// escaped. Also the .xls content of the page.
QString nonGstSalesReportHtml(const NonGstSalesSheet &sheet, const CompanyDetails &company,
                              const QDateTime &generatedAt);

// A4 landscape, 8 mm on every side, document margin 0.
Printing::Job nonGstSalesJob(const QString &html, const QString &dialogTitle);

#endif // NONGSTSALESDOCUMENT_H
