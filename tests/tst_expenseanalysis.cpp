/*
 * Checks the expense analysis page from the outside: tests seed vouchers and logbook payments,
 * show the page at a fixed date and read the figures back from its named labels and table. The
 * risk band function is also called directly with amounts at its limits. Seeding comes before the
 * page is shown, because showing it runs the analysis; a change made afterwards is seen only once
 * a run is triggered, by the button or by another month. The test database, the page and the fixed
 * clock are shared state, set up and dropped around each test.
 */
#include "core/clock.h"
#include "books/money.h"
#include "expensefixture.h"
#include "finance/expenseanalysis.h"
#include "finance/expensebreakup.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// QtTest runs the private slots as tests and pairs heads() and riskBandEdges() with their _data
// slots by name. The helpers sit in a plain private section so that they are not run as tests.
class ExpenseAnalysisTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void heads_data();
    void heads();
    void riskBandEdges_data();
    void riskBandEdges();
    void blankCategoryAndMajorHead();
    void emptyMonth();
    void logbookOnlyGeneralBusinessExpense();
    void withoutLogbook();
    void withoutVoucherTable();
    void closedConnection();
    void monthChoiceAndYear();
    void resortsByHeader();

private:
    // Looks a widget up by type and object name. findChild gives null when nothing matches and
    // callers use the result at once, so the strings must stay equal to the page's object names.
    template<typename T> T *w(const char *name) { return m_page->findChild<T *>(QLatin1String(name)); }
    void showPage(const QDate &today);
    QStringList cards();
    QStringList row(int r);
    int rowOf(const QString &head);

    // Declared before m_page, so that implicit destruction also drops the page first, in the same
    // order as cleanup().
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ExpenseAnalysis> m_page;
};

// Runs before each test function and before each data row, so vouchers seeded for one row don't
// add to the sums of the next.
void ExpenseAnalysisTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    ensureExpenseTables();
    createLogbook(*m_db);
}

// QtTest calls this after a failed test as well, so a fixed clock doesn't carry over into the next
// one. The page goes before the database it reads from.
void ExpenseAnalysisTest::cleanup()
{
    m_page.reset();
    m_db.reset();
    Clock::reset();
}

void ExpenseAnalysisTest::showPage(const QDate &today)
{
    // The clock must be set before the page is built, since the constructor already preselects the
    // month from it.
    Clock::setNow(QDateTime(today, QTime(10, 0)));
    m_page = std::make_unique<ExpenseAnalysis>();
    m_page->show();
}

QStringList ExpenseAnalysisTest::cards()
{
    // The order is total, number of heads, average per head, largest head. Expected lists must
    // follow it.
    QStringList out;
    for (const char *name : {"lblTotalExpenseAmt", "lblCategoryCount", "lblAverageExpense", "lblTopExpenseAmount"})
        out << w<QLabel>(name)->text();
    return out;
}

// Needs an existing row with an item in every column. The -1 from rowOf() would make item() return
// null here.
QStringList ExpenseAnalysisTest::row(int r)
{
    QStringList out;
    auto *table = w<QTableWidget>("tableExpenses");
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->item(r, c)->text();
    return out;
}

// Finds a head by its shown text, since row positions depend on the current sort. Gives the first
// match only, which matters for "Miscellaneous", a text that two rows can share, and -1 if there
// is none.
int ExpenseAnalysisTest::rowOf(const QString &head)
{
    auto *table = w<QTableWidget>("tableExpenses");
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text() == head)
            return r;
    }
    return -1;
}

// Entry i of amounts, shares and bands describes the same head, and heads() names it from a list
// of three, so a row can hold at most three amounts. The average card is the total divided by the
// number of heads: 1000.00 over 3 gives 333.33.
void ExpenseAnalysisTest::heads_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QStringList>("shares");
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QStringList>("cardTexts");

    const QString critical = "CRITICAL • Heavy Consumption";
    const QString warning = "WARNING • Moderate Flow";
    const QString stable = "STABLE • Controlled Zone";
    QTest::newRow("one head") << QList<double>{250.0} << QStringList{"100.0%"} << QStringList{critical}
                              << QStringList{"₹ 250.00", "1", "₹ 250.00", "₹ 250.00"};
    QTest::newRow("600 300 100") << QList<double>{600.0, 300.0, 100.0} << QStringList{"60.0%", "30.0%", "10.0%"}
                                 << QStringList{critical, warning, stable}
                                 << QStringList{"₹ 1000.00", "3", "₹ 333.33", "₹ 600.00"};
    QTest::newRow("exactly 40 and 15") << QList<double>{450.0, 400.0, 150.0}
                                       << QStringList{"45.0%", "40.0%", "15.0%"}
                                       << QStringList{critical, critical, warning}
                                       << QStringList{"₹ 1000.00", "3", "₹ 333.33", "₹ 450.00"};
    // A share of exactly 40 or 15 percent that the division puts a hair below.
    QTest::newRow("exactly 40 of 5.65") << QList<double>{3.39, 2.26} << QStringList{"60.0%", "40.0%"}
                                        << QStringList{critical, critical}
                                        << QStringList{"₹ 5.65", "2", "₹ 2.83", "₹ 3.39"};
    QTest::newRow("exactly 15 of 13.40") << QList<double>{11.39, 2.01} << QStringList{"85.0%", "15.0%"}
                                         << QStringList{critical, warning}
                                         << QStringList{"₹ 13.40", "2", "₹ 6.70", "₹ 11.39"};
    QTest::newRow("14.9 is stable") << QList<double>{851.0, 149.0} << QStringList{"85.1%", "14.9%"}
                                    << QStringList{critical, stable}
                                    << QStringList{"₹ 1000.00", "2", "₹ 500.00", "₹ 851.00"};
}

void ExpenseAnalysisTest::heads()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QStringList, shares);
    QFETCH(QStringList, bands);
    QFETCH(QStringList, cardTexts);
    const QStringList names = {"Office Rent", "Electricity / Utility Bill", "Pantry / Chai-Nashta Expenses"};
    for (int i = 0; i < amounts.size(); ++i) {
        // Each head from two vouchers of whole paise, summed.
        const qint64 paise = toPaise(amounts.at(i));
        // Halving in whole paise keeps the sum exact for odd amounts: 3.39 is 339 paise, split
        // into 169 and 170, so 1.69 and 1.70.
        addVoucher(*m_db, QStringLiteral("EXP-2025-%1A").arg(i), "2025-06-03", names.at(i), rupeesOf(paise / 2));
        // The 28th lies after the page's date of 20 June, so this half counts only if the whole
        // month is read and not just the days up to today.
        addVoucher(*m_db, QStringLiteral("EXP-2025-%1B").arg(i), "2025-06-28", names.at(i),
                   rupeesOf(paise - paise / 2));
    }
    // Both strays use the first head's name, so counting either would raise an existing row and
    // the total by 999.00 without adding a row.
    addVoucher(*m_db, "EXP-2025-OUT", "2025-07-01", names.at(0), 999.0); // another month
    addVoucher(*m_db, "EXP-2024-OUT", "2024-06-10", names.at(0), 999.0); // another year
    showPage(QDate(2025, 6, 20));

    QCOMPARE(cards(), cardTexts);
    auto *table = w<QTableWidget>("tableExpenses");
    QCOMPARE(table->rowCount(), amounts.size());
    for (int i = 0; i < amounts.size(); ++i) {
        const int r = rowOf(names.at(i));
        // QVERIFY leaves the function on failure, so the item() calls below don't run with row -1.
        QVERIFY(r >= 0);
        QCOMPARE(table->item(r, 1)->text(), QString::number(amounts.at(i), 'f', 2));
        QCOMPARE(table->item(r, 2)->text(), shares.at(i));
        QCOMPARE(table->item(r, 3)->text(), bands.at(i));
        const bool stable = bands.at(i).startsWith("STABLE");
        // Critical and warning are bold, stable is not; the colour then tells the three apart.
        QCOMPARE(table->item(r, 3)->font().bold(), !stable);
        QCOMPARE(table->item(r, 3)->foreground().color(),
                 QColor(stable ? "#07883b" : bands.at(i).startsWith("CRITICAL") ? "#d92d20" : "#c65d08"));
        QCOMPARE(table->item(r, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(table->item(r, 2)->textAlignment(), int(Qt::AlignCenter));
    }
    QCOMPARE(w<QLabel>("lblStatus")->text(),
             QStringLiteral("Analysis complete • %1 category(s) analyzed").arg(amounts.size()));
    // Only the leading colour is compared, so the rest of the style can change freely.
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#2463d4;"));
    QCOMPARE(w<QLabel>("lblPeriodInfo")->text(),
             QStringLiteral("June 2025 • %1 expense category head(s)").arg(amounts.size()));
}

// A share of 40 percent or more is critical, 15 up to 40 is warning, and less is stable. Both
// lower limits belong to the higher band.
void ExpenseAnalysisTest::riskBandEdges_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("total");
    // The enum travels as int, a type that QtTest can store and print without registration.
    QTest::addColumn<int>("risk");
    QTest::newRow("40 of 100") << 40.0 << 100.0 << int(ExpenseRisk::Critical);
    // 39.99 would print as 40.0% with one decimal, yet stays a warning. The band therefore can't
    // be taken from the rounded share, and any allowance for floating-point error must be smaller
    // than 0.01 of a percentage point.
    QTest::newRow("just under 40") << 39.99 << 100.0 << int(ExpenseRisk::Warning);
    // The total is added up in doubles rather than written as 5.65, so it carries the rounding
    // error of a real sum. 40 percent of 5.65 is exactly 2.26.
    QTest::newRow("2.26 of 5.65") << 2.26 << (3.39 + 2.26) << int(ExpenseRisk::Critical);
    QTest::newRow("15 of 100") << 15.0 << 100.0 << int(ExpenseRisk::Warning);
    QTest::newRow("2.01 of 13.40") << 2.01 << (11.39 + 2.01) << int(ExpenseRisk::Warning);
    QTest::newRow("14.99 of 100") << 14.99 << 100.0 << int(ExpenseRisk::Stable);
    // A zero total must give a band without relying on 0/0, which is NaN.
    QTest::newRow("nothing spent") << 0.0 << 0.0 << int(ExpenseRisk::Stable);
}

void ExpenseAnalysisTest::riskBandEdges()
{
    QFETCH(double, amount);
    QFETCH(double, total);
    QFETCH(int, risk);
    QCOMPARE(int(expenseRisk(amount, total)), risk);
}

void ExpenseAnalysisTest::blankCategoryAndMajorHead()
{
    addVoucher(*m_db, "EXP-1", "2025-06-01", "Office Rent", 600.40);
    addVoucher(*m_db, "EXP-2", "2025-06-02", "   ", 100.0);
    addVoucher(*m_db, "EXP-3", "2025-06-03", QVariant(), 50.0);
    // 599.60 and 600.40 both round to 600 whole rupees, so the major head is right only if it is
    // picked by exact amount before rounding for display.
    addVoucher(*m_db, "EXP-4", "2025-06-04", "Travel & Logistics Transport", 599.60);
    showPage(QDate(2025, 6, 30));
    QCOMPARE(w<QLabel>("lblMajorExpenseHead")->text(), QString("Office Rent (₹600)"));
    // Blank and missing categories are grouped by their stored text, each shown as Miscellaneous.
    auto *table = w<QTableWidget>("tableExpenses");
    // Two named heads plus two blank ones: the 100.00 and the 50.00 stay apart although they show
    // the same name.
    QCOMPARE(table->rowCount(), 4);
    QStringList names;
    for (int r = 0; r < table->rowCount(); ++r)
        names << table->item(r, 0)->text();
    QCOMPARE(names.count("Miscellaneous"), 2);
    QCOMPARE(w<QLabel>("lblTopExpenseAmount")->text(), QString("₹ 600.40"));
}

void ExpenseAnalysisTest::emptyMonth()
{
    // The last day of May, one day before the month being read.
    addVoucher(*m_db, "EXP-1", "2025-05-31", "Office Rent", 600.0);
    showPage(QDate(2025, 6, 1));
    QCOMPARE(w<QTableWidget>("tableExpenses")->rowCount(), 0);
    // The average must come out as 0.00 with no heads to divide by.
    QCOMPARE(cards(), QStringList({"₹ 0.00", "0", "₹ 0.00", "₹ 0.00"}));
    QCOMPARE(w<QLabel>("lblMajorExpenseHead")->text(), QString("None"));
    QCOMPARE(w<QLabel>("lblPeriodInfo")->text(), QString("June 2025 • 0 expense category head(s)"));
    QCOMPARE(w<QLabel>("lblStatus")->text(), QString("Analysis complete • 0 category(s) analyzed"));
}

void ExpenseAnalysisTest::logbookOnlyGeneralBusinessExpense()
{
    addVoucher(*m_db, "EXP-1", "2025-06-05", "Office Rent", 500.0);
    // The two June payments join into one head, 120 + 80 = 200, whatever their descriptions. With
    // the 500 voucher the total is 700, giving 200/700 = 28.6% and 500/700 = 71.4%.
    addLogbookPayment(*m_db, "General Business Expense", "Courier", 120.0, "2025-06-07");
    addLogbookPayment(*m_db, "General Business Expense", "Chai", 80.0, "2025-06-09");
    addLogbookPayment(*m_db, "General Business Expense", "Old", 999.0, "2025-05-09");
    // Falls in the right month but under another category; counting it would double the total to
    // 1400.
    addLogbookPayment(*m_db, "Office Expense (Outward)", "Rent", 700.0, "2025-06-07");
    addLogbookPayment(*m_db, "Payment to Supplier (Outward)", "Supplier", 900.0, "2025-06-07");
    showPage(QDate(2025, 6, 30));
    QCOMPARE(w<QTableWidget>("tableExpenses")->rowCount(), 2);
    // The first three columns are compared; the risk band is left to the heads() test.
    QCOMPARE(row(rowOf("General Business Expense")).mid(0, 3),
             QStringList({"General Business Expense", "200.00", "28.6%"}));
    QCOMPARE(row(rowOf("Office Rent")).mid(0, 3), QStringList({"Office Rent", "500.00", "71.4%"}));
    QCOMPARE(w<QLabel>("lblTotalExpenseAmt")->text(), QString("₹ 700.00"));
}

void ExpenseAnalysisTest::withoutLogbook()
{
    // A missing table counts as no spending from that source, not as an error, so the status still
    // reports a complete analysis.
    m_db->exec("DROP TABLE business_payments_out");
    addVoucher(*m_db, "EXP-1", "2025-06-05", "Office Rent", 500.0);
    showPage(QDate(2025, 6, 30));
    QCOMPARE(w<QTableWidget>("tableExpenses")->rowCount(), 1);
    QCOMPARE(w<QLabel>("lblStatus")->text(), QString("Analysis complete • 1 category(s) analyzed"));
    QCOMPARE(w<QLabel>("lblMajorExpenseHead")->text(), QString("Office Rent (₹500)"));
    QVERIFY(!m_db->db().tables().contains("business_payments_out")); // the page creates no table
}

void ExpenseAnalysisTest::withoutVoucherTable()
{
    m_db->exec("DROP TABLE office_expenditures");
    addLogbookPayment(*m_db, "General Business Expense", "Courier", 120.0, "2025-06-07");
    showPage(QDate(2025, 6, 30));
    QCOMPARE(w<QTableWidget>("tableExpenses")->rowCount(), 1);
    QCOMPARE(w<QLabel>("lblStatus")->text(), QString("Analysis complete • 1 category(s) analyzed"));
    QVERIFY(!m_db->db().tables().contains("office_expenditures"));

    // With both sources gone the result is an empty analysis, still reported as complete. The page
    // is already visible, so the button is needed to run it again.
    m_db->exec("DROP TABLE business_payments_out");
    w<QPushButton>("btnRunAnalysis")->click();
    QCOMPARE(w<QTableWidget>("tableExpenses")->rowCount(), 0);
    QCOMPARE(w<QLabel>("lblStatus")->text(), QString("Analysis complete • 0 category(s) analyzed"));
}

void ExpenseAnalysisTest::closedConnection()
{
    addVoucher(*m_db, "EXP-1", "2025-06-05", "Office Rent", 500.0);
    // A good run comes first, so that there are figures on the page for the failed run to clear.
    showPage(QDate(2025, 6, 30));
    QCOMPARE(w<QTableWidget>("tableExpenses")->rowCount(), 1);
    m_db->close();
    w<QPushButton>("btnRunAnalysis")->click();
    QCOMPARE(w<QTableWidget>("tableExpenses")->rowCount(), 0);
    QCOMPARE(w<QLabel>("lblStatus")->text(), QString("Orvi-Q database is not connected"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#b42318;"));
    QCOMPARE(cards(), QStringList({"₹ 0.00", "0", "₹ 0.00", "₹ 0.00"}));
    QCOMPARE(w<QLabel>("lblMajorExpenseHead")->text(), QString("Database Error"));
    // The period label is expected to keep the text of the last good run, count included, while
    // the cards and the table are cleared.
    QCOMPARE(w<QLabel>("lblPeriodInfo")->text(), QString("June 2025 • 1 expense category head(s)"));
}

void ExpenseAnalysisTest::monthChoiceAndYear()
{
    // The three amounts differ, so the total card alone shows which month and year was read.
    addVoucher(*m_db, "EXP-1", "2025-12-10", "Office Rent", 500.0);
    addVoucher(*m_db, "EXP-2", "2026-12-10", "Office Rent", 900.0);
    addVoucher(*m_db, "EXP-3", "2026-01-02", "Office Rent", 40.0);
    // showPage() isn't used here because the page has to be inspected between construction and
    // show().
    Clock::setNow(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    m_page = std::make_unique<ExpenseAnalysis>();
    auto *month = w<QComboBox>("cmbMonth");
    QCOMPARE(month->count(), 12);
    QCOMPARE(month->currentText(), QString("January"));
    QCOMPARE(w<QLabel>("lblStatus")->text(), QString("Ready")); // nothing runs before the show
    m_page->show();
    QCOMPARE(cards().first(), QString("₹ 40.00"));

    // Choosing December in January reads December of the new year.
    month->setCurrentIndex(11);
    // Changing the month runs the analysis by itself; no button click is needed.
    QCOMPARE(cards().first(), QString("₹ 900.00"));
    QCOMPARE(w<QLabel>("lblPeriodInfo")->text(), QString("December 2026 • 1 expense category head(s)"));

    // Showing the page again keeps the choice.
    m_page->hide();
    m_page->show();
    QCOMPARE(month->currentIndex(), 11);
    QCOMPARE(cards().first(), QString("₹ 900.00"));
}

void ExpenseAnalysisTest::resortsByHeader()
{
    addVoucher(*m_db, "EXP-1", "2025-06-05", "Office Rent", 1000.0);
    addVoucher(*m_db, "EXP-2", "2025-06-05", "Electricity / Utility Bill", 900.0);
    // Compared as text in descending order, "900.00" would come first and "1000.00" last, so these
    // amounts expose a text sort.
    addVoucher(*m_db, "EXP-3", "2025-06-05", "Travel & Logistics Transport", 90.0);
    showPage(QDate(2025, 6, 30));
    auto *table = w<QTableWidget>("tableExpenses");
    // Largest head first, by amount and not by text.
    QCOMPARE(table->item(0, 0)->text(), QString("Office Rent"));
    QCOMPARE(table->item(2, 0)->text(), QString("Travel & Logistics Transport"));

    // The shares are 50.3%, 45.2% and 4.5%, so ascending order turns the opening order round.
    table->sortByColumn(2, Qt::AscendingOrder);
    QCOMPARE(table->item(0, 0)->text(), QString("Travel & Logistics Transport"));
    QCOMPARE(table->item(2, 0)->text(), QString("Office Rent"));
    // A new run keeps the header's choice.
    w<QPushButton>("btnRunAnalysis")->click();
    QCOMPARE(table->item(0, 0)->text(), QString("Travel & Logistics Transport"));
    // By name Electricity comes first, which neither earlier order gave, so the check after the
    // next run can't pass on a leftover or default sort.
    table->sortByColumn(0, Qt::AscendingOrder);
    w<QPushButton>("btnRunAnalysis")->click();
    QCOMPARE(table->item(0, 0)->text(), QString("Electricity / Utility Bill"));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ExpenseAnalysisTest)
#include "tst_expenseanalysis.moc"
