#include "analytics/productsales.h"
#include "analytics/salesanalytics.h"
#include "core/reporttablemodel.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

class SalesAnalyticsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ownBookShowsNoProducts();
    void summaryAndTopProduct();
    void views_data();
    void views();
    void numbersSortByValue();
    void keptTotalsGiveTheLinesFigures_data();
    void namesOfOtherCaseStandById_data();
    void namesOfOtherCaseStandById();
    void keptTotalsGiveTheLinesFigures();
    void productsReadOnlyWhenStockListEmpty();
    void inventoryErrorKeepsEarlierFigures();
    void closedConnection();

private:
    void show()
    {
        m_page = std::make_unique<SalesAnalytics>();
        m_page->show();
        QCoreApplication::processEvents();
    }
    void fillBook();
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QLabel *status() { return m_page->findChild<QLabel *>(QStringLiteral("lblStatus")); }
    QTableView *table() { return m_page->findChild<QTableView *>(QStringLiteral("tableAnalytics")); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole)
    {
        return table()->model()->data(table()->model()->index(row, column), role);
    }
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            texts << cell(r, c).toString();
        return texts;
    }
    void setView(int index) { m_page->findChild<QComboBox *>(QStringLiteral("cmbVelocityFilter"))->setCurrentIndex(index); }
    // The cards and both views' rows as the page shows them.
    QStringList shown()
    {
        QStringList texts;
        for (const char *name : {"lblTotalProducts", "lblFastMoving", "lblDeadStock", "lblBlockedCapital",
                                 "lblTopProduct"})
            texts << label(name);
        for (int view : {0, 1}) {
            setView(view);
            for (int c = 0; c < table()->model()->columnCount(); ++c)
                texts << column(c).join(QLatin1Char('|'));
        }
        setView(0);
        return texts;
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SalesAnalytics> m_page;
};

void SalesAnalyticsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void SalesAnalyticsTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

// Stock list, item tables by id and name, and the sales item lines by name.
void SalesAnalyticsTest::fillBook()
{
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO inventory_stocks (id, product_name, purchase_price, current_stock) VALUES "
        "(10, 'Soap', 20, 4), (9, 'Ghee', 300, 2), (3, 'Oil', 150, 1), (2, '  Rice ', 40, 6), "
        "(4, 'tea', 100.5, 5), (5, 'Sugar', 45, 0), (6, 'Salt', 18, -2), (7, 'Dal', 10, 3)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, qty, total_amount) VALUES "
        "('INV-1', 'Soap', 5, 100), ('INV-2', 'Soap', 7, 140), ('INV-3', 'Ghee', 12, 3600), "
        "('INV-4', ' Rice', 3, 120), ('INV-5', 'Tea', 4, 400), ('INV-6', 'Dal', 0, 0), "
        "('INV-7', 'Oil', 50, 7500)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE gst_invoice_items (id INTEGER PRIMARY KEY, product_id INTEGER, product_name TEXT, qty REAL)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO gst_invoice_items (product_id, product_name, qty) VALUES (3, 'Oil', 4), (3, 'Oil', 3)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE nongst_invoice_items (productName TEXT, quantity INTEGER)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO nongst_invoice_items VALUES ('Oil', 100)")));
    // Never read while the stock list has rows.
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, purchase_price REAL, stock INTEGER)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO products (name, purchase_price, stock) VALUES ('Zeera', 5, 50)")));
}

void SalesAnalyticsTest::ownBookShowsNoProducts()
{
    // The program's own book: sales lines, but nothing in the stock list.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, qty, total_amount) VALUES ('INV-1', 'Soap', 5, 100)")));
    show();
    QCOMPARE(label("lblTotalProducts"), QStringLiteral("0"));
    QCOMPARE(label("lblFastMoving"), QStringLiteral("0"));
    QCOMPARE(label("lblDeadStock"), QStringLiteral("0"));
    QCOMPARE(label("lblBlockedCapital"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(label("lblTopProduct"), QStringLiteral("None"));
    QCOMPARE(status()->text(), QStringLiteral("No products found in inventory"));
    QVERIFY(status()->styleSheet().contains(QStringLiteral("#b54708")));
    QCOMPARE(label("lblFilterInfo"), QStringLiteral("Add products in Inventory first"));
    QCOMPARE(table()->model()->rowCount(), 0);
}

void SalesAnalyticsTest::summaryAndTopProduct()
{
    fillBook();
    show();
    QCOMPARE(label("lblTotalProducts"), QStringLiteral("8"));
    // Soap 12, Ghee 12, Oil by id 7 (its name totals ignored), Rice despite blanks.
    QCOMPARE(label("lblFastMoving"), QStringLiteral("4"));
    // tea (other case than the sold Tea) and Dal (sold 0); Sugar and Salt have no stock.
    QCOMPARE(label("lblDeadStock"), QStringLiteral("2"));
    QCOMPARE(label("lblBlockedCapital"), QStringLiteral("\u20B9 532.50"));
    // Equal totals: the first in name order keeps the top place.
    QCOMPARE(label("lblTopProduct"), QStringLiteral("Ghee (12 Units)"));
}

void SalesAnalyticsTest::views_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sold");
    QTest::addColumn<QStringList>("wealth");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("wealthColour");
    QTest::addColumn<bool>("soldBold");

    QTest::newRow("fast moving")
        << 0 << QStringList{"Soap", "Ghee", "Oil", "  Rice "} << QStringList{"12", "12", "7", "3"}
        << QStringList{"80.00", "600.00", "150.00", "240.00"}
        << QStringLiteral("Fast Moving \u2022 4 product(s) shown \u2022 Analysis refreshed from Orvi-Q database")
        << QStringLiteral("Products with recorded sales \u2022 GST + Non-GST sales data") << QStringLiteral("#344054")
        << true;
    QTest::newRow("dead stock")
        << 1 << QStringList{"Dal", "tea"} << QStringList{"0", "0"} << QStringList{"30.00", "502.50"}
        << QStringLiteral("Dead Stock \u2022 2 product(s) shown \u2022 Analysis refreshed from Orvi-Q database")
        << QStringLiteral("Products with stock available but no recorded sale") << QStringLiteral("#d92d20")
        << false;
}

void SalesAnalyticsTest::views()
{
    QFETCH(int, view);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sold);
    QFETCH(QStringList, wealth);
    QFETCH(QString, status);
    QFETCH(QString, info);
    QFETCH(QString, wealthColour);
    QFETCH(bool, soldBold);

    fillBook();
    show();
    setView(view);
    QCOMPARE(column(1), names);
    QCOMPARE(column(3), sold);
    QCOMPARE(column(4), wealth);
    QCOMPARE(this->status()->text(), status);
    QVERIFY(this->status()->styleSheet().contains(QStringLiteral("#2463d4")));
    QCOMPARE(label("lblFilterInfo"), info);
    QCOMPARE(cell(0, 4, Qt::ForegroundRole).value<QColor>(), QColor(wealthColour));
    QVERIFY(cell(0, 4, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(cell(0, 3, Qt::FontRole).value<QFont>().bold(), soldBold);
    QCOMPARE(cell(0, 3, Qt::ForegroundRole).value<QColor>() == QColor(QStringLiteral("#07883b")), soldBold);
}

void SalesAnalyticsTest::numbersSortByValue()
{
    fillBook();
    show();
    // First column, highest first: id 10 above 9, as numbers.
    QCOMPARE(column(0), (QStringList{"10", "9", "3", "2"}));
    table()->sortByColumn(3, Qt::AscendingOrder);
    QCOMPARE(column(3), (QStringList{"3", "7", "12", "12"}));
    table()->sortByColumn(4, Qt::DescendingOrder);
    QCOMPARE(column(4), (QStringList{"600.00", "240.00", "150.00", "80.00"}));
    // A later run keeps the column the user picked.
    m_page->findChild<QPushButton *>(QStringLiteral("btnAnalyze"))->click();
    QCOMPARE(column(4), (QStringList{"600.00", "240.00", "150.00", "80.00"}));
}

void SalesAnalyticsTest::keptTotalsGiveTheLinesFigures_data()
{
    QTest::addColumn<QString>("laterLine");
    QTest::addColumn<bool>("keptRead");
    QTest::addColumn<QString>("top");
    // Soap's lines now in two groups (HSN unstored and 3401).
    QTest::newRow("whole quantities") << "('INV-8', 'Soap', '3401', 1, 20)" << true << "Soap (13 Units)";
    QTest::newRow("line without a name") << "('INV-8', NULL, NULL, 40, 20)" << true << "Ghee (12 Units)";
    // A sum of parts may differ in its last digit: the lines are summed.
    QTest::newRow("part quantity") << "('INV-8', 'Ghee', NULL, 0.5, 150)" << false << "Ghee (13 Units)";
}

// A book that keeps its sales lines' totals gives the sold quantities of
// summing every line: the same cards and rows, lines posted later included.
void SalesAnalyticsTest::keptTotalsGiveTheLinesFigures()
{
    QFETCH(QString, laterLine);
    QFETCH(bool, keptRead);
    QFETCH(QString, top);
    fillBook();
    for (const char *column : {"taxable_amount", "gst_amount", "gst_rate"})
        QVERIFY(m_db->exec(QStringLiteral("ALTER TABLE invoice_items_history ADD COLUMN %1 REAL DEFAULT 0")
                               .arg(QLatin1String(column))));
    ensureProductSalesTotals(); // as start-up keeps them
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                      "total_amount) VALUES ") + laterLine));
    QCOMPARE(!keptQuantitiesSql().isEmpty(), keptRead);
    show();
    const QStringList fromKept = shown();
    QCOMPARE(label("lblTopProduct"), top);

    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE product_sales_totals")));
    QVERIFY(keptQuantitiesSql().isEmpty());
    m_page->findChild<QPushButton *>(QStringLiteral("btnAnalyze"))->click();
    QCOMPARE(fromKept, shown());
}

void SalesAnalyticsTest::namesOfOtherCaseStandById_data()
{
    QTest::addColumn<bool>("nameIndex");
    QTest::newRow("stock list sorted") << false;
    QTest::newRow("stock list from its name index") << true;
}

// Names equal but for letter case stand in name order by id, with or
// without the index start-up builds: the first of equal sellers keeps the
// top place.
void SalesAnalyticsTest::namesOfOtherCaseStandById()
{
    QFETCH(bool, nameIndex);
    if (!nameIndex)
        QVERIFY(m_db->exec(QStringLiteral("DROP INDEX idx_inventory_stocks_name_nocase")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO inventory_stocks (id, product_name, purchase_price, current_stock) VALUES "
        "(7, 'pen', 5, 1), (3, 'PEN', 5, 1), (5, 'Pen', 5, 1), (4, 'ink', 9, 1)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, qty, total_amount) VALUES "
        "('INV-1', 'pen', 10, 50), ('INV-2', 'Pen', 10, 50), ('INV-3', 'PEN', 10, 50), ('INV-4', 'ink', 10, 90)")));
    show();
    QCOMPARE(label("lblTopProduct"), QStringLiteral("ink (10 Units)"));
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM invoice_items_history WHERE product_name = 'ink'")));
    m_page->findChild<QPushButton *>(QStringLiteral("btnAnalyze"))->click();
    QCOMPARE(label("lblTopProduct"), QStringLiteral("PEN (10 Units)"));
}

void SalesAnalyticsTest::productsReadOnlyWhenStockListEmpty()
{
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, purchase_price REAL, stock INTEGER)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO products (name, purchase_price, stock) VALUES ('Zeera', 5, 50), ('Ajwain', 8, 1)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, qty, total_amount) VALUES ('INV-1', 'Ajwain', 2, 16)")));
    show();
    QCOMPARE(label("lblTotalProducts"), QStringLiteral("2"));
    QCOMPARE(label("lblTopProduct"), QStringLiteral("Ajwain (2 Units)"));
    QCOMPARE(label("lblBlockedCapital"), QStringLiteral("\u20B9 250.00"));
}

void SalesAnalyticsTest::inventoryErrorKeepsEarlierFigures()
{
    fillBook();
    show();
    QCOMPARE(label("lblTotalProducts"), QStringLiteral("8"));
    // A stock list without its price column cannot be read.
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE inventory_stocks")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE inventory_stocks (id INTEGER PRIMARY KEY, product_name TEXT)")));
    LogCapture log;
    m_page->findChild<QPushButton *>(QStringLiteral("btnAnalyze"))->click();
    QCOMPARE(status()->text(), QStringLiteral("Unable to load inventory data"));
    QVERIFY(status()->styleSheet().contains(QStringLiteral("#b42318")));
    QCOMPARE(table()->model()->rowCount(), 0);
    QCOMPARE(label("lblTotalProducts"), QStringLiteral("8"));
    QCOMPARE(label("lblTopProduct"), QStringLiteral("Ghee (12 Units)"));
    QVERIFY(log.lines.join('\n').contains(QStringLiteral("inventory_stocks error:")));
}

void SalesAnalyticsTest::closedConnection()
{
    fillBook();
    show();
    m_db->db().close();
    m_page->findChild<QPushButton *>(QStringLiteral("btnAnalyze"))->click();
    QCOMPARE(label("lblTopProduct"), QStringLiteral("Database Error"));
    QCOMPARE(label("lblTotalProducts"), QStringLiteral("0"));
    QCOMPARE(label("lblBlockedCapital"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(status()->text(), QStringLiteral("Orvi-Q database is not connected"));
    QVERIFY(status()->styleSheet().contains(QStringLiteral("#b42318")));
    QCOMPARE(table()->model()->rowCount(), 0);
}

QTEST_MAIN(SalesAnalyticsTest)
#include "tst_salesanalytics.moc"
