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
//                         22 columns (kSalaryVoucherColumns)
//
// No staff table is created at start-up (only the attendance history's kept
// days, when the attendance table is there): every staff page runs its own step
// below when shown or used, and each page creates a table with its own
// definition. On a fresh file the first page to run decides a table's
// constraints; later steps only add missing columns (and indexes), never
// constraints. All steps run on the default connection.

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

// staff_master, plain definition (salary REAL without a default).
bool createStaffMasterTable(QString *error = nullptr);

enum class StaffColumnsResult {
    Done,         // every column is there
    PragmaFailed, // the column list could not be read (nothing added)
    AlterFailed,  // an ALTER failed; the later columns were not tried
};

// Adds the staff_master columns an older file lacks, in table order:
// phone, aadhar, designation, salary, join_date, status (DEFAULT 'Active'),
// photo; the registration page also looks for name (withName). *error holds
// the driver's text of a failed ALTER.
StaffColumnsResult addMissingStaffMasterColumns(bool withName, QString *error = nullptr);

// staff_attendance, plain definition (nullable columns). When the table is
// there it also makes sure of the index that serves the attendance history's
// grouping by day (its failure is only logged).
bool createStaffAttendanceTable(QString *error = nullptr);

// --- Salary advances page --------------------------------------------------

// staff_advances without paid_recovered, then the status, remarks and
// issue_date columns an older table lacks, and the advances' indexes (by
// member, the unpaid ones, a member's unsettled ones, by issue date). Silent;
// *error holds the driver's text of the failing statement.
bool ensureStaffAdvancesTable(QString *error = nullptr);

// --- Salary statement page -------------------------------------------------

// The statement's six steps, stopping at the first failure, each failure
// logged: staff_master with salary DEFAULT 0 and its missing columns;
// staff_attendance with NOT NULL columns and idx_staff_attendance_staff_date;
// staff_advances with paid_recovered (added to an older table) and the
// advances' indexes; vouchers with
// UNIQUE(staff_id, salary_month, salary_year) and their missing columns.
// All in one commit: a failure leaves the file as it was.
bool ensureSalaryStatementTables();

// --- Salary history page ---------------------------------------------------

// staff_salary_vouchers with all 22 columns and no unique constraint, then
// the columns an older table lacks, in one commit. Failures are logged.
bool ensureSalaryHistoryTables();

#endif // STAFFTABLES_H
