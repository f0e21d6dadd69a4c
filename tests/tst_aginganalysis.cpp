#include "ledgerfixture.h"
#include "support/viewcells.h"
#include "app/startup.h"
#include "books/keptaging.h"
#include "core/clock.h"
#include "core/keptfigures.h"
#include "core/sortableitem.h"
#include "payments/aginganalysis.h"
#include "payments/agingreport.h"
#include "payments/outstandingdues.h"
#include "payments/paymentposting.h"
#include "sales/salesposting.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Where a posting's change to the kept settlement of its customer is made.
constexpr int ByThePosting = 0, AtTheAging = 1, ByAWalk = 2;

// The aging of receivables with the clock on 30 June 2026: receipts settle
// the oldest credit sales first, the buckets are scaled to the balance, and
// the page shows the register, the cards and the customer to chase first.
class AgingAnalysisTest : public QObject
{
    Q_OBJECT

private slots:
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
    void keptSettlementFollowsTheBooks_data();
    void keptSettlementFollowsTheBooks();
    void keptFiguresAsTheDaysPass_data();
    void keptFiguresAsTheDaysPass();
    void keptFiguresFallBack_data();
    void keptFiguresFallBack();
    void keptSettlementThroughPostings_data();
    void keptSettlementThroughPostings();
    void leftReceiptsSettledWithoutAWalk();
    void otherTriggersMakeTheSettlementAnew();
    void manyWalksKeptAtOnce();
    void droppedCustomersWalkedAtStartUp_data();
    void droppedCustomersWalkedAtStartUp();
    void programPostingsKeepTheSettlement();
    void dueOrderKeepsItsTies();

private:
    template<typename T> T *w(const char *name) const { return m_page->findChild<T *>(QLatin1String(name)); }
    QString text(const char *label) const { return w<QLabel>(label)->text(); }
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
    void showPage()
    {
        if (!m_page)
            m_page = std::make_unique<AgingAnalysis>();
        m_page->show();
    }
    static QString daysAgo(int days) { return kToday.addDays(-days).toString("yyyy-MM-dd"); }
    void fixture();
    void settlementFixture();
    void oddAmountsFixture();
    static QString figures(const AgingReport &report);
    QString keptRows() const;

    static const QDate kToday;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<AgingAnalysis> m_page;
};

const QDate AgingAnalysisTest::kToday(2026, 6, 30);

void AgingAnalysisTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    Clock::setNow(QDateTime(kToday, QTime(11, 0)));
}

void AgingAnalysisTest::cleanup()
{
    m_page.reset();
    Clock::reset();
    m_db.reset();
}

void AgingAnalysisTest::fixture()
{
    // A: 700.00 (120 days) and 600.00 (45 days), a receipt of 500.00 (30 days)
    // settles 500.00 of the older sale: 200.00 and 600.00 unpaid, scaled to 1,000.00.
    const int a = ledgerCustomer(*m_db, "Anand Stores", 1000.0);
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
    w<QPushButton>("btnRefresh")->click();
    QCOMPARE(rowCount(), 3);
    QCOMPARE(text("lblTotalOutstanding"), QStringLiteral("₹ 1580.00"));
}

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
    ledgerSale(*m_db, c, daysAgo(days), 500.0);
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.customers.size(), 1);
    for (int b = 0; b < AgingBucketCount; ++b)
        QCOMPARE(report.customers.first().buckets[b], b == bucket ? 500.0 : 0.0);
}

void AgingAnalysisTest::onlyCreditSalesAreAged()
{
    const int c = ledgerCustomer(*m_db, "Mixed", 300.0);
    ledgerSale(*m_db, c, daysAgo(100), 1000.0, "Cash");
    ledgerSale(*m_db, c, daysAgo(100), 800.0, "Bank / UPI / Online");
    ledgerSale(*m_db, c, daysAgo(40), 300.0, "credit (udhaar)");
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.customers.size(), 1);
    QCOMPARE(report.customers.first().buckets[Aging31To60], 300.0);
    QCOMPARE(report.customers.first().buckets[AgingOver90], 0.0);
    QCOMPARE(report.priorityName, QStringLiteral("None"));
}

void AgingAnalysisTest::receiptsWithoutTheirColumnSettleNothing()
{
    QVERIFY(!m_db->columns("payment_records").contains("customer_id"));
    const int c = ledgerCustomer(*m_db, "Old File", 250.0);
    ledgerSale(*m_db, c, daysAgo(100), 400.0);
    ledgerSale(*m_db, c, daysAgo(10), 100.0);
    m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount) VALUES (?, ?, 'Customer', 250)",
               {daysAgo(5), c});
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.status, AgingReport::Loaded);
    const AgingCustomer &a = report.customers.first();
    // 400.00 and 100.00 stay unpaid, scaled to the balance of 250.00.
    QCOMPARE(a.buckets[AgingOver90], 200.0);
    QCOMPARE(a.buckets[Aging0To30], 50.0);
    QCOMPARE(a.buckets[Aging0To30] + a.buckets[Aging31To60] + a.buckets[Aging61To90] + a.buckets[AgingOver90],
             250.0);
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
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA encoding = '%1'").arg(encoding)));
    createCoreTables(m_db->db());
    createCoreIndexes(m_db->db());
    QCOMPARE(m_db->scalar("PRAGMA encoding").toString(), encoding);

    const int c = ledgerCustomer(*m_db, "Farida", 600.0);
    ledgerSale(*m_db, c, daysAgo(100), 100.0);
    ledgerSale(*m_db, c, daysAgo(10), 200.0);
    ledgerReceipt(*m_db, c, daysAgo(50), 50.0);
    // Other forms are not read: a sale or receipt dated so counts nowhere.
    const QDate day = kToday.addDays(-40);
    for (const QString &odd : {day.toString("yyyy-M-d"), day.toString("dd/MM/yyyy"), QStringLiteral("2026-02-30"),
                               day.toString("yyyy-MM-dd") + QStringLiteral(" 10:00"), QStringLiteral("२०२६-०५-२१")}) {
        ledgerSale(*m_db, c, odd, 5000.0);
        ledgerReceipt(*m_db, c, odd, 5000.0);
    }
    const AgingReport report = loadAgingReport(kToday);
    QCOMPARE(report.customers.size(), 1);
    const AgingCustomer &a = report.customers.first();
    // 50.00 of the older sale and the later 200.00 unpaid, scaled to 600.00.
    QCOMPARE(a.buckets[AgingOver90], 120.0);
    QCOMPARE(a.buckets[Aging0To30], 480.0);
    QCOMPARE(a.buckets[Aging31To60], 0.0);
    QCOMPARE(a.buckets[Aging61To90], 0.0);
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
    QCOMPARE(cell(0, 5, Qt::ForegroundRole).value<QBrush>().color(), QColor("#d92d20"));
    QCOMPARE(cell(0, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor("#c65d08"));
    QCOMPARE(cell(1, 2, Qt::ForegroundRole).value<QBrush>().color(), QColor("#07883b"));
    QCOMPARE(cell(2, 4, Qt::ForegroundRole).value<QBrush>().color(), QColor("#ea580c"));

    // Sorted by "90+ Days" by value, "-" as 0; descending puts 250.00 first.
    table->sortByColumn(5, Qt::DescendingOrder);
    QCOMPARE(row(0).first(), QStringLiteral("Anand Stores"));
    table->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(row(3).first(), QStringLiteral("Anand Stores"));
    // By the balance, by value: 260.00 < 320.00 < 450.00 < 1000.00.
    table->sortByColumn(1, Qt::AscendingOrder);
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
        m_table.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_table.setSortingEnabled(true);
    }
    void load(const AgingReport &report)
    {
        static const char *const colours[] = {"#172033", "#07883b", "#c65d08", "#ea580c", "#d92d20"};
        m_table.setSortingEnabled(false);
        m_table.setRowCount(0);
        m_table.setRowCount(int(report.customers.size()));
        for (int r = 0; r < report.customers.size(); ++r) {
            const AgingCustomer &c = report.customers.at(r);
            m_table.setItem(r, 0, new QTableWidgetItem(c.name));
            for (int col = 1; col < 6; ++col) {
                const double amount = col == 1 ? c.balance : c.buckets[col - 2];
                const bool shown = amount > 0.000001;
                auto *item = new SortableItem(shown ? QString::number(amount, 'f', 2) : QStringLiteral("-"),
                                              shown ? amount : 0.0);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (col == 1 || col == 5) {
                    QFont bold = QTableWidgetItem().font();
                    bold.setBold(true);
                    item->setFont(bold);
                }
                if (shown)
                    item->setForeground(QColor(colours[col - 1]));
                m_table.setItem(r, col, item);
            }
        }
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
    ledgerCustomer(*m_db, "esha", 100.0);
    const int g = ledgerCustomer(*m_db, "Gopal", 320.0);
    ledgerSale(*m_db, g, daysAgo(61), 320.0);
    const int z = ledgerCustomer(*m_db, "Zeta", 260.0);
    ledgerSale(*m_db, z, daysAgo(200), 260.0);
    const int y = ledgerCustomer(*m_db, "Yash", 700.0);
    ledgerSale(*m_db, y, daysAgo(100), 450.0);
    ledgerSale(*m_db, y, daysAgo(10), 250.0);

    showPage();
    QTableView *table = w<QTableView>("tableAging");
    CellList before;
    before.load(loadAgingReport(kToday));
    for (const QString &step : steps) {
        if (step == "R") {
            m_db->exec("UPDATE customers SET opening_balance = 520 WHERE name = 'Gopal'");
            ledgerSale(*m_db, g, daysAgo(5), 200.0);
            w<QPushButton>("btnRefresh")->click();
            before.load(loadAgingReport(kToday));
            continue;
        }
        const int column = step.left(1).toInt();
        const Qt::SortOrder order = step.endsWith('A') ? Qt::AscendingOrder : Qt::DescendingOrder;
        table->sortByColumn(column, order);
        before.sortByColumn(column, order);
    }

    const QAbstractItemModel *shown = table->model();
    QCOMPARE(shown->rowCount(), before.model()->rowCount());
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
    showPage();
    QCOMPARE(rowCount(), 0);
    QCOMPARE(text("lblTotalOutstanding"), QStringLiteral("₹ 0.00"));
    QCOMPARE(text("lblCustomerCount"), QStringLiteral("0"));
    QCOMPARE(text("lblOldestCustomer"), QStringLiteral("None"));
    QCOMPARE(text("lblOldestBucket"), QStringLiteral("90+ Days exposure • ₹ 0.00"));
    QCOMPARE(text("lblStatus"), QStringLiteral("No customer outstanding balance found"));
    QVERIFY(w<QLabel>("lblStatus")->styleSheet().startsWith("color:#07883b;"));

    m_db->close();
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
    const int a = ledgerCustomer(*m_db, "Anand", 1000.0);
    ledgerSale(*m_db, a, daysAgo(120), 700.0, "Credit (Udhaar)", "A-1");
    ledgerSale(*m_db, a, daysAgo(45), 600.0, "Credit (Udhaar)", "A-2");
    ledgerSale(*m_db, a, daysAgo(45), 250.25, "Credit (Udhaar)", "A-3");
    ledgerReceipt(*m_db, a, daysAgo(30), 500.0, "Cash", "rA1");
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
    const int e = ledgerCustomer(*m_db, "Esha", 10.0);
    ledgerSale(*m_db, e, daysAgo(100), 300.0, "Credit (Udhaar)", "E-1");
    ledgerReceipt(*m_db, e, daysAgo(50), 300.0, "Cash", "rE1");
    ledgerReceipt(*m_db, e, daysAgo(40), 5.0, "Cash", "rE2");
    const int f = ledgerCustomer(*m_db, "Farid", 75.5);
    ledgerSale(*m_db, f, QStringLiteral("2026-02-30"), 40.0, "Credit (Udhaar)", "F-1");
    ledgerSale(*m_db, f, daysAgo(95), 80.0, "Credit (Udhaar)", "F-2");
    ledgerSale(*m_db, f, daysAgo(50), 0.0, "Credit (Udhaar)", "F-3");
    ledgerReceipt(*m_db, f, daysAgo(60), 4.5, "Cash", "rF1");
    const int g = ledgerCustomer(*m_db, "Gopal", 0.0);
    ledgerSale(*m_db, g, daysAgo(70), 55.0, "Credit (Udhaar)", "G-1");
}

// Every figure of a report to its last bit.
QString AgingAnalysisTest::figures(const AgingReport &report)
{
    auto n = [](double v) { return QString::number(v, 'g', 17); };
    QStringList out;
    for (const AgingCustomer &c : report.customers) {
        QStringList line{c.name, n(c.balance)};
        for (double b : c.buckets)
            line << n(b);
        out << line.join(QLatin1Char(' '));
    }
    out << n(report.total) << n(report.warning) << n(report.critical) << report.priorityName
        << n(report.priorityAmount);
    return out.join(QLatin1Char('\n'));
}

void AgingAnalysisTest::keptSettlementFollowsTheBooks_data()
{
    QTest::addColumn<QStringList>("change");
    auto sale = [](const char *invoice, const char *customer, int days, double amount) {
        return QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                              "VALUES ('%1', (SELECT id FROM customers WHERE name = '%2'), %3, '%4', 'Credit (Udhaar)')")
            .arg(QLatin1String(invoice), QLatin1String(customer), QString::number(amount), daysAgo(days));
    };
    QTest::newRow("sale before the part-paid one") << QStringList{sale("A-0", "Anand", 150, 90.0)};
    QTest::newRow("settled customer sells again") << QStringList{sale("E-2", "Esha", 95, 12.5)};
    QTest::newRow("receipt dated back")
        << QStringList{"INSERT INTO payment_records (date, customer_id, party_type, amount) VALUES ('"
                       + daysAgo(140) + "', (SELECT id FROM customers WHERE name = 'Bharat'), 'Customer', 150.15)"};
    QTest::newRow("part-paid sale removed") << QStringList{"DELETE FROM sales_ledgers WHERE invoice_no = 'A-1'"};
    QTest::newRow("sale moved to another customer")
        << QStringList{"UPDATE sales_ledgers SET customer_id = (SELECT id FROM customers WHERE name = 'Deepak') "
                       "WHERE invoice_no = 'A-1'"};
    QTest::newRow("sale no longer on credit")
        << QStringList{"UPDATE sales_ledgers SET payment_method = 'Cash' WHERE invoice_no = 'B-2'"};
    QTest::newRow("sale dated back") << QStringList{"UPDATE sales_ledgers SET date = '" + daysAgo(300)
                                                    + "' WHERE invoice_no = 'B-4'"};
    QTest::newRow("sale amount changed")
        << QStringList{"UPDATE sales_ledgers SET total_amount = 650 WHERE invoice_no = 'A-1'"};
    QTest::newRow("unreadable date mended")
        << QStringList{"UPDATE sales_ledgers SET date = '" + daysAgo(70) + "' WHERE invoice_no = 'F-1'"};
    QTest::newRow("receipt amount changed")
        << QStringList{"UPDATE payment_records SET amount = 700 WHERE remarks = 'rA1'"};
    QTest::newRow("receipt amount stored as text")
        << QStringList{"UPDATE payment_records SET amount = '700.00' || char(160) WHERE remarks = 'rA1'"};
    QTest::newRow("sale amount stored as text")
        << QStringList{"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('E-3', (SELECT id FROM customers WHERE name = 'Esha'), ' 12.50' || char(160), '"
                       + daysAgo(95) + "', 'Credit (Udhaar)')"};
    QTest::newRow("receipt removed") << QStringList{"DELETE FROM payment_records WHERE remarks = 'rB2'"};
    QTest::newRow("receipt moved to another customer")
        << QStringList{"UPDATE payment_records SET customer_id = (SELECT id FROM customers WHERE name = 'Esha') "
                       "WHERE remarks = 'rA1'"};
    QTest::newRow("customer with sales comes to owe")
        << QStringList{"UPDATE customers SET opening_balance = 50 WHERE name = 'Gopal'"};
    // A part of the kept settlement gone: the walk reads every history.
    QTest::newRow("trigger dropped")
        << QStringList{"DROP TRIGGER customer_open_credit_sale_changed",
                       "UPDATE sales_ledgers SET total_amount = 650 WHERE invoice_no = 'A-1'"};
}

// What the file keeps of each walk gives the figures a walk of every history
// gives, bit for bit, as sales and receipts are added, changed and removed.
void AgingAnalysisTest::keptSettlementFollowsTheBooks()
{
    QFETCH(QStringList, change);
    settlementFixture();
    const QString walked = figures(loadAgingReport(kToday));
    QVERIFY(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit").toInt() >= 6);
    QCOMPARE(figures(loadAgingReport(kToday)), walked);

    // Written as another program writes them: the figure is compared with
    // its rows before it is read again.
    for (const QString &sql : change)
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
    const QString afterChange = figures(loadAgingReport(kToday));
    const QString again = figures(loadAgingReport(kToday));
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    const QString fresh = figures(loadAgingReport(kToday));
    QVERIFY(fresh != walked);
    QCOMPARE(afterChange, fresh);
    QCOMPARE(again, fresh);
    // Made anew when a part is missing, and right again from it.
    QVERIFY(prepareKeptFigures(m_db->db()));
    QCOMPARE(figures(loadAgingReport(kToday)), fresh);
    QCOMPARE(figures(loadAgingReport(kToday)), fresh);
}

// A customer whose unpaid sales fall on both sides of every bucket edge, in
// amounts whose sum depends on the order of the additions, one of them dated
// ahead; a receipt leaves the oldest part paid.
void AgingAnalysisTest::oddAmountsFixture()
{
    const int h = ledgerCustomer(*m_db, "Hari", 1234.57);
    const int days[] = {200, 150, 121, 120, 95, 92, 91, 90, 89, 75, 62, 61, 60, 59, 45, 32, 31, 30, 29, 12, 1, 0, -3};
    const double amounts[] = {0.1, 0.2, 0.7, 1.1, 2.675, 0.3, 1e16, 3.3, 0.01, 7.77,
                              0.1, 0.2, 0.3, 1e-3, 5.55, 0.7, 1e16, 0.07, 2.2, 0.3, 0.6, 0.1, 9.99};
    for (int i = 0; i < int(std::size(days)); ++i)
        ledgerSale(*m_db, h, daysAgo(days[i]), amounts[i], "Credit (Udhaar)", QStringLiteral("H-%1").arg(i));
    ledgerReceipt(*m_db, h, daysAgo(130), 0.25, "Cash", "rH1");
}

void AgingAnalysisTest::keptFiguresAsTheDaysPass_data()
{
    QTest::addColumn<int>("days");
    QTest::newRow("the same day") << 0;
    QTest::newRow("a day later") << 1;
    QTest::newRow("a sale turns 31, 61 and 91 days old") << 2;
    QTest::newRow("a month later") << 30;
    QTest::newRow("two months later") << 61;
    QTest::newRow("a year later") << 365;
    QTest::newRow("the clock set back a day") << -1;
    QTest::newRow("the clock set back 40 days") << -40;
}

// Figures kept on one day give on a later (or, with the clock set back, an
// earlier) day what a walk of every history gives that day, bit for bit.
void AgingAnalysisTest::keptFiguresAsTheDaysPass()
{
    QFETCH(int, days);
    settlementFixture();
    oddAmountsFixture();
    loadAgingReport(kToday);
    QVERIFY(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_runs").toInt() >= 20);
    const QDate day = kToday.addDays(days);
    const QString kept = figures(loadAgingReport(day));
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    const QString walked = figures(loadAgingReport(day));
    QCOMPARE(kept, walked);
    QCOMPARE(figures(loadAgingReport(day)), walked);
}

// Kept figures that do not add up, or that an older build wrote or left in
// its own form, are not read: the aging walks every history and the file
// keeps it anew.
void AgingAnalysisTest::keptFiguresFallBack_data()
{
    QTest::addColumn<QStringList>("change");
    const QString hari = "(SELECT id FROM customers WHERE name = 'Hari')";
    const QString anand = "(SELECT id FROM customers WHERE name = 'Anand')";
    QTest::newRow("the last sale's sum lost")
        << QStringList{"DELETE FROM customer_open_credit_runs WHERE customer_id = " + hari
                       + " AND day = (SELECT MAX(day) FROM customer_open_credit_runs WHERE customer_id = " + hari + ")"};
    QTest::newRow("a recent sale's sum lost")
        << QStringList{"DELETE FROM customer_open_credit_runs WHERE customer_id = " + hari + " AND unpaid = 5.55"};
    QTest::newRow("the older sales' sum changed")
        << QStringList{"UPDATE customer_open_credit_runs SET earlier = earlier * 2 WHERE customer_id = " + hari
                       + " AND unpaid = 7.77"};
    QTest::newRow("a row an older build kept")
        << QStringList{"DELETE FROM customer_open_credit_runs WHERE customer_id = " + hari,
                       "INSERT OR REPLACE INTO customer_open_credit (customer_id, sale_id, sale_date, unpaid) "
                       "SELECT customer_id, sale_id, sale_date, unpaid FROM customer_open_credit "
                       "WHERE customer_id = " + hari};
    QTest::newRow("a receipt left while a sale's unpaid part is changed")
        << QStringList{"INSERT INTO payment_records (date, customer_id, party_type, amount) VALUES ('" + daysAgo(1)
                           + "', " + anand + ", 'Customer', 100)",
                       "UPDATE customer_open_credit_runs SET unpaid = 500 WHERE customer_id = " + anand
                           + " AND unpaid = 600"};
    QTest::newRow("a receipt left that is not there")
        << QStringList{"INSERT INTO customer_open_credit_receipts (customer_id, receipt_id) VALUES (" + hari
                       + ", 99999)"};
    QTest::newRow("a receipt left of another customer")
        << QStringList{"INSERT INTO payment_records (id, date, customer_id, party_type, amount) VALUES (99999, '"
                           + daysAgo(1) + "', (SELECT id FROM customers WHERE name = 'Anand'), 'Customer', 3)",
                       "INSERT INTO customer_open_credit_receipts (customer_id, receipt_id) VALUES (" + hari
                           + ", 99999)"};
    QTest::newRow("sums kept without the earlier ones")
        << QStringList{"DROP TRIGGER customer_open_credit_receipt_added",
                       "ALTER TABLE customer_open_credit_runs DROP COLUMN earlier"};
    QTest::newRow("an older build's tables and triggers")
        << QStringList{"DROP TABLE customer_open_credit_runs", "DROP TABLE customer_open_credit",
                       "DROP TRIGGER customer_open_credit_sale_changed",
                       "CREATE TABLE customer_open_credit (customer_id INTEGER PRIMARY KEY, sale_id INTEGER, "
                       "sale_date, unpaid REAL)",
                       "CREATE TRIGGER customer_open_credit_sale_changed AFTER UPDATE ON sales_ledgers BEGIN "
                       "DELETE FROM customer_open_credit WHERE customer_id IN (OLD.customer_id, NEW.customer_id); END"};
}

void AgingAnalysisTest::keptFiguresFallBack()
{
    QFETCH(QStringList, change);
    settlementFixture();
    oddAmountsFixture();
    QVERIFY(prepareKeptFigures(m_db->db()));
    const QDate day = kToday.addDays(3);
    loadAgingReport(day);
    for (const QString &sql : change)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    const QString afterChange = figures(loadAgingReport(day));
    const QString again = figures(loadAgingReport(day));
    QVERIFY(prepareKeptFigures(m_db->db()));
    const QString afterStartUp = figures(loadAgingReport(day));
    QVERIFY(m_db->scalar("SELECT COUNT(earlier) FROM customer_open_credit_runs").toInt() >= 20);
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    const QString walked = figures(loadAgingReport(day));
    QCOMPARE(afterChange, walked);
    QCOMPARE(again, walked);
    QCOMPARE(afterStartUp, walked);
    QVERIFY(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit WHERE unpaid_total IS NULL").toInt() == 0);
    // Kept again, the figures follow the next sale.
    ledgerSale(*m_db, m_db->scalar("SELECT id FROM customers WHERE name = 'Hari'").toInt(), daysAgo(100), 0.3,
               "Credit (Udhaar)", "H-99");
    const QString afterSale = figures(loadAgingReport(day));
    QVERIFY(afterSale != walked);
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    QCOMPARE(afterSale, figures(loadAgingReport(day)));
}

// Every kept row to its last bit, with the type of each value.
QString AgingAnalysisTest::keptRows() const
{
    QStringList out;
    for (const char *sql : {"SELECT customer_id, sale_id, sale_date, unpaid, unpaid_total FROM customer_open_credit "
                            "ORDER BY customer_id",
                            "SELECT customer_id, day, sale_id, unpaid, earlier, running FROM customer_open_credit_runs "
                            "ORDER BY customer_id, day, sale_id"}) {
        QSqlQuery q(m_db->db());
        if (!q.exec(QLatin1String(sql)))
            return q.lastError().text();
        while (q.next()) {
            QStringList line;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                line << (v.isNull() ? QStringLiteral("NULL")
                                    : QStringLiteral("%1:%2").arg(QLatin1String(v.typeName()),
                                                                  v.userType() == QMetaType::Double
                                                                      ? QString::number(v.toDouble(), 'g', 17)
                                                                      : v.toString()));
            }
            out << line.join(QLatin1Char(' '));
        }
        out << QStringLiteral("--");
    }
    return out.join(QLatin1Char('\n'));
}

void AgingAnalysisTest::keptSettlementThroughPostings_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("settled");
    auto who = [](const char *name) {
        return QStringLiteral("(SELECT id FROM customers WHERE name = '%1')").arg(QLatin1String(name));
    };
    auto sale = [who](const char *customer, const QString &date, const QString &amount, const char *method,
                      const char *invoice) {
        return QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                              "VALUES ('%1', %2, %3, %4, '%5')")
            .arg(QLatin1String(invoice), who(customer), amount, date, QLatin1String(method));
    };
    auto on = [](int days) { return QStringLiteral("'%1'").arg(daysAgo(days)); };
    auto receipt = [who](const char *customer, const QString &date, const QString &amount, const char *remarks) {
        return QStringLiteral("INSERT INTO payment_records (date, customer_id, party_type, amount, remarks) "
                              "VALUES (%1, %2, 'Customer', %3, '%4')")
            .arg(date, who(customer), amount, QLatin1String(remarks));
    };
    const char *credit = "Credit (Udhaar)";

    // Changes the walk does not read.
    QTest::newRow("sale's number changed")
        << QStringList{"UPDATE sales_ledgers SET invoice_no = 'A-1b' WHERE invoice_no = 'A-1'"} << "Anand" << ByThePosting;
    QTest::newRow("sale written with its own values")
        << QStringList{"UPDATE sales_ledgers SET total_amount = total_amount, date = date, customer_id = customer_id, "
                       "payment_method = payment_method WHERE invoice_no = 'A-1'"}
        << "Anand" << ByThePosting;
    QTest::newRow("cash sale added, changed, removed")
        << QStringList{sale("Anand", on(200), "50", "Cash", "A-9"),
                       "UPDATE sales_ledgers SET total_amount = 70, date = '" + daysAgo(300)
                           + "' WHERE invoice_no = 'A-9'",
                       "DELETE FROM sales_ledgers WHERE invoice_no = 'A-9'"}
        << "Anand" << ByThePosting;
    QTest::newRow("credit sales the walk skips added and removed")
        << QStringList{sale("Anand", on(200), "0", credit, "A-7"), sale("Anand", on(200), "-5", credit, "A-8"),
                       sale("Anand", on(200), "NULL", credit, "A-9"),
                       sale("Anand", "'2026-02-30'", "5", credit, "A-10"),
                       sale("Anand", "'30-06-2026'", "5", credit, "A-11"),
                       sale("Anand", "20260630", "5", credit, "A-12"),
                       "DELETE FROM sales_ledgers WHERE invoice_no IN ('A-7', 'A-8', 'A-9', 'A-10', 'A-11', 'A-12')"}
        << "Anand" << ByThePosting;
    QTest::newRow("receipt's mode changed")
        << QStringList{"UPDATE payment_records SET payment_mode = 'UPI', remarks = 'upi' WHERE remarks = 'rA1'"}
        << "Anand" << ByThePosting;
    QTest::newRow("supplier paid, and the payment changed and removed")
        << QStringList{"INSERT INTO payment_records (date, party_id, party_type, amount, remarks) "
                       "VALUES ('" + daysAgo(1) + "', 1, 'Supplier', 40, 'pS')",
                       "UPDATE payment_records SET amount = 45 WHERE remarks = 'pS'",
                       "DELETE FROM payment_records WHERE remarks = 'pS'"}
        << "Anand" << ByThePosting;
    QTest::newRow("receipts the walk skips added and removed")
        << QStringList{receipt("Anand", on(1), "0", "r0"), receipt("Anand", on(1), "NULL", "r1"),
                       receipt("Anand", "'2026-06-31'", "50", "r2"),
                       "DELETE FROM payment_records WHERE remarks IN ('r0', 'r1', 'r2')"}
        << "Anand" << ByThePosting;

    // Postings the walk takes last, settled on by the triggers.
    QTest::newRow("credit sale") << QStringList{sale("Anand", on(0), "99.99", credit, "A-4")} << "Anand" << ByThePosting;
    QTest::newRow("credit sales on one day, amounts not whole paise")
        << QStringList{sale("Anand", on(0), "12.345", credit, "A-4"), sale("Anand", on(0), "0.1", credit, "A-5"),
                       sale("Anand", on(0), "1e-5", credit, "A-6")}
        << "Anand" << ByThePosting;
    QTest::newRow("credit sales with ids given, rising on one day")
        << QStringList{"INSERT INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES (5000, 'A-4', " + who("Anand") + ", 7, " + on(0) + ", 'Credit')",
                       "INSERT INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES (6000, 'A-5', " + who("Anand") + ", 8, " + on(0) + ", 'Credit')"}
        << "Anand" << ByThePosting;
    QTest::newRow("credit sale of a settled customer") << QStringList{sale("Esha", on(0), "12.5", credit, "E-2")}
                                                        << "Esha" << ByThePosting;
    QTest::newRow("credit sale after a sale of a customer who owes nothing in sales")
        << QStringList{sale("Chetan", on(1), "40", credit, "C-1"), sale("Chetan", on(0), "0.3", credit, "C-2")}
        << "Chetan" << ByThePosting;
    QTest::newRow("receipt before the open sale")
        << QStringList{receipt("Deepak", on(50), "10", "rD2"), receipt("Deepak", on(50), "20", "rD3")} << "Deepak"
        << ByThePosting;
    QTest::newRow("receipt on the last receipt's day") << QStringList{receipt("Deepak", on(80), "10", "rD2")}
                                                       << "Deepak" << ByThePosting;
    QTest::newRow("receipt settles part of the only open sale")
        << QStringList{receipt("Deepak", on(10), "100.07", "rD2"), receipt("Deepak", on(5), "0.03", "rD3")}
        << "Deepak" << ByThePosting;
    QTest::newRow("receipt settles the only open sale to the paisa")
        << QStringList{receipt("Deepak", on(20), "260", "rD2")} << "Deepak" << ByThePosting;
    QTest::newRow("receipt over the only open sale") << QStringList{receipt("Farid", on(1), "100", "rF2")} << "Farid"
                                                     << ByThePosting;
    QTest::newRow("receipt leaves a crumb of the only open sale")
        << QStringList{receipt("Deepak", on(10), "259.9999995", "rD2"), receipt("Deepak", on(9), "1e-7", "rD3")}
        << "Deepak" << ByThePosting;
    QTest::newRow("receipt settles every open sale") << QStringList{receipt("Anand", on(1), "2000", "rA2")}
                                                     << "Anand" << ByThePosting;
    QTest::newRow("receipt settles every open sale, a paisa over what is not whole paise")
        << QStringList{receipt("Bharat", on(1), "300.40", "rB3")} << "Bharat" << ByThePosting;
    QTest::newRow("receipt a crumb") << QStringList{receipt("Anand", on(1), "0.0000005", "rA2")} << "Anand" << ByThePosting;
    QTest::newRow("receipt of a settled customer") << QStringList{receipt("Esha", on(1), "20", "rE3")} << "Esha"
                                                   << ByThePosting;
    QTest::newRow("sales and receipts in turn")
        << QStringList{receipt("Anand", on(3), "2000", "rA2"), sale("Anand", on(2), "30.3", credit, "A-4"),
                       sale("Anand", on(2), "40.4", credit, "A-5"), receipt("Anand", on(1), "80", "rA3"),
                       sale("Anand", on(0), "5", credit, "A-6"), receipt("Anand", on(0), "2.5", "rA4")}
        << "Anand" << ByThePosting;

    // Receipts the walk takes last whose settling it would have to make step
    // by step, and every receipt after one of them: left to the next aging,
    // which settles them from the kept open sales.
    QTest::newRow("receipt settles part of several open sales")
        << QStringList{receipt("Anand", on(1), "100", "rA2")} << "Anand" << AtTheAging;
    QTest::newRow("receipt just what the open sales come to")
        << QStringList{receipt("Anand", on(1), "1050.25", "rA2")} << "Anand" << AtTheAging;
    QTest::newRow("receipt over every open sale but one dated after it")
        << QStringList{sale("Anand", on(-3), "10", credit, "A-4"), receipt("Anand", on(0), "2000", "rA2")} << "Anand"
        << AtTheAging;
    QTest::newRow("receipt part of the older of two open sales")
        << QStringList{receipt("Deepak", on(21), "1000", "rD2"), sale("Deepak", on(0), "5", credit, "D-2"),
                       receipt("Deepak", on(0), "1", "rD3")}
        << "Deepak" << AtTheAging;
    QTest::newRow("receipts left in a row")
        << QStringList{receipt("Anand", on(2), "100", "rA2"), receipt("Anand", on(1), "0.25", "rA3"),
                       receipt("Anand", on(1), "250", "rA4")}
        << "Anand" << AtTheAging;
    QTest::newRow("receipt left, then one over every open sale")
        << QStringList{receipt("Anand", on(2), "100", "rA2"), receipt("Anand", on(1), "5000", "rA3")} << "Anand"
        << AtTheAging;
    QTest::newRow("receipt left, then a credit sale and a receipt")
        << QStringList{receipt("Anand", on(2), "300", "rA2"), sale("Anand", on(1), "45.45", credit, "A-4"),
                       receipt("Anand", on(0), "600.6", "rA3")}
        << "Anand" << AtTheAging;
    QTest::newRow("receipt left, an aging, and another left")
        << QStringList{receipt("Anand", on(2), "100", "rA2"), "aging", receipt("Anand", on(1), "100.5", "rA3")}
        << "Anand" << AtTheAging;
    QTest::newRow("receipt left over a crumb of the open sale")
        << QStringList{receipt("Deepak", on(10), "259.9999995", "rD2"), sale("Deepak", on(5), "10", credit, "D-2"),
                       sale("Deepak", on(4), "20", credit, "D-3"), receipt("Deepak", on(3), "15", "rD3")}
        << "Deepak" << AtTheAging;
    QTest::newRow("receipts left, amounts not whole paise")
        << QStringList{receipt("Hari", on(100), "0.4", "rH2"), receipt("Hari", on(40), "12.345", "rH3"),
                       receipt("Hari", on(1), "1e-5", "rH4")}
        << "Hari" << AtTheAging;
    QTest::newRow("receipt left, then one dated back")
        << QStringList{receipt("Anand", on(1), "100", "rA2"), receipt("Anand", on(20), "10", "rA3")} << "Anand"
        << ByAWalk;
    QTest::newRow("receipt left, then its amount changed")
        << QStringList{receipt("Anand", on(1), "100", "rA2"),
                       "UPDATE payment_records SET amount = 150 WHERE remarks = 'rA2'"}
        << "Anand" << ByAWalk;

    // Postings the walk does not take last: the customer is walked again.
    QTest::newRow("credit sale dated before the last") << QStringList{sale("Anand", on(50), "10", credit, "A-4")}
                                                       << "Anand" << ByAWalk;
    QTest::newRow("credit sale on the day of a receipt") << QStringList{sale("Anand", on(30), "10", credit, "A-4")}
                                                         << "Anand" << ByAWalk;
    QTest::newRow("credit sale with a lower id on the last day")
        << QStringList{"INSERT INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES (5000, 'A-4', " + who("Anand") + ", 7, " + on(0) + ", 'Credit')",
                       "INSERT INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES (4000, 'A-5', " + who("Anand") + ", 8, " + on(0) + ", 'Credit')"}
        << "Anand" << ByAWalk;
    QTest::newRow("credit sale a crumb") << QStringList{sale("Anand", on(0), "0.0000005", credit, "A-4")} << "Anand"
                                         << ByAWalk;
    QTest::newRow("credit sale in words") << QStringList{sale("Anand", on(0), "'ten'", credit, "A-4")} << "Anand"
                                          << ByAWalk;
    QTest::newRow("receipt dated back") << QStringList{receipt("Anand", on(35), "10", "rA2")} << "Anand" << ByAWalk;
    QTest::newRow("receipt over open sales of someone owing 1e16")
        << QStringList{receipt("Hari", on(-3), "1e17", "rH2")} << "Hari" << ByAWalk;
    // A crumb of a sale after the open one is not kept (a receipt could
    // not be settled on without it).
    QTest::newRow("receipt after an aging with a crumb of a sale")
        << QStringList{sale("Deepak", on(0), "0.0000005", credit, "D-2"), "aging",
                       receipt("Deepak", on(1), "300", "rD2")}
        << "Deepak" << ByAWalk;

    // Changes the walk reads.
    QTest::newRow("sale made credit")
        << QStringList{sale("Anand", on(200), "50", "Cash", "A-9"),
                       "UPDATE sales_ledgers SET payment_method = 'Credit' WHERE invoice_no = 'A-9'"}
        << "Anand" << ByAWalk;
    QTest::newRow("method changed in letter case") << QStringList{"UPDATE sales_ledgers SET payment_method = "
                                                                  "'CREDIT (UDHAAR)' WHERE invoice_no = 'A-2'"}
                                                   << "Anand" << ByAWalk;
    QTest::newRow("amount written in words")
        << QStringList{"UPDATE sales_ledgers SET total_amount = 'six hundred' WHERE invoice_no = 'A-2'"}
        << "Anand" << ByAWalk;
    QTest::newRow("credit sale removed") << QStringList{"DELETE FROM sales_ledgers WHERE invoice_no = 'A-3'"}
                                         << "Anand" << ByAWalk;
    QTest::newRow("credit sale dated as a blob")
        << QStringList{sale("Anand", "CAST('" + daysAgo(1) + "' AS BLOB)", "50", credit, "A-9")} << "Anand" << ByAWalk;
    QTest::newRow("receipt's party changed")
        << QStringList{"UPDATE payment_records SET party_type = 'Supplier' WHERE remarks = 'rA1'"} << "Anand" << ByAWalk;
    QTest::newRow("receipt removed") << QStringList{"DELETE FROM payment_records WHERE remarks = 'rA1'"} << "Anand"
                                     << ByAWalk;
}

// A posting keeps the settlement the file holds of its customer when the
// walk reads nothing of it, and the kept rows are then those a fresh walk
// keeps; a receipt whose settling takes the walk's steps is left to the
// next aging, which keeps what a fresh walk keeps; otherwise that customer
// is walked again. Either way the figures are a fresh walk's, bit for bit.
void AgingAnalysisTest::keptSettlementThroughPostings()
{
    QFETCH(QStringList, change);
    QFETCH(QString, customer);
    QFETCH(int, settled);
    settlementFixture();
    oddAmountsFixture();
    loadAgingReport(kToday);
    const QString id = m_db->scalar("SELECT id FROM customers WHERE name = ?", {customer}).toString();
    auto keptOf = [this, &id] {
        return m_db->scalar("SELECT COUNT(*) FROM customer_open_credit WHERE customer_id = ? "
                            "AND unpaid_total IS NOT NULL", {id}).toInt();
    };
    QCOMPARE(keptOf(), 1);
    auto leftOf = [this, &id] {
        return m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_receipts WHERE customer_id = ?", {id}).toInt();
    };

    for (const QString &sql : change) {
        if (sql == QLatin1String("aging"))
            loadAgingReport(kToday);
        else
            QVERIFY2(m_db->exec(sql), qPrintable(sql));
    }
    const QString afterPosting = keptRows();
    QCOMPARE(keptOf(), settled == ByAWalk ? 0 : 1);
    if (settled != ByAWalk) // a forgotten customer's are dropped by its walk
        QCOMPARE(leftOf() > 0, settled == AtTheAging);
    const QString report = figures(loadAgingReport(kToday));
    const QString afterAging = keptRows();
    QCOMPARE(leftOf(), 0);
    if (settled == ByThePosting)
        QCOMPARE(afterPosting, afterAging); // nothing walked again

    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit_runs"));
    QCOMPARE(figures(loadAgingReport(kToday)), report);
    QCOMPARE(keptRows(), afterAging);
}

// A receipt left to the aging is settled from the kept open sales alone:
// a credit sale the triggers did not see, which a walk would age, is not
// read, and without it a walk keeps what that aging kept.
void AgingAnalysisTest::leftReceiptsSettledWithoutAWalk()
{
    settlementFixture();
    loadAgingReport(kToday);
    const int a = m_db->scalar("SELECT id FROM customers WHERE name = 'Anand'").toInt();
    ledgerReceipt(*m_db, a, daysAgo(1), 100.0, "Cash", "rA2");
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_receipts WHERE customer_id = ?", {a}).toInt(), 1);
    const QString trigger =
        m_db->scalar("SELECT sql FROM sqlite_master WHERE name = 'customer_open_credit_sale_added'").toString();
    QVERIFY(m_db->exec("DROP TRIGGER customer_open_credit_sale_added"));
    ledgerSale(*m_db, a, daysAgo(400), 55.5, "Credit (Udhaar)", "A-0");
    QVERIFY(m_db->exec(trigger));

    const QString settled = figures(loadAgingReport(kToday));
    const QString kept = keptRows();
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_receipts").toInt(), 0);
    QCOMPARE(figures(loadAgingReport(kToday)), settled);
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    QVERIFY(figures(loadAgingReport(kToday)) != settled);
    QVERIFY(m_db->exec("DELETE FROM sales_ledgers WHERE invoice_no = 'A-0'"));
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    QCOMPARE(figures(loadAgingReport(kToday)), settled);
    QCOMPARE(keptRows(), kept);
}

// Settlement triggers another build made (they forget a customer on any
// change), with a receipt left to settle and a row no walk makes: start-up
// makes the settlement anew from the rows with the declared triggers, and
// the aging gives and keeps what a fresh walk gives and keeps.
void AgingAnalysisTest::otherTriggersMakeTheSettlementAnew()
{
    settlementFixture();
    const QString report = figures(loadAgingReport(kToday));
    const QString kept = keptRows();
    const char triggerSql[] = "SELECT sql FROM sqlite_master WHERE name = 'customer_open_credit_sale_changed'";
    const QString declared = m_db->scalar(triggerSql).toString();
    const int a = m_db->scalar("SELECT id FROM customers WHERE name = 'Anand'").toInt();
    QVERIFY(m_db->exec("INSERT INTO customer_open_credit_receipts (customer_id, receipt_id) VALUES (?, 99999)", {a}));
    QVERIFY(m_db->exec("INSERT INTO customer_open_credit (customer_id, unpaid_total) VALUES (9999, 0)"));
    QVERIFY(m_db->exec("DROP TRIGGER customer_open_credit_sale_changed"));
    QVERIFY(m_db->exec("CREATE TRIGGER customer_open_credit_sale_changed AFTER UPDATE ON sales_ledgers BEGIN "
                       "DELETE FROM customer_open_credit WHERE customer_id IN (OLD.customer_id, NEW.customer_id); "
                       "DELETE FROM customer_open_credit_runs WHERE customer_id IN (OLD.customer_id, NEW.customer_id); "
                       "END"));

    QVERIFY(prepareKeptFigures(m_db->db()));
    QCOMPARE(m_db->scalar(triggerSql).toString(), declared);
    QVERIFY(KeptFigures::ready(openCreditFigureName()));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_receipts").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit").toInt(), 0);
    QCOMPARE(figures(loadAgingReport(kToday)), report);
    QCOMPARE(keptRows(), kept);
}

void AgingAnalysisTest::droppedCustomersWalkedAtStartUp_data()
{
    QTest::addColumn<QStringList>("change");
    const QString customer = "(SELECT id FROM customers WHERE name = '%1')";
    QTest::newRow("a sale moved to another customer")
        << QStringList{"UPDATE sales_ledgers SET customer_id = " + customer.arg("Deepak") + " WHERE invoice_no = 'A-1'"};
    QTest::newRow("a fifth of the book moved to one customer")
        << QStringList{"UPDATE sales_ledgers SET customer_id = " + customer.arg("Anand") + " WHERE id % 5 = 1",
                       "UPDATE payment_records SET customer_id = " + customer.arg("Anand") + " WHERE id % 5 = 1"};
    QTest::newRow("a sale and a receipt dated back")
        << QStringList{"INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('B-0', " + customer.arg("Bharat") + ", 45.5, '" + daysAgo(250) + "', 'Credit (Udhaar)')",
                       "INSERT INTO payment_records (date, customer_id, party_type, amount) VALUES ('" + daysAgo(110)
                           + "', " + customer.arg("Anand") + ", 'Customer', 150.15)"};
    QTest::newRow("a customer with sales comes to owe")
        << QStringList{"UPDATE customers SET opening_balance = 50 WHERE name = 'Gopal'"};
}

// Customers whose kept settlement a change dropped are walked at start-up:
// the aging after it walks and keeps nothing more, and its figures are a
// walk of every history's, bit for bit.
void AgingAnalysisTest::droppedCustomersWalkedAtStartUp()
{
    QFETCH(QStringList, change);
    settlementFixture();
    loadAgingReport(kToday);
    for (const QString &sql : change)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    const char unkept[] = "SELECT COUNT(*) FROM customers WHERE opening_balance > 0 AND id NOT IN "
                          "(SELECT customer_id FROM customer_open_credit WHERE unpaid_total IS NOT NULL)";
    const int droppedBefore = m_db->scalar(unkept).toInt();
    keepSettlementsOfDueCustomers();
    QVERIFY(m_db->scalar(unkept).toInt() < droppedBefore);
    const QString kept = keptRows();
    const QString report = figures(loadAgingReport(kToday));
    QCOMPARE(keptRows(), kept);
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit_runs"));
    QCOMPARE(figures(loadAgingReport(kToday)), report);
}

// Walks of more customers and runs than one statement writes are each kept
// whole and in their own rows, and read back without a walk.
void AgingAnalysisTest::manyWalksKeptAtOnce()
{
    for (int c = 0; c < 70; ++c) {
        const int id = ledgerCustomer(*m_db, QStringLiteral("C%1").arg(c), 1000.0 + c);
        for (int s = 0; s < 4; ++s)
            ledgerSale(*m_db, id, daysAgo(200 - 40 * s - c), 10.1 * (s + 1) + c, "Credit (Udhaar)");
        ledgerReceipt(*m_db, id, daysAgo(150 - c), 5.05 + 10.1 + c);
    }
    const QString walked = figures(loadAgingReport(kToday));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit WHERE unpaid_total IS NOT NULL").toInt(), 70);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit k JOIN sales_ledgers s ON s.id = k.sale_id "
                          "AND s.customer_id = k.customer_id AND s.date IS k.sale_date")
                 .toInt(),
             70);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_runs").toInt(), 3 * 70); // the first sale settled
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit_runs r JOIN sales_ledgers s ON s.id = r.sale_id "
                          "AND s.customer_id = r.customer_id AND r.day = CAST(julianday(s.date) + 0.5 AS INTEGER) "
                          "AND r.running = r.earlier + r.unpaid")
                 .toInt(),
             3 * 70);
    const QString kept = keptRows();
    QCOMPARE(figures(loadAgingReport(kToday)), walked);
    QCOMPARE(keptRows(), kept); // read, not walked again
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    QCOMPARE(figures(loadAgingReport(kToday)), walked);
    QCOMPARE(keptRows(), kept);
}

// A credit sale and a customer receipt as the program posts them are
// settled on by the triggers: the customers stay kept, as a fresh walk
// keeps them.
void AgingAnalysisTest::programPostingsKeepTheSettlement()
{
    settlementFixture();
    loadAgingReport(kToday);
    const int a = m_db->scalar("SELECT id FROM customers WHERE name = 'Anand'").toInt();
    const int d = m_db->scalar("SELECT id FROM customers WHERE name = 'Deepak'").toInt();
    QString error;
    QVERIFY2(insertSalesLedgerRow(m_db->db(), {QStringLiteral("INV-9"), a, 120.45, daysAgo(0),
                                                QStringLiteral("Credit (Udhaar)")},
                                  &error),
             qPrintable(error));
    PaymentInput receipt;
    receipt.type = PaymentType::CustomerReceipt;
    receipt.hasParty = true;
    receipt.partyId = d;
    receipt.partyOrHead = QStringLiteral("Deepak");
    receipt.amountText = QStringLiteral("100.10");
    receipt.mode = QStringLiteral("Cash");
    receipt.date = kToday.addDays(-5);
    QVERIFY(postPayment(receipt).ok());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customer_open_credit WHERE customer_id IN (?, ?) "
                          "AND unpaid_total IS NOT NULL", {a, d})
                 .toInt(),
             2);
    const QString kept = keptRows();
    const QString report = figures(loadAgingReport(kToday));
    QCOMPARE(keptRows(), kept);
    QVERIFY(m_db->exec("DELETE FROM customer_open_credit"));
    QCOMPARE(figures(loadAgingReport(kToday)), report);
    QCOMPARE(keptRows(), kept);
}

// The dues come in the order a sort of the customers gave, read from the
// index start-up makes: highest due first, names ignoring letter case, and
// equal dues and names as the customers were stored.
void AgingAnalysisTest::dueOrderKeepsItsTies()
{
    const int z = ledgerCustomer(*m_db, "z", 900.0);
    ledgerSale(*m_db, z, daysAgo(100), 900.0);
    ledgerCustomer(*m_db, "b", 500.0);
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
    loadAgingReport(kToday); // kept from here on
    auto order = [] {
        QStringList ids;
        for (const AgingCustomer &c : loadAgingReport(kToday).customers)
            ids << QString::number(c.id);
        QStringList dues;
        for (const OutstandingParty &p : loadOutstandingDues().customers.parties)
            dues << QString::number(p.id);
        return ids.join(' ') + " / " + dues.join(' ');
    };
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_customers_due_order'").toInt(), 1);
    const QString fromIndex = order();
    QVERIFY(m_db->exec("DROP INDEX idx_customers_due_order"));
    QCOMPARE(fromIndex, order());
    QCOMPARE(fromIndex, QStringLiteral("1 3 11 5 9 8 6 2 4 7 / 1 3 11 5 9 8 6 2 4 7"));
}

QTEST_MAIN(AgingAnalysisTest)
#include "tst_aginganalysis.moc"
