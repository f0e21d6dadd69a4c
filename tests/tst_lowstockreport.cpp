/*
 * Runs the low stock page as a real widget over a fresh test database and reads its table as a
 * user would see it. A test first fills the product tables, then shows the page, then changes the
 * threshold, refreshes or scrolls through child widgets found by object name. The short lists are
 * checked against fixed names and cells. The long ones are checked row by row against
 * readLowStock(), which reads the whole list at once and so serves as the reference for order and
 * content when the page reads in parts.
 */
#include "analytics/lowstock.h"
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
    // QtTest runs this pair around each test function and each of its data rows, so no table or
    // page carries over from one row to the next.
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
    void longListInTheWholeListsOrder_data();
    void longListInTheWholeListsOrder();
    void scrollingReadsTheRest();
    void thresholdChangeReadsFromTheStart();

private:
    // The helpers that check with QVERIFY or QCOMPARE return void because those macros leave the
    // function with a bare return.
    void makeTables(bool withNonGst = true);
    void makeLongTables(const QString &productsTable, const QString &more = QString(), bool rowidColumn = false);
    // Ends only when the model says nothing is left, so it relies on fetchMore() moving the model
    // on each time.
    void fetchAll()
    {
        while (table()->model()->canFetchMore(QModelIndex()))
            table()->model()->fetchMore(QModelIndex());
    }
    // Every cell of the first rows shown against the whole list read at once.
    void compareWithWholeList(int threshold, int rows)
    {
        // Read afresh from the database, not from the page, so a wrong order or a repeated row at
        // a page boundary shows up as a mismatch. The data must not change between the page's read
        // and this one.
        const QVector<LowStockRow> whole = readLowStock(threshold);
        // Guards the at() below: the page may show fewer rows than the whole list, but not more.
        QVERIFY(rows <= whole.size());
        for (int r = 0; r < rows; ++r) {
            const LowStockRow &w = whole.at(r);
            const QStringList shown{text(r, 0), text(r, 1), text(r, 2), text(r, 3), text(r, 4)};
            QCOMPARE(shown, (QStringList{w.type, w.name, QString::number(w.stock), w.unit, "Low Stock Alert"}));
        }
    }
    // Call this after the tables are made: the tests expect the list to be filled once it returns.
    // The events are processed so that whatever showing the page has queued is done before a test
    // looks.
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
    // Covers only the rows the model holds so far; with a long list that can be just the first
    // part.
    QStringList names()
    {
        QStringList list;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            list << text(r, 1);
        return list;
    }

    // Declared before the page, so the page goes first even when both are destroyed with the
    // object.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LowStockReport> m_page;
};

void LowStockReportTest::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void LowStockReportTest::cleanup()
{
    // The page reads from the database, so it is taken down while the database is still there.
    m_page.reset();
    m_db.reset();
}

void LowStockReportTest::makeTables(bool withNonGst)
{
    // The four rows sit around the starting threshold of 10: 9 just below, 10 on it, a NULL that
    // counts as 0, and a negative. Names are out of alphabetical order, so sorting by name would
    // be noticed.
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
    // The comparison is strict: -1 < 0 lists Wire, while Nut, counted as 0, stays out.
    QTest::newRow("0: only negative stock") << 0 << QStringList{"Wire"};
    // QSpinBox cuts a value above its maximum down to that maximum. Besan, at 98 the highest stock
    // here, must still be listed.
    QTest::newRow("above the highest: 99") << 150 << QStringList{"Zinc", "Bolt", "Nut", "Wire", "Atta", "Besan"};
}

void LowStockReportTest::thresholds()
{
    QFETCH(int, threshold);
    QFETCH(QStringList, names);
    makeTables();
    show();
    // The row for 10 leaves the spin box alone and so checks the list the page opens with. For the
    // others no events are processed after setValue(), so the list must already be new when it
    // returns.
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
    // Chana comes last since rows follow the order they were entered, GST before non-GST.
    m_page->findChild<QPushButton *>(QStringLiteral("btnRefresh"))->click();
    QCOMPARE(names(), (QStringList{"Zinc", "Nut", "Wire", "Atta", "Chana"}));
}

void LowStockReportTest::oneTableMissingListsNothing()
{
    // The products table alone holds three rows below 10, yet the page must show none of them
    // while the other table is absent.
    makeTables(false);
    show();
    QCOMPARE(table()->model()->rowCount(), 0);
    // Set up after the first show, so it catches only what the refresh logs; a missing table must
    // pass without a message.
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
    // The figure is cut, not rounded: rounding to three places would show 10 for a row listed as
    // below 10.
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
    // A plain SQLite cast would read the leading 12 and leave the row out at threshold 10; the
    // list takes text that is not wholly a number as 0, so it is listed.
    QTest::newRow("a word counts as 0") << QVariant(QStringLiteral("12abc")) << true << "0";
    QTest::newRow("an infinity kept as text counts as 0") << QVariant(QStringLiteral("inf")) << true << "0";
    QTest::newRow("a figure too large kept as text counts as 0") << QVariant(QStringLiteral("1e400")) << true << "0";
    // SQLite ranks text above every number when no conversion applies, so a bare comparison would
    // miss this row. Its text has to be read as 7 first.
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

// Hundreds of products of each kind, entered out of the order of their
// names, a sixth of the GST ones with a stock written as a word above any
// threshold the list takes (read but not listed).
void LowStockReportTest::makeLongTables(const QString &productsTable, const QString &more, bool rowidColumn)
{
    // The given table needs name, stock and unit columns, with stock left untyped so that '150'
    // stays text.
    QVERIFY(m_db->exec(productsTable));
    // A column named rowid numbered against the order entered.
    QVERIFY(m_db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
        "INSERT INTO products (name, stock, unit%1) SELECT printf('G%03d', i), "
        "CASE WHEN i % 6 = 0 THEN '150' ELSE i % 20 END, 'Pcs'%2 FROM n ORDER BY (i * 379) % 701")
                           .arg(rowidColumn ? QStringLiteral(", rowid") : QString(),
                                rowidColumn ? QStringLiteral(", 1000 - i") : QString())));
    QVERIFY(m_db->exec(QStringLiteral(
        "CREATE TABLE nongst_products (id INTEGER PRIMARY KEY, name TEXT, stock INTEGER, unit TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO nongst_products (name, stock, unit) SELECT printf('N%03d', i), i % 12, 'Kg' FROM n")));
    if (!more.isEmpty())
        QVERIFY(m_db->exec(more));
}

void LowStockReportTest::longListInTheWholeListsOrder_data()
{
    QTest::addColumn<QString>("productsTable");
    QTest::addColumn<QString>("more");
    QTest::addColumn<bool>("rowidColumn");
    QTest::addColumn<bool>("paged");
    // The note column is not in the index of the second case, so that index is narrower than the
    // table and a scan of it would give the rows by name.
    const QString plain = QStringLiteral(
        "CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock, unit TEXT, note TEXT)");
    QTest::newRow("rows in the order entered") << plain << QString() << false << true;
    // The whole list says its order: an index the database may read it
    // from leaves it so.
    QTest::newRow("an index holding every listed column")
        << plain << QStringLiteral("CREATE INDEX products_listed ON products (name, stock, unit)") << false << true;
    QTest::newRow("a table without row numbers")
        << QStringLiteral("CREATE TABLE products (name TEXT PRIMARY KEY, stock, unit TEXT) WITHOUT ROWID")
        << QString() << false << false;
    // "rowid" there names the column, not the order of the rows: the rows'
    // numbers go by another of their names.
    QTest::newRow("a column named rowid")
        << QStringLiteral("CREATE TABLE products (name TEXT, stock, unit TEXT, rowid INTEGER)") << QString() << true
        << true;
    // With rowid, _rowid_ and oid all ordinary columns, no name is left that reaches SQLite's own
    // row number. There is nothing to page by, so the whole list is expected at once.
    QTest::newRow("every name of the row numbers taken")
        << QStringLiteral("CREATE TABLE products (name TEXT, stock, unit TEXT, rowid INTEGER, _rowid_, oid)")
        << QString() << true << false;
}

// A long list shows the rows the whole list gave, in its order: GST ones in
// the order the table gives them, then non-GST. Read a page at a time only
// where the pages keep that order.
void LowStockReportTest::longListInTheWholeListsOrder()
{
    QFETCH(QString, productsTable);
    QFETCH(QString, more);
    QFETCH(bool, rowidColumn);
    QFETCH(bool, paged);
    makeLongTables(productsTable, more, rowidColumn);
    show();
    const int whole = int(readLowStock(kDefaultLowStockThreshold).size());
    // GST: i % 20 is below 10 for 350 of 700 rows, and 57 of those are multiples of 6 holding
    // '150', leaving 293. Non-GST: i % 12 is below 10 for 10 of every 12, so 250 of 300.
    QCOMPARE(whole, 293 + 250);
    QCOMPARE(table()->model()->canFetchMore(QModelIndex()), paged);
    QCOMPARE(table()->model()->rowCount() < whole, paged);
    // Checked before and after the rest is fetched: first that the opening rows are a true start
    // of the list, then that later pages join on without a gap or repeat.
    compareWithWholeList(kDefaultLowStockThreshold, table()->model()->rowCount());
    fetchAll();
    QCOMPARE(table()->model()->rowCount(), whole);
    compareWithWholeList(kDefaultLowStockThreshold, whole);
}

void LowStockReportTest::scrollingReadsTheRest()
{
    makeLongTables(QStringLiteral("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock, unit TEXT)"));
    show();
    const int whole = int(readLowStock(kDefaultLowStockThreshold).size());
    int shown = table()->model()->rowCount();
    // Of 543 rows fewer than 271 may be there at first, so the scrolling below has something to
    // fetch.
    QVERIFY2(shown > 0 && shown < whole / 2, qPrintable(QString::number(shown)));
    // Each scroll to the end must add rows. The limit of ten keeps the loop finite, and the
    // comparison after it fails if the list is still short by then.
    for (int scroll = 0; scroll < 10 && shown < whole; ++scroll) {
        table()->scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(table()->model()->rowCount() > shown);
        shown = table()->model()->rowCount();
    }
    QCOMPARE(shown, whole);
    QVERIFY(!table()->model()->canFetchMore(QModelIndex()));
    compareWithWholeList(kDefaultLowStockThreshold, whole);
}

// A new threshold reads the list again from its first row.
void LowStockReportTest::thresholdChangeReadsFromTheStart()
{
    makeLongTables(QStringLiteral("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, stock, unit TEXT)"));
    show();
    // Everything is fetched first, so the change of threshold meets a model that has already read
    // to its end and must go back to a first page.
    fetchAll();
    spin()->setValue(8);
    const int whole = int(readLowStock(8).size());
    // Below 8, i % 20 keeps 280 GST rows, of which 46 are multiples of 6, leaving 234; i % 12
    // keeps 8 of every 12 non-GST rows, which is 200.
    QCOMPARE(whole, 234 + 200);
    QVERIFY(table()->model()->rowCount() < whole);
    compareWithWholeList(8, table()->model()->rowCount());
    fetchAll();
    QCOMPARE(table()->model()->rowCount(), whole);
    compareWithWholeList(8, whole);
}

// The page is a widget and needs a QApplication, which this macro creates when the widgets module
// is in use.
QTEST_MAIN(LowStockReportTest)
#include "tst_lowstockreport.moc"
