#ifndef STAFFTABLES_H
#define STAFFTABLES_H

// The four staff tables and their schema steps, in one home.
//
//   staff_master          one row per employee: name, phone, aadhar,
//                         designation, salary (REAL), join_date
//                         ("yyyy-MM-dd"), status ("Active" / "Left"),
//                         photo (PNG bytes or NULL)
//   staff_attendance      one status per employee and day:
//                         attendance_date, staff_id, status ("Present",
//                         "Absent", "Half-Day", "Paid Leave"),
//                         UNIQUE(attendance_date, staff_id)
//   staff_advances        advances: staff_id, amount, issue_date, remarks,
//                         status ("Unpaid" / "Paid"), paid_recovered
//   staff_salary_vouchers one locked salary release per employee and month,
//                         22 columns (kSalaryVoucherColumns),
//                         UNIQUE(staff_id, salary_month, salary_year)
//
// Each table has one definition, whichever step makes it and in whatever
// order the steps run; a table an older file holds keeps its constraints
// and gains the columns it lacks. Start-up runs every step in its one
// transaction; a page's step makes nothing after that. All steps run on the
// default connection.

#include <QString>
#include <QStringList>

// Attendance status words as stored.
extern const QString kAttendancePresent;   // "Present"
extern const QString kAttendanceAbsent;    // "Absent"
extern const QString kAttendanceHalfDay;   // "Half-Day"
extern const QString kAttendancePaidLeave; // "Paid Leave"

// Employee status words as stored.
extern const QString kStaffActive; // "Active"
extern const QString kStaffLeft;   // "Left"

// The 22 columns of staff_salary_vouchers, in table order.
extern const QStringList kSalaryVoucherColumns;

// --- Registration, directory and attendance pages -------------------------

// Makes staff_master when the file lacks it.
bool createStaffMasterTable(QString *error = nullptr);

enum class StaffColumnsResult {
    Done,         // every column is there
    PragmaFailed, // the column list could not be read (nothing added)
    AlterFailed,  // an ALTER failed; the later columns were not tried
};

// Adds the staff_master columns an older file lacks, in table order: name,
// phone, aadhar, designation, salary, join_date, status (DEFAULT 'Active'),
// photo. *error holds the driver's text of a failed ALTER.
StaffColumnsResult addMissingStaffMasterColumns(QString *error = nullptr);

// Makes staff_attendance when the file lacks it.
bool createStaffAttendanceTable(QString *error = nullptr);

// --- Salary advances page --------------------------------------------------

// Makes staff_advances, then adds the status, remarks, issue_date and
// paid_recovered columns an older table lacks. Silent; *error holds the
// driver's text of the failing statement.
bool ensureStaffAdvancesTable(QString *error = nullptr);

// --- Salary statement page -------------------------------------------------

// The statement's tables: staff_master, staff_attendance, staff_advances and
// staff_salary_vouchers, each made and given the columns it lacks, stopping
// at the first failure, each failure logged. All in one commit: a failure
// leaves the file as it was.
bool ensureSalaryStatementTables();

// --- Salary history page ---------------------------------------------------

// staff_salary_vouchers, made and given the columns an older table lacks, in
// one commit. Failures are logged.
bool ensureSalaryHistoryTables();

#endif // STAFFTABLES_H
