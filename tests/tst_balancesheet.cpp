#include "app/startup.h"
#include "books/ledgertotals.h"
#include "finance/balancesheet.h"
#include "finance/financialstatements.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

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
    void tableMadeAfterStartUp_data();
    void tableMadeAfterStartUp();

private:
    QStringList rows(const char *table) const;
    QString text(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<BalanceSheet> m_page;
};

void BalanceSheetTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    ensureGstProductTable();
}

void BalanceSheetTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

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
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("\u20B9 0.00");
    QTest::newRow("negative") << -12.5 << QStringLiteral("(\u20B9 12.50)");
    QTest::newRow("residue shows as zero") << -0.004 << QStringLiteral("\u20B9 0.00");
    QTest::newRow("half a paisa is negative") << -0.006 << QStringLiteral("(\u20B9 0.01)");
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
    purchase(db, "M003", 200, QVariant());
    logbook(db, "Receipt from Customer (Inward)", "Asha", 250);
    logbook(db, "Payment to Supplier (Outward)", "Ravi", 100);
    logbook(db, "Office Expense (Outward)", "Tea", 50);
    voucher(db, "Rent", 30);
    product(db, "Soap", 10, 20.0);
    product(db, "Gone", -5, 20.0);
    customer(db, "Asha", 600);
    customer(db, "Advance", -100);
    supplier(db, "Ravi", 700);
    supplier(db, "Overpaid", -50);
    salary(db, 900, QVariant());
    salary(db, 100, QString());
    salary(db, 5000, QStringLiteral("2025-06-30"));

    const BalanceSheetFigures f = readBalanceSheet();
    QVERIFY(f.ok);
    QCOMPARE(f.cash, 1170.0);     // (1000 + 500 + 250) - (400 + 150 + 30)
    QCOMPARE(f.stock, 200.0);
    QCOMPARE(f.debtors, 600.0);   // the advance is left out, not netted
    QCOMPARE(f.creditors, 700.0);
    QCOMPARE(f.salary, 1000.0);   // only vouchers not yet released
    QCOMPARE(f.netProfit, 1820.0); // 3300 + 200 - 1600 - 80
    QCOMPARE(f.netProfit, readProfitLoss().net());
    QCOMPARE(f.totalAssets(), 1970.0);
    QCOMPARE(f.capital(), -1550.0); // negative capital balances the sheet
    QCOMPARE(f.totalLiabilitiesAndEquity(), 1970.0);
    QVERIFY(f.balanced());
}

void BalanceSheetTest::cashNeverBelowZero()
{
    sale(*m_db, "INV-2025-0001", 1000, "Cash");
    purchase(*m_db, "M001", 5000, "Bank / UPI");
    const BalanceSheetFigures f = readBalanceSheet();
    QCOMPARE(f.cash, 0.0);
    QCOMPARE(f.netProfit, -4000.0);
    QCOMPARE(f.capital(), 4000.0);
    QVERIFY(f.balanced());
}

void BalanceSheetTest::emptyBookWithoutOptionalTables()
{
    const BalanceSheetFigures f = readBalanceSheet();
    QVERIFY(f.ok);
    QCOMPARE(f.totalAssets(), 0.0);
    QCOMPARE(f.capital(), 0.0);
    QVERIFY(f.balanced());
}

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
    QCOMPARE(rows("tableLiabilities").at(1), QStringLiteral("Net Profit (Current Year)|\u20B9 3,000.00"));
    QCOMPARE(rows("tableAssets").size(), 5);
}

void BalanceSheetTest::pageOfAResidue()
{
    // A net result of -0.001 is a profit here as on the profit and loss page.
    sale(*m_db, "INV-2025-0001", 100.0, "Credit (Udhaar)");
    purchase(*m_db, "M001", 100.001, "Credit (Udhaar)");
    m_page = std::make_unique<BalanceSheet>();
    m_page->show();
    QCOMPARE(rows("tableLiabilities").at(1), QStringLiteral("Net Profit (Current Year)|\u20B9 0.00"));
    QVERIFY(m_page->findChild<QLabel *>("profitValue")->styleSheet().contains("#0f766e"));
}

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

// A table a page makes after start-up adds nothing while it has no line:
// the figures still come from the kept totals (altered here only to tell
// which was read). Its first line, with no kept sums of its own, sends
// every figure back to the lines.
void BalanceSheetTest::tableMadeAfterStartUp_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("expense vouchers") << QStringLiteral("office_expenditures");
    QTest::newRow("logbook") << QStringLiteral("business_payments_out");
}

void BalanceSheetTest::tableMadeAfterStartUp()
{
    QFETCH(QString, table);
    const bool vouchers = table == QLatin1String("office_expenditures");
    sale(*m_db, "INV-2025-0001", 1000, "Cash");
    purchase(*m_db, "M001", 400, "Cash");
    product(*m_db, "Soap", 10, 20.0);
    QString error;
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    QVERIFY(m_db->exec("UPDATE sales_month_totals SET paise = paise + 300"));
    if (vouchers)
        ensureExpenseTables();
    else
        createLogbook(*m_db);
    QCOMPARE(readProfitLoss().sales, 1003.0);
    BalanceSheetFigures f = readBalanceSheet();
    QCOMPARE(f.cash, 603.0);
    QCOMPARE(f.netProfit, 803.0);

    if (vouchers)
        voucher(*m_db, "Rent", 30);
    else
        logbook(*m_db, "Office Expense (Outward)", "Tea", 30);
    QCOMPARE(readProfitLoss().sales, 1000.0);
    f = readBalanceSheet();
    QCOMPARE(f.cash, 570.0);
    QCOMPARE(f.netProfit, 770.0);
}

QTEST_MAIN(BalanceSheetTest)
#include "tst_balancesheet.moc"
