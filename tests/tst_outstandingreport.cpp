#include "ledgerfixture.h"
#include "payments/outstandingreport.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// The outstanding report on small books: who owes, whom the shop owes, the
// totals and counts, and tables that keep the highest due first until the
// user sorts them by value.
class OutstandingReportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void duesInQueryOrderThenSortedByValue();
    void suppliersOnlyGiveANegativeNet();
    void emptyBookIsGreen();
    void closedConnectionIsRed();

private:
    template<typename T> T *w(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QString text(const char *label) const { return w<QLabel>(label)->text(); }
    QStringList column(const char *table, int column) const
    {
        QStringList out;
        QTableWidget *t = w<QTableWidget>(table);
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, column)->text();
        return out;
    }
    void clickHeader(const char *table, int section);
    void showPage()
    {
        if (!m_page)
            m_page = std::make_unique<OutstandingReport>();
        m_page->show();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<OutstandingReport> m_page;
};

void OutstandingReportTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void OutstandingReportTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

void OutstandingReportTest::clickHeader(const char *table, int section)
{
    QHeaderView *header = w<QTableWidget>(table)->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void OutstandingReportTest::duesInQueryOrderThenSortedByValue()
{
    ledgerCustomer(*m_db, "Zeta Stores", 820.40, "98111 22334");
    ledgerCustomer(*m_db, "Alpha Mart", 75.00);
    ledgerCustomer(*m_db, "", 12000.00);
    ledgerCustomer(*m_db, "Advance Paid", -50.0);
    ledgerCustomer(*m_db, "Settled", 0.0);
    ledgerCustomer(*m_db, "Dust", 0.0000003);
    ledgerCustomer(*m_db, "Never Set", QVariant());
    ledgerSupplier(*m_db, "Big Mill", 4300.0);
    ledgerSupplier(*m_db, "Small Shop", 9.99);
    ledgerSupplier(*m_db, "Paid Up", 0.0);

    showPage();
    QTableWidget *customers = w<QTableWidget>("tableCustomers");
    QCOMPARE(column("tableCustomers", 3), QStringList({"12000.00", "820.40", "75.00"}));
    QCOMPARE(column("tableCustomers", 1), QStringList({"Unnamed Customer", "Zeta Stores", "Alpha Mart"}));
    QCOMPARE(column("tableCustomers", 2), QStringList({"Not available", "98111 22334", "Not available"}));
    QCOMPARE(column("tableSuppliers", 3), QStringList({"4300.00", "9.99"}));
    QCOMPARE(customers->horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(customers->item(0, 3)->foreground().color(), QColor("#d92d20"));
    QVERIFY(customers->item(0, 3)->font().bold());

    QCOMPARE(text("lblTotalReceivables"), QStringLiteral("₹ 12895.40"));
    QCOMPARE(text("lblTotalPayables"), QStringLiteral("₹ 4309.99"));
    QCOMPARE(text("lblNetOutstanding"), QStringLiteral("₹ 8585.41"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("3"));
    QCOMPARE(text("lblSupplierCount"), QStringLiteral("2"));
    QCOMPARE(text("lblStatus"), QStringLiteral("Outstanding refreshed • 3 customer due(s) • 2 supplier payable(s)"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#2463d4;"));

    // Sorted by the due, by value: 75.00 before 820.40 before 12000.00.
    clickHeader("tableCustomers", 3);
    if (customers->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
        clickHeader("tableCustomers", 3);
    QCOMPARE(column("tableCustomers", 3), QStringList({"75.00", "820.40", "12000.00"}));

    // A reload keeps the column the user picked.
    ledgerCustomer(*m_db, "Late Entry", 300.0);
    m_page->hide();
    // A hidden page holds no rows.
    QCOMPARE(customers->rowCount(), 0);
    QCOMPARE(w<QTableWidget>("tableSuppliers")->rowCount(), 0);
    m_page->show();
    QCOMPARE(column("tableCustomers", 3), QStringList({"75.00", "300.00", "820.40", "12000.00"}));

    // The id column sorts by value too.
    m_db->exec("UPDATE customers SET id = id + 8 WHERE name = 'Alpha Mart'"); // id 10
    m_page->hide();
    m_page->show();
    clickHeader("tableCustomers", 0);
    if (customers->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
        clickHeader("tableCustomers", 0);
    QCOMPARE(column("tableCustomers", 0), QStringList({"1", "3", "8", "10"}));
}

void OutstandingReportTest::suppliersOnlyGiveANegativeNet()
{
    ledgerSupplier(*m_db, "Big Mill", 4300.0);
    ledgerSupplier(*m_db, "Small Shop", 9.99);
    showPage();
    QCOMPARE(text("lblNetOutstanding"), QStringLiteral("₹ -4309.99"));
    QCOMPARE(text("lblTotalReceivables"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("0"));
    QCOMPARE(text("lblStatus"), QStringLiteral("Outstanding refreshed • 0 customer due(s) • 2 supplier payable(s)"));
}

void OutstandingReportTest::emptyBookIsGreen()
{
    showPage();
    QCOMPARE(text("lblStatus"), QStringLiteral("No outstanding customer or supplier balance found"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#07883b;"));
    QCOMPARE(text("lblNetOutstanding"), QStringLiteral("₹ 0.00"));
    QCOMPARE(w<QTableWidget>("tableCustomers")->rowCount(), 0);
}

void OutstandingReportTest::closedConnectionIsRed()
{
    ledgerCustomer(*m_db, "Owes", 100.0);
    showPage();
    QCOMPARE(w<QTableWidget>("tableCustomers")->rowCount(), 1);
    m_db->close();
    m_page->hide();
    m_page->show();
    QCOMPARE(text("lblStatus"), QStringLiteral("Orvi-Q database is not connected"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#b42318;"));
    QCOMPARE(text("lblTotalReceivables"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("0"));
    QCOMPARE(text("lblSupplierCount"), QStringLiteral("0"));
    QCOMPARE(w<QTableWidget>("tableCustomers")->rowCount(), 0);
}

QTEST_MAIN(OutstandingReportTest)
#include "tst_outstandingreport.moc"
