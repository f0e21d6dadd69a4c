#include "analytics/dashboard.h"
#include "analytics/dashboardfigures.h"
#include "books/money.h"
#include "core/clock.h"
#include "finance/balancesheet.h"
#include "finance/cashflow.h"
#include "finance/cashflowstatement.h"
#include "finance/expensebreakup.h"
#include "finance/expensevouchers.h"
#include "finance/financialreports.h"
#include "finance/financialstatements.h"
#include "finance/profitloss.h"
#include "payments/paymentlogbook.h"
#include "statementsfixture.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace StatementsFixture;

// Every figure of the statements, the dashboard, the logbook and the expense
// pages is the sum of the paise of its rows, each amount read by the one rule
// of stored amounts: one amount another program stored oddly adds what it
// reads as (often nothing), and the other rows still count.
class StatementFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void figuresArePaiseOfTheRows_data();
    void figuresArePaiseOfTheRows();
    void stockValuedProductByProduct_data();
    void stockValuedProductByProduct();

private:
    void fillBook(const QString &odd);
    template<typename Page> QString label(const char *name)
    {
        Page page;
        page.show();
        return page.template findChild<QLabel *>(QLatin1String(name))->text();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void StatementFiguresTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Clock::setNow(QDateTime(QDate(2025, 6, 20), QTime(10, 0)));
}

void StatementFiguresTest::cleanup()
{
    m_prompts.reset();
    m_db.reset();
    Clock::reset();
}

namespace {

// The last row written to the table gets the amount as the SQL literal.
void storeLast(const TestDatabase &db, const char *table, const char *column, const QString &literal)
{
    QVERIFY(db.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = (SELECT MAX(rowid) FROM %1)")
                        .arg(QLatin1String(table), QLatin1String(column), literal)));
}

} // namespace

// In every table the pages sum, rows of 50 and 100 and a third row holding
// the odd amount; beside them a memo of 1000 and a receipt of 2000, both cash.
void StatementFiguresTest::fillBook(const QString &odd)
{
    TestDatabase &db = *m_db;
    sale(db, "INV-2025-0001", 50);
    sale(db, "INV-2025-0002", 100);
    sale(db, "INV-2025-0003", 1);
    storeLast(db, "sales_ledgers", "total_amount", odd);
    sale(db, "MEMO-2025-0004", 1000);
    for (const double amount : {50.0, 100.0, 1.0})
        purchase(db, QStringLiteral("M%1").arg(amount), amount, "Credit (Udhaar)");
    storeLast(db, "purchase_ledgers", "total_amount", odd);
    for (const double amount : {50.0, 100.0, 1.0})
        logbook(db, "Office Expense (Outward)", "Tea", amount);
    storeLast(db, "business_payments_out", "amount", odd);
    logbook(db, "Receipt from Customer (Inward)", "Asha", 2000);
    for (const double amount : {50.0, 100.0, 1.0})
        voucher(db, "Rent", amount);
    storeLast(db, "office_expenditures", "amount", odd);
    for (const QVariant &released : {QVariant(QStringLiteral("2025-06-10")), QVariant()}) {
        for (const double amount : {50.0, 100.0, 1.0})
            salary(db, amount, released);
        storeLast(db, "staff_salary_vouchers", "net_paid", odd);
    }
    for (const double amount : {50.0, 100.0, 1.0})
        customer(db, QStringLiteral("C%1").arg(amount), amount);
    storeLast(db, "customers", "opening_balance", odd);
    for (const double amount : {50.0, 100.0, 1.0})
        supplier(db, QStringLiteral("S%1").arg(amount), amount);
    storeLast(db, "suppliers", "opening_bal", odd);
    // One piece each: the stock is worth its price.
    for (const double amount : {50.0, 100.0, 1.0})
        product(db, QStringLiteral("P%1").arg(amount), 1, amount);
    storeLast(db, "product_master", "purchase_price", odd);
}

void StatementFiguresTest::figuresArePaiseOfTheRows_data()
{
    QTest::addColumn<QString>("odd");    // as an SQL literal
    QTest::addColumn<qint64>("paise");   // what it reads as
    QTest::newRow("a fraction of a paisa, half up") << "412.345" << 41235LL;
    QTest::newRow("half a paisa") << "0.005" << 1LL;
    QTest::newRow("less than half a paisa") << "0.004" << 0LL;
    QTest::newRow("a text with blanks") << "' 75.5 '" << 7550LL;
    QTest::newRow("a text after an em space") << "char(8195) || ' 50'" << 5000LL;
    QTest::newRow("an infinity") << "9e999" << 0LL;
    QTest::newRow("a negative infinity") << "-9e999" << 0LL;
    QTest::newRow("not a number, stored as nothing") << "(0.0 * 9e999)" << 0LL;
    QTest::newRow("a blob") << "x'3132'" << 0LL;
    QTest::newRow("the text inf") << "'inf'" << 0LL;
    QTest::newRow("a text that is no number") << "'12abc'" << 0LL;
    QTest::newRow("too large to be an amount") << "2e11" << 0LL;
}

void StatementFiguresTest::figuresArePaiseOfTheRows()
{
    QFETCH(QString, odd);
    QFETCH(qint64, paise);
    fillBook(odd);
    LogCapture log;
    // Each table's three rows.
    const qint64 three = 15000 + paise;
    const auto rupees = [](qint64 p) { return formatCurrency(rupeesOf(p)); };

    // The dashboard: every sale, purchase and expense, and the stock.
    const DashboardFigures d = readDashboardFigures();
    QCOMPARE(d.sales, rupeesOf(100000 + three));
    QCOMPARE(d.purchases, rupeesOf(three));
    QCOMPARE(d.expenses, rupeesOf(2 * three));
    QCOMPARE(d.net, rupeesOf(100000 + three - 3 * three));
    QCOMPARE(d.stockValue, rupeesOf(three));
    {
        Dashboard page;
        page.show();
        const QList<QLabel *> cards = page.findChildren<QLabel *>(QStringLiteral("cardValue"));
        QCOMPARE(cards.at(0)->text(), rupees(100000 + three));
        QCOMPARE(cards.at(3)->text(), rupees(100000 - 2 * three));
        QCOMPARE(page.findChildren<QLabel *>(QStringLiteral("activityValue")).at(0)->text(),
                 QStringLiteral("Revenue generated: ") + rupees(100000 + three).replace(QLatin1Char(' '), QChar(0x00A0)));
    }

    // The profit and loss account: the GST invoices only.
    const ProfitLossFigures pl = readProfitLoss();
    QCOMPARE(pl.salesPaise, three);
    QCOMPARE(pl.purchasesPaise, three);
    QCOMPARE(pl.closingStockPaise, three);
    QCOMPARE(pl.expensesPaise(), 2 * three);
    QCOMPARE(pl.netPaise(), -three);
    QCOMPARE(label<ProfitLoss>("lblSalesValue"), rupees(three));
    QCOMPARE(label<ProfitLoss>("lblStockValue"), rupees(three));

    // The balance sheet: sales and the receipt in cash, the purchases on
    // credit, the office expenses and vouchers paid out.
    const BalanceSheetFigures bs = readBalanceSheet();
    QCOMPARE(bs.cashPaise, 100000 + three + 200000 - 2 * three);
    QCOMPARE(bs.stockPaise, three);
    QCOMPARE(bs.debtorsPaise, three);
    QCOMPARE(bs.creditorsPaise, three);
    QCOMPARE(bs.salaryPaise, three);
    QCOMPARE(bs.netProfitPaise, -three);
    QVERIFY(bs.balanced());
    QCOMPARE(label<BalanceSheet>("cashValue"), formatCurrencyAccounting(rupeesOf(bs.cashPaise)));
    QCOMPARE(label<BalanceSheet>("debtorsValue"), formatCurrencyAccounting(rupeesOf(three)));

    // The cash flow: the cards and the count.
    const CashFlowTotals flow = CashFlowReader(kCashFlowAllMethods).totals();
    QVERIFY(flow.ok);
    QCOMPARE(flow.rows, 14LL);
    QCOMPARE(flow.summary.cashInPaise, 100000 + three + 200000);
    QCOMPARE(flow.summary.cashOutPaise, 2 * three);
    QCOMPARE(flow.summary.bankInPaise, 0LL);
    QCOMPARE(flow.summary.bankOutPaise, three);
    QCOMPARE(label<CashFlow>("lblInflowAmount"), formatCurrencyAccounting(rupeesOf(300000 + three)));

    // The period statement: revenue, a head each of the office payments,
    // the vouchers and the released salaries.
    const PeriodStatement period = readPeriodStatement(QDate(2025, 4, 1), QDate(2025, 6, 20));
    QCOMPARE(period.revenuePaise, three);
    QCOMPARE(period.expensesPaise, 3 * three);
    QCOMPARE(period.heads.size(), 4);
    for (const PeriodHead &head : period.heads)
        QCOMPARE(head.paise, three);
    QCOMPARE(label<FinancialReports>("lblNetProfitValue"), formatCurrencyAccounting(rupeesOf(-2 * three)));

    // The logbook's cards, the expense register's and the month's analysis.
    const LogbookSummary logbookCards = loadLogbookSummary();
    QCOMPARE(logbookCards.outward, rupeesOf(three));
    QCOMPARE(logbookCards.customerReceived, 2000.0);
    QCOMPARE(logbookCards.count, 4LL);
    const ExpenseRegisterTotals vouchers = loadExpenseRegisterTotals();
    QVERIFY(vouchers.ok);
    QCOMPARE(vouchers.count, 3LL);
    QCOMPARE(vouchers.total, rupeesOf(three));
    QCOMPARE(loadExpenseBreakup(2025, 6).total, rupeesOf(three));

    // No statement failed on the way.
    const QStringList errors = log.lines.filter(QRegularExpression(QStringLiteral("[Ee]rror|overflow")));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The closing stock and the dashboard's stock value are the paise of each
// product's stock above 0 at its price, read as storedStockValuePaise reads
// them, whatever either value holds.
void StatementFiguresTest::stockValuedProductByProduct_data()
{
    QTest::addColumn<QString>("stock"); // SQL literals
    QTest::addColumn<QString>("price");
    QTest::addColumn<qint64>("paise");
    QTest::newRow("pieces at a price") << "3" << "12.5" << 3750LL;
    QTest::newRow("a value on the half paisa") << "3" << "0.335" << 101LL;
    QTest::newRow("a fraction of a kilo") << "2.5" << "40" << 10000LL;
    QTest::newRow("no stock") << "0" << "50" << 0LL;
    QTest::newRow("stock below nothing") << "-4" << "50" << 0LL;
    QTest::newRow("no price") << "8" << "NULL" << 0LL;
    QTest::newRow("a price in text") << "2" << "char(8195) || '50'" << 10000LL;
    QTest::newRow("a stock in text") << "' 2 '" << "50" << 10000LL;
    QTest::newRow("a price that is no number") << "2" << "'12abc'" << 0LL;
    QTest::newRow("an infinite stock") << "9e999" << "50" << 0LL;
    QTest::newRow("an infinite price") << "2" << "9e999" << 0LL;
    QTest::newRow("a value too large") << "1e6" << "1e6" << 0LL;
    QTest::newRow("a stock stored as a blob") << "x'32'" << "50" << 0LL;
}

void StatementFiguresTest::stockValuedProductByProduct()
{
    QFETCH(QString, stock);
    QFETCH(QString, price);
    QFETCH(qint64, paise);
    product(*m_db, QStringLiteral("Plain"), 2, 10.0);
    product(*m_db, QStringLiteral("Odd"), 1, 1.0);
    QVERIFY(m_db->exec(QStringLiteral("UPDATE product_master SET opening_stock = %1, purchase_price = %2 "
                                      "WHERE product_name = 'Odd'")
                           .arg(stock, price)));
    const QVariant storedStock = m_db->scalar("SELECT opening_stock FROM product_master WHERE product_name = 'Odd'");
    const QVariant storedPrice = m_db->scalar("SELECT purchase_price FROM product_master WHERE product_name = 'Odd'");
    QCOMPARE(storedStockValuePaise(storedStock, storedPrice), paise);
    QCOMPARE(readProfitLoss().closingStockPaise, 2000 + paise);
    QCOMPARE(readBalanceSheet().stockPaise, 2000 + paise);
    QCOMPARE(readDashboardFigures().stockValue, rupeesOf(2000 + paise));
}

QTEST_MAIN(StatementFiguresTest)
#include "tst_statementfigures.moc"
