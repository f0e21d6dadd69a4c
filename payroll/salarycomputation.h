#ifndef SALARYCOMPUTATION_H
#define SALARYCOMPUTATION_H

// The arithmetic of one employee's salary for one month, without widgets:
// the salary period, the attendance counted in it, the pending advance and
// the net. The salary statement's live view and its release both use these,
// so what the owner sees is what is stored.

#include <QDate>
#include <QString>

namespace Salary {

// The dates the staff tables may hold: "yyyy-MM-dd" first, then day-first and
// a few other forms, then ISO 8601 date-time; invalid when none reads.
QDate parseFlexibleDate(const QString &text);

// The highest adjustment the page accepts.
constexpr double kAdjustmentTop = 999999999.99;

// An adjustment typed for a release: a plain amount from 0.00 to
// kAdjustmentTop through the strict amount reader, rounded to paise; an
// emptied field is 0.
bool readAdjustment(const QString &text, double *value);

} // namespace Salary

// One employee's attendance in a salary period.
struct AttendanceTotals
{
    int presentDays = 0;
    int absentDays = 0;
    int halfDays = 0;
    int paidLeaveDays = 0;
    int savedEntries = 0; // entries in one of the four classes
    int periodDays = 0;   // calendar days of the period, both ends included
    double perDaySalary = 0;        // rounded to paise
    double attendanceDeduction = 0; // rounded to paise, 0 .. base
    double paidDays = 0;            // present + paid leave + half of the half-days

    // Period days less absences and half of the half-days, not below 0.
    double payableDays() const;
    // Paid days of the period in percent, 0 .. 100.
    double attendanceRate() const;
};

// The class of a stored attendance word, trimmed and in any case: 1 present,
// 2 absent, 3 half-day, 4 paid leave, 0 none.
int attendanceClass(const QString &status);

// The period of the month holding monthDate: its first day, or the joining
// date when that falls after the first day and within the month.
QDate salaryPeriodStart(const QDate &monthDate, const QString &joinText);

// The joining date when the month holding monthDate ends before it: that
// month has no salary. Invalid when the month is one of employment or the
// joining date does not read.
QDate joiningAfterMonth(const QDate &monthDate, const QString &joinText);

// The employee's entries in the salary period, counted. The period, the
// per-day rate (base / period days; the base is never prorated) are filled
// even when the read fails; false then, with the driver's text. A month
// before joining has no period: everything stays 0.
bool aggregateAttendance(int staffId, const QDate &monthDate, const QString &joinText,
                         double baseSalary, AttendanceTotals *totals, QString *error = nullptr);

// What the employee still owes on advances not paid, closed or cancelled:
// each advance less what salaries have recovered of it, each stored amount
// read into paise by the one rule, not below 0.
// False when the read fails (with the driver's text); *pending is 0 then.
bool fetchPendingAdvance(int staffId, double *pending, QString *error = nullptr);
// Its statement, for checks of how it is read.
QString pendingAdvanceQuery();

// One salary from its parts, each counted to the paisa.
struct SalaryFigures
{
    double baseSalary = 0;
    double attendanceCut = 0;
    double bonus = 0;
    double otherDeductions = 0;
    double enteredRecovery = 0; // as typed; the recovery below is capped
    double pendingAdvance = 0;
};

struct SalaryBreakdown
{
    double recovery = 0;     // capped at the pending advance and at what the salary leaves
    double gross = 0;        // base + bonus
    double net = 0;          // gross - cut - other deductions - recovery, not below 0
    double balanceAfter = 0; // pending - recovery, not below 0
};

SalaryBreakdown computeSalary(const SalaryFigures &figures);

#endif // SALARYCOMPUTATION_H
