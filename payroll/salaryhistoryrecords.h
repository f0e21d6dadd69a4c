#ifndef SALARYHISTORYRECORDS_H
#define SALARYHISTORYRECORDS_H

// The released salaries of staff_salary_vouchers as the salary history lists
// them, without widgets, each stored amount read into paise by the one rule.

#include <QList>
#include <QString>

struct SalaryHistoryRow
{
    qint64 id = 0;
    int staffId = 0;
    QString staffName;   // the voucher's, else the member's, else "Unknown Staff"
    QString designation; // the voucher's, else the member's, else empty
    QString month;
    QString year;
    qint64 baseSalaryPaise = 0;
    int presentDays = 0;
    int absentDays = 0;
    int halfDays = 0;
    int paidLeaveDays = 0;
    qint64 attendanceDeductionsPaise = 0;
    qint64 advanceDeductionPaise = 0;
    qint64 bonusPaise = 0;
    qint64 otherDeductionsPaise = 0;
    qint64 netPaidPaise = 0;
    QString processedDate; // as stored, empty for NULL
};

// The month name ("All Months" for every month) and year (empty for every
// year) of the filters.
extern const QString kAllMonths;

// The statement for the filters: :salary_month / :salary_year bound when used.
QString salaryHistoryQuery(bool byMonth, bool byYear);

// The vouchers of the period, newest year first, December first within a
// year (other month names after January), newest voucher first within a month.
bool loadSalaryHistory(const QString &month, const QString &year, QList<SalaryHistoryRow> *rows,
                       QString *error);

// A stored date as "dd-MM-yyyy"; "-" for none; text of no known form unchanged.
QString formatDisplayDate(const QString &stored);

#endif // SALARYHISTORYRECORDS_H
