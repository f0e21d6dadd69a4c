/*
 * Checks the dashboard's figures, wording and colours against small books whose totals can be
 * worked out by hand. A test writes rows through the helpers, calls show() to build the page and
 * have it read the book, then compares label texts found by object name and position. Later rows
 * reach the labels only after a click on the refresh button. A few checks call
 * readDashboardFigures(), isNetLoss() or formatCount() directly, without a page. The clock is held
 * at a fixed time during a test, so the update stamp can be compared word for word.
 */
#include "analytics/dashboard.h"
#include "analytics/dashboardfigures.h"
#include "core/clock.h"
#include "masters/producttables.h"
#include "support/testsupport.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

class DashboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void beforeFirstShow();
    void figuresOfABook();
    void noExpenseTables();
    void lossThenProfit();
    void netWithinHalfPaisaIsProfit();
    void closedConnectionChangesOnlyTheChip();
    void countsUseIndianGrouping();
    void stockValueFallsBackToInventoryStocks();

private:
    // The sale date lies after the time init() sets on the clock, yet the tests expect these sales
    // in the totals: the cards are not cut off at today.
    void addSale(const char *no, double amount) {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, total_amount, date) VALUES (?, ?, '2025-06-01')"),
                           {QString::fromLatin1(no), amount}));
    }
    // Each purchase gets the same invoice number, so the table has to accept repeats;
    // figuresOfABook() adds two.
    void addPurchase(double amount) {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO purchase_ledgers (invoice_no, total_amount) VALUES ('M001', ?)"), {amount}));
    }
    // The expense tables are made only by the tests that want them, and must exist before an
    // expense is inserted. noExpenseTables() relies on their absence.
    void makeExpenseTables() {
        QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE office_expenditures (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT, amount REAL)")));
        QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE business_payments_out (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT, amount REAL)")));
    }
    // Replaces any earlier page, then lets pending events run so that work queued by showing it is
    // done before the labels are read.
    void show() {
        m_page = std::make_unique<Dashboard>();
        m_page->show();
        QCoreApplication::processEvents();
    }
    // Labels of one kind share an object name, so they are told apart by their place in the
    // result. Adding or moving a label on the page shifts the indexes used below.
    QList<QLabel *> labels(const char *name) { return m_page->findChildren<QLabel *>(QLatin1String(name)); }
    QString cardValue(int i) { return labels("cardValue").at(i)->text(); }
    // Net profit appears in three places: the fourth card, the finance figures and the activity
    // list. The tests check that they agree.
    QLabel *net() { return labels("cardValue").at(3); }
    QLabel *financeNet() { return labels("miniValue").at(7); }
    QLabel *activityNet() { return labels("activityValue").at(3); }
    QLabel *chip() { return m_page->findChild<QLabel *>(QStringLiteral("dashboardStatus")); }
    // The strip on the net card, whose colour changes between profit and loss along with the
    // labels.
    QString accent() {
        return m_page->findChildren<QFrame *>(QStringLiteral("cardAccent")).at(3)->styleSheet();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Dashboard> m_page;
};

void DashboardTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    // The afternoon hour makes the 12-hour stamp worth checking: 14:07 must read "02:07 PM".
    Clock::setNow(QDateTime(QDate(2025, 3, 5), QTime(14, 7)));
}

void DashboardTest::cleanup()
{
    // The page goes before the database it reads from.
    m_page.reset();
    m_db.reset();
    // The set time is shared by the whole program, so it is undone here and does not carry over to
    // the next test.
    Clock::reset();
}

void DashboardTest::beforeFirstShow()
{
    // Built but not shown, so the labels still hold their starting values and nothing has been
    // read.
    m_page = std::make_unique<Dashboard>();
    QCOMPARE(chip()->text(), QStringLiteral("\u25CF  Checking database"));
    QVERIFY(chip()->styleSheet().contains(QStringLiteral("#ecfdf5")));
    for (QLabel *l : labels("cardValue"))
        QCOMPARE(l->text(), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(labels("miniValue").at(0)->text(), QStringLiteral("0"));
    // The activity lines put a no-break space after the rupee sign where the cards use a plain
    // one, and the comparison is exact.
    QCOMPARE(activityNet()->text(), QStringLiteral("Net profit: \u20B9\u00A00.00"));
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("dashboardSubtitle"))->text(),
             QStringLiteral("Real-time overview of sales, purchases, expenses, profitability and master data."));
    QVERIFY(m_page->minimumSize() == QSize(700, 500));
}

void DashboardTest::figuresOfABook()
{
    addSale("INV-2025-0001", 2480.00);
    addSale("MEMO-2025-0002", 450.00);
    addPurchase(1500.00);
    addPurchase(320.00);
    makeExpenseTables();
    // Expenses come from both tables: 210 here and 90 of office expense below make 300. The
    // supplier payment of 400 and the customer receipt of 650 are not operating costs and stay
    // out.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO office_expenditures (voucher_no, amount) VALUES ('EXP-2025-0001', 210.0)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO business_payments_out (category, amount) VALUES "
                                      "('Office Expense (Outward)', 90.0), ('Payment to Supplier (Outward)', 400.0), "
                                      "('Receipt from Customer (Inward)', 650.0)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO customers (name) VALUES ('A'), ('B'), ('C')")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO suppliers (name) VALUES ('S')")));
    QVERIFY(ensureGstProductTable());
    // Stock value over stock above 0 only; inactive and no-price products still count.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO product_master (product_name, opening_stock, purchase_price, status) VALUES "
        "('Rice', 10, 45.5, 'Active'), ('Dal', -3, 100, 'Active'), ('Oil', 0, 150, 'Active'), "
        "('Salt', 4, NULL, 'Active'), ('Tea', 2, 250, 'Inactive')")));

    show();
    // Sales are 2480 + 450 = 2930, purchases 1500 + 320 = 1820, and net is 2930 - 1820 - 300 =
    // 810.
    QCOMPARE(cardValue(0), QStringLiteral("\u20B9 2,930.00"));
    QCOMPARE(cardValue(1), QStringLiteral("\u20B9 1,820.00"));
    QCOMPARE(cardValue(2), QStringLiteral("\u20B9 300.00"));
    QCOMPARE(cardValue(3), QStringLiteral("\u20B9 810.00"));
    const QList<QLabel *> mini = labels("miniValue");
    QCOMPARE(mini.at(0)->text(), QStringLiteral("3"));
    QCOMPARE(mini.at(1)->text(), QStringLiteral("1"));
    QCOMPARE(mini.at(2)->text(), QStringLiteral("5"));
    QCOMPARE(mini.at(3)->text(), QStringLiteral("\u20B9 955.00"));
    QCOMPARE(mini.at(4)->text(), QStringLiteral("\u20B9 2,930.00"));
    QCOMPARE(mini.at(6)->text(), QStringLiteral("\u20B9 300.00"));
    QCOMPARE(financeNet()->text(), QStringLiteral("\u20B9 810.00"));
    const QList<QLabel *> activity = labels("activityValue");
    QCOMPARE(activity.at(0)->text(), QStringLiteral("Revenue generated: \u20B9\u00A02,930.00"));
    QCOMPARE(activity.at(1)->text(), QStringLiteral("Purchase cost: \u20B9\u00A01,820.00"));
    QCOMPARE(activity.at(2)->text(), QStringLiteral("Operating cost: \u20B9\u00A0300.00"));
    QCOMPARE(activity.at(3)->text(), QStringLiteral("Net profit: \u20B9\u00A0810.00"));
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("dashboardSubtitle"))->text(),
             QStringLiteral("Live overview  \u2022  3 customers  \u2022  1 suppliers  \u2022  5 products"));
    QCOMPARE(chip()->text(), QStringLiteral("\u25CF  Live Database"));
    // The time of this read, shown once.
    int stamps = 0;
    // Looks through the labels by text and not by name, so a second copy of the stamp anywhere on
    // the page would be found.
    for (QLabel *l : m_page->findChildren<QLabel *>())
        stamps += l->text() == QStringLiteral("Updated  \u2022  05 Mar 2025, 02:07 PM");
    QCOMPARE(stamps, 1);

    // The refresh button reads again.
    addSale("INV-2025-0003", 70.0);
    // The click reads the book before it returns, so no events need to be run. The new total is
    // 2930 + 70 = 3000.
    m_page->findChild<QPushButton *>(QStringLiteral("dashboardRefresh"))->click();
    QCOMPARE(cardValue(0), QStringLiteral("\u20B9 3,000.00"));
}

void DashboardTest::noExpenseTables()
{
    addSale("INV-2025-0001", 1000.0);
    addPurchase(400.0);
    // Started after the rows are in and before the page reads, so it catches what the read logs.
    // Missing expense tables must count as zero without a line in the log.
    LogCapture log;
    show();
    QCOMPARE(cardValue(2), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(cardValue(3), QStringLiteral("\u20B9 600.00"));
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
}

void DashboardTest::lossThenProfit()
{
    addSale("INV-2025-0001", 100.0);
    addPurchase(350.5);
    show();
    // 100 - 350.5 = -250.50. The cards show the minus sign, while the activity line says "Net
    // loss" and gives the amount without one.
    QCOMPARE(cardValue(3), QStringLiteral("\u20B9 -250.50"));
    QCOMPARE(financeNet()->text(), QStringLiteral("\u20B9 -250.50"));
    QCOMPARE(activityNet()->text(), QStringLiteral("Net loss: \u20B9\u00A0250.50"));
    QVERIFY(net()->styleSheet().contains(QStringLiteral("#b91c1c")));
    QVERIFY(financeNet()->styleSheet().contains(QStringLiteral("#b91c1c")));
    QVERIFY(activityNet()->styleSheet().contains(QStringLiteral("#b91c1c")));
    QVERIFY(accent().contains(QStringLiteral("#dc2626")));

    // Net becomes 1100 - 350.5 = 749.50. The same page is refreshed, so the loss colours must be
    // replaced and not merely left unset.
    addSale("INV-2025-0002", 1000.0);
    m_page->findChild<QPushButton *>(QStringLiteral("dashboardRefresh"))->click();
    QCOMPARE(activityNet()->text(), QStringLiteral("Net profit: \u20B9\u00A0749.50"));
    QVERIFY(net()->styleSheet().contains(QStringLiteral("#0f172a")));
    QVERIFY(financeNet()->styleSheet().contains(QStringLiteral("#0f172a")));
    // In profit the activity line has a colour of its own, while the card and the finance figure
    // share another.
    QVERIFY(activityNet()->styleSheet().contains(QStringLiteral("#047857")));
    QVERIFY(accent().contains(QStringLiteral("#2563eb")));
}

void DashboardTest::netWithinHalfPaisaIsProfit()
{
    // 0.3 - 0.1 - 0.2 leaves a tiny negative remainder in binary, none in
    // paise.
    addSale("INV-2025-0001", 0.3);
    addPurchase(0.1);
    makeExpenseTables();
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO office_expenditures (voucher_no, amount) VALUES ('EXP-1', 0.2)")));
    // Guards the test itself: if plain doubles did not fall below zero here, the checks after it
    // would prove nothing.
    QVERIFY(0.3 - 0.1 - 0.2 < 0);
    // Qt compares doubles relative to their size, so against 0.0 only a true zero passes and a
    // tiny remainder would fail.
    QCOMPARE(readDashboardFigures().net, 0.0);
    show();
    QCOMPARE(cardValue(3), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(activityNet()->text(), QStringLiteral("Net profit: \u20B9\u00A00.00"));
    QVERIFY(net()->styleSheet().contains(QStringLiteral("#0f172a")));
    QVERIFY(activityNet()->styleSheet().contains(QStringLiteral("#047857")));
    QVERIFY(accent().contains(QStringLiteral("#2563eb")));
    // The limit lies at half a paisa, 0.005: -0.004 rounds to 0.00 and is no loss, -0.006 rounds
    // to -0.01 and is one.
    QVERIFY(!isNetLoss(-0.004));
    QVERIFY(isNetLoss(-0.006));
}

void DashboardTest::closedConnectionChangesOnlyTheChip()
{
    addSale("INV-2025-0001", 500.0);
    show();
    QCOMPARE(cardValue(0), QStringLiteral("\u20B9 500.00"));
    // Kept from the good read, to show that the failed one leaves it alone.
    const QString subtitle = m_page->findChild<QLabel *>(QStringLiteral("dashboardSubtitle"))->text();
    // Closes the connection under a page that has already been filled, so the refresh fails with
    // old figures on show. They must stay and not drop to zero.
    m_db->db().close();
    m_page->findChild<QPushButton *>(QStringLiteral("dashboardRefresh"))->click();
    QCOMPARE(chip()->text(), QStringLiteral("\u25CF  Database Offline"));
    QVERIFY(chip()->styleSheet().contains(QStringLiteral("#fef2f2")));
    QCOMPARE(cardValue(0), QStringLiteral("\u20B9 500.00"));
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("dashboardSubtitle"))->text(), subtitle);
}

void DashboardTest::countsUseIndianGrouping()
{
    QCOMPARE(formatCount(999), QStringLiteral("999"));
    QCOMPARE(formatCount(1234), QStringLiteral("1,234"));
    // Indian grouping takes the last three digits and then pairs, so 123456 is 1,23,456 and not
    // 123,456. Up to five digits it looks the same as grouping by thousands.
    QCOMPARE(formatCount(123456), QStringLiteral("1,23,456"));
}

void DashboardTest::stockValueFallsBackToInventoryStocks()
{
    // No product_master: the stock list counts instead.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO inventory_stocks (product_name, purchase_price, current_stock) "
                                      "VALUES ('A', 10, 3), ('B', 5, -2)")));
    // A gives 10 x 3 = 30. B's stock of -2 adds nothing instead of taking 10 off, but B is still
    // counted as a product.
    const DashboardFigures f = readDashboardFigures();
    QCOMPARE(f.products, 2);
    QCOMPARE(f.stockValue, 30.0);
}

// Supplies main() and the application object that the dashboard widgets need.
QTEST_MAIN(DashboardTest)
#include "tst_dashboard.moc"
