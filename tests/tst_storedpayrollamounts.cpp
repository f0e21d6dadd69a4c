#include "books/money.h"
#include "books/rupeetext.h"
#include "core/clock.h"
#include "payroll/salaryhistory.h"
#include "payroll/salarystatement.h"
#include "payroll/staffadvances.h"
#include "payroll/stafflist.h"
#include "payroll/stafftables.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// One table of stored amounts, each read into paise by the one rule, put in
// the rows the payroll pages read: the advances and their balances, the
// salary statement and its release, the salary history and the staff list.
// Every figure is the paisa sum of the rows, and a cell shows what it counts.
class StoredPayrollAmountsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void advances_data() { storedAmounts(); }
    void advances();
    void salaryStatementAndRelease_data() { storedAmounts(); }
    void salaryStatementAndRelease();
    void lockedVoucher_data() { storedAmounts(); }
    void lockedVoucher();
    void salaryHistory_data() { storedAmounts(); }
    void salaryHistory();
    void staffList_data() { storedAmounts(); }
    void staffList();

private:
    static void storedAmounts();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

namespace {

const QDate kToday(2026, 2, 15);

QString labelText(QWidget *page, const char *name)
{
    auto *label = findNamed<QLabel>(page, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// A card's value, by the card's name.
QString cardValue(QWidget *page, const char *card)
{
    auto *frame = findNamed<QFrame>(page, card);
    auto *value = frame ? frame->findChild<QLabel *>(QStringLiteral("metricValue")) : nullptr;
    return value ? value->text() : QStringLiteral("<missing %1>").arg(QLatin1String(card));
}

// A value of the advances page, by its card and look.
QString advanceFigure(QWidget *page, const char *card, const char *look)
{
    auto *frame = findNamed<QFrame>(page, card);
    auto *value = frame ? frame->findChild<QLabel *>(QLatin1String(look)) : nullptr;
    return value ? value->text() : QStringLiteral("<missing %1>").arg(QLatin1String(card));
}

// The advances page's unpaid advance of the chosen member.
QString memberOwes(QWidget *page)
{
    const QList<QLabel *> info = page->findChildren<QLabel *>(QStringLiteral("infoValue"));
    return info.size() == 2 ? info.at(1)->text() : QStringLiteral("<missing>");
}

QString rupees(qint64 paise)
{
    return formatRupees(rupeesOf(paise));
}

QString unspaced(qint64 paise)
{
    return formatCurrencyUnspaced(rupeesOf(paise));
}

QString currency(qint64 paise)
{
    return formatCurrency(rupeesOf(paise));
}

// Asha (25,000.50), Bina (30,000.00) and Chetan (the stored salary), active;
// Dev (5,000.00), who has left. The advances' table is another program's,
// whose amounts may be left with no value.
void addStaff(const TestDatabase &db, const QVariant &chetanSalary)
{
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TABLE staff_advances (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, amount REAL, "
        "issue_date TEXT, remarks TEXT, status TEXT DEFAULT 'Unpaid', paid_recovered REAL DEFAULT 0)")));
    QVERIFY(ensureSalaryStatementTables());
    const QString insert = QStringLiteral(
        "INSERT INTO staff_master (name, designation, salary, join_date, status) VALUES (?, 'Clerk', ?, "
        "'2024-04-01', ?)");
    QVERIFY(db.exec(insert, {QStringLiteral("Asha"), 25000.5, kStaffActive}));
    QVERIFY(db.exec(insert, {QStringLiteral("Bina"), 30000.0, kStaffActive}));
    QVERIFY(db.exec(insert, {QStringLiteral("Chetan"), chetanSalary, kStaffActive}));
    QVERIFY(db.exec(insert, {QStringLiteral("Dev"), 5000.0, kStaffLeft}));
}

void addAdvance(const TestDatabase &db, int staffId, const QVariant &amount, const QString &issued,
                const QVariant &recovered)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_advances (staff_id, amount, issue_date, remarks, status, "
                                   "paid_recovered) VALUES (?, ?, ?, 'Advance', 'Unpaid', ?)"),
                    {staffId, amount, issued, recovered}));
}

// Asha: the stored amount this month, 1,200.00 this month of which 200.00
// is recovered, 300.00 last month. Bina: 2,000.00 last month of which the
// stored amount is recovered.
void addAdvances(const TestDatabase &db, const QVariant &stored)
{
    addAdvance(db, 1, stored, QStringLiteral("2026-02-03"), 0.0);
    addAdvance(db, 1, 1200.0, QStringLiteral("2026-02-10"), 200.0);
    addAdvance(db, 1, 300.0, QStringLiteral("2026-01-20"), 0.0);
    addAdvance(db, 2, 2000.0, QStringLiteral("2026-01-10"), stored);
}

// A voucher whose every amount is the stored value.
void addVoucher(const TestDatabase &db, int staffId, const QString &month, const QVariant &amount)
{
    QVERIFY(db.exec(QStringLiteral(
                        "INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, base_salary, "
                        "attendance_deductions, bonus, other_deductions, advance_deduction, net_paid, "
                        "processed_date, present_days, payable_days, per_day_salary, gross_salary, "
                        "advance_balance_before, advance_balance_after, staff_name, designation) VALUES (?, ?, "
                        "'2026', ?, ?, ?, ?, ?, ?, '2026-02-01', 20, 31, ?, ?, ?, ?, 'Asha', 'Clerk')"),
                    {staffId, month, amount, amount, amount, amount, amount, amount, amount, amount, amount,
                     amount}));
}

void choosePeriod(QWidget *page, int month)
{
    findNamed<QComboBox>(page, "cmbSalaryYear")->setCurrentText(QStringLiteral("2026"));
    findNamed<QComboBox>(page, "cmbSalaryMonth")->setCurrentIndex(month - 1);
}

} // namespace

void StoredPayrollAmountsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
}

void StoredPayrollAmountsTest::cleanup()
{
    Clock::reset();
    m_prompts.reset();
    m_db.reset();
}

// Stored values as another program may leave them, and their paise.
void StoredPayrollAmountsTest::storedAmounts()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("paise");
    QTest::newRow("an ordinary amount") << QVariant(1234.5) << qint64(123450);
    QTest::newRow("REAL 30.005") << QVariant(30.005) << qint64(3001);
    QTest::newRow("REAL 135.015") << QVariant(135.015) << qint64(13502);
    QTest::newRow("text ' 470.40 '") << QVariant(QStringLiteral(" 470.40 ")) << qint64(47040);
    QTest::newRow("REAL 9e999") << QVariant(qInf()) << qint64(0);
    QTest::newRow("REAL -9e999") << QVariant(-qInf()) << qint64(0);
    QTest::newRow("NaN, stored as NULL") << QVariant(qQNaN()) << qint64(0);
    QTest::newRow("BLOB") << QVariant(QByteArray("12")) << qint64(0);
    QTest::newRow("text 'inf'") << QVariant(QStringLiteral("inf")) << qint64(0);
    QTest::newRow("text '12abc'") << QVariant(QStringLiteral("12abc")) << qint64(0);
}

// The register's amounts, the outstanding and month's figures, the total
// under the register and each member's unpaid advance.
void StoredPayrollAmountsTest::advances()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    addStaff(*m_db, 0.0);
    addAdvances(*m_db, stored);
    const qint64 ashaOwes = paise + 100000 + 30000;
    const qint64 binaOwes = 200000 - paise;

    StaffAdvances page;
    page.show();
    QTableWidget *table = findNamed<QTableWidget>(&page, "tableAdvances");
    QCOMPARE(table->rowCount(), 4);
    QStringList amounts;
    for (int r = 0; r < table->rowCount(); ++r)
        amounts << table->item(r, 2)->text();
    QCOMPARE(amounts, (QStringList{unspaced(200000), unspaced(30000), unspaced(120000), unspaced(paise)}));
    QCOMPARE(advanceFigure(&page, "summaryCard3", "metricOrange"), unspaced(ashaOwes + binaOwes));
    QCOMPARE(advanceFigure(&page, "summaryCard4", "metricGreen"), unspaced(paise + 120000));
    QCOMPARE(labelText(&page, "lblStatus"),
             QStringLiteral("4 unpaid advance entries \u2022 Total outstanding ") + unspaced(ashaOwes + binaOwes));
    auto *staff = findNamed<QComboBox>(&page, "cmbStaffList");
    QCOMPARE(staff->currentText(), QStringLiteral("Asha"));
    QCOMPARE(memberOwes(&page), unspaced(ashaOwes));
    staff->setCurrentIndex(1);
    QCOMPARE(memberOwes(&page), unspaced(binaOwes));
}

// The statement's pending advance and base salary, and the release: the
// recovery is capped at what the rows leave, and the advance it settles
// reads whole.
void StoredPayrollAmountsTest::salaryStatementAndRelease()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    addStaff(*m_db, stored);
    addAdvances(*m_db, stored);

    SalaryStatement page;
    page.show();
    choosePeriod(&page, 2);
    auto *employee = findNamed<QComboBox>(&page, "cmbEmployee");
    QCOMPARE(employee->count(), 3);
    employee->setCurrentIndex(0);
    QCOMPARE(labelText(&page, "metricValue2"), currency(paise + 130000));

    employee->setCurrentIndex(1);
    QCOMPARE(labelText(&page, "metricValue2"), currency(200000 - paise));
    auto *recovery = findNamed<QLineEdit>(&page, "txtAdvanceRecovery");
    recovery->clear();
    QTest::keyClicks(recovery, QStringLiteral("2000"));
    double typed = 0;
    QVERIFY(Salary::readAdjustment(recovery->text(), &typed));
    QCOMPARE(toPaise(typed), 200000 - paise);
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(m_prompts->last().title, QStringLiteral("Salary Successfully Locked"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT printf('%.2f/%.2f', advance_deduction, net_paid) FROM "
                                         "staff_salary_vouchers WHERE staff_id = 2")),
             QVariant(QStringLiteral("%1/%2").arg(paiseText(200000 - paise), paiseText(3000000 - 200000 + paise))));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT printf('%.2f/%s', paid_recovered, status) FROM staff_advances "
                                         "WHERE staff_id = 2")),
             QVariant(QStringLiteral("2000.00/Paid")));

    // Chetan's salary is the stored value: what the statement shows is what
    // the voucher keeps.
    employee->setCurrentIndex(2);
    QCOMPARE(labelText(&page, "metricValue1"), currency(paise));
    QCOMPARE(labelText(&page, "metricValue4"), currency(paise));
    findNamed<QPushButton>(&page, "btnProcessSalary")->click();
    QCOMPARE(m_prompts->last().title, QStringLiteral("Salary Successfully Locked"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT printf('%.2f/%.2f/%.2f', base_salary, gross_salary, net_paid) "
                                         "FROM staff_salary_vouchers WHERE staff_id = 3")),
             QVariant(QStringLiteral("%1/%1/%1").arg(paiseText(paise))));
}

// A locked month shows its voucher: each amount as it counts.
void StoredPayrollAmountsTest::lockedVoucher()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    addStaff(*m_db, 0.0);
    addVoucher(*m_db, 1, QStringLiteral("January"), stored);

    SalaryStatement page;
    page.show();
    choosePeriod(&page, 1);
    findNamed<QComboBox>(&page, "cmbEmployee")->setCurrentIndex(0);
    for (const char *name : {"metricValue1", "metricValue2", "metricValue3", "metricValue4"})
        QCOMPARE(labelText(&page, name), currency(paise));
    QCOMPARE(findNamed<QLineEdit>(&page, "txtBonus")->text(), paiseText(paise));
    const QList<QLabel *> summary = page.findChildren<QLabel *>(QStringLiteral("summaryValue"));
    QCOMPARE(summary.size(), 5);
    for (const QLabel *label : summary)
        QCOMPARE(label->text(), currency(paise));
}

// The history's cells and its cards, the sums of the listed vouchers.
void StoredPayrollAmountsTest::salaryHistory()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    addStaff(*m_db, 0.0);
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, base_salary, "
        "attendance_deductions, bonus, other_deductions, advance_deduction, net_paid, processed_date) "
        "VALUES (2, 'January', '2026', 20000, 100, 250, 50, 500, 19600, '2026-02-01')")));
    addVoucher(*m_db, 1, QStringLiteral("February"), stored);

    SalaryHistory page;
    page.show();
    QTableWidget *table = findNamed<QTableWidget>(&page, "tableSalaryHistory");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("SAL-2"));
    for (const int c : {4, 9, 10, 11, 12, 13})
        QCOMPARE(table->item(0, c)->text(), rupees(paise));
    QCOMPARE(cardValue(&page, "metricVoucherCard"), QStringLiteral("2"));
    QCOMPARE(cardValue(&page, "metricBaseCard"), rupees(2000000 + paise));
    QCOMPARE(cardValue(&page, "metricCutCard"), rupees(10000 + paise));
    QCOMPARE(cardValue(&page, "metricAdvanceCard"), rupees(50000 + paise));
    QCOMPARE(cardValue(&page, "metricBonusCard"), rupees(25000 + paise));
    QCOMPARE(cardValue(&page, "metricNetCard"), rupees(1960000 + paise));
}

// The salary cells and the active members' payroll, read from the listed
// rows and, for a search, by the summary's own statement.
void StoredPayrollAmountsTest::staffList()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    addStaff(*m_db, stored);
    const QString payroll = rupees(2500050 + 3000000 + paise);

    StaffList page;
    page.show();
    QTableWidget *table = page.findChild<QTableWidget *>(QStringLiteral("tableStaff"));
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("Chetan"));
    QCOMPARE(table->item(1, 5)->text(), paiseText(paise));
    QCOMPARE(cardValue(&page, "summaryCard4"), payroll);
    findNamed<QLineEdit>(&page, "txtSearchStaff")->setText(QStringLiteral("Chetan"));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 5)->text(), paiseText(paise));
    QCOMPARE(cardValue(&page, "summaryCard4"), payroll);
}

QTEST_MAIN(StoredPayrollAmountsTest)
#include "tst_storedpayrollamounts.moc"
