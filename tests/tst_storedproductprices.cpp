#include "tst_productsfixture.h"
#include "support/storedvalues.h"

#include "books/money.h"
#include "masters/nongstproductmaster.h"
#include "masters/productmaster.h"
#include "masters/productrecords.h"
#include "masters/producttables.h"

#include <QtTest>

#include <memory>

using namespace productsfixture;

// One table of stored prices, each read into paise by the one rule, put in
// a GST and a non-GST product: the lists' cells, the edit dialog's fields
// and what the entry, sale and return pages take of the product all show
// the paise the rule reads, and a price left as shown keeps its paise.
class StoredProductPricesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pricesAsTheRuleReadsThem_data();
    void pricesAsTheRuleReadsThem();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void StoredProductPricesTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    setCompany(*m_db, QStringLiteral("Retail"));
    QVERIFY(ensureGstProductTable());
    QVERIFY(ensureNonGstProductTable());
}

void StoredProductPricesTest::cleanup()
{
    m_prompts.reset();
    m_db.reset();
}

// Stored values as another program may leave them, and their paise.
void StoredProductPricesTest::pricesAsTheRuleReadsThem_data()
{
    addStoredValueRows();
    QTest::newRow("REAL 45.005") << QVariant(45.005) << qint64(4501);
}

void StoredProductPricesTest::pricesAsTheRuleReadsThem()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    for (const bool gst : {true, false}) {
        const QString table = gst ? kGstProductTable : kNonGstProductTable;
        const int id = addProduct(*m_db, table,
                                  {{"product_code", "ITM-1001"}, {"product_name", "Odd Item"}, {"category", "General"},
                                   {"purchase_price", stored}, {"sale_price", stored}, {"mrp", stored},
                                   {"opening_stock", 5}, {"status", "Active"}, {"business_type", "Retail"}});
        QVERIFY(id > 0);

        std::unique_ptr<ProductPage> page;
        if (gst)
            page = std::make_unique<ProductMaster>();
        else
            page = std::make_unique<NonGstProductMaster>();
        page->show();
        auto *list = page->findChild<QTableView *>(QStringLiteral("tableProduct"));
        const int buy = gst ? 8 : 6;
        QCOMPARE(columnTexts(list, buy), QStringList{formatRupees(rupeesOf(paise))});
        QCOMPARE(columnTexts(list, buy + 1), QStringList{formatRupees(rupeesOf(paise))});

        // The edit dialog shows the same, and keeps a price left as shown.
        m_prompts->dialogs << [paise](QDialog *d) {
            [&] {
                for (const char *price : {"txtPurchasePrice", "txtSalePrice", "txtMrp"})
                    QCOMPARE(numberText(d, price), paiseText(paise));
            }();
            setNumber(d, "txtSalePrice", QStringLiteral("50"));
            return clickSave(d);
        };
        QVERIFY(page->openProductDialog(id));
        QCOMPARE(m_prompts->count(Prompts::Kind::Dialog), gst ? 1 : 2);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT sale_price FROM %1").arg(table)).toDouble(), 50.0);
        QCOMPARE(storedPaise(m_db->scalar(QStringLiteral("SELECT purchase_price FROM %1").arg(table))), paise);

        // What the entry, sale and return pages take of the product, its
        // GST rate by the same rule.
        if (gst) {
            QVERIFY(m_db->exec(QStringLiteral("UPDATE %1 SET gst_rate = ?").arg(table), {stored}));
            EntryProduct entry;
            QVERIFY(readEntryProduct(id, &entry));
            QCOMPARE(toPaise(entry.purchasePrice), paise);
            QCOMPARE(entry.gstRate, storedNumber(stored));
        }
        QVERIFY(m_db->exec(QStringLiteral("UPDATE %1 SET sale_price = ?").arg(table), {stored}));
        SaleProductDefaults sale;
        QVERIFY(readSaleProductDefaults(table, id, QStringLiteral("Retail"), &sale));
        QCOMPARE(toPaise(sale.salePrice), paise);
        if (gst)
            QCOMPARE(sale.gstRate, storedNumber(stored));
        if (gst) {
            ReturnProductDetails details;
            QVERIFY(readReturnProductDetails(id, &details));
            QCOMPARE(toPaise(details.salePrice), paise);
        }
    }
}

QTEST_MAIN(StoredProductPricesTest)
#include "tst_storedproductprices.moc"
