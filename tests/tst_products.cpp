/*
 * Drives the product page as a user would and checks both what it shows and what it stores. Tests
 * put products straight into product_master, then show the page, because showing it is what reads
 * the list. Dialogs are answered by functions queued in m_prompts->dialogs before the action that
 * opens them; each fills fields, clicks a button and gives back the dialog's result. The long-list
 * tests keep their own copy of the products, sort it by simple rules and compare it with the page,
 * and the plan tests ask SQLite how it reads the first page.
 */
#include "app/startup.h"
#include "masters/nongstproductmaster.h"
#include "masters/productlistmodel.h"
#include "masters/productmaster.h"
#include "masters/producttables.h"
#include "tst_productsfixture.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <optional>

using namespace productsfixture;

namespace {
// Used as the table name for addProduct and as part of the index names looked for in query plans.
const QString kTable = QStringLiteral("product_master");

// The positions of the list's columns. kColumnNames and kStoredColumns follow the same order, so a
// column added to one must be added to all three at the same place.
enum Column { Id, Code, Name, Brand, Category, Hsn, Gst, TaxType, Buy, Sell, Stock, Status };

// The helpers find widgets by object name, so renaming a widget on the page breaks them at run
// time and not when compiling.
QTableView *table(ProductMaster &page)
{
    return page.findChild<QTableView *>("tableProduct");
}

QString card(ProductMaster &page, const char *name)
{
    return page.findChild<QLabel *>(name)->text();
}

// The order is total, active, out of stock, low stock; the expected lists in the tests rely on it.
QStringList cards(ProductMaster &page)
{
    return {card(page, "lblTotalProducts"), card(page, "lblActiveProducts"),
            card(page, "lblOutOfStock"), card(page, "lblLowStock")};
}

QPushButton *button(ProductMaster &page, const char *name)
{
    return page.findChild<QPushButton *>(name);
}

// The position of a name is its column number: the sorting test turns a step such as "Brand-" into
// a column by looking the name up here.
const QStringList kColumnNames = {"Id", "Code", "Name", "Brand", "Category", "Hsn", "Gst", "TaxType",
                                  "Buy", "Sell", "Stock", "Status"};
// Selected in this order, so value c of a row belongs to column c and value 0 is the id.
const QStringList kStoredColumns = {"id", "product_code", "product_name", "brand", "category", "hsn_code",
                                    "gst_rate", "tax_type", "purchase_price", "sale_price",
                                    "opening_stock", "status"};

// The HSN code is left out although it looks like a number: it sorts as text, so "100", "1001" and
// "10011" follow each other.
bool isFigure(int column)
{
    return column == Id || column == Gst || column == Buy || column == Sell || column == Stock;
}

// 600 products of the business type (and 20 of another) whose columns tie
// often and hold what a list meets: letter case, missing and empty values,
// accents, negative figures and words where a figure belongs.
void addAwkwardProducts(const TestDatabase &db)
{
    // i runs from 0 to 619, and the columns use different remainders of i so that their ties do
    // not fall together. Codes stay distinct, since i * 37 % 620 gives each number once. Another
    // business gets i = 30, 61 and so on up to 619, which is 20 rows, leaving 600. Sale prices
    // take eleven values from 0 to 15, except for the text '12abc' in every thirteenth row.
    QVERIFY(db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 619) "
        "INSERT INTO product_master (product_code, product_name, brand, category, hsn_code, gst_rate, "
        "tax_type, purchase_price, sale_price, opening_stock, status, business_type) SELECT "
        "CASE i % 2 WHEN 0 THEN 'c-' ELSE 'C-' END || (i * 37 % 620), "
        "CASE i % 8 WHEN 0 THEN 'atta' WHEN 1 THEN 'Atta' WHEN 2 THEN 'ATTA' WHEN 3 THEN 'Besan' "
        "  WHEN 4 THEN 'besan' WHEN 5 THEN '' WHEN 6 THEN 'Ärzte' ELSE 'zeera' END, "
        "CASE i % 6 WHEN 0 THEN 'Tata' WHEN 1 THEN 'tata' WHEN 2 THEN NULL WHEN 3 THEN '' "
        "  WHEN 4 THEN 'Éclair' ELSE 'zed' END, "
        "CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN 'Grocery' WHEN 2 THEN 'grocery' ELSE 'Snacks' END, "
        "CASE i % 5 WHEN 0 THEN '1001' WHEN 1 THEN '100' WHEN 2 THEN '10011' WHEN 3 THEN NULL ELSE 'abc' END, "
        "CASE i % 6 WHEN 0 THEN 0 WHEN 1 THEN 5 WHEN 2 THEN 18 WHEN 3 THEN 12.5 WHEN 4 THEN NULL ELSE 'x' END, "
        "CASE i % 3 WHEN 0 THEN 'Exclusive' WHEN 1 THEN 'Inclusive' ELSE NULL END, "
        "CASE i % 5 WHEN 0 THEN -2.5 WHEN 1 THEN 0 WHEN 2 THEN 10 WHEN 3 THEN 'abc' ELSE NULL END, "
        "CASE WHEN i % 13 = 0 THEN '12abc' ELSE (i * 7 % 11) * 1.5 END, "
        "CASE i % 6 WHEN 0 THEN -2 WHEN 1 THEN 0 WHEN 2 THEN 3.5 WHEN 3 THEN NULL WHEN 4 THEN '12abc' ELSE 3.5 END, "
        "CASE i % 5 WHEN 0 THEN 'Active' WHEN 1 THEN 'active' WHEN 2 THEN 'Inactive' WHEN 3 THEN NULL ELSE '' END, "
        "CASE WHEN i % 31 = 30 THEN 'Other' ELSE 'Retail' END FROM n")));
}

struct StoredProduct
{
    qint64 id = 0;
    QVariantList values; // by column
};

// The products of the list as stored, newest first.
QList<StoredProduct> storedProducts(const TestDatabase &db)
{
    QList<StoredProduct> out;
    QSqlQuery q(QSqlDatabase::database());
    // Newest first is the order the page lists products in before any sort, so every expected
    // order starts from this one.
    if (!q.exec(QStringLiteral("SELECT %1 FROM product_master WHERE business_type = 'Retail' "
                               "ORDER BY id DESC")
                    .arg(kStoredColumns.join(", "))))
        return out;
    while (q.next()) {
        StoredProduct p;
        p.id = q.value(0).toLongLong();
        for (int c = 0; c < kStoredColumns.size(); ++c)
            p.values << q.value(c);
        out << p;
    }
    Q_UNUSED(db);
    return out;
}

// A table widget's sort of the shown rows: stable, figures by value, texts
// by their characters with letter case counting.
void stableSort(QList<StoredProduct> *rows, int column, Qt::SortOrder order)
{
    const auto less = [column](const StoredProduct &a, const StoredProduct &b) {
        if (isFigure(column))
            return a.values.at(column).toDouble() < b.values.at(column).toDouble();
        // A missing text and an empty one both become an empty string here and so tie.
        return a.values.at(column).toString() < b.values.at(column).toString();
    };
    // Going down swaps the two operands and does not reverse the finished list: reversing would
    // also turn tied rows around, while a stable sort has to leave them as they were.
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows->begin(), rows->end(), less);
    else
        std::stable_sort(rows->begin(), rows->end(),
                         [&less](const StoredProduct &a, const StoredProduct &b) { return less(b, a); });
}

// The steps SQLite takes for the first page of a product page's list.
QString firstPagePlan(const ProductPage &page)
{
    QSqlQuery plan(QSqlDatabase::database());
    // On failure the error text takes the place of the plan; the search for an index name then
    // fails and prints the reason.
    if (!plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + page.listQuery()))
        return plan.lastError().text();
    // The query's three named values, set for the first page: its offset is 0 and its length the
    // model's page size.
    plan.bindValue(QStringLiteral(":business_type"), QStringLiteral("Retail"));
    plan.bindValue(QStringLiteral(":page_rows"), ProductListModel::kPageRows);
    plan.bindValue(QStringLiteral(":page_offset"), 0);
    if (!plan.exec())
        return plan.lastError().text();
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    return steps.join('\n');
}

void readEveryRow(QTableView *view)
{
    // Asks for page after page until the model has no more. The limit of 100 ends the loop even if
    // the model kept saying there was more.
    for (int guard = 0; guard < 100 && view->model()->canFetchMore(QModelIndex()); ++guard)
        view->model()->fetchMore(QModelIndex());
}
} // namespace

class ProductsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsOnlyProductsOfTheBusinessType();
    void noBusinessTypeListsNothing();
    void listIsReadWhenShownNotWhenBuilt();
    void searchFiltersTheListOnly();
    void stockAndStatusColoursAndCards_data();
    void stockAndStatusColoursAndCards();
    void numbersSortByValue();
    void stockStoredAsTextSortsAsShown();
    void longListShowsItsFirstPage();
    void sortsReadTheFirstPageFromAnIndex_data();
    void sortsReadTheFirstPageFromAnIndex();
    void sortsAsAStableSortOfEveryRow_data();
    void sortsAsAStableSortOfEveryRow();
    void sortReadsOnToTheSelectedProduct();
    void nameColumnTakesTheSpareWidth();

    void oneClickOpensOneDialog();
    void editWithoutSelectionAsksForOne();
    void doubleClickAfterSortingOpensTheClickedProduct();
    void sortingKeepsTheSelectedProductAndOutlivesAReload();
    void hiddenPageHoldsNoRowsAndComesBackAsLeft();

    void addWritesProductAndCatalog();
    void addDefaultsAndProfileLabel_data();
    void addDefaultsAndProfileLabel();
    void addTakesTheCodeFreeAtSaving();
    void editChangesOnlyWhatWasTouched();
    void editKeepsAListedRateAndNormalCase();
    void editOfThePriceKeepsUnitStockAndRate();
    void badFiguresAreRefused_data();
    void badFiguresAreRefused();
    void stocksKeepTheirTypedDecimals_data();
    void stocksKeepTheirTypedDecimals();
    void openingRefusals_data();
    void openingRefusals();
    void blankNameIsRefusedAndDialogKeepsItsInput();
    void editRefusals_data();
    void editRefusals();
    void cancelWritesNothing();

private:
    // Both objects are made in init and deleted in cleanup, so each test row has its own database
    // and its own record of prompts.
    TestDatabase *m_db = nullptr;
    ScriptedPrompts *m_prompts = nullptr;
};

void ProductsTest::init()
{
    m_db = new TestDatabase;
    m_prompts = new ScriptedPrompts;
    // The blanks are deliberate: products stored as "Retail" must still be listed, and new ones
    // must be saved with the plain word.
    setCompany(*m_db, "  Retail  ");
    QVERIFY(ensureGstProductTable());
}

void ProductsTest::cleanup()
{
    // Deleted in the reverse of the order they were made in. The pages are local to the tests and
    // are gone by then.
    delete m_prompts;
    delete m_db;
}

void ProductsTest::listsOnlyProductsOfTheBusinessType()
{
    // "Retail" and "Retail " belong to the company's business, as blanks around the type are
    // ignored. "Pharmacy", the blank type and "retail" do not, the last because letter case
    // counts.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1002"}, {"product_name", "Dal"}, {"business_type", "Retail "}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1003"}, {"product_name", "Syrup"}, {"business_type", "Pharmacy"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1004"}, {"product_name", "Blank"}, {"business_type", "  "}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1005"}, {"product_name", "Lower"}, {"business_type", "retail"}});

    ProductMaster page;
    page.show(); // the list is read when the page is shown
    // Newest first: Dal was added after Rice.
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Dal", "Rice"}));
    QCOMPARE(card(page, "lblTotalProducts"), QString("2"));

    // Showing the page again does not link the blank product either.
    page.hide();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Dal", "Rice"}));
    // Compared with its two blanks, so the stored type must be untouched and not merely still
    // empty.
    QCOMPARE(m_db->scalar("SELECT business_type FROM product_master WHERE product_name = 'Blank'"),
             QVariant("  "));
}

void ProductsTest::noBusinessTypeListsNothing()
{
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"}, {"business_type", "Retail"}});
    // Changed after the product was added, so there is a product the page could wrongly show.
    setCompany(*m_db, "   ");
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    QCOMPARE(viewRowCount(table(page)), 0);
    QCOMPARE(cards(page), QStringList({"0", "0", "0", "0"}));
    // Showing the page without a business type stays silent; the warning belongs to opening a
    // dialog, as openingRefusals checks.
    QVERIFY(m_prompts->seen.isEmpty());
}

void ProductsTest::searchFiltersTheListOnly()
{
    // "oil" appears in a different column of each product: name, brand, code and category, in
    // several letter cases. Soap has it nowhere and is found by its HSN code instead.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Mustard OIL"}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1002"}, {"product_name", "Rice"}, {"brand", "Oilfed"}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1003"}, {"product_name", "Soap"}, {"hsn_code", "3401"}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "OIL-7"}, {"product_name", "Tin"}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1005"}, {"product_name", "Ghee"}, {"category", "Edible oils"}, {"business_type", "Retail"}});

    ProductMaster page;
    page.show(); // the list is read when the page is shown
    auto *search = page.findChild<QLineEdit *>("txtSearchProduct");
    // Typed key by key, so the list is filtered again as the text grows.
    QTest::keyClicks(search, "oil");
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Ghee", "Tin", "Rice", "Mustard OIL"}));
    // The cards still count all five products and not the four found. All five are out of stock
    // because no stock was given.
    QCOMPARE(cards(page), QStringList({"5", "5", "5", "0"}));

    // Blanks around the search text are ignored.
    search->setText("  3401 ");
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Soap"}));

    // Typing reruns the list alone: the cards wait for a refresh.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1006"}, {"product_name", "New"}, {"business_type", "Retail"}});
    search->clear();
    // The cleared search reads the list again, so the sixth product appears although the card
    // still says 5.
    QCOMPARE(viewRowCount(table(page)), 6);
    QCOMPARE(card(page, "lblTotalProducts"), QString("5"));
    button(page, "btnRefreshList")->click();
    QCOMPARE(card(page, "lblTotalProducts"), QString("6"));

    // Refresh keeps the search text.
    search->setText("ghee");
    button(page, "btnRefreshList")->click();
    // The text has to survive the refresh, and so does the filtering by it.
    QCOMPARE(search->text(), QString("ghee"));
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Ghee"}));
}

void ProductsTest::stockAndStatusColoursAndCards_data()
{
    QTest::addColumn<QVariant>("stock");
    QTest::addColumn<QVariant>("minAlert");
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QString>("stockText");
    QTest::addColumn<QString>("stockColour");
    QTest::addColumn<bool>("stockBold");
    QTest::addColumn<QString>("statusColour");
    QTest::addColumn<QStringList>("cards");

    // Nulls that still carry a type, for a figure and for a text.
    const QVariant null(QMetaType::fromType<double>());
    const QVariant nullText(QMetaType::fromType<QString>());
    // The last column gives the cards as total, active, out of stock and low. A stock of 0 counts
    // as out of stock only, never also as low, even with an alert set.
    QTest::newRow("zero stock with alert") << QVariant(0.0) << QVariant(5.0) << QVariant("Active")
        << "0" << "#dc2626" << true << "#15803d" << QStringList{"1", "1", "1", "0"};
    QTest::newRow("low") << QVariant(3.0) << QVariant(5.0) << QVariant("active")
        << "3" << "#d97706" << true << "#15803d" << QStringList{"1", "1", "0", "1"};
    // A stock equal to its alert is already low.
    QTest::newRow("at the alert") << QVariant(5.0) << QVariant(5.0) << QVariant("ACTIVE")
        << "5" << "#d97706" << true << "#15803d" << QStringList{"1", "1", "0", "1"};
    // An alert of 0 means no alert, so a stock of 3 stays green and unbolded.
    QTest::newRow("no alert") << QVariant(3.0) << QVariant(0.0) << QVariant("Inactive")
        << "3" << "#15803d" << false << "#64748b" << QStringList{"1", "0", "0", "0"};
    // A stock below zero counts as out of stock, and an inactive product is counted there too.
    QTest::newRow("negative") << QVariant(-2.0) << null << QVariant("Inactive")
        << "-2" << "#dc2626" << true << "#64748b" << QStringList{"1", "0", "1", "0"};
    // A missing stock shows as 0. A missing status is counted as active on the card, yet its empty
    // cell is coloured like an inactive one.
    QTest::newRow("nothing stored") << null << null << nullText
        << "0" << "#dc2626" << true << "#64748b" << QStringList{"1", "1", "1", "0"};
}

void ProductsTest::stockAndStatusColoursAndCards()
{
    QFETCH(QVariant, stock);
    QFETCH(QVariant, minAlert);
    QFETCH(QVariant, status);
    QFETCH(QString, stockText);
    QFETCH(QString, stockColour);
    QFETCH(bool, stockBold);
    QFETCH(QString, statusColour);
    QFETCH(QStringList, cards);

    // addProduct gives the new product's id, so a failed insert stops the test here.
    QVERIFY(addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"},
                                       {"opening_stock", stock}, {"min_stock_alert", minAlert},
                                       {"status", status}, {"business_type", "Retail"}}));
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    const ViewCell stockItem = viewCell(table(page), 0, Stock);
    QCOMPARE(stockItem.text(), stockText);
    QCOMPARE(stockItem.foreground().color().name(), stockColour);
    QCOMPARE(stockItem.font().bold(), stockBold);
    // The status is shown as stored, in its own letter case, although its colour ignores case.
    QCOMPARE(viewCell(table(page), 0, Status).text(), status.toString());
    QCOMPARE(viewCell(table(page), 0, Status).foreground().color().name(), statusColour);
    QVERIFY(!(viewCell(table(page), 0, Stock).flags() & Qt::ItemIsEditable));
    // The :: is needed because the fetched local list named cards hides the function.
    QCOMPARE(::cards(page), cards);
}

void ProductsTest::numbersSortByValue()
{
    // Only the tenth product has a price of four digits. Sorted as text, "₹ 1250.50" would come
    // before "₹ 200.00"; sorted by value it comes last.
    for (int i = 1; i <= 10; ++i)
        addProduct(*m_db, kTable, {{"product_code", QString("ITM-%1").arg(1000 + i)},
                                   {"product_name", QString("P%1").arg(i)},
                                   {"sale_price", i == 10 ? 1250.5 : i * 100.0},
                                   {"gst_rate", i == 10 ? 5 : 18},
                                   {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    // The ids come as 10, 9, 8; a descending order by text would put 9 before 10.
    QCOMPARE(columnTexts(table(page), Id).mid(0, 3), QStringList({"10", "9", "8"}));
    QCOMPARE(viewCell(table(page), 0, Sell).text(), QString("₹ 1250.50"));
    QCOMPARE(viewCell(table(page), 0, Gst).text(), QString("5.00"));

    table(page)->sortByColumn(Sell, Qt::AscendingOrder);
    // Skips the first eight of ten rows and looks at the two highest prices.
    QCOMPARE(columnTexts(table(page), Sell).mid(8), QStringList({"₹ 900.00", "₹ 1250.50"}));
}

// Another program may leave a stock as text with a no-break space after the
// number: the list shows its number and sorts it by that number.
void ProductsTest::stockStoredAsTextSortsAsShown()
{
    // Numbers and texts mixed. By text "12.5" would come before "9.7", so the order tells the two
    // ways of sorting apart.
    const QVariantList stocks{-2, QStringLiteral("12.5\u00a0"), 0, QStringLiteral("9.7"), 40};
    // Values in braces are worked out from left to right: the code uses n before the name raises
    // it, so ITM-1001 is S1 and ITM-1002 is S2.
    int n = 0;
    for (const QVariant &stock : stocks)
        addProduct(*m_db, kTable, {{"product_code", QString("ITM-%1").arg(1001 + n)},
                                   {"product_name", QString("S%1").arg(++n)},
                                   {"opening_stock", stock},
                                   {"business_type", "Retail"}});
    // SQLite turns a plain numeric text into a number for a numeric column. This checks that the
    // no-break space kept the value as text, without which the test would prove nothing.
    QCOMPARE(m_db->scalar("SELECT typeof(opening_stock) FROM product_master WHERE product_name = 'S2'").toString(),
             QString("text"));
    ProductMaster page;
    page.show();
    table(page)->sortByColumn(Stock, Qt::AscendingOrder);
    QCOMPARE(columnTexts(table(page), Stock), QStringList({"-2", "0", "9.7", "12.5", "40"}));
    table(page)->sortByColumn(Stock, Qt::DescendingOrder);
    // The number is shown without the blank that is stored after it.
    QCOMPARE(columnTexts(table(page), Stock), QStringList({"40", "12.5", "9.7", "0", "-2"}));
}

void ProductsTest::longListShowsItsFirstPage()
{
    addAwkwardProducts(*m_db);
    ProductMaster page;
    // A set window size gives the list a definite height, so its scroll bar has a range to move
    // through.
    page.resize(1200, 700);
    page.show();
    QTableView *view = table(page);
    const QList<StoredProduct> stored = storedProducts(*m_db);
    // 620 rows were added, 20 of them for another business.
    QCOMPARE(stored.size(), 600);
    // The cards count every product; the list holds its first rows only.
    QCOMPARE(card(page, "lblTotalProducts"), QString("600"));
    QCOMPARE(viewRowCount(view), ProductListModel::kPageRows);
    QVERIFY(view->model()->canFetchMore(QModelIndex()));
    // Reaching the end of the scroll bar is what makes the view ask for a second page.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QCOMPARE(viewRowCount(view), 2 * ProductListModel::kPageRows);
    readEveryRow(view);
    QStringList ids;
    for (const StoredProduct &p : stored)
        ids << QString::number(p.id);
    // Comparing the ids of the whole list shows that the pages join without a row missing,
    // repeated or out of place.
    QCOMPARE(columnTexts(view, Id), ids);

    // Newest first comes from the table's key, without sorting every product.
    createCoreIndexes(m_db->db());
    const QString plan = firstPagePlan(page);
    // The index is the one whose name ends in the business type: its rows for one type are already
    // in id order, so the first page needs no sort.
    QVERIFY2(plan.contains(QStringLiteral("INDEX idx_product_master_list_business_type")), qPrintable(plan));
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
}

void ProductsTest::sortsReadTheFirstPageFromAnIndex_data()
{
    QTest::addColumn<bool>("gst");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    // The other page has its own ten columns. With the twelve here and two directions each, that
    // makes 44 rows.
    const QStringList nonGstColumns = {"Id", "Code", "Name", "Category", "Brand", "Uom", "Buy", "Sell",
                                       "Stock", "Status"};
    for (const bool gst : {true, false}) {
        const QStringList &names = gst ? kColumnNames : nonGstColumns;
        for (int column = 0; column < names.size(); ++column) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                const QString row = QStringLiteral("%1 %2 %3").arg(gst ? "GST" : "non-GST", names.at(column),
                                                                  order == Qt::AscendingOrder ? "+" : "-");
                QTest::newRow(qPrintable(row)) << gst << column << int(order);
            }
        }
    }
}

void ProductsTest::sortsReadTheFirstPageFromAnIndex()
{
    QFETCH(bool, gst);
    QFETCH(int, column);
    QFETCH(int, order);
    // init makes only the GST table, so the other page's table is made here.
    QVERIFY(ensureNonGstProductTable());
    std::unique_ptr<ProductPage> page;
    if (gst)
        page = std::make_unique<ProductMaster>();
    else
        page = std::make_unique<NonGstProductMaster>();
    page->show();
    // Sorting through the view makes the page change its list query, which firstPagePlan then
    // reads.
    page->findChild<QTableView *>("tableProduct")->sortByColumn(column, Qt::SortOrder(order));
    // The sorted column comes from an index; ties go newest first, as that
    // index holds them for an ascending sort, while a descending one sorts
    // only each run of equal values.
    createCoreIndexes(m_db->db());
    const QString plan = firstPagePlan(*page);
    // Includes "_list_" so that only indexes made for the lists count: "idx_product_master_list_"
    // here and "idx_product_master_nongst_list_" for the other page.
    const QString index = QStringLiteral("INDEX idx_%1_list_").arg(gst ? kTable : "product_master_nongst");
    QVERIFY2(plan.contains(index), qPrintable(plan));
    // This wording stands for a sort of all the rows. When SQLite sorts only within equal values
    // it speaks of a part or a last term of the ORDER BY, which this check lets pass.
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")), qPrintable(plan));
    // Going up, the index holds the ties in the wanted order too, so not even a partial sort may
    // appear.
    if (order == Qt::AscendingOrder)
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
}

void ProductsTest::sortsAsAStableSortOfEveryRow_data()
{
    // Sorts in the order the user clicks them; "reload" is the Refresh button.
    QTest::addColumn<QString>("steps");
    QTest::newRow("name") << "Name+";
    QTest::newRow("code down") << "Code-";
    // Brand decides, and products of one brand stay in the name order of the sort before.
    QTest::newRow("brand over name") << "Name+,Brand-";
    QTest::newRow("three texts") << "Category+,Hsn-,Status+";
    QTest::newRow("figures") << "Stock+,Buy-,Gst+";
    QTest::newRow("texts and figures") << "Sell-,TaxType+,Category-";
    // The second sort by name replaces the first one's direction, and ties in name now follow the
    // status order.
    QTest::newRow("a column sorted again") << "Name+,Status-,Name-";
    // Ids never tie, so sorting by id wipes out the brand order: ties in tax type come in rising
    // id.
    QTest::newRow("after the id") << "Brand+,Id+,TaxType-";
    // Of the earlier sorts only the last one survives a reload: ties in name are newest first
    // again and no longer by brand.
    QTest::newRow("a reload keeps the last sort") << "Brand+,Name-,reload";
    QTest::newRow("a reload then more sorts") << "Sell+,reload,Category+,Stock-";
}

void ProductsTest::sortsAsAStableSortOfEveryRow()
{
    QFETCH(QString, steps);
    addAwkwardProducts(*m_db);
    ProductMaster page;
    page.resize(1200, 700);
    page.show();
    QTableView *view = table(page);
    QList<StoredProduct> expected = storedProducts(*m_db);
    // Empty until the first sort, as a reload before any sort would leave the stored order.
    std::optional<QPair<int, Qt::SortOrder>> last;
    for (const QString &step : steps.split(',')) {
        if (step == QLatin1String("reload")) {
            button(page, "btnRefreshList")->click();
            // A reload starts from the stored order again and applies only the last sort to it.
            expected = storedProducts(*m_db);
            if (last)
                stableSort(&expected, last->first, last->second);
            continue;
        }
        // Cuts off the sign to find the column; a name not in the list gives -1, which the next
        // line stops at.
        const int column = int(kColumnNames.indexOf(step.chopped(1)));
        QVERIFY(column >= 0);
        const Qt::SortOrder order = step.endsWith('+') ? Qt::AscendingOrder : Qt::DescendingOrder;
        view->sortByColumn(column, order);
        stableSort(&expected, column, order);
        last = qMakePair(column, order);
        // Each sort leaves only the first page read. The order must therefore be right without the
        // page ever holding all 600 products.
        QCOMPARE(viewRowCount(view), ProductListModel::kPageRows);
    }
    // The rest is read only after the last step, so the sorts before it all worked on a partly
    // read list.
    readEveryRow(view);
    QStringList ids;
    for (const StoredProduct &p : expected)
        ids << QString::number(p.id);
    QCOMPARE(columnTexts(view, Id), ids);
}

void ProductsTest::sortReadsOnToTheSelectedProduct()
{
    addAwkwardProducts(*m_db);
    // Added last, so it is the newest and stands in row 0 of the unsorted list.
    const int id = addProduct(*m_db, kTable, {{"product_code", "ITM-1"}, {"product_name", "AAA first"},
                                              {"business_type", "Retail"}});
    ProductMaster page;
    page.show();
    QTableView *view = table(page);
    setViewCurrentCell(view, 0, Name);
    QCOMPARE(viewCell(view, 0, Name).text(), QString("AAA first"));
    // Last by name downwards: past the rows read so far.
    view->sortByColumn(Name, Qt::DescendingOrder);
    // The current row can follow the product only if the model has read on as far as its new
    // place.
    const int row = view->currentIndex().row();
    QVERIFY(row >= ProductListModel::kPageRows);
    QCOMPARE(viewCell(view, row, Name).text(), QString("AAA first"));
    // Exactly one row is selected and it is the current one: no selection stays behind at the old
    // row.
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().at(0).row(), row);
    QString opened;
    // Notes which product the dialog opened for and closes it without saving.
    m_prompts->dialogs << [&](QDialog *d) {
        opened = field<QLineEdit>(d, "txtProductCode")->text();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(button(page, "btnEditProduct"), Qt::LeftButton);
    QCOMPARE(opened, QString("ITM-1"));
    Q_UNUSED(id);
}

void ProductsTest::nameColumnTakesTheSpareWidth()
{
    // The long brand and category make the other columns wide, so the small window really runs out
    // of room.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Lux Soap"},
                               {"brand", "Hindustan Unilever Limited, Consumer Division"},
                               {"category", "Personal Care, Toiletries and Bath"}, {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    QTableView *list = table(page);
    QHeaderView *header = list->horizontalHeader();
    // Adds up the widths of all columns but the name.
    const auto othersWidth = [&] {
        int sum = 0;
        for (int c = 0; c < header->count(); ++c)
            sum += c == Name ? 0 : header->sectionSize(c);
        return sum;
    };
    // Wide: the name takes what the other columns leave.
    page.resize(2400, 700);
    page.show();
    // Gives the resize and the layout after it time to happen.
    QTest::qWait(20);
    // The columns must fill the viewport exactly, with neither a gap nor a sideways scroll.
    QCOMPARE(header->sectionSize(Name), list->viewport()->width() - othersWidth());
    QVERIFY(header->sectionSize(Name) > 240);
    // Small: the name keeps a width that still reads and the list scrolls sideways.
    page.resize(800, 700);
    QTest::qWait(20);
    // Makes sure this window is the small case: the other columns and 120 pixels for the name do
    // not fit together.
    QVERIFY(othersWidth() + 120 > list->viewport()->width());
    QCOMPARE(header->sectionSize(Name), 120);
}

void ProductsTest::oneClickOpensOneDialog()
{
    const int id = addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"}, {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown

    QStringList titles;
    // Two functions are queued, and the dialogs use them in turn: the first answers Add, the
    // second Edit.
    m_prompts->dialogs << [&](QDialog *d) { titles << d->windowTitle(); return int(QDialog::Rejected); }
                       << [&](QDialog *d) {
                              titles << d->windowTitle() + ":" + field<QLineEdit>(d, "txtProductCode")->text();
                              return int(QDialog::Rejected);
                          };
    QTest::mouseClick(button(page, "btnAddProduct"), Qt::LeftButton);
    // A button connected twice would open a second dialog and raise this count.
    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 1);

    setViewCurrentCell(table(page), 0, Name);
    QTest::mouseClick(button(page, "btnEditProduct"), Qt::LeftButton);
    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 2);
    // The second title carries the code, which shows that the edit dialog was loaded with the
    // selected product.
    QCOMPARE(titles, QStringList({"Add New Product", "Edit Product:ITM-1001"}));
    Q_UNUSED(id);
}

void ProductsTest::editWithoutSelectionAsksForOne()
{
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"}, {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    // Showing the page selects nothing, so the click finds no product to edit.
    QTest::mouseClick(button(page, "btnEditProduct"), Qt::LeftButton);
    // One message and nothing else: no dialog may open behind it.
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QString("Edit Product"));
    QCOMPARE(m_prompts->last().text, QString("Please select a product first."));
}

void ProductsTest::doubleClickAfterSortingOpensTheClickedProduct()
{
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Zeera"}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1002"}, {"product_name", "Atta"}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1003"}, {"product_name", "Maida"}, {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    table(page)->sortByColumn(Name, Qt::AscendingOrder);
    // Sorted by name the rows are Atta, Maida, Zeera. Before the sort row 1 held Atta, so a page
    // still using the old positions would open the wrong product.
    const int row = rowOfText(table(page), Name, "Maida");
    QCOMPARE(row, 1);

    QString opened;
    m_prompts->dialogs << [&](QDialog *d) {
        opened = field<QComboBox>(d, "cmbProductName")->currentText();
        return int(QDialog::Rejected);
    };
    // The click lands in the HSN column: the product comes from the row, not from the clicked
    // cell.
    doubleClickViewCell(table(page), row, Hsn);
    QCOMPARE(opened, QString("Maida"));
}

void ProductsTest::sortingKeepsTheSelectedProductAndOutlivesAReload()
{
    // Zeera and Maida share the price 30, so the sort by price has a tie to settle.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Zeera"}, {"sale_price", 30}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1002"}, {"product_name", "Atta"}, {"sale_price", 10}, {"business_type", "Retail"}});
    addProduct(*m_db, kTable, {{"product_code", "ITM-1003"}, {"product_name", "Maida"}, {"sale_price", 30}, {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    setViewCurrentCell(table(page), rowOfText(table(page), Name, "Maida"), Name);

    // Equal prices keep the order they had (newest first), and the selection
    // follows its product.
    table(page)->sortByColumn(Sell, Qt::DescendingOrder);
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Maida", "Zeera", "Atta"}));
    table(page)->sortByColumn(Name, Qt::AscendingOrder);
    // The current row is checked through its text, as the product moves from row to row with each
    // sort.
    QCOMPARE(table(page)->currentIndex().row(), rowOfText(table(page), Name, "Maida"));
    QString opened;
    m_prompts->dialogs << [&](QDialog *d) {
        opened = field<QComboBox>(d, "cmbProductName")->currentText();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(button(page, "btnEditProduct"), Qt::LeftButton);
    QCOMPARE(opened, QString("Maida"));

    // A reload and a search keep the order the user chose.
    addProduct(*m_db, kTable, {{"product_code", "ITM-1004"}, {"product_name", "Besan"}, {"business_type", "Retail"}});
    button(page, "btnRefreshList")->click();
    // Besan is the newest, yet it takes its place by name and does not go to the top.
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Atta", "Besan", "Maida", "Zeera"}));
    // All four names contain an "a", so the search removes nothing and shows the order alone.
    page.findChild<QLineEdit *>("txtSearchProduct")->setText("a");
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Atta", "Besan", "Maida", "Zeera"}));
}

void ProductsTest::addWritesProductAndCatalog()
{
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    // Blanks around the name, brand and HSN code are typed on purpose; the stored values below
    // have none.
    m_prompts->dialogs << [](QDialog *d) {
        setText(d, "cmbProductName", "  Mustard Oil ");
        setText(d, "cmbBrand", "Fortune ");
        setText(d, "cmbCategory", "Edible Oil");
        setText(d, "cmbUnit", "Ltrs");
        field<QLineEdit>(d, "txtHsnCode")->setText(" 1514 ");
        pick(d, "cmbGstRate", "5");
        pick(d, "cmbTaxType", "Inclusive");
        setNumber(d, "txtPurchasePrice", 150);
        setNumber(d, "txtSalePrice", 180.5);
        setNumber(d, "txtMrp", 199);
        setNumber(d, "txtOpeningStock", 24);
        setNumber(d, "txtMinStockAlert", 6);
        // clickSave gives back the dialog's result, which decides whether the dialog counts as
        // accepted.
        return clickSave(d);
    };
    // Id 0 opens the dialog for a new product. The call gives true only when the product was
    // saved.
    QVERIFY(page.openProductDialog(0));

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT product_code, product_name, brand, category, uom, hsn_code, gst_rate, tax_type, "
                   "purchase_price, sale_price, mrp, opening_stock, min_stock_alert, status, business_type "
                   "FROM product_master"));
    QVERIFY(q.next());
    const QVariantList expected = {"ITM-1001", "Mustard Oil", "Fortune", "Edible Oil", "Ltrs", "1514", 5.0,
                                   "Inclusive", 150.0, 180.5, 199.0, 24.0, 6.0, "Active", "Retail"};
    // Compared as texts, so a figure matches whether the database hands it back as a whole number
    // or a decimal.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(q.value(i).toString(), expected.at(i).toString());
    // One save makes exactly one product.
    QVERIFY(!q.next());

    QCOMPARE(m_prompts->last().title, QString("Product Added"));
    QCOMPARE(m_prompts->last().text,
             QString("Product has been added successfully.\n\nBusiness Type: Retail"));
    // The brand and the category typed in the dialog are kept for later choices, each under the
    // business type.
    QCOMPARE(m_db->column("SELECT business_type || '|' || entry_type || '|' || entry_value "
                          "FROM business_product_catalog ORDER BY entry_type"),
             QVariantList({"Retail|brand|Fortune", "Retail|category|Edible Oil"}));
    // The list and the card follow the save without a refresh being clicked.
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Mustard Oil"}));
    QCOMPARE(card(page, "lblTotalProducts"), QString("1"));

    // The same category again adds no catalog entry; an empty brand adds none.
    m_prompts->dialogs << [](QDialog *d) {
        setText(d, "cmbProductName", "Sarson Oil");
        setText(d, "cmbBrand", "  ");
        setText(d, "cmbCategory", "Edible Oil");
        return clickSave(d);
    };
    QVERIFY(page.openProductDialog(0));
    QCOMPARE(m_db->count("business_product_catalog"), 2);
    // The next code is one higher. Joining with || would give NULL if the brand were NULL, so this
    // also shows that a blank brand is stored as an empty text.
    QCOMPARE(m_db->scalar("SELECT product_code || '|' || brand FROM product_master WHERE product_name = 'Sarson Oil'"),
             QVariant("ITM-1002|"));
}

void ProductsTest::addDefaultsAndProfileLabel_data()
{
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("label");
    // The company name is trimmed; without one, the separator is left out as well.
    QTest::newRow("with company") << "  Sharma Traders " << "Business Profile: Retail  •  Sharma Traders";
    QTest::newRow("without company") << "" << "Business Profile: Retail";
}

void ProductsTest::addDefaultsAndProfileLabel()
{
    QFETCH(QString, companyName);
    QFETCH(QString, label);
    // Replaces the company set in init, with a blank before the type that must not show in the
    // label.
    setCompany(*m_db, " Retail", companyName);
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [&](QDialog *d) {
        // The checks sit in an inner function because QCOMPARE leaves with a bare return, which a
        // function giving back an int cannot have. A failed check ends only the inner function,
        // and the dialog is still answered. Other dialog functions here do the same.
        [&] {
        QCOMPARE(d->findChild<QLabel *>("profileBusinessLabel")->text(), label);
        QCOMPARE(d->windowTitle(), QString("Add New Product"));
        QCOMPARE(field<QLineEdit>(d, "txtProductCode")->text(), QString("ITM-1001"));
        QVERIFY(field<QLineEdit>(d, "txtProductCode")->isReadOnly());
        // The name starts empty while brand, category and unit have defaults, so it is the field a
        // user has to fill in.
        QCOMPARE(field<QComboBox>(d, "cmbProductName")->currentText(), QString());
        QCOMPARE(field<QComboBox>(d, "cmbBrand")->currentText(), QString("Generic"));
        QCOMPARE(field<QComboBox>(d, "cmbCategory")->currentText(), QString("General"));
        QCOMPARE(field<QComboBox>(d, "cmbUnit")->currentText(), QString("Pcs"));
        QCOMPARE(field<QComboBox>(d, "cmbGstRate")->currentText(), QString("0"));
        QCOMPARE(comboItems(field<QComboBox>(d, "cmbGstRate")), QStringList({"0", "5", "12", "18", "28"}));
        QCOMPARE(field<QComboBox>(d, "cmbTaxType")->currentText(), QString("Exclusive"));
        QCOMPARE(field<QComboBox>(d, "cmbStatus")->currentText(), QString("Active"));
        QCOMPARE(field<QPushButton>(d, "saveButton")->text(), QString("Save Product"));
        }();
        return int(QDialog::Rejected);
    };
    // A dialog that is cancelled makes the call give false.
    QVERIFY(!page.openProductDialog(0));
    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 1);
}

void ProductsTest::addTakesTheCodeFreeAtSaving()
{
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [this](QDialog *d) {
        // Another product takes the code shown while the dialog is open.
        addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Other"}, {"business_type", "Retail"}});
        setText(d, "cmbProductName", "Rice");
        // The shown code ITM-1001 is taken by now, so saving must move on to the next one and not
        // refuse.
        const int result = clickSave(d);
        // Read after saving: the field shows the code that was really stored.
        [&] { QCOMPARE(field<QLineEdit>(d, "txtProductCode")->text(), QString("ITM-1002")); }();
        return result;
    };
    QVERIFY(page.openProductDialog(0));
    QCOMPARE(m_db->scalar("SELECT product_code FROM product_master WHERE product_name = 'Rice'"),
             QVariant("ITM-1002"));
}

void ProductsTest::editChangesOnlyWhatWasTouched()
{
    // Values the dialog would not offer or accept if typed: a rate that is not listed, a negative
    // stock, an MRP above the limit, and lower-case tax type and status.
    const int id = addProduct(*m_db, kTable,
        {{"product_code", "ITM-1001"}, {"product_name", "Urea"}, {"brand", "IFFCO"}, {"category", "Fertilizer"},
         {"uom", "Bag"}, {"hsn_code", "3102"}, {"gst_rate", 3}, {"tax_type", "inclusive"},
         {"purchase_price", 250}, {"sale_price", 266.5}, {"mrp", 1234567890.5},
         {"opening_stock", -2}, {"min_stock_alert", 1.125}, {"status", "inactive"},
         {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [](QDialog *d) {
        [&] {
        QCOMPARE(d->windowTitle(), QString("Edit Product"));
        QCOMPARE(field<QComboBox>(d, "cmbGstRate")->currentText(), QString("3"));
        // The product's own rate of 3 is added to the choices at its place by value.
        QCOMPARE(comboItems(field<QComboBox>(d, "cmbGstRate")), QStringList({"0", "3", "5", "12", "18", "28"}));
        QCOMPARE(field<QComboBox>(d, "cmbTaxType")->currentText(), QString("Inclusive"));
        QCOMPARE(field<QComboBox>(d, "cmbStatus")->currentText(), QString("Inactive"));
        QCOMPARE(numberText(d, "txtOpeningStock"), QString("-2.00"));
        QCOMPARE(field<QComboBox>(d, "cmbUnit")->currentText(), QString("Bag"));
        QCOMPARE(field<QPushButton>(d, "saveButton")->text(), QString("Update Product"));
        }();
        // Only the sale price is touched, so saving must not refuse the other fields for being out
        // of range.
        setNumber(d, "txtSalePrice", 270);
        return clickSave(d);
    };
    QVERIFY(page.openProductDialog(id));

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT sale_price, opening_stock, gst_rate, status, tax_type, min_stock_alert, mrp, "
                   "product_code, uom FROM product_master"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 270.0);
    QCOMPARE(q.value(1).toDouble(), -2.0);
    QCOMPARE(q.value(2).toDouble(), 3.0);
    // Compared in lower case: either spelling is accepted, only the meaning must stay.
    QCOMPARE(q.value(3).toString().toLower(), QString("inactive"));
    QCOMPARE(q.value(4).toString().toLower(), QString("inclusive"));
    // Three decimals must survive, although other figures in the dialog are shown with two.
    QCOMPARE(q.value(5).toDouble(), 1.125);
    QCOMPARE(q.value(6).toDouble(), 1234567890.5);
    QCOMPARE(q.value(7).toString(), QString("ITM-1001"));
    QCOMPARE(q.value(8).toString(), QString("Bag"));
    QCOMPARE(m_prompts->last().title, QString("Product Updated"));
    QCOMPARE(m_prompts->last().text, QString("Product has been updated successfully.\n\nBusiness Type: Retail"));
}

void ProductsTest::editKeepsAListedRateAndNormalCase()
{
    // The counterpart of the test above: a listed rate adds no choice.
    const int id = addProduct(*m_db, kTable,
        {{"product_code", "ITM-1001"}, {"product_name", "Soap"}, {"gst_rate", 18}, {"opening_stock", 12},
         {"business_type", " Retail "}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [](QDialog *d) {
        [&] {
        QCOMPARE(comboItems(field<QComboBox>(d, "cmbGstRate")), QStringList({"0", "5", "12", "18", "28"}));
        QCOMPARE(field<QComboBox>(d, "cmbGstRate")->currentText(), QString("18"));
        }();
        setNumber(d, "txtOpeningStock", 4.5);
        return clickSave(d);
    };
    QVERIFY(page.openProductDialog(id));
    // The figures come back as "18.0" and "4.5" because SQLite writes real numbers with a decimal
    // point when it joins them. The type is stored without the blanks it had before.
    QCOMPARE(m_db->scalar("SELECT gst_rate || '|' || opening_stock || '|' || business_type FROM product_master"),
             QVariant("18.0|4.5|Retail"));
}

void ProductsTest::editOfThePriceKeepsUnitStockAndRate()
{
    // The catalog lists "Pcs" for the category; the product's own unit is written in small letters.
    QVERIFY(m_db->exec("INSERT INTO business_category_units (business_type, category, unit_value) "
                       "VALUES ('Retail', 'General', 'Pcs')"));
    // The unit differs from the catalog's only in letter case, where a combo box could easily swap
    // one for the other.
    const int id = addProduct(*m_db, kTable,
        {{"product_code", "ITM-1001"}, {"product_name", "Soap"}, {"category", "General"}, {"uom", "pcs"},
         {"gst_rate", 3}, {"opening_stock", -2}, {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [](QDialog *d) {
        [&] {
        // Both spellings are about: the list offers "Pcs" while the field keeps the product's own
        // "pcs".
        QVERIFY(comboItems(field<QComboBox>(d, "cmbUnit")).contains("Pcs"));
        QCOMPARE(field<QComboBox>(d, "cmbUnit")->currentText(), QString("pcs"));
        QCOMPARE(numberText(d, "txtOpeningStock"), QString("-2.00"));
        }();
        setNumber(d, "txtSalePrice", "45");
        return clickSave(d);
    };
    QVERIFY(page.openProductDialog(id));
    // Joined into one text, so one comparison shows that only the price changed.
    QCOMPARE(m_db->scalar("SELECT uom || '|' || opening_stock || '|' || gst_rate || '|' || sale_price "
                          "FROM product_master"),
             QVariant("pcs|-2.0|3.0|45.0"));
}

void ProductsTest::badFiguresAreRefused_data()
{
    // The field to type into, the text typed and the message expected; other fields keep their
    // defaults.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative opening stock") << "txtOpeningStock" << "-1"
        << "Please enter a valid opening stock (0 to 999999999.999).";
    QTest::newRow("negative stock alert") << "txtMinStockAlert" << "-0.5"
        << "Please enter a valid minimum stock alert (0 to 999999999.999).";
    // A comma is refused outright, so "1,200" is read neither as 1200 nor as 1.2.
    QTest::newRow("grouped sale price") << "txtSalePrice" << "1,200"
        << "Please enter a valid sale price (0 to 999999999.99).";
    QTest::newRow("endless purchase price") << "txtPurchasePrice" << "1e308"
        << "Please enter a valid purchase price (0 to 999999999.99).";
    // Just past the largest price allowed, 999999999.99.
    QTest::newRow("100 crore MRP") << "txtMrp" << "1000000000"
        << "Please enter a valid MRP (0 to 999999999.99).";
    // A blank stock is refused and not taken as 0.
    QTest::newRow("empty opening stock") << "txtOpeningStock" << " "
        << "Please enter a valid opening stock (0 to 999999999.999).";
    // 5e3 would be 5000 and well within the range; it is the notation that is refused.
    QTest::newRow("exponent opening stock") << "txtOpeningStock" << "5e3"
        << "Please enter a valid opening stock (0 to 999999999.999).";
    QTest::newRow("exponent stock alert") << "txtMinStockAlert" << "1E2"
        << "Please enter a valid minimum stock alert (0 to 999999999.999).";
    // A stock keeps three decimals: a fourth is refused, never rounded away.
    QTest::newRow("opening stock of four decimals") << "txtOpeningStock" << "1.0015"
        << "The opening stock can have at most 3 decimals.";
    QTest::newRow("stock alert of four decimals") << "txtMinStockAlert" << "0.0005"
        << "The minimum stock alert can have at most 3 decimals.";
    QTest::newRow("opening stock of 100 crore") << "txtOpeningStock" << "1000000000"
        << "Please enter a valid opening stock (0 to 999999999.999).";
}

void ProductsTest::badFiguresAreRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Each figure is tried on a new product and on a stored one.
    for (const bool editing : {false, true}) {
        // Drops the prompts of the first pass, so last() can only speak of this one.
        m_prompts->clear();
        const int id = editing ? addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"},
                                                            {"opening_stock", 7}, {"sale_price", 10},
                                                            {"business_type", "Retail"}})
                               : 0;
        ProductMaster page;
        page.show(); // the list is read when the page is shown
        m_prompts->dialogs << [&](QDialog *d) {
            setText(d, "cmbProductName", "Rice");
            setNumber(d, qPrintable(field), text);
            const int result = clickSave(d);
            [&] {
                // The dialog has not been accepted, so its result is still the rejected one.
                QCOMPARE(result, int(QDialog::Rejected));
                QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
                QCOMPARE(m_prompts->last().title, QString("Validation"));
                QCOMPARE(m_prompts->last().text, message);
                QCOMPARE(numberText(d, qPrintable(field)), text); // kept for the user to mend
            }();
            return result;
        };
        QVERIFY(!page.openProductDialog(id));
        // Adding must leave the table empty, and editing must leave just the product put there.
        QCOMPARE(m_db->count("product_master"), editing ? 1 : 0);
        if (editing) {
            // The stored stock and price are as before, so no part of the refused input was
            // written.
            QCOMPARE(m_db->scalar("SELECT opening_stock || '|' || sale_price FROM product_master").toString(),
                     QString("7.0|10.0"));
            QVERIFY(m_db->exec("DELETE FROM product_master"));
        }
    }
}

void ProductsTest::stocksKeepTheirTypedDecimals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("field");  // as the dialog shows it again
    QTest::addColumn<QString>("listed"); // as the list shows it
    QTest::newRow("an eighth") << "0.125" << 0.125 << "0.125" << "0.125";
    QTest::newRow("a half beyond paise") << "2.555" << 2.555 << "2.555" << "2.555";
    QTest::newRow("five thousandths") << "0.005" << 0.005 << "0.005" << "0.005";
    QTest::newRow("one thousandth over") << "1.001" << 1.001 << "1.001" << "1.001";
    // A fourth decimal that is 0 loses nothing, so 1.0010 is accepted where 1.0015 is refused.
    QTest::newRow("trailing zero") << "1.0010" << 1.001 << "1.001" << "1.001";
    // The dialog shows at least two decimals, the list only those needed: 2.5 is "2.50" in one and
    // "2.5" in the other.
    QTest::newRow("one decimal") << "2.5" << 2.5 << "2.50" << "2.5";
    // The upper limit itself is allowed.
    QTest::newRow("largest") << "999999999.999" << 999999999.999 << "999999999.999" << "999999999.999";
}

// Both stock fields keep a typed stock to its last kept decimal, and show it
// so when the product is opened again.
void ProductsTest::stocksKeepTheirTypedDecimals()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, field);
    QFETCH(QString, listed);
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [&](QDialog *d) {
        setText(d, "cmbProductName", "Rice");
        setNumber(d, "txtOpeningStock", typed);
        setNumber(d, "txtMinStockAlert", typed);
        return clickSave(d);
    };
    QVERIFY(page.openProductDialog(0));
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), stored);
    QCOMPARE(m_db->scalar("SELECT min_stock_alert FROM product_master").toDouble(), stored);
    QCOMPARE(viewCell(table(page), 0, Stock).text(), listed);

    // The table holds a single product, so its id needs no condition.
    const int id = m_db->scalar("SELECT id FROM product_master").toInt();
    m_prompts->dialogs << [&](QDialog *d) {
        [&] {
            // Opened again, the dialog must show the third decimal and not round it: saving the
            // shown text would otherwise change the stock.
            QCOMPARE(numberText(d, "txtOpeningStock"), field);
            QCOMPARE(numberText(d, "txtMinStockAlert"), field);
        }();
        return int(QDialog::Rejected);
    };
    QVERIFY(!page.openProductDialog(id));
}

void ProductsTest::openingRefusals_data()
{
    QTest::addColumn<QString>("companyType");
    QTest::addColumn<QString>("productType");
    // The kind travels as an int and is turned back to compare with the prompt's kind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("no business type") << "" << "Retail" << int(Prompts::Kind::Warning)
        << "Company Profile Required" << "Please set the Business Type in Company Profile first.";
    // The message names both businesses, so the expected text is built from this row's two types.
    QTest::newRow("another business") << "Retail" << "Pharmacy" << int(Prompts::Kind::Warning)
        << "Product Belongs To Another Business"
        << "This product is linked with:\n\nPharmacy\n\nCurrent Company Profile:\nRetail\n\n"
           "The product cannot be edited from this business.";
}

void ProductsTest::openingRefusals()
{
    QFETCH(QString, companyType);
    QFETCH(QString, productType);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const int id = addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"},
                                              {"business_type", productType}});
    // Set after the product is stored, since init has already made the company a Retail one.
    setCompany(*m_db, companyType);
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    // The refusal comes before any dialog is shown; the last check counts none.
    QVERIFY(!page.openProductDialog(id));
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(int(m_prompts->last().kind), kind);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), 0);
}

void ProductsTest::blankNameIsRefusedAndDialogKeepsItsInput()
{
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [this](QDialog *d) {
        setText(d, "cmbProductName", "   ");
        setText(d, "cmbBrand", "Tata");
        setNumber(d, "txtSalePrice", 42);
        const int first = clickSave(d);
        // Saves a second time without changing anything: a refusal must leave the dialog open and
        // ready to refuse again.
        const int second = clickSave(d);
        [&] {
            QCOMPARE(first, int(QDialog::Rejected));
            QCOMPARE(second, int(QDialog::Rejected));
            QCOMPARE(m_prompts->count(Prompts::Kind::Warning), 2);
            QCOMPARE(m_prompts->last().title, QString("Validation"));
            QCOMPARE(m_prompts->last().text, QString("Product Name is required."));
            QCOMPARE(field<QComboBox>(d, "cmbBrand")->currentText(), QString("Tata"));
            // The typed price is kept, and shown with two decimals.
            QCOMPARE(numberText(d, "txtSalePrice"), QString("42.00"));
        }();
        return int(QDialog::Rejected);
    };
    QVERIFY(!page.openProductDialog(0));
    QCOMPARE(m_db->count("product_master"), 0);
    // The brand "Tata" was typed but never saved, so it must not reach the catalog either.
    QCOMPARE(m_db->count("business_product_catalog"), 0);
}

void ProductsTest::editRefusals_data()
{
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("otherCode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // "RETAIL" is near enough for the dialog to open but not for the update, which wants the same
    // letters and so changes no row.
    QTest::newRow("type differs in case") << "RETAIL" << "" << "Update Not Completed"
        << "The product could not be updated because it is not linked with the current Company Profile.";
    // Product codes clash even when they differ only in letter case.
    QTest::newRow("code taken in other case") << "Retail" << "itm-1001" << "Duplicate Product Code"
        << "This Product Code already exists.";
}

void ProductsTest::editRefusals()
{
    QFETCH(QString, storedType);
    QFETCH(QString, otherCode);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const int id = addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"},
                                              {"sale_price", 10}, {"business_type", storedType}});
    // An empty code in the row means that no second product is needed.
    if (!otherCode.isEmpty())
        addProduct(*m_db, kTable, {{"product_code", otherCode}, {"product_name", "Old"}, {"business_type", "Retail"}});
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [](QDialog *d) {
        // A valid change, so the refusal can only come from the type or the code.
        setNumber(d, "txtSalePrice", 99);
        return clickSave(d);
    };
    QVERIFY(!page.openProductDialog(id));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    // Whatever the reason, the stored price is still 10 and not 99.
    QCOMPARE(m_db->scalar("SELECT sale_price FROM product_master WHERE id = ?", {id}).toDouble(), 10.0);
}

void ProductsTest::cancelWritesNothing()
{
    ProductMaster page;
    page.show(); // the list is read when the page is shown
    m_prompts->dialogs << [](QDialog *d) {
        // A save refused just before must not stop the cancel button from closing the dialog.
        clickSave(d); // refused: no name
        field<QPushButton>(d, "cancelButton")->click();
        // The dialog's own result is given back, so the test depends on what the cancel button
        // did.
        return d->result();
    };
    QVERIFY(!page.openProductDialog(0));
    QCOMPARE(m_db->count("product_master"), 0);
}

void ProductsTest::hiddenPageHoldsNoRowsAndComesBackAsLeft()
{
    for (int i = 0; i < 300; ++i) {
        // Padded to three digits, the names sort as text in the order of their numbers.
        addProduct(*m_db, kTable,
                   {{"product_code", QStringLiteral("ITM-%1").arg(1000 + i)},
                    {"product_name", QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0'))},
                    {"business_type", "Retail"}});
    }
    ProductMaster page;
    page.resize(1200, 700);
    page.show();
    // The window must be laid out before the scroll bar has a range to set.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableView *view = table(page);
    view->sortByColumn(Name, Qt::DescendingOrder);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    // Taken after sorting and scrolling, so it holds the rows read so far in the order chosen.
    const QStringList names = columnTexts(view, Name);
    const int scrolled = view->verticalScrollBar()->value();
    // A position of 0 would make the last check pass without anything being restored.
    QVERIFY(scrolled > 0);

    page.hide();
    // Hiding the page gives up its rows.
    QCOMPARE(view->model()->rowCount(), 0);
    page.show();
    // Showing it reads the rows again, as many as before and in the same sort order.
    QCOMPARE(columnTexts(view, Name), names);
    // The position can be restored only once enough rows are back for the scroll bar to reach it.
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
}

QTEST_MAIN(ProductsTest)
// Built at start-up with the main window, the page reads its list only when shown.
void ProductsTest::listIsReadWhenShownNotWhenBuilt()
{
    addProduct(*m_db, kTable, {{"product_code", "ITM-1001"}, {"product_name", "Rice"}, {"business_type", "Retail"}});
    ProductMaster page;
    // The product is already stored, so an empty list here means that building the page did not
    // read it.
    QCOMPARE(viewRowCount(table(page)), 0);
    page.show();
    QCOMPARE(columnTexts(table(page), Name), QStringList({"Rice"}));
}

#include "tst_products.moc"
