/*
 * Checks the product page's search against a plain SQL query that tests the searched columns one
 * by one. A data row names a table and a search text; the test fills that table, shows the
 * matching page, types the text and compares the listed ids with those of the query. Both sides
 * read the same database, which init builds anew before a row and cleanup drops after it.
 */
#include "masters/nongstproductmaster.h"
#include "masters/productmaster.h"
#include "masters/producttables.h"
#include "tst_productsfixture.h"

#include <QSqlQuery>

#include <memory>

using namespace productsfixture;

namespace {

enum Column { Id = 0, Name = 2 };

QTableView *listOf(QWidget *page)
{
    return page->findChild<QTableView *>("tableProduct");
}

// The searched columns of each table, as its page tests them.
QStringList searchedColumns(const QString &table)
{
    // The two tables share four searched columns; the fifth is uom for the non-GST table and
    // hsn_code for the other.
    if (table == kNonGstProductTable)
        return {"product_code", "product_name", "category", "brand", "uom"};
    return {"product_code", "product_name", "brand", "category", "hsn_code"};
}

// The product ids a search should list, newest first, tested on every product.
QStringList idsOfSearch(const TestDatabase &db, const QString &table, const QString &search)
{
    QStringList tests;
    for (const QString &column : searchedColumns(table))
        tests << column + " LIKE :search";
    QSqlQuery q(db.db());
    // A product matches when one column by itself holds the text, so the tests are joined with OR
    // instead of run on joined columns. The search text is bound, not pasted in, and its % and _
    // still act as LIKE wildcards.
    q.prepare(QStringLiteral("SELECT id FROM %1 WHERE TRIM(COALESCE(business_type, '')) = 'Retail' AND (%2) "
                             "ORDER BY id DESC")
                  .arg(table, tests.join(" OR ")));
    q.bindValue(":search", "%" + search + "%");
    q.exec();
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

std::unique_ptr<QWidget> pageOf(const QString &table)
{
    if (table == kNonGstProductTable)
        return std::make_unique<NonGstProductMaster>();
    return std::make_unique<ProductMaster>();
}

QStringList listedIds(QWidget *page, const QString &search)
{
    page->findChild<QLineEdit *>("txtSearchProduct")->setText(search);
    return viewColumnTexts(listOf(page), Id);
}

} // namespace

class ProductSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchListsWhatEveryProductTestGives_data();
    void searchListsWhatEveryProductTestGives();

private:
    void addProducts(const QString &table);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void ProductSearchTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    setCompany(*m_db, "Retail");
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
}

void ProductSearchTest::cleanup()
{
    // The prompts go before the database, the reverse of the order in init.
    m_prompts.reset();
    m_db.reset();
}

// Texts of every kind a book holds: letter case, Hindi, quotes, numbers
// stored as numbers, empty columns, another business type.
void ProductSearchTest::addProducts(const QString &table)
{
    const QString last = table == kNonGstProductTable ? "uom" : "hsn_code";
    const QList<QVariantMap> products = {
        {{"product_code", "ITM-1001"}, {"product_name", "Mustard OIL"}, {"brand", "Dhara"}, {last, "1514"}},
        {{"product_code", "ITM-1002"}, {"product_name", "Rice"}, {"brand", "Oilfed"}, {"category", "Grains"}},
        {{"product_code", 3401}, {"product_name", "Soap"}, {"category", "Toiletries"}, {last, 3401}},
        {{"product_code", "OIL-7"}, {"product_name", "सरसों तेल"}, {"category", QVariant()}},
        {{"product_code", "ITM-1005"}, {"product_name", "Chai \"Special\""}, {"category", "Beverages"}},
        {{"product_code", "ITM-1006"}, {"product_name", "Épices"}, {"brand", "épicerie"}},
        {{"product_code", "ITM-1007"}, {"product_name", "50% off pack"}, {"category", "Snacks_Mix"}},
        {{"product_code", "ITM-1008"}, {"product_name", "Rice bran oil"}, {"brand", "Fortune"}},
    };
    // Taken by value, since the list is const and the loop adds a key to the map.
    for (QVariantMap product : products) {
        product.insert("business_type", "Retail");
        QVERIFY(addProduct(*m_db, table, product) > 0);
    }
    // Its name holds "oil", but its business type is another one, so a search that ignored the
    // type would list it.
    QVERIFY(addProduct(*m_db, table, {{"product_code", "ITM-2001"}, {"product_name", "Oil can"},
                                      {"business_type", "Pharmacy"}}) > 0);
}

void ProductSearchTest::searchListsWhatEveryProductTestGives_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("search");
    for (const QString &table : {kGstProductTable, kNonGstProductTable}) {
        // "oil" finds five products, from the eighth added down: Rice bran oil, OIL-7, Soap
        // (through "Toiletries"), Rice (through "Oilfed") and Mustard OIL. "1001%Mustard" would
        // match only if code and name were searched as one text. SQLite's LIKE by default ignores
        // case for ASCII letters alone, so "épi" finds the sixth product by its brand and "ÉPI"
        // finds it by its name.
        for (const char *search : {"oil", "OIL", "3401", "ITM-100", "Rice", "o_l", "Mus%OIL", "1001%Mustard",
                                   "s_ap", "chai \"spe", "तेल", "épi", "ÉPI", "50% off", "_Mix", "ix", "zzz"})
            QTest::newRow(qPrintable(table + " " + search)) << table << QString(search);
    }
}

// The list is the one every product's test gives: same products, same
// order, a text across two columns finding nothing.
void ProductSearchTest::searchListsWhatEveryProductTestGives()
{
    QFETCH(QString, table);
    QFETCH(QString, search);
    addProducts(table);
    std::unique_ptr<QWidget> page = pageOf(table);
    page->show();
    QCOMPARE(listedIds(page.get(), search), idsOfSearch(*m_db, table, search));
    QVERIFY(m_prompts->seen.isEmpty());
}

QTEST_MAIN(ProductSearchTest)
#include "tst_productsearch.moc"
