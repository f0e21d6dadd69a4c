#include "analytics/stockstatement.h"
#include "analytics/stockstatusreport.h"
#include "masters/producttables.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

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
    void failedQueryShowsZero();

private:
    QTableWidget *table() { return m_page->findChild<QTableWidget *>(QStringLiteral("tableStock")); }
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    int rowOf(const QString &name) {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 1)->text() == name)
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
        "INSERT INTO product_master (product_name, brand, category, opening_stock, uom, purchase_price, status) VALUES "
        "('Zero', 'B', 'C', 0, 'Kg', 10, 'Active'), "
        "('Minus', '', '  ', -3, '', 20, 'Active'), "
        "('Half', 'B', 'C', 4.5, 'Ltr', 100, 'Active'), "
        "('Ten', 'B', 'C', 10, 'Pcs', 9.5, 'Active'), "
        "('Empty', 'B', 'C', NULL, 'Pcs', 30, 'Active'), "
        "('Gone', 'B', 'C', 50, 'Pcs', 1000, 'Inactive')")));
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
    QStringList shown;
    for (int r = 0; r < table()->rowCount(); ++r)
        shown << table()->item(r, 1)->text();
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
    QCOMPARE(table()->item(zero, 4)->text(), QStringLiteral("OUT OF STOCK (0)"));
    QCOMPARE(table()->item(minus, 4)->text(), QStringLiteral("OUT OF STOCK (0)"));
    QCOMPARE(table()->item(empty, 4)->text(), QStringLiteral("OUT OF STOCK (0)"));
    QCOMPARE(table()->item(minus, 4)->foreground().color(), QColor("#dc2626"));
    QCOMPARE(table()->item(half, 4)->text(), QStringLiteral("4.5"));
    QCOMPARE(table()->item(half, 4)->foreground().color(), QColor("#d97706"));
    QCOMPARE(table()->item(ten, 4)->foreground().color(), QColor("#059669"));
    QCOMPARE(table()->item(minus, 5)->text(), QStringLiteral("Pcs"));
    QCOMPARE(table()->item(minus, 2)->text(), QStringLiteral("-"));
    QCOMPARE(table()->item(minus, 3)->text(), QStringLiteral("-"));
    QCOMPARE(table()->item(half, 6)->text(), QStringLiteral("\u20B9 100.00"));
    QCOMPARE(table()->item(half, 7)->text(), QStringLiteral("\u20B9 450.00"));
    QCOMPARE(table()->item(minus, 7)->text(), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(table()->item(half, 7)->data(Qt::UserRole).toDouble(), 450.0);
    QVERIFY(!(table()->item(half, 7)->flags() & Qt::ItemIsEditable));
    // The first column, descending, until the user picks another.
    QCOMPARE(table()->item(0, 0)->text(), QStringLiteral("5"));
    QCOMPARE(table()->item(4, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table()->item(1, 1)->text(), QStringLiteral("Ten"));
}

void StockStatusTest::moneyColumnsSortByValue()
{
    // 95.00 (Ten) against 450.00 (Half): text order would put "₹ 95.00" last.
    table()->sortByColumn(7, Qt::AscendingOrder);
    QCOMPARE(table()->item(table()->rowCount() - 1, 1)->text(), QStringLiteral("Half"));
    table()->sortByColumn(6, Qt::AscendingOrder);
    QStringList rates;
    for (int r = 0; r < table()->rowCount(); ++r)
        rates << table()->item(r, 6)->text();
    QCOMPARE(rates, (QStringList{"\u20B9 9.50", "\u20B9 10.00", "\u20B9 20.00", "\u20B9 30.00", "\u20B9 100.00"}));
}

void StockStatusTest::failedQueryShowsZero()
{
    QVERIFY(m_db->exec(QStringLiteral("ALTER TABLE product_master RENAME COLUMN uom TO unit_name")));
    LogCapture log;
    m_page->loadStockStatusStatement();
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(label("lblTotalUniqueProducts"), QStringLiteral("0 Items"));
    QCOMPARE(label("lblTotalStockValuation"), QStringLiteral("\u20B9 0.00"));
    QVERIFY(log.lines.join('\n').contains(QStringLiteral("Stock Status Report Error:")));
}

QTEST_MAIN(StockStatusTest)
#include "tst_stockstatus.moc"
