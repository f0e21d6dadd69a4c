/*
 * Checks the period statement at two levels: the figures readPeriodStatement takes from the
 * database, and the page that shows them. Each test puts its sales, logbook lines, vouchers and
 * salaries into a fresh database through the fixture's helpers, then reads the statement directly
 * or opens the page and looks its widgets up by object name. The records have to go in before the
 * page is shown, because showing it is what reads them. Money is compared as whole paise or as the
 * text on the screen. The clock is fixed before the page is built, since its default dates come
 * from it.
 */
#include "core/clock.h"
#include "finance/financialreports.h"
#include "books/money.h"
#include "finance/financialstatements.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace StatementsFixture;

class FinancialReportsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test, and for tests with data around every
    // row, so no records carry over from one row to the next.
    void init();
    void cleanup();

    void heads();
    void receiptIsNoExpense();
    void withoutLogbookOrPayroll();
    void financialYearDefault_data();
    void financialYearDefault();
    void pageOfALoss();
    void registerSortsByHeadUntilAnotherIsPicked();
    void toBeforeFrom();
    void pageReadsNothingUntilShown();
    void inflowHeadsLeftOut_data();
    void inflowHeadsLeftOut();
    void revenueOfWholeMonths_data();
    void revenueOfWholeMonths();
    void netIsThePaiseOfTheHeadsShown();

private:
    void showPage(const QDate &today);
    // These lookups don't test for null: a widget renamed in the page makes the test crash here
    // rather than fail with a message.
    QString text(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QDateEdit *date(const char *name) const { return m_page->findChild<QDateEdit *>(QLatin1String(name)); }
    QTableView *table() const { return m_page->findChild<QTableView *>(QStringLiteral("tableFinancials")); }
    int rows() const { return table()->model()->rowCount(); }
    // Rows are counted as the table shows them, so row 0 changes with the sort order. Columns 0, 2
    // and 3 hold the head, the debit and the credit.
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return table()->model()->index(row, column).data(role);
    }
    // Clicks the real button, so the run goes through the page's own handling, its date check and
    // warning included.
    void generate() { QTest::mouseClick(m_page->findChild<QPushButton *>("btnGenerateReport"), Qt::LeftButton); }

    // Members are destroyed in reverse order, so the page goes before the prompts and the database
    // it uses. Keep the database first.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<FinancialReports> m_page;
};

void FinancialReportsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
}

void FinancialReportsTest::cleanup()
{
    // The page goes first, while the database and prompts are still there for it. The clock is set
    // back last, so a fixed day doesn't leak into the next test.
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

void FinancialReportsTest::showPage(const QDate &today)
{
    // Has to come before the page is built: the end of the default range is today, and its start
    // is the first of April worked out from today.
    Clock::setNow(QDateTime(today, QTime(11, 0)));
    m_page = std::make_unique<FinancialReports>();
    m_page->show();
}

namespace {

// Turns each head into one line that a test can compare whole: 1000000 paise on the credit side
// end in "10000.00|Cr". The order of the heads is kept.
QStringList headTexts(const PeriodStatement &s)
{
    QStringList out;
    for (const PeriodHead &h : s.heads)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(h.head, h.category, QString::number(rupeesOf(h.paise), 'f', 2),
                        h.credit ? QStringLiteral("Cr") : QStringLiteral("Dr"));
    return out;
}
} // namespace

void FinancialReportsTest::heads()
{
    TestDatabase &db = *m_db;
    // In the range, both ends included.
    sale(db, "INV-2025-0001", 6000, "Cash", "2025-04-01");
    // Sales on credit are revenue just like cash ones: 6000 + 4000 make the 10000.00 expected
    // below. The memo of 900 is not part of it.
    sale(db, "INV-2025-0002", 4000, "Credit (Udhaar)", "2025-06-15");
    sale(db, "MEMO-2025-0003", 900, "Cash", "2025-05-01");
    // Two payments under the same name and category become one head of 700 + 300 = 1000.
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 700, "Cash", "2025-05-02");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 300, "Cash", "2025-05-20");
    logbook(db, "Office Expense (Outward)", "Tea", 500, "Cash", "2025-06-15");
    // Entered under a name that the UPDATE can find, then set to NULL. Vouchers without a usable
    // name are shown as "General Office Expense".
    voucher(db, "null name", 100, "Cash Drawer Account", "2025-05-03", "Office Rent");
    QVERIFY(db.exec("UPDATE office_expenditures SET expense_name = NULL WHERE expense_name = 'null name'"));
    voucher(db, QStringLiteral(""), 200, "Cash Drawer Account", "2025-05-04", "Office Rent");
    voucher(db, "   ", 300, "Cash Drawer Account", "2025-05-05", "Office Rent");
    voucher(db, "Landlord", 9200, "Cash Drawer Account", "2025-05-06", "Office Rent");
    // Salaries are not listed one by one: both months end up in a single head of 400 + 600 = 1000.
    salary(db, 400, QStringLiteral("2025-05-31"));
    salary(db, 600, QStringLiteral("2025-04-30"));
    // Outside it.
    sale(db, "INV-2025-0009", 99999, "Cash", "2025-06-16");
    logbook(db, "Office Expense (Outward)", "Tea", 99999, "Cash", "2025-03-31");
    voucher(db, "Late", 99999, "Cash Drawer Account", "2025-06-16");
    salary(db, 99999, QStringLiteral("2025-03-31"));

    const PeriodStatement s = readPeriodStatement(QDate(2025, 4, 1), QDate(2025, 6, 15));
    QVERIFY(s.ok);
    QStringList heads = headTexts(s);
    // Grouped rows come in SQL order within their source; compare as sets
    // within each source.
    QVERIFY2(heads.size() == 8, qPrintable(heads.join(QLatin1Char('\n'))));
    // The size was checked first, so the fixed positions below hold: two payments, four office
    // heads, then salaries and last the revenue.
    QCOMPARE(heads.last(), QStringLiteral("Consolidated GST Sales Revenue (Core Inflow)|Revenue Accounts|10000.00|Cr"));
    QCOMPARE(heads.at(heads.size() - 2), QStringLiteral("Staff Monthly Distributed Salaries|HR Payroll Pool|1000.00|Dr"));
    const QStringList payments = heads.mid(0, 2);
    QVERIFY(payments.contains("Ravi|Payment to Supplier (Outward)|1000.00|Dr"));
    QVERIFY(payments.contains("Tea|Office Expense (Outward)|500.00|Dr"));
    const QStringList office = heads.mid(2, 4);
    // The three unnamed vouchers share head and category and still stay separate lines, so their
    // amounts are looked for one at a time and in any order.
    QCOMPARE(office.count("General Office Expense|Office Rent|100.00|Dr")
                 + office.count("General Office Expense|Office Rent|200.00|Dr")
                 + office.count("General Office Expense|Office Rent|300.00|Dr"),
             3);
    QVERIFY(office.contains("Landlord|Office Rent|9200.00|Dr"));
    QCOMPARE(s.revenuePaise, 1000000LL);
    // Payments of 1000 and 500, office 100 + 200 + 300 + 9200 = 9800 and salaries of 1000 make
    // 12300 rupees. Against a revenue of 10000 the net is -2300, so netPaise() has to carry a
    // sign.
    QCOMPARE(s.expensesPaise, 100000LL + 50000LL + 980000LL + 100000LL);
    QCOMPARE(s.netPaise(), 1000000LL - 1230000LL);
}

void FinancialReportsTest::receiptIsNoExpense()
{
    logbook(*m_db, "Receipt from Customer (Inward)", "Asha", 2500, "Cash", "2025-05-02");
    logbook(*m_db, "Payment to Supplier (Outward)", "Ravi", 100, "Cash", "2025-05-02");
    const PeriodStatement s = readPeriodStatement(QDate(2025, 5, 1), QDate(2025, 5, 31));
    // Just the payment of 100 counts, as 10000 paise. The 2500 received neither adds to the
    // expenses nor lowers them.
    QCOMPARE(s.expensesPaise, 10000LL);
    // The revenue head is there even when nothing was sold, with 0.00.
    QCOMPARE(headTexts(s), (QStringList{"Ravi|Payment to Supplier (Outward)|100.00|Dr",
                                        "Consolidated GST Sales Revenue (Core Inflow)|Revenue Accounts|0.00|Cr"}));
}

void FinancialReportsTest::withoutLogbookOrPayroll()
{
    sale(*m_db, "INV-2025-0001", 300, "Cash", "2025-05-02");
    voucher(*m_db, "Rent", 100, "Cash Drawer Account", "2025-05-03");
    const PeriodStatement s = readPeriodStatement(QDate(2025, 5, 1), QDate(2025, 5, 31));
    // A period without logbook lines and salaries is still a good reading. Unlike revenue,
    // salaries get no head of zero.
    QVERIFY(s.ok);
    QCOMPARE(headTexts(s), (QStringList{"Rent|Office Rent|100.00|Dr",
                                        "Consolidated GST Sales Revenue (Core Inflow)|Revenue Accounts|300.00|Cr"}));
}

void FinancialReportsTest::financialYearDefault_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    // The year starts on April 1, so from January to March the start lies in the calendar year
    // before.
    QTest::newRow("February") << QDate(2026, 2, 15) << QDate(2025, 4, 1);
    QTest::newRow("March 31") << QDate(2026, 3, 31) << QDate(2025, 4, 1);
    // On the first day of the year both ends of the range are the same day.
    QTest::newRow("April 1") << QDate(2026, 4, 1) << QDate(2026, 4, 1);
    QTest::newRow("June") << QDate(2026, 6, 15) << QDate(2026, 4, 1);
}

void FinancialReportsTest::financialYearDefault()
{
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    showPage(today);
    QCOMPARE(date("dateFrom")->date(), from);
    QCOMPARE(date("dateTo")->date(), today);
    QCOMPARE(date("dateFrom")->displayFormat(), QStringLiteral("dd/MM/yyyy"));
}

void FinancialReportsTest::pageOfALoss()
{
    sale(*m_db, "INV-2025-0001", 10000, "Cash", "2025-05-01");
    logbook(*m_db, "Payment to Supplier (Outward)", "Ravi", 11500, "Cash", "2025-05-02");
    logbook(*m_db, "Receipt from Customer (Inward)", "Asha", 4000, "Cash", "2025-05-03");
    showPage(QDate(2025, 6, 15));
    // The receipt of 4000 has no row and is in no card. Counting it as income would turn the loss
    // into a profit of 2500.
    QCOMPARE(rows(), 2);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 10,000.00"));
    QCOMPARE(text("lblTotalExpenses"), QStringLiteral("\u20B9 11,500.00"));
    // 10,000 - 11,500 is shown in brackets instead of with a minus sign, and in red.
    QCOMPARE(text("lblNetProfitValue"), QStringLiteral("(\u20B9 1,500.00)"));
    QVERIFY(m_page->findChild<QLabel *>("lblNetProfitValue")->styleSheet().contains("#dc2626"));
    QCOMPARE(text("lblEntryCount"), QStringLiteral("2"));
    QCOMPARE(text("lblReportStatus"), QStringLiteral("REPORT READY"));
    QCOMPARE(text("lblPeriodValue"), QStringLiteral("01 Apr 2025  \u2192  15 Jun 2025"));
    // Sorted by the first column, descending: Ravi before the revenue head.
    QCOMPARE(cell(0, 0).toString(), QStringLiteral("Ravi"));
    // Each row fills one of the two amount columns and has "-" in the other: an expense stands
    // under debit, revenue under credit.
    QCOMPARE(cell(0, 2).toString(), QStringLiteral("\u20B9 11,500.00"));
    QCOMPARE(cell(0, 3).toString(), QStringLiteral("-"));
    QCOMPARE(cell(1, 2).toString(), QStringLiteral("-"));
    QCOMPARE(cell(1, 3).toString(), QStringLiteral("\u20B9 10,000.00"));
    QCOMPARE(cell(1, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor("#047857"));
}

void FinancialReportsTest::registerSortsByHeadUntilAnotherIsPicked()
{
    // Source order: payments, office, payroll, revenue.
    logbook(*m_db, "Payment to Supplier (Outward)", "Bharat", 700, "Cash", "2025-05-02");
    // The names are picked so that the order by head differs from the order the sources are read
    // in; a page that didn't sort would fail.
    voucher(*m_db, "Zoo Rent", 100, "Cash Drawer Account", "2025-05-03");
    salary(*m_db, 400, QStringLiteral("2025-05-31"));
    sale(*m_db, "INV-2025-0001", 300, "Cash", "2025-05-01");
    showPage(QDate(2025, 6, 15));
    auto heads = [this] {
        QStringList out;
        for (int r = 0; r < rows(); ++r)
            out << cell(r, 0).toString();
        return out;
    };
    const QStringList byHead{"Zoo Rent", "Staff Monthly Distributed Salaries",
                             "Consolidated GST Sales Revenue (Core Inflow)", "Bharat"};
    QCOMPARE(heads(), byHead);
    QCOMPARE(table()->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // A second run fills the table again and must keep the order it had.
    generate();
    QCOMPARE(heads(), byHead);

    // The owner's pick holds for the next run: debit amounts ascending, the
    // revenue row's "-" first.
    table()->sortByColumn(2, Qt::AscendingOrder);
    generate();
    // By debit the order is "-", 100, 400, 700, which is neither the default order nor the source
    // order, so a run that fell back to either would show.
    QCOMPARE(heads(), (QStringList{"Consolidated GST Sales Revenue (Core Inflow)", "Zoo Rent",
                                   "Staff Monthly Distributed Salaries", "Bharat"}));
    QCOMPARE(text("lblEntryCount"), QStringLiteral("4"));
}

void FinancialReportsTest::toBeforeFrom()
{
    sale(*m_db, "INV-2025-0001", 700, "Cash", "2025-05-01");
    showPage(QDate(2025, 6, 15));
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 700.00"));
    // From is one day after To, and nothing is read until the button is clicked.
    date("dateFrom")->setDate(QDate(2025, 5, 10));
    date("dateTo")->setDate(QDate(2025, 5, 9));
    generate();
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Invalid Date Range"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("From Date cannot be later than To Date."));
    // The page moves To up to From and clears the table, but doesn't run the statement by itself.
    QCOMPARE(date("dateTo")->date(), QDate(2025, 5, 10));
    QCOMPARE(rows(), 0);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 700.00")); // the last run's figures stay

    // The moved date makes a valid one-day range.
    generate();
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    // The sale of May 1 is outside May 10 to May 10, so the one row left is the revenue head with
    // zero. The warning count stays at 1, as the range is valid now.
    QCOMPARE(rows(), 1);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 0.00"));
}

// The main window builds every page at start-up: the statement is read when
// the page is shown, and again at every later show.
void FinancialReportsTest::pageReadsNothingUntilShown()
{
    sale(*m_db, "INV-2025-0001", 700, "Cash", "2025-05-01");
    Clock::setNow(QDateTime(QDate(2025, 6, 15), QTime(11, 0)));
    // Built by hand because showPage also shows the page, and the state before that is what is
    // checked here. The sale is already in the database, so zeros mean that it was not read.
    m_page = std::make_unique<FinancialReports>();
    QCOMPARE(rows(), 0);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblEntryCount"), QStringLiteral("0"));

    m_page->show();
    QCOMPARE(rows(), 1);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 700.00"));
    QCOMPARE(text("lblPeriodValue"), QStringLiteral("01 Apr 2025  \u2192  15 Jun 2025"));

    m_page->hide();
    // Recorded while the page is hidden. The new total of 700 + 300 can appear only if the second
    // show reads again.
    sale(*m_db, "INV-2025-0002", 300, "Cash", "2025-05-02");
    m_page->show();
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 1,000.00"));
}

// Money received is no head, whatever the letters of its category; every
// other category is one.
void FinancialReportsTest::inflowHeadsLeftOut_data()
{
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<bool>("head");
    QTest::newRow("receipt") << QVariant(QStringLiteral("Receipt from Customer (Inward)")) << false;
    QTest::newRow("capital letters") << QVariant(QStringLiteral("CUSTOMER RECEIPT")) << false;
    // Either word is enough, "receipt" or "inward", in capitals or small letters.
    QTest::newRow("inward only") << QVariant(QStringLiteral("inward transfer")) << false;
    QTest::newRow("payment") << QVariant(QStringLiteral("Payment to Supplier (Outward)")) << true;
    // Without a category the line still counts as an expense. In SQL a test against NULL is
    // neither true nor false, so a plain "not like" would drop it.
    QTest::newRow("no category") << QVariant() << true;
    QTest::newRow("empty category") << QVariant(QString()) << true;
    // U+0435 looks like a Latin e but is another letter, so this word is not "Receipt" and the
    // line stays an expense.
    QTest::newRow("a Cyrillic e") << QVariant(QStringLiteral("R\u0435ceipt")) << true;
    QTest::newRow("a number") << QVariant(7) << true;
}

void FinancialReportsTest::inflowHeadsLeftOut()
{
    QFETCH(QVariant, category);
    QFETCH(bool, head);
    logbook(*m_db, category, "Asha", 250, "Cash", "2025-05-02");
    // A year earlier, so it is outside the first period and inside the second: 250 alone, then 250
    // + 40 = 290.
    logbook(*m_db, category, "Asha", 40, "Cash", "2024-05-02");
    const QString text = category.toString();
    // A month, then every line.
    for (const auto &[from, paise] : {std::pair{QDate(2025, 5, 1), 25000LL}, std::pair{QDate(2024, 1, 1), 29000LL}}) {
        const PeriodStatement s = readPeriodStatement(from, QDate(2025, 5, 31));
        const QStringList expected
            = head ? QStringList{QStringLiteral("Asha|%1|%2|Dr").arg(text, QString::number(rupeesOf(paise), 'f', 2))}
                   : QStringList{};
        // The filter leaves out the revenue head, which is in the statement in both periods.
        QCOMPARE(headTexts(s).filter(QStringLiteral("Asha|")), expected);
        QCOMPARE(s.expensesPaise, head ? paise : 0LL);
    }
}

namespace {

// GST and other sales about the edges of months, two of them dated in
// forms other than yyyy-MM-dd.
void fillSales(const TestDatabase &db)
{
    // As text "2024-04" comes before "2024-04-01", and "2024-04-30 23:59" after "2024-04-30".
    // "20240615" comes after every "2024-" date, since "0" sorts behind "-", and before all of
    // 2025. The amounts differ, so a wrong total hints at which sale was let in or left out.
    const QList<std::pair<const char *, double>> gst = {
        {"2024-03-31", 100},       {"2024-04-01", 1000.25}, {"2024-04", 7},        {"2024-04-30 23:59", 20},
        {"2024-05-01", 300.10},    {"2024-05", 4},          {"20240615", 13},      {"2024-12-31", 40},
        {"2025-01-01", 2},         {"2025-02-10", 600.05},  {"2025-02-28", 11},    {"2025-03-01", 9}};
    int serial = 0;
    for (const auto &[date, total] : gst)
        sale(db, QStringLiteral("INV-%1").arg(++serial), total, "Cash", QLatin1String(date));
    // Inside several of the periods below, so the 5000 would show in their totals if memos counted
    // as revenue.
    sale(db, QStringLiteral("MEMO-1"), 5000, "Cash", QStringLiteral("2024-06-01"));
    // A sale without a date belongs to no period: a comparison with NULL is not true, so its 70 is
    // in none of the expected sums.
    QVERIFY(db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                    "VALUES ('INV-99', 0, 70, NULL, 'Cash')"));
}

} // namespace

// Periods about the edges of months: the dates compare as stored text, both
// ends included.
void FinancialReportsTest::revenueOfWholeMonths_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<double>("revenue");
    QTest::newRow("first to last day") << QDate(2024, 4, 1) << QDate(2025, 2, 28) << 1990.40;
    QTest::newRow("mid-month ends") << QDate(2024, 4, 15) << QDate(2025, 2, 10) << 979.15;
    // 20 + 300.10 + 4: the late entry of April 30 is in, as is "2024-05", while "20240615" sorts
    // after June 1 and is out.
    QTest::newRow("one whole month") << QDate(2024, 4, 30) << QDate(2024, 6, 1) << 324.10;
    QTest::newRow("two months, none whole") << QDate(2024, 4, 1) << QDate(2024, 5, 31) << 1324.35;
    // 40 + 2 + 13: the 13 is dated "20240615", which as text falls between 2024-12-31 and
    // 2025-01-01.
    QTest::newRow("across a year, none whole") << QDate(2024, 12, 31) << QDate(2025, 1, 1) << 55.0;
    QTest::newRow("across a year") << QDate(2024, 11, 30) << QDate(2025, 3, 1) << 675.05;
}

void FinancialReportsTest::revenueOfWholeMonths()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(double, revenue);
    fillSales(*m_db);
    // Compared as whole paise, 1990.40 being 199040, so that the small errors of adding doubles
    // don't matter.
    QCOMPARE(readPeriodStatement(from, to).revenuePaise, toPaise(revenue));
}

// The cards are the paise of the heads as the register shows them: two
// vouchers of 0.005 show as 0.01 each and take two paise off the net.
void FinancialReportsTest::netIsThePaiseOfTheHeadsShown()
{
    sale(*m_db, "INV-2025-0001", 100.21, "Cash", "2025-05-01");
    // Rounding each voucher first gives 0.01 + 0.01 = 0.02. Adding them first would give 0.01 and
    // a net of 100.20, which doesn't match the rows on the screen.
    voucher(*m_db, "Stamp", 0.005, "Cash Drawer Account", "2025-05-02");
    voucher(*m_db, "Pin", 0.005, "Cash Drawer Account", "2025-05-03");
    showPage(QDate(2025, 6, 15));
    QCOMPARE(rows(), 3);
    QCOMPARE(cell(0, 0).toString(), QStringLiteral("Stamp"));
    QCOMPARE(cell(0, 2).toString(), QStringLiteral("\u20B9 0.01"));
    QCOMPARE(cell(1, 0).toString(), QStringLiteral("Pin"));
    QCOMPARE(cell(1, 2).toString(), QStringLiteral("\u20B9 0.01"));
    QCOMPARE(cell(2, 3).toString(), QStringLiteral("\u20B9 100.21"));
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 100.21"));
    QCOMPARE(text("lblTotalExpenses"), QStringLiteral("\u20B9 0.02"));
    QCOMPARE(text("lblNetProfitValue"), QStringLiteral("\u20B9 100.19"));
}

// The page is made of widgets, so the tests need the application object that this macro creates
// before the first of them runs.
QTEST_MAIN(FinancialReportsTest)
#include "tst_financialreports.moc"
