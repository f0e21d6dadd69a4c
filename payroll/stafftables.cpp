#include "stafftables.h"

#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

const QString kAttendancePresent = QStringLiteral("Present");
const QString kAttendanceAbsent = QStringLiteral("Absent");
const QString kAttendanceHalfDay = QStringLiteral("Half-Day");
const QString kAttendancePaidLeave = QStringLiteral("Paid Leave");

const QString kStaffActive = QStringLiteral("Active");
const QString kStaffLeft = QStringLiteral("Left");

const QStringList kSalaryVoucherColumns = {
    QStringLiteral("id"), QStringLiteral("staff_id"), QStringLiteral("salary_month"),
    QStringLiteral("salary_year"), QStringLiteral("base_salary"),
    QStringLiteral("attendance_deductions"), QStringLiteral("bonus"),
    QStringLiteral("other_deductions"), QStringLiteral("advance_deduction"),
    QStringLiteral("net_paid"), QStringLiteral("processed_date"), QStringLiteral("present_days"),
    QStringLiteral("absent_days"), QStringLiteral("half_days"), QStringLiteral("paid_leave_days"),
    QStringLiteral("payable_days"), QStringLiteral("per_day_salary"),
    QStringLiteral("gross_salary"), QStringLiteral("advance_balance_before"),
    QStringLiteral("advance_balance_after"), QStringLiteral("staff_name"),
    QStringLiteral("designation"),
};

namespace {

const QString kStaffMasterPlainSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_master (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone TEXT, aadhar TEXT, designation TEXT, salary REAL, join_date TEXT, status TEXT DEFAULT 'Active', photo BLOB))");

const QString kStaffMasterSalarySql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_master (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone TEXT, aadhar TEXT, designation TEXT, salary REAL DEFAULT 0, join_date TEXT, status TEXT DEFAULT 'Active', photo BLOB))");

const QString kAttendancePlainSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, attendance_date TEXT, staff_id INTEGER, status TEXT, UNIQUE(attendance_date, staff_id)))");

const QString kAttendanceSalarySql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, attendance_date TEXT NOT NULL, staff_id INTEGER NOT NULL, status TEXT NOT NULL, UNIQUE(attendance_date, staff_id)))");

const QString kAttendanceStaffDateIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_attendance_staff_date ON staff_attendance(staff_id, attendance_date))");

// Covers the history's grouping by day with its status counts, so five years
// of days are counted from the index alone.
const QString kAttendanceDateStatusIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_attendance_date_status ON staff_attendance(attendance_date, status))");

const QString kAdvancesPlainSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, amount REAL NOT NULL DEFAULT 0, issue_date TEXT NOT NULL, remarks TEXT, status TEXT DEFAULT 'Unpaid'))");

const QString kAdvancesSalarySql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, amount REAL NOT NULL DEFAULT 0, issue_date TEXT NOT NULL, remarks TEXT, status TEXT DEFAULT 'Unpaid', paid_recovered REAL DEFAULT 0))");

// Every advance of a member, settled or not.
const QString kAdvancesStaffIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_advances_staff_id ON staff_advances(staff_id))");

// The advances still owed, newest first: the advances page lists them and
// sums them at every show, so a book of years of settled advances reads
// only the open ones. The condition is the very text the page's statements
// carry; an index serves a statement only when the statement holds it.
const QString kAdvancesUnpaidIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_advances_unpaid ON staff_advances(id) WHERE COALESCE(status,'Unpaid') = 'Unpaid')");

// A member's advances not yet settled, in entry order: the salary statement
// sums them at every change of employee, the release recovers them and the
// advances page shows what the chosen member owes.
const QString kAdvancesOpenIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_advances_open ON staff_advances(staff_id, id) WHERE LOWER(TRIM(COALESCE(status,''))) NOT IN ('paid','closed','cancelled'))");

// The advances of one month, for the advances page's month figure.
const QString kAdvancesIssueDateIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_advances_issue_date ON staff_advances(issue_date, amount))");

const QString kAdvancesPaidRecoveredSql = QStringLiteral(
    R"(ALTER TABLE staff_advances ADD COLUMN paid_recovered REAL DEFAULT 0)");

const QString kVouchersStatementSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, salary_month TEXT, salary_year TEXT, base_salary REAL DEFAULT 0, attendance_deductions REAL DEFAULT 0, bonus REAL DEFAULT 0, other_deductions REAL DEFAULT 0, advance_deduction REAL DEFAULT 0, net_paid REAL DEFAULT 0, processed_date TEXT, UNIQUE(staff_id, salary_month, salary_year)))");

const QString kVouchersHistorySql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT,staff_id INTEGER,salary_month TEXT,salary_year TEXT,base_salary REAL DEFAULT 0,attendance_deductions REAL DEFAULT 0,bonus REAL DEFAULT 0,other_deductions REAL DEFAULT 0,advance_deduction REAL DEFAULT 0,net_paid REAL DEFAULT 0,processed_date TEXT,present_days INTEGER DEFAULT 0,absent_days INTEGER DEFAULT 0,half_days INTEGER DEFAULT 0,paid_leave_days INTEGER DEFAULT 0,payable_days INTEGER DEFAULT 0,per_day_salary REAL DEFAULT 0,gross_salary REAL DEFAULT 0,advance_balance_before REAL DEFAULT 0,advance_balance_after REAL DEFAULT 0,staff_name TEXT,designation TEXT))");

// The cash flow register lists the released salaries newest first from this.
const QString kVoucherDateIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_salary_vouchers_processed_date ON staff_salary_vouchers(processed_date))");

// The salary history lists a year's vouchers (of a month or all its months)
// by the year as text, as it reads it: without this every voucher of the
// book is read at every show.
const QString kVoucherYearIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_salary_vouchers_year ON staff_salary_vouchers(CAST(salary_year AS TEXT), salary_month))");

// A member's voucher of a month: the salary statement looks for it at every
// change of employee, month or year. A table made by the history page has no
// unique key on it, so without this every voucher of the book is read twice.
const QString kVoucherPeriodIndexSql = QStringLiteral(
    R"(CREATE INDEX IF NOT EXISTS idx_staff_salary_vouchers_staff_period ON staff_salary_vouchers(staff_id, salary_month, salary_year))");
const QString kVoucherPeriodKeyedSql = QStringLiteral(
    R"(SELECT EXISTS (SELECT 1 FROM pragma_index_list('staff_salary_vouchers') l WHERE (SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_index_info(l.name) ORDER BY seqno)) = 'staff_id,salary_month,salary_year'))");

struct ColumnStatement
{
    QString column;
    QString statement;
};

// The staff_master columns of the registration and directory pages.
const QList<ColumnStatement> kStaffMasterColumns = {
    {QStringLiteral("name"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN name TEXT")},
    {QStringLiteral("phone"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN phone TEXT")},
    {QStringLiteral("aadhar"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN aadhar TEXT")},
    {QStringLiteral("designation"),
     QStringLiteral("ALTER TABLE staff_master ADD COLUMN designation TEXT")},
    {QStringLiteral("salary"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN salary REAL")},
    {QStringLiteral("join_date"),
     QStringLiteral("ALTER TABLE staff_master ADD COLUMN join_date TEXT")},
    {QStringLiteral("status"),
     QStringLiteral("ALTER TABLE staff_master ADD COLUMN status TEXT DEFAULT 'Active'")},
    {QStringLiteral("photo"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN photo BLOB")},
};

// The salary statement's staff_master columns: salary gets DEFAULT 0.
const QList<ColumnStatement> kStaffMasterSalaryColumns = {
    {QStringLiteral("phone"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN phone TEXT")},
    {QStringLiteral("aadhar"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN aadhar TEXT")},
    {QStringLiteral("designation"),
     QStringLiteral("ALTER TABLE staff_master ADD COLUMN designation TEXT")},
    {QStringLiteral("salary"),
     QStringLiteral("ALTER TABLE staff_master ADD COLUMN salary REAL DEFAULT 0")},
    {QStringLiteral("join_date"),
     QStringLiteral("ALTER TABLE staff_master ADD COLUMN join_date TEXT")},
    {QStringLiteral("status"),
     QStringLiteral("ALTER TABLE staff_master ADD COLUMN status TEXT DEFAULT 'Active'")},
    {QStringLiteral("photo"), QStringLiteral("ALTER TABLE staff_master ADD COLUMN photo BLOB")},
};

const QList<ColumnStatement> kAdvancesColumns = {
    {QStringLiteral("status"),
     QStringLiteral("ALTER TABLE staff_advances ADD COLUMN status TEXT DEFAULT 'Unpaid'")},
    {QStringLiteral("remarks"), QStringLiteral("ALTER TABLE staff_advances ADD COLUMN remarks TEXT")},
    {QStringLiteral("issue_date"),
     QStringLiteral("ALTER TABLE staff_advances ADD COLUMN issue_date TEXT")},
};

// The columns an older voucher table lacks, in table order.
const QList<ColumnStatement> kVoucherColumns = {
    {QStringLiteral("present_days"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN present_days INTEGER DEFAULT 0")},
    {QStringLiteral("absent_days"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN absent_days INTEGER DEFAULT 0")},
    {QStringLiteral("half_days"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN half_days INTEGER DEFAULT 0")},
    {QStringLiteral("paid_leave_days"),
     QStringLiteral(
         "ALTER TABLE staff_salary_vouchers ADD COLUMN paid_leave_days INTEGER DEFAULT 0")},
    {QStringLiteral("payable_days"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN payable_days INTEGER DEFAULT 0")},
    {QStringLiteral("per_day_salary"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN per_day_salary REAL DEFAULT 0")},
    {QStringLiteral("gross_salary"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN gross_salary REAL DEFAULT 0")},
    {QStringLiteral("advance_balance_before"),
     QStringLiteral(
         "ALTER TABLE staff_salary_vouchers ADD COLUMN advance_balance_before REAL DEFAULT 0")},
    {QStringLiteral("advance_balance_after"),
     QStringLiteral(
         "ALTER TABLE staff_salary_vouchers ADD COLUMN advance_balance_after REAL DEFAULT 0")},
    {QStringLiteral("staff_name"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN staff_name TEXT")},
    {QStringLiteral("designation"),
     QStringLiteral("ALTER TABLE staff_salary_vouchers ADD COLUMN designation TEXT")},
};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool run(const QString &sql, QString *error)
{
    QSqlQuery q(appDatabase());
    if (q.exec(sql))
        return true;
    setError(error, q.lastError().text());
    return false;
}

// The table's column names, trimmed and lower-cased; false when the column
// list cannot be read. The table names come from this file only.
bool columnNames(const QString &table, QSet<QString> *names)
{
    QSqlQuery q(appDatabase());
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return false;
    while (q.next())
        names->insert(q.value(1).toString().trimmed().toLower());
    return true;
}

// Runs the statement of every listed column the table lacks, in order; the
// first failure ends the step and *failedStatement gets it. With pragmaFailed
// an unreadable column list ends the step; without, every column counts as
// missing (the salary pages' column test answers false then).
bool addMissing(const QString &table, const QList<ColumnStatement> &columns, bool *pragmaFailed,
                QString *failedStatement, QString *error)
{
    QSet<QString> names;
    if (!columnNames(table, &names) && pragmaFailed) {
        *pragmaFailed = true;
        return false;
    }
    for (const ColumnStatement &c : columns) {
        if (names.contains(c.column))
            continue;
        if (!run(c.statement, error)) {
            if (failedStatement)
                *failedStatement = c.statement;
            return false;
        }
    }
    return true;
}

void logFailure(const char *context, const QString &error, const QString &statement = QString())
{
    if (statement.isEmpty())
        qWarning().noquote() << context << error;
    else
        qWarning().noquote() << context << statement << error;
}

// Unless a key of the table (the statement's unique one) already leads
// with the member and the month.
void indexVoucherPeriods()
{
    QSqlQuery q(appDatabase());
    if (q.exec(kVoucherPeriodKeyedSql) && q.next() && !q.value(0).toBool())
        run(kVoucherPeriodIndexSql, nullptr);
}

// The advances' indexes; a failure (a column an older table lacks) leaves
// the statements reading the table as before.
void indexAdvances()
{
    for (const QString &sql : {kAdvancesStaffIndexSql, kAdvancesUnpaidIndexSql, kAdvancesOpenIndexSql,
                               kAdvancesIssueDateIndexSql})
        run(sql, nullptr);
}

} // namespace

bool createStaffMasterTable(QString *error)
{
    return run(kStaffMasterPlainSql, error);
}

StaffColumnsResult addMissingStaffMasterColumns(bool withName, QString *error)
{
    QList<ColumnStatement> columns = kStaffMasterColumns;
    if (!withName)
        columns.removeFirst();
    bool pragmaFailed = false;
    if (addMissing(QStringLiteral("staff_master"), columns, &pragmaFailed, nullptr, error))
        return StaffColumnsResult::Done;
    return pragmaFailed ? StaffColumnsResult::PragmaFailed : StaffColumnsResult::AlterFailed;
}

bool createStaffAttendanceTable(QString *error)
{
    if (!run(kAttendancePlainSql, error))
        return false;
    QString indexError;
    if (!run(kAttendanceDateStatusIndexSql, &indexError))
        logFailure("StaffAttendance history index:", indexError);
    return true;
}

bool ensureStaffAdvancesTable(QString *error)
{
    if (!run(kAdvancesPlainSql, error))
        return false;
    if (!addMissing(QStringLiteral("staff_advances"), kAdvancesColumns, nullptr, nullptr, error))
        return false;
    indexAdvances();
    return true;
}

namespace {

// The steps of a page's tables in one commit: run one by one, each missing
// table, column and index is a commit of its own and the file is synced
// each time. A failed step leaves the file as it was. Inside a caller's
// transaction the steps join it.
bool inOneCommit(const char *context, bool (*steps)())
{
    DbTransaction transaction(appDatabase(), QString::fromLatin1(context));
    if (!steps())
        return false;
    if (!transaction.begun())
        return true;
    QString error;
    if (!transaction.commit(&error)) {
        logFailure(context, error);
        return false;
    }
    return true;
}

// The statement's voucher table with every column at once, in the order
// and with the text an older table's columns get when added one by one
// (each added before the unique key): adding each reads the file's whole
// schema again.
QString wholeStatementVoucherTableSql()
{
    const QString add = QStringLiteral("ADD COLUMN ");
    QStringList columns;
    for (const ColumnStatement &c : kVoucherColumns)
        columns << c.statement.mid(c.statement.indexOf(add) + add.size());
    QString sql = kVouchersStatementSql;
    return sql.replace(QStringLiteral(", UNIQUE("), QStringLiteral(", %1, UNIQUE(").arg(columns.join(QStringLiteral(", "))));
}

bool prepareSalaryStatementTables()
{
    QString error;
    QString statement;

    if (!run(kStaffMasterSalarySql, &error)) {
        logFailure("SalaryStatement staff_master:", error);
        return false;
    }
    if (!addMissing(QStringLiteral("staff_master"), kStaffMasterSalaryColumns, nullptr,
                    &statement, &error)) {
        logFailure("SalaryStatement staff migration failed:", error, statement);
        return false;
    }

    if (!run(kAttendanceSalarySql, &error)) {
        logFailure("SalaryStatement staff_attendance:", error);
        return false;
    }
    run(kAttendanceStaffDateIndexSql, nullptr);

    if (!run(kAdvancesSalarySql, &error)) {
        logFailure("SalaryStatement staff_advances:", error);
        return false;
    }
    QSet<QString> advanceColumns;
    columnNames(QStringLiteral("staff_advances"), &advanceColumns);
    if (!advanceColumns.contains(QStringLiteral("paid_recovered"))
        && !run(kAdvancesPaidRecoveredSql, &error)) {
        logFailure("SalaryStatement paid_recovered migration:", error, kAdvancesPaidRecoveredSql);
        return false;
    }
    indexAdvances();

    if (!run(wholeStatementVoucherTableSql(), &error)) {
        logFailure("SalaryStatement salary voucher table:", error);
        return false;
    }
    if (!addMissing(QStringLiteral("staff_salary_vouchers"), kVoucherColumns, nullptr, &statement,
                    &error)) {
        logFailure("SalaryStatement voucher migration failed:", error, statement);
        return false;
    }
    run(kVoucherDateIndexSql, nullptr);
    run(kVoucherYearIndexSql, nullptr);
    indexVoucherPeriods();
    return true;
}

bool prepareSalaryHistoryTables()
{
    QString error;
    if (!run(kVouchersHistorySql, &error)) {
        logFailure("SalaryHistory create voucher table:", error);
        return false;
    }
    QString statement;
    if (!addMissing(QStringLiteral("staff_salary_vouchers"), kVoucherColumns, nullptr, &statement,
                    &error)) {
        logFailure("SalaryHistory migration failed:", error, statement);
        return false;
    }
    run(kVoucherDateIndexSql, nullptr);
    run(kVoucherYearIndexSql, nullptr);
    indexVoucherPeriods();
    return true;
}

} // namespace

bool ensureSalaryStatementTables()
{
    return databaseAvailable() && inOneCommit("SalaryStatement tables:", prepareSalaryStatementTables);
}

bool ensureSalaryHistoryTables()
{
    return databaseAvailable() && inOneCommit("SalaryHistory tables:", prepareSalaryHistoryTables);
}
