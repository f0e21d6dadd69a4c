#include "ledgerfixture.h"
#include "support/viewcells.h"
#include "core/sortableitem.h"
#include "payments/outstandingdues.h"
#include "payments/outstandingreport.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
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
    void listsSortAsTheCellListsDid_data();
    void listsSortAsTheCellListsDid();

private:
    template<typename T> T *w(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QString text(const char *label) const { return w<QLabel>(label)->text(); }
    QStringList column(const char *table, int column) const
    {
        QStringList out;
        const QAbstractItemModel *m = w<QTableView>(table)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    int rowCount(const char *table) const { return w<QTableView>(table)->model()->rowCount(); }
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
    QHeaderView *header = w<QTableView>(table)->horizontalHeader();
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
    QTableView *customers = w<QTableView>("tableCustomers");
    QCOMPARE(column("tableCustomers", 3), QStringList({"12000.00", "820.40", "75.00"}));
    QCOMPARE(column("tableCustomers", 1), QStringList({"Unnamed Customer", "Zeta Stores", "Alpha Mart"}));
    QCOMPARE(column("tableCustomers", 2), QStringList({"Not available", "98111 22334", "Not available"}));
    QCOMPARE(column("tableSuppliers", 3), QStringList({"4300.00", "9.99"}));
    QCOMPARE(customers->horizontalHeader()->sortIndicatorSection(), -1);
    const QModelIndex due = customers->model()->index(0, 3);
    QCOMPARE(due.data(Qt::ForegroundRole).value<QBrush>().color(), QColor("#d92d20"));
    QVERIFY(due.data(Qt::FontRole).value<QFont>().bold());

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
    QCOMPARE(rowCount("tableCustomers"), 0);
    QCOMPARE(rowCount("tableSuppliers"), 0);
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
    QCOMPARE(rowCount("tableCustomers"), 0);
}

void OutstandingReportTest::closedConnectionIsRed()
{
    ledgerCustomer(*m_db, "Owes", 100.0);
    showPage();
    QCOMPARE(rowCount("tableCustomers"), 1);
    m_db->close();
    m_page->hide();
    m_page->show();
    QCOMPARE(text("lblStatus"), QStringLiteral("Orvi-Q database is not connected"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#b42318;"));
    QCOMPARE(text("lblTotalReceivables"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("0"));
    QCOMPARE(text("lblSupplierCount"), QStringLiteral("0"));
    QCOMPARE(rowCount("tableCustomers"), 0);
}

namespace {

// A dues list as cell objects showed it: the cells made at each load,
// sorting stably from the order shown, a load sorted by the header's column.
class CellList
{
public:
    explicit CellList(const QAbstractItemModel *shown)
    {
        m_table.setColumnCount(4);
        for (int c = 0; c < 4; ++c)
            m_table.setHorizontalHeaderItem(c, new QTableWidgetItem(shown->headerData(c, Qt::Horizontal).toString()));
        m_table.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_table.setSortingEnabled(true);
    }
    void load(const QList<OutstandingParty> &parties)
    {
        m_table.setSortingEnabled(false);
        m_table.setRowCount(0);
        QFont dueFont(QStringLiteral("Segoe UI"));
        dueFont.setBold(true);
        m_table.setRowCount(int(parties.size()));
        for (int r = 0; r < parties.size(); ++r) {
            const OutstandingParty &p = parties.at(r);
            auto *id = new SortableItem(QString::number(p.id), p.id);
            id->setTextAlignment(Qt::AlignCenter);
            m_table.setItem(r, 0, id);
            m_table.setItem(r, 1, new QTableWidgetItem(p.name));
            auto *phone = new QTableWidgetItem(p.phone);
            phone->setTextAlignment(Qt::AlignCenter);
            m_table.setItem(r, 2, phone);
            auto *due = new SortableItem(QString::number(p.due, 'f', 2), p.due);
            due->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            due->setForeground(QColor(QStringLiteral("#d92d20")));
            due->setFont(dueFont);
            m_table.setItem(r, 3, due);
        }
        m_table.setSortingEnabled(true);
    }
    const QAbstractItemModel *model() const { return m_table.model(); }
    void sortByColumn(int column, Qt::SortOrder order) { m_table.sortByColumn(column, order); }

private:
    QTableWidget m_table;
};

} // namespace

// Steps: "cA" / "cD" sort the customers' column c ascending / descending,
// "sA" / "sD" the suppliers' due, "R" reloads after the dues change.
void OutstandingReportTest::listsSortAsTheCellListsDid_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("as read") << QStringList();
    QTest::newRow("due ascending") << QStringList{"3A"};
    QTest::newRow("name, then due descending") << QStringList{"1A", "3D"};
    QTest::newRow("phone descending, then name") << QStringList{"2D", "1A"};
    QTest::newRow("id descending, then phone, reloaded") << QStringList{"0D", "2A", "R"};
    QTest::newRow("suppliers by due, reloaded, customers by name descending") << QStringList{"sA", "R", "1D"};
}

void OutstandingReportTest::listsSortAsTheCellListsDid()
{
    QFETCH(QStringList, steps);
    // Ties in every column: equal dues, equal names and phones, names in
    // both letter cases, ids past 9.
    ledgerCustomer(*m_db, "Zeta Stores", 820.40, "98111 22334");
    ledgerCustomer(*m_db, "Alpha Mart", 75.00);
    ledgerCustomer(*m_db, "alpha mart", 820.40, "98111 22334");
    ledgerCustomer(*m_db, "Alpha Mart", 75.00, "70000 00001");
    ledgerCustomer(*m_db, "", 300.0);
    for (int i = 0; i < 6; ++i)
        ledgerCustomer(*m_db, QStringLiteral("Kirana %1").arg(i % 2), 100.0 * (i % 3 + 1));
    ledgerSupplier(*m_db, "Big Mill", 4300.0);
    ledgerSupplier(*m_db, "Small Shop", 9.99);
    ledgerSupplier(*m_db, "Big Mill", 9.99);

    showPage();
    QTableView *customers = w<QTableView>("tableCustomers");
    QTableView *suppliers = w<QTableView>("tableSuppliers");
    CellList customersBefore(customers->model());
    CellList suppliersBefore(suppliers->model());
    OutstandingDues dues = loadOutstandingDues();
    customersBefore.load(dues.customers.parties);
    suppliersBefore.load(dues.suppliers.parties);
    for (const QString &step : steps) {
        if (step == "R") {
            m_db->exec("UPDATE customers SET opening_balance = 75 WHERE name = 'Kirana 1'");
            m_db->exec("UPDATE suppliers SET opening_bal = 9.99 WHERE name = 'Small Shop'");
            m_page->hide();
            m_page->show();
            dues = loadOutstandingDues();
            customersBefore.load(dues.customers.parties);
            suppliersBefore.load(dues.suppliers.parties);
            continue;
        }
        const Qt::SortOrder order = step.endsWith('A') ? Qt::AscendingOrder : Qt::DescendingOrder;
        if (step.startsWith('s')) {
            suppliers->sortByColumn(3, order);
            suppliersBefore.sortByColumn(3, order);
        } else {
            customers->sortByColumn(step.left(1).toInt(), order);
            customersBefore.sortByColumn(step.left(1).toInt(), order);
        }
    }

    QCOMPARE(customers->model()->rowCount(), 11);
    const std::pair<const QAbstractItemModel *, const QAbstractItemModel *> lists[] = {
        {customers->model(), customersBefore.model()}, {suppliers->model(), suppliersBefore.model()}};
    for (const auto &[shown, before] : lists) {
        QCOMPARE(shown->rowCount(), before->rowCount());
        for (int r = 0; r < shown->rowCount(); ++r) {
            for (int c = 0; c < 4; ++c)
                QCOMPARE(cellLook(shown->index(r, c)), cellLook(before->index(r, c)));
        }
    }
}

QTEST_MAIN(OutstandingReportTest)
#include "tst_outstandingreport.moc"
