#include "app/startup.h"
#include "analytics/stockstatement.h"
#include "analytics/stockstatusreport.h"
#include "books/money.h"
#include "core/schema.h"
#include "masters/producttables.h"
#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <memory>

class StockStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void cellsAndColours();
    void moneyColumnsSortByValue();
    void refreshKeepsTheListsOrder();
    void sortKeepsTiesAndTheSelection();
    void totalIsTheRowsAsShown();
    void valuesByTheStockRule();
    void failedQueryShowsZero();
    void readsOnlyWhenShown();
    void hiddenPageHoldsNoRows();
    void longListReadAsScrolled_data();
    void longListReadAsScrolled();
    void sortsAsTheWholeListWould_data();
    void sortsAsTheWholeListWould();
    void refreshedWhileSortedByName_data();
    void refreshedWhileSortedByName();
    void startFiguresFollowTheProducts_data();
    void startFiguresFollowTheProducts();
    void figuresReadFromTheirOwnIndex();

private:
    QTableView *table() { return m_page->findChild<QTableView *>(QStringLiteral("tableStock")); }
    ViewCell cell(int row, int column) { return viewCell(table(), row, column); }
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    int rowOf(const QString &name) {
        for (int r = 0; r < viewRowCount(table()); ++r)
            if (cell(r, 1).text() == name)
                return r;
        return -1;
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<StockStatusReport> m_page;
};

void StockStatusTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(ensureGstProductTable());
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO product_master (id, product_name, brand, category, opening_stock, uom, purchase_price, status) "
        "VALUES "
        "(2, 'Zero', 'B', 'C', 0, 'Kg', 10, 'Active'), "
        "(3, 'Minus', '', '  ', -3, '', 20, 'Active'), "
        "(4, 'Half', 'B', 'C', 4.5, 'Ltr', 100, 'Active'), "
        "(10, 'Ten', 'B', 'C', 10, 'Pcs', 9.5, 'Active'), "
        "(5, 'Empty', 'B', 'C', NULL, 'Pcs', 30, 'Active'), "
        "(6, 'Gone', 'B', 'C', 50, 'Pcs', 1000, 'Inactive')")));
    m_page = std::make_unique<StockStatusReport>();
    m_page->show();
}

void StockStatusTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

void StockStatusTest::filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("caption");
    QTest::newRow("all") << 0 << QStringList{"Empty", "Half", "Minus", "Ten", "Zero"}
                         << QStringLiteral("\u20B9 545.00") << QStringLiteral("Complete active inventory overview");
    QTest::newRow("in stock") << 1 << QStringList{"Half", "Ten"} << QStringLiteral("\u20B9 545.00")
                              << QStringLiteral("Currently available products");
    QTest::newRow("out of stock") << 2 << QStringList{"Minus", "Zero"} << QStringLiteral("\u20B9 0.00")
                                  << QStringLiteral("Products with zero stock");
    QTest::newRow("low stock") << 3 << QStringList{"Half"} << QStringLiteral("\u20B9 450.00")
                               << QStringLiteral("Products requiring stock attention");
}

void StockStatusTest::filters()
{
    QFETCH(int, filter);
    QFETCH(QStringList, names);
    QFETCH(QString, total);
    QFETCH(QString, caption);
    auto *combo = m_page->findChild<QComboBox *>(QStringLiteral("cmbStockFilter"));
    combo->setCurrentIndex(filter == 0 ? 1 : 0);
    combo->setCurrentIndex(filter);
    QStringList shown = viewColumnTexts(table(), 1);
    shown.sort();
    QCOMPARE(shown, names);
    QCOMPARE(label("lblTotalUniqueProducts"), QStringLiteral("%1 Items").arg(names.size()));
    QCOMPARE(label("lblTotalStockValuation"), total);
    QCOMPARE(label("lblCurrentFilter"), caption);
}

void StockStatusTest::cellsAndColours()
{
    const int zero = rowOf(QStringLiteral("Zero"));
    const int minus = rowOf(QStringLiteral("Minus"));
    const int half = rowOf(QStringLiteral("Half"));
    const int ten = rowOf(QStringLiteral("Ten"));
    const int empty = rowOf(QStringLiteral("Empty"));
    QCOMPARE(cell(zero, 4).text(), QStringLiteral("OUT OF STOCK (0)"));
    QCOMPARE(cell(minus, 4).text(), QStringLiteral("OUT OF STOCK (0)"));
    QCOMPARE(cell(empty, 4).text(), QStringLiteral("OUT OF STOCK (0)"));
    QCOMPARE(cell(minus, 4).foreground().color(), QColor("#dc2626"));
    QCOMPARE(cell(half, 4).text(), QStringLiteral("4.5"));
    QCOMPARE(cell(half, 4).foreground().color(), QColor("#d97706"));
    QCOMPARE(cell(ten, 4).foreground().color(), QColor("#059669"));
    QCOMPARE(cell(minus, 5).text(), QStringLiteral("Pcs"));
    QCOMPARE(cell(minus, 2).text(), QStringLiteral("-"));
    QCOMPARE(cell(minus, 3).text(), QStringLiteral("-"));
    QCOMPARE(cell(half, 6).text(), QStringLiteral("\u20B9 100.00"));
    QCOMPARE(cell(half, 7).text(), QStringLiteral("\u20B9 450.00"));
    QCOMPARE(cell(minus, 7).text(), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(cell(half, 7).index.data(Qt::UserRole).toDouble(), 450.0);
    QVERIFY(!(cell(half, 7).flags() & Qt::ItemIsEditable));
    // Looks: the stock and valuation bold, the valuation blue, money right-aligned.
    QVERIFY(cell(half, 4).font().bold());
    QVERIFY(cell(half, 7).font().bold());
    QVERIFY(!cell(half, 1).font().bold());
    QCOMPARE(cell(half, 7).foreground().color(), QColor("#1e40af"));
    QCOMPARE(cell(half, 0).textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(cell(half, 1).textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(cell(half, 4).textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(cell(half, 5).textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(cell(half, 6).textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(cell(half, 7).textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The first column, descending, until the user picks another: ids by
    // value, so 10 comes before 2 although "10" sorts before "2" as text.
    QCOMPARE(viewColumnTexts(table(), 0), (QStringList{"10", "5", "4", "3", "2"}));
    QCOMPARE(cell(0, 1).text(), QStringLiteral("Ten"));
}

void StockStatusTest::moneyColumnsSortByValue()
{
    // 95.00 (Ten) against 450.00 (Half): text order would put "₹ 95.00" last.
    table()->sortByColumn(7, Qt::AscendingOrder);
    QCOMPARE(cell(viewRowCount(table()) - 1, 1).text(), QStringLiteral("Half"));
    table()->sortByColumn(6, Qt::AscendingOrder);
    QCOMPARE(viewColumnTexts(table(), 6), (QStringList{"\u20B9 9.50", "\u20B9 10.00", "\u20B9 20.00", "\u20B9 30.00", "\u20B9 100.00"}));
    // Stock by value: 4.5 below 10, although "10" sorts before "4.5" as text.
    table()->sortByColumn(4, Qt::DescendingOrder);
    QCOMPARE(viewColumnTexts(table(), 1).mid(0, 2), (QStringList{"Ten", "Half"}));
}

// A refresh lists the rows in the order of the column the user picked; rows
// that column leaves equal stand by name, without regard to case, whether or
// not the list was last ordered by id.
void StockStatusTest::refreshKeepsTheListsOrder()
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (id, product_name, brand, category, opening_stock, "
                                      "uom, purchase_price, status) VALUES (7, 'apple', 'B', 'C', 1, 'Pcs', 1, 'Active')")));
    auto *refresh = m_page->findChild<QPushButton *>(QStringLiteral("btnRefresh"));
    refresh->click();
    QCOMPARE(viewColumnTexts(table(), 0), (QStringList{"10", "7", "5", "4", "3", "2"}));
    table()->sortByColumn(2, Qt::AscendingOrder);
    refresh->click();
    QCOMPARE(viewColumnTexts(table(), 1), (QStringList{"Minus", "apple", "Empty", "Half", "Ten", "Zero"}));
    table()->sortByColumn(0, Qt::AscendingOrder);
    refresh->click();
    QCOMPARE(viewColumnTexts(table(), 0), (QStringList{"2", "3", "4", "5", "7", "10"}));
    table()->sortByColumn(3, Qt::DescendingOrder);
    m_page->findChild<QComboBox *>(QStringLiteral("cmbStockFilter"))->setCurrentIndex(1);
    QCOMPARE(viewColumnTexts(table(), 1), (QStringList{"apple", "Half", "Ten"}));
    QCOMPARE(label("lblTotalStockValuation"), QStringLiteral("\u20B9 546.00"));
}

// A header click moves the rows as a whole: rows the new column leaves equal
// keep the order the last click gave them, and the picked product stays picked.
void StockStatusTest::sortKeepsTiesAndTheSelection()
{
    table()->sortByColumn(1, Qt::DescendingOrder);
    QCOMPARE(viewColumnTexts(table(), 1), (QStringList{"Zero", "Ten", "Minus", "Half", "Empty"}));
    table()->selectRow(rowOf(QStringLiteral("Minus")));
    // Three products out of stock (0, -3 and none): equal under the value column.
    table()->sortByColumn(7, Qt::AscendingOrder);
    QCOMPARE(viewColumnTexts(table(), 1), (QStringList{"Zero", "Minus", "Empty", "Ten", "Half"}));
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(cell(table()->selectionModel()->selectedRows().first().row(), 1).text(), QStringLiteral("Minus"));
    table()->sortByColumn(7, Qt::DescendingOrder);
    QCOMPARE(viewColumnTexts(table(), 1), (QStringList{"Half", "Ten", "Zero", "Minus", "Empty"}));
    QCOMPARE(cell(table()->selectionModel()->selectedRows().first().row(), 1).text(), QStringLiteral("Minus"));
    // Units: "Kg", "Ltr", then three "Pcs" in the order they stood.
    table()->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(viewColumnTexts(table(), 1), (QStringList{"Zero", "Half", "Ten", "Minus", "Empty"}));
}

// Three values of half a paisa show 113.13 each and add up to what they
// show; stocks are written in fixed notation, never as an exponent. Names
// repeat, some in another letter case.
void StockStatusTest::totalIsTheRowsAsShown()
{
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM product_master")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO product_master (product_name, brand, category, opening_stock, uom, purchase_price, status) VALUES "
        "('A', 'B', 'C', 1, 'Pcs', 113.125, 'Active'), "
        "('B', 'B', 'C', 1, 'Pcs', 113.125, 'Active'), "
        "('C', 'B', 'C', 1, 'Pcs', 113.125, 'Active'), "
        "('Bulk', 'B', 'C', 1250000, 'Kg', 0, 'Active'), "
        "('Nearly ten', 'B', 'C', 9.9999999, 'Kg', 0, 'Active')")));
    m_page->loadStockStatusStatement();
    for (const char *name : {"A", "B", "C"})
        QCOMPARE(cell(rowOf(QLatin1String(name)), 7).text(), QStringLiteral("\u20B9 113.13"));
    QCOMPARE(label("lblTotalStockValuation"), QStringLiteral("\u20B9 339.39"));
    QCOMPARE(cell(rowOf(QStringLiteral("Bulk")), 4).text(), QStringLiteral("1250000"));
    const int nearlyTen = rowOf(QStringLiteral("Nearly ten"));
    QCOMPARE(cell(nearlyTen, 4).text(), QStringLiteral("9.999"));
    QCOMPARE(cell(nearlyTen, 4).foreground().color(), QColor("#d97706"));
}

// Each row's value and the total are the one stock rule's
// (storedStockValuePaise), as the P&L and the dashboard value the stock.
void StockStatusTest::valuesByTheStockRule()
{
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM product_master")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO product_master (product_name, brand, category, opening_stock, uom, purchase_price, status) VALUES "
        "('Ghee', 'B', 'C', 5, 'Pcs', 99.995, 'Active'), "
        "('Oil', 'B', 'C', 2, 'Pcs', ' 30.005 ', 'Active'), "
        "('Dal', 'B', 'C', ' 4 ', 'Pcs', 10, 'Active'), "
        "('Rice', 'B', 'C', 3, 'Pcs', 'inf', 'Active'), "
        "('Salt', 'B', 'C', 2, 'Pcs', 9e999, 'Active'), "
        "('Bulk', 'B', 'C', 1000000, 'Kg', 200000, 'Active')")));
    m_page->loadStockStatusStatement();
    const QList<QPair<QString, qint64>> values = {{"Ghee", 49998}, {"Oil", 6001}, {"Dal", 4000},
                                                   {"Rice", 0},     {"Salt", 0},    {"Bulk", 0}};
    qint64 total = 0;
    for (const auto &v : values) {
        QCOMPARE(cell(rowOf(v.first), 7).text(), currencyText(v.second));
        total += v.second;
    }
    QCOMPARE(label("lblTotalStockValuation"), currencyText(total));
}

void StockStatusTest::failedQueryShowsZero()
{
    QVERIFY(m_db->exec(QStringLiteral("ALTER TABLE product_master RENAME COLUMN uom TO unit_name")));
    LogCapture log;
    m_page->loadStockStatusStatement();
    QCOMPARE(viewRowCount(table()), 0);
    QCOMPARE(label("lblTotalUniqueProducts"), QStringLiteral("0 Items"));
    QCOMPARE(label("lblTotalStockValuation"), QStringLiteral("\u20B9 0.00"));
    QVERIFY(log.lines.join('\n').contains(QStringLiteral("Stock Status Report Error:")));
}

void StockStatusTest::readsOnlyWhenShown()
{
    // Built at start-up but not shown: nothing is read yet.
    StockStatusReport hidden;
    auto *view = hidden.findChild<QTableView *>(QStringLiteral("tableStock"));
    QCOMPARE(viewRowCount(view), 0);
    QCOMPARE(hidden.findChild<QLabel *>(QStringLiteral("lblTotalUniqueProducts"))->text(), QStringLiteral("0 Items"));
    hidden.show();
    QCOMPARE(viewRowCount(view), 5);

    // A product added elsewhere is listed on the next show, without "Refresh".
    m_page->hide();
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, opening_stock, purchase_price, status) "
                                      "VALUES ('New', 2, 5, 'Active')")));
    m_page->show();
    QCOMPARE(viewRowCount(table()), 6);
    QCOMPARE(cell(0, 1).text(), QStringLiteral("New"));
    QCOMPARE(label("lblTotalUniqueProducts"), QStringLiteral("6 Items"));
    QCOMPARE(label("lblTotalStockValuation"), QStringLiteral("\u20B9 555.00"));
}

// Left for another page, the list lets go of its rows; back on it, the same
// rows stand in the order the user sorted them, with the same filter.
void StockStatusTest::hiddenPageHoldsNoRows()
{
    m_page->findChild<QComboBox *>(QStringLiteral("cmbStockFilter"))->setCurrentIndex(2);
    table()->sortByColumn(7, Qt::AscendingOrder);
    const QStringList names = viewColumnTexts(table(), 1);
    const QStringList values = viewColumnTexts(table(), 7);
    const QString total = label("lblTotalStockValuation");
    QVERIFY(!names.isEmpty());
    m_page->hide();
    QCOMPARE(viewRowCount(table()), 0);
    m_page->show();
    QCOMPARE(viewColumnTexts(table(), 1), names);
    QCOMPARE(viewColumnTexts(table(), 7), values);
    QCOMPARE(label("lblTotalStockValuation"), total);
}

namespace {

// 600 products over the four stock classes, with brands that repeat, so a
// sort by brand has ties to keep.
void fillLongList(TestDatabase &db)
{
    QVERIFY(db.exec(QStringLiteral("DELETE FROM product_master")));
    QVERIFY(db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO product_master (id, product_name, brand, category, opening_stock, uom, purchase_price, status) "
        "SELECT i * 3, CASE WHEN i % 3 = 0 THEN 'p' ELSE 'P' END || (i % 250), 'Brand ' || (i % 7), 'C', (i % 13) - 2 + (i % 4) * 0.25, 'Pcs', 10 + (i % 9) * 1.1, "
        "CASE WHEN i % 50 = 0 THEN 'Inactive' ELSE 'Active' END FROM n")));
}

StockOrder orderOf(Qt::SortOrder order)
{
    return order == Qt::AscendingOrder ? ByIdAscending : ByIdDescending;
}

} // namespace

// A list of many products shows its first rows at once with the count and
// total of the whole list; the rest come as it is scrolled, or all at once
// for a sort by another column, in the order the whole list gives.
void StockStatusTest::longListReadAsScrolled_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("idOrder"); // Qt::SortOrder of the id column
    QTest::addColumn<int>("sortColumn"); // -1: scrolled to the end instead; 1 by name, -10 by name turned
    QTest::newRow("all, newest first, scrolled") << int(AllProducts) << int(Qt::DescendingOrder) << -1;
    QTest::newRow("all, oldest first, scrolled") << int(AllProducts) << int(Qt::AscendingOrder) << -1;
    QTest::newRow("in stock, by brand") << int(InStock) << int(Qt::DescendingOrder) << 2;
    QTest::newRow("low stock, by value") << int(LowStock) << int(Qt::AscendingOrder) << 7;
    QTest::newRow("low stock, by unit (all equal)") << int(LowStock) << int(Qt::AscendingOrder) << 5;
    QTest::newRow("all, ids turned") << int(AllProducts) << int(Qt::DescendingOrder) << 0;
    QTest::newRow("all, newest first, by name") << int(AllProducts) << int(Qt::DescendingOrder) << 1;
    QTest::newRow("all, oldest first, by name") << int(AllProducts) << int(Qt::AscendingOrder) << 1;
    QTest::newRow("all, newest first, by name turned") << int(AllProducts) << int(Qt::DescendingOrder) << -10;
    QTest::newRow("in stock, oldest first, by name turned") << int(InStock) << int(Qt::AscendingOrder) << -10;
}

void StockStatusTest::longListReadAsScrolled()
{
    QFETCH(int, filter);
    QFETCH(int, idOrder);
    QFETCH(int, sortColumn);
    fillLongList(*m_db);
    createCoreIndexes(appDatabase());
    table()->sortByColumn(0, Qt::SortOrder(idOrder));
    m_page->findChild<QComboBox *>(QStringLiteral("cmbStockFilter"))->setCurrentIndex(filter);
    m_page->loadStockStatusStatement();

    const StockStatement whole = readStockStatement(filter, orderOf(Qt::SortOrder(idOrder)));
    QVERIFY(whole.rows.size() > 256);
    QCOMPARE(viewRowCount(table()), 256);
    QCOMPARE(label("lblTotalUniqueProducts"), QStringLiteral("%1 Items").arg(whole.rows.size()));
    QCOMPARE(label("lblTotalStockValuation"), formatCurrency(whole.total));

    // The rows as the whole statement lists them, under the column picked.
    QVector<int> expected;
    for (int i = 0; i < whole.rows.size(); ++i)
        expected << i;
    if (sortColumn == 0) {
        std::reverse(expected.begin(), expected.end());
        table()->sortByColumn(0, idOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
        for (int turn = 0; turn < 10 && table()->model()->canFetchMore({}); ++turn) {
            table()->scrollToBottom();
            QCoreApplication::processEvents();
        }
    } else if (sortColumn == 2) {
        std::stable_sort(expected.begin(), expected.end(), [&whole](int a, int b) {
            return whole.texts.at(whole.rows.at(a).brand) < whole.texts.at(whole.rows.at(b).brand);
        });
        table()->sortByColumn(2, Qt::AscendingOrder);
    } else if (sortColumn == 5) {
        table()->sortByColumn(5, Qt::DescendingOrder);
    } else if (sortColumn == 1 || sortColumn == -10) {
        // Names alike keep the id order; the first page only, and on until
        // the selected product, which stays selected.
        const bool ascending = sortColumn == 1;
        std::stable_sort(expected.begin(), expected.end(), [&whole, ascending](int a, int b) {
            return ascending ? whole.rows.at(a).name < whole.rows.at(b).name
                             : whole.rows.at(b).name < whole.rows.at(a).name;
        });
        table()->selectRow(0);
        const QString picked = cell(0, 0).text();
        const int pickedAt = int(std::find_if(expected.begin(), expected.end(), [&whole, &picked](int i) {
                                     return QString::number(whole.rows.at(i).id) == picked;
                                 }) - expected.begin());
        table()->sortByColumn(1, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(viewRowCount(table()), std::min(int(whole.rows.size()), (pickedAt / 256 + 1) * 256));
        QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table()->selectionModel()->selectedRows().first().row(), pickedAt);
        for (int turn = 0; turn < 10 && table()->model()->canFetchMore({}); ++turn) {
            table()->scrollToBottom();
            QCoreApplication::processEvents();
        }
    } else if (sortColumn == 7) {
        std::stable_sort(expected.begin(), expected.end(),
                         [&whole](int a, int b) { return whole.rows.at(a).value > whole.rows.at(b).value; });
        table()->sortByColumn(7, Qt::DescendingOrder);
    } else {
        for (int turn = 0; turn < 10 && table()->model()->canFetchMore({}); ++turn) {
            table()->scrollToBottom();
            QCoreApplication::processEvents();
        }
    }
    QStringList names;
    for (int i : std::as_const(expected))
        names << whole.rows.at(i).name;
    QCOMPARE(viewColumnTexts(table(), 1), names);
    QVERIFY(!table()->model()->canFetchMore({}));
}

// Header clicks in turn give the order stable sorts of the whole list
// would, rows alike under a column keeping the order they stood in, whether
// the rows are read again from the database a page at a time or sorted in
// memory; the picked product stays picked. Clicks: column and a or d.
void StockStatusTest::sortsAsTheWholeListWould_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("idOrder"); // Qt::SortOrder of the list as read
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("change"); // made to the products first
    // Rows left to read after the last click; a sort reads as many rows as
    // are shown, all of them once a product far down was picked.
    QTest::addColumn<bool>("inPages");
    const QString none;
    QTest::newRow("all, newest first, by stock") << int(AllProducts) << int(Qt::DescendingOrder) << QStringList{"4a"}
                                                 << none << true;
    QTest::newRow("all, oldest first, by stock turned")
        << int(AllProducts) << int(Qt::AscendingOrder) << QStringList{"4d"} << none << true;
    QTest::newRow("in stock, by stock both ways") << int(InStock) << int(Qt::DescendingOrder)
                                                  << QStringList{"4a", "4d"} << none << true;
    QTest::newRow("low stock, by stock turned twice") << int(LowStock) << int(Qt::AscendingOrder)
                                                      << QStringList{"4d", "4a"} << none << false;
    QTest::newRow("out of stock, by stock") << int(OutOfStock) << int(Qt::DescendingOrder) << QStringList{"4d"}
                                            << none << false;
    QTest::newRow("all, by rate both ways") << int(AllProducts) << int(Qt::DescendingOrder)
                                            << QStringList{"6d", "6a"} << none << true;
    QTest::newRow("low stock, by rate") << int(LowStock) << int(Qt::DescendingOrder) << QStringList{"6a"} << none
                                        << true;
    QTest::newRow("in stock, by rate, ids, stock") << int(InStock) << int(Qt::AscendingOrder)
                                                   << QStringList{"6d", "0a", "4d"} << none << true;
    QTest::newRow("all, ids turned, by rate") << int(AllProducts) << int(Qt::DescendingOrder)
                                              << QStringList{"0a", "6d"} << none << true;
    QTest::newRow("all, ids by stock order") << int(AllProducts) << int(Qt::AscendingOrder)
                                             << QStringList{"4a", "0d"} << none << true;
    // Rows alike then stand in another column's order: sorted in memory.
    QTest::newRow("in stock, by brand then stock") << int(InStock) << int(Qt::DescendingOrder)
                                                   << QStringList{"2a", "4a"} << none << false;
    QTest::newRow("all, by name then stock") << int(AllProducts) << int(Qt::DescendingOrder)
                                             << QStringList{"1a", "4d"} << none << false;
    QTest::newRow("all, by stock then name") << int(AllProducts) << int(Qt::DescendingOrder)
                                             << QStringList{"4a", "1a"} << none << false;
    QTest::newRow("all, by stock then rate") << int(AllProducts) << int(Qt::AscendingOrder)
                                             << QStringList{"4a", "6a"} << none << false;
    QTest::newRow("low stock, by value then ids") << int(LowStock) << int(Qt::DescendingOrder)
                                                  << QStringList{"7d", "0a"} << none << true;
    // Nothing is 0 to the list, as 0 and -0 are alike; a word it reads as a
    // figure of its own, so the rows are sorted in memory.
    QTest::newRow("all, stocks of nothing and -0") << int(AllProducts) << int(Qt::DescendingOrder)
                                                   << QStringList{"4a", "4d"}
                                                   << "UPDATE product_master SET opening_stock = CASE WHEN id % 9 = 0 "
                                                      "THEN NULL WHEN id % 9 = 3 THEN -0.0 ELSE opening_stock END"
                                                   << true;
    QTest::newRow("all, rates of nothing") << int(AllProducts) << int(Qt::AscendingOrder) << QStringList{"6a"}
                                           << "UPDATE product_master SET purchase_price = NULL WHERE id % 7 = 0" << true;
    QTest::newRow("all, a stock as a word") << int(AllProducts) << int(Qt::DescendingOrder) << QStringList{"4a"}
                                            << "UPDATE product_master SET opening_stock = 'ten' WHERE id = 303" << false;
    QTest::newRow("all, a rate as a word") << int(AllProducts) << int(Qt::DescendingOrder) << QStringList{"6d"}
                                           << "UPDATE product_master SET purchase_price = '5 kg' WHERE id = 303"
                                           << false;
    QTest::newRow("all, a word only on an idle product")
        << int(AllProducts) << int(Qt::DescendingOrder) << QStringList{"4a"}
        << "UPDATE product_master SET opening_stock = 'ten' WHERE status <> 'Active'" << true;
}

void StockStatusTest::sortsAsTheWholeListWould()
{
    QFETCH(int, filter);
    QFETCH(int, idOrder);
    QFETCH(QStringList, clicks);
    QFETCH(QString, change);
    QFETCH(bool, inPages);
    fillLongList(*m_db);
    if (!change.isEmpty())
        QVERIFY2(m_db->exec(change), qPrintable(change));
    createCoreIndexes(appDatabase());
    table()->sortByColumn(0, Qt::SortOrder(idOrder));
    m_page->findChild<QComboBox *>(QStringLiteral("cmbStockFilter"))->setCurrentIndex(filter);
    m_page->loadStockStatusStatement();

    // The whole list as read, sorted click by click as the list compares
    // each column: figures by value, words by their text.
    const StockStatement whole = readStockStatement(filter, orderOf(Qt::SortOrder(idOrder)));
    QVERIFY(whole.rows.size() > 100);
    QVector<int> expected(whole.rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    const auto key = [&whole](int row, int column) -> QVariant {
        const StockStatusRow &r = whole.rows.at(row);
        switch (column) {
        case 0:
            return double(r.id);
        case 1:
            return r.name;
        case 2:
            return whole.texts.at(r.brand);
        case 4:
            return r.stock;
        case 6:
            return r.buyRate;
        case 7:
            return r.value;
        default:
            return QVariant();
        }
    };
    const auto less = [&key](int a, int b, int column) {
        const QVariant left = key(a, column);
        const QVariant right = key(b, column);
        return left.typeId() == QMetaType::Double ? left.toDouble() < right.toDouble()
                                                  : left.toString() < right.toString();
    };
    for (int i = 0; i < clicks.size(); ++i) {
        const int column = clicks.at(i).left(1).toInt();
        const bool ascending = clicks.at(i).endsWith(QLatin1Char('a'));
        std::stable_sort(expected.begin(), expected.end(), [&less, column, ascending](int a, int b) {
            return ascending ? less(a, b, column) : less(b, a, column);
        });
        // A product far down the list stays picked; at the last click none
        // is, so the rows read are only those shown.
        if (i < clicks.size() - 1)
            table()->selectRow(std::min(300, viewRowCount(table()) - 1));
        else
            table()->selectionModel()->clear();
        const QString picked = cell(table()->currentIndex().row(), 0).text();
        // As a header click does: the list is sorted once.
        table()->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(cell(table()->currentIndex().row(), 0).text(), picked);
    }
    QCOMPARE(table()->model()->canFetchMore({}), inPages);
    for (int turn = 0; turn < 10 && table()->model()->canFetchMore({}); ++turn) {
        table()->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QStringList ids;
    for (int i : std::as_const(expected))
        ids << QString::number(whole.rows.at(i).id);
    QCOMPARE(viewColumnTexts(table(), 0), ids);
}

// Read while sorted by name, the list is the whole statement read by name
// and sorted by name: the first rows at once while their names are apart,
// the rest as it is scrolled or for a click on another column; names alike
// (which the whole statement leaves to the database's sort by name without
// regard to case) stand as it does, read whole once they are near.
void StockStatusTest::refreshedWhileSortedByName_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("order"); // Qt::SortOrder of the name column
    QTest::addColumn<QString>("change"); // made to the products first
    QTest::addColumn<bool>("inPages"); // the first rows only at first
    QTest::addColumn<int>("thenColumn"); // clicked after, ascending; -1: scrolled to the end
    const QString none;
    QTest::newRow("apart, a to z") << int(AllProducts) << int(Qt::AscendingOrder) << none << true << -1;
    QTest::newRow("apart, z to a, in stock") << int(InStock) << int(Qt::DescendingOrder) << none << true << -1;
    QTest::newRow("apart, then by brand") << int(AllProducts) << int(Qt::AscendingOrder) << none << true << 2;
    QTest::newRow("apart, odd names")
        << int(AllProducts) << int(Qt::AscendingOrder)
        << "UPDATE product_master SET product_name = CASE id WHEN 30 THEN '' WHEN 33 THEN '  N0001' "
           "WHEN 36 THEN 'N0001 ' WHEN 39 THEN 'éclair' WHEN 42 THEN 'Éclair' WHEN 45 THEN 'Ω' "
           "WHEN 48 THEN 12 WHEN 51 THEN 'n0001' ELSE product_name END"
        << true << -1;
    QTest::newRow("alike far down, a to z") << int(AllProducts) << int(Qt::AscendingOrder)
                                            << "UPDATE product_master SET product_name = 'zz' WHERE id IN (324, 303)"
                                            << true << -1;
    QTest::newRow("alike far down, z to a, then by stock")
        << int(AllProducts) << int(Qt::DescendingOrder)
        << "UPDATE product_master SET product_name = 'A' WHERE id IN (1503, 303, 324)" << true << 4;
    QTest::newRow("alike a few rows after the first") << int(AllProducts) << int(Qt::AscendingOrder)
                                                      << "UPDATE product_master SET product_name = 'N0517' WHERE id = 1566"
                                                      << true << -1;
    QTest::newRow("alike with the row after the first") << int(AllProducts) << int(Qt::AscendingOrder)
                                                        << "UPDATE product_master SET product_name = 'N0511' WHERE id = 1539"
                                                        << false << -1;
    QTest::newRow("blanks alike") << int(AllProducts) << int(Qt::AscendingOrder)
                                             << "UPDATE product_master SET product_name = '' "
                                                "WHERE id IN (30, 903)"
                                             << false << -1;
    QTest::newRow("low stock, many alike") << int(LowStock) << int(Qt::DescendingOrder)
                                           << "UPDATE product_master SET product_name = 'P' || (id % 7)" << false << -1;
}

void StockStatusTest::refreshedWhileSortedByName()
{
    QFETCH(int, filter);
    QFETCH(int, order);
    QFETCH(QString, change);
    QFETCH(bool, inPages);
    QFETCH(int, thenColumn);
    fillLongList(*m_db);
    // Names apart, in two letter cases, which a sort without regard to case mixes.
    QVERIFY(m_db->exec(QStringLiteral("UPDATE product_master SET product_name = "
                                      "CASE WHEN id % 2 = 0 THEN 'n' ELSE 'N' END || printf('%04d', id / 3)")));
    if (!change.isEmpty())
        QVERIFY2(m_db->exec(change), qPrintable(change));
    createCoreIndexes(appDatabase());
    table()->sortByColumn(1, Qt::SortOrder(order));
    m_page->findChild<QComboBox *>(QStringLiteral("cmbStockFilter"))->setCurrentIndex(filter);
    m_page->loadStockStatusStatement();

    // As the page read it: every row by name, sorted by name in memory.
    const StockStatement whole = readStockStatement(filter, ByName);
    QVERIFY(whole.rows.size() > 256);
    QCOMPARE(label("lblTotalUniqueProducts"), QStringLiteral("%1 Items").arg(whole.rows.size()));
    QVector<int> expected(whole.rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&whole, order](int a, int b) {
        return order == Qt::AscendingOrder ? whole.rows.at(a).name < whole.rows.at(b).name
                                           : whole.rows.at(b).name < whole.rows.at(a).name;
    });
    QCOMPARE(viewRowCount(table()), inPages ? 256 : int(whole.rows.size()));
    if (thenColumn < 0) {
        for (int turn = 0; turn < 10 && table()->model()->canFetchMore({}); ++turn) {
            table()->scrollToBottom();
            QCoreApplication::processEvents();
        }
    } else {
        std::stable_sort(expected.begin(), expected.end(), [&whole, thenColumn](int a, int b) {
            const StockStatusRow &x = whole.rows.at(a);
            const StockStatusRow &y = whole.rows.at(b);
            return thenColumn == 2 ? whole.texts.at(x.brand) < whole.texts.at(y.brand) : x.stock < y.stock;
        });
        table()->sortByColumn(thenColumn, Qt::AscendingOrder);
    }
    QVERIFY(!table()->model()->canFetchMore({}));
    QStringList ids;
    for (int i : std::as_const(expected))
        ids << QString::number(whole.rows.at(i).id);
    QCOMPARE(viewColumnTexts(table(), 0), ids);
    // Brands, categories and units of rows read either way.
    for (int r = 0; r < ids.size(); r += 7) {
        const StockStatusRow &row = whole.rows.at(expected.at(r));
        QCOMPARE(cell(r, 2).text(), whole.texts.at(row.brand));
        QCOMPARE(cell(r, 3).text(), whole.texts.at(row.category));
        QCOMPARE(cell(r, 5).text(), whole.texts.at(row.unit));
    }
}

// Every change a product can go through: the count and total a long list
// shows beside its first rows are those of the whole list, for each filter,
// also where a stock or rate is no plain number or a value is on the half
// paisa.
void StockStatusTest::startFiguresFollowTheProducts_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("as built") << QStringList{};
    QTest::newRow("sales and purchases move stocks")
        << QStringList{"UPDATE product_master SET opening_stock = 7 WHERE id = 10",
                       "UPDATE product_master SET opening_stock = 0 WHERE id = 4",
                       "UPDATE product_master SET opening_stock = 12.75 WHERE id = 3",
                       "UPDATE product_master SET opening_stock = opening_stock WHERE id = 2"};
    QTest::newRow("rates and names edited")
        << QStringList{"UPDATE product_master SET purchase_price = 33.3 WHERE id = 4",
                       "UPDATE product_master SET product_name = 'Other', purchase_price = 8 WHERE id = 10"};
    QTest::newRow("made inactive and active")
        << QStringList{"UPDATE product_master SET status = 'Inactive' WHERE id = 10",
                       "UPDATE product_master SET status = 'Active' WHERE id = 6"};
    QTest::newRow("added and removed")
        << QStringList{"INSERT INTO product_master (id, product_name, opening_stock, purchase_price, status) "
                       "VALUES (20, 'New', 3, 2.5, 'Active')",
                       "INSERT INTO product_master (id, product_name, opening_stock, purchase_price, status) "
                       "VALUES (21, 'Idle', 3, 2.5, 'Inactive')",
                       "DELETE FROM product_master WHERE id IN (4, 21)"};
    QTest::newRow("a stock typed as figures") << QStringList{"UPDATE product_master SET opening_stock = '12' WHERE id = 2"};
    QTest::newRow("a stock as a word")
        << QStringList{"UPDATE product_master SET opening_stock = 'ten' WHERE id = 2"};
    QTest::newRow("a word mended")
        << QStringList{"UPDATE product_master SET opening_stock = 'ten' WHERE id = 2",
                       "UPDATE product_master SET opening_stock = 3 WHERE id = 2"};
    QTest::newRow("no rate") << QStringList{"UPDATE product_master SET purchase_price = NULL WHERE id = 10"};
    QTest::newRow("a value on the half paisa")
        << QStringList{"UPDATE product_master SET purchase_price = 113.125, opening_stock = 1 WHERE id = 4"};
}

void StockStatusTest::startFiguresFollowTheProducts()
{
    QFETCH(QStringList, changes);
    QVERIFY(m_db->exec(QStringLiteral("UPDATE product_master SET opening_stock = 1.5 WHERE id = 5")));
    for (const QString &change : std::as_const(changes))
        QVERIFY2(m_db->exec(change), qPrintable(change));
    for (int filter : {AllProducts, InStock, OutOfStock, LowStock}) {
        const StockStatement rows = readStockStatement(filter, ByIdDescending);
        const StockStatement start = readStockStatementStart(filter, ByIdDescending, 2);
        QCOMPARE(start.count, int(rows.rows.size()));
        QCOMPARE(toPaise(start.total), toPaise(rows.total));
    }
}

// The count and total of a long list are added from the stock and rate
// index alone, under every filter; no read of the rows is planned on it, so
// rows alike by name keep the order they are read in.
void StockStatusTest::figuresReadFromTheirOwnIndex()
{
    createCoreIndexes(appDatabase());
    const auto plan = [](const QString &sql) {
        QSqlQuery q(QSqlDatabase::database());
        QStringList steps;
        if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql) || !q.exec())
            return QStringLiteral("not run: ") + q.lastError().text();
        while (q.next())
            steps << q.value(3).toString();
        return steps.join(QLatin1Char('\n'));
    };
    const QString index = QStringLiteral("idx_product_master_stock_figures");
    for (int filter : {AllProducts, InStock, OutOfStock, LowStock}) {
        const QString figures = plan(stockFiguresSql(filter));
        QVERIFY2(figures.contains(index), qPrintable(figures));
        for (StockOrder order : {ByName, ByIdAscending, ByIdDescending}) {
            const QString rows = plan(stockStatementSql(filter, order));
            QVERIFY2(!rows.contains(index) && !rows.startsWith(QStringLiteral("not run")), qPrintable(rows));
        }
        for (StockKey key : {StockKey::Id, StockKey::Name, StockKey::Stock, StockKey::BuyRate}) {
            const QString rows = plan(stockRowsSql(filter, {key, true, true}, false));
            QVERIFY2(!rows.contains(index) && !rows.startsWith(QStringLiteral("not run")), qPrintable(rows));
        }
    }
}

QTEST_MAIN(StockStatusTest)
#include "tst_stockstatus.moc"
