/*
 * Turns one employee's month into a stored voucher and reads such vouchers back. releaseSalary
 * checks the date and the amount texts first, then opens one transaction in which it reads the
 * staff row, looks for an existing voucher, totals attendance and pending advance, computes the
 * figures, inserts the voucher and books the recovery. The helpers run their queries on
 * appDatabase(), so they take part in the transaction the caller has open there. Amounts travel as
 * rupees in a double and become whole paise where advances are compared and reduced. The status of
 * the outcome tells which step stopped the release.
 */
#include "salaryrelease.h"

#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// Set by recoverAdvances when the open advances run out before the recovery does; releaseSalary
// passes it on as the error of ProcessingFailed.
const QString kRecoveryNotAllocated = QStringLiteral(
    "Advance recovery could not be fully allocated against the employee's pending advances.");

namespace {

const QString kStaffSql = QStringLiteral(
    R"(SELECT COALESCE(name,''), salary, COALESCE(join_date,''), COALESCE(designation,'') FROM staff_master WHERE id=?)");

const QString kVoucherExistsSql = QStringLiteral(
    R"(SELECT id FROM staff_salary_vouchers WHERE staff_id=? AND salary_month=? AND salary_year=? LIMIT 1)");

// readSalaryVoucher picks these columns by position, 0 for base_salary up to 17 for
// processed_date, so a column added or moved here must be followed there. Should a month hold
// several rows, the highest id wins.
const QString kVoucherSql = QStringLiteral(
    R"(SELECT base_salary, attendance_deductions, bonus, other_deductions, advance_deduction, net_paid, COALESCE(present_days,0), COALESCE(absent_days,0), COALESCE(half_days,0), COALESCE(paid_leave_days,0), COALESCE(payable_days,0), per_day_salary, advance_balance_before, advance_balance_after, COALESCE(staff_name,''), COALESCE(designation,''), gross_salary, COALESCE(processed_date,'') FROM staff_salary_vouchers WHERE staff_id=? AND salary_month=? AND salary_year=? ORDER BY id DESC LIMIT 1)");

// The 21 columns and placeholders pair by position with the list in insertVoucher; two swapped
// amounts would be stored without an error.
const QString kInsertVoucherSql = QStringLiteral(
    R"(INSERT INTO staff_salary_vouchers (staff_id,salary_month,salary_year,base_salary,attendance_deductions,bonus,other_deductions,advance_deduction,net_paid,processed_date,present_days,absent_days,half_days,paid_leave_days,payable_days,per_day_salary,gross_salary,advance_balance_before,advance_balance_after,staff_name,designation) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?))");

// The member's unsettled advances; what is left of each is read in C++.
const QString kRecoverableAdvancesSql = QStringLiteral(
    R"(SELECT id, amount, paid_recovered, LOWER(TRIM(COALESCE(status,''))) FROM staff_advances WHERE staff_id=? AND LOWER(TRIM(COALESCE(status,''))) NOT IN ('paid','closed','cancelled') ORDER BY CASE WHEN issue_date IS NULL OR TRIM(issue_date)='' THEN '9999-12-31' ELSE issue_date END ASC, id ASC)");

const QString kRecoverAdvanceSql = QStringLiteral(
    R"(UPDATE staff_advances SET paid_recovered=?, status=? WHERE id=?)");

// Text that is no number reads as 0, because QVariant::toInt gives 0 when it cannot convert.
int positiveCount(const QVariant &value)
{
    return std::max(0, value.toInt());
}

// A stored amount as the salary pages count it: its paise, none below 0.
qint64 positivePaise(const QVariant &value)
{
    return std::max<qint64>(storedPaise(value), 0);
}

double positiveAmount(const QVariant &value)
{
    return rupeesOf(positivePaise(value));
}

struct Advance
{
    qint64 id = 0;
    qint64 amount = 0;    // paise
    qint64 recovered = 0; // paise
    QString status;
};

// Recovers the paise from the employee's advances, oldest first, on the
// caller's transaction. False with the reason when it cannot.
bool recoverAdvances(int staffId, qint64 recovery, QString *failure)
{
    // Works through the open advances until the recovery is used up. With 500.00 to recover and
    // 300.00 and 400.00 open, the first takes 30000 paise and becomes Paid, the second takes 20000
    // and stays Unpaid. A false return can come after some rows were already updated, so the
    // caller must not commit then.
    QSqlDatabase db = appDatabase();
    QSqlQuery q(db);
    if (!runQuery(q, kRecoverableAdvancesSql, {staffId}, failure))
        return false;
    // The rows are copied out first, so the select on staff_advances has been read to its end
    // before the updates change that table.
    QList<Advance> advances;
    while (q.next())
        advances.append({q.value(0).toLongLong(), positivePaise(q.value(1)), positivePaise(q.value(2)),
                         q.value(3).toString().trimmed().toLower()});

    QSqlQuery update(db);
    if (!prepareQuery(update, kRecoverAdvanceSql, failure))
        return false;
    qint64 remaining = recovery;
    for (const Advance &a : advances) {
        // The query already leaves these out, but SQL's TRIM removes only spaces while
        // QString::trimmed also removes tabs and line breaks: "Paid" followed by a tab passes the
        // query and is skipped here.
        if (a.status == QLatin1String("paid") || a.status == QLatin1String("closed")
            || a.status == QLatin1String("cancelled"))
            continue;
        // An advance recovered in full, or beyond its amount, has nothing left and keeps its row
        // as it is, even when its status still reads unpaid.
        const qint64 outstanding = a.amount - a.recovered;
        if (outstanding <= 0)
            continue;
        const qint64 take = std::min(remaining, outstanding);
        const bool settled = take == outstanding;
        // paid_recovered holds the running total, so the share taken now is added to what was
        // recovered before. The three values follow the order of the placeholders, and Qt starts
        // again at the first one after each exec.
        update.addBindValue(rupeesOf(a.recovered + take));
        update.addBindValue(settled ? QStringLiteral("Paid") : QStringLiteral("Unpaid"));
        update.addBindValue(a.id);
        if (!update.exec()) {
            *failure = update.lastError().text();
            return false;
        }
        remaining -= take;
        if (remaining == 0)
            return true;
    }
    *failure = kRecoveryNotAllocated;
    return false;
}

bool insertVoucher(const SalaryVoucher &v, QString *failure)
{
    QSqlQuery q(appDatabase());
    const QVariantList values = {
        v.staffId, v.salaryMonth, v.salaryYear, v.baseSalary, v.attendanceDeductions, v.bonus,
        v.otherDeductions, v.advanceDeduction, v.netPaid, v.processedDate, v.presentDays,
        v.absentDays, v.halfDays, v.paidLeaveDays, v.payableDays, v.perDaySalary, v.grossSalary,
        v.advanceBalanceBefore, v.advanceBalanceAfter, v.staffName, v.designation,
    };
    return runQuery(q, kInsertVoucherSql, values, failure);
}

} // namespace

double SalaryVoucher::paidDays() const
{
    // With 20 present, 2 paid leave and 3 half-days this gives 20 + 2 + 1.5 = 23.5.
    return paidLeaveDays + presentDays + 0.5 * halfDays;
}

VoucherCheck findSalaryVoucher(int staffId, const QString &month, const QString &year,
                               QString *error)
{
    QSqlQuery q(appDatabase());
    if (!runQuery(q, kVoucherExistsSql, {staffId, month, year}, error))
        return VoucherCheck::Failed;
    return q.next() ? VoucherCheck::Found : VoucherCheck::None;
}

bool readSalaryVoucher(int staffId, const QString &month, const QString &year,
                       SalaryVoucher *voucher)
{
    QSqlQuery q(appDatabase());
    if (!runQuery(q, kVoucherSql, {staffId, month, year}) || !q.next())
        return false;
    // Filled in a local first, so the caller's voucher stays untouched when nothing could be read.
    SalaryVoucher v;
    v.staffId = staffId;
    v.salaryMonth = month;
    v.salaryYear = year;
    v.baseSalary = positiveAmount(q.value(0));
    v.attendanceDeductions = positiveAmount(q.value(1));
    v.bonus = positiveAmount(q.value(2));
    v.otherDeductions = positiveAmount(q.value(3));
    v.advanceDeduction = positiveAmount(q.value(4));
    v.netPaid = positiveAmount(q.value(5));
    v.presentDays = positiveCount(q.value(6));
    v.absentDays = positiveCount(q.value(7));
    v.halfDays = positiveCount(q.value(8));
    v.paidLeaveDays = positiveCount(q.value(9));
    v.payableDays = positiveCount(q.value(10));
    v.perDaySalary = positiveAmount(q.value(11));
    v.advanceBalanceBefore = positiveAmount(q.value(12));
    v.advanceBalanceAfter = positiveAmount(q.value(13));
    v.staffName = q.value(14).toString();
    v.designation = q.value(15).toString();
    v.grossSalary = positiveAmount(q.value(16));
    v.processedDate = q.value(17).toString();
    *voucher = v;
    return true;
}

bool readSalaryStaff(int staffId, SalaryStaff *staff, QString *error)
{
    QSqlQuery q(appDatabase());
    if (!runQuery(q, kStaffSql, {staffId}, error))
        return false;
    if (!q.next()) {
        // An empty error is how the caller tells a missing employee from a failed read, so text
        // left from an earlier call must go. The pointer must not be null here.
        error->clear();
        return false;
    }
    staff->name = q.value(0).toString().trimmed();
    staff->salary = positiveAmount(q.value(1));
    staff->joinDate = q.value(2).toString().trimmed();
    staff->designation = q.value(3).toString().trimmed();
    return true;
}

SalaryReleaseOutcome releaseSalary(const SalaryReleaseRequest &request)
{
    SalaryReleaseOutcome out;
    // The list's entry stands in until the master name is read, so an outcome that stops earlier
    // still carries a name.
    out.name = request.employeeText;
    if (!request.monthDate.isValid()) {
        out.status = SalaryReleaseStatus::InvalidPeriod;
        return out;
    }
    double bonus = 0, other = 0, entered = 0;
    if (!Salary::readAdjustment(request.bonusText, &bonus)
        || !Salary::readAdjustment(request.otherDeductionsText, &other)
        || !Salary::readAdjustment(request.recoveryText, &entered)) {
        out.status = SalaryReleaseStatus::InvalidAmount;
        return out;
    }

    if (!databaseAvailable()) {
        out.status = SalaryReleaseStatus::TransactionError;
        out.error = appDatabase().lastError().text();
        return out;
    }
    // Everything is read inside the transaction, the lock check too, so a
    // locked month is never recomputed or paid twice.
    DbTransaction transaction(appDatabase(), DbTransaction::Immediate,
                              QStringLiteral("SalaryStatement"));
    if (!transaction.begun()) {
        out.status = SalaryReleaseStatus::TransactionError;
        out.error = transaction.beginError();
        return out;
    }

    SalaryStaff staff;
    if (!readSalaryStaff(request.staffId, &staff, &out.error)) {
        out.status = SalaryReleaseStatus::StaffDataError;
        return out;
    }
    if (!staff.name.isEmpty())
        out.name = staff.name;

    // The lock check comes before the joining and attendance steps, so a month that already has a
    // voucher is reported as locked whatever the current master data says. A failed check stops
    // the release too, as it cannot rule a voucher out.
    switch (findSalaryVoucher(request.staffId, request.monthText, request.yearText, &out.error)) {
    case VoucherCheck::Failed:
        out.status = SalaryReleaseStatus::LockCheckFailed;
        return out;
    case VoucherCheck::Found:
        out.status = SalaryReleaseStatus::AlreadyLocked;
        return out;
    case VoucherCheck::None:
        break;
    }
    out.joinedOn = joiningAfterMonth(request.monthDate, staff.joinDate);
    if (out.joinedOn.isValid()) {
        out.status = SalaryReleaseStatus::BeforeJoining;
        return out;
    }

    // A salary is never locked from figures that could not be read.
    AttendanceTotals totals;
    double pending = 0;
    if (!aggregateAttendance(request.staffId, request.monthDate, staff.joinDate, staff.salary,
                             &totals, &out.error)
        || !fetchPendingAdvance(request.staffId, &pending, &out.error)) {
        out.status = SalaryReleaseStatus::ProcessingFailed;
        return out;
    }

    SalaryFigures figures;
    figures.baseSalary = staff.salary;
    figures.attendanceCut = totals.attendanceDeduction;
    figures.bonus = bonus;
    figures.otherDeductions = other;
    figures.enteredRecovery = entered;
    figures.pendingAdvance = pending;
    const SalaryBreakdown b = computeSalary(figures);

    // Filled in place before anything is stored, so the voucher in the outcome counts as stored
    // only when the status is Released.
    SalaryVoucher &v = out.voucher;
    v.staffId = request.staffId;
    v.salaryMonth = request.monthText;
    v.salaryYear = request.yearText;
    v.baseSalary = roundToPaise(staff.salary);
    v.attendanceDeductions = totals.attendanceDeduction;
    v.bonus = bonus;
    v.otherDeductions = other;
    // Takes the recovery that computeSalary settled on, not the entered one, so the voucher and
    // the advances updated below agree on the amount.
    v.advanceDeduction = b.recovery;
    v.netPaid = b.net;
    v.processedDate = request.processedDate.toString(QStringLiteral("yyyy-MM-dd"));
    v.presentDays = totals.presentDays;
    v.absentDays = totals.absentDays;
    v.halfDays = totals.halfDays;
    v.paidLeaveDays = totals.paidLeaveDays;
    v.payableDays = totals.periodDays;
    v.perDaySalary = totals.perDaySalary;
    v.grossSalary = b.gross;
    v.advanceBalanceBefore = pending;
    v.advanceBalanceAfter = b.balanceAfter;
    v.staffName = out.name;
    v.designation = staff.designation;

    // The voucher goes in first and the advances follow, both before the commit. A recovery of 0
    // must skip recoverAdvances: for an employee without open advances its loop finds nothing,
    // ends in kRecoveryNotAllocated and would fail a release that has nothing to recover.
    if (!insertVoucher(v, &out.error)
        || (toPaise(b.recovery) > 0 && !recoverAdvances(request.staffId, toPaise(b.recovery), &out.error))) {
        out.status = SalaryReleaseStatus::ProcessingFailed;
        return out;
    }
    if (!transaction.commit(&out.error)) {
        out.status = SalaryReleaseStatus::ProcessingFailed;
        return out;
    }
    out.status = SalaryReleaseStatus::Released;
    out.error.clear();
    return out;
}
