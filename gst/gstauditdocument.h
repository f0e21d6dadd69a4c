#ifndef GSTAUDITDOCUMENT_H
#define GSTAUDITDOCUMENT_H

#include "core/printing.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The audit statement as the page shows it, taken back from its widgets:
// the outputs never query the figures again.
struct GstAuditSheet
{
    QStringList headers;
    QVector<QStringList> rows;
    QString monthText; // as the period boxes show them
    QString yearText;
    QString output;    // the summary texts
    QString input;
    QString net;
    QString vouchers;
    QString status;
};

// The printed, PDF and .xls document, every text escaped.
QString gstAuditHtml(const GstAuditSheet &sheet);

// The CSV lines around the table: the title and period before it, the four
// summary lines after it.
QStringList gstAuditCsvBefore(const GstAuditSheet &sheet);
QStringList gstAuditCsvAfter(const GstAuditSheet &sheet);

// A4 landscape, 10 mm on every side, document margin 24.
Printing::Job gstAuditJob(const QString &html);

#endif // GSTAUDITDOCUMENT_H
