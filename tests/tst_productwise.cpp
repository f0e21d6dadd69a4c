#include "analytics/productsales.h"
#include "analytics/productwisereport.h"
#include "masters/producttables.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class ProductWiseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedSplitMemoAndDoubleName();
    void olderLinesTakeTheLatestProductRate();
    void filterHidesRowsCardsStay();
    void moneySortsByValue();
    void noLines();

private:
    QTableWidget *table() { return m_page->findChild<QTableWidget *>(QStringLiteral("tableProductSales")); }
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QStringList row(int r) {
        QStringList cells;
        for (int c = 0; c < table()->columnCount(); ++c)
            cells << table()->item(r, c)->text();
        return cells;
    }
    QList<QStringList> rows() {
        QList<QStringList> all;
        for (int r = 0; r < table()->rowCount(); ++r)
            all << row(r);
        std::sort(all.begin(), all.end());
        return all;
    }
    void addLine(const char *name, double qty, double total, double taxable, double gst, double rate,
                 const char *hsn = "6109") {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                          "total_amount, taxable_amount, gst_amount, gst_rate) VALUES ('INV-1', ?, ?, ?, ?, ?, ?, ?)"),
                           {QString::fromLatin1(name), QString::fromLatin1(hsn), qty, total, taxable, gst, rate}));
    }
    void show() {
        m_page = std::make_unique<ProductWiseReport>();
        m_page->show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ProductWiseReport> m_page;
};

void ProductWiseTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(ensureGstProductTable());
    for (const char *column : {"taxable_amount", "gst_amount", "gst_rate"})
        QVERIFY(m_db->exec(QStringLiteral("ALTER TABLE invoice_items_history ADD COLUMN %1 REAL DEFAULT 0")
                               .arg(QLatin1String(column))));
    QVERIFY(m_db->exec(QStringLiteral("ALTER TABLE invoice_items_history ADD COLUMN tax_type TEXT DEFAULT 'Exclusive'")));
}

void ProductWiseTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

void ProductWiseTest::storedSplitMemoAndDoubleName()
{
    // The name is held twice in the product master; the second row's rate differs.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate, tax_type) VALUES "
                                      "('Shirt', 12, 'Inclusive'), ('Shirt', 12, 'Inclusive')")));
    addLine("Shirt", 5, 560.00, 500.00, 60.00, 12);
    addLine("Shirt", 2, 200.00, 0, 0, 0, "Non-GST"); // a memo line of the same name
    show();
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(rows(), (QList<QStringList>{
                         {"GST (12%)", "Shirt", "5", "\u20B9 500.00", "\u20B9 60.00", "\u20B9 560.00"},
                         {"Non-GST", "Shirt", "2", "\u20B9 200.00", "\u20B9 0.00", "\u20B9 200.00"}}));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 560.00"));
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 200.00"));
    // First column descending: "Non-GST" above "GST (12%)".
    QCOMPARE(table()->item(0, 0)->text(), QStringLiteral("Non-GST"));
    QCOMPARE(table()->currentRow(), 0);
    QCOMPARE(table()->item(0, 0)->foreground().color(), QColor("#0f766e"));
    QCOMPARE(table()->item(1, 5)->foreground().color(), QColor("#0369a1"));
}

void ProductWiseTest::olderLinesTakeTheLatestProductRate()
{
    // Lines saved before the split was stored: the rate of the latest product
    // of that name is added on top, once.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES "
                                      "('Pen', 5), ('Pen', 18), ('Free', 0)")));
    addLine("Pen", 10, 1000.00, 0, 0, 0);
    addLine("Free", 1, 50.00, 0, 0, 0);
    addLine("Loose", 3, 30.00, 0, 0, 0); // no product of that name
    const ProductSalesSummary s = readProductSales();
    QVERIFY(s.ok);
    QCOMPARE(s.groups.size(), 3);
    QCOMPARE(s.groups.at(0).label(), QStringLiteral("GST (18%)"));
    QCOMPARE(s.groups.at(0).net, 1000.0);
    QCOMPARE(s.groups.at(0).tax, 180.0);
    QCOMPARE(s.groups.at(0).gross, 1180.0);
    QCOMPARE(s.groups.at(1).label(), QStringLiteral("Non-GST"));
    QCOMPARE(s.groups.at(1).gross, 50.0);
    QCOMPARE(s.groups.at(2).label(), QStringLiteral("Non-GST"));
    QCOMPARE(s.gstTotal, 1180.0);
    QCOMPARE(s.nonGstTotal, 80.0);
}

void ProductWiseTest::filterHidesRowsCardsStay()
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES ('Shirt', 12)")));
    addLine("Shirt", 5, 560.00, 500.00, 60.00, 12);
    addLine("Soap", 4, 120.00, 0, 0, 0, "Non-GST");
    show();
    auto *scope = m_page->findChild<QComboBox *>(QStringLiteral("cmbTaxScope"));
    scope->setCurrentIndex(1);
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("Shirt"));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 560.00"));
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 120.00"));
    scope->setCurrentIndex(2);
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("Soap"));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 560.00"));
}

void ProductWiseTest::moneySortsByValue()
{
    addLine("A", 1, 95.00, 0, 0, 0, "Non-GST");
    addLine("B", 1, 1000.00, 0, 0, 0, "Non-GST");
    addLine("C", 12, 450.00, 0, 0, 0, "Non-GST");
    show();
    table()->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("A"));
    QCOMPARE(table()->item(2, 1)->text(), QStringLiteral("B"));
    table()->sortByColumn(2, Qt::DescendingOrder);
    QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("C"));
}

void ProductWiseTest::noLines()
{
    show();
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(table()->currentRow(), -1);
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 0.00"));
}

QTEST_MAIN(ProductWiseTest)
#include "tst_productwise.moc"
