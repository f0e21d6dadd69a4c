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

// One definition of each staff table, whichever step makes it: the tables
// start-up has made on every book so far.
const QString kStaffMasterSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_master (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone TEXT, aadhar TEXT, designation TEXT, salary REAL, join_date TEXT, status TEXT DEFAULT 'Active', photo BLOB))");

// The attendance history counts the days stored with no date, so the date
// may be NULL.
const QString kAttendanceSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, attendance_date TEXT, staff_id INTEGER, status TEXT, UNIQUE(attendance_date, staff_id)))");

const QString kAdvancesSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, amount REAL NOT NULL DEFAULT 0, issue_date TEXT NOT NULL, remarks TEXT, status TEXT DEFAULT 'Unpaid', paid_recovered REAL DEFAULT 0))");

// The voucher table of an older file; voucherTableSql gives it whole.
const QString kVouchersFirstColumnsSql = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, salary_month TEXT, salary_year TEXT, base_salary REAL DEFAULT 0, attendance_deductions REAL DEFAULT 0, bonus REAL DEFAULT 0, other_deductions REAL DEFAULT 0, advance_deduction REAL DEFAULT 0, net_paid REAL DEFAULT 0, processed_date TEXT, UNIQUE(staff_id, salary_month, salary_year)))");

struct ColumnStatement
{
    QString column;
    QString statement;
};

// The staff_master columns an older table lacks, in table order.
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

// The staff_advances columns an older table may lack.
const QList<ColumnStatement> kAdvancesColumns = {
    {QStringLiteral("status"),
     QStringLiteral("ALTER TABLE staff_advances ADD COLUMN status TEXT DEFAULT 'Unpaid'")},
    {QStringLiteral("remarks"), QStringLiteral("ALTER TABLE staff_advances ADD COLUMN remarks TEXT")},
    {QStringLiteral("issue_date"),
     QStringLiteral("ALTER TABLE staff_advances ADD COLUMN issue_date TEXT")},
    {QStringLiteral("paid_recovered"),
     QStringLiteral("ALTER TABLE staff_advances ADD COLUMN paid_recovered REAL DEFAULT 0")},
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

} // namespace

bool createStaffMasterTable(QString *error)
{
    if (schemaStepsClosed())
        return tableExists(appDatabase(), QStringLiteral("staff_master"));
    return run(kStaffMasterSql, error);
}

StaffColumnsResult addMissingStaffMasterColumns(QString *error)
{
    if (schemaStepsClosed())
        return StaffColumnsResult::Done;
    bool pragmaFailed = false;
    if (addMissing(QStringLiteral("staff_master"), kStaffMasterColumns, &pragmaFailed, nullptr, error))
        return StaffColumnsResult::Done;
    return pragmaFailed ? StaffColumnsResult::PragmaFailed : StaffColumnsResult::AlterFailed;
}

bool createStaffAttendanceTable(QString *error)
{
    if (schemaStepsClosed())
        return tableExists(appDatabase(), QStringLiteral("staff_attendance"));
    return run(kAttendanceSql, error);
}

bool ensureStaffAdvancesTable(QString *error)
{
    if (schemaStepsClosed())
        return tableExists(appDatabase(), QStringLiteral("staff_advances"));
    return run(kAdvancesSql, error)
           && addMissing(QStringLiteral("staff_advances"), kAdvancesColumns, nullptr, nullptr, error);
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

// The voucher table with every column at once, in the order and with the
// text an older table's columns get when added one by one (each added
// before the unique key): adding each reads the file's whole schema again.
QString voucherTableSql()
{
    const QString add = QStringLiteral("ADD COLUMN ");
    QStringList columns;
    for (const ColumnStatement &c : kVoucherColumns)
        columns << c.statement.mid(c.statement.indexOf(add) + add.size());
    QString sql = kVouchersFirstColumnsSql;
    return sql.replace(QStringLiteral(", UNIQUE("), QStringLiteral(", %1, UNIQUE(").arg(columns.join(QStringLiteral(", "))));
}

// The voucher table and the columns an older one lacks, each failure
// logged under the page's words.
bool prepareVoucherTable(const char *createFailed, const char *migrationFailed)
{
    QString error;
    if (!run(voucherTableSql(), &error)) {
        logFailure(createFailed, error);
        return false;
    }
    QString statement;
    if (!addMissing(QStringLiteral("staff_salary_vouchers"), kVoucherColumns, nullptr, &statement,
                    &error)) {
        logFailure(migrationFailed, error, statement);
        return false;
    }
    return true;
}

bool prepareSalaryStatementTables()
{
    QString error;
    QString statement;

    if (!run(kStaffMasterSql, &error)) {
        logFailure("SalaryStatement staff_master:", error);
        return false;
    }
    if (!addMissing(QStringLiteral("staff_master"), kStaffMasterColumns, nullptr, &statement, &error)) {
        logFailure("SalaryStatement staff migration failed:", error, statement);
        return false;
    }

    if (!run(kAttendanceSql, &error)) {
        logFailure("SalaryStatement staff_attendance:", error);
        return false;
    }

    if (!run(kAdvancesSql, &error)) {
        logFailure("SalaryStatement staff_advances:", error);
        return false;
    }
    if (!addMissing(QStringLiteral("staff_advances"), kAdvancesColumns, nullptr, &statement, &error)) {
        logFailure("SalaryStatement advances migration failed:", error, statement);
        return false;
    }

    return prepareVoucherTable("SalaryStatement salary voucher table:",
                               "SalaryStatement voucher migration failed:");
}

bool prepareSalaryHistoryTables()
{
    return prepareVoucherTable("SalaryHistory create voucher table:", "SalaryHistory migration failed:");
}

} // namespace

bool ensureSalaryStatementTables()
{
    if (schemaStepsClosed())
        return databaseAvailable() && tableExists(appDatabase(), QStringLiteral("staff_salary_vouchers"));
    return databaseAvailable() && inOneCommit("SalaryStatement tables:", prepareSalaryStatementTables);
}

bool ensureSalaryHistoryTables()
{
    if (schemaStepsClosed())
        return databaseAvailable() && tableExists(appDatabase(), QStringLiteral("staff_salary_vouchers"));
    return databaseAvailable() && inOneCommit("SalaryHistory tables:", prepareSalaryHistoryTables);
}
