#ifndef PAYROLLDOCUMENTS_H
#define PAYROLLDOCUMENTS_H

// The printed forms of the advance register and the salary history: HTML
// built from what the page shows, in its order, every value escaped.

#include "core/printing.h"
#include "documents/companyheader.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the advances page shows when an output is asked for.
struct AdvanceRegisterInputs
{
    QString selectedStaff; // empty when no employee is chosen
    QString selectedOutstanding;
    QString activeStaff;
    QString pendingEntries;
    QString monthIssued;
    QList<QStringList> rows; // the five cells of each row, as shown
};

// The "Staff Advance Register" document with the given company record (an
// empty name reads "Orvi-Q"; an empty GSTIN is left out).
QString buildAdvanceRegisterHtml(const AdvanceRegisterInputs &inputs,
                                 const CompanyDetails &company);

// The register's page: A4 landscape, 10-point margins, its dialog title.
Printing::Job advanceRegisterJob(const QString &html);

// The day's default file names ("Staff_Advance_Register_yyyyMMdd.pdf" / ".xls").
QString advanceRegisterFileName(const QDate &day, const QString &suffix);

// The salary history register as printed: the filter, the status, and
// every row of the page's table under its headers.
QString buildSalaryHistoryHtml(const QString &filterSummary, const QString &status,
                               const QStringList &headers, const QList<QStringList> &rows);

// The history's page: A4 landscape, 8-point margins, "Print Salary History".
Printing::Job salaryHistoryJob(const QString &html);

#endif // PAYROLLDOCUMENTS_H
