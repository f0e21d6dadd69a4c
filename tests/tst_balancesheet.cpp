/*
 * Checks the balance sheet at two levels: the figures that readBalanceSheet computes in whole
 * paise, and the BalanceSheet page that shows them as text. Each test starts on a fresh
 * TestDatabase, writes its entries through the fixture helpers, then reads the figures or builds
 * the page. Entries go in before the page is built, as the tests compare what it shows straight
 * after show(). Capital is the balancing figure throughout: total assets less creditors, salary
 * due and net profit.
 */
#include "finance/balancesheet.h"
#include "finance/financialstatements.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

#include <memory>

using namespace StatementsFixture;

class BalanceSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accountingFormat_data();
    void accountingFormat();
    void heads();
    void cashNeverBelowZero();
    void emptyBookWithoutOptionalTables();
    void closedConnection();
    void pageOfALoss();
    void pageOfAResidue();
    void pageWithoutDatabase();

private:
    QStringList rows(const char *table) const;
    // The page must exist and hold a QLabel of this object name: findChild gives null for an
    // unknown name, and the result is used unchecked.
    QString text(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    // Declared before m_page so that it is destroyed after it, the same order cleanup() keeps.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<BalanceSheet> m_page;
};

// Qt Test runs this before each test function and each data row, so no entry carries over from one
// to the next.
void BalanceSheetTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    ensureGstProductTable();
}

void BalanceSheetTest::cleanup()
{
    // The page goes first, while the database it was built on still exists. In tests that never
    // built one, reset() does nothing.
    m_page.reset();
    m_db.reset();
}

// Gives each row as "label|amount". A row without an item in its first column, such as the spacer
// above the totals, becomes an empty string; a row that has one must have an item in the second
// column too.
QStringList BalanceSheetTest::rows(const char *name) const
{
    auto *table = m_page->findChild<QTableWidget *>(QLatin1String(name));
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, 0) ? table->item(r, 0)->text() + QLatin1Char('|') + table->item(r, 1)->text()
                                  : QString());
    return out;
}

void BalanceSheetTest::accountingFormat_data()
{
    // Column names and types must match the QFETCH calls in accountingFormat().
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("\u20B9 0.00");
    QTest::newRow("negative") << -12.5 << QStringLiteral("(\u20B9 12.50)");
    // 0.4 of a paisa rounds to 0, so neither brackets nor a minus sign may appear; the 0.6 of the
    // next row rounds to 1 and is bracketed.
    QTest::newRow("residue shows as zero") << -0.004 << QStringLiteral("\u20B9 0.00");
    QTest::newRow("half a paisa is negative") << -0.006 << QStringLiteral("(\u20B9 0.01)");
    // Compared in the paise shown: a hair inside half a paisa below zero
    // still rounds to a paisa below zero, and shows as a negative.
    QTest::newRow("half a paisa held a hair inside") << std::nextafter(-0.005, 0.0) << QStringLiteral("(\u20B9 0.01)");
    // Indian grouping: the last three digits, then pairs.
    QTest::newRow("large") << 12345678.9 << QStringLiteral("\u20B9 1,23,45,678.90");
    QTest::newRow("large negative") << -1234567.891 << QStringLiteral("(\u20B9 12,34,567.89)");
}

void BalanceSheetTest::accountingFormat()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(formatCurrencyAccounting(amount), text);
}

// One small book touching every head.
void BalanceSheetTest::heads()
{
    TestDatabase &db = *m_db;
    sale(db, "INV-2025-0001", 1000, "Cash");
    sale(db, "MEMO-2025-0002", 500, "Bank / UPI / Online"); // cash in, never profit
    sale(db, "INV-2025-0003", 2000, "Credit (Udhaar)");     // profit, never cash
    sale(db, "INV-2025-0004", 300, QVariant());            // profit, neither cash side
    purchase(db, "M001", 400, "Cash");
    purchase(db, "M002", 1000, "Credit (Udhaar)");
    // Without a payment mode a purchase still counts in the 1600 of purchases, but not in cash.
    purchase(db, "M003", 200, QVariant());
    // Settling dues moves cash only: this 250 and the 100 paid to the supplier stay out of profit,
    // while the office expense and the voucher lower both.
    logbook(db, "Receipt from Customer (Inward)", "Asha", 250);
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 100);
    logbook(db, "Office Expense (Outward)", "Tea", 50);
    voucher(db, "Rent", 30);
    product(db, "Soap", 10, 20.0);
    // Negative stock counts as nothing: stock stays 10 x 20 = 200, not 100.
    product(db, "Gone", -5, 20.0);
    customer(db, "Asha", 600);
    customer(db, "Advance", -100);
    supplier(db, "Ravi", 700);
    supplier(db, "Overpaid", -50);
    // A null release date and an empty one both mean unpaid, giving 900 + 100; the dated 5000 is
    // left out.
    salary(db, 900, QVariant());
    salary(db, 100, QString());
    salary(db, 5000, QStringLiteral("2025-06-30"));

    const BalanceSheetFigures f = readBalanceSheet();
    QVERIFY(f.ok);
    QCOMPARE(f.cashPaise, 117000LL);      // (1000 + 500 + 250) - (400 + 150 + 30)
    QCOMPARE(f.stockPaise, 20000LL);
    QCOMPARE(f.debtorsPaise, 60000LL);    // the advance is left out, not netted
    QCOMPARE(f.creditorsPaise, 70000LL);
    QCOMPARE(f.salaryPaise, 100000LL);    // only vouchers not yet released
    QCOMPARE(f.netProfitPaise, 182000LL); // 3300 + 200 - 1600 - 80
    QCOMPARE(f.netProfitPaise, readProfitLoss().netPaise());
    QCOMPARE(f.totalAssetsPaise(), 197000LL);
    // 1970 - 700 - 1000 - 1820 = -1550.
    QCOMPARE(f.capitalPaise(), -155000LL); // negative capital balances the sheet
    QCOMPARE(f.totalLiabilitiesAndEquityPaise(), 197000LL);
    QVERIFY(f.balanced());
}

// Cash would be 1000 - 5000 = -4000 but is held at 0. The loss stays whole, so capital rises to 0
// - (-4000) = 4000 to keep the sheet balanced.
void BalanceSheetTest::cashNeverBelowZero()
{
    sale(*m_db, "INV-2025-0001", 1000, "Cash");
    purchase(*m_db, "M001", 5000, "Bank / UPI");
    const BalanceSheetFigures f = readBalanceSheet();
    QCOMPARE(f.cashPaise, 0LL);
    QCOMPARE(f.netProfitPaise, -400000LL);
    QCOMPARE(f.capitalPaise(), 400000LL);
    QVERIFY(f.balanced());
}

void BalanceSheetTest::emptyBookWithoutOptionalTables()
{
    const BalanceSheetFigures f = readBalanceSheet();
    QVERIFY(f.ok);
    QCOMPARE(f.totalAssetsPaise(), 0LL);
    QCOMPARE(f.capitalPaise(), 0LL);
    QVERIFY(f.balanced());
}

// An empty book also reads as zeros with ok set, so a failed read has to be told by ok.
void BalanceSheetTest::closedConnection()
{
    m_db->close();
    QVERIFY(!readBalanceSheet().ok);
}

void BalanceSheetTest::pageOfALoss()
{
    sale(*m_db, "INV-2025-0001", 1000, "Cash");
    purchase(*m_db, "M001", 3000, "Credit (Udhaar)");
    supplier(*m_db, "Ravi", 3000);
    customer(*m_db, "Asha", 500);
    m_page = std::make_unique<BalanceSheet>();
    m_page->show();
    QCOMPARE(rows("tableAssets"), (QStringList{"Cash & Bank Liquidity (Cashbook)|\u20B9 1,000.00",
                                               "Closing Stock (GST Inventory Valuation)|\u20B9 0.00",
                                               "Sundry Debtors (Customer Dues)|\u20B9 500.00", "",
                                               "TOTAL ASSETS|\u20B9 1,500.00"}));
    // Capital is 1500 - 3000 + 2000 = 500; the loss is a negative amount on this side, so 500 -
    // 2000 + 3000 meets the assets.
    QCOMPARE(rows("tableLiabilities"), (QStringList{"Capital Account (Owner's Equity)|\u20B9 500.00",
                                                    "Net Loss (Current Year)|(\u20B9 2,000.00)",
                                                    "Sundry Creditors (Supplier Dues)|\u20B9 3,000.00",
                                                    "Outstanding Salary / Payroll|\u20B9 0.00", "",
                                                    "TOTAL LIABILITIES & EQUITY|\u20B9 1,500.00"}));
    QCOMPARE(text("profitValue"), QStringLiteral("(\u20B9 2,000.00)"));
    QVERIFY(m_page->findChild<QLabel *>("profitValue")->styleSheet().contains("#dc2626"));
    QCOMPARE(text("reportStatus"), QStringLiteral("BALANCED"));
    QCOMPARE(text("assetsValue"), text("liabilitiesValue"));

    // Generate reads the book again, rows replaced rather than added.
    sale(*m_db, "INV-2025-0002", 5000, "Bank / UPI / Online");
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnGenerate"), Qt::LeftButton);
    // Profit is now 6000 - 3000, and the label turns from loss to profit with the sign.
    QCOMPARE(rows("tableLiabilities").at(1), QStringLiteral("Net Profit (Current Year)|\u20B9 3,000.00"));
    QCOMPARE(rows("tableAssets").size(), 5);
}

void BalanceSheetTest::pageOfAResidue()
{
    // A purchase of 100.001 reads as 100.00: no loss, here as on the profit
    // and loss page.
    sale(*m_db, "INV-2025-0001", 100.0, "Credit (Udhaar)");
    purchase(*m_db, "M001", 100.001, "Credit (Udhaar)");
    m_page = std::make_unique<BalanceSheet>();
    m_page->show();
    QCOMPARE(rows("tableLiabilities").at(1), QStringLiteral("Net Profit (Current Year)|\u20B9 0.00"));
    // A result that rounds to zero takes the profit colour as well as the profit label.
    QVERIFY(m_page->findChild<QLabel *>("profitValue")->styleSheet().contains("#0f766e"));
}

// A failed refresh changes the status and empties the table, yet leaves the summary labels as last
// read.
void BalanceSheetTest::pageWithoutDatabase()
{
    sale(*m_db, "INV-2025-0001", 1000, "Cash");
    m_page = std::make_unique<BalanceSheet>();
    m_page->show();
    m_db->close();
    QTest::mouseClick(m_page->findChild<QPushButton *>("btnGenerate"), Qt::LeftButton);
    QCOMPARE(text("reportStatus"), QStringLiteral("DATABASE ERROR"));
    QCOMPARE(text("cashValue"), QStringLiteral("\u20B9 1,000.00")); // the last figures stay
    QVERIFY(rows("tableAssets").isEmpty());
}

// Supplies main() with the application object that the widgets need.
QTEST_MAIN(BalanceSheetTest)
#include "tst_balancesheet.moc"
