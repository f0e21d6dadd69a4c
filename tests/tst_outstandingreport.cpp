/*
 * Drives the outstanding page through its child widgets and compares its labels and table rows
 * with fixed texts or with a reference list. Each test writes parties into the database in m_db,
 * then shows the page in m_page; the page is normally created by the first showPage(), so rows
 * written earlier are in its first load. Hiding and showing the page again is how the tests make
 * it reload. For long lists the reference is a CellList filled from loadOutstandingDues(), and the
 * shown model has to be read to its end before rows are compared, since until then it may hold
 * only the first ones.
 */
#include "app/startup.h"
#include "ledgerfixture.h"
#include "support/viewcells.h"
#include "books/money.h"
#include "core/schema.h"
#include "core/sortableitem.h"
#include "payments/outstandingdues.h"
#include "payments/outstandingreport.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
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
    void longListsShowAsTheWholeRead_data();
    void longListsShowAsTheWholeRead();
    void laterVisitKeepsTheListScrolledPastItsFirstRows();
    void pickedPartyStaysPickedThroughASortReadByPages();

private:
    // Looks the widget up by type and object name anywhere below the page. The page must exist by
    // then, so a test calls showPage() first, and the result is used without a null check.
    template<typename T> T *w(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QString text(const char *label) const { return w<QLabel>(label)->text(); }
    QStringList column(const char *table, int column) const
    {
        // Takes only the rows the model holds now. A list read by pages gives a shorter result
        // until readToEnd() has run.
        QStringList out;
        const QAbstractItemModel *m = w<QTableView>(table)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    // Counts the rows read so far, not the parties in the book, which is what lets the tests tell
    // a list read by pages from one read whole.
    int rowCount(const char *table) const { return w<QTableView>(table)->model()->rowCount(); }
    // Every row of a list, as scrolling to its end reads them.
    void readToEnd(const char *table) const
    {
        QAbstractItemModel *m = w<QTableView>(table)->model();
        while (m->canFetchMore({}))
            m->fetchMore({});
    }
    void clickHeader(const char *table, int section);
    void showPage()
    {
        // The page is made once per test and kept, so its sort column and scroll position live
        // through hide() and show(). A test that needs a certain size makes m_page itself
        // beforehand.
        if (!m_page)
            m_page = std::make_unique<OutstandingReport>();
        m_page->show();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<OutstandingReport> m_page;
};

// Qt Test runs this before each test function and again before each data row, so ids start afresh
// and no change to the book reaches the next row.
void OutstandingReportTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void OutstandingReportTest::cleanup()
{
    // The page goes first, while the database it reads from still exists.
    m_page.reset();
    m_db.reset();
}

void OutstandingReportTest::clickHeader(const char *table, int section)
{
    // Clicks the middle of the section, away from the edges where a press would start a resize. A
    // section at 100 that is 80 wide is clicked at x = 140. The click goes to the viewport because
    // that is the widget that receives a header's mouse events.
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
    // From here on come the customers who must stay out of the list: a negative balance, zero, an
    // amount far below a paisa and a null one. They still take ids 4 to 7, so the customer added
    // later gets id 8.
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
    // Section -1 means that no column is sorted, so the rows above stand in the order of the
    // query.
    QCOMPARE(customers->horizontalHeader()->sortIndicatorSection(), -1);
    const QModelIndex due = customers->model()->index(0, 3);
    QCOMPARE(due.data(Qt::ForegroundRole).value<QBrush>().color(), QColor("#d92d20"));
    QVERIFY(due.data(Qt::FontRole).value<QFont>().bold());

    // 12000.00 + 820.40 + 75.00; the customer with -50.00 does not lower the sum.
    QCOMPARE(text("lblTotalReceivables"), QStringLiteral("₹ 12895.40"));
    QCOMPARE(text("lblTotalPayables"), QStringLiteral("₹ 4309.99"));
    // Receivables less payables: 12895.40 - 4309.99 = 8585.41.
    QCOMPARE(text("lblNetOutstanding"), QStringLiteral("₹ 8585.41"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("3"));
    QCOMPARE(text("lblSupplierCount"), QStringLiteral("2"));
    QCOMPARE(text("lblStatus"), QStringLiteral("Outstanding refreshed • 3 customer due(s) • 2 supplier payable(s)"));
    // Only the start of the style is compared, so the colour has to come first and the rest may
    // change freely.
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#2463d4;"));

    // Sorted by the due, by value: 75.00 before 820.40 before 12000.00.
    clickHeader("tableCustomers", 3);
    // The first click may leave the indicator in either order; a second click on the same section
    // turns it round.
    if (customers->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
        clickHeader("tableCustomers", 3);
    // Sorted as text, 12000.00 would come first, since "1" is before "7".
    QCOMPARE(column("tableCustomers", 3), QStringList({"75.00", "820.40", "12000.00"}));

    // A reload keeps the column the user picked.
    ledgerCustomer(*m_db, "Late Entry", 300.0);
    m_page->hide();
    // A hidden page holds no rows.
    QCOMPARE(rowCount("tableCustomers"), 0);
    QCOMPARE(rowCount("tableSuppliers"), 0);
    m_page->show();
    // The new due of 300.00 has to land between 75.00 and 820.40, which shows that the rows were
    // both read again and sorted again by the picked column.
    QCOMPARE(column("tableCustomers", 3), QStringList({"75.00", "300.00", "820.40", "12000.00"}));

    // The id column sorts by value too.
    m_db->exec("UPDATE customers SET id = id + 8 WHERE name = 'Alpha Mart'"); // id 10
    m_page->hide();
    m_page->show();
    clickHeader("tableCustomers", 0);
    if (customers->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
        clickHeader("tableCustomers", 0);
    // Sorted as text, 10 would stand between 1 and 3. Alpha Mart had id 2 and was moved to 10 to
    // make that difference visible.
    QCOMPARE(column("tableCustomers", 0), QStringList({"1", "3", "8", "10"}));
}

void OutstandingReportTest::suppliersOnlyGiveANegativeNet()
{
    ledgerSupplier(*m_db, "Big Mill", 4300.0);
    ledgerSupplier(*m_db, "Small Shop", 9.99);
    showPage();
    // With nothing receivable the net is 0 - 4309.99, and the minus sign follows the currency sign
    // and the space.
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
    // The first load has to succeed, so that the checks after the close show the old row, total
    // and count being cleared and not merely never filled.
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

// The dues report's indexes, as the book declares them.
void makeDuesIndexes()
{
    // Needs the test's database to be open already. The tests that drop an index call this first,
    // so that there is one to drop.
    createCoreIndexes(appDatabase());
}

// A dues list as cell objects showed it: the cells made at each load,
// sorting stably from the order shown, a load sorted by the header's column.
class CellList
{
public:
    // Copies the header texts of the shown model. The indicator is set to -1 before sorting is
    // enabled because enabling it sorts at once by the indicator's column, and the loaded order
    // must stay as it is until a test sorts.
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
        // With sorting on, setting a cell in the sorted column can move its row at once, and the
        // remaining cells of that party would then go into another row.
        m_table.setSortingEnabled(false);
        m_table.setRowCount(0);
        QFont dueFont(QStringLiteral("Segoe UI"));
        dueFont.setBold(true);
        m_table.setRowCount(int(parties.size()));
        for (int r = 0; r < parties.size(); ++r) {
            const OutstandingParty &p = parties.at(r);
            // The table owns the items it is given and deletes them when the row count goes back
            // to 0 at the next load.
            auto *id = new SortableItem(QString::number(p.id), p.id);
            id->setTextAlignment(Qt::AlignCenter);
            m_table.setItem(r, 0, id);
            m_table.setItem(r, 1, new QTableWidgetItem(p.name));
            auto *phone = new QTableWidgetItem(p.phone);
            phone->setTextAlignment(Qt::AlignCenter);
            m_table.setItem(r, 2, phone);
            // The text is rounded to two decimals while the number handed over beside it is not,
            // so the order need not depend on the text.
            auto *due = new SortableItem(QString::number(rupeesOf(p.due), 'f', 2), rupeesOf(p.due));
            due->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            due->setForeground(QColor(QStringLiteral("#d92d20")));
            due->setFont(dueFont);
            m_table.setItem(r, 3, due);
        }
        // Enabling sorting sorts at once by the header's column and order. After a sort by phone,
        // a second load therefore comes out by phone again, with equal phones in the order of the
        // given parties.
        m_table.setSortingEnabled(true);
    }
    const QAbstractItemModel *model() const { return m_table.model(); }
    // The sort is stable and starts from the present order, so sorting by name and then by due
    // leaves equal dues in name order. The page's list has to give the same result.
    void sortByColumn(int column, Qt::SortOrder order) { m_table.sortByColumn(column, order); }

private:
    QTableWidget m_table;
};

} // namespace

// Steps: "cA" / "cD" sort the customers' column c ascending / descending,
// "sA" / "sD" the suppliers' due, "R" reloads after the dues change.
void OutstandingReportTest::listsSortAsTheCellListsDid_data()
{
    // One more step, "S", reads a further page of the customers' list, as scrolling would. Steps
    // run from left to right on both the page and the reference.
    QTest::addColumn<QStringList>("steps");
    // More customers than the first rows the list shows, dues and names alike.
    QTest::addColumn<int>("fillers");
    // Run on the book before it is shown.
    QTest::addColumn<QString>("change");
    // The customers' list holds only its first rows after the steps.
    QTest::addColumn<bool>("paged");
    // Without fillers the list has 11 customers, few enough to be read at once, so none of these
    // rows expects paging.
    QTest::newRow("as read") << QStringList() << 0 << QString() << false;
    QTest::newRow("due ascending") << QStringList{"3A"} << 0 << QString() << false;
    QTest::newRow("name, then due descending") << QStringList{"1A", "3D"} << 0 << QString() << false;
    QTest::newRow("phone descending, then name") << QStringList{"2D", "1A"} << 0 << QString() << false;
    QTest::newRow("id descending, then phone, reloaded") << QStringList{"0D", "2A", "R"} << 0 << QString() << false;
    QTest::newRow("suppliers by due, reloaded, customers by name descending")
        << QStringList{"sA", "R", "1D"} << 0 << QString() << false;
    QTest::newRow("long list as read") << QStringList() << 600 << QString() << true;
    // Four columns in two orders give eight rows, named from "long list by 0A" to "long list by
    // 3D".
    for (int column = 0; column < 4; ++column) {
        for (const char *order : {"A", "D"}) {
            const QString step = QString::number(column) + QLatin1String(order);
            QTest::addRow("long list by %s", qPrintable(step)) << QStringList{step} << 600 << QString() << true;
        }
    }
    QTest::newRow("long list by name, then due descending") << QStringList{"1A", "3D"} << 600 << QString() << true;
    QTest::newRow("long list by due, then phone") << QStringList{"3A", "2A"} << 600 << QString() << true;
    QTest::newRow("long list by phone, name, then due")
        << QStringList{"2D", "1D", "3A"} << 600 << QString() << true;
    QTest::newRow("long list by due, id, then name") << QStringList{"3D", "0A", "1A"} << 600 << QString() << true;
    QTest::newRow("long list by phone descending, reloaded") << QStringList{"2D", "R"} << 600 << QString() << true;
    QTest::newRow("long list by due, reloaded, then by name")
        << QStringList{"3A", "R", "1D"} << 600 << QString() << true;
    QTest::newRow("long list reloaded, then by id") << QStringList{"R", "0A"} << 600 << QString() << true;
    QTest::newRow("long list by name, scrolled, then by due")
        << QStringList{"1A", "S", "3A"} << 600 << QString() << true;
    // The database cannot order the column as the list does, or not from
    // an index, or the first rows' last value runs on past another page:
    // read whole and sorted as before.
    const QString accented = "UPDATE customers SET name = 'Zoë Stores' WHERE name = 'Zeta Stores'";
    QTest::newRow("a name not plain ASCII, by name") << QStringList{"1A"} << 600 << accented << false;
    QTest::newRow("a name not plain ASCII, by due, then name") << QStringList{"3A", "1D"} << 600 << accented << false;
    // The same accented name does no harm when the sort is by due alone, so this list is still
    // read by pages.
    QTest::newRow("a name not plain ASCII, by due") << QStringList{"3A"} << 600 << accented << true;
    QTest::newRow("a name of tabs, by name")
        << QStringList{"1D"} << 600 << "UPDATE customers SET name = char(9) || name || char(9) WHERE id = 20" << false;
    // The test splits the text at "; " and runs each statement by itself, so the separator has to
    // be a semicolon and one space.
    QTest::newRow("no index of the names, by name")
        << QStringList{"1D"} << 600 << "DROP INDEX idx_customers_list_name; DROP INDEX idx_customers_list_name_newest"
        << false;
    QTest::newRow("no index of the phones, by phone")
        << QStringList{"2D"} << 600 << "DROP INDEX idx_customers_due_phone" << false;
    // Of the 611 customers 410 then have no phone and 201 have one. Ascending, the numbers come
    // before "Not available", so the first 256 rows end inside the blank run, which goes on to the
    // end, past row 512, and the list is read whole.
    QTest::newRow("most phones blank, by phone")
        << QStringList{"2A"} << 600 << "UPDATE customers SET phone = NULL WHERE id % 3 > 0" << false;
    QTest::newRow("nearly every phone blank, by phone descending")
        << QStringList{"2D"} << 600 << "UPDATE customers SET phone = '  ' WHERE id <= 600" << false;
    // Less than a page past the first rows: read with them.
    QTest::newRow("most phones blank, by phone descending")
        << QStringList{"2D"} << 600 << "UPDATE customers SET phone = '  ' WHERE id % 3 > 0" << true;
}

void OutstandingReportTest::listsSortAsTheCellListsDid()
{
    QFETCH(QStringList, steps);
    QFETCH(int, fillers);
    QFETCH(QString, change);
    QFETCH(bool, paged);
    makeDuesIndexes();
    // Ties in every column: equal dues, equal names and phones, names in
    // both letter cases, ids past 9.
    m_db->exec("BEGIN");
    // The remainders create ties on purpose: 40 name numbers, five dues from 75 to 375 and seven
    // phones. Every third name begins with a small letter.
    for (int i = 0; i < fillers; ++i)
        ledgerCustomer(*m_db, QString(i % 3 ? "Kirana %1" : "kirana %1").arg(i % 40), 75.0 * (i % 5 + 1),
                       QStringLiteral("9%1").arg(i % 7));
    m_db->exec("COMMIT");
    ledgerCustomer(*m_db, "Zeta Stores", 820.40, "98111 22334");
    ledgerCustomer(*m_db, "Alpha Mart", 75.00);
    ledgerCustomer(*m_db, "alpha mart", 820.40, "98111 22334");
    ledgerCustomer(*m_db, "Alpha Mart", 75.00, "70000 00001");
    ledgerCustomer(*m_db, "", 300.0);
    // Two names and three dues, all without a phone. With the five customers above they make the
    // 11 that the row counts below add to the fillers.
    for (int i = 0; i < 6; ++i)
        ledgerCustomer(*m_db, QStringLiteral("Kirana %1").arg(i % 2), 100.0 * (i % 3 + 1));
    ledgerSupplier(*m_db, "Big Mill", 4300.0);
    ledgerSupplier(*m_db, "Small Shop", 9.99);
    ledgerSupplier(*m_db, "Big Mill", 9.99);
    // An empty change gives no parts, so nothing is run. The change comes after the indexes and
    // the parties, as it may drop the one or edit the other.
    for (const QString &statement : change.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        QVERIFY(m_db->exec(statement));

    showPage();
    QTableView *customers = w<QTableView>("tableCustomers");
    QTableView *suppliers = w<QTableView>("tableSuppliers");
    // The reference is filled in the report's own order before any step, so both sides start alike
    // and every later sort begins from the same ties.
    CellList customersBefore(customers->model());
    CellList suppliersBefore(suppliers->model());
    OutstandingDues dues = loadOutstandingDues();
    customersBefore.load(dues.customers.parties);
    suppliersBefore.load(dues.suppliers.parties);
    for (const QString &step : steps) {
        if (step == "R") {
            // Gives these customers the same due as others at 75, so the reload has new ties to
            // order. Both sides read the changed book: the page by hide and show, the reference by
            // a new whole read.
            m_db->exec("UPDATE customers SET opening_balance = 75 WHERE name = 'Kirana 1'");
            m_db->exec("UPDATE suppliers SET opening_bal = 9.99 WHERE name = 'Small Shop'");
            m_page->hide();
            m_page->show();
            dues = loadOutstandingDues();
            customersBefore.load(dues.customers.parties);
            suppliersBefore.load(dues.suppliers.parties);
            continue;
        }
        if (step == "S") {
            // Scrolled past the first rows: a sort reads as many again.
            customers->model()->fetchMore({});
            // A page is 256 rows, so the first page and one more give at least 512.
            QVERIFY(customers->model()->rowCount() >= 2 * 256);
            continue;
        }
        const Qt::SortOrder order = step.endsWith('A') ? Qt::AscendingOrder : Qt::DescendingOrder;
        // Case matters here: the small "s" means the suppliers' list, while the capital "S" step
        // has been dealt with above.
        if (step.startsWith('s')) {
            suppliers->sortByColumn(3, order);
            suppliersBefore.sortByColumn(3, order);
        } else {
            // The first character is the column and the last the order, so "3D" sorts column 3
            // descending.
            customers->sortByColumn(step.left(1).toInt(), order);
            customersBefore.sortByColumn(step.left(1).toInt(), order);
        }
    }

    // Has to be checked before readToEnd(), which would bring every list up to its full count.
    // With 600 fillers the full count is 611.
    QCOMPARE(customers->model()->rowCount() < 11 + fillers, paged);
    readToEnd("tableCustomers");
    QCOMPARE(customers->model()->rowCount(), 11 + fillers);
    const std::pair<const QAbstractItemModel *, const QAbstractItemModel *> lists[] = {
        {customers->model(), customersBefore.model()}, {suppliers->model(), suppliersBefore.model()}};
    for (const auto &[shown, before] : lists) {
        // Comes before the cells, so that each row index below exists on both sides.
        QCOMPARE(shown->rowCount(), before->rowCount());
        for (int r = 0; r < shown->rowCount(); ++r) {
            for (int c = 0; c < 4; ++c)
                QCOMPARE(cellLook(shown->index(r, c)), cellLook(before->index(r, c)));
        }
    }
}

// A long list shows its first rows and reads on as it is scrolled, when the
// database gives them in the report's order from its index; every cell,
// total, count and the status are as the whole read gives them, either way.
void OutstandingReportTest::longListsShowAsTheWholeRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("customersPaged");
    QTest::addColumn<bool>("suppliersPaged");
    QTest::newRow("whole paise") << QString() << true << true;
    // The three additions come to 0.012 together, more than a paisa, so a total summed from the
    // raw balances can differ from one summed from the parties' own dues.
    QTest::newRow("dues of fractions of a paisa")
        << "UPDATE customers SET opening_balance = opening_balance + 0.004 WHERE id <= 3" << true << true;
    QTest::newRow("a due below half a paisa")
        << "UPDATE customers SET opening_balance = 0.0049 WHERE id = 7" << true << true;
    QTest::newRow("dues of text")
        << "UPDATE customers SET opening_balance = ' 12.345 ' WHERE id = 7; "
           "UPDATE customers SET opening_balance = 'unpaid' WHERE id = 8" << true << true;
    QTest::newRow("a supplier due of half a paisa")
        << "UPDATE suppliers SET opening_bal = 9.995 WHERE id = 1" << true << true;
    // Dropping one list's index must send only that list to the whole read; the other stays paged.
    QTest::newRow("no index in the customers' order") << "DROP INDEX idx_customers_due_order" << false << true;
    QTest::newRow("no index in the suppliers' order") << "DROP INDEX idx_suppliers_due_order" << true << false;
}

void OutstandingReportTest::longListsShowAsTheWholeRead()
{
    QFETCH(QString, change);
    QFETCH(bool, customersPaged);
    QFETCH(bool, suppliersPaged);
    // Dues and names alike (in both letter cases) far down the list.
    m_db->exec("BEGIN");
    // Seven dues from 10.25 to 71.75 over 600 customers put long runs of equal dues across the
    // page borders, where a row could be lost or shown twice if ties were ordered loosely.
    for (int i = 0; i < 600; ++i)
        ledgerCustomer(*m_db, QString(i % 3 ? "Party %1" : "party %1").arg(i % 50), 10.25 * (i % 7 + 1),
                       QStringLiteral("98%1").arg(i));
    // The added 0.05 keeps the due above zero where i % 9 is 0, so all 300 suppliers start out
    // owed, more than one page of 256.
    for (int i = 0; i < 300; ++i)
        ledgerSupplier(*m_db, QString(i % 2 ? "Mill %1" : "mill %1").arg(i % 20), 4.5 * (i % 9) + 0.05);
    m_db->exec("COMMIT");
    const QStringList statements = change.split(QStringLiteral("; "), Qt::SkipEmptyParts);
    // Edits to balances go in before the whole read so that it includes them. The DROP statements
    // wait, because their indexes are made only after it.
    for (const QString &statement : statements) {
        if (!statement.startsWith(QLatin1String("DROP")))
            QVERIFY(m_db->exec(statement));
    }
    // The lists as a book without the indexes gave them (each sorted whole).
    const OutstandingDues whole = loadOutstandingDues();
    makeDuesIndexes();
    for (const QString &statement : statements) {
        if (statement.startsWith(QLatin1String("DROP")))
            QVERIFY(m_db->exec(statement));
    }
    // The expected totals add the due of each party in the whole read, so a party that an edit
    // removes from the list is missing from the total and the count as well.
    qint64 receivables = 0;
    for (const OutstandingParty &p : whole.customers.parties)
        receivables += p.due;
    qint64 payables = 0;
    for (const OutstandingParty &p : whole.suppliers.parties)
        payables += p.due;

    showPage();
    // The lists are compared while only partly read, and the totals, counts and status below must
    // cover all parties even so.
    QCOMPARE(rowCount("tableCustomers") < whole.customers.parties.size(), customersPaged);
    QCOMPARE(rowCount("tableSuppliers") < whole.suppliers.parties.size(), suppliersPaged);
    QCOMPARE(text("lblTotalReceivables"), formatRupees(rupeesOf(receivables)));
    QCOMPARE(text("lblTotalPayables"), formatRupees(rupeesOf(payables)));
    QCOMPARE(text("lblNetOutstanding"), formatRupees(rupeesOf(receivables - payables)));
    QCOMPARE(text("lblCustomerCount"), QString::number(whole.customers.parties.size()));
    QCOMPARE(text("lblSupplierCount"), QString::number(whole.suppliers.parties.size()));
    QCOMPARE(text("lblStatus"), QStringLiteral("Outstanding refreshed • %1 customer due(s) • %2 supplier payable(s)")
                                    .arg(whole.customers.parties.size())
                                    .arg(whole.suppliers.parties.size()));

    readToEnd("tableCustomers");
    readToEnd("tableSuppliers");
    const std::pair<const char *, QList<OutstandingParty>> lists[] = {{"tableCustomers", whole.customers.parties},
                                                                     {"tableSuppliers", whole.suppliers.parties}};
    for (const auto &[table, parties] : lists) {
        const QAbstractItemModel *shown = w<QTableView>(table)->model();
        // A new reference without a sort column keeps the parties in the order given, which is the
        // report's order.
        CellList before(shown);
        before.load(parties);
        QCOMPARE(shown->rowCount(), before.model()->rowCount());
        for (int r = 0; r < shown->rowCount(); ++r) {
            for (int c = 0; c < 4; ++c)
                QCOMPARE(cellLook(shown->index(r, c)), cellLook(before.model()->index(r, c)));
        }
    }
}

void OutstandingReportTest::laterVisitKeepsTheListScrolledPastItsFirstRows()
{
    makeDuesIndexes();
    m_db->exec("BEGIN");
    for (int i = 0; i < 900; ++i)
        ledgerCustomer(*m_db, QStringLiteral("Party %1").arg(i), 100.0 + i);
    m_db->exec("COMMIT");
    // Made here and not by showPage(), so that its size is set before it is first shown;
    // showPage() then uses this page.
    m_page = std::make_unique<OutstandingReport>();
    m_page->resize(1200, 800);
    showPage();
    QTableView *customers = w<QTableView>("tableCustomers");
    QVERIFY(rowCount("tableCustomers") < 900);
    // Scrolled to the end twice: three pages read, far below the first.
    for (int i = 0; i < 2; ++i) {
        // Goes to the end of the rows read so far; the events processed next let the view read on,
        // so each round moves the end further down.
        customers->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QVERIFY(rowCount("tableCustomers") > 600);
    // The dues are all different and the highest comes first, so row 600 is "Party 299". The row
    // must have been read already, which the check above makes sure of.
    customers->scrollTo(customers->model()->index(600, 0), QAbstractItemView::PositionAtTop);
    const int scrolled = customers->verticalScrollBar()->value();
    const QString top = customers->model()->index(customers->rowAt(0), 1).data().toString();
    // Without a position far down, the comparison after the second visit would also hold for a
    // list that had gone back to its top.
    QVERIFY(scrolled > 500);

    m_page->hide();
    m_page->show();
    // Hiding the page drops its rows, so the new visit has to read well past the first page before
    // the old position can be set again.
    QCOMPARE(customers->verticalScrollBar()->value(), scrolled);
    QCOMPARE(customers->model()->index(customers->rowAt(0), 1).data().toString(), top);
}

// A sort read by pages keeps the picked party picked and current, reading
// on until its row is read.
void OutstandingReportTest::pickedPartyStaysPickedThroughASortReadByPages()
{
    makeDuesIndexes();
    m_db->exec("BEGIN");
    // The number is padded to three digits so that the order by name follows the numbers;
    // unpadded, "Party 10" would come before "Party 2".
    for (int i = 0; i < 900; ++i)
        ledgerCustomer(*m_db, QStringLiteral("Party %1").arg(i, 3, 10, QLatin1Char('0')), 100.0 + i);
    m_db->exec("COMMIT");
    showPage();
    QTableView *customers = w<QTableView>("tableCustomers");
    QAbstractItemModel *model = customers->model();
    // Highest due first: "Party 599" is read at row 300, by name at row 599.
    customers->model()->fetchMore({});
    // Row r holds "Party" 899 - r, so row 300 is 599. It lies beyond the first 256 rows, hence the
    // page read just before.
    const QModelIndex picked = model->index(300, 1);
    QCOMPARE(picked.data().toString(), QStringLiteral("Party 599"));
    // Selects the whole row, since selectedRows() below returns only rows that are selected in
    // every column.
    customers->selectionModel()->setCurrentIndex(picked, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    customers->sortByColumn(1, Qt::AscendingOrder);
    // Row 599 lies in the third page of 256, so reading stops near 768 rows: enough to reach the
    // party, yet short of all 900.
    QVERIFY(model->rowCount() > 599);
    QVERIFY(model->rowCount() < 900);
    QCOMPARE(customers->currentIndex().row(), 599);
    QCOMPARE(customers->currentIndex().data().toString(), QStringLiteral("Party 599"));
    // Exactly one row may be selected, so the old row 300 must not stay selected beside the
    // party's new one.
    const QModelIndexList selected = customers->selectionModel()->selectedRows(1);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), QStringLiteral("Party 599"));
}

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(OutstandingReportTest)
#include "tst_outstandingreport.moc"
