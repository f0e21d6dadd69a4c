#include "masters/nongstproductmaster.h"
#include "masters/productmaster.h"
#include "masters/productsearch.h"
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

    void wordsQuery_data();
    void wordsQuery();
    void searchListsWhatEveryProductTestGives_data();
    void searchListsWhatEveryProductTestGives();
    void keptWordsAreReadAndFallBack_data();
    void keptWordsAreReadAndFallBack();
    void keptWordsFollowEveryWrite();
    void wordsServeTheNewestFirstUnsorted();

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
    for (QVariantMap product : products) {
        product.insert("business_type", "Retail");
        QVERIFY(addProduct(*m_db, table, product) > 0);
    }
    QVERIFY(addProduct(*m_db, table, {{"product_code", "ITM-2001"}, {"product_name", "Oil can"},
                                      {"business_type", "Pharmacy"}}) > 0);
}

void ProductSearchTest::wordsQuery_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("query");
    QTest::newRow("plain") << "oil" << "\"oil\"";
    QTest::newRow("too short to narrow") << "oi" << "";
    QTest::newRow("wildcards part the runs") << "mus%oil_x%ab" << "\"mus\" AND \"oil\"";
    QTest::newRow("only wildcards") << "%_%" << "";
    QTest::newRow("quotes doubled") << "chai \"sp" << "\"chai \"\"sp\"";
    QTest::newRow("three Hindi letters") << "तेल" << "\"तेल\"";
}

void ProductSearchTest::wordsQuery()
{
    QFETCH(QString, search);
    QFETCH(QString, query);
    QCOMPARE(productSearchWordsQuery(search), query);
}

void ProductSearchTest::searchListsWhatEveryProductTestGives_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("search");
    for (const QString &table : {kGstProductTable, kNonGstProductTable}) {
        for (const char *search : {"oil", "OIL", "3401", "ITM-100", "Rice", "o_l", "Mus%OIL", "1001%Mustard",
                                   "s_ap", "chai \"spe", "तेल", "épi", "ÉPI", "50% off", "_Mix", "ix", "zzz"})
            QTest::newRow(qPrintable(table + " " + search)) << table << QString(search);
    }
}

// With the kept words the list is the one every product's test gives:
// same products, same order, a text across two columns finding nothing.
void ProductSearchTest::searchListsWhatEveryProductTestGives()
{
    QFETCH(QString, table);
    QFETCH(QString, search);
    addProducts(table);
    ensureProductSearchWords();
    QVERIFY(productSearchWordsWhole(m_db->db(), table));
    std::unique_ptr<QWidget> page = pageOf(table);
    page->show();
    QCOMPARE(listedIds(page.get(), search), idsOfSearch(*m_db, table, search));
    QVERIFY(m_prompts->seen.isEmpty());
}

void ProductSearchTest::keptWordsAreReadAndFallBack_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("GST products") << kGstProductTable;
    QTest::newRow("non-GST products") << kNonGstProductTable;
}

// A product whose kept words are gone is not found while the words are
// whole; a part missing, the list tests every product again.
void ProductSearchTest::keptWordsAreReadAndFallBack()
{
    QFETCH(QString, table);
    addProducts(table);
    ensureProductSearchWords();
    const QString riceBran = m_db->scalar(QStringLiteral("SELECT id FROM %1 WHERE product_name = 'Rice bran oil'")
                                              .arg(table)).toString();
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM %1_search_words WHERE rowid = ?").arg(table), {riceBran}));
    std::unique_ptr<QWidget> page = pageOf(table);
    page->show();
    const QStringList every = idsOfSearch(*m_db, table, "oil");
    QVERIFY(every.contains(riceBran));
    QStringList narrowed = every;
    narrowed.removeAll(riceBran);
    QCOMPARE(listedIds(page.get(), "oil"), narrowed);
    QCOMPARE(listedIds(page.get(), "oi"), idsOfSearch(*m_db, table, "oi")); // too short for the words

    QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER %1_search_words_changed").arg(table)));
    QVERIFY(!productSearchWordsWhole(m_db->db(), table));
    QCOMPARE(listedIds(page.get(), "oil "), every);

    ensureProductSearchWords(); // the next start makes them anew
    QVERIFY(productSearchWordsWhole(m_db->db(), table));
    QCOMPARE(listedIds(page.get(), "oil"), every);
}

// Adding, changing and removing products, through the program or an older
// one (plain statements reach the same triggers), keeps each product's words
// on its searched columns; other changes leave them.
void ProductSearchTest::keptWordsFollowEveryWrite()
{
    for (const QString &table : {kGstProductTable, kNonGstProductTable}) {
        addProducts(table);
        ensureProductSearchWords();
        const QString last = searchedColumns(table).constLast();
        const QStringList writes = {
            QStringLiteral("INSERT INTO %1 (product_code, product_name, business_type) VALUES ('ITM-3001', 'Ghee', 'Retail')"),
            QStringLiteral("UPDATE %1 SET product_name = 'Desi Ghee', brand = 'Amul' WHERE product_code = 'ITM-3001'"),
            QStringLiteral("UPDATE %1 SET %2 = 'Oil tin' WHERE product_code = 'ITM-1002'").arg("%1", last),
            QStringLiteral("UPDATE %1 SET opening_stock = 5, sale_price = 9 WHERE product_code = 'ITM-1001'"),
            QStringLiteral("UPDATE %1 SET id = 900 WHERE product_code = 'ITM-1005'"),
            QStringLiteral("INSERT OR REPLACE INTO %1 (id, product_code, product_name, business_type) "
                           "VALUES (900, 'ITM-1005', 'Masala Chai', 'Retail')"),
            QStringLiteral("INSERT OR REPLACE INTO %1 (product_code, product_name, business_type) "
                           "VALUES ('ITM-1006', 'Garam Masala', 'Retail')"),
            QStringLiteral("INSERT OR IGNORE INTO %1 (product_code, product_name, business_type) "
                           "VALUES ('ITM-1007', 'Ignored', 'Retail')"),
            QStringLiteral("INSERT INTO %1 (product_code, product_name, business_type) VALUES ('ITM-3002', 'Jaggery', 'Retail')"),
            QStringLiteral("UPDATE OR REPLACE %1 SET product_code = 'ITM-1008' WHERE product_code = 'ITM-3002'"),
            QStringLiteral("DELETE FROM %1 WHERE product_code = 'OIL-7'"),
        };
        QStringList words;
        for (const QString &column : searchedColumns(table))
            words << QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(column);
        const QString expected = QStringLiteral("SELECT id || ':' || %1 FROM %2 ORDER BY id")
                                     .arg(words.join(" || char(10) || "), table);
        const QString kept = QStringLiteral("SELECT rowid || ':' || words FROM %1_search_words "
                                            "WHERE rowid IN (SELECT id FROM %1) ORDER BY rowid").arg(table);
        // A product written over by a REPLACE leaves no words behind.
        const QString gone = QStringLiteral("SELECT COUNT(*) FROM %1_search_words WHERE rowid NOT IN (SELECT id FROM %1)")
                                 .arg(table);
        for (const QString &write : writes) {
            const QString sql = write.arg(table);
            QVERIFY2(m_db->exec(sql), qPrintable(sql));
            QCOMPARE(m_db->column(kept), m_db->column(expected));
            QVERIFY2(m_db->scalar(gone).toInt() == 0, qPrintable(sql));
            QVERIFY(productSearchWordsWhole(m_db->db(), table));
        }
        std::unique_ptr<QWidget> page = pageOf(table);
        page->show();
        for (const char *search : {"masala", "ghee", "oil", "Amul"})
            QCOMPARE(listedIds(page.get(), search), idsOfSearch(*m_db, table, search));
    }
}

// The words give their products in the order of the ids, so a search's
// page newest first is read as far as it goes and never sorted.
void ProductSearchTest::wordsServeTheNewestFirstUnsorted()
{
    addProducts(kGstProductTable);
    ensureProductSearchWords();
    QSqlQuery plan(m_db->db());
    QVERIFY(plan.prepare("EXPLAIN QUERY PLAN SELECT id, product_name FROM "
                         + productSearchWordsSource(kGstProductTable)
                         + " WHERE product_name LIKE :search ORDER BY id DESC LIMIT 256"));
    plan.bindValue(":search_words", productSearchWordsQuery("oil"));
    plan.bindValue(":search", "%oil%");
    QVERIFY(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    QVERIFY2(steps.value(0).startsWith("SCAN product_master_search_words VIRTUAL TABLE"), qPrintable(steps.join('\n')));
    QVERIFY2(!steps.join('\n').contains("TEMP B-TREE"), qPrintable(steps.join('\n')));
}

QTEST_MAIN(ProductSearchTest)
#include "tst_productsearch.moc"
