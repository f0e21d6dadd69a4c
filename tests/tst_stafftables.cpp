#include "app/startup.h"
#include "core/schema.h"
#include "payroll/addstaff.h"
#include "payroll/advancerecords.h"
#include "payroll/attendancerecords.h"
#include "payroll/salaryhistoryrecords.h"
#include "payroll/salaryrelease.h"
#include "payroll/staffattendance.h"
#include "payroll/stafflist.h"
#include "payroll/stafftables.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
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
    // A column that does not exist also gives false, so a caller asserting !notNull needs another
    // check that the column is there.
    return false;
}

// Whether the table carries a UNIQUE constraint of its own (not the key).
bool hasUniqueConstraint(const TestDatabase &db, const QString &table)
{
    QSqlQuery q(db.db());
    // Field 3 of index_list is the index's origin: "u" for a UNIQUE constraint in the table
    // definition, "c" for CREATE INDEX, "pk" for the primary key. An index added later by CREATE
    // UNIQUE INDEX therefore does not count here.
    q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(table));
    while (q.next()) {
        if (q.value(3).toString() == QLatin1String("u"))
            return true;
    }
    return false;
}

// Index names are unique within a SQLite schema, so the count is 0 or 1.
bool indexExists(const TestDatabase &db, const QString &name)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name=?"),
                     {name}).toInt() == 1;
}

// Gives the default as the SQL text SQLite keeps, so a text default comes back with its quotes. A
// column without a default gives an empty string, and the marker at the end keeps an absent column
// from passing for one.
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
    // A name that matches no branch does nothing. QVERIFY in a helper returns from the helper
    // alone: the failure is recorded, but the calling test goes on to its next line.
    if (page == QLatin1String("attendance")) {
        // The page lives only for this branch, so it is gone before the next page of an order is
        // shown.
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

// The order here fixes the order of the entries in definitions(), which are compared position by
// position.
const QStringList kStaffTables = {"staff_advances", "staff_attendance", "staff_master",
                                  "staff_salary_vouchers"};

// Each staff table's definition as the file keeps it, by name.
QStringList definitions(const TestDatabase &db)
{
    // SQLite keeps the CREATE statement as text and edits it on ALTER TABLE ADD COLUMN. Comparing
    // that text is stricter than comparing columns: spacing, column order, defaults and
    // constraints all count. The table name leads each entry so that a mismatch can be placed.
    QStringList out;
    for (const QString &table : kStaffTables)
        out << table + QStringLiteral(": ")
                   + db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString();
    return out;
}

// The staff steps of start-up, in its order.
const QStringList kStartUpSteps = {"master", "master columns", "attendance", "advances", "statement",
                                   "history"};

// Results are dropped on purpose of the comparison: callers judge a step by the tables it leaves.
// An unknown name does nothing, so a step added to kStartUpSteps needs a branch here too.
void runStep(const QString &step)
{
    if (step == QLatin1String("master"))
        createStaffMasterTable();
    else if (step == QLatin1String("master columns"))
        addMissingStaffMasterColumns();
    else if (step == QLatin1String("attendance"))
        createStaffAttendanceTable();
    else if (step == QLatin1String("advances"))
        ensureStaffAdvancesTable();
    else if (step == QLatin1String("statement"))
        ensureSalaryStatementTables();
    else if (step == QLatin1String("history"))
        ensureSalaryHistoryTables();
}

// The staff tables as start-up makes them on a fresh file.
QStringList startUpDefinitions()
{
    // The list holds copies of the text, so it outlives this database. Callers fetch it before
    // making their own TestDatabase, which keeps the two from being open together.
    TestDatabase db(false);
    for (const QString &step : kStartUpSteps)
        runStep(step);
    return definitions(db);
}

// The order is that of a table made whole. A table upgraded by ALTER TABLE may hold the same names
// in another order, because SQLite appends new columns after the existing ones.
const QStringList kStaffMasterColumns = {"id", "name", "phone", "aadhar", "designation", "salary",
                                         "join_date", "status", "photo"};
// Here remarks comes before status, while an upgraded table can have them the other way round, as
// advancesGainPaidRecovered shows.
const QStringList kAdvanceColumns = {"id", "staff_id", "amount", "issue_date", "remarks", "status",
                                     "paid_recovered"};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table of rows for the slot of the same name without the suffix, which then runs once per
// row.
class StaffTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void oneDefinitionWhateverTheStepsOrder();
    void oneDefinitionWhicheverPageComesFirst_data();
    void oneDefinitionWhicheverPageComesFirst();
    void bookOfAnEarlierOrderOpensAndWorks_data();
    void bookOfAnEarlierOrderOpensAndWorks();
    void olderStaffMasterGainsColumns_data();
    void olderStaffMasterGainsColumns();
    void advancesGainPaidRecovered();
    void olderVoucherTableGainsColumns();
    void failedAlterStopsAndIsLogged();
    void failedStepLeavesTheFileAsItWas();
    void newVoucherTableMatchesAnOlderOneGivenItsColumns();
};

// Every order of start-up's staff steps, each on a fresh file, leaves each
// table with the one definition start-up gives it.
void StaffTablesTest::oneDefinitionWhateverTheStepsOrder()
{
    const QStringList expected = startUpDefinitions();
    // Guards the yardstick itself. Without these checks, a start-up that made no tables would
    // match any order that made none either.
    QCOMPARE(expected.size(), kStaffTables.size());
    for (const QString &definition : expected)
        QVERIFY2(definition.contains(QStringLiteral("CREATE TABLE")), qPrintable(definition));
    QStringList order = kStartUpSteps;
    // next_permutation walks upwards in sorted order and returns false after the last arrangement.
    // Starting from start-up's own order, which begins with "master", would skip the arrangements
    // that sort before it, such as those beginning with "advances".
    std::sort(order.begin(), order.end());
    int orders = 0;
    do {
        TestDatabase db(false);
        QVERIFY(db.exec(QStringLiteral("PRAGMA synchronous = OFF"))); // 720 files: no waits on the disk
        for (const QString &step : order)
            runStep(step);
        // A failure prints the order of steps that caused it and ends the test, so later orders
        // are not tried.
        QVERIFY2(definitions(db) == expected, qPrintable(order.join(QStringLiteral(", "))));
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    // Six distinct steps give 6! = 720 orders. The count shows that the loop covered them all, and
    // it has to change with kStartUpSteps: a seventh step would make it 5040.
    QCOMPARE(orders, 720);
}

void StaffTablesTest::oneDefinitionWhicheverPageComesFirst_data()
{
    // Each row lists the pages in the order they are shown. Every row includes the statement,
    // whose step makes the member, attendance and advance tables as well as the vouchers, so all
    // four tables exist at the end even where the attendance page is never opened.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("attendance page, then statement") << QStringList{"attendance", "statement"};
    QTest::newRow("statement, then attendance page") << QStringList{"statement", "attendance"};
    QTest::newRow("history, then statement") << QStringList{"history", "statement", "attendance"};
    QTest::newRow("registration, advances, history, statement")
        << QStringList{"registration", "advances", "history", "statement"};
    QTest::newRow("directory, statement, history") << QStringList{"directory", "statement", "history"};
}

// The pages make the tables as start-up does, and the book's indexes serve
// the statements whichever page came first.
void StaffTablesTest::oneDefinitionWhicheverPageComesFirst()
{
    QFETCH(QStringList, order);
    // Taken before this test's own database is made, since it builds and drops one of its own.
    const QStringList expected = startUpDefinitions();
    TestDatabase db;
    ScriptedPrompts prompts;
    for (const QString &page : order)
        runPage(page);

    // A page that cannot update its table raises a message box, so an empty list means that no
    // page reported trouble.
    QCOMPARE(prompts.seen.size(), 0);
    QCOMPARE(definitions(db), expected);
    // The salary statement row of bookOfAnEarlierOrderOpensAndWorks_data has these three columns
    // as NOT NULL. A new book must leave them nullable even when the statement comes first.
    for (const char *column : {"attendance_date", "staff_id", "status"})
        QVERIFY(!notNull(db, QStringLiteral("staff_attendance"), QLatin1String(column)));
    QVERIFY(hasUniqueConstraint(db, QStringLiteral("staff_attendance")));
    QVERIFY(hasUniqueConstraint(db, QStringLiteral("staff_salary_vouchers")));
    // An empty string means that salary has no default. If the column were absent, defaultOf would
    // return its marker and the comparison would fail.
    QCOMPARE(defaultOf(db, QStringLiteral("staff_master"), QStringLiteral("salary")), QString());
    // Runs after the pages because an index can only be made on a table that exists.
    createCoreIndexes(db.db());
    QVERIFY(indexExists(db, QStringLiteral("idx_staff_attendance_staff_date")));
    QVERIFY(indexExists(db, QStringLiteral("idx_staff_advances_open")));
    // A member's voucher of a month is found from a key: the book declares
    // the index whether or not the table's unique key leads with the same
    // columns.
    QVERIFY(indexExists(db, QStringLiteral("idx_staff_salary_vouchers_staff_period")));
    QSqlQuery q(db.db());
    // EXPLAIN QUERY PLAN describes how SQLite would run the query without running it, so the
    // voucher table can stay empty. Field 3 of each row is the readable detail.
    QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM staff_salary_vouchers "
                                  "WHERE staff_id = 1 AND salary_month = 'May' AND salary_year = '2025'")));
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + QLatin1Char('\n');
    // Matches the key columns and not an index name, because either the table's own unique key or
    // the declared index may serve the lookup. All three columns must take part: a search on
    // staff_id alone would fail here.
    QVERIFY2(plan.contains(QStringLiteral("(staff_id=? AND salary_month=? AND salary_year=?)")), qPrintable(plan));
    // The salary history's year, with or without its month, from a key.
    for (const bool byMonth : {false, true}) {
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + salaryHistoryQuery(byMonth, true)));
        // The month placeholder is bound only for the variant that filters by month; the year is
        // bound for both.
        if (byMonth)
            q.bindValue(QStringLiteral(":salary_month"), QStringLiteral("May"));
        q.bindValue(QStringLiteral(":salary_year"), QStringLiteral("2025"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        plan.clear();
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        // The month and year variant must use the year index too, so a plan that scans the table
        // or picks another key fails.
        QVERIFY2(plan.contains(QStringLiteral("USING INDEX idx_staff_salary_vouchers_year")), qPrintable(plan));
    }
    // These compare order as well as names, which holds because the tables were made new and not
    // upgraded.
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    QCOMPARE(db.columns(QStringLiteral("staff_master")), kStaffMasterColumns);
    QCOMPARE(db.columns(QStringLiteral("staff_advances")), kAdvanceColumns);
}

// Books whose staff tables an earlier page order made, with the
// constraints and defaults of whichever page came first, and an older
// file's tables: start-up's steps give each the columns it lacks, keep its
// rows, and a salary is released on it with its advance recovered, once.
void StaffTablesTest::bookOfAnEarlierOrderOpensAndWorks_data()
{
    // Each row is a set of CREATE TABLE statements that the test runs before start-up's steps.
    QTest::addColumn<QStringList>("tables");
    // The vouchers have their full columns but no UNIQUE, so refusing a second release cannot rest
    // on a constraint in the table's definition. The advances lack paid_recovered.
    QTest::newRow("registration, advances and history pages first") << QStringList{
        "CREATE TABLE staff_master (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone TEXT, aadhar TEXT, "
        "designation TEXT, salary REAL, join_date TEXT, status TEXT DEFAULT 'Active', photo BLOB)",
        "CREATE TABLE staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, attendance_date TEXT, staff_id "
        "INTEGER, status TEXT, UNIQUE(attendance_date, staff_id))",
        "CREATE TABLE staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, amount REAL NOT NULL "
        "DEFAULT 0, issue_date TEXT NOT NULL, remarks TEXT, status TEXT DEFAULT 'Unpaid')",
        "CREATE TABLE staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT,staff_id INTEGER,salary_month "
        "TEXT,salary_year TEXT,base_salary REAL DEFAULT 0,attendance_deductions REAL DEFAULT 0,bonus REAL DEFAULT "
        "0,other_deductions REAL DEFAULT 0,advance_deduction REAL DEFAULT 0,net_paid REAL DEFAULT 0,processed_date "
        "TEXT,present_days INTEGER DEFAULT 0,absent_days INTEGER DEFAULT 0,half_days INTEGER DEFAULT "
        "0,paid_leave_days INTEGER DEFAULT 0,payable_days INTEGER DEFAULT 0,per_day_salary REAL DEFAULT "
        "0,gross_salary REAL DEFAULT 0,advance_balance_before REAL DEFAULT 0,advance_balance_after REAL DEFAULT "
        "0,staff_name TEXT,designation TEXT)"};
    // Attendance columns are NOT NULL, salary defaults to 0 and the vouchers have a UNIQUE key,
    // but they lack the columns from present_days on.
    QTest::newRow("salary statement first") << QStringList{
        "CREATE TABLE staff_master (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, phone TEXT, aadhar TEXT, "
        "designation TEXT, salary REAL DEFAULT 0, join_date TEXT, status TEXT DEFAULT 'Active', photo BLOB)",
        "CREATE TABLE staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, attendance_date TEXT NOT NULL, "
        "staff_id INTEGER NOT NULL, status TEXT NOT NULL, UNIQUE(attendance_date, staff_id))",
        "CREATE TABLE staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, amount REAL NOT NULL "
        "DEFAULT 0, issue_date TEXT NOT NULL, remarks TEXT, status TEXT DEFAULT 'Unpaid', paid_recovered REAL "
        "DEFAULT 0)",
        "CREATE TABLE staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, salary_month "
        "TEXT, salary_year TEXT, base_salary REAL DEFAULT 0, attendance_deductions REAL DEFAULT 0, bonus REAL "
        "DEFAULT 0, other_deductions REAL DEFAULT 0, advance_deduction REAL DEFAULT 0, net_paid REAL DEFAULT 0, "
        "processed_date TEXT, UNIQUE(staff_id, salary_month, salary_year))"};
    // The barest case: members have just an id and a name, and advances have no issue date,
    // remarks, status or recovered amount.
    QTest::newRow("an older file") << QStringList{
        "CREATE TABLE staff_master (id INTEGER PRIMARY KEY, name TEXT)",
        "CREATE TABLE staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, attendance_date TEXT, staff_id "
        "INTEGER, status TEXT, UNIQUE(attendance_date, staff_id))",
        "CREATE TABLE staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, amount REAL)",
        "CREATE TABLE staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, salary_month "
        "TEXT, salary_year TEXT, base_salary REAL DEFAULT 0, attendance_deductions REAL DEFAULT 0, bonus REAL "
        "DEFAULT 0, other_deductions REAL DEFAULT 0, advance_deduction REAL DEFAULT 0, net_paid REAL DEFAULT 0, "
        "processed_date TEXT)"};
}

void StaffTablesTest::bookOfAnEarlierOrderOpensAndWorks()
{
    QFETCH(QStringList, tables);
    TestDatabase db;
    for (const QString &table : tables)
        QVERIFY2(db.exec(table), qPrintable(table));
    // Inserted before the steps run, to show that an existing row survives them. It names only id
    // and name because the older file's table has no other columns.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (id, name) VALUES (1, 'Ravi')")));
    for (const QString &step : kStartUpSteps)
        runStep(step);

    // An older table gains its columns after those it has.
    const auto sorted = [](QStringList columns) {
        columns.sort();
        return columns;
    };
    // Sorted on both sides, since appended columns need not land in the order of a new table. The
    // vouchers below are compared unsorted: the older tables already hold the leading columns in
    // order, and the rest follow at the end.
    QCOMPARE(sorted(db.columns(QStringLiteral("staff_master"))), sorted(kStaffMasterColumns));
    QCOMPARE(sorted(db.columns(QStringLiteral("staff_advances"))), sorted(kAdvanceColumns));
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    // In the older file, status did not exist when Ravi was inserted. SQLite gives existing rows
    // the default of an added column, so the row must read as Active there too.
    QCOMPARE(db.column(QStringLiteral("SELECT name || '/' || status FROM staff_master")),
             QVariantList{QStringLiteral("Ravi/Active")});

    // Salary and designation are set only now, because the older file gains those columns from the
    // steps.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_master SET salary = 30000, designation = 'Clerk'")));
    // Leaves out status and paid_recovered, so the release below depends on the defaults these
    // columns have in each kind of book.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date) "
                                   "VALUES (1, 1500, '2026-01-05')")));
    QVERIFY(upsertAttendance(1, QStringLiteral("2026-04-02"), kAttendanceAbsent));
    // The balance is in paise: 1500 rupees are 150000.
    QCOMPARE(staffUnpaidAdvancePaise(1), qint64(150000));
    SalaryReleaseRequest request;
    request.staffId = 1;
    request.employeeText = QStringLiteral("Ravi");
    // The month is given as text and as a date. Both name April 2026, the month of the absence
    // recorded above, so that day counts against this salary.
    request.monthText = QStringLiteral("April");
    request.yearText = QStringLiteral("2026");
    request.monthDate = QDate(2026, 4, 1);
    request.recoveryText = QStringLiteral("1500");
    request.processedDate = QDate(2026, 5, 2);
    const SalaryReleaseOutcome out = releaseSalary(request);
    QCOMPARE(out.status, SalaryReleaseStatus::Released);
    // The day's 1000 is 30000 over 30 days, and the 1500 is the advance recovered in full.
    QCOMPARE(out.voucher.netPaid, 27500.0); // 30000 - one day of 1000 - 1500
    // Recovering the whole amount must also move the advance to Paid. Formatting both values into
    // one string fixes the decimals and checks them together.
    QCOMPARE(db.column(QStringLiteral("SELECT printf('%.2f/%s', paid_recovered, status) FROM staff_advances")),
             QVariantList{QStringLiteral("1500.00/Paid")});
    QCOMPARE(staffUnpaidAdvancePaise(1), qint64(0));
    // The same request again must be refused and add no second voucher, whether or not the table
    // has a UNIQUE key.
    QCOMPARE(releaseSalary(request).status, SalaryReleaseStatus::AlreadyLocked);
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 1);
}

void StaffTablesTest::olderStaffMasterGainsColumns_data()
{
    // Three ways into the same upgrade of staff_master: two pages that are shown and the
    // statement's step called directly.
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
    // Two rows, so that the check on status covers more than a single member.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name) VALUES ('Ravi'), ('Meena')")));
    runPage(page);
    QCOMPARE(prompts.seen.size(), 0);
    // Exact order this time: the seven new columns are appended after id and name in the order the
    // step adds them, which gives the layout of a new table.
    QCOMPARE(db.columns(QStringLiteral("staff_master")),
             QStringList({"id", "name", "phone", "aadhar", "designation", "salary", "join_date",
                          "status", "photo"}));
    // Neither row was given a status, so Active comes from the default of the added column.
    QCOMPARE(db.column(QStringLiteral("SELECT status FROM staff_master ORDER BY id")),
             QVariantList({QStringLiteral("Active"), QStringLiteral("Active")}));
}

void StaffTablesTest::advancesGainPaidRecovered()
{
    TestDatabase db;
    // This table lacks status, remarks and paid_recovered, and holds one advance from before they
    // exist.
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id "
                                   "INTEGER, amount REAL NOT NULL DEFAULT 0, issue_date TEXT NOT NULL)")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date) "
                                   "VALUES (1, 500, '2025-01-05')")));
    QVERIFY(ensureStaffAdvancesTable());
    // The added columns follow issue_date in the order they were added, so status comes before
    // remarks, unlike in kAdvanceColumns.
    QCOMPARE(db.columns(QStringLiteral("staff_advances")),
             QStringList({"id", "staff_id", "amount", "issue_date", "status", "remarks", "paid_recovered"}));
    QVERIFY(ensureSalaryStatementTables());
    QVERIFY(ensureSalaryStatementTables()); // a second showing changes nothing
    QCOMPARE(db.scalar(QStringLiteral("SELECT paid_recovered FROM staff_advances")).toDouble(), 0.0);
    // The existing advance must count as still owed after the upgrade. A null status would leave
    // it neither Unpaid nor Paid.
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
    // SQLite cannot add a UNIQUE constraint with ALTER TABLE. The upgrade adds columns and leaves
    // the table without one, so code that writes vouchers cannot count on the constraint in such a
    // book.
    QVERIFY(!hasUniqueConstraint(db, QStringLiteral("staff_salary_vouchers")));
}

void StaffTablesTest::failedAlterStopsAndIsLogged()
{
    TestDatabase db;
    // A view of the name: its columns can be read but nothing can be added.
    QVERIFY(db.exec(QStringLiteral("CREATE VIEW staff_master AS SELECT 1 AS id, 'x' AS name")));
    {
        // The inner block ends the page and the prompt capture before the statement's step is
        // tried on the same view.
        ScriptedPrompts prompts;
        AddStaff page;
        page.show();
        QVERIFY(prompts.sawTitle(QStringLiteral("Database Migration Error")));
        // Only the fixed opening is compared; what follows the blank line is left open.
        QVERIFY(prompts.last().text.startsWith(
            QStringLiteral("Could not update staff_master schema.\n\n")));
    }
    LogCapture log;
    // The statement's step reports the same trouble by returning false and writing to the log.
    QVERIFY(!ensureSalaryStatementTables());
    // The view already has id and name, so phone is the first column to be added, and the log must
    // name that statement.
    QVERIFY(log.lines.join(QLatin1Char('\n'))
                .contains(QStringLiteral("SalaryStatement staff migration failed: ALTER TABLE "
                                         "staff_master ADD COLUMN phone TEXT")));
    // The attendance table must not be there after the failure: the step either stopped before
    // making it or took it back.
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
        // The view has only an id, yet the column that fails is present_days, the first one that
        // the older voucher tables in these tests lack.
        QVERIFY(log.lines.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("SalaryStatement voucher migration failed: ALTER TABLE "
                                             "staff_salary_vouchers ADD COLUMN present_days")));
    }
    // SQLite can roll back CREATE TABLE like any other change, which is how tables made earlier in
    // the same call can disappear again.
    for (const char *table : {"staff_master", "staff_attendance", "staff_advances"})
        QVERIFY2(!tableExists(db.db(), QString::fromLatin1(table)), table);
    // Indexes are checked apart from the tables, for names beginning with idx_staff.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                      "AND name LIKE 'idx_staff%'")).toInt(), 0);

    // With the view gone the name is free, and the same call must now succeed. This shows that the
    // failed attempt left nothing behind that blocks a retry.
    QVERIFY(db.exec(QStringLiteral("DROP VIEW staff_salary_vouchers")));
    QVERIFY(ensureSalaryStatementTables());
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    QVERIFY(tableExists(db.db(), QStringLiteral("staff_advances")));
}

// A voucher table the statement makes whole is the table an older file's
// gets column by column: the same columns, defaults, key and stored text.
void StaffTablesTest::newVoucherTableMatchesAnOlderOneGivenItsColumns()
{
    // Run against both databases, so the two texts are read in the same way.
    const QString tableSql =
        QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'staff_salary_vouchers'");
    QString made;
    {
        // The block ends the first database before the second is made; the text is copied out to
        // made first.
        TestDatabase db;
        QVERIFY(ensureSalaryStatementTables());
        made = db.scalar(tableSql).toString();
    }
    TestDatabase db;
    // This older table already has the UNIQUE key, which could not be added afterwards, and lacks
    // the columns from present_days on.
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TABLE staff_salary_vouchers (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, "
        "salary_month TEXT, salary_year TEXT, base_salary REAL DEFAULT 0, attendance_deductions REAL "
        "DEFAULT 0, bonus REAL DEFAULT 0, other_deductions REAL DEFAULT 0, advance_deduction REAL "
        "DEFAULT 0, net_paid REAL DEFAULT 0, processed_date TEXT, UNIQUE(staff_id, salary_month, "
        "salary_year))")));
    QVERIFY(ensureSalaryStatementTables());
    // ADD COLUMN edits the stored statement, so equality demands that the statement for a new
    // table be spelled and spaced just as those edits leave it. Reformatting that SQL or
    // reordering its columns breaks this test even if the table works the same.
    QCOMPARE(made, db.scalar(tableSql).toString());
    QCOMPARE(db.columns(QStringLiteral("staff_salary_vouchers")), kSalaryVoucherColumns);
    QVERIFY(hasUniqueConstraint(db, QStringLiteral("staff_salary_vouchers")));
}

// The generated main sets up the Qt application that the shown pages need. The .moc include
// follows because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(StaffTablesTest)
#include "tst_stafftables.moc"
