/*
 * Checks the sales analytics page against a test book: which products count as fast moving or dead
 * stock, the top seller, the blocked capital and the status line. Each test writes rows to the
 * book, then builds and shows the page, and reads the result back from its labels and table. A
 * change made to the book after that needs a click on btnAnalyze before the figures are compared
 * again. The two tests of stored values expect money in paise with halves rounded up, and expect
 * prices and stocks that give no usable number to count as zero.
 */
#include "analytics/salesanalytics.h"
#include "analytics/salesmovement.h"
#include "books/money.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

// Qt Test runs init() before and cleanup() after each test, and again for each row of a _data
// slot, so no test sees the rows of another. A test with a _data partner has to fetch its columns
// by the names declared there.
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
    void oddLinesCountAsSummed_data();
    void oddLinesCountAsSummed();
    void namesOfOtherCaseStandById_data();
    void namesOfOtherCaseStandById();
    void productsReadOnlyWhenStockListEmpty();
    void inventoryErrorKeepsEarlierFigures();
    void closedConnection();
    void blockedCapitalByTheOneRule_data();
    void blockedCapitalByTheOneRule();
    void stocksReadAsStoredNumbers_data();
    void stocksReadAsStoredNumbers();

private:
    // Builds the page anew, so it has to come after the rows a test expects in the first figures.
    // processEvents() lets the events posted by showing the window be handled before a label is
    // read.
    void show()
    {
        m_page = std::make_unique<SalesAnalytics>();
        m_page->show();
        QCoreApplication::processEvents();
    }
    void fillBook();
    // Finds the label by object name, which has to match the name set on the page's widget; the
    // table, the combo box and the button are found the same way.
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QLabel *status() { return m_page->findChild<QLabel *>(QStringLiteral("lblStatus")); }
    QTableView *table() { return m_page->findChild<QTableView *>(QStringLiteral("tableAnalytics")); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole)
    {
        return table()->model()->data(table()->model()->index(row, column), role);
    }
    // Reads the column in the model's row order. A sort asked of the view is visible here because
    // it reorders the model set on the table, so the expected lists fix the order of the rows as
    // well as their texts.
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            texts << cell(r, c).toString();
        return texts;
    }
    void setView(int index) { m_page->findChild<QComboBox *>(QStringLiteral("cmbVelocityFilter"))->setCurrentIndex(index); }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SalesAnalytics> m_page;
};

void SalesAnalyticsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void SalesAnalyticsTest::cleanup()
{
    // The page goes before the book it reads from; the reverse order would leave a live page
    // without its database.
    m_page.reset();
    m_db.reset();
}

// Stock list, item tables by id and name, and the sales item lines by name.
void SalesAnalyticsTest::fillBook()
{
    // Rice has blanks around its name, tea differs in case from the Tea that is sold, Sugar has no
    // stock and Salt less than none. Sugar and Salt have no sales either, so they count among the
    // 8 products but stand in neither view.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO inventory_stocks (id, product_name, purchase_price, current_stock) VALUES "
        "(10, 'Soap', 20, 4), (9, 'Ghee', 300, 2), (3, 'Oil', 150, 1), (2, '  Rice ', 40, 6), "
        "(4, 'tea', 100.5, 5), (5, 'Sugar', 45, 0), (6, 'Salt', 18, -2), (7, 'Dal', 10, 3)")));
    // Soap adds up to 5 + 7 = 12 and ties with Ghee's single line of 12. Dal has a line, but of
    // quantity 0, so it still counts as unsold. Oil's 50 would make it the top seller if its lines
    // were counted by name.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, qty, total_amount) VALUES "
        "('INV-1', 'Soap', 5, 100), ('INV-2', 'Soap', 7, 140), ('INV-3', 'Ghee', 12, 3600), "
        "('INV-4', ' Rice', 3, 120), ('INV-5', 'Tea', 4, 400), ('INV-6', 'Dal', 0, 0), "
        "('INV-7', 'Oil', 50, 7500)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE gst_invoice_items (id INTEGER PRIMARY KEY, product_id INTEGER, product_name TEXT, qty REAL)")));
    // Product id 3 is Oil's stock row, and 4 + 3 = 7 is all that is expected as sold for Oil. The
    // total by id replaces the totals by name; adding the 50 and the 100 of the other tables would
    // give 157.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO gst_invoice_items (product_id, product_name, qty) VALUES (3, 'Oil', 4), (3, 'Oil', 3)")));
    // This table has no product id and other column names than the GST one, so its lines can be
    // matched by name alone.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE nongst_invoice_items (productName TEXT, quantity INTEGER)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO nongst_invoice_items VALUES ('Oil', 100)")));
    // Never read while the stock list has rows.
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, purchase_price REAL, stock INTEGER)")));
    // Reading this row too would raise the product count to 9 and the blocked capital by 50 x 5 =
    // 250.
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
    // Five units of Soap were sold, but a sale without a stock row makes no product, so nothing
    // can take the top place.
    QCOMPARE(label("lblTopProduct"), QStringLiteral("None"));
    QCOMPARE(status()->text(), QStringLiteral("No products found in inventory"));
    // An empty stock list is told apart by colour both from a normal run (#2463d4) and from an
    // error (#b42318).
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
    // Dal's 3 x 10 = 30.00 and tea's 5 x 100.50 = 502.50. Stock of products that did sell is not
    // blocked, and Salt's stock of -2 takes nothing off the sum.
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
    // this-> is needed because the fetched local named status hides the method.
    QCOMPARE(this->status()->text(), status);
    QVERIFY(this->status()->styleSheet().contains(QStringLiteral("#2463d4")));
    QCOMPARE(label("lblFilterInfo"), info);
    QCOMPARE(cell(0, 4, Qt::ForegroundRole).value<QColor>(), QColor(wealthColour));
    QVERIFY(cell(0, 4, Qt::FontRole).value<QFont>().bold());
    // The sold cell is bold and green in the fast-moving view and neither in the dead-stock view,
    // so one flag serves both checks.
    QCOMPARE(cell(0, 3, Qt::FontRole).value<QFont>().bold(), soldBold);
    QCOMPARE(cell(0, 3, Qt::ForegroundRole).value<QColor>() == QColor(QStringLiteral("#07883b")), soldBold);
}

// Compared as text, 9 would stand above 10, 12 would come before 3, and 80.00 would beat 600.00.
// Each of the three sorts therefore fails if the model orders by the displayed strings.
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

void SalesAnalyticsTest::oddLinesCountAsSummed_data()
{
    QTest::addColumn<QString>("laterLine");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QStringList>("sold"); // the fast-moving view's
    // The lists follow the default order Soap, Ghee, Oil, Rice. One more Soap makes 13, which ends
    // the tie with Ghee and moves the top place.
    QTest::newRow("a sale of a sold product") << "('INV-8', 'Soap', 1, 20)" << "Soap (13 Units)"
                                               << QStringList{"13", "12", "7", "3"};
    // Credited to a product, these 40 units would make it the top seller. The expected figures are
    // instead those that fillBook() gives without the line.
    QTest::newRow("a line without a name") << "('INV-8', NULL, 40, 20)" << "Ghee (12 Units)"
                                           << QStringList{"12", "12", "7", "3"};
    QTest::newRow("a blank name") << "('INV-8', '  ', 40, 20)" << "Ghee (12 Units)"
                                  << QStringList{"12", "12", "7", "3"};
    // The lines' sum of a name, rounded to a whole number.
    QTest::newRow("a part quantity") << "('INV-8', 'Ghee', 0.5, 150)" << "Ghee (13 Units)"
                                     << QStringList{"12", "13", "7", "3"};
}

// A later line of the book, whatever it holds, counts in the sold quantity
// of its name's products as summing the lines by name gives it.
void SalesAnalyticsTest::oddLinesCountAsSummed()
{
    QFETCH(QString, laterLine);
    QFETCH(QString, top);
    QFETCH(QStringList, sold);
    fillBook();
    QVERIFY(m_db->execElsewhere(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, qty, "
                                               "total_amount) VALUES ") + laterLine));
    show();
    QCOMPARE(label("lblTopProduct"), top);
    // In the part-quantity case Ghee's lines sum to 12 + 0.5 = 12.5, which is shown as 13 both
    // here and in the top product.
    QCOMPARE(column(3), sold);
    QCOMPARE(label("lblFastMoving"), QStringLiteral("4"));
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
    // The rows are inserted out of id order, so their order of insertion cannot give the expected
    // result by luck. Each spelling of pen has its own line of 10; matching sales without regard
    // to case would show 30 units.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO inventory_stocks (id, product_name, purchase_price, current_stock) VALUES "
        "(7, 'pen', 5, 1), (3, 'PEN', 5, 1), (5, 'Pen', 5, 1), (4, 'ink', 9, 1)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, qty, total_amount) VALUES "
        "('INV-1', 'pen', 10, 50), ('INV-2', 'Pen', 10, 50), ('INV-3', 'PEN', 10, 50), ('INV-4', 'ink', 10, 90)")));
    show();
    // All four products sold 10, so name order alone decides. ink comes first only when case is
    // ignored; in byte order the capital P of PEN would stand before it.
    QCOMPARE(label("lblTopProduct"), QStringLiteral("ink (10 Units)"));
    // Without its sales ink leaves the tie. The three spellings of pen are equal as names, so the
    // lowest id, 3, puts PEN first.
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
    // Zeera's 50 x 5 = 250.00. Ajwain was sold, so its 1 x 8 is left out.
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
    // Has to exist before the click, since the error message looked for below is logged during
    // that run.
    LogCapture log;
    m_page->findChild<QPushButton *>(QStringLiteral("btnAnalyze"))->click();
    QCOMPARE(status()->text(), QStringLiteral("Unable to load inventory data"));
    QVERIFY(status()->styleSheet().contains(QStringLiteral("#b42318")));
    QCOMPARE(table()->model()->rowCount(), 0);
    // The labels keep the last good run while the table is emptied. The products table filled by
    // fillBook() does not stand in for a stock list that fails to read: that would show a total of
    // 1.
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
    // Unlike an unreadable stock list, a closed connection clears the earlier figures, and the top
    // product's label carries the error.
    QCOMPARE(label("lblTopProduct"), QStringLiteral("Database Error"));
    QCOMPARE(label("lblTotalProducts"), QStringLiteral("0"));
    QCOMPARE(label("lblBlockedCapital"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(status()->text(), QStringLiteral("Orvi-Q database is not connected"));
    QVERIFY(status()->styleSheet().contains(QStringLiteral("#b42318")));
    QCOMPARE(table()->model()->rowCount(), 0);
}

void SalesAnalyticsTest::blockedCapitalByTheOneRule_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<qint64>("rice"); // 1 at the price, in paise, as counted
    QTest::addColumn<qint64>("soap"); // 3 at the price
    QTest::addColumn<qint64>("dal");  // 5 at the price
    QTest::newRow("paise") << "20.5" << qint64(2050) << qint64(6150) << qint64(10250);
    // Shows that the price is not rounded before it is multiplied: 3 x 10.005 = 30.015 gives 30.02
    // and 5 x 10.005 = 50.025 gives 50.03, where a price rounded to 10.01 would give 30.03 and
    // 50.05.
    QTest::newRow("half a paisa") << "10.005" << qint64(1001) << qint64(3002) << qint64(5003);
    QTest::newRow("half a paisa, as everywhere") << "30.005" << qint64(3001) << qint64(9002) << qint64(15003);
    // The stock's value rounded once: 499.975 is 499.98, never 5 x 100.00.
    QTest::newRow("a price a half paisa below a rupee") << "99.995" << qint64(10000) << qint64(29999) << qint64(49998);
    // 3 x 0.3333 = 0.9999 counts as 1.00 and 5 x 0.3333 = 1.6665 as 1.67; with the price first cut
    // to 0.33 they would be 0.99 and 1.65.
    QTest::newRow("part of a paisa") << "0.3333" << qint64(33) << qint64(100) << qint64(167);
    // char(160) is a no-break space, so more than plain blanks has to be skipped before the
    // number.
    QTest::newRow("a number in a text with blanks") << "char(160) || ' 2.50 '" << qint64(250) << qint64(750) << qint64(1250);
    QTest::newRow("a number and letters") << "'12abc'" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("a text infinity") << "'inf'" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("an infinity") << "9e999" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("a negative infinity") << "-9e999" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("NaN, stored as nothing") << "(0.0 * 9e999)" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("bytes") << "X'3132'" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("beyond the limit") << "1e11" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("nothing") << "NULL" << qint64(0) << qint64(0) << qint64(0);
}

// A purchase price another program stored as it pleased counts by the one
// rule of a stock at a rate (storedStockValuePaise, as the P&L and Stock
// Status value it): each row's blocked wealth is its stock times the price,
// rounded once to the paisa, and the blocked capital the dead-stock rows as
// shown.
void SalesAnalyticsTest::blockedCapitalByTheOneRule()
{
    QFETCH(QString, price);
    QFETCH(qint64, rice);
    QFETCH(qint64, soap);
    QFETCH(qint64, dal);
    // The price is put in as SQL text rather than bound, so that a case can be an expression or a
    // byte literal. arg() replaces every %1, which gives Dal, Soap and Rice the same price, while
    // Oil's fixed 10 shows that an odd price does not keep other rows from counting.
    QVERIFY(m_db->execElsewhere(QStringLiteral(
        "INSERT INTO inventory_stocks (id, product_name, purchase_price, current_stock) VALUES "
        "(1, 'Dal', %1, 5), (2, 'Oil', 10, 2), (3, 'Soap', %1, 3), (4, 'Rice', %1, 1)").arg(price)));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, qty, total_amount) VALUES ('INV-1', 'Soap', 2, 40)")));
    show();
    QCOMPARE(column(1), QStringList{"Soap"});
    // Soap is the one product sold, so its value is checked in this view and stays out of the
    // blocked capital below.
    QCOMPARE(column(4), QStringList{paiseText(soap)});
    setView(DeadStockView);
    // The parentheses keep the commas of the braced list from splitting the macro's arguments. A
    // product whose price counts as zero still has its row here.
    QCOMPARE(column(1), (QStringList{"Rice", "Oil", "Dal"}));
    QCOMPARE(column(4), (QStringList{paiseText(rice), paiseText(2000), paiseText(dal)}));
    // At 99.995 this is 100.00 + 20.00 + 499.98 = 619.98. Adding the exact products and rounding
    // at the end would give 619.97, which is not the sum of the rows on screen.
    QCOMPARE(label("lblBlockedCapital"), formatRupees(rupeesOf(rice + 2000 + dal)));
}

void SalesAnalyticsTest::stocksReadAsStoredNumbers_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("shown"); // empty: no dead stock
    QTest::addColumn<qint64>("wealth"); // at 99.995, in paise
    QTest::newRow("whole") << "4" << "4" << qint64(39998);
    // 2.5 x 99.995 = 249.9875, so 249.99; a stock cut to 2 whole units would give 199.99.
    QTest::newRow("part of a unit") << "2.5" << "2.5" << qint64(24999);
    // 0.4 x 99.995 = 39.998, so 40.00. Read as a whole number the stock would be 0 and the product
    // would drop out of the dead stock.
    QTest::newRow("below one unit") << "0.4" << "0.4" << qint64(4000);
    QTest::newRow("a number in a text") << "' 4 '" << "4" << qint64(39998);
    // A stock that gives no finite number counts as no stock, so the row disappears. An odd price
    // is different: it leaves the row in place with a value of zero.
    QTest::newRow("a text infinity") << "'inf'" << "" << qint64(0);
    QTest::newRow("an infinity") << "9e999" << "" << qint64(0);
    QTest::newRow("a number and letters") << "'12abc'" << "" << qint64(0);
}

// A stock is read as a stored number and valued with its price as the stock
// rule values it: the row shows the stock it values.
void SalesAnalyticsTest::stocksReadAsStoredNumbers()
{
    QFETCH(QString, stock);
    QFETCH(QString, shown);
    QFETCH(qint64, wealth);
    QVERIFY(m_db->execElsewhere(QStringLiteral(
        "INSERT INTO inventory_stocks (id, product_name, purchase_price, current_stock) VALUES (1, 'Ghee', 99.995, %1)")
                                    .arg(stock)));
    show();
    setView(DeadStockView);
    // An empty text stands for no row at all, so the column is compared with an empty list and not
    // with one blank cell.
    QCOMPARE(column(2), shown.isEmpty() ? QStringList() : QStringList{shown});
    QCOMPARE(column(4), shown.isEmpty() ? QStringList() : QStringList{paiseText(wealth)});
    QCOMPARE(label("lblDeadStock"), shown.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(label("lblBlockedCapital"), formatRupees(rupeesOf(wealth)));
}

QTEST_MAIN(SalesAnalyticsTest)
#include "tst_salesanalytics.moc"
