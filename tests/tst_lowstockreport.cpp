#include "analytics/lowstockreport.h"
#include "support/testsupport.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <memory>

// The page the main window never places, built here on its own.
class LowStockReportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void thresholds_data();
    void thresholds();
    void rowCells();
    void oneTableMissingListsNothing();
    void realStockReadAsANumber_data();
    void realStockReadAsANumber();
    void stockStoredAsWords_data();
    void stockStoredAsWords();

private:
    void makeTables(bool withNonGst = true);
    void show()
    {
        m_page = std::make_unique<LowStockReport>();
        m_page->show();
        QCoreApplication::processEvents();
    }
    QTableView *table() { return m_page->findChild<QTableView *>(QStringLiteral("tableLowStock")); }
    QSpinBox *spin() { return m_page->findChild<QSpinBox *>(QStringLiteral("spinThreshold")); }
    QString text(int row, int column)
    {
        return table()->model()->data(table()->model()->index(row, column)).toString();
    }
    QStringList names()
    {
        QStringList list;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            list << text(r, 1);
        return list;
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LowStockReport> m_page;
};

void LowStockReportTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void LowStockReportTest::cleanup()
{
    m_page.reset();
    m_db.reset();
}

void LowStockReportTest::makeTables(bool withNonGst)
{
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock INTEGER, unit TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO products (name, stock, unit) VALUES ('Zinc', 9, 'Pcs'), ('Bolt', 10, 'Pcs'), "
        "('Nut', NULL, 'Box'), ('Wire', -1, 'Mtr')")));
    if (!withNonGst)
        return;
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE nongst_products (id INTEGER PRIMARY KEY, name TEXT, stock INTEGER, unit TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO nongst_products (name, stock, unit) VALUES ('Atta', 5, 'Kg'), ('Besan', 98, 'Kg')")));
}

void LowStockReportTest::thresholds_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("10 at start: 9 listed, 10 not, no stock counts as 0")
        << 10 << QStringList{"Zinc", "Nut", "Wire", "Atta"};
    QTest::newRow("0: only negative stock") << 0 << QStringList{"Wire"};
    QTest::newRow("above the highest: 99") << 150 << QStringList{"Zinc", "Bolt", "Nut", "Wire", "Atta", "Besan"};
}

void LowStockReportTest::thresholds()
{
    QFETCH(int, threshold);
    QFETCH(QStringList, names);
    makeTables();
    show();
    if (threshold != 10)
        spin()->setValue(threshold);
    QCOMPARE(this->names(), names);
}

void LowStockReportTest::rowCells()
{
    makeTables();
    show();
    QCOMPARE(spin()->value(), 10);
    QCOMPARE(table()->model()->rowCount(), 4);
    QCOMPARE((QStringList{text(0, 0), text(0, 1), text(0, 2), text(0, 3), text(0, 4)}),
             (QStringList{"GST", "Zinc", "9", "Pcs", "Low Stock Alert"}));
    QCOMPARE((QStringList{text(1, 0), text(1, 2), text(1, 3)}), (QStringList{"GST", "0", "Box"}));
    QCOMPARE((QStringList{text(3, 0), text(3, 1), text(3, 2)}), (QStringList{"Non-GST", "Atta", "5"}));
    // A header click keeps the database's order.
    QVERIFY(!table()->isSortingEnabled());
    // A product added elsewhere shows at the next scan.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO nongst_products (name, stock, unit) VALUES ('Chana', 2, 'Kg')")));
    m_page->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    QCOMPARE(names(), (QStringList{"Zinc", "Nut", "Wire", "Atta", "Chana"}));
}

void LowStockReportTest::oneTableMissingListsNothing()
{
    makeTables(false);
    show();
    QCOMPARE(table()->model()->rowCount(), 0);
    LogCapture log;
    m_page->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    QCOMPARE(table()->model()->rowCount(), 0);
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
}

void LowStockReportTest::realStockReadAsANumber_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("9.7 is below 10") << 9.7 << true << "9.7";
    QTest::newRow("just under 10") << 9.9999999 << true << "9.999";
    QTest::newRow("10.5 is not") << 10.5 << false << "";
    QTest::newRow("a negative fraction") << -0.25 << true << "-0.25";
}

// A REAL stock in the table is compared and written as the number it is.
void LowStockReportTest::realStockReadAsANumber()
{
    QFETCH(double, stock);
    QFETCH(bool, listed);
    QFETCH(QString, shown);
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock REAL, unit TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE nongst_products (id INTEGER PRIMARY KEY, name TEXT, stock REAL, unit TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO nongst_products (name, stock, unit) VALUES ('Ghee', ?, 'Kg')"), {stock}));
    show();
    QCOMPARE(names(), listed ? QStringList{"Ghee"} : QStringList());
    if (listed)
        QCOMPARE(text(0, 2), shown);
}

void LowStockReportTest::stockStoredAsWords_data()
{
    QTest::addColumn<QVariant>("stock");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a word counts as 0") << QVariant(QStringLiteral("12abc")) << true << "0";
    QTest::newRow("a figure kept as text, below") << QVariant(QStringLiteral("7")) << true << "7";
    QTest::newRow("a figure kept as text, above") << QVariant(QStringLiteral("25")) << false << "";
    QTest::newRow("a whole number above") << QVariant(25) << false << "";
    QTest::newRow("the threshold itself") << QVariant(10) << false << "";
}

// A column without a declared type keeps a stock as it was written: each
// form is judged by the figure the list reads from it.
void LowStockReportTest::stockStoredAsWords()
{
    QFETCH(QVariant, stock);
    QFETCH(bool, listed);
    QFETCH(QString, shown);
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock, unit TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE nongst_products (id INTEGER PRIMARY KEY, name TEXT, stock, unit TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO products (name, stock, unit) VALUES ('Ghee', ?, 'Kg')"), {stock}));
    show();
    QCOMPARE(names(), listed ? QStringList{"Ghee"} : QStringList());
    if (listed)
        QCOMPARE(text(0, 2), shown);
}

QTEST_MAIN(LowStockReportTest)
#include "tst_lowstockreport.moc"
