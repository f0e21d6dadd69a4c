/*
 * Fills a test database with known salary vouchers, opens the salary history page on it, and
 * checks the table, cards, labels and print job by widget name. Tests that list rows share
 * fillBooks, so expected voucher numbers and sums follow from its five vouchers. The clock is
 * fixed before each test because the page takes its first year filter from it. In each page test
 * the database is declared before the page, so the page is destroyed first. The date format and
 * the printable document are also tested directly, without a page.
 */
#include "core/clock.h"
#include "payroll/payrolldocuments.h"
#include "payroll/salaryhistory.h"
#include "payroll/salaryhistoryrecords.h"
#include "payroll/stafftables.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QBrush>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// A label by its name; a card's value by the card's name, since the six
// values share the name "metricValue".
QString text(QWidget *page, const char *name)
{
    // The name may belong to a label or to a card that holds a "metricValue" label. The label cast
    // is tried first, so plain labels never reach the child search. A name that is neither breaks
    // the precondition of the last line.
    QWidget *found = findNamed<QWidget>(page, name);
    if (auto *label = qobject_cast<QLabel *>(found))
        return label->text();
    return found->findChild<QLabel *>(QStringLiteral("metricValue"))->text();
}

// Reads one column from top to bottom, so a single comparison checks the row count, the order and
// the content. Each row must have an item in that column, since the item is used without a null
// check.
QStringList column(QTableWidget *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, c)->text();
    return out;
}

// staff_id, name on the voucher, month, year, base, cut, advance, bonus,
// other, net, processed date.
void addVoucher(const TestDatabase &db, int staffId, const QString &name, const QString &month,
                const QString &year, double base, double cut, double advance, double bonus,
                double other, double net, const QString &processed = QStringLiteral("2025-05-01"))
{
    // The values must stay in the order of the column list, because they are bound by position.
    // Present days is the literal 20 for each voucher, which coloursAndCells expects in column 5.
    // A failing QVERIFY leaves only this helper; the calling test carries on.
    QVERIFY(db.exec(QStringLiteral(
                        "INSERT INTO staff_salary_vouchers (staff_id, staff_name, salary_month, "
                        "salary_year, base_salary, attendance_deductions, advance_deduction, bonus, "
                        "other_deductions, net_paid, processed_date, present_days) VALUES (?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, 20)"),
                    {staffId, name, month, year, base, cut, advance, bonus, other, net, processed}));
}

// Two members; vouchers over 2024 and 2025.
void fillBooks(const TestDatabase &db)
{
    // Both sets of tables must exist before the inserts. The members get no explicit ids, and the
    // vouchers count on Meena being 1 and Karan 2.
    QVERIFY(createStaffMasterTable());
    QVERIFY(ensureSalaryHistoryTables());
    QVERIFY(db.exec(QStringLiteral("INSERT INTO staff_master (name, designation, status) VALUES "
                                   "('Meena', 'Teacher', 'Active'), ('Karan', '', 'Active')")));
    addVoucher(db, 1, "Meena", "March", "2025", 20000, 0, 0, 0, 0, 20000);         // id 1
    // The blank name makes the page take "Karan" from the staff table. The net adds up: 15000 -
    // 0.01 - 500 + 250 - 100 = 14649.99.
    addVoucher(db, 2, "", "December", "2025", 15000, 0.01, 500, 250, 100, 14649.99); // id 2
    addVoucher(db, 1, "Meena R.", "December", "2025", 20000, 0, 0, 0, 0, 20000);    // id 3
    // Staff 9 does not exist and the name is blank, so there is no name to show. "Someday" is not
    // a month, which tests where an unreadable period is sorted.
    addVoucher(db, 9, "", "Someday", "2025", 1000, 0, 0, 0, 0, 1000);               // id 4
    // The only voucher of 2024, absent from the default 2025 view. Its cut of 0.005 lies below one
    // paisa, for the rounding check in coloursAndCells.
    addVoucher(db, 1, "Meena", "December", "2024", 18000, 0.005, 0, 0, 0, 17999.99); // id 5
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each one. A slot ending in
// _data is not a test of its own but supplies the rows for the slot it is named after.
class TestSalaryHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsNewestFirstWithTotals();
    void filtersByMonthAndYear();
    void coloursAndCells();
    void displayDate_data();
    void displayDate();
    void missingStaffTableIsReported();
    void printsWhatThePageShows();
    void documentForms();
};

void TestSalaryHistory::init()
{
    // Must happen before a page is built or shown. December 2025 makes 2025 the default year, the
    // one most of the vouchers belong to.
    Clock::setNow(QDateTime(QDate(2025, 12, 20), QTime(11, 0)));
}

void TestSalaryHistory::cleanup()
{
    // Runs after a failed test too, so the fixed time never reaches the next one.
    Clock::reset();
}

void TestSalaryHistory::listsNewestFirstWithTotals()
{
    TestDatabase db;
    fillBooks(db);
    SalaryHistory page;
    page.show();
    QTableWidget *table = findNamed<QTableWidget>(&page, "tableSalaryHistory");
    // Later months come first, and within December the higher voucher id wins, so 3 precedes 2.
    // "Someday" sorts below the real months, which puts voucher 4 last although it was stored
    // after the others of 2025.
    QCOMPARE(column(table, 0), (QStringList{"SAL-3", "SAL-2", "SAL-1", "SAL-4"}));
    // The name stored on the voucher wins: voucher 3 reads "Meena R." though the staff table says
    // "Meena". Only a blank one falls back to the staff table, and then to "Unknown Staff".
    QCOMPARE(column(table, 1), (QStringList{"Meena R.", "Karan", "Meena", "Unknown Staff"}));
    // Karan's empty designation and the missing member 9 both show as a dash.
    QCOMPARE(column(table, 2), (QStringList{"Teacher", "-", "Teacher", "-"}));
    QCOMPARE(column(table, 3),
             (QStringList{"December 2025", "December 2025", "March 2025", "Someday 2025"}));
    QCOMPARE(text(&page, "metricVoucherCard"), QStringLiteral("4"));
    // Sums cover the listed rows only: 20000 + 15000 + 20000 + 1000 = 56000. The 18000 of 2024
    // must stay out.
    QCOMPARE(text(&page, "metricBaseCard"), QStringLiteral("\u20B9 56000.00"));
    QCOMPARE(text(&page, "metricCutCard"), QStringLiteral("\u20B9 0.01"));
    QCOMPARE(text(&page, "metricAdvanceCard"), QStringLiteral("\u20B9 500.00"));
    QCOMPARE(text(&page, "metricBonusCard"), QStringLiteral("\u20B9 250.00"));
    QCOMPARE(text(&page, "metricNetCard"), QStringLiteral("\u20B9 55649.99"));
    QCOMPARE(text(&page, "lblFilterSummary"), QStringLiteral("All Months \u2022 2025"));
    QCOMPARE(text(&page, "lblStatus"),
             QStringLiteral("4 salary vouchers loaded from Salary Statement."));
    // Six values share the name the sheet styles them by; the net is larger.
    QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("metricValue")).size(), 6);
    QCOMPARE(findNamed<QFrame>(&page, "metricBaseCard")->findChild<QLabel *>(QStringLiteral("metricValue"))
                 ->font().pixelSize(),
             19);
    QCOMPARE(findNamed<QFrame>(&page, "metricNetCard")->findChild<QLabel *>(QStringLiteral("metricValue"))
                 ->font().pixelSize(),
             21);
}

void TestSalaryHistory::filtersByMonthAndYear()
{
    TestDatabase db;
    fillBooks(db);
    SalaryHistory page;
    page.show();
    QComboBox *month = findNamed<QComboBox>(&page, "cmbFilterMonth");
    QComboBox *year = findNamed<QComboBox>(&page, "cmbFilterYear");
    QTableWidget *table = findNamed<QTableWidget>(&page, "tableSalaryHistory");
    // Selecting a year reloads the table at once, with no button to press. One row also switches
    // the status text to the singular "voucher".
    year->setCurrentText(QStringLiteral("2024"));
    QCOMPARE(column(table, 0), QStringList{QStringLiteral("SAL-5")});
    QCOMPARE(text(&page, "lblStatus"), QStringLiteral("1 salary voucher loaded from Salary Statement."));
    // The filters combine: March exists in 2025 only, so March with 2024 leaves nothing. The cards
    // must then fall to zero instead of keeping the previous figures.
    month->setCurrentText(QStringLiteral("March"));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(text(&page, "lblStatus"),
             QStringLiteral("No processed salary vouchers found for the selected period."));
    QCOMPARE(text(&page, "metricVoucherCard"), QStringLiteral("0"));
    QCOMPARE(text(&page, "lblFilterSummary"), QStringLiteral("March \u2022 2024"));

    // A later visit brings the current year back, the month stays.
    page.hide();
    page.show();
    QCOMPARE(year->currentText(), QStringLiteral("2025"));
    // March combined with the restored 2025 finds voucher 1, which shows that the table was
    // reloaded on showing and not just the year box reset.
    QCOMPARE(column(table, 0), QStringList{QStringLiteral("SAL-1")});
}

void TestSalaryHistory::coloursAndCells()
{
    TestDatabase db;
    fillBooks(db);
    SalaryHistory page;
    page.show();
    QTableWidget *table = findNamed<QTableWidget>(&page, "tableSalaryHistory");
    // Row 0 is voucher 3, whose cut is zero, so this cell gives the uncoloured text colour for the
    // last comparison.
    const QColor plain = table->item(0, 9)->foreground().color();
    // Row 1 is voucher 2, the one with a cut, advance, bonus and other deduction all above zero.
    // Columns 9 to 12 hold them in that order.
    QCOMPARE(table->item(1, 9)->foreground().color(), QColor(QStringLiteral("#dc2626")));
    QCOMPARE(table->item(1, 10)->foreground().color(), QColor(QStringLiteral("#d97706")));
    QCOMPARE(table->item(1, 11)->foreground().color(), QColor(QStringLiteral("#0f766e")));
    QCOMPARE(table->item(1, 12)->foreground().color(), QColor(QStringLiteral("#dc2626")));
    QCOMPARE(table->item(3, 13)->foreground().color(), QColor(QStringLiteral("#2563eb")));
    QVERIFY(table->item(3, 13)->font().bold());
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("\u20B9 20000.00"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("20"));
    QCOMPARE(table->item(0, 14)->text(), QStringLiteral("01-05-2025"));

    // Half a paisa counts a paisa: the cell is coloured as it shows it; a
    // cell of nothing is not.
    findNamed<QComboBox>(&page, "cmbFilterYear")->setCurrentText(QStringLiteral("2024"));
    QCOMPARE(column(table, 0), QStringList{QStringLiteral("SAL-5")});
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("\u20B9 0.01"));
    QCOMPARE(table->item(0, 9)->foreground().color(), QColor(QStringLiteral("#dc2626")));
    QCOMPARE(table->item(0, 10)->foreground().color(), plain);
}

void TestSalaryHistory::displayDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Both ISO dates and dates with slashes come out as day-month-year, and a time of day is
    // dropped. Text that is no date is kept but trimmed, so an odd stored value stays visible;
    // only blank text becomes a dash.
    QTest::newRow("stored form") << "2024-03-31" << "31-03-2024";
    QTest::newRow("with time") << "2024-03-31 18:20:00" << "31-03-2024";
    QTest::newRow("slashes") << "31/03/2024" << "31-03-2024";
    QTest::newRow("blank") << "  " << "-";
    QTest::newRow("unknown") << " last week " << "last week";
}

void TestSalaryHistory::displayDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(formatDisplayDate(stored), shown);
}

void TestSalaryHistory::missingStaffTableIsReported()
{
    TestDatabase db;
    // Only the history tables are created, so reading the staff names fails. The page must report
    // that in red and show no rows and zero totals.
    QVERIFY(ensureSalaryHistoryTables());
    SalaryHistory page;
    page.show();
    QVERIFY(text(&page, "lblStatus").startsWith(QStringLiteral("Unable to load salary history: ")));
    QVERIFY(findNamed<QLabel>(&page, "lblStatus")->styleSheet().contains(QStringLiteral("#dc2626")));
    QCOMPARE(findNamed<QTableWidget>(&page, "tableSalaryHistory")->rowCount(), 0);
    QCOMPARE(text(&page, "metricNetCard"), QStringLiteral("\u20B9 0.00"));
}

void TestSalaryHistory::printsWhatThePageShows()
{
    TestDatabase db;
    fillBooks(db);
    // Puts all the characters that HTML needs escaped except the single quote into a value that is
    // printed, so an unescaped cell would show up in the document.
    QVERIFY(db.exec(QStringLiteral("UPDATE staff_master SET designation = 'A<B & \"C\"' WHERE id = 1")));
    ScriptedPrinting printing;
    ScriptedPrompts prompts;
    SalaryHistory page;
    page.show();
    findNamed<QComboBox>(&page, "cmbFilterMonth")->setCurrentText(QStringLiteral("March"));
    findNamed<QPushButton>(&page, "btnPrintHistory")->click();
    QCOMPARE(printing.printed.size(), 1);
    const Printing::Job job = printing.printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print Salary History"));
    QCOMPARE(job.orientation, QPageLayout::Landscape);
    QCOMPARE(job.margins, QMarginsF(8, 8, 8, 8));
    QCOMPARE(job.unit, QPageLayout::Point);
    // One header cell with a width for each of the table's 15 columns.
    QCOMPARE(job.html.count(QStringLiteral("<th style='width:")), 15);
    QVERIFY(job.html.contains(QStringLiteral("<div class='val'>March \u2022 2025</div>")));
    QVERIFY(job.html.contains(QStringLiteral("<div class='cap'>Records</div><div class='val'>1</div>")));
    QVERIFY(job.html.contains(QStringLiteral("<td class='left'>A&lt;B &amp; &quot;C&quot;</td>")));
    QVERIFY(job.html.contains(QStringLiteral("<td class='center'>SAL-1</td>")));
    QCOMPARE(prompts.seen.size(), 0);

    // A declined print adds no job, so the count stays at 1, and it is not treated as an error: no
    // message appears.
    printing.accept = false;
    findNamed<QPushButton>(&page, "btnPrintHistory")->click();
    QCOMPARE(printing.printed.size(), 1);
    QCOMPARE(prompts.seen.size(), 0);
}

void TestSalaryHistory::documentForms()
{
    const QStringList headers = {"Voucher ID", "Staff Name", "Designation", "Pay Period", "Base Pay",
                                 "Present", "Absent", "Half-Day", "Paid Leave", "Att. Cut",
                                 "Advance Ded.", "Bonus", "Other Ded.", "Net Paid", "Release Date"};
    // With no rows the document still needs a body: one cell spanning all 15 headers. The status
    // text is passed in as it stands, so a load error is printed too.
    const QString empty = buildSalaryHistoryHtml(QStringLiteral("All Months \u2022 2025"),
                                                 QStringLiteral("Unable to load salary history: x"),
                                                 headers, {});
    QVERIFY(empty.contains(QStringLiteral("<tr><td colspan='15' style='text-align:center;padding:14px;'>No "
                                          "salary history records found for the selected period.</td></tr>")));
    QVERIFY(empty.contains(QStringLiteral("<div class='cap'>Records</div><div class='val'>0</div>")));
    QVERIFY(empty.contains(QStringLiteral("<div class='company'>Orvi-Q</div>")));
    QVERIFY(empty.contains(QStringLiteral("<div class='val'>Unable to load salary history: x</div>")));
    // Widths belong to column positions, so the first and last headers are checked to catch a
    // shifted list.
    QVERIFY(empty.contains(QStringLiteral("<th style='width:6%'>Voucher ID</th>")));
    QVERIFY(empty.contains(QStringLiteral("<th style='width:9%'>Release Date</th>")));
}

// The pages are widgets, so the generated main has to create a QApplication. The moc include must
// follow because the class is declared in this source file, not in a header.
QTEST_MAIN(TestSalaryHistory)
#include "tst_salaryhistory.moc"
