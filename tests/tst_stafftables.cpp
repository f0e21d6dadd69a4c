#include "app/startup.h"
#include "core/schema.h"
#include "payroll/addstaff.h"
#include "payroll/salaryhistoryrecords.h"
#include "payroll/staffattendance.h"
#include "payroll/stafflist.h"
#include "payroll/stafftables.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Whether a column of the table is declared NOT NULL.
bool notNull(const TestDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery q(db.db());
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next()) {
        if (q.value(1).toString() == column)
            return q.value(3).toInt() == 1;
    }
    return false;
}

// Whether the table carries a UNIQUE constraint of its own (not the key).
bool hasUniqueConstraint(const TestDatabase &db, const QString &table)
{
    QSqlQuery q(db.db());
    q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(table));
    while (q.next()) {
        if (q.value(3).toString() == QLatin1String("u"))
            return true;
    }
    return false;
}

bool indexExists(const TestDatabase &db, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name=?"),
                     {name}).toInt() == 1;
}

QString defaultOf(const TestDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery q(db.db());
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next()) {
        if (q.value(1).toString() == column)
            return q.value(4).toString();
    }
    return QStringLiteral("<no column>");
}

// Runs a staff page's schema step as the page does when shown.
void runPage(const QString &page)
{
    if (page == QLatin1String("attendance")) {
        StaffAttendance p;
        p.show();
    } else if (page == QLatin1String("registration")) {
        AddStaff p;
        p.show();
    } else if (page == QLatin1String("directory")) {
        StaffList p;
        p.show();
    } else if (page == QLatin1String("advances")) {
        QVERIFY(ensureStaffAdvancesTable());
    } else if (page == QLatin1String("statement")) {
        QVERIFY(ensureSalaryStatementTables());
    } else if (page == QLatin1String("history")) {
        QVERIFY(ensureSalaryHistoryTables());
    }
}

} // namespace

class StaffTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void firstPageDecides_data();
    void firstPageDecides();
    void olderStaffMasterGainsColumns_data();
    void olderStaffMasterGainsColumns();
    void advancesGainPaidRecovered();
    void olderVoucherTableGainsColumns();
    void failedAlterStopsAndIsLogged();
    void failedStepLeavesTheFileAsItWas();
    void newVoucherTableMatchesAnOlderOneGivenItsColumns();
};

void StaffTablesTest::firstPageDecides_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("attendanceNotNull");
    QTest::addColumn<bool>("voucherUnique");
    QTest::addColumn<QString>("salaryDefault");

    QTest::newRow("attendance page, then statement")
        << QStringList{"attendance", "statement"} << false << true << QString();
    QTest::newRow("statement, then attendance page")
        << QStringList{"statement", "attendance"} << true << true << QStringLiteral("0");
    QTest::newRow("history, then statement")
        << QStringList{"history", "statement", "attendance"} << true << false
        << QStringLiteral("0");
    QTest::newRow("registration, advances, history, statement")
        << QStringList{"registration", "advances", "history", "statement"} << true << false
        << QString();
    QTest::newRow("directory, statement, history")
        << QStringList{"directory", "statement", "history"} << true << true << QString();
}

void StaffTablesTest::firstPageDecides()
{
    QFETCH(QStringList, order);
    QFETCH(bool, attendanceNotNull);
    QFETCH(bool, voucherUnique);
    QFETCH(QString, salaryDefault);
    TestDatabase db;
    ScriptedPrompts prompts;
    for (const QString &page : order)
        runPage(page);

    QCOMPARE(prompts.seen.size(), 0);
    for (const QString &column : {"attendance_date", "staff_id", "status"})
        QCOMPARE(notNull(db, QStringLiteral("staff_attendance"), column), attendanceNotNull);
    QCOMPARE(hasUniqueConstraint(db, QStringLiteral("staff_attendance")), true);
    createCoreIndexes(db.db());
    QVERIFY(indexExists(db, QStringLiteral("idx_staff_attendance_staff_date")));
    QVERIFY(indexExists(db, QStringLiteral("idx_staff_advances_open")));
    QCOMPARE(hasUniqueConstraint(db, QStringLiteral("staff_salary_vouchers")), voucherUnique);
    // A member's voucher of a month is found from a key, whichever page made
    // the table: the book declares the index whether or not the table's
    // unique key leads with the same columns.
    QVERIFY(indexExists(db, QStringLiteral("idx_staff_salary_vouchers_staff_period")));
    QSqlQuery q(db.db());
    QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM staff_salary_vouchers "
                                  "WHERE staff_id = 1 AND salary_month = 'May' AND salary_year = '2025'")));
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + QLatin1Char('\n');
    QVERIFY2(plan.contains(QStringLiteral("(staff_id=? AND salary_month=? AND salary_year=?)")), qPrintable(plan));
    // The salary history's year, with or without its month, from a key.
    for (const bool byMonth : {false, true}) {
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + salaryHistoryQuery(byMonth, true)));
        if (byMonth)
            q.bindValue(QStringLiteral(":salary_month"), QStringLiteral("May"));
        q.bindValue(QStringLiteral(":salary_year"), QStringLiteral("2025"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        plan.clear();
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(QStringLiteral("USING INDEX idx_staff_salary_vouchers_year")), qPrintable(plan));
    }
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    QCOMPARE(defaultOf(db, QStringLiteral("staff_master"), QStringLiteral("salary")), salaryDefault);
    QCOMPARE(db.columns(QStringLiteral("staff_master")),
             QStringList({"id", "name", "phone", "aadhar", "designation", "salary", "join_date",
                          "status", "photo"}));
    QCOMPARE(db.columns(QStringLiteral("staff_advances")),
             QStringList({"id", "staff_id", "amount", "issue_date", "remarks", "status",
                          "paid_recovered"}));
}

void StaffTablesTest::olderStaffMasterGainsColumns_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("registration") << QStringLiteral("registration");
    QTest::newRow("directory") << QStringLiteral("directory");
    QTest::newRow("statement") << QStringLiteral("statement");
}

void StaffTablesTest::olderStaffMasterGainsColumns()
{
    QFETCH(QString, page);
    TestDatabase db;
    ScriptedPrompts prompts;
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE staff_master (id INTEGER PRIMARY KEY, name TEXT)")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name) VALUES ('Ravi'), ('Meena')")));
    runPage(page);
    QCOMPARE(prompts.seen.size(), 0);
    QCOMPARE(db.columns(QStringLiteral("staff_master")),
             QStringList({"id", "name", "phone", "aadhar", "designation", "salary", "join_date",
                          "status", "photo"}));
    QCOMPARE(db.column(QStringLiteral("SELECT status FROM staff_master ORDER BY id")),
             QVariantList({QStringLiteral("Active"), QStringLiteral("Active")}));
}

void StaffTablesTest::advancesGainPaidRecovered()
{
    TestDatabase db;
    QVERIFY(ensureStaffAdvancesTable());
    QCOMPARE(db.columns(QStringLiteral("staff_advances")),
             QStringList({"id", "staff_id", "amount", "issue_date", "remarks", "status"}));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date) "
                                   "VALUES (1, 500, '2025-01-05')")));
    QVERIFY(ensureSalaryStatementTables());
    QVERIFY(ensureSalaryStatementTables()); // a second showing changes nothing
    QCOMPARE(db.scalar(QStringLiteral("SELECT paid_recovered FROM staff_advances")).toDouble(), 0.0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT status FROM staff_advances")).toString(),
             QStringLiteral("Unpaid"));
}

void StaffTablesTest::olderVoucherTableGainsColumns()
{
    TestDatabase db;
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TABLE staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id "
        "INTEGER, salary_month TEXT, salary_year TEXT, base_salary REAL DEFAULT 0, "
        "attendance_deductions REAL DEFAULT 0, bonus REAL DEFAULT 0, other_deductions REAL "
        "DEFAULT 0, advance_deduction REAL DEFAULT 0, net_paid REAL DEFAULT 0, processed_date "
        "TEXT)")));
    QVERIFY(ensureSalaryHistoryTables());
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    QVERIFY(!hasUniqueConstraint(db, QStringLiteral("staff_salary_vouchers")));
}

void StaffTablesTest::failedAlterStopsAndIsLogged()
{
    TestDatabase db;
    // A view of the name: its columns can be read but nothing can be added.
    QVERIFY(db.exec(QStringLiteral("CREATE VIEW staff_master AS SELECT 1 AS id, 'x' AS name")));
    {
        ScriptedPrompts prompts;
        AddStaff page;
        page.show();
        QVERIFY(prompts.sawTitle(QStringLiteral("Database Migration Error")));
        QVERIFY(prompts.last().text.startsWith(
            QStringLiteral("Could not update staff_master schema.\n\n")));
    }
    LogCapture log;
    QVERIFY(!ensureSalaryStatementTables());
    QVERIFY(log.lines.join(QLatin1Char('\n'))
                .contains(QStringLiteral("SalaryStatement staff migration failed: ALTER TABLE "
                                         "staff_master ADD COLUMN phone TEXT")));
    QVERIFY(!tableExists(db.db(), QStringLiteral("staff_attendance")));
}

// The statement's tables are made together: a step failing after others
// made their tables takes those back, and a later showing makes them all.
void StaffTablesTest::failedStepLeavesTheFileAsItWas()
{
    TestDatabase db;
    // A view of the name: nothing can be added to it, and it fails only
    // after the member, attendance and advance tables are made.
    QVERIFY(db.exec(QStringLiteral("CREATE VIEW staff_salary_vouchers AS SELECT 1 AS id")));
    {
        LogCapture log;
        QVERIFY(!ensureSalaryStatementTables());
        QVERIFY(log.lines.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("SalaryStatement voucher migration failed: ALTER TABLE "
                                             "staff_salary_vouchers ADD COLUMN present_days")));
    }
    for (const char *table : {"staff_master", "staff_attendance", "staff_advances"})
        QVERIFY2(!tableExists(db.db(), QString::fromLatin1(table)), table);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                      "AND name LIKE 'idx_staff%'")).toInt(), 0);

    QVERIFY(db.exec(QStringLiteral("DROP VIEW staff_salary_vouchers")));
    QVERIFY(ensureSalaryStatementTables());
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    QVERIFY(tableExists(db.db(), QStringLiteral("staff_advances")));
}

// A voucher table the statement makes whole is the table an older file's
// gets column by column: the same columns, defaults, key and stored text.
void StaffTablesTest::newVoucherTableMatchesAnOlderOneGivenItsColumns()
{
    const QString tableSql =
        QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'staff_salary_vouchers'");
    QString made;
    {
        TestDatabase db;
        QVERIFY(ensureSalaryStatementTables());
        made = db.scalar(tableSql).toString();
    }
    TestDatabase db;
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TABLE staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, "
        "salary_month TEXT, salary_year TEXT, base_salary REAL DEFAULT 0, attendance_deductions REAL "
        "DEFAULT 0, bonus REAL DEFAULT 0, other_deductions REAL DEFAULT 0, advance_deduction REAL "
        "DEFAULT 0, net_paid REAL DEFAULT 0, processed_date TEXT, UNIQUE(staff_id, salary_month, "
        "salary_year))")));
    QVERIFY(ensureSalaryStatementTables());
    QCOMPARE(made, db.scalar(tableSql).toString());
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    QVERIFY(hasUniqueConstraint(db, QStringLiteral("staff_salary_vouchers")));
}

QTEST_MAIN(StaffTablesTest)
#include "tst_stafftables.moc"
