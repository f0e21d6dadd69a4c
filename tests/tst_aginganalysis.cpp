/*
 * Ages unpaid credit sales and compares the outcome with figures worked out by hand, in paise from
 * loadAgingReport or as text from the page's table and cards. A test writes customers, sales and
 * receipts through the ledger helpers, dated back from one fixed day, and then shows the page,
 * which reads the books at that moment. Later changes appear after a click on Refresh or after
 * hiding and showing the page. Two tests check against a second way to the same result: a table of
 * cell objects for looks and sorting, and a load without the index for the order of dues.
 */
#include "ledgerfixture.h"
#include "support/viewcells.h"
#include "app/startup.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/sortableitem.h"
#include "payments/aginganalysis.h"
#include "payments/agingreport.h"
#include "payments/outstandingdues.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Days old and amount of each credit sale.
using AgedSales = QList<QPair<int, double>>;

// The aging of receivables with the clock on 30 June 2026: receipts settle
// the oldest credit sales first, the buckets are scaled to the balance, and
// the page shows the register, the cards and the customer to chase first.
class AgingAnalysisTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well, so rows of one test do not see each other's customers.
    void init();
    void cleanup();

    void fourCustomersAgedAndScaled();
    void bucketEdges_data();
    void bucketEdges();
    void onlyCreditSalesAreAged();
    void receiptsWithoutTheirColumnSettleNothing();
    void onlyDatesStoredAsYearMonthDayCount_data();
    void onlyDatesStoredAsYearMonthDayCount();
    void registerCellsAndSorting();
    void registerSortsAsTheCellListDid_data();
    void registerSortsAsTheCellListDid();
    void emptyBookAndClosedConnection();
    void settlementOfEveryCustomer();
    void anotherProgramsChangeShownAtTheNextLoad();
    void bucketsScaledToWholePaise_data();
    void bucketsScaledToWholePaise();
    void dueOrderKeepsItsTies();

private:
    // Needs showPage() first, as there is no page before it. The name must be the widget's object
    // name and T its type, otherwise the result is null.
    template<typename T> T *w(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QString text(const char *label) const { return w<QLabel>(label)->text(); }
    // Reads through the view's own model, so r counts in the order now shown and changes its
    // customer after a sort.
    QStringList row(int r) const
    {
        QStringList out;
        const QAbstractItemModel *m = w<QTableView>("tableAging")->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(r, c).data().toString();
        return out;
    }
    QVariant cell(int r, int c, int role) const
    {
        return w<QTableView>("tableAging")->model()->index(r, c).data(role);
    }
    int rowCount() const { return w<QTableView>("tableAging")->model()->rowCount(); }
    // The page is made at the first call, after the test has filled the books. Further calls show
    // the same page again.
    void showPage()
    {
        if (!m_page)
            m_page = std::make_unique<AgingAnalysis>();
        m_page->show();
    }
    // A negative number gives a later day: daysAgo(-1) is 2026-07-01, while daysAgo(120) is
    // 2026-03-02.
    static QString daysAgo(int days) { return kToday.addDays(-days).toString("yyyy-MM-dd"); }
    void fixture();
    void settlementFixture();

    static const QDate kToday;
    std::unique_ptr<TestDatabase> m_db;
    // Declared after the database, so it would also be destroyed before it.
    std::unique_ptr<AgingAnalysis> m_page;
};

// Rows, clock and direct calls of loadAgingReport share this day; the page takes it from the
// clock, so its ages agree with theirs.
const QDate AgingAnalysisTest::kToday(2026, 6, 30);

void AgingAnalysisTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    Clock::setNow(QDateTime(kToday, QTime(11, 0)));
}

void AgingAnalysisTest::cleanup()
{
    // The page goes first, while the connection it reads from is still open.
    m_page.reset();
    Clock::reset();
    m_db.reset();
}

void AgingAnalysisTest::fixture()
{
    // A: 700.00 (120 days) and 600.00 (45 days), a receipt of 500.00 (30 days)
    // settles 500.00 of the older sale: 200.00 and 600.00 unpaid, scaled to 1,000.00.
    const int a = ledgerCustomer(*m_db, "Anand Stores", 1000.0);
    // Both sales are older than the receipt, so the age decides: the 120-day sale takes all
    // 500.00. Of the 800.00 left, 200.00 is a quarter and 600.00 three quarters, which gives
    // 250.00 and 750.00 of the balance of 1,000.00.
    ledgerSale(*m_db, a, daysAgo(120), 700.0);
    ledgerSale(*m_db, a, daysAgo(45), 600.0);
    ledgerReceipt(*m_db, a, daysAgo(30), 500.0);
    // B: one sale 61 days old.
    const int b = ledgerCustomer(*m_db, "Bharat Kirana", 320.0);
    ledgerSale(*m_db, b, daysAgo(61), 320.0);
    // C: a balance from the master, no credit sale.
    ledgerCustomer(*m_db, "Chetan", 450.0);
    // D: a receipt 80 days old cannot settle a sale 20 days old.
    const int d = ledgerCustomer(*m_db, "Deepak", 260.0);
    ledgerReceipt(*m_db, d, daysAgo(80), 100.0);
    ledgerSale(*m_db, d, daysAgo(20), 260.0);
}

// Chetan has no unpaid sale to age, so his whole balance stands under 0 - 30 days.
void AgingAnalysisTest::fourCustomersAgedAndScaled()
{
    fixture();
    showPage();
    QTableView *table = w<QTableView>("tableAging");
    QCOMPARE(rowCount(), 4);
    // Highest balance first, as computed; no sort indicator until a click.
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(row(0), QStringList({"Anand Stores", "1000.00", "-", "750.00", "-", "250.00"}));
    QCOMPARE(row(1), QStringList({"Chetan", "450.00", "450.00", "-", "-", "-"}));
    QCOMPARE(row(2), QStringList({"Bharat Kirana", "320.00", "-", "-", "320.00", "-"}));
    QCOMPARE(row(3), QStringList({"Deepak", "260.00", "260.00", "-", "-", "-"}));

    // 1000.00 + 450.00 + 320.00 + 260.00. The warning card adds 750.00 and 320.00, the critical
    // card has Anand's 250.00 alone.
    QCOMPARE(text("lblTotalOutstanding"), QStringLiteral("₹ 2030.00"));
    QCOMPARE(text("lblWarningAmt"), QStringLiteral("₹ 1070.00")); // 31 - 90 days only
    QCOMPARE(text("lblCriticalAmt"), QStringLiteral("₹ 250.00"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("4"));
    QCOMPARE(text("lblOldestCustomer"), QStringLiteral("Anand Stores"));
    QCOMPARE(text("lblOldestBucket"), QStringLiteral("90+ Days exposure • ₹ 250.00"));
    QCOMPARE(text("lblStatus"),
             QStringLiteral("Aging report refreshed • 4 customer account(s) with outstanding balance"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#2463d4;"));

    // Refresh recomputes from the books.
    m_db->exec("UPDATE customers SET opening_balance = 0 WHERE name = 'Chetan'");
    // Without a balance Chetan leaves the list: 2030.00 - 450.00 = 1580.00.
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(rowCount(), 3);
    QCOMPARE(text("lblTotalOutstanding"), QStringLiteral("₹ 1580.00"));
}

// The upper limit belongs to the younger bucket: day 30 is still 0 - 30, day 31 is the next. A
// sale dated tomorrow has an age of -1 and counts as new.
void AgingAnalysisTest::bucketEdges_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("bucket");
    QTest::newRow("30") << 30 << int(Aging0To30);
    QTest::newRow("31") << 31 << int(Aging31To60);
    QTest::newRow("60") << 60 << int(Aging31To60);
    QTest::newRow("61") << 61 << int(Aging61To90);
    QTest::newRow("90") << 90 << int(Aging61To90);
    QTest::newRow("91") << 91 << int(AgingOver90);
    QTest::newRow("tomorrow") << -1 << int(Aging0To30);
}

void AgingAnalysisTest::bucketEdges()
{
    QFETCH(int, days);
    QFETCH(int, bucket);
    const int c = ledgerCustomer(*m_db, "Edge", 500.0);
    // The one sale equals the balance, so nothing is scaled and 500.00 arrives as 50000 paise in a
    // single bucket.
    ledgerSale(*m_db, c, daysAgo(days), 500.0);
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.customers.size(), 1);
    // The other buckets are checked for 0 too, so an amount counted twice would show.
    for (int b = 0; b < AgingBucketCount; ++b)
        QCOMPARE(report.customers.first().buckets[b], qint64(b == bucket ? 50000 : 0));
}

void AgingAnalysisTest::onlyCreditSalesAreAged()
{
    const int c = ledgerCustomer(*m_db, "Mixed", 300.0);
    ledgerSale(*m_db, c, daysAgo(100), 1000.0, "Cash");
    ledgerSale(*m_db, c, daysAgo(100), 800.0, "Bank / UPI / Online");
    // The payment method is matched without regard to letter case. Had the cash or online sale
    // counted, part of the 300.00 would have moved to the 90+ bucket.
    ledgerSale(*m_db, c, daysAgo(40), 300.0, "credit (udhaar)");
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.customers.size(), 1);
    QCOMPARE(report.customers.first().buckets[Aging31To60], qint64(30000));
    QCOMPARE(report.customers.first().buckets[AgingOver90], qint64(0));
    // No customer has anything over 90 days, so there is nobody to chase first.
    QCOMPARE(report.priorityName, QStringLiteral("None"));
}

void AgingAnalysisTest::receiptsWithoutTheirColumnSettleNothing()
{
    // The case rests on this table lacking customer_id, so that is confirmed before a row is
    // written.
    QVERIFY(!m_db->columns("payment_records").contains("customer_id"));
    const int c = ledgerCustomer(*m_db, "Old File", 250.0);
    ledgerSale(*m_db, c, daysAgo(100), 400.0);
    ledgerSale(*m_db, c, daysAgo(10), 100.0);
    // The receipt names its customer by party_id and is not applied. Applied, it would leave
    // 150.00 and 100.00 unpaid instead of 400.00 and 100.00, and so other buckets than the ones
    // below, which are half of each sale.
    m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount) VALUES (?, ?, 'Customer', 250)",
               {daysAgo(5), c});
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.status, AgingReport::Loaded);
    const AgingCustomer &a = report.customers.first();
    // 400.00 and 100.00 stay unpaid, scaled to the balance of 250.00.
    QCOMPARE(a.buckets[AgingOver90], qint64(20000));
    QCOMPARE(a.buckets[Aging0To30], qint64(5000));
    QCOMPARE(a.buckets[Aging0To30] + a.buckets[Aging31To60] + a.buckets[Aging61To90] + a.buckets[AgingOver90],
             qint64(25000));
}

void AgingAnalysisTest::onlyDatesStoredAsYearMonthDayCount_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-8 book") << "UTF-8";
    QTest::newRow("UTF-16 book") << "UTF-16le";
}

void AgingAnalysisTest::onlyDatesStoredAsYearMonthDayCount()
{
    QFETCH(QString, encoding);
    // A book in that encoding: it is fixed before the first table is made.
    m_db.reset();
    // The old database was let go before this line because assignment alone would build the new
    // one while the old still held the default connection. It is made without tables, as SQLite
    // ignores a change of encoding once the database has content.
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA encoding = '%1'").arg(encoding)));
    createCoreTables(m_db->db());
    createCoreIndexes(m_db->db());
    // Confirms that the encoding took effect; otherwise both data rows would test the same kind of
    // book.
    QCOMPARE(m_db->scalar("PRAGMA encoding").toString(), encoding);

    const int c = ledgerCustomer(*m_db, "Farida", 600.0);
    ledgerSale(*m_db, c, daysAgo(100), 100.0);
    ledgerSale(*m_db, c, daysAgo(10), 200.0);
    ledgerReceipt(*m_db, c, daysAgo(50), 50.0);
    // Other forms are not read: a sale or receipt dated so counts nowhere.
    const QDate day = kToday.addDays(-40);
    // The day is 2026-05-21, 40 days back, written without leading zeros, with slashes, with a
    // time and in Devanagari digits; 2026-02-30 has the right shape but is no date. A sale of
    // 5000.00 read by mistake would swamp the buckets, and a receipt would settle the 100-day
    // sale.
    for (const QString &odd : {day.toString("yyyy-M-d"), day.toString("dd/MM/yyyy"), QStringLiteral("2026-02-30"),
                               day.toString("yyyy-MM-dd") + QStringLiteral(" 10:00"), QStringLiteral("२०२६-०५-२१")}) {
        ledgerSale(*m_db, c, odd, 5000.0);
        ledgerReceipt(*m_db, c, odd, 5000.0);
    }
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.customers.size(), 1);
    const AgingCustomer &a = report.customers.first();
    // 50.00 of the older sale and the later 200.00 unpaid, scaled to 600.00.
    QCOMPARE(a.buckets[AgingOver90], qint64(12000));
    // 50.00 + 200.00 = 250.00 unpaid against 600.00 is a factor of 2.4: 120.00 and 480.00.
    QCOMPARE(a.buckets[Aging0To30], qint64(48000));
    QCOMPARE(a.buckets[Aging31To60], qint64(0));
    QCOMPARE(a.buckets[Aging61To90], qint64(0));
}

void AgingAnalysisTest::registerCellsAndSorting()
{
    fixture();
    showPage();
    QTableView *table = w<QTableView>("tableAging");
    // The balance and the 90+ cell are bold, also when it shows "-".
    QVERIFY(cell(1, 1, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(cell(1, 5, Qt::DisplayRole).toString(), QStringLiteral("-"));
    QVERIFY(cell(1, 5, Qt::FontRole).value<QFont>().bold());
    QVERIFY(!cell(1, 2, Qt::FontRole).value<QFont>().bold());
    // The colour follows the column, not the size of the amount: red for 90+, orange for 31 - 60,
    // green for 0 - 30 and a deeper orange for 61 - 90.
    QCOMPARE(cell(0, 5, Qt::ForegroundRole).value<QBrush>().color(), QColor("#d92d20"));
    QCOMPARE(cell(0, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor("#c65d08"));
    QCOMPARE(cell(1, 2, Qt::ForegroundRole).value<QBrush>().color(), QColor("#07883b"));
    QCOMPARE(cell(2, 4, Qt::ForegroundRole).value<QBrush>().color(), QColor("#ea580c"));

    // Sorted by "90+ Days" by value, "-" as 0; descending puts 250.00 first.
    table->sortByColumn(5, Qt::DescendingOrder);
    QCOMPARE(row(0).first(), QStringLiteral("Anand Stores"));
    table->sortByColumn(5, Qt::AscendingOrder);
    // Anand alone has an amount here, so the three "-" rows, sorted as 0, stand above it.
    QCOMPARE(row(3).first(), QStringLiteral("Anand Stores"));
    // By the balance, by value: 260.00 < 320.00 < 450.00 < 1000.00.
    table->sortByColumn(1, Qt::AscendingOrder);
    // Compared as text, "1000.00" would come before "260.00", so this fails if the sort reads the
    // cell's words.
    QCOMPARE(row(0).at(1), QStringLiteral("260.00"));
    QCOMPARE(row(3).at(1), QStringLiteral("1000.00"));
    // A reload keeps that column.
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(row(0).at(1), QStringLiteral("260.00"));
    QCOMPARE(row(3).at(1), QStringLiteral("1000.00"));
    // A hidden page holds no rows; the show reads them in the same order.
    m_page->hide();
    QCOMPARE(rowCount(), 0);
    m_page->show();
    QCOMPARE(rowCount(), 4);
    QCOMPARE(row(0).at(1), QStringLiteral("260.00"));
    QCOMPARE(row(3).at(1), QStringLiteral("1000.00"));
}

namespace {

// The register as a list of cell objects showed it: the cells made at each
// load, sorting stably from the order shown, a load sorted by the header's
// column.
class CellList
{
public:
    CellList()
    {
        m_table.setColumnCount(6);
        m_table.setHorizontalHeaderLabels({"Customer / Party Name", "Total Net Owed (₹)", "0 - 30 Days",
                                           "31 - 60 Days", "61 - 90 Days", "90+ Days"});
        // Enabling sorting sorts at once by the header's column. Section -1 means no column, so
        // the rows stay as loaded until a sort is asked for.
        m_table.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_table.setSortingEnabled(true);
    }
    void load(const AgingReport &report)
    {
        static const char *const colours[] = {"#172033", "#07883b", "#c65d08", "#ea580c", "#d92d20"};
        // With sorting on, a cell set in the sorted column can move its row at once, and the
        // remaining cells of r would land in another customer's row.
        m_table.setSortingEnabled(false);
        // Dropping the old rows makes the new ones start in the report's order, which decides ties
        // when sorting is enabled again below.
        m_table.setRowCount(0);
        m_table.setRowCount(int(report.customers.size()));
        for (int r = 0; r < report.customers.size(); ++r) {
            const AgingCustomer &c = report.customers.at(r);
            m_table.setItem(r, 0, new QTableWidgetItem(c.name));
            for (int col = 1; col < 6; ++col) {
                // Column 1 is the balance and columns 2 to 5 are buckets 0 to 3, hence col - 2.
                // The report holds paise, the cell shows rupees.
                const double amount = rupeesOf(col == 1 ? c.balance : c.buckets[col - 2]);
                const bool shown = amount > 0.000001;
                // The second argument is the value the cell sorts by, so "-" takes its place as 0
                // and not as text.
                auto *item = new SortableItem(shown ? QString::number(amount, 'f', 2) : QStringLiteral("-"),
                                              shown ? amount : 0.0);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (col == 1 || col == 5) {
                    // Starts from the font of a plain cell, so that the weight is all that differs
                    // when fonts are compared.
                    QFont bold = QTableWidgetItem().font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
                // A "-" cell gets no colour, and cellLook reports it as an empty string.
                if (shown)
                    item->setForeground(QColor(colours[col - 1]));
                // The table takes ownership of the item and deletes it when its row goes.
                m_table.setItem(r, col, item);
            }
        }
        // Sorts straight away by the column the header still points to, so a reload keeps the
        // chosen order.
        m_table.setSortingEnabled(true);
    }
    QAbstractItemModel *model() { return m_table.model(); }
    void sortByColumn(int column, Qt::SortOrder order) { m_table.sortByColumn(column, order); }

private:
    QTableWidget m_table;
};

} // namespace

// Steps: "cA" / "cD" sort column c ascending / descending by a header
// click, "R" refreshes after a sale changes the dues.
void AgingAnalysisTest::registerSortsAsTheCellListDid_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("as computed") << QStringList();
    QTest::newRow("90+ descending") << QStringList{"5D"};
    // Two sorts in a row test stability: equal balances, such as the two of 450.00, must stay in
    // the name order left by the first sort.
    QTest::newRow("name, then balance descending") << QStringList{"0A", "1D"};
    QTest::newRow("name descending, then 0 - 30") << QStringList{"0D", "2A"};
    QTest::newRow("61 - 90, then 31 - 60 descending, then 90+") << QStringList{"4A", "3D", "5A"};
    QTest::newRow("name, then 90+, reloaded") << QStringList{"0A", "5D", "R"};
    QTest::newRow("balance, reloaded, then name descending") << QStringList{"1A", "R", "0D"};
}

void AgingAnalysisTest::registerSortsAsTheCellListDid()
{
    QFETCH(QStringList, steps);
    fixture();
    // Ties in every column: equal balances, equal buckets, "-" cells, names
    // in both letter cases.
    ledgerCustomer(*m_db, "Esha", 450.0);
    // Differs from the customer before in letter case alone, so the name column has a tie or near
    // tie to settle.
    ledgerCustomer(*m_db, "esha", 100.0);
    const int g = ledgerCustomer(*m_db, "Gopal", 320.0);
    ledgerSale(*m_db, g, daysAgo(61), 320.0);
    const int z = ledgerCustomer(*m_db, "Zeta", 260.0);
    ledgerSale(*m_db, z, daysAgo(200), 260.0);
    const int y = ledgerCustomer(*m_db, "Yash", 700.0);
    // 450.00 and 250.00 add up to the balance, so the cells show them unscaled; 250.00 is also
    // Anand's 90+ amount.
    ledgerSale(*m_db, y, daysAgo(100), 450.0);
    ledgerSale(*m_db, y, daysAgo(10), 250.0);

    showPage();
    QTableView *table = w<QTableView>("tableAging");
    // Loaded from the same report as the page, so a difference below comes from display or sorting
    // and not from the aging.
    CellList before;
    before.load(loadAgingReport(kToday));
    for (const QString &step : steps) {
        if (step == "R") {
            // The balance is raised together with the new sale: 320.00 + 200.00 = 520.00. This
            // ends Gopal's tie with Bharat Kirana and moves him in the balance order.
            m_db->exec("UPDATE customers SET opening_balance = 520 WHERE name = 'Gopal'");
            ledgerSale(*m_db, g, daysAgo(5), 200.0);
            w<QPushButton>("btnRefresh")->click();
            // Both sides reload at the same step, each keeping the column sorted last.
            before.load(loadAgingReport(kToday));
            continue;
        }
        // The first character is the column, the last the direction: "5D" sorts column 5
        // descending. "R" has to be handled before this, as it would read as column 0.
        const int column = step.left(1).toInt();
        const Qt::SortOrder order = step.endsWith('A') ? Qt::AscendingOrder : Qt::DescendingOrder;
        table->sortByColumn(column, order);
        before.sortByColumn(column, order);
    }

    const QAbstractItemModel *shown = table->model();
    QCOMPARE(shown->rowCount(), before.model()->rowCount());
    // Four customers from the fixture and five added here. The fixed number keeps two empty lists
    // from passing as equal.
    QCOMPARE(shown->rowCount(), 9);
    for (int c = 0; c < 6; ++c)
        QCOMPARE(shown->headerData(c, Qt::Horizontal).toString(),
                 before.model()->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < shown->rowCount(); ++r) {
        for (int c = 0; c < 6; ++c)
            QCOMPARE(cellLook(shown->index(r, c)), cellLook(before.model()->index(r, c)));
    }
}

void AgingAnalysisTest::emptyBookAndClosedConnection()
{
    ledgerCustomer(*m_db, "Advance", -100.0);
    ledgerCustomer(*m_db, "Half a paisa", 0.0000005);
    // A customer in credit and one owing far less than a paisa are not dues, so neither gets a row
    // nor counts in the cards.
    showPage();
    QCOMPARE(rowCount(), 0);
    QCOMPARE(text("lblTotalOutstanding"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("0"));
    QCOMPARE(text("lblOldestCustomer"), QStringLiteral("None"));
    QCOMPARE(text("lblOldestBucket"), QStringLiteral("90+ Days exposure • ₹ 0.00"));
    QCOMPARE(text("lblStatus"), QStringLiteral("No customer outstanding balance found"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#07883b;"));

    m_db->close();
    // The page outlives its connection here. The refresh has to report this in the labels instead
    // of leaving "None", which would read as an empty book.
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(text("lblStatus"), QStringLiteral("Database is not connected"));
    QCOMPARE(text("lblOldestCustomer"), QStringLiteral("Unable to load"));
    QCOMPARE(text("lblOldestBucket"), QStringLiteral("Unable to load"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#07883b;")); // the last load's chip
}

// Customers whose receipts leave an older sale part paid, settle a sale to
// the paisa, come before the sales, settle everything, or meet sales the walk
// skips; one customer owes nothing.
void AgingAnalysisTest::settlementFixture()
{
    // 500.00 goes to A-1 and leaves 200.00. With 850.25 at 45 days that is 1050.25 unpaid, scaled
    // to 1,000.00: 190.43 and 809.57.
    const int a = ledgerCustomer(*m_db, "Anand", 1000.0);
    ledgerSale(*m_db, a, daysAgo(120), 700.0, "Credit (Udhaar)", "A-1");
    ledgerSale(*m_db, a, daysAgo(45), 600.0, "Credit (Udhaar)", "A-2");
    ledgerSale(*m_db, a, daysAgo(45), 250.25, "Credit (Udhaar)", "A-3");
    ledgerReceipt(*m_db, a, daysAgo(30), 500.0, "Cash", "rA1");
    // rB1 settles B-1 to the paisa, and rB2 takes 0.10 off B-2. Unpaid are 200.10 + 0.30 of the
    // old sales and 99.99 of the new, 300.39 in all; scaled to 333.33 they give 222.38 and 110.95.
    const int b = ledgerCustomer(*m_db, "Bharat", 333.33);
    ledgerSale(*m_db, b, daysAgo(200), 100.10, "Credit (Udhaar)", "B-1");
    ledgerSale(*m_db, b, daysAgo(150), 200.20, "Credit (Udhaar)", "B-2");
    ledgerSale(*m_db, b, daysAgo(150), 0.30, "Credit (Udhaar)", "B-3");
    ledgerSale(*m_db, b, daysAgo(10), 99.99, "Credit (Udhaar)", "B-4");
    ledgerReceipt(*m_db, b, daysAgo(190), 100.10, "Cash", "rB1");
    ledgerReceipt(*m_db, b, daysAgo(100), 0.10, "Cash", "rB2");
    const int c = ledgerCustomer(*m_db, "Chetan", 450.0);
    ledgerReceipt(*m_db, c, daysAgo(20), 50.0, "Cash", "rC1");
    const int d = ledgerCustomer(*m_db, "Deepak", 260.0);
    ledgerReceipt(*m_db, d, daysAgo(80), 100.0, "Cash", "rD1");
    ledgerSale(*m_db, d, daysAgo(20), 260.0, "Credit (Udhaar)", "D-1");
    // rE1 settles the only sale and the 5.00 of rE2 finds nothing to settle. The balance of 10.00
    // has no unpaid sale behind it and is shown as 0 - 30 days.
    const int e = ledgerCustomer(*m_db, "Esha", 10.0);
    ledgerSale(*m_db, e, daysAgo(100), 300.0, "Credit (Udhaar)", "E-1");
    ledgerReceipt(*m_db, e, daysAgo(50), 300.0, "Cash", "rE1");
    ledgerReceipt(*m_db, e, daysAgo(40), 5.0, "Cash", "rE2");
    // F-1 has an impossible date and F-3 no amount, so both are passed over. F-2 less 4.50 is
    // 75.50, exactly the balance.
    const int f = ledgerCustomer(*m_db, "Farid", 75.5);
    ledgerSale(*m_db, f, QStringLiteral("2026-02-30"), 40.0, "Credit (Udhaar)", "F-1");
    ledgerSale(*m_db, f, daysAgo(95), 80.0, "Credit (Udhaar)", "F-2");
    ledgerSale(*m_db, f, daysAgo(50), 0.0, "Credit (Udhaar)", "F-3");
    ledgerReceipt(*m_db, f, daysAgo(60), 4.5, "Cash", "rF1");
    // A balance of 0 keeps Gopal off the list although G-1 is unpaid, so seven customers give six
    // rows.
    const int g = ledgerCustomer(*m_db, "Gopal", 0.0);
    ledgerSale(*m_db, g, daysAgo(70), 55.0, "Credit (Udhaar)", "G-1");
}


// Every kind of customer of the settlement fixture, aged: a sale left part
// paid, crumbs of a paisa, a receipt dated before the sale it cannot settle,
// a receipt's leftover dropped, rows the walk skips, a customer owing nothing.
// The cards are the sums of the cells shown.
void AgingAnalysisTest::settlementOfEveryCustomer()
{
    settlementFixture();
    showPage();
    QCOMPARE(rowCount(), 6);
    QCOMPARE(row(0), QStringList({"Anand", "1000.00", "-", "809.57", "-", "190.43"}));
    QCOMPARE(row(1), QStringList({"Chetan", "450.00", "450.00", "-", "-", "-"}));
    QCOMPARE(row(2), QStringList({"Bharat", "333.33", "110.95", "-", "-", "222.38"}));
    QCOMPARE(row(3), QStringList({"Deepak", "260.00", "260.00", "-", "-", "-"}));
    QCOMPARE(row(4), QStringList({"Farid", "75.50", "-", "-", "-", "75.50"}));
    QCOMPARE(row(5), QStringList({"Esha", "10.00", "10.00", "-", "-", "-"}));
    QCOMPARE(text("lblTotalOutstanding"), QStringLiteral("₹ 2128.83"));
    QCOMPARE(text("lblWarningAmt"), QStringLiteral("₹ 809.57"));
    // 190.43 + 222.38 + 75.50. The customer to chase is the one with the largest 90+ amount, so
    // Bharat comes before Anand, whose balance is three times as high.
    QCOMPARE(text("lblCriticalAmt"), QStringLiteral("₹ 488.31"));
    QCOMPARE(text("lblOldestCustomer"), QStringLiteral("Bharat"));
    QCOMPARE(text("lblOldestBucket"), QStringLiteral("90+ Days exposure • ₹ 222.38"));
}

// Rows another program writes are read as they stand at the next load.
void AgingAnalysisTest::anotherProgramsChangeShownAtTheNextLoad()
{
    settlementFixture();
    showPage();
    QCOMPARE(rowCount(), 6);
    // Dated between B-1's settlement and rB2, so it goes to B-2: 200.20 - 150.15 = 50.05, and rB2
    // then leaves 49.95.
    QVERIFY(m_db->execElsewhere("INSERT INTO payment_records (date, customer_id, party_type, amount) VALUES (?, "
                                "(SELECT id FROM customers WHERE name = 'Bharat'), 'Customer', 150.15)",
                                {daysAgo(140)}));
    QVERIFY(m_db->execElsewhere("UPDATE customers SET opening_balance = 0 WHERE name = 'Esha'"));
    // Paid in cash, A-3 is no longer a credit sale. Anand is left with 200.00 and 600.00, which
    // scale to 250.00 and 750.00.
    QVERIFY(m_db->execElsewhere("UPDATE sales_ledgers SET payment_method = 'Cash' WHERE invoice_no = 'A-3'"));
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(rowCount(), 5);
    // Anand: 200.00 and 600.00 unpaid; Bharat: 49.95 and 0.30 of the old
    // sales, 99.99 of the new.
    QCOMPARE(row(0), QStringList({"Anand", "1000.00", "-", "750.00", "-", "250.00"}));
    QCOMPARE(row(2), QStringList({"Bharat", "333.33", "221.84", "-", "-", "111.49"}));
    // Esha's 10.00 is gone from 2128.83. The critical card adds 250.00, 111.49 and 75.50.
    QCOMPARE(text("lblTotalOutstanding"), QStringLiteral("₹ 2118.83"));
    QCOMPARE(text("lblCriticalAmt"), QStringLiteral("₹ 436.99"));
    // Bharat's old debt fell to 111.49, so Anand's 250.00 is now the largest.
    QCOMPARE(text("lblOldestCustomer"), QStringLiteral("Anand"));
}

// The buckets are whole paise adding up to the balance, each within a paisa
// of its share, and the cards add up the cells shown.
void AgingAnalysisTest::bucketsScaledToWholePaise_data()
{
    // A variant, because one row stores the balance as text and the others as a number.
    QTest::addColumn<QVariant>("balance");
    QTest::addColumn<AgedSales>("sales");
    QTest::addColumn<QStringList>("shown"); // the balance and the four bucket cells
    // Rounding each third alone would give 0.99. Rounding the running total gives 33, 67 and 100
    // paise, so the cells are 33, 34 and 33.
    QTest::newRow("thirds of a rupee")
        << QVariant(1.0) << AgedSales{{10, 10.0}, {40, 10.0}, {70, 10.0}}
        << QStringList{"1.00", "0.33", "0.34", "0.33", "-"};
    QTest::newRow("a balance above the sales")
        << QVariant(1000.0) << AgedSales{{100, 100.01}, {10, 200.02}}
        << QStringList{"1000.00", "666.67", "-", "-", "333.33"};
    QTest::newRow("sales adding up to the balance")
        << QVariant(123.45) << AgedSales{{5, 100.0}, {200, 23.45}}
        << QStringList{"123.45", "100.00", "-", "-", "23.45"};
    // A share is 0.75 paisa. The running totals 0.75, 1.5, 2.25 and 3 round to 1, 2, 2 and 3, so
    // the third bucket gets nothing and shows "-".
    QTest::newRow("three paise over four buckets")
        << QVariant(0.03) << AgedSales{{1, 1.0}, {31, 1.0}, {61, 1.0}, {91, 1.0}}
        << QStringList{"0.03", "0.01", "0.01", "-", "0.01"};
    // The text is read without its blanks and rounded up to 201 paise; a split of 1 to 2 gives 67
    // and 134.
    QTest::newRow("a balance of sub-paisa text")
        << QVariant(QStringLiteral(" 2.005 ")) << AgedSales{{1, 1.0}, {91, 2.0}}
        << QStringList{"2.01", "0.67", "-", "-", "1.34"};
}

void AgingAnalysisTest::bucketsScaledToWholePaise()
{
    QFETCH(QVariant, balance);
    // QFETCH is a macro, so the pair type has to go in under its alias: the comma in it would
    // split the argument.
    QFETCH(AgedSales, sales);
    QFETCH(QStringList, shown);
    const int c = ledgerCustomer(*m_db, "Scaled", balance);
    for (const auto &[days, amount] : sales)
        ledgerSale(*m_db, c, daysAgo(days), amount);
    showPage();
    QCOMPARE(rowCount(), 1);
    QCOMPARE(row(0).mid(1), shown);
    // The sum is checked in whole paise, where it must match exactly and not to a tolerance.
    const AgingCustomer &a = loadAgingReport(kToday).customers.first();
    QCOMPARE(a.buckets[0] + a.buckets[1] + a.buckets[2] + a.buckets[3], a.balance);
    // Adds up the cells as displayed, from one column to another. A "-" does not convert and
    // counts as 0.
    const auto card = [this](int from, int to) {
        double sum = 0;
        for (int c = from; c <= to; ++c)
            sum += row(0).at(c).toDouble();
        return formatRupees(sum);
    };
    QCOMPARE(text("lblTotalOutstanding"), card(1, 1));
    QCOMPARE(text("lblWarningAmt"), card(3, 4));
    QCOMPARE(text("lblCriticalAmt"), card(5, 5));
}

// The dues come in the order a sort of the customers gave, read from the
// index start-up makes: highest due first, names ignoring letter case, and
// equal dues and names as the customers were stored.
void AgingAnalysisTest::dueOrderKeepsItsTies()
{
    const int z = ledgerCustomer(*m_db, "z", 900.0);
    ledgerSale(*m_db, z, daysAgo(100), 900.0);
    ledgerCustomer(*m_db, "b", 500.0);
    // Stored as a whole number where the others are decimals; 900 and 900.0 must still tie. The
    // ids run from 1 in the order of these calls, so this is customer 3.
    ledgerCustomer(*m_db, "Z", 900);
    ledgerCustomer(*m_db, "B", 500.0);
    ledgerCustomer(*m_db, QString(), 500.0);
    const int a = ledgerCustomer(*m_db, "a", 500);
    ledgerSale(*m_db, a, daysAgo(10), 500.0);
    ledgerCustomer(*m_db, "b", 500);
    ledgerCustomer(*m_db, " b", 500.0);
    ledgerCustomer(*m_db, "", 500.0);
    ledgerCustomer(*m_db, "x", 0.0000005);
    ledgerCustomer(*m_db, "Z", 900.0);
    // Loads both lists afresh at each call, so it can be run with the index and again without it.
    // The two lists of ids must follow the same order.
    auto order = [] {
        QStringList ids;
        for (const AgingCustomer &c : loadAgingReport(kToday).customers)
            ids << QString::number(c.id);
        QStringList dues;
        for (const OutstandingParty &p : loadOutstandingDues().customers.parties)
            dues << QString::number(p.id);
        return ids.join(' ') + " / " + dues.join(' ');
    };
    // Without the index in place, the two calls below would compare the same plain sort with
    // itself.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_customers_due_order'").toInt(), 1);
    const QString fromIndex = order();
    QVERIFY(m_db->exec("DROP INDEX idx_customers_due_order"));
    QCOMPARE(fromIndex, order());
    // The dues of 900 come first as 1, 3, 11, in stored order since z and Z are equal. Among those
    // of 500 the empty names 5 and 9 lead, then " b" (8), a (6) and the three b's 2, 4, 7.
    // Customer 10 owes less than a paisa and is left out.
    QCOMPARE(fromIndex, QStringLiteral("1 3 11 5 9 8 6 2 4 7 / 1 3 11 5 9 8 6 2 4 7"));
}

QTEST_MAIN(AgingAnalysisTest)
#include "tst_aginganalysis.moc"
