#include "analytics/productsales.h"
#include "analytics/salesanalytics.h"
#include "analytics/salesmovement.h"
#include "app/startup.h"
#include "core/keptfigures.h"
#include "core/reporttablemodel.h"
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
    void keptRowsListAsTheWholeAnalysis_data();
    void keptRowsListAsTheWholeAnalysis();
    void keptRowsFollowTheBook_data();
    void keptRowsFollowTheBook();
    void firstPageFromTheViewIndex();
    void cardsAfterChangesAsAFreshCount_data();
    void cardsAfterChangesAsAFreshCount();
    void keptRowsAgreeWithTheBook_data();
    void keptRowsAgreeWithTheBook();
    void damageFromElsewhereMadeGood_data();
    void damageFromElsewhereMadeGood();
    void startUpMakesTheRowsOfAFreshFigure();

private:
    void show()
    {
        m_page = std::make_unique<SalesAnalytics>();
        m_page->show();
        QCoreApplication::processEvents();
    }
    void fillBook();
    void fillYears(const QString &price = QStringLiteral("CASE WHEN i % 11 = 0 THEN 0 ELSE (i % 4) * 2.5 END"));
    // As the next start leaves the book: the kept figures made or compared,
    // and the stock list's rows kept.
    void startAgain()
    {
        QString error;
        QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    }
    void analyze() { m_page->findChild<QPushButton *>(QStringLiteral("btnAnalyze"))->click(); }
    QStringList rowTexts(int r)
    {
        QStringList texts;
        for (int c = 0; c < table()->model()->columnCount(); ++c)
            texts << cell(r, c).toString();
        return texts;
    }
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QLabel *status() { return m_page->findChild<QLabel *>(QStringLiteral("lblStatus")); }
    QTableView *table() { return m_page->findChild<QTableView *>(QStringLiteral("tableAnalytics")); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole)
    {
        return table()->model()->data(table()->model()->index(row, column), role);
    }
    void fetchAll()
    {
        while (table()->model()->canFetchMore({}))
            table()->model()->fetchMore({});
    }
    QStringList column(int c)
    {
        fetchAll();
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

    // Both views' ids and names as a page of its own lists them sorted by
    // name.
    QStringList byName()
    {
        SalesAnalytics page;
        page.show();
        QCoreApplication::processEvents();
        auto *view = page.findChild<QTableView *>(QStringLiteral("tableAnalytics"));
        QStringList texts;
        for (int index : {0, 1}) {
            page.findChild<QComboBox *>(QStringLiteral("cmbVelocityFilter"))->setCurrentIndex(index);
            view->sortByColumn(1, Qt::AscendingOrder);
            QAbstractItemModel *model = view->model();
            while (model->canFetchMore({}))
                model->fetchMore({});
            for (int r = 0; r < model->rowCount(); ++r)
                texts << model->index(r, 0).data().toString() + QLatin1Char('|') + model->index(r, 1).data().toString();
        }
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
    startAgain(); // as start-up keeps them
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                      "total_amount) VALUES ") + laterLine));
    QCOMPARE(!keptQuantitiesSql().isEmpty(), keptRead);
    show();
    const QStringList fromKept = shown();
    QCOMPARE(label("lblTopProduct"), top);

    KeptFigures::forgetAll(); // totals not compared: the lines are read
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

// A thousand stock rows with their sales lines, kept as start-up keeps
// them: ties in every column, names equal but for letter case or blanks
// around them, characters beyond the first plane, stock below nought.
void SalesAnalyticsTest::fillYears(const QString &price)
{
    for (const char *column : {"taxable_amount", "gst_amount", "gst_rate"})
        QVERIFY(m_db->exec(QStringLiteral("ALTER TABLE invoice_items_history ADD COLUMN %1 REAL DEFAULT 0")
                               .arg(QLatin1String(column))));
    QVERIFY(m_db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO inventory_stocks (id, product_name, purchase_price, current_stock) SELECT (i * 37) % 1009 + 1, "
        "CASE i % 6 WHEN 0 THEN 'pen ' || (i / 6) WHEN 1 THEN 'Pen ' || (i / 6) WHEN 2 THEN 'PEN ' || (i / 6) "
        "WHEN 3 THEN ' ink ' || (i / 6) WHEN 4 THEN char(120120) || (i / 6) ELSE char(65350) || (i / 6) END, "
        "%1, (i % 7) - 2 FROM n").arg(price)));
    // Half the products sold, some under their trimmed name, some twice.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) SELECT 'INV-' || id, CASE WHEN id % 3 = 0 THEN trim(product_name) ELSE product_name END, "
        "'6109', id % 5, 100, 80, 20, 12 FROM inventory_stocks WHERE id % 2 = 0")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) SELECT 'INV-' || id, product_name || ' ', '6109', 2, 50, 40, 10, 12 "
        "FROM inventory_stocks WHERE id % 10 = 0")));
    startAgain();
}

using Clicks = QList<QPair<int, int>>;

void SalesAnalyticsTest::keptRowsListAsTheWholeAnalysis_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<Clicks>("clicks");
    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    QTest::newRow("fast moving as listed") << 0 << Clicks{};
    QTest::newRow("fast moving by name") << 0 << Clicks{{1, up}};
    QTest::newRow("fast moving: sold, then stock") << 0 << Clicks{{3, down}, {2, up}};
    QTest::newRow("fast moving: wealth both ways") << 0 << Clicks{{4, up}, {4, down}};
    QTest::newRow("fast moving: every column") << 0 << Clicks{{4, down}, {3, up}, {2, down}, {1, down}, {0, up}};
    QTest::newRow("dead stock as listed") << 1 << Clicks{};
    QTest::newRow("dead stock: wealth, then name") << 1 << Clicks{{4, up}, {1, down}};
    QTest::newRow("dead stock: stock, id, wealth") << 1 << Clicks{{2, up}, {0, up}, {4, down}};
}

// The page reads a page of kept rows at a time, sorted by the database:
// after any clicks on the headers, scrolled to the end, it lists what the
// whole analysis lists, in its order, with the same cards; the selected row
// stays selected.
void SalesAnalyticsTest::keptRowsListAsTheWholeAnalysis()
{
    QFETCH(int, view);
    QFETCH(Clicks, clicks);
    fillYears();
    show();
    setView(view);
    QAbstractItemModel *model = table()->model();
    QCOMPARE(model->rowCount(), 256); // the first page only
    QVERIFY(model->canFetchMore({}));
    table()->selectRow(200);
    const QString selected = cell(200, 0).toString();
    for (const auto &click : clicks)
        table()->sortByColumn(click.first, Qt::SortOrder(click.second));
    const QModelIndexList selection = table()->selectionModel()->selectedRows();
    QCOMPARE(selection.size(), 1);
    QCOMPARE(cell(selection.first().row(), 0).toString(), selected);
    fetchAll();
    QList<QStringList> kept;
    for (int r = 0; r < model->rowCount(); ++r)
        kept << rowTexts(r);
    QStringList keptCards;
    for (const char *name : {"lblTotalProducts", "lblFastMoving", "lblDeadStock", "lblBlockedCapital", "lblTopProduct"})
        keptCards << label(name);
    const QString keptStatus = status()->text();

    // The whole analysis, on a page of its own.
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE sales_movement_rows")));
    show();
    setView(view);
    QVERIFY(table()->model()->rowCount() > 256);
    for (const auto &click : clicks)
        table()->sortByColumn(click.first, Qt::SortOrder(click.second));
    QCOMPARE(kept.size(), table()->model()->rowCount());
    for (int r = 0; r < kept.size(); ++r)
        QVERIFY2(kept.at(r) == rowTexts(r), qPrintable(QStringLiteral("row %1: %2 against %3")
                                                           .arg(r).arg(kept.at(r).join('|'), rowTexts(r).join('|'))));
    QStringList cards;
    for (const char *name : {"lblTotalProducts", "lblFastMoving", "lblDeadStock", "lblBlockedCapital", "lblTopProduct"})
        cards << label(name);
    QCOMPARE(keptCards, cards);
    QCOMPARE(keptStatus, status()->text());
}

void SalesAnalyticsTest::keptRowsFollowTheBook_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<bool>("keptRead");
    const QString line = QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) VALUES ('INV-X', %1, '6109', %2, 100, 80, 20, 12)");
    QTest::newRow("a sale of a sold product") << QStringList{line.arg("'pen 10'", "3")} << true;
    QTest::newRow("a sale under a padded product's trimmed name") << QStringList{line.arg("'ink 5'", "4")} << true;
    QTest::newRow("unsold products sold")
        << QStringList{QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                      "total_amount, taxable_amount, gst_amount, gst_rate) SELECT 'INV-X', product_name, "
                                      "'6109', 1, 10, 8, 2, 12 FROM inventory_stocks WHERE id % 2 = 1 LIMIT 40")}
        << true;
    QTest::newRow("a product's every line removed")
        << QStringList{QStringLiteral("DELETE FROM invoice_items_history WHERE trim(product_name) = "
                                      "(SELECT trim(product_name) FROM invoice_items_history ORDER BY id LIMIT 1)")}
        << true;
    QTest::newRow("quantities edited") << QStringList{QStringLiteral("UPDATE invoice_items_history SET qty = qty + 7 WHERE id % 9 = 0")} << true;
    QTest::newRow("a line moved to another product")
        << QStringList{QStringLiteral("UPDATE invoice_items_history SET product_name = 'PEN 20' WHERE id % 25 = 1")} << true;
    QTest::newRow("stock and price changed")
        << QStringList{QStringLiteral("UPDATE inventory_stocks SET current_stock = 9, purchase_price = 3.5 WHERE id % 13 = 0")}
        << true;
    QTest::newRow("stock renamed")
        << QStringList{QStringLiteral("UPDATE inventory_stocks SET product_name = 'Zed ' || id WHERE id % 17 = 0"),
                       QStringLiteral("UPDATE inventory_stocks SET product_name = ' pen 10 ' WHERE id = 3")}
        << true;
    QTest::newRow("stock added")
        << QStringList{QStringLiteral("INSERT INTO inventory_stocks (product_name, purchase_price, current_stock) "
                                      "VALUES ('pen 10x', 2, 5), ('  pen 11 ', 1, 1), (NULL, 4, 2), ('', 1, 3)")}
        << true;
    QTest::newRow("stock removed") << QStringList{QStringLiteral("DELETE FROM inventory_stocks WHERE id % 19 = 0")} << true;
    QTest::newRow("a stock list read in")
        << QStringList{QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                      "INSERT INTO inventory_stocks (product_name, purchase_price, current_stock) "
                                      "SELECT 'bulk ' || i, 1, i % 3 FROM n")}
        << true;
    QTest::newRow("a sale rolled back")
        << QStringList{QStringLiteral("BEGIN"), line.arg("'pen 10'", "3"), QStringLiteral("ROLLBACK")} << true;
    // A sum of parts may differ in its last digit: the lines are summed.
    QTest::newRow("a part quantity") << QStringList{line.arg("'pen 10'", "0.5")} << false;
    QTest::newRow("a name stored as bytes") << QStringList{line.arg("X'3432'", "1")} << false;
    QTest::newRow("the totals made again at the next start") << QStringList{QStringLiteral("DROP TABLE product_sales_totals")}
                                                             << true;
}

// After sales, stock changes and a new start, the kept rows give what the
// whole analysis gives, and a show leaves nothing stale.
void SalesAnalyticsTest::keptRowsFollowTheBook()
{
    QFETCH(QStringList, change);
    QFETCH(bool, keptRead);
    fillYears();
    show();
    QCOMPARE(table()->model()->rowCount(), 256);
    for (const QString &sql : change)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    if (change.first().startsWith(QLatin1String("DROP"))) {
        startAgain(); // the next start
    }
    analyze();
    QCOMPARE(table()->model()->rowCount() == 256, keptRead);
    const QStringList kept = shown();
    if (keptRead) {
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM sales_movement_stale_stocks) + "
                                      "(SELECT COUNT(*) FROM sales_movement_stale_names)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE IF EXISTS sales_movement_rows")));
    analyze();
    QVERIFY(table()->model()->rowCount() > 256);
    QCOMPARE(kept, shown());
}

// The first page comes from the view's index in the list's first order:
// nothing sorted.
void SalesAnalyticsTest::firstPageFromTheViewIndex()
{
    fillYears();
    QSqlQuery q(m_db->db());
    QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ")
                      + keptMovementRowsSql({{MovementField::Id, false}}, DeadStockView)));
    q.addBindValue(256);
    q.addBindValue(0);
    QVERIFY(q.exec());
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    const QString plan = steps.join('\n');
    QVERIFY2(plan.contains(QStringLiteral("INDEX idx_sales_movement_rows_by_id")), qPrintable(plan));
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
}

void SalesAnalyticsTest::cardsAfterChangesAsAFreshCount_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<int>("odd");
    // Prices in paise whose sums in another order differ in their last
    // bits; prices of part paise; one stock worth crores.
    const QString paise = QStringLiteral("CASE WHEN i % 11 = 0 THEN 0 ELSE (i % 97) * 1.01 + 0.07 END");
    const QString parts = QStringLiteral("(i % 5) * 0.3333");
    const QString crores = QStringLiteral("CASE WHEN i = 500 THEN 123456.78 * 1000 ELSE (i % 13) * 0.1 END");
    const QStringList sale = {
        QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, "
                       "taxable_amount, gst_amount, gst_rate) SELECT 'INV-X', product_name, '6109', 1, 10, 8, 2, 12 "
                       "FROM inventory_stocks WHERE id % 2 = 1 AND current_stock > 0 LIMIT 7"),
        QStringLiteral("UPDATE inventory_stocks SET current_stock = current_stock - 1 WHERE id IN "
                       "(SELECT id FROM inventory_stocks WHERE id % 2 = 1 AND current_stock > 0 LIMIT 7)")};
    const QStringList saleReturned = {
        QStringLiteral("DELETE FROM invoice_items_history WHERE id IN (SELECT id FROM invoice_items_history "
                       "WHERE product_name NOT LIKE '% ' ORDER BY id LIMIT 9)"),
        QStringLiteral("UPDATE inventory_stocks SET current_stock = current_stock + 2 WHERE id % 23 = 0")};
    const QStringList edited = {
        QStringLiteral("UPDATE invoice_items_history SET qty = 0 WHERE id % 8 = 0"),
        QStringLiteral("UPDATE inventory_stocks SET purchase_price = purchase_price + 0.01 WHERE id % 7 = 0")};
    const QStringList removed = {QStringLiteral("DELETE FROM inventory_stocks WHERE id % 29 = 0")};
    QTest::newRow("paise: a sale") << paise << sale << 0;
    QTest::newRow("paise: a sale returned") << paise << saleReturned << 0;
    QTest::newRow("paise: lines and prices edited") << paise << edited << 0;
    QTest::newRow("paise: stock removed") << paise << removed << 0;
    QTest::newRow("part paise: a sale") << parts << sale << 1;
    QTest::newRow("part paise: lines and prices edited") << parts << edited << 1;
    QTest::newRow("crores: a sale") << crores << sale << 1;
    QTest::newRow("crores: its stock sold out")
        << crores << QStringList{QStringLiteral("UPDATE inventory_stocks SET current_stock = 0 WHERE id = 500 * 37 % 1009 + 1")}
        << 0;
}

// The cards after a sale, a return or an edit, moved by the rows made
// again, show what a fresh count of the whole list shows, the blocked
// capital taken from whole paise or, where some wealth is none (odd), added
// row by row.
void SalesAnalyticsTest::cardsAfterChangesAsAFreshCount()
{
    QFETCH(QString, price);
    QFETCH(QStringList, change);
    QFETCH(int, odd);
    fillYears(price);
    show();
    QCOMPARE(table()->model()->rowCount(), 256);
    for (const QString &sql : change)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    analyze();
    QCOMPARE(table()->model()->rowCount(), 256);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT odd > 0 FROM sales_movement_cards")).toInt(), odd);
    const QStringList kept = shown();
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE sales_movement_rows")));
    analyze();
    QVERIFY(table()->model()->rowCount() > 256);
    QCOMPARE(kept, shown());
}

void SalesAnalyticsTest::keptRowsAgreeWithTheBook_data()
{
    QTest::addColumn<QStringList>("change");
    const QString line = QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) VALUES ('INV-X', %1, '6109', %2, 100, 80, 20, 12)");
    QTest::newRow("as the start left them") << QStringList{};
    QTest::newRow("a sale under a padded name") << QStringList{line.arg("' pen 10 '", "3")};
    QTest::newRow("a sale returned")
        << QStringList{QStringLiteral("DELETE FROM invoice_items_history WHERE id IN "
                                      "(SELECT id FROM invoice_items_history ORDER BY id LIMIT 5)")};
    QTest::newRow("a line moved to another product")
        << QStringList{QStringLiteral("UPDATE invoice_items_history SET product_name = 'PEN 20' WHERE id % 25 = 1")};
    QTest::newRow("stock sold out and prices changed")
        << QStringList{QStringLiteral("UPDATE inventory_stocks SET current_stock = 0, purchase_price = 1.25 "
                                      "WHERE id % 13 = 0")};
    QTest::newRow("stock renamed, added and removed")
        << QStringList{QStringLiteral("UPDATE inventory_stocks SET product_name = 'Zed ' || id WHERE id % 17 = 0"),
                       QStringLiteral("INSERT INTO inventory_stocks (product_name, purchase_price, current_stock) "
                                      "VALUES ('pen 10x', 2, 5), (NULL, 4, 2), ('', 1, 3)"),
                       QStringLiteral("DELETE FROM inventory_stocks WHERE id % 19 = 0")};
    QTest::newRow("a stock list read in")
        << QStringList{QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                      "INSERT INTO inventory_stocks (product_name, purchase_price, current_stock) "
                                      "SELECT 'bulk ' || i, 1, i % 3 FROM n")};
}

// Whatever sells, returns or changes stock, the kept rows agree with the
// stock list and the kept totals, before a visit (their stale rows aside)
// and after it.
void SalesAnalyticsTest::keptRowsAgreeWithTheBook()
{
    QFETCH(QStringList, change);
    fillYears();
    show();
    const KeptFigure *figure = KeptFigures::find(QStringLiteral("sales_movement_rows"));
    QVERIFY(figure);
    for (const QString &sql : change)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    QString detail;
    QVERIFY2(KeptFigures::compare(m_db->db(), *figure, &detail) == KeptFigures::Agreement::Agrees, qPrintable(detail));
    analyze();
    QCOMPARE(table()->model()->rowCount(), 256);
    QVERIFY(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sales_movement_rows")).toInt() > 900);
    QVERIFY2(KeptFigures::compare(m_db->db(), *figure, &detail) == KeptFigures::Agreement::Agrees, qPrintable(detail));
}

void SalesAnalyticsTest::damageFromElsewhereMadeGood_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("then"); // written by the program itself before the visit
    QTest::addColumn<bool>("keptRead");
    const QString firstSold = QStringLiteral("(SELECT MIN(stock_id) FROM sales_movement_rows WHERE movement = 0)");
    QTest::newRow("a byte of a kept row")
        << QStringLiteral("UPDATE sales_movement_rows SET sold = sold + 100 WHERE stock_id = ") + firstSold << QString()
        << true;
    QTest::newRow("a kept row made dead stock")
        << QStringLiteral("UPDATE sales_movement_rows SET movement = 1, sold = 0 WHERE stock_id = ") + firstSold
        << QString() << true;
    QTest::newRow("a row added to the kept rows")
        << QStringLiteral("INSERT INTO sales_movement_rows (stock_id, product_name, name_order, trimmed, stock, sold, "
                          "wealth, movement, paise) VALUES (5000, 'Ghost', X'00470068006F00730074', 'Ghost', 3, 99, 6, "
                          "0, 600)")
        << QString() << true;
    QTest::newRow("a kept card changed") << QStringLiteral("UPDATE sales_movement_cards SET fast = fast + 7")
                                         << QString() << true;
    QTest::newRow("a stock row put in place of another")
        << QStringLiteral("INSERT OR REPLACE INTO inventory_stocks (id, product_name, purchase_price, current_stock) "
                          "SELECT id, product_name, purchase_price * 3, current_stock + 40 FROM inventory_stocks "
                          "WHERE id = ") + firstSold
        << QString() << true;
    QTest::newRow("a stock's name stored as bytes")
        << QStringLiteral("UPDATE inventory_stocks SET product_name = CAST(product_name AS BLOB) WHERE id = ") + firstSold
        << QString() << false;
    // The kept values a visit shows, sorts by or makes rows again from, one
    // row each; some shown only once the program writes the product again.
    const QString sale = QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) SELECT 'INV-Y', product_name, '6109', 3, 100, 80, 20, 12 FROM inventory_stocks "
        "WHERE id = ") + firstSold;
    const QString restocked =
        QStringLiteral("UPDATE inventory_stocks SET current_stock = current_stock + 1 WHERE id = ") + firstSold;
    const QString firstSoldName = QStringLiteral(
        "(SELECT MIN(n.rowid) FROM sales_movement_names n JOIN sales_movement_rows r ON n.trimmed = r.trimmed "
        "WHERE r.stock_id = ") + firstSold + QLatin1Char(')');
    QTest::newRow("a byte of a kept card's blocked capital")
        << QStringLiteral("UPDATE sales_movement_cards SET blocked = blocked + 1") << QString() << true;
    QTest::newRow("a byte of a kept row's name order")
        << QStringLiteral("UPDATE sales_movement_rows SET name_order = CAST(X'007A' || substr(name_order, 3) "
                          "AS BLOB) WHERE stock_id = ") + firstSold
        << QString() << true;
    QTest::newRow("a byte of a kept row's name order beyond the first plane")
        << QStringLiteral("UPDATE sales_movement_rows SET name_order = CAST(X'D836' || substr(name_order, 3) AS BLOB) "
                          "WHERE stock_id = (SELECT stock_id FROM sales_movement_rows WHERE movement = 0 "
                          "AND unicode(product_name) = 120120 ORDER BY name_order LIMIT 1)")
        << QString() << true;
    QTest::newRow("a byte of a kept row's trimmed name, then a sale")
        << QStringLiteral("UPDATE sales_movement_rows SET trimmed = 'Q' || substr(trimmed, 2) WHERE stock_id = ")
               + firstSold
        << sale << true;
    QTest::newRow("a byte of a kept name's sold quantity, then a restock")
        << QStringLiteral("UPDATE sales_movement_names SET sold = sold + 100 WHERE rowid = ") + firstSoldName
        << restocked << true;
    QTest::newRow("a byte of a kept name's trimmed text, then a restock")
        << QStringLiteral("UPDATE sales_movement_names SET trimmed = 'Q' || substr(trimmed, 2) WHERE rowid = ")
               + firstSoldName
        << restocked << true;
}

// Another program writes to the book: the page shows what the whole
// analysis of the stock list shows.
void SalesAnalyticsTest::damageFromElsewhereMadeGood()
{
    QFETCH(QString, damage);
    QFETCH(QString, then);
    QFETCH(bool, keptRead);
    fillYears();
    show();
    QCOMPARE(table()->model()->rowCount(), 256);
    QVERIFY2(m_db->execElsewhere(damage), qPrintable(damage));
    if (!then.isEmpty())
        QVERIFY2(m_db->exec(then), qPrintable(then));
    analyze();
    QCOMPARE(table()->model()->rowCount() == 256, keptRead);
    const QStringList kept = shown();
    const QStringList keptByName = byName();
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE sales_movement_rows")));
    analyze();
    QVERIFY(table()->model()->rowCount() > 256);
    QCOMPARE(kept, shown());
    QCOMPARE(keptByName, byName());
}

// A fresh figure notes every stock as stale; the next start makes their
// rows, so the first visit finds nothing to make.
void SalesAnalyticsTest::startUpMakesTheRowsOfAFreshFigure()
{
    fillYears();
    const QString name = QStringLiteral("sales_movement_rows");
    QString error;
    QVERIFY2(KeptFigures::makeAnew(m_db->db(), *KeptFigures::find(name), &error), qPrintable(error));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sales_movement_rows")).toInt(), 0);
    createCoreIndexes(m_db->db());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sales_movement_stale_stocks")).toInt(), 0);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sales_movement_rows")).toInt(),
             m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM inventory_stocks")).toInt());
    QVERIFY(KeptFigures::ready(name));
    show();
    QCOMPARE(table()->model()->rowCount(), 256);
}

QTEST_MAIN(SalesAnalyticsTest)
#include "tst_salesanalytics.moc"
