#ifndef SALARYRELEASE_H
#define SALARYRELEASE_H

// The release of one month's salary into a locked voucher, and the reads of
// a voucher, without widgets. A voucher, once stored, is never changed or
// deleted: its existence is the lock.

#include "payroll/salarycomputation.h"

#include <QDate>
#include <QString>

// One stored voucher (each amount read into paise by the one rule; negative
// amounts and counts read as 0).
struct SalaryVoucher
{
    int staffId = 0;
    QString salaryMonth;
    QString salaryYear;
    double baseSalary = 0;
    double attendanceDeductions = 0;
    double bonus = 0;
    double otherDeductions = 0;
    double advanceDeduction = 0;
    double netPaid = 0;
    QString processedDate;
    int presentDays = 0;
    int absentDays = 0;
    int halfDays = 0;
    int paidLeaveDays = 0;
    int payableDays = 0; // calendar days of the salary period
    double perDaySalary = 0;
    double grossSalary = 0;
    double advanceBalanceBefore = 0;
    double advanceBalanceAfter = 0;
    QString staffName;
    QString designation;

    // Days paid for by an entry: present + paid leave + half of the half-days.
    double paidDays() const;
};

enum class VoucherCheck { None, Found, Failed };

// Whether the employee's month already has a voucher.
VoucherCheck findSalaryVoucher(int staffId, const QString &month, const QString &year,
                               QString *error = nullptr);

// The newest voucher of the employee's month; false when none or unreadable.
bool readSalaryVoucher(int staffId, const QString &month, const QString &year,
                       SalaryVoucher *voucher);

// An employee's master data as the salary pages read it.
struct SalaryStaff
{
    QString name; // trimmed; may be empty
    double salary = 0; // its paise by the one rule, 0 unless above 0
    QString joinDate;
    QString designation;
};

// False when the read fails or there is no such employee (error empty then).
bool readSalaryStaff(int staffId, SalaryStaff *staff, QString *error);

// What the owner asks to release.
struct SalaryReleaseRequest
{
    int staffId = 0;
    QString employeeText; // the list's entry, for a member without a name
    QString monthText;    // "January" .. "December"
    QString yearText;     // four digits
    QDate monthDate;      // the first day of that month
    QString bonusText;
    QString otherDeductionsText;
    QString recoveryText;
    QDate processedDate;
};

enum class SalaryReleaseStatus {
    Released,
    InvalidPeriod,    // nothing to say
    InvalidAmount,    // an adjustment outside 0.00 .. 999999999.99 or not an amount
    TransactionError, // error: the connection's text
    StaffDataError,   // error: the driver's text, empty when there is no such employee
    LockCheckFailed,  // error: the driver's text
    AlreadyLocked,
    BeforeJoining,    // the month ends before the joining date (joinedOn): no salary
    ProcessingFailed, // error: why; nothing stored
};

struct SalaryReleaseOutcome
{
    SalaryReleaseStatus status = SalaryReleaseStatus::InvalidPeriod;
    QString error;
    QString name; // the stored name, or the list's entry when empty
    QDate joinedOn; // when BeforeJoining
    SalaryVoucher voucher; // what was stored, when Released
};

// Reads everything again inside one transaction (master data, the lock, the
// attendance, the advances), stores the voucher and recovers the advance
// oldest first (undated last, equal dates by id), all or nothing.
SalaryReleaseOutcome releaseSalary(const SalaryReleaseRequest &request);

// The text of a failed recovery allocation.
extern const QString kRecoveryNotAllocated;

#endif // SALARYRELEASE_H
