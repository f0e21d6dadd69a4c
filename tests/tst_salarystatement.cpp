/*
 * Drives the salary statement page like a user, choosing a period, typing adjustments and pressing
 * buttons, then compares the labels, prompts and stored vouchers. Each test sets up its own
 * database and adds the staff, attendance and advances it needs before the page is shown. Pages
 * must be built after the clock is set, since the year list and the default month come from it. A
 * period is either live, worked out from attendance, or locked, read from its voucher, and several
 * tests store a voucher behind the page to prove that its buttons look at the database again.
 */
#include "core/clock.h"
#include "payroll/salarystatement.h"
#include "payroll/stafftables.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Holds the space after the symbol too, so an expected text is this prefix followed by the bare
// figure.
const QString kRupee = QStringLiteral("\u20B9 ");

// Labels named by the look they share, found by their place among those of
// the same name: the page's members by the names the page gives them.
QLabel *sharedLabel(QWidget *page, const char *member)
{
    // Built once, on the first call. The numbers are positions in the order findChildren returns,
    // which follows the page's widget tree, so adding or moving a label of the same name means
    // changing them here. sharedNamesCarryTheirLooks guards the counts: positions 0 to 4 need
    // exactly five labels.
    static const QHash<QString, QPair<QString, int>> places = {
        {QStringLiteral("lblAttendanceCounts"), {QStringLiteral("smallInfo"), 0}},
        {QStringLiteral("lblPayableDays"), {QStringLiteral("smallInfo"), 1}},
        {QStringLiteral("lblPerDaySalary"), {QStringLiteral("smallInfo"), 2}},
        {QStringLiteral("lblAttendanceDeduction"), {QStringLiteral("smallInfo"), 3}},
        {QStringLiteral("lblAdvanceBalanceAfter"), {QStringLiteral("smallInfo"), 4}},
        {QStringLiteral("lblSummaryBaseSalary"), {QStringLiteral("summaryValue"), 0}},
        {QStringLiteral("lblSummaryAttendanceCut"), {QStringLiteral("summaryValue"), 1}},
        {QStringLiteral("lblSummaryBonus"), {QStringLiteral("summaryValue"), 2}},
        {QStringLiteral("lblSummaryOtherDeduction"), {QStringLiteral("summaryValue"), 3}},
        {QStringLiteral("lblSummaryAdvanceRecovery"), {QStringLiteral("summaryValue"), 4}},
        {QStringLiteral("lblSummaryNet"), {QStringLiteral("summaryNet"), 0}},
    };
    const auto place = places.constFind(QLatin1String(member));
    // A null result means that the name is not in the table, and text() then searches for a widget
    // with that name.
    if (place == places.constEnd())
        return nullptr;
    // value() gives a null pointer when the position is past the end, so a missing label is
    // reported by text() as missing instead of crashing the test.
    return page->findChildren<QLabel *>(place->first).value(place->second);
}

// Tries the shared labels, then a label of that name, then an input field. A name found nowhere
// gives a marker text, so the comparison fails and prints which widget is missing.
QString text(QWidget *page, const char *name)
{
    if (auto *label = sharedLabel(page, name))
        return label->text();
    if (auto *label = page->findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    if (auto *edit = page->findChild<QLineEdit *>(QLatin1String(name)))
        return edit->text();
    return QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Returns the new member's id for later inserts. It reads the highest id, which is the new row's
// as long as ids are handed out in rising order.
int addMember(const TestDatabase &db, const QString &name, double salary,
              const QString &designation = QStringLiteral("Clerk"),
              const QVariant &status = QStringLiteral("Active"))
{
    db.exec(QStringLiteral("INSERT INTO staff_master (name, designation, salary, status) VALUES "
                           "(?, ?, ?, ?)"),
            {name, designation, salary, status});
    return db.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
}

// The date must be in the form yyyy-MM-dd with leading zeros. As in the other void helpers, a
// failing QVERIFY ends this function only, not the test that called it.
void addDay(const TestDatabase &db, int staffId, const QString &date, const QString &status)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, status) "
                                   "VALUES (?, ?, ?)"),
                    {date, staffId, status}));
}

// The advance starts unpaid, with no recovered amount given, so the whole sum counts as
// outstanding.
void addAdvance(const TestDatabase &db, int staffId, double amount, const QString &issued)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date, "
                                   "status) VALUES (?, ?, ?, 'Unpaid')"),
                    {staffId, amount, issued}));
}

void choosePeriod(QWidget *page, int month, int year)
{
    // The year goes first, so the page may pass through the old month of the new year before it
    // reaches the wanted period. The year must be among those listed around the clock's year.
    findNamed<QComboBox>(page, "cmbSalaryYear")->setCurrentText(QString::number(year));
    // The list starts with January at index 0, so April, month 4, is index 3.
    findNamed<QComboBox>(page, "cmbSalaryMonth")->setCurrentIndex(month - 1);
}

// Sends real key presses, because setText would go past the validator and the page's limits would
// not be tested as a user meets them. An empty value just clears the field.
void type(QWidget *page, const char *field, const QString &value)
{
    QLineEdit *edit = findNamed<QLineEdit>(page, field);
    edit->clear();
    QTest::keyClicks(edit, value);
}

} // namespace

// Each test runs between init and cleanup, in the order of declaration. None relies on rows left
// by another, so they can also be run one at a time.
class TestSalaryStatement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsActiveStaffAndKeepsTheChoiceOnRefresh();
    void sharedNamesCarryTheirLooks();
    void yearsAroundTheClock();
    void liveViewFollowsAttendance();
    void recoveryFieldIsCappedAtWhatTheSalaryLeaves();
    void validatorsRefuseWhatTheReleaseWould_data();
    void validatorsRefuseWhatTheReleaseWould();
    void releaseLocksTheMonthAsShown();
    void releaseRefusals();
    void nameHoldingPlaceholdersReadsAsTyped();
    void clearOnLockedSalaryClearsNothing();
    void emptiedAdjustmentIsZeroInViewAndRelease();
    void monthBeforeJoiningHasNoSalary();
    void lakhsReadAsEveryMoneyText();
};

void TestSalaryStatement::init()
{
    // On 2 May, April 2026 is the month just ended, the period most tests release. The year list
    // then covers 2026 as well.
    Clock::setNow(QDateTime(QDate(2026, 5, 2), QTime(10, 0)));
}

void TestSalaryStatement::cleanup()
{
    // Also undoes the different date that yearsAroundTheClock sets for itself.
    Clock::reset();
}

void TestSalaryStatement::listsActiveStaffAndKeepsTheChoiceOnRefresh()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    addMember(db, QStringLiteral("B"), 10000, QString());
    addMember(db, QStringLiteral("A"), 12000, QStringLiteral("Teacher"));
    addMember(db, QStringLiteral("Gone"), 9000, QString(), QStringLiteral("Left"));
    // The status is compared without regard to case or surrounding spaces, so this member is
    // listed while "Left" is not.
    addMember(db, QStringLiteral("c lower"), 9000, QString(), QStringLiteral("  active "));
    // A null string variant is bound as SQL NULL. A member without any status counts as active.
    addMember(db, QStringLiteral("D null"), 9000, QString(), QVariant(QMetaType(QMetaType::QString)));
    // The id is given so that the replacement label for an empty name is known: "Staff #7".
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (id, name, status) VALUES (7, '', 'Active')")));

    SalaryStatement page;
    page.show();
    QComboBox *employees = findNamed<QComboBox>(&page, "cmbEmployee");
    QStringList items;
    for (int i = 0; i < employees->count(); ++i)
        items << employees->itemText(i);
    // Sorted by name without regard to case, so "c lower" comes between B and "D null", and the
    // empty name comes first. The designation is added after a bullet only when there is one.
    QCOMPARE(items, (QStringList{"Staff #7", "A  \u2022  Teacher", "B", "c lower", "D null"}));
    QCOMPARE(employees->currentIndex(), 0);

    // Index 2 is B. Refreshing rebuilds the list, and falling back to the first entry would show
    // "Staff #7" instead.
    employees->setCurrentIndex(2);
    findNamed<QPushButton>(&page, "btnRefresh")->click();
    QCOMPARE(employees->currentText(), QStringLiteral("B"));
    QCOMPARE(text(&page, "statusLabel"), QStringLiteral("Staff data refreshed from Staff Master."));
}

void TestSalaryStatement::sharedNamesCarryTheirLooks()
{
    TestDatabase db;
    SalaryStatement page;
    page.show();
    // These counts support the positions in sharedLabel: one more label of the same name could
    // shift them and let other tests read the wrong figure.
    QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("smallInfo")).size(), 5);
    QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("summaryValue")).size(), 5);
    QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("summaryNet")).size(), 1);
    // The page's sheet reaches them by those names.
    QCOMPARE(sharedLabel(&page, "lblPayableDays")->font().pixelSize(), 11);
    QCOMPARE(sharedLabel(&page, "lblSummaryBonus")->font().pixelSize(), 13);
    QCOMPARE(sharedLabel(&page, "lblSummaryNet")->font().pixelSize(), 15);
    QCOMPARE(sharedLabel(&page, "lblSummaryNet")->font().weight(), QFont::ExtraBold);
    // The looks must hang on object names alone, so no label may still carry a "role" property.
    for (const QLabel *label : page.findChildren<QLabel *>())
        QVERIFY2(!label->property("role").isValid(), qPrintable(label->objectName()));
}

void TestSalaryStatement::yearsAroundTheClock()
{
    // Replaces the date from init and must come before the page is built. The page is never shown
    // here, so the lists have to be filled by its constructor.
    Clock::setNow(QDateTime(QDate(2025, 8, 14), QTime(9, 0)));
    TestDatabase db;
    SalaryStatement page;
    QComboBox *years = findNamed<QComboBox>(&page, "cmbSalaryYear");
    QStringList items;
    for (int i = 0; i < years->count(); ++i)
        items << years->itemText(i);
    // From five years before the clock's year to two after it: 2025 gives 2020 to 2027.
    QCOMPARE(items, (QStringList{"2020", "2021", "2022", "2023", "2024", "2025", "2026", "2027"}));
    QCOMPARE(years->currentText(), QStringLiteral("2025"));
    QCOMPARE(findNamed<QComboBox>(&page, "cmbSalaryMonth")->currentText(), QStringLiteral("August"));
    QCOMPARE(findNamed<QComboBox>(&page, "cmbSalaryMonth")->count(), 12);
}

void TestSalaryStatement::liveViewFollowsAttendance()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    const int id = addMember(db, QStringLiteral("Ravi"), 24000);
    // Two absences and a half day cost 2.5 days. The salary of 24000 over April's 30 days is 800 a
    // day, so the cut is 2.5 x 800 = 2000.
    addDay(db, id, QStringLiteral("2026-04-02"), QStringLiteral("Absent"));
    addDay(db, id, QStringLiteral("2026-04-03"), QStringLiteral("Absent"));
    addDay(db, id, QStringLiteral("2026-04-04"), QStringLiteral("Half-Day"));
    addDay(db, id, QStringLiteral("2026-04-05"), QStringLiteral("Present"));
    addAdvance(db, id, 1500, QStringLiteral("2026-03-01"));

    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);
    QCOMPARE(text(&page, "metricValue1"), kRupee + "24,000.00");
    // The outstanding advance is shown but not taken off: the net stays 24000 - 2000 = 22000 until
    // a recovery is typed.
    QCOMPARE(text(&page, "metricValue2"), kRupee + "1,500.00");
    QCOMPARE(text(&page, "metricValue3"), kRupee + "2,000.00");
    QCOMPARE(text(&page, "metricValue4"), kRupee + "22,000.00");
    // Payable days are 30 - 2.5 = 27.5. The 26 days without an entry count as payable; only saved
    // absences and half days reduce the salary.
    QCOMPARE(text(&page, "lblPayableDays"), QStringLiteral("27.5 / 30 payable days"));
    QCOMPARE(text(&page, "lblPerDaySalary"), QStringLiteral("Per-day salary: ") + kRupee + "800.00");
    QCOMPARE(text(&page, "lblAttendanceCounts"),
             QStringLiteral("1 present \u2022 2 absent \u2022 1 half-day \u2022 0 paid leave \u2022 4 saved"));
    QCOMPARE(text(&page, "txtAbsentDays"), QStringLiteral("2"));
    QCOMPARE(text(&page, "statusLabel"),
             QStringLiteral("Attendance linked \u2713 \u2022 4 saved entries \u2022 April \u2022 2026"));

    type(&page, "txtBonus", QStringLiteral("500"));
    // The limit here is the outstanding 1500. Typing reaches it only with the last digit, since
    // 900 is still allowed and 9000 is not, and the field is then rewritten with two decimals.
    type(&page, "txtAdvanceRecovery", QStringLiteral("9000"));
    QCOMPARE(text(&page, "txtAdvanceRecovery"), QStringLiteral("1500.00"));
    // 22000 + 500 bonus - 1500 recovery = 21000. The figure follows the typing, with no button
    // pressed.
    QCOMPARE(text(&page, "metricValue4"), kRupee + "21,000.00");
    QCOMPARE(text(&page, "lblAdvanceBalanceAfter"),
             QStringLiteral("Advance balance after this release: ") + kRupee + "0.00");

    // A change of month starts without adjustments.
    choosePeriod(&page, 3, 2026);
    QCOMPARE(text(&page, "txtBonus"), QStringLiteral("0.00"));
    QCOMPARE(text(&page, "txtAdvanceRecovery"), QStringLiteral("0.00"));
    QCOMPARE(text(&page, "statusLabel"),
             QStringLiteral("No saved attendance entries found \u2022 March \u2022 2026"));
}

void TestSalaryStatement::recoveryFieldIsCappedAtWhatTheSalaryLeaves()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    const int id = addMember(db, QStringLiteral("Ravi"), 12000);
    for (const char *day : {"2026-04-06", "2026-04-07", "2026-04-08"})
        addDay(db, id, QLatin1String(day), QStringLiteral("Absent"));
    // The advance is larger than the salary, so the limit has to come from the salary and not from
    // the balance.
    addAdvance(db, id, 16000, QStringLiteral("2026-01-10"));

    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);
    // Typed before the recovery because it lowers the limit: a day is 12000 / 30 = 400, three
    // absences cost 1200, and 12000 - 1200 - 300 leaves 10500.
    type(&page, "txtOtherDeductions", QStringLiteral("300"));
    type(&page, "txtAdvanceRecovery", QStringLiteral("14000"));
    QCOMPARE(text(&page, "txtAdvanceRecovery"), QStringLiteral("10500.00"));
    // The recovery may use up the salary but never push the net below zero. The rest of the
    // advance stays open: 16000 - 10500 = 5500.
    QCOMPARE(text(&page, "metricValue4"), kRupee + "0.00");
    QCOMPARE(text(&page, "lblSummaryAdvanceRecovery"), kRupee + "10,500.00");
    QCOMPARE(text(&page, "lblAdvanceBalanceAfter"),
             QStringLiteral("Advance balance after this release: ") + kRupee + "5,500.00");
}

void TestSalaryStatement::validatorsRefuseWhatTheReleaseWould_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // A refused key is dropped and the keys after it still count. So "1,000" loses its comma,
    // "-50" its sign and "1e5" only the letter, which leaves 15.
    QTest::newRow("grouped") << QStringLiteral("1,000") << QStringLiteral("1000");
    QTest::newRow("negative") << QStringLiteral("-50") << QStringLiteral("50");
    QTest::newRow("third decimal") << QStringLiteral("12.345") << QStringLiteral("12.34");
    QTest::newRow("exponent") << QStringLiteral("1e5") << QStringLiteral("15");
}

void TestSalaryStatement::validatorsRefuseWhatTheReleaseWould()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TestDatabase db;
    SalaryStatement page;
    // The page is not shown and no member is added; the validator works on the field alone. The
    // kept text is what was accepted, not yet brought to two decimals, hence "1000".
    type(&page, "txtBonus", typed);
    QCOMPARE(text(&page, "txtBonus"), kept);
}

void TestSalaryStatement::releaseLocksTheMonthAsShown()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    // 25000 over 30 days does not divide evenly: a day is 833.333..., so one absence shows whether
    // the cut is rounded to paise before it is used.
    const int id = addMember(db, QStringLiteral("Ravi"), 25000);
    addDay(db, id, QStringLiteral("2026-04-02"), QStringLiteral("Absent"));
    // Gives 20 present days, 3 to 22 April. The day is padded to two digits, so 3 becomes "03" and
    // the stored date stays in ISO form.
    for (int d = 3; d <= 22; ++d)
        addDay(db, id, QStringLiteral("2026-04-%1").arg(d, 2, 10, QLatin1Char('0')),
               QStringLiteral("Present"));
    addAdvance(db, id, 2000, QStringLiteral("2026-02-01"));

    ScriptedPrompts prompts;
    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);
    // Differs from the clock's 2 May, so the stored date proves that the release takes it from
    // this field.
    findNamed<QDateEdit>(&page, "dateProcess")->setDate(QDate(2026, 5, 1));
    type(&page, "txtBonus", QStringLiteral("333.33"));
    type(&page, "txtAdvanceRecovery", QStringLiteral("1000"));
    // Kept from before the release, to check that the message and the locked view show the same
    // net the user agreed to.
    const QString netShown = text(&page, "metricValue4");
    QCOMPARE(netShown, kRupee + "23,500.00"); // 25000 + 333.33 - 833.33 - 1000

    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(prompts.count(Prompts::Kind::Information), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Salary Successfully Locked"));
    QVERIFY(prompts.last().text.startsWith(
        QStringLiteral("Ravi ki April 2026 salary successfully process aur lock ho gayi.")));
    QVERIFY(prompts.last().text.endsWith(QStringLiteral("Advance Recovered: ") + kRupee
                                         + "1,000.00\nNet Payable: " + netShown));
    // The stored figures exactly, in paise: printf('%.2f') would round away a
    // crumb left by an unrounded deduction.
    QCOMPARE(QString::number(db.scalar(QStringLiteral("SELECT net_paid FROM staff_salary_vouchers"))
                                 .toDouble(),
                             'g', 17),
             QStringLiteral("23500"));
    QCOMPARE(QString::number(db.scalar(QStringLiteral("SELECT attendance_deductions FROM "
                                                      "staff_salary_vouchers"))
                                 .toDouble(),
                             'g', 17),
             QStringLiteral("833.33000000000004")); // the double nearest 833.33
    QCOMPARE(db.scalar(QStringLiteral("SELECT processed_date FROM staff_salary_vouchers")).toString(),
             QStringLiteral("2026-05-01"));

    // Locked: stored values, read-only inputs, both buttons off.
    QVERIFY(!findNamed<QPushButton>(&page, "btnProcessSalary")->isEnabled());
    QVERIFY(!findNamed<QPushButton>(&page, "btnClear")->isEnabled());
    QVERIFY(findNamed<QLineEdit>(&page, "txtBonus")->isReadOnly());
    QCOMPARE(text(&page, "txtBonus"), QStringLiteral("333.33"));
    QCOMPARE(text(&page, "metricValue4"), netShown);
    // The locked view counts from the voucher: 20 present days give 20.0. A live month starts from
    // all its days and takes off absences, as in liveViewFollowsAttendance, so the two figures are
    // not comparable.
    QCOMPARE(text(&page, "lblPayableDays"), QStringLiteral("20.0 / 30 payable days"));
    QCOMPARE(text(&page, "lblAttendanceCounts"),
             QStringLiteral("20 present \u2022 1 absent \u2022 0 half-day \u2022 0 paid leave \u2022 saved payroll snapshot"));
    QCOMPARE(text(&page, "statusLabel"),
             QStringLiteral("\U0001F512 Locked \u2022 Ravi \u2022 April 2026 \u2022 Clerk"));

    // Another month is live again; the locked one comes back read-only.
    choosePeriod(&page, 5, 2026);
    QVERIFY(findNamed<QPushButton>(&page, "btnProcessSalary")->isEnabled());
    QVERIFY(!findNamed<QLineEdit>(&page, "txtBonus")->isReadOnly());
    QCOMPARE(text(&page, "txtBonus"), QStringLiteral("0.00"));
    choosePeriod(&page, 4, 2026);
    QVERIFY(!findNamed<QPushButton>(&page, "btnProcessSalary")->isEnabled());
    QCOMPARE(text(&page, "lblSummaryBonus"), kRupee + "333.33");
}

void TestSalaryStatement::releaseRefusals()
{
    TestDatabase db;
    // Must run before the statement's own table setup, which then finds the voucher table already
    // there. Without the constraint the database would accept a second voucher, so the refusal
    // tested below has to come from the page.
    QVERIFY(ensureSalaryHistoryTables()); // vouchers without the unique constraint
    QVERIFY(ensureSalaryStatementTables());
    const int id = addMember(db, QStringLiteral("Ravi"), 20000);
    addAdvance(db, id, 1000, QStringLiteral("2026-01-01"));

    ScriptedPrompts prompts;
    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);

    // An adjustment the strict reader refuses.
    type(&page, "txtBonus", QStringLiteral("."));
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(prompts.last().title, QStringLiteral("Invalid Amount"));
    QCOMPARE(prompts.last().text,
             QStringLiteral("Bonus, other deductions and advance recovery must each be an amount "
                            "from 0.00 to 999999999.99."));
    // Puts a valid amount back; otherwise the next click would stop at the same message and never
    // reach the attendance.
    type(&page, "txtBonus", QStringLiteral("0"));

    // An unreadable attendance table.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE staff_attendance RENAME TO gone")));
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(prompts.last().title, QStringLiteral("Salary Processing Failed"));
    QVERIFY(prompts.last().text.startsWith(
        QStringLiteral("Salary save nahi hua. Database rollback kar diya gaya.\n\n")));
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE gone RENAME TO staff_attendance")));
    // The failed attempt must leave no voucher behind, or the next step would find the month
    // locked for the wrong reason.
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 0);

    // A voucher stored meanwhile: the release looks again.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_salary_vouchers (staff_id, salary_month, "
                                   "salary_year, net_paid) VALUES (?, 'April', '2026', 1)"),
                    {id}));
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(prompts.last().title, QStringLiteral("Salary Already Locked"));
    QCOMPARE(prompts.last().text, QStringLiteral("Ravi ki April 2026 salary pehle se process/locked hai."));
    // After the refusal the page must show the month as locked. The voucher count stays 1 and the
    // advance untouched, so the refused release wrote nothing.
    QVERIFY(!findNamed<QPushButton>(&page, "btnProcessSalary")->isEnabled());
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT paid_recovered FROM staff_advances")).toDouble(), 0.0);
}

void TestSalaryStatement::nameHoldingPlaceholdersReadsAsTyped()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    // Chained arg() calls would also replace the markers inside the name: with "%1 ki %2", the
    // second call would put the period where the name says %1. The name has to come through
    // unchanged.
    addMember(db, QStringLiteral("Raj %2 %1"), 10000, QString());
    ScriptedPrompts prompts;
    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QVERIFY2(prompts.last().text.startsWith(QStringLiteral("Raj %2 %1 ki April 2026 salary")),
             qPrintable(prompts.last().text));
    // The second text holding the name, the locked notice, is built elsewhere and has to keep it
    // intact as well.
    findNamed<QPushButton>(&page, "btnRefresh")->click();
    QCOMPARE(text(&page, "warningLabel"),
             QStringLiteral("Salary is locked for Raj %2 %1 \u2022 April 2026. Saved payroll snapshot is shown."));
}

void TestSalaryStatement::clearOnLockedSalaryClearsNothing()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    const int id = addMember(db, QStringLiteral("Ravi"), 10000);
    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);
    type(&page, "txtBonus", QStringLiteral("250"));
    // On a live month Clear resets the adjustments and the figures with them: without attendance
    // entries the net is the full 10000 again.
    findNamed<QPushButton>(&page, "btnClear")->click();
    QCOMPARE(text(&page, "txtBonus"), QStringLiteral("0.00"));
    QCOMPARE(text(&page, "metricValue4"), kRupee + "10,000.00");

    // Locked behind the page's back: Clear refuses.
    type(&page, "txtBonus", QStringLiteral("250"));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_salary_vouchers (staff_id, salary_month, "
                                   "salary_year) VALUES (?, 'April', '2026')"),
                    {id}));
    // The button is still enabled because the page has not reloaded, so Clear has to look for a
    // voucher before it touches a field. The text stays "250" exactly as typed, neither emptied
    // nor reformatted.
    findNamed<QPushButton>(&page, "btnClear")->click();
    QCOMPARE(text(&page, "txtBonus"), QStringLiteral("250"));
    QCOMPARE(text(&page, "statusLabel"),
             QStringLiteral("This salary is already locked; saved adjustments cannot be cleared."));
}

void TestSalaryStatement::emptiedAdjustmentIsZeroInViewAndRelease()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    addMember(db, QStringLiteral("Ravi"), 20000);
    ScriptedPrompts prompts;
    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);
    type(&page, "txtBonus", QStringLiteral("500"));
    // With no value to type this only clears the field. That is a change made by code, for which
    // Qt sends textChanged but not textEdited, and the net must follow it all the same.
    type(&page, "txtBonus", QString());
    QCOMPARE(text(&page, "metricValue4"), kRupee + "20,000.00");
    // An empty field is released as zero, unlike the lone point in releaseRefusals, which stops
    // the release.
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(prompts.last().title, QStringLiteral("Salary Successfully Locked"));
    QVERIFY(prompts.last().text.endsWith(QStringLiteral("Net Payable: ") + kRupee + "20,000.00"));
    // Compares inside SQL, so a bonus stored as NULL would make the whole condition something
    // other than 1 and fail the test.
    QCOMPARE(db.scalar(QStringLiteral("SELECT bonus = 0 AND net_paid = 20000 FROM staff_salary_vouchers"))
                 .toInt(),
             1);
}

void TestSalaryStatement::monthBeforeJoiningHasNoSalary()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    const int id = addMember(db, QStringLiteral("Ravi"), 18000);
    // addMember sets no joining date, so it is added here, before the page reads the member. The
    // 16th leaves 15 days of June: 30 - 16 + 1.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_master SET join_date = '2026-06-16' WHERE id = ?"), {id}));
    addAdvance(db, id, 1000, QStringLiteral("2026-06-20"));
    ScriptedPrompts prompts;
    SalaryStatement page;
    page.show();
    // May ends before the joining day, so there are no days to pay for. The page must show 0 of 0
    // days and zero amounts instead of dividing the salary by zero days.
    choosePeriod(&page, 5, 2026);
    QCOMPARE(text(&page, "lblPayableDays"), QStringLiteral("0.0 / 0 payable days"));
    QCOMPARE(text(&page, "metricValue1"), kRupee + "0.00");
    QCOMPARE(text(&page, "metricValue4"), kRupee + "0.00");
    QCOMPARE(text(&page, "lblSummaryNet"), kRupee + "0.00");
    QCOMPARE(text(&page, "warningLabel"),
             QStringLiteral("Ravi joined on 16-06-2026: May 2026 ends before joining and has no salary."));
    QCOMPARE(text(&page, "statusLabel"),
             QStringLiteral("No salary before joining \u2022 Ravi \u2022 May 2026"));
    QVERIFY(findNamed<QLineEdit>(&page, "txtBonus")->isReadOnly());
    QVERIFY(!findNamed<QPushButton>(&page, "btnClear")->isEnabled());

    // The release button must stay enabled here, unlike Clear, because a click on a disabled
    // button does nothing and the user would not learn the reason.
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.last().title, QStringLiteral("No Salary"));
    QCOMPARE(prompts.last().text,
             QStringLiteral("Ravi joined on 16-06-2026. May 2026 ends before the joining date, so it "
                            "has no salary; nothing was saved."));
    QCOMPARE(db.count(QStringLiteral("staff_salary_vouchers")), 0);

    // The joining month: from the joining day, in full.
    choosePeriod(&page, 6, 2026);
    // The month is counted from the joining day, so 15 of 15 days are payable and the full 18000
    // is due, not half of it. The fields and the usual notice must come back with the salary.
    QCOMPARE(text(&page, "lblPayableDays"), QStringLiteral("15.0 / 15 payable days"));
    QCOMPARE(text(&page, "metricValue4"), kRupee + "18,000.00");
    QVERIFY(!findNamed<QLineEdit>(&page, "txtBonus")->isReadOnly());
    QCOMPARE(text(&page, "warningLabel"),
             QStringLiteral("Bonus and other deductions are manual. Advance Recovery is linked to Staff Advances."));
}

// The statement writes money as every page does: rupees in lakhs and
// crores, the symbol before the sign.
void TestSalaryStatement::lakhsReadAsEveryMoneyText()
{
    TestDatabase db;
    QVERIFY(ensureSalaryStatementTables());
    // Seven digits before the point are needed to tell the groupings apart: 12,34,567.50 here
    // against 1,234,567.50 in thousands.
    const int id = addMember(db, QStringLiteral("Ravi"), 1234567.5);
    addAdvance(db, id, 250000, QStringLiteral("2026-03-01"));
    SalaryStatement page;
    page.show();
    choosePeriod(&page, 4, 2026);
    QCOMPARE(text(&page, "metricValue1"), kRupee + "12,34,567.50");
    QCOMPARE(text(&page, "metricValue2"), kRupee + "2,50,000.00");
    // 1234567.50 / 30 = 41152.25 exactly, so rounding plays no part in this figure.
    QCOMPARE(text(&page, "lblPerDaySalary"), QStringLiteral("Per-day salary: ") + kRupee + "41,152.25");
    type(&page, "txtAdvanceRecovery", QStringLiteral("300000"));
    // Limited to the outstanding advance. The input field stays without grouping commas, which its
    // own validator would refuse; only the labels are grouped.
    QCOMPARE(text(&page, "txtAdvanceRecovery"), QStringLiteral("250000.00"));
    // 1234567.50 - 250000 = 984567.50, the net after the limited recovery and not after the 300000
    // that was typed.
    QCOMPARE(text(&page, "lblSummaryNet"), kRupee + "9,84,567.50");
}

// Creates the QApplication the page's widgets need before any test runs. The moc include after it
// supplies the meta-object code for the class declared in this source file.
QTEST_MAIN(TestSalaryStatement)
#include "tst_salarystatement.moc"
