/*
 * Checks the monthly salary from stored attendance and advances through to the locked voucher. The
 * lower steps are tested alone first: reading dates, totalling attendance, summing pending
 * advances and capping the recovery. The release tests then run them together through
 * releaseSalary(), and compare the outcome, the stored voucher row and the advances left behind.
 * The functions under test take no database argument but work on the rows put in through
 * TestDatabase, so that object has to be made first and live until the last check. Refused
 * releases are checked for leaving no voucher and no changed advance.
 */
#include "payroll/salarycomputation.h"
#include "payroll/salaryrelease.h"
#include "payroll/stafftables.h"
#include "support/testsupport.h"

#include <QtTest>

namespace {

// One employee (id 1) with the statement's tables.
void addEmployee(const TestDatabase &db, double salary, const QString &joinDate = QString(),
                 const QString &name = QStringLiteral("Ravi Kumar"))
{
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
    // carries on with the next line.
    QVERIFY(ensureSalaryStatementTables());
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name, designation, salary, join_date, "
                                   "status) VALUES (?, 'Clerk', ?, ?, 'Active')"),
                    {name, salary, joinDate}));
}

// Each entry reads "date=status" and belongs to employee 1. With nothing after the sign, as in
// "2026-04-06=", the status is stored empty.
void addDays(const TestDatabase &db, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('='));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, "
                                       "status) VALUES (?, 1, ?)"),
                        {parts.at(0), parts.value(1)}));
    }
}

// Ids follow the order of the calls, and the tests rely on that when they compare the list from
// advances().
void addAdvance(const TestDatabase &db, double amount, const QString &issued,
                double recovered = 0, const QString &status = QStringLiteral("Unpaid"))
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date, "
                                   "status, paid_recovered) VALUES (1, ?, ?, ?, ?)"),
                    {amount, issued, status, recovered}));
}

// The amounts are passed as text, the way they would be typed, so reading them is part of what a
// release test covers. The month goes in both as words and as a date, and both come from the same
// argument so that they can't disagree.
SalaryReleaseRequest request(const QDate &month, const QString &bonus = QStringLiteral("0.00"),
                             const QString &other = QStringLiteral("0.00"),
                             const QString &recovery = QStringLiteral("0.00"))
{
    SalaryReleaseRequest r;
    r.staffId = 1;
    r.employeeText = QStringLiteral("Ravi Kumar  \u2022  Clerk");
    // The C locale gives English month names whatever the machine's language; the voucher is later
    // looked up under "April".
    r.monthText = QLocale::c().standaloneMonthName(month.month());
    r.yearText = QString::number(month.year());
    r.monthDate = month;
    r.bonusText = bonus;
    r.otherDeductionsText = other;
    r.recoveryText = recovery;
    // A fixed day, so that the stored processing date can be compared as a constant.
    r.processedDate = QDate(2026, 5, 2);
    return r;
}

// The advances as "amount/recovered/status" by id.
QStringList advances(const TestDatabase &db)
{
    QStringList out;
    // Ordered by id, not by issue date, so the list shows the advances as they were added and not
    // in the order they are recovered. Two decimals hide anything under half a paisa: 0.004
    // appears as 0.00.
    const QVariantList rows = db.column(QStringLiteral(
        "SELECT printf('%.2f/%.2f/%s', amount, paid_recovered, status) FROM staff_advances "
        "ORDER BY id"));
    for (const QVariant &row : rows)
        out << row.toString();
    return out;
}

// A stored voucher amount as the exact double it is: printf('%.2f') would
// round away a crumb that the release failed to round.
QString storedAmount(const TestDatabase &db, const char *column)
{
    const QVariant value =
        db.scalar(QStringLiteral("SELECT %1 FROM staff_salary_vouchers").arg(QLatin1String(column)));
    // Seventeen significant digits tell any two different doubles apart, while a whole amount
    // still prints plainly, such as "30500".
    return QString::number(value.toDouble(), 'g', 17);
}

} // namespace

class TestSalaryComputation : public QObject
{
    Q_OBJECT

private slots:
    void flexibleDate_data();
    void flexibleDate();

    void attendance_data();
    void attendance();
    void attendanceReadFailureIsReported();
    void pendingAdvanceCountsOnlyWhatIsOutstanding();

    void recoveryCap_data();
    void recoveryCap();

    void releaseStoresTheVoucherAsShown();
    void releaseCapsRecoveryAtWhatTheSalaryLeaves();
    void releaseRecoversOldestFirst();
    void releaseRefusesUnreadableFigures_data();
    void releaseRefusesUnreadableFigures();
    void secondReleaseRefusedWithoutUniqueConstraint();
    void advancesUnderHalfAPaisaCountNothing();
    void releaseRefusesInvalidAdjustments_data();
    void releaseRefusesInvalidAdjustments();
    void emptiedAdjustmentsReleaseAsZero();
    void releaseStoresThePaiseExactly();
    void releaseRefusesAMonthBeforeJoining();
};

// Slashed dates are tried day first: 03/04/2025 is 3 April. Only when that can't be a date, as
// with 04/25/2025, is the month taken first. A time after the date is dropped, and blank or
// unreadable text gives a null QDate rather than an error.
void TestSalaryComputation::flexibleDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("stored") << QStringLiteral("2025-04-03") << QDate(2025, 4, 3);
    QTest::newRow("day first wins") << QStringLiteral("03/04/2025") << QDate(2025, 4, 3);
    QTest::newRow("month first when day first fails")
        << QStringLiteral("04/25/2025") << QDate(2025, 4, 25);
    QTest::newRow("dashes") << QStringLiteral("25-12-2024") << QDate(2024, 12, 25);
    QTest::newRow("dots") << QStringLiteral("25.12.2024") << QDate(2024, 12, 25);
    QTest::newRow("with time") << QStringLiteral("2025-01-31 10:15:00") << QDate(2025, 1, 31);
    QTest::newRow("iso") << QStringLiteral("2025-01-31T23:59:59") << QDate(2025, 1, 31);
    QTest::newRow("blank") << QStringLiteral("  ") << QDate();
    QTest::newRow("garbage") << QStringLiteral("someday") << QDate();
}

void TestSalaryComputation::flexibleDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(Salary::parseFlexibleDate(text), date);
}

// The expected figures follow one pattern: the base divided by the days of the period gives the
// daily rate, an absence costs one day, a half-day costs half, and payable days are the period
// less those.
void TestSalaryComputation::attendance_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<double>("base");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("periodDays");
    QTest::addColumn<double>("perDay");
    QTest::addColumn<double>("deduction");
    QTest::addColumn<double>("payable");
    QTest::addColumn<QList<int>>("counts"); // present, absent, half, leave, saved

    // 24000 / 30 is 800 a day; two absences and a half-day make 2.5 days, so 2000 is cut and 27.5
    // days remain. The present day costs nothing but is one of the four saved entries.
    QTest::newRow("april, two absences and a half-day")
        << QDate(2026, 4, 1) << QString() << 24000.0
        << QStringList{"2026-04-02=Absent", "2026-04-09=Absent", "2026-04-10=Half-Day",
                       "2026-04-11=Present"}
        << 30 << 800.0 << 2000.0 << 27.5 << QList<int>{1, 2, 1, 0, 4};
    // The period runs from the 16th to the 30th, 15 days, and the whole base is spread over it:
    // 24000 / 15 is 1600. Only the absence on the 20th falls inside, so one day is cut and one
    // entry counted.
    QTest::newRow("joined on the 16th: earlier entries ignored")
        << QDate(2026, 4, 1) << QStringLiteral("2026-04-16") << 24000.0
        << QStringList{"2026-04-02=Absent", "2026-04-15=Absent", "2026-04-20=Absent"} << 15
        << 1600.0 << 1600.0 << 14.0 << QList<int>{0, 1, 0, 0, 1};
    // Days without an entry in a month of employment are paid; a month that
    // ends before joining has no salary at all.
    QTest::newRow("month before joining: no period")
        << QDate(2026, 5, 1) << QStringLiteral("2026-06-16") << 18000.0
        << QStringList{"2026-05-10=Absent"} << 0 << 0.0 << 0.0 << 0.0 << QList<int>{0, 0, 0, 0, 0};
    // The joining date has to be read day first, as 10 January. Read as 1 October it would lie
    // after March and leave no period at all.
    QTest::newRow("joined before the month: whole month")
        << QDate(2026, 3, 1) << QStringLiteral("10/01/2026") << 31000.0 << QStringList{} << 31
        << 1000.0 << 0.0 << 31.0 << QList<int>{0, 0, 0, 0, 0};
    // 25000 / 30 is 833.333..., and both the rate and the one-day cut are expected rounded to
    // paise.
    QTest::newRow("rate in paise")
        << QDate(2026, 4, 1) << QString() << 25000.0 << QStringList{"2026-04-05=Absent"} << 30
        << 833.33 << 833.33 << 29.0 << QList<int>{0, 1, 0, 0, 1};
    // The cut is worked out from the base and rounded once: 25000 * 3 / 30 is 2500. Multiplying
    // the rounded rate would give 3 * 833.33 = 2499.99.
    QTest::newRow("three absences cost the exact share")
        << QDate(2026, 4, 1) << QString() << 25000.0
        << QStringList{"2026-04-05=A", "2026-04-06=A", "2026-04-07=A"} << 30 << 833.33 << 2500.0
        << 27.0 << QList<int>{0, 3, 0, 0, 3};
    // The same day stored again with a time counts again, so absences can
    // outnumber the two days of the period: the cut stops at the base.
    QTest::newRow("more absences than days")
        << QDate(2026, 4, 1) << QStringLiteral("2026-04-29") << 30000.0
        << QStringList{"2026-04-29=Absent", "2026-04-30=Absent", "2026-04-29 09:00:00=Absent"} << 2
        << 15000.0 << 30000.0 << 0.0 << QList<int>{0, 3, 0, 0, 3};
    // February has 29 days in 2024, so 29000 comes to exactly 1000 a day; a fixed 28 or 30 days
    // would show up in the rate.
    QTest::newRow("leap february") << QDate(2024, 2, 1) << QString() << 29000.0
                                   << QStringList{"2024-02-29=Absent"} << 29 << 1000.0 << 1000.0
                                   << 28.0 << QList<int>{0, 1, 0, 0, 1};
    // Case, padding and short forms are accepted: two present, one absent, two half-days and two
    // leaves. "late" and the empty status belong to no kind and are not counted as saved either,
    // which is why nine entries give 7. The cut is 1 + 2 * 0.5 = 2 days, or 2000.
    QTest::newRow("status spellings")
        << QDate(2026, 4, 1) << QString() << 30000.0
        << QStringList{"2026-04-01=P", "2026-04-02= present ", "2026-04-03=Half Day",
                       "2026-04-04=PL", "2026-04-05=late", "2026-04-06=", "2026-04-07=h",
                       "2026-04-08=leave", "2026-04-09=a"}
        << 30 << 1000.0 << 2000.0 << 28.0 << QList<int>{2, 1, 2, 2, 7};
}

void TestSalaryComputation::attendance()
{
    QFETCH(QDate, month);
    QFETCH(QString, joined);
    QFETCH(double, base);
    QFETCH(QStringList, entries);
    QFETCH(int, periodDays);
    QFETCH(double, perDay);
    QFETCH(double, deduction);
    QFETCH(double, payable);
    QFETCH(QList<int>, counts);

    TestDatabase db;
    addEmployee(db, base, joined);
    addDays(db, entries);
    AttendanceTotals t;
    // The joining date goes in as stored text, not as a QDate, so these rows also cover how it is
    // read.
    QVERIFY(aggregateAttendance(1, month, joined, base, &t));
    QCOMPARE(t.periodDays, periodDays);
    QCOMPARE(t.perDaySalary, perDay);
    QCOMPARE(t.attendanceDeduction, deduction);
    QCOMPARE(t.payableDays(), payable);
    // The outer parentheses are needed: the preprocessor doesn't see braces as grouping, so the
    // commas in the list would otherwise split it into several macro arguments.
    QCOMPARE((QList<int>{t.presentDays, t.absentDays, t.halfDays, t.paidLeaveDays,
                         t.savedEntries}),
             counts);
}

// With the attendance table gone the call must return false and give a reason. The period and the
// rate depend only on the month, the joining date and the base, so they are still filled in: 30
// days at 30000 / 30 = 1000.
void TestSalaryComputation::attendanceReadFailureIsReported()
{
    TestDatabase db;
    addEmployee(db, 30000);
    QVERIFY(db.exec(QStringLiteral("DROP TABLE staff_attendance")));
    AttendanceTotals t;
    QString error;
    QVERIFY(!aggregateAttendance(1, QDate(2026, 4, 1), QString(), 30000, &t, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(t.periodDays, 30);
    QCOMPARE(t.perDaySalary, 1000.0);
}

// What counts is the amount less what was already recovered, for advances not yet settled: 5000 +
// (3000 - 1000) + 400 = 7400. The closed, paid and cancelled ones add nothing, whatever the case
// or padding of the word.
void TestSalaryComputation::pendingAdvanceCountsOnlyWhatIsOutstanding()
{
    TestDatabase db;
    addEmployee(db, 30000);
    addAdvance(db, 5000, QStringLiteral("2026-01-01"));
    addAdvance(db, 3000, QStringLiteral("2026-01-02"), 1000);
    addAdvance(db, 2000, QStringLiteral("2026-01-03"), 0, QStringLiteral("Closed"));
    addAdvance(db, 900, QStringLiteral("2026-01-04"), 0, QStringLiteral(" PAID "));
    // Settled however the word is padded; no status is not settled.
    addAdvance(db, 300, QStringLiteral("2026-01-05"), 0, QStringLiteral("\tcancelled\n"));
    addAdvance(db, 400, QStringLiteral("2026-01-06"));
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_advances SET status = NULL WHERE amount = 400")));
    // Starts at a value no sum of advances would give, so a call that left it alone would be
    // noticed.
    double pending = -1;
    QVERIFY(fetchPendingAdvance(1, &pending));
    QCOMPARE(pending, 7400.0);

    QVERIFY(db.exec(QStringLiteral("DROP TABLE staff_advances")));
    QString error;
    QVERIFY(!fetchPendingAdvance(1, &pending, &error));
    // On failure the total is set to 0; the 7400 of the earlier call must not survive in the
    // variable.
    QCOMPARE(pending, 0.0);
    QVERIFY(!error.isEmpty());
}

// What the salary leaves is base - cut + bonus - other. The recovery is the smallest of that, the
// amount entered and the pending advance, and doesn't go below 0.
void TestSalaryComputation::recoveryCap_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("cut");
    QTest::addColumn<double>("bonus");
    QTest::addColumn<double>("other");
    QTest::addColumn<double>("entered");
    QTest::addColumn<double>("pending");
    QTest::addColumn<double>("recovery");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("after");

    // The salary leaves 30000 and 9000 is entered, but only 7000 is owed, so 7000 is taken and the
    // balance ends at 0.
    QTest::newRow("capped at the pending advance")
        << 30000.0 << 0.0 << 0.0 << 0.0 << 9000.0 << 7000.0 << 7000.0 << 23000.0 << 0.0;
    // 12000 - 1200 - 300 leaves 10500, less than both the 14000 entered and the 16000 owed. All of
    // it is recovered, the net is 0 and 5500 stays owed.
    QTest::newRow("capped at what the salary leaves")
        << 12000.0 << 1200.0 << 0.0 << 300.0 << 14000.0 << 16000.0 << 10500.0 << 0.0 << 5500.0;
    // The deductions exceed the salary by 2000. The recovery and the net both stop at 0 instead of
    // going negative, and the advance stays whole.
    QTest::newRow("nothing left: nothing recovered")
        << 10000.0 << 0.0 << 0.0 << 12000.0 << 500.0 << 2000.0 << 0.0 << 0.0 << 2000.0;
    // The cut takes the whole base, so only the bonus of 400 can be recovered; 600 of the 1000
    // stays owed.
    QTest::newRow("bonus counts toward what is left")
        << 1000.0 << 1000.0 << 400.0 << 0.0 << 1000.0 << 1000.0 << 400.0 << 0.0 << 600.0;
    QTest::newRow("no recovery keeps the balance")
        << 30000.0 << 0.0 << 0.0 << 0.0 << 0.0 << 7000.0 << 0.0 << 30000.0 << 7000.0;
}

void TestSalaryComputation::recoveryCap()
{
    QFETCH(double, base);
    QFETCH(double, cut);
    QFETCH(double, bonus);
    QFETCH(double, other);
    QFETCH(double, entered);
    QFETCH(double, pending);
    QFETCH(double, recovery);
    QFETCH(double, net);
    QFETCH(double, after);
    // The six doubles are given by position. Two of them swapped would still compile, so the order
    // here has to follow the order of the struct's fields.
    const SalaryBreakdown b = computeSalary({base, cut, bonus, other, entered, pending});
    QCOMPARE(b.recovery, recovery);
    QCOMPARE(b.net, net);
    QCOMPARE(b.balanceAfter, after);
    // Gross is taken before any cut: the attendance deduction and the other deductions lower the
    // net only.
    QCOMPARE(b.gross, base + bonus);
}

// No attendance is stored, so the 30 days of April are payable while the counts of present,
// absent, half and leave days stay 0. Gross and net both come to 30000 + 500.
void TestSalaryComputation::releaseStoresTheVoucherAsShown()
{
    TestDatabase db;
    addEmployee(db, 30000);
    const SalaryReleaseOutcome out =
        releaseSalary(request(QDate(2026, 4, 1), QStringLiteral("500")));
    QCOMPARE(out.status, SalaryReleaseStatus::Released);
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 1);
    QCOMPARE(db.scalar(QStringLiteral(
                           "SELECT printf('%s %s %d %d %d %d %d %s %s %s', salary_month, salary_year, "
                           "payable_days, present_days, absent_days, half_days, paid_leave_days, "
                           "processed_date, staff_name, designation) FROM staff_salary_vouchers"))
                 .toString(),
             QStringLiteral("April 2026 30 0 0 0 0 2026-05-02 Ravi Kumar Clerk"));
    // Amounts are compared through storedAmount() rather than in the printf above, which would
    // hide a small rounding error.
    const QList<QPair<const char *, const char *>> amounts = {
        {"gross_salary", "30500"},         {"net_paid", "30500"},
        {"advance_deduction", "0"},        {"per_day_salary", "1000"},
        {"advance_balance_before", "0"},   {"advance_balance_after", "0"},
    };
    for (const auto &amount : amounts)
        QVERIFY2(storedAmount(db, amount.first) == QLatin1String(amount.second), amount.first);

    SalaryVoucher v;
    // Looks the voucher up by the same month name and year text that request() produced, and
    // checks that the row read back agrees with the outcome returned by the release.
    QVERIFY(readSalaryVoucher(1, QStringLiteral("April"), QStringLiteral("2026"), &v));
    QCOMPARE(v.netPaid, out.voucher.netPaid);
    QCOMPARE(v.bonus, 500.0);
}

// The rate is 12000 / 30 = 400, so three absences cost 1200; with 300 of other deductions 10500 is
// left. That caps the 14000 asked for, and the same 10500 has to appear on the voucher and as
// recovered on the advance, which stays unpaid.
void TestSalaryComputation::releaseCapsRecoveryAtWhatTheSalaryLeaves()
{
    TestDatabase db;
    addEmployee(db, 12000);
    addDays(db, {"2026-04-02=Absent", "2026-04-03=Absent", "2026-04-04=Absent"});
    addAdvance(db, 16000, QStringLiteral("2026-01-10"));
    const SalaryReleaseOutcome out = releaseSalary(request(
        QDate(2026, 4, 1), QStringLiteral("0.00"), QStringLiteral("300"), QStringLiteral("14000")));
    QCOMPARE(out.status, SalaryReleaseStatus::Released);
    QCOMPARE(storedAmount(db, "advance_deduction"), QStringLiteral("10500"));
    QCOMPARE(storedAmount(db, "advance_balance_before"), QStringLiteral("16000"));
    QCOMPARE(storedAmount(db, "advance_balance_after"), QStringLiteral("5500"));
    QCOMPARE(storedAmount(db, "net_paid"), QStringLiteral("0"));
    QCOMPARE(advances(db), QStringList{QStringLiteral("16000.00/10500.00/Unpaid")});
}

// The 5000 goes by issue date, not by id. The October advance takes its full 2500 and becomes
// paid, and the November one gets the remaining 2500 of its 4200. The undated one comes last and
// gets nothing. The cancelled advance has the earliest date of all but is passed over.
void TestSalaryComputation::releaseRecoversOldestFirst()
{
    TestDatabase db;
    addEmployee(db, 20000);
    addAdvance(db, 4200, QStringLiteral("2025-11-20"));
    addAdvance(db, 2500, QStringLiteral("2025-10-02"));
    addAdvance(db, 800, QStringLiteral("")); // undated
    addAdvance(db, 700, QStringLiteral("2025-01-01"), 0, QStringLiteral("Cancelled"));
    const SalaryReleaseOutcome out = releaseSalary(request(
        QDate(2026, 4, 1), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5000")));
    QCOMPARE(out.status, SalaryReleaseStatus::Released);
    QCOMPARE(advances(db), (QStringList{"4200.00/2500.00/Unpaid", "2500.00/2500.00/Paid",
                                        "800.00/0.00/Unpaid", "700.00/0.00/Cancelled"}));
    // 4200 + 2500 + 800 were pending, without the cancelled 700; after the 5000 is recovered 2500
    // remains.
    QCOMPARE(out.voucher.advanceBalanceBefore, 7500.0);
    QCOMPARE(out.voucher.advanceBalanceAfter, 2500.0);
    QCOMPARE(out.voucher.netPaid, 15000.0);
}

void TestSalaryComputation::releaseRefusesUnreadableFigures_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("attendance") << QStringLiteral("staff_attendance");
    QTest::newRow("advances") << QStringLiteral("staff_advances");
}

// If attendance or advances can't be read, the release must fail rather than take the missing
// figures as 0, which would pay too much or lose sight of a debt.
void TestSalaryComputation::releaseRefusesUnreadableFigures()
{
    QFETCH(QString, table);
    TestDatabase db;
    addEmployee(db, 20000);
    addAdvance(db, 1000, QStringLiteral("2026-01-01"));
    // Renamed rather than dropped, so that the rows survive and can be checked once the name is
    // put back.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table)));
    const SalaryReleaseOutcome out = releaseSalary(request(
        QDate(2026, 4, 1), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1000")));
    QCOMPARE(out.status, SalaryReleaseStatus::ProcessingFailed);
    // The statement's own reason, not what running it unprepared would say.
    QVERIFY2(out.error.contains(QStringLiteral("no such table: ") + table), qPrintable(out.error));
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 0);
    // Has to come before advances(), which reads staff_advances by its usual name.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(table)));
    QCOMPARE(advances(db), QStringList{QStringLiteral("1000.00/0.00/Unpaid")});
}

// With no constraint in the table to stop a duplicate, the release itself has to find the voucher
// already there. The second call must not recover again either: the advance stays at 1000
// recovered, not 2000.
void TestSalaryComputation::secondReleaseRefusedWithoutUniqueConstraint()
{
    TestDatabase db;
    // Comes ahead of addEmployee(), which sets up the statement's tables, so that the releases
    // meet the voucher table made here.
    QVERIFY(ensureSalaryHistoryTables()); // the table without UNIQUE
    addEmployee(db, 20000);
    addAdvance(db, 3000, QStringLiteral("2026-01-01"));
    const SalaryReleaseRequest r = request(QDate(2026, 4, 1), QStringLiteral("0"),
                                           QStringLiteral("0"), QStringLiteral("1000"));
    QCOMPARE(releaseSalary(r).status, SalaryReleaseStatus::Released);
    const SalaryReleaseOutcome again = releaseSalary(r);
    QCOMPARE(again.status, SalaryReleaseStatus::AlreadyLocked);
    QCOMPARE(again.name, QStringLiteral("Ravi Kumar"));
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 1);
    QCOMPARE(advances(db), QStringList{QStringLiteral("3000.00/1000.00/Unpaid")});
}

// Advances stored under half a paisa each count 0 by the one rule: nothing
// is pending, so nothing is recovered, though their sum would round to a
// paisa.
void TestSalaryComputation::advancesUnderHalfAPaisaCountNothing()
{
    TestDatabase db;
    addEmployee(db, 20000);
    // Rounded singly, each 0.004 is 0.00; summed first, 0.008 would become 0.01 and could be
    // recovered.
    addAdvance(db, 0.004, QStringLiteral("2026-01-01"));
    addAdvance(db, 0.004, QStringLiteral("2026-01-02"));
    double pending = -1;
    QVERIFY(fetchPendingAdvance(1, &pending));
    QCOMPARE(pending, 0.0);
    // Asks for 1.00, which is capped at the pending 0, so the net stays at the full 20000.
    const SalaryReleaseOutcome out = releaseSalary(request(
        QDate(2026, 4, 1), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1.00")));
    QCOMPARE(out.status, SalaryReleaseStatus::Released);
    QCOMPARE(out.voucher.advanceDeduction, 0.0);
    QCOMPARE(out.voucher.netPaid, 20000.0);
    QCOMPARE(advances(db), (QStringList{"0.00/0.00/Unpaid", "0.00/0.00/Unpaid"}));
}

// Each row spoils one field and leaves "0" in the other two, so a refusal can only come from that
// field. Between them the rows cover the bonus, the other deductions and the recovery.
void TestSalaryComputation::releaseRefusesInvalidAdjustments_data()
{
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("recovery");
    QTest::newRow("a point alone") << "." << "0" << "0";
    // A thousands separator is refused, not skipped, so "1,000" is read neither as 1000 nor as 1.
    QTest::newRow("grouped") << "0" << "1,000" << "0";
    QTest::newRow("negative") << "-5" << "0" << "0";
    QTest::newRow("words") << "0" << "0" << "abc";
    QTest::newRow("infinity") << "inf" << "0" << "0";
    QTest::newRow("too large") << "0" << "1000000000" << "0";
    // Refused for its size even though a recovery would be capped at the pending advance anyway:
    // the amounts are checked before any cap applies.
    QTest::newRow("absurd exponent") << "0" << "0" << "1e12";
}

// One bad amount stops the whole release. It is not read as 0, no voucher is stored, and the
// pending advance keeps its recovered amount.
void TestSalaryComputation::releaseRefusesInvalidAdjustments()
{
    QFETCH(QString, bonus);
    QFETCH(QString, other);
    QFETCH(QString, recovery);
    TestDatabase db;
    addEmployee(db, 20000);
    addAdvance(db, 1000, QStringLiteral("2026-01-01"));
    QCOMPARE(releaseSalary(request(QDate(2026, 4, 1), bonus, other, recovery)).status,
             SalaryReleaseStatus::InvalidAmount);
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 0);
    QCOMPARE(advances(db), QStringList{QStringLiteral("1000.00/0.00/Unpaid")});
}

void TestSalaryComputation::emptiedAdjustmentsReleaseAsZero()
{
    // What the live view reads as 0 the release reads as 0 too.
    TestDatabase db;
    addEmployee(db, 20000);
    addAdvance(db, 1000, QStringLiteral("2026-01-01"));
    // A null text and one of blanks only; both are passed explicitly, since leaving the arguments
    // out would send the helper's "0.00" instead.
    const SalaryReleaseOutcome out = releaseSalary(
        request(QDate(2026, 4, 1), QString(), QStringLiteral("  "), QString()));
    QCOMPARE(out.status, SalaryReleaseStatus::Released);
    QCOMPARE(storedAmount(db, "bonus"), QStringLiteral("0"));
    QCOMPARE(storedAmount(db, "other_deductions"), QStringLiteral("0"));
    QCOMPARE(storedAmount(db, "advance_deduction"), QStringLiteral("0"));
    QCOMPARE(storedAmount(db, "net_paid"), QStringLiteral("20000"));
    // An empty recovery field leaves the advance alone, although the salary could have covered it.
    QCOMPARE(advances(db), QStringList{QStringLiteral("1000.00/0.00/Unpaid")});
}

void TestSalaryComputation::releaseStoresThePaiseExactly()
{
    // 20000 + 0.10 - 0.20 in doubles is 19999.899999999998: stored rounded
    // to paise it is the double nearest 19999.90, and nothing else.
    TestDatabase db;
    addEmployee(db, 20000);
    QCOMPARE(releaseSalary(request(QDate(2026, 4, 1), QStringLiteral("0.10"), QStringLiteral("0.20")))
                 .status,
             SalaryReleaseStatus::Released);
    // The expected text is formatted just as storedAmount() does it, so equal texts mean the same
    // double: 19999.900000000001, where the unrounded sum would print 19999.899999999998.
    QCOMPARE(storedAmount(db, "net_paid"), QString::number(19999.9, 'g', 17));
    QCOMPARE(storedAmount(db, "gross_salary"), QString::number(20000.1, 'g', 17));
}

// Nobody is paid for a month that ended before the joining day, even with a bonus entered. The
// refusal carries the joining date and the name, and must leave the advance and the voucher table
// as they were.
void TestSalaryComputation::releaseRefusesAMonthBeforeJoining()
{
    TestDatabase db;
    addEmployee(db, 18000, QStringLiteral("2026-06-16"));
    addAdvance(db, 1000, QStringLiteral("2026-06-20"));
    // The second month lies in an earlier year but has a higher number than June, so comparing
    // month numbers without the year would let it through.
    for (const QDate &month : {QDate(2026, 5, 1), QDate(2025, 12, 1)}) {
        const SalaryReleaseOutcome out = releaseSalary(
            request(month, QStringLiteral("500"), QStringLiteral("0"), QStringLiteral("1000")));
        QCOMPARE(out.status, SalaryReleaseStatus::BeforeJoining);
        QCOMPARE(out.joinedOn, QDate(2026, 6, 16));
        QCOMPARE(out.name, QStringLiteral("Ravi Kumar"));
    }
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 0);
    QCOMPARE(advances(db), QStringList{QStringLiteral("1000.00/0.00/Unpaid")});

    // The joining month is paid from the joining day, days without an entry
    // included.
    const SalaryReleaseOutcome june = releaseSalary(request(QDate(2026, 6, 1)));
    QCOMPARE(june.status, SalaryReleaseStatus::Released);
    // 16 to 30 June is 15 days. The monthly salary is spread over them, 18000 / 15 = 1200 a day,
    // so with no absences the net is the whole 18000 and not half of it.
    QCOMPARE(june.voucher.payableDays, 15);
    QCOMPARE(storedAmount(db, "per_day_salary"), QStringLiteral("1200"));
    QCOMPARE(storedAmount(db, "net_paid"), QStringLiteral("18000"));
}

QTEST_MAIN(TestSalaryComputation)
#include "tst_salarycomputation.moc"
