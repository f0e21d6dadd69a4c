#include "app/startup.h"
#include "core/clock.h"
#include "core/keptfigures.h"
#include "finance/financialreports.h"
#include "books/ledgertotals.h"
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
    void periodOfEveryLineReadsKeptSums();
    void keptHeadSumsFollowTheLines_data();
    void keptHeadSumsFollowTheLines();
    void inflowHeadsLeftOut_data();
    void inflowHeadsLeftOut();
    void revenueOfWholeMonths_data();
    void revenueOfWholeMonths();
    void revenueReadsKeptWholeMonths();

private:
    void showPage(const QDate &today);
    QString text(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QDateEdit *date(const char *name) const { return m_page->findChild<QDateEdit *>(QLatin1String(name)); }
    QTableView *table() const { return m_page->findChild<QTableView *>(QStringLiteral("tableFinancials")); }
    int rows() const { return table()->model()->rowCount(); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return table()->model()->index(row, column).data(role);
    }
    void generate() { QTest::mouseClick(m_page->findChild<QPushButton *>("btnGenerateReport"), Qt::LeftButton); }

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
    m_page.reset();
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

void FinancialReportsTest::showPage(const QDate &today)
{
    Clock::setNow(QDateTime(today, QTime(11, 0)));
    m_page = std::make_unique<FinancialReports>();
    m_page->show();
}

namespace {

// As the next start leaves the book: the kept figures made and compared.
void nextStart(const TestDatabase &db)
{
    QString error;
    QVERIFY2(prepareKeptFigures(db.db(), &error), qPrintable(error));
}
QStringList headTexts(const PeriodStatement &s)
{
    QStringList out;
    for (const PeriodHead &h : s.heads)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(h.head, h.category, QString::number(h.amount, 'f', 2),
                        h.credit ? QStringLiteral("Cr") : QStringLiteral("Dr"));
    return out;
}
} // namespace

void FinancialReportsTest::heads()
{
    TestDatabase &db = *m_db;
    // In the range, both ends included.
    sale(db, "INV-2025-0001", 6000, "Cash", "2025-04-01");
    sale(db, "INV-2025-0002", 4000, "Credit (Udhaar)", "2025-06-15");
    sale(db, "MEMO-2025-0003", 900, "Cash", "2025-05-01");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 700, "Cash", "2025-05-02");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 300, "Cash", "2025-05-20");
    logbook(db, "Office Expense (Outward)", "Tea", 500, "Cash", "2025-06-15");
    voucher(db, "null name", 100, "Cash Drawer Account", "2025-05-03", "Office Rent");
    QVERIFY(db.exec("UPDATE office_expenditures SET expense_name = NULL WHERE expense_name = 'null name'"));
    voucher(db, QStringLiteral(""), 200, "Cash Drawer Account", "2025-05-04", "Office Rent");
    voucher(db, "   ", 300, "Cash Drawer Account", "2025-05-05", "Office Rent");
    voucher(db, "Landlord", 9200, "Cash Drawer Account", "2025-05-06", "Office Rent");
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
    QCOMPARE(heads.last(), QStringLiteral("Consolidated GST Sales Revenue (Core Inflow)|Revenue Accounts|10000.00|Cr"));
    QCOMPARE(heads.at(heads.size() - 2), QStringLiteral("Staff Monthly Distributed Salaries|HR Payroll Pool|1000.00|Dr"));
    const QStringList payments = heads.mid(0, 2);
    QVERIFY(payments.contains("Ravi|Payment to Supplier (Outward)|1000.00|Dr"));
    QVERIFY(payments.contains("Tea|Office Expense (Outward)|500.00|Dr"));
    const QStringList office = heads.mid(2, 4);
    QCOMPARE(office.count("General Office Expense|Office Rent|100.00|Dr")
                 + office.count("General Office Expense|Office Rent|200.00|Dr")
                 + office.count("General Office Expense|Office Rent|300.00|Dr"),
             3);
    QVERIFY(office.contains("Landlord|Office Rent|9200.00|Dr"));
    QCOMPARE(s.revenue, 10000.0);
    QCOMPARE(s.expenses, 1000.0 + 500.0 + 9800.0 + 1000.0);
    QCOMPARE(s.net(), 10000.0 - 12300.0);
}

void FinancialReportsTest::receiptIsNoExpense()
{
    logbook(*m_db, "Receipt from Customer (Inward)", "Asha", 2500, "Cash", "2025-05-02");
    logbook(*m_db, "Payment to Supplier (Outward)", "Ravi", 100, "Cash", "2025-05-02");
    const PeriodStatement s = readPeriodStatement(QDate(2025, 5, 1), QDate(2025, 5, 31));
    QCOMPARE(s.expenses, 100.0);
    QCOMPARE(headTexts(s), (QStringList{"Ravi|Payment to Supplier (Outward)|100.00|Dr",
                                        "Consolidated GST Sales Revenue (Core Inflow)|Revenue Accounts|0.00|Cr"}));
}

void FinancialReportsTest::withoutLogbookOrPayroll()
{
    sale(*m_db, "INV-2025-0001", 300, "Cash", "2025-05-02");
    voucher(*m_db, "Rent", 100, "Cash Drawer Account", "2025-05-03");
    const PeriodStatement s = readPeriodStatement(QDate(2025, 5, 1), QDate(2025, 5, 31));
    QVERIFY(s.ok);
    QCOMPARE(headTexts(s), (QStringList{"Rent|Office Rent|100.00|Dr",
                                        "Consolidated GST Sales Revenue (Core Inflow)|Revenue Accounts|300.00|Cr"}));
}

void FinancialReportsTest::financialYearDefault_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::newRow("February") << QDate(2026, 2, 15) << QDate(2025, 4, 1);
    QTest::newRow("March 31") << QDate(2026, 3, 31) << QDate(2025, 4, 1);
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
    QCOMPARE(rows(), 2);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 10,000.00"));
    QCOMPARE(text("lblTotalExpenses"), QStringLiteral("\u20B9 11,500.00"));
    QCOMPARE(text("lblNetProfitValue"), QStringLiteral("(\u20B9 1,500.00)"));
    QVERIFY(m_page->findChild<QLabel *>("lblNetProfitValue")->styleSheet().contains("#dc2626"));
    QCOMPARE(text("lblEntryCount"), QStringLiteral("2"));
    QCOMPARE(text("lblReportStatus"), QStringLiteral("REPORT READY"));
    QCOMPARE(text("lblPeriodValue"), QStringLiteral("01 Apr 2025  \u2192  15 Jun 2025"));
    // Sorted by the first column, descending: Ravi before the revenue head.
    QCOMPARE(cell(0, 0).toString(), QStringLiteral("Ravi"));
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
    generate();
    QCOMPARE(heads(), byHead);

    // The owner's pick holds for the next run: debit amounts ascending, the
    // revenue row's "-" first.
    table()->sortByColumn(2, Qt::AscendingOrder);
    generate();
    QCOMPARE(heads(), (QStringList{"Consolidated GST Sales Revenue (Core Inflow)", "Zoo Rent",
                                   "Staff Monthly Distributed Salaries", "Bharat"}));
    QCOMPARE(text("lblEntryCount"), QStringLiteral("4"));
}

void FinancialReportsTest::toBeforeFrom()
{
    sale(*m_db, "INV-2025-0001", 700, "Cash", "2025-05-01");
    showPage(QDate(2025, 6, 15));
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 700.00"));
    date("dateFrom")->setDate(QDate(2025, 5, 10));
    date("dateTo")->setDate(QDate(2025, 5, 9));
    generate();
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(m_prompts->last().title, QStringLiteral("Invalid Date Range"));
    QCOMPARE(m_prompts->last().text, QStringLiteral("From Date cannot be later than To Date."));
    QCOMPARE(date("dateTo")->date(), QDate(2025, 5, 10));
    QCOMPARE(rows(), 0);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 700.00")); // the last run's figures stay

    // The moved date makes a valid one-day range.
    generate();
    QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 1);
    QCOMPARE(rows(), 1);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 0.00"));
}

// The main window builds every page at start-up: the statement is read when
// the page is shown, and again at every later show.
void FinancialReportsTest::pageReadsNothingUntilShown()
{
    sale(*m_db, "INV-2025-0001", 700, "Cash", "2025-05-01");
    Clock::setNow(QDateTime(QDate(2025, 6, 15), QTime(11, 0)));
    m_page = std::make_unique<FinancialReports>();
    QCOMPARE(rows(), 0);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblEntryCount"), QStringLiteral("0"));

    m_page->show();
    QCOMPARE(rows(), 1);
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 700.00"));
    QCOMPARE(text("lblPeriodValue"), QStringLiteral("01 Apr 2025  \u2192  15 Jun 2025"));

    m_page->hide();
    sale(*m_db, "INV-2025-0002", 300, "Cash", "2025-05-02");
    m_page->show();
    QCOMPARE(text("lblGrossRevenue"), QStringLiteral("\u20B9 1,000.00"));
}

namespace {

// Heads of both tables over three years, with a blank, a NULL head and
// category, a receipt, a line without a date and sales of both kinds.
void fillHeads(const TestDatabase &db)
{
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 700.10, "Cash", "2023-04-02");
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 300.25, "UPI", "2025-05-20");
    logbook(db, "Payment to Supplier (Outward)", "ravi", 10, "Cash", "2024-01-01");
    logbook(db, "Office Expense (Outward)", "Tea", 500, "Cash", "2024-06-15");
    logbook(db, "Customer Receipt (Inward)", "Mehta", 900, "Cash", "2024-06-16");
    logbook(db, QVariant(), "Ravi", 40, "Cash", "2024-07-01");
    logbook(db, "Office Expense (Outward)", QString(), 60, "Cash", "2024-07-02");
    QVERIFY(db.exec("INSERT INTO business_payments_out (category, party_or_head, amount, payment_date) "
                    "VALUES ('Office Expense (Outward)', 'Tea', 77, NULL)"));
    voucher(db, "Landlord", 9200, "Cash Drawer Account", "2023-05-06", "Office Rent");
    voucher(db, "Landlord", 9200, "Cash Drawer Account", "2025-05-06", "Office Rent");
    voucher(db, "  ", 300, "Cash Drawer Account", "2024-05-05", "Office Rent");
    voucher(db, "Power", 1234.56, "Cash Drawer Account", "2024-05-05", "Electricity");
    salary(db, 400, QStringLiteral("2024-05-31"));
    sale(db, "INV-2023-0001", 6000.40, "Cash", "2023-04-01");
    sale(db, "INV-2025-0002", 4000, "Credit (Udhaar)", "2025-06-15");
    sale(db, "MEMO-2024-0003", 900, "Cash", "2024-05-01");
}

} // namespace

// A period holding every dated line takes the sums the book keeps; one that
// leaves out a single line sums the lines. The kept sums are altered here
// only to tell which was read.
void FinancialReportsTest::periodOfEveryLineReadsKeptSums()
{
    fillHeads(*m_db);
    nextStart(*m_db);
    QVERIFY(m_db->exec("UPDATE logbook_head_totals SET paise = paise + 100 WHERE head = 'Tea'"));
    QVERIFY(m_db->exec("UPDATE expense_head_totals SET paise = paise + 200 WHERE head = 'Power'"));
    QVERIFY(m_db->exec("UPDATE sales_month_totals SET paise = paise + 300 WHERE month = '2025-06'"));
    const auto head = [](const PeriodStatement &s, const QString &name) {
        for (const PeriodHead &h : s.heads)
            if (h.head == name)
                return h.amount;
        return -1.0;
    };
    const PeriodStatement whole = readPeriodStatement(QDate(2023, 4, 1), QDate(2025, 6, 15));
    QCOMPARE(head(whole, QStringLiteral("Tea")), 501.0);
    QCOMPARE(head(whole, QStringLiteral("Power")), 1236.56);
    QCOMPARE(toPaise(whole.revenue), toPaise(10003.40));
    // Each table by itself: the first sale left out, every payment and voucher in.
    const PeriodStatement lateStart = readPeriodStatement(QDate(2023, 4, 2), QDate(2025, 6, 15));
    QCOMPARE(head(lateStart, QStringLiteral("Power")), 1236.56);
    QCOMPARE(toPaise(lateStart.revenue), toPaise(4000));
    const PeriodStatement laterStart = readPeriodStatement(QDate(2023, 5, 7), QDate(2025, 6, 15));
    QCOMPARE(head(laterStart, QStringLiteral("Tea")), 500.0);
    QCOMPARE(head(laterStart, QStringLiteral("Power")), 1234.56);
    const PeriodStatement earlyEnd = readPeriodStatement(QDate(2023, 4, 1), QDate(2025, 6, 14));
    QCOMPARE(toPaise(earlyEnd.revenue), toPaise(6000.40));
    QCOMPARE(head(earlyEnd, QStringLiteral("Tea")), 501.0);
}

// Every change a line can go through: the kept sums stay those of the dated
// lines, and the statement of every line reads as it does from the lines,
// order included.
void FinancialReportsTest::keptHeadSumsFollowTheLines_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("as built") << QStringList{};
    QTest::newRow("payments added, edited, moved and removed")
        << QStringList{"INSERT INTO business_payments_out (category, party_or_head, amount, payment_date) "
                       "VALUES ('Payment to Supplier (Outward)', 'Ravi', 12.5, '2024-02-02')",
                       "UPDATE business_payments_out SET amount = 800 WHERE amount = 700.10",
                       "UPDATE business_payments_out SET party_or_head = 'Gupta' WHERE amount = 300.25",
                       "UPDATE business_payments_out SET category = 'Rent (Outward)' WHERE party_or_head = 'Tea' "
                       "AND payment_date IS NOT NULL",
                       "DELETE FROM business_payments_out WHERE party_or_head = 'ravi'"};
    QTest::newRow("dates cleared and given")
        << QStringList{"UPDATE business_payments_out SET payment_date = NULL WHERE amount = 500",
                       "UPDATE business_payments_out SET payment_date = '2024-08-08' WHERE amount = 77",
                       "UPDATE office_expenditures SET date = NULL WHERE amount = 300"};
    QTest::newRow("vouchers renamed, moved and removed")
        << QStringList{"UPDATE office_expenditures SET expense_name = 'Landlady' WHERE date = '2023-05-06'",
                       "UPDATE office_expenditures SET category = 'Power' WHERE expense_name = 'Power'",
                       "DELETE FROM office_expenditures WHERE expense_name = '  '"};
    QTest::newRow("a fraction of a paisa")
        << QStringList{"UPDATE office_expenditures SET amount = 1234.565 WHERE expense_name = 'Power'",
                       "UPDATE business_payments_out SET amount = 0.005 WHERE amount = 40"};
}

void FinancialReportsTest::keptHeadSumsFollowTheLines()
{
    QFETCH(QStringList, changes);
    fillHeads(*m_db);
    nextStart(*m_db);
    for (const QString &change : std::as_const(changes))
        QVERIFY2(m_db->exec(change), qPrintable(change));
    for (const char *kept : {"logbook_head_totals", "expense_head_totals"}) {
        QString detail;
        QVERIFY2(KeptFigures::compare(m_db->db(), *KeptFigures::find(QLatin1String(kept)), &detail)
                     == KeptFigures::Agreement::Agrees,
                 qPrintable(detail));
    }
    const QDate from(2023, 4, 1);
    const QDate to(2025, 6, 15);
    const PeriodStatement kept = readPeriodStatement(from, to);
    const PeriodStatement lines = readPeriodStatementFrom(from, to, false);
    QCOMPARE(headTexts(kept), headTexts(lines));
    QCOMPARE(toPaise(kept.expenses), toPaise(lines.expenses));
    QCOMPARE(toPaise(kept.revenue), toPaise(lines.revenue));
}

// Money received is no head, whatever the letters of its category; every
// other category is one, read from the lines and from the kept sums alike.
void FinancialReportsTest::inflowHeadsLeftOut_data()
{
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<bool>("head");
    QTest::newRow("receipt") << QVariant(QStringLiteral("Receipt from Customer (Inward)")) << false;
    QTest::newRow("capital letters") << QVariant(QStringLiteral("CUSTOMER RECEIPT")) << false;
    QTest::newRow("inward only") << QVariant(QStringLiteral("inward transfer")) << false;
    QTest::newRow("payment") << QVariant(QStringLiteral("Payment to Supplier (Outward)")) << true;
    QTest::newRow("no category") << QVariant() << true;
    QTest::newRow("empty category") << QVariant(QString()) << true;
    QTest::newRow("a Cyrillic e") << QVariant(QStringLiteral("R\u0435ceipt")) << true;
    QTest::newRow("a number") << QVariant(7) << true;
}

void FinancialReportsTest::inflowHeadsLeftOut()
{
    QFETCH(QVariant, category);
    QFETCH(bool, head);
    logbook(*m_db, category, "Asha", 250, "Cash", "2025-05-02");
    logbook(*m_db, category, "Asha", 40, "Cash", "2024-05-02");
    nextStart(*m_db);
    const QString text = category.toString();
    // A month of the lines, then every line from the kept sums.
    for (const auto &[from, amount] : {std::pair{QDate(2025, 5, 1), 250.0}, std::pair{QDate(2024, 1, 1), 290.0}}) {
        const PeriodStatement s = readPeriodStatement(from, QDate(2025, 5, 31));
        const QStringList expected
            = head ? QStringList{QStringLiteral("Asha|%1|%2|Dr").arg(text, QString::number(amount, 'f', 2))}
                   : QStringList{};
        QCOMPARE(headTexts(s).filter(QStringLiteral("Asha|")), expected);
        QCOMPARE(s.expenses, head ? amount : 0.0);
    }
}

namespace {

// GST and other sales about the edges of months, two of them dated in
// forms other than yyyy-MM-dd.
void fillSales(const TestDatabase &db)
{
    const QList<std::pair<const char *, double>> gst = {
        {"2024-03-31", 100},       {"2024-04-01", 1000.25}, {"2024-04", 7},        {"2024-04-30 23:59", 20},
        {"2024-05-01", 300.10},    {"2024-05", 4},          {"20240615", 13},      {"2024-12-31", 40},
        {"2025-01-01", 2},         {"2025-02-10", 600.05},  {"2025-02-28", 11},    {"2025-03-01", 9}};
    int serial = 0;
    for (const auto &[date, total] : gst)
        sale(db, QStringLiteral("INV-%1").arg(++serial), total, "Cash", QLatin1String(date));
    sale(db, QStringLiteral("MEMO-1"), 5000, "Cash", QStringLiteral("2024-06-01"));
    QVERIFY(db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                    "VALUES ('INV-99', 0, 70, NULL, 'Cash')"));
}

} // namespace

// Periods longer than a month: the revenue is the lines' to the paisa,
// with the months between its first and last read from the kept totals.
void FinancialReportsTest::revenueOfWholeMonths_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<double>("revenue");
    QTest::newRow("first to last day") << QDate(2024, 4, 1) << QDate(2025, 2, 28) << 1990.40;
    QTest::newRow("mid-month ends") << QDate(2024, 4, 15) << QDate(2025, 2, 10) << 979.15;
    QTest::newRow("one whole month") << QDate(2024, 4, 30) << QDate(2024, 6, 1) << 324.10;
    QTest::newRow("two months, none whole") << QDate(2024, 4, 1) << QDate(2024, 5, 31) << 1324.35;
    QTest::newRow("across a year, none whole") << QDate(2024, 12, 31) << QDate(2025, 1, 1) << 55.0;
    QTest::newRow("across a year") << QDate(2024, 11, 30) << QDate(2025, 3, 1) << 675.05;
}

void FinancialReportsTest::revenueOfWholeMonths()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(double, revenue);
    fillSales(*m_db);
    nextStart(*m_db);
    QCOMPARE(toPaise(readPeriodStatementFrom(from, to, false).revenue), toPaise(revenue));
    QCOMPARE(toPaise(readPeriodStatement(from, to).revenue), toPaise(revenue));
}

// The kept totals are altered here only to tell which months were read
// from them: the whole ones, not the first or the last.
void FinancialReportsTest::revenueReadsKeptWholeMonths()
{
    fillSales(*m_db);
    nextStart(*m_db);
    QVERIFY(m_db->exec("UPDATE sales_month_totals SET paise = paise + 300 WHERE month = '2024-12'"));
    QVERIFY(m_db->exec("UPDATE sales_month_totals SET paise = paise + 500 WHERE month IN ('2024-11', '2025-03')"));
    QCOMPARE(toPaise(readPeriodStatement(QDate(2024, 11, 30), QDate(2025, 3, 1)).revenue), toPaise(678.05));
    QCOMPARE(toPaise(readPeriodStatementFrom(QDate(2024, 11, 30), QDate(2025, 3, 1), false).revenue),
             toPaise(675.05));
}

QTEST_MAIN(FinancialReportsTest)
#include "tst_financialreports.moc"
