#include "analytics/productsales.h"
#include "analytics/productwisereport.h"
#include "analytics/reportwidgets.h"
#include "app/startup.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "masters/producttables.h"
#include "sales/salesposting.h"
#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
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
    void olderLinesFindTheirProductByName();
    void storedAndOlderLinesOfOneRateMerge();
    void fileWithoutStoredSplit();
    void filterHidesRowsCardsStay();
    void summaryReadsTheIndexAlone();
    void manyProductsOfSeveralGroups();
    void pageOnlyReads();
    void moneySortsByValue();
    void cardIsTheRowsAsShown();
    void noLines();
    void sortsAsAStableSortOfTheList_data();
    void sortsAsAStableSortOfTheList();
    void oddLinesFromElsewhere_data();
    void oddLinesFromElsewhere();
    void storedAmountsByTheOneRule_data();
    void storedAmountsByTheOneRule();

private:
    QTableView *table() { return m_page->findChild<QTableView *>(QStringLiteral("tableProductSales")); }
    ViewCell cell(int row, int column) { return viewCell(table(), row, column); }
    int rowCount() { return viewRowCount(table()); }
    QString label(const char *name) { return m_page->findChild<QLabel *>(QLatin1String(name))->text(); }
    QStringList row(int r) {
        QStringList cells;
        for (int c = 0; c < table()->model()->columnCount(); ++c)
            cells << cell(r, c).text();
        return cells;
    }
    QList<QStringList> rows() {
        QList<QStringList> all;
        for (int r = 0; r < rowCount(); ++r)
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
    // As start-up leaves the book: its indexes made on the columns added.
    void startAgain() { createCoreIndexes(m_db->db()); }
    void show() {
        m_page = std::make_unique<ProductWiseReport>();
        m_page->show();
        QCoreApplication::processEvents();
    }
    QStringList cards() { return {label("lblGstRevenue"), label("lblNonGstRevenue")}; }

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
    QCOMPARE(rowCount(), 2);
    QCOMPARE(rows(), (QList<QStringList>{
                         {"GST (12%)", "Shirt", "5", "\u20B9 500.00", "\u20B9 60.00", "\u20B9 560.00"},
                         {"Non-GST", "Shirt", "2", "\u20B9 200.00", "\u20B9 0.00", "\u20B9 200.00"}}));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 560.00"));
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 200.00"));
    // First column descending: "Non-GST" above "GST (12%)".
    QCOMPARE(cell(0, 0).text(), QStringLiteral("Non-GST"));
    QCOMPARE(table()->currentIndex().row(), 0);
    QVERIFY(table()->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(cell(0, 0).foreground().color(), QColor("#0f766e"));
    QCOMPARE(cell(1, 5).foreground().color(), QColor("#0369a1"));
    QCOMPARE(cell(1, 0).foreground().color(), QColor("#0369a1"));
    QCOMPARE(cell(0, 5).foreground().color(), QColor("#0f766e"));
    QCOMPARE(cell(0, 1).foreground().color(), QColor("#1e293b"));
    QCOMPARE(cell(0, 3).foreground().color(), QColor("#334155"));
    QCOMPARE(cell(0, 4).foreground().color(), QColor("#64748b"));
    QCOMPARE(cell(0, 0).font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(cell(0, 0).font().weight(), QFont::DemiBold);
    QCOMPARE(cell(0, 5).font().weight(), QFont::DemiBold);
    QCOMPARE(cell(0, 1).font().weight(), QFont::Normal);
    QCOMPARE(cell(0, 0).textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(cell(0, 1).textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(cell(0, 2).textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(cell(0, 5).textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

void ProductWiseTest::storedAndOlderLinesOfOneRateMerge()
{
    // Older lines of "Pen" (rate from the latest product, 18) and stored 18 %
    // lines end in one row; each product's lines are summed once.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES "
                                      "('Pen', 5), ('Pen', '18%'), ('Ink', 'Exempted 12')")));
    addLine("Pen", 10, 1000.00, 0, 0, 0);
    addLine("Pen", 2, 200.00, 0, 0, 0);
    addLine("Pen", 1, 118.00, 100.00, 18.00, 18);
    addLine("Pen", 3, 354.00, 300.00, 54.00, 18);
    addLine("Pen", 1, 105.00, 100.00, 5.00, 5);
    addLine("Ink", 4, 400.00, 0, 0, 0);
    const ProductSalesSummary s = readProductSales();
    QVERIFY(s.ok);
    QCOMPARE(s.groups.size(), 3);
    QHash<QString, ProductSalesGroup> byLabel;
    for (const ProductSalesGroup &g : s.groups)
        byLabel.insert(g.name + QLatin1Char('|') + g.label(), g);
    const ProductSalesGroup pen18 = byLabel.value(QStringLiteral("Pen|GST (18%)"));
    QCOMPARE(pen18.qty, 16.0);
    QCOMPARE(pen18.net, 160000);          // 1000 + 200 older, 100 + 300 stored
    QCOMPARE(pen18.tax, 21600 + 7200);    // 18 % of 1200 added, 72 stored
    QCOMPARE(pen18.gross(), 188800);
    const ProductSalesGroup pen5 = byLabel.value(QStringLiteral("Pen|GST (5%)"));
    QCOMPARE(pen5.net, 10000);
    QCOMPARE(pen5.tax, 500);
    // "Exempted" with a rate: tax added, yet a Non-GST row.
    const ProductSalesGroup ink = byLabel.value(QStringLiteral("Ink|Non-GST"));
    QCOMPARE(ink.net, 40000);
    QCOMPARE(ink.tax, 4800);
    QCOMPARE(s.gstTotal, 199300);
    QCOMPARE(s.nonGstTotal, 44800);
    // Highest line total first.
    QCOMPARE(s.groups.first().label(), QStringLiteral("GST (18%)"));
}

void ProductWiseTest::fileWithoutStoredSplit()
{
    // An older file: no split columns, so every line takes its product's rate.
    for (const char *column : {"taxable_amount", "gst_amount", "gst_rate", "tax_type"})
        QVERIFY(m_db->exec(QStringLiteral("ALTER TABLE invoice_items_history DROP COLUMN %1").arg(QLatin1String(column))));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES ('Pen', 12)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount) "
                                      "VALUES ('INV-1', 'Pen', '9608', 2, 100), ('INV-2', 'Pen', '9608', 3, 150), "
                                      "('MEMO-1', 'Pen', 'Non-GST', 1, 40), ('INV-3', 'Clip', '8305', 1, 10)")));
    show();
    QCOMPARE(rows(), (QList<QStringList>{
                         {"GST (12%)", "Pen", "5", "\u20B9 250.00", "\u20B9 30.00", "\u20B9 280.00"},
                         {"Non-GST", "Clip", "1", "\u20B9 10.00", "\u20B9 0.00", "\u20B9 10.00"},
                         {"Non-GST", "Pen", "1", "\u20B9 40.00", "\u20B9 0.00", "\u20B9 40.00"}}));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 280.00"));
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 50.00"));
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
    QCOMPARE(s.groups.at(0).net, 100000);
    QCOMPARE(s.groups.at(0).tax, 18000);
    QCOMPARE(s.groups.at(0).gross(), 118000);
    QCOMPARE(s.groups.at(1).label(), QStringLiteral("Non-GST"));
    QCOMPARE(s.groups.at(1).gross(), 5000);
    QCOMPARE(s.groups.at(2).label(), QStringLiteral("Non-GST"));
    QCOMPARE(s.gstTotal, 118000);
    QCOMPARE(s.nonGstTotal, 8000);
}

// Older lines of many names, with products of other names before, between
// and after them: each line takes the rate of the latest product whose name
// equals its own, byte for byte (letter case, blanks, characters beyond
// ASCII), and a line without a name or with its name stored as bytes
// matches none.
void ProductWiseTest::olderLinesFindTheirProductByName()
{
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO product_master (product_name, gst_rate) VALUES ('Aardvark', 5), ('Pen', 5), ('pen', 12), "
        "('Pen', 18), ('Pen 2', 28), ('', 12), ('Mango', 5), ('\u00DCn\u00EF', 18), ('Zed', 3), ('Pen', '28%'), "
        "('zzz', 5), ('Pen ', 12), ('\u00DCn\u00EFz', 5)")));
    const QStringList names = {"'Pen'", "'pen'", "'Pen 2'", "''", "'\u00DCn\u00EF'", "'Loose'", "NULL",
                               "CAST('Zed' AS BLOB)", "'Zed'", "'Pe'", "' Pen'", "CAST('\u00DCn\u00EFz' AS BLOB)"};
    for (const QString &name : names) {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                          "total_amount, taxable_amount, gst_amount, gst_rate) "
                                          "VALUES ('INV-1', %1, '6109', 1, 100, 0, 0, 0)").arg(name)));
    }
    startAgain();
    const ProductSalesSummary s = readProductSales();
    QVERIFY(s.ok);
    QStringList rows;
    for (const ProductSalesGroup &g : s.groups)
        rows << QStringLiteral("%1|%2|%3").arg(g.name, g.label()).arg(g.gross());
    QStringList expected = {" Pen|Non-GST|10000", "|GST (12%)|11200", "|Non-GST|10000",
                            "Loose|Non-GST|10000", "Pe|Non-GST|10000", "Pen 2|GST (28%)|12800",
                            "Pen|GST (28%)|12800", "Zed|GST (3%)|10300", "Zed|Non-GST|10000",
                            "pen|GST (12%)|11200", "\u00DCn\u00EF|GST (18%)|11800",
                            "\u00DCn\u00EFz|Non-GST|10000"};
    rows.sort();
    expected.sort();
    QCOMPARE(rows, expected);
}

void ProductWiseTest::filterHidesRowsCardsStay()
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES ('Shirt', 12)")));
    addLine("Shirt", 5, 560.00, 500.00, 60.00, 12);
    addLine("Soap", 4, 120.00, 0, 0, 0, "Non-GST");
    show();
    auto *scope = m_page->findChild<QComboBox *>(QStringLiteral("cmbTaxScope"));
    scope->setCurrentIndex(1);
    QCOMPARE(rowCount(), 1);
    QCOMPARE(cell(0, 1).text(), QStringLiteral("Shirt"));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 560.00"));
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 120.00"));
    scope->setCurrentIndex(2);
    QCOMPARE(rowCount(), 1);
    QCOMPARE(cell(0, 1).text(), QStringLiteral("Soap"));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 560.00"));

    // A sale saved elsewhere: "Refresh" and a later show read it, under the filter chosen.
    addLine("Salt", 1, 20.00, 0, 0, 0, "Non-GST");
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btnLoadReport")), Qt::LeftButton);
    QCOMPARE(rowCount(), 2);
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 140.00"));
    addLine("Shirt", 1, 112.00, 100.00, 12.00, 12);
    m_page->hide();
    QCOMPARE(rowCount(), 0); // a page left for another holds no rows
    m_page->show();
    QCOMPARE(rowCount(), 2);
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 672.00"));
    scope->setCurrentIndex(0);
    QCOMPARE(rowCount(), 3);
}

void ProductWiseTest::moneySortsByValue()
{
    // Quantities 2 and 10: as text "2" would sort above "10".
    addLine("A", 1, 95.00, 0, 0, 0, "Non-GST");
    addLine("B", 2, 1000.00, 0, 0, 0, "Non-GST");
    addLine("C", 10, 450.00, 0, 0, 0, "Non-GST");
    show();
    table()->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(cell(0, 1).text(), QStringLiteral("A"));
    QCOMPARE(cell(2, 1).text(), QStringLiteral("B"));
    table()->sortByColumn(2, Qt::DescendingOrder);
    QCOMPARE(cell(0, 1).text(), QStringLiteral("C"));
    QCOMPARE(cell(1, 1).text(), QStringLiteral("B"));
    // Back on the page, its rows stand in the order the user chose.
    m_page->hide();
    m_page->show();
    QCOMPARE(viewColumnTexts(table(), 1), (QStringList{"C", "B", "A"}));
}

// An older book's lines of half a paisa: each row shows its GST and gross
// to the paisa (10.25 + 1.85 = 12.10) and the card adds those rows; a
// quantity in the millions is written out, not as an exponent.
void ProductWiseTest::cardIsTheRowsAsShown()
{
    addLine("Pen", 1234567, 12.095, 10.25, 1.845, 18);
    addLine("Ink", 1, 12.095, 10.25, 1.845, 18);
    addLine("Nib", 1, 12.095, 10.25, 1.845, 18);
    show();
    QCOMPARE(rows(), (QList<QStringList>{
                         {"GST (18%)", "Ink", "1", "\u20B9 10.25", "\u20B9 1.85", "\u20B9 12.10"},
                         {"GST (18%)", "Nib", "1", "\u20B9 10.25", "\u20B9 1.85", "\u20B9 12.10"},
                         {"GST (18%)", "Pen", "1234567", "\u20B9 10.25", "\u20B9 1.85", "\u20B9 12.10"}}));
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 36.30"));
}

void ProductWiseTest::noLines()
{
    show();
    QCOMPARE(rowCount(), 0);
    QVERIFY(!table()->currentIndex().isValid());
    QCOMPARE(label("lblGstRevenue"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(label("lblNonGstRevenue"), QStringLiteral("\u20B9 0.00"));
}

// The summary groups the lines in the order of their index and adds the
// paise it holds: nothing sorted, no amount worked out line by line (the
// index's expressions must stay spelled as the summary spells them), and
// older lines find their product's rate from an index alone; yet writing a
// line costs little more.
void ProductWiseTest::summaryReadsTheIndexAlone()
{
    addLine("Shirt", 5, 560.00, 500.00, 60.00, 12);
    startAgain();
    QVERIFY(readProductSales().ok);
    auto steps = [](const QString &how, int column) {
        QSqlQuery q(QSqlDatabase::database());
        QStringList out;
        if (q.exec(how + productSalesSql())) {
            while (q.next())
                out << q.value(column).toString() + QLatin1Char(' ') + q.value(column + 1).toString();
        }
        return out.join('\n');
    };
    const QString plan = steps(QStringLiteral("EXPLAIN QUERY PLAN "), 3);
    QVERIFY2(plan.contains(QStringLiteral("USING INDEX idx_invoice_items_history_product_sales")), qPrintable(plan));
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    QVERIFY2(plan.contains(QStringLiteral("COVERING INDEX idx_product_master_name_rate")), qPrintable(plan));
    // The program's steps: no function reads an amount's type.
    const QString program = steps(QStringLiteral("EXPLAIN "), 1);
    QVERIFY2(!program.contains(QStringLiteral("typeof")), qPrintable(program));
    // Read on the book's own connection: the lines in their index's order,
    // unsorted, their paise as it holds them; the products' rates from
    // their index in name order.
    const auto linePlan = [](const QString &sql, int column) {
        QSqlQuery q(QSqlDatabase::database());
        QStringList out;
        if (q.exec(sql)) {
            while (q.next())
                out << q.value(column).toString();
        }
        return out.join('\n');
    };
    const QString lines = linePlan(QStringLiteral("EXPLAIN QUERY PLAN ") + productLinesSql(), 3);
    QVERIFY2(lines.contains(QStringLiteral("USING INDEX idx_invoice_items_history_product_sales")), qPrintable(lines));
    QVERIFY2(!lines.contains(QStringLiteral("TEMP B-TREE")), qPrintable(lines));
    const QString lineSteps = linePlan(QStringLiteral("EXPLAIN ") + productLinesSql(), 1);
    QVERIFY2(!lineSteps.contains(QStringLiteral("Function")), qPrintable(lineSteps));
    const QString rates = linePlan(QStringLiteral("EXPLAIN QUERY PLAN ") + productRatesSql(), 3);
    QVERIFY2(rates.contains(QStringLiteral("COVERING INDEX idx_product_master_name_rate")), qPrintable(rates));
    QVERIFY2(!rates.contains(QStringLiteral("TEMP B-TREE")), qPrintable(rates));
    // The lines holding an amount stored otherwise come from an index of
    // their own, and a line written keeps both indexes with a short program.
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + productOddLinesSql()) && q.next());
    QVERIFY2(q.value(3).toString().contains(QStringLiteral("INDEX idx_invoice_items_history_odd_amounts")),
             qPrintable(q.value(3).toString()));
    q.finish();
    const auto writeSteps = [this] {
        QSqlQuery write(m_db->db());
        int count = 0;
        if (write.exec(QStringLiteral("EXPLAIN INSERT INTO invoice_items_history (invoice_no, product_name, hsn, "
                                      "qty, total_amount, taxable_amount, gst_amount, gst_rate) "
                                      "VALUES ('INV-2', 'Pen', '9608', 1, 118, 100, 18, 18)"))) {
            while (write.next())
                ++count;
        }
        return count;
    };
    const int withIndexes = writeSteps();
    for (const char *index : {"idx_invoice_items_history_product_sales", "idx_invoice_items_history_odd_amounts"})
        QVERIFY(m_db->exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index))));
    const int without = writeSteps();
    QVERIFY(without > 0);
    QVERIFY2(withIndexes - without < 300, qPrintable(QStringLiteral("%1 against %2").arg(withIndexes).arg(without)));
}

// Thousands of products, each with lines of several kinds and rates read
// one after another: every group lands in its own product's row.
void ProductWiseTest::manyProductsOfSeveralGroups()
{
    const int products = 4000;
    QVERIFY(m_db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) "
        "SELECT 'INV-1', 'Item ' || i, '6109', 1, 112, 100, 12, 12 FROM n UNION ALL "
        "SELECT 'INV-2', 'Item ' || i, '6109', 2, 236, 200, 36, 18 FROM n UNION ALL "
        "SELECT 'MEMO-1', 'Item ' || i, 'Non-GST', 3, 30, 0, 0, 0 FROM n").arg(products)));
    startAgain();
    const ProductSalesSummary s = readProductSales();
    QVERIFY(s.ok);
    QCOMPARE(s.groups.size(), 3 * products);
    QHash<QString, int> rowsOfName;
    for (const ProductSalesGroup &g : s.groups) {
        ++rowsOfName[g.name];
        QCOMPARE(g.gross(), g.gst ? (g.rate == 12 ? 11200 : 23600) : 3000);
    }
    QCOMPARE(rowsOfName.size(), products);
    QCOMPARE(s.gstTotal, 34800 * products);
    QCOMPARE(s.nonGstTotal, 3000 * products);
}

void ProductWiseTest::pageOnlyReads()
{
    // Start-up builds the summary's index; the page, shown without it, still
    // writes nothing to the file.
    addLine("Shirt", 5, 560.00, 500.00, 60.00, 12);
    const QString schema = QStringLiteral(
        "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master ORDER BY name)");
    const QString before = m_db->scalar(schema).toString();
    QVERIFY(!before.contains(QStringLiteral("idx_invoice_items_history_product_sales")));
    const qint64 changes = m_db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    show();
    QCOMPARE(rowCount(), 1);
    QCOMPARE(m_db->scalar(schema).toString(), before);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), changes);
}

using Clicks = QList<QPair<int, int>>; // column, Qt::SortOrder

void ProductWiseTest::sortsAsAStableSortOfTheList_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<Clicks>("clicks");
    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    QTest::newRow("as listed") << 0 << Clicks{};
    QTest::newRow("name") << 0 << Clicks{{1, up}};
    QTest::newRow("name, largest gross") << 0 << Clicks{{1, down}, {5, down}};
    QTest::newRow("quantity, then scope") << 0 << Clicks{{2, up}, {0, up}};
    QTest::newRow("tax both ways") << 0 << Clicks{{4, up}, {4, down}};
    QTest::newRow("net, name, net again") << 0 << Clicks{{3, down}, {1, up}, {3, up}};
    QTest::newRow("every column") << 0 << Clicks{{5, up}, {4, down}, {3, up}, {2, down}, {1, up}, {0, up}};
    QTest::newRow("GST: quantity, gross") << 1 << Clicks{{2, down}, {5, up}};
    QTest::newRow("Non-GST: name, quantity") << 2 << Clicks{{1, down}, {2, up}};
}

// After any clicks on the headers the page lists the rows in the order a
// list of the summary's rows, sorted by the first column and then by each
// click, gives, figure for figure: ties in every column, names of other
// letter case and characters beyond the first plane among them; the
// selected row stays selected.
void ProductWiseTest::sortsAsAStableSortOfTheList()
{
    QFETCH(int, scope);
    QFETCH(Clicks, clicks);
    QVERIFY(m_db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 900) "
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) SELECT 'INV-' || i, "
        "CASE i % 4 WHEN 0 THEN 'pen ' || (i / 8) WHEN 1 THEN 'Pen ' || (i / 8) WHEN 2 THEN 'PEN' || (i % 9) "
        "ELSE char(CASE i % 3 WHEN 0 THEN 120120 WHEN 1 THEN 65350 ELSE 209 END) || (i / 30) END, "
        "CASE WHEN i % 5 = 0 THEN 'Non-GST' ELSE '6109' END, i % 6, (i % 10) * 100, "
        "CASE WHEN i % 7 = 0 THEN 0 ELSE (i % 10) * 80 END, CASE WHEN i % 7 = 0 THEN 0 ELSE (i % 10) * 20 END, "
        "CASE i % 4 WHEN 0 THEN 5 WHEN 1 THEN 12 WHEN 2 THEN 12.0 ELSE 18 END FROM n")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) "
                                      "SELECT DISTINCT product_name, CASE WHEN id % 3 = 0 THEN '18%' ELSE 12 END "
                                      "FROM invoice_items_history WHERE id % 7 = 0")));
    // A rate written as 12 too: its rows tie with the 12 % rows by label.
    QVERIFY(m_db->exec(QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) SELECT invoice_no, 'Rate ' || id, hsn, qty, total_amount, taxable_amount, gst_amount, "
        "12.0000001 FROM invoice_items_history WHERE id % 9 = 1 AND taxable_amount <> 0")));
    startAgain();

    // The list of its own: every row of the summary in scope, sorted by the
    // first column and then by each click.
    const ProductSalesSummary summary = readProductSales();
    QVERIFY(summary.ok);
    FigureTableModel whole({"", "", "", "", "", ""});
    whole.setFigureWriter(2, quantityText);
    for (int c : {3, 4, 5})
        whole.setFigureWriter(c, formatCurrency);
    QVector<ReportRow> cells;
    for (const ProductSalesGroup &g : summary.groups) {
        if (groupInScope(g, scope))
            cells.append({ReportCell{g.label(), {}, {}}, ReportCell{g.name, {}, {}}, ReportCell{QString(), g.qty, {}},
                          ReportCell{QString(), rupeesOf(g.net), {}}, ReportCell{QString(), rupeesOf(g.tax), {}},
                          ReportCell{QString(), rupeesOf(g.gross()), {}}});
    }
    whole.setRows(cells);
    whole.sort(0, Qt::DescendingOrder);
    for (const auto &click : clicks)
        whole.sort(click.first, Qt::SortOrder(click.second));
    QList<QStringList> expected;
    for (int r = 0; r < whole.rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < whole.columnCount(); ++c)
            texts << whole.data(whole.index(r, c)).toString();
        expected << texts;
    }
    QVERIFY(expected.size() > 100);

    show();
    m_page->findChild<QComboBox *>(QStringLiteral("cmbTaxScope"))->setCurrentIndex(scope);
    table()->selectRow(77);
    const QStringList selected = row(77);
    for (const auto &click : clicks)
        table()->sortByColumn(click.first, Qt::SortOrder(click.second));
    QList<QStringList> shown;
    for (int r = 0; r < rowCount(); ++r)
        shown << row(r);
    QCOMPARE(shown.size(), expected.size());
    for (int r = 0; r < shown.size(); ++r)
        QVERIFY2(shown.at(r) == expected.at(r), qPrintable(QStringLiteral("row %1: %2 against %3").arg(r)
                                                              .arg(shown.at(r).join('|'), expected.at(r).join('|'))));
    const QModelIndexList selection = table()->selectionModel()->selectedRows();
    QCOMPARE(selection.size(), 1);
    QCOMPARE(row(selection.first().row()), selected);
    QCOMPARE(label("lblGstRevenue"), formatCurrency(rupeesOf(summary.gstTotal)));
    QCOMPARE(label("lblNonGstRevenue"), formatCurrency(rupeesOf(summary.nonGstTotal)));
}

using Rows = QList<QStringList>;

void ProductWiseTest::oddLinesFromElsewhere_data()
{
    QTest::addColumn<QString>("line"); // name, qty, total, taxable, GST
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("cards");
    const QStringList soap = {"Non-GST", "Soap", "2", "\u20B9 100.00", "\u20B9 0.00", "\u20B9 100.00"};
    const QStringList pen = {"GST (18%)", "Product 8", "9", "\u20B9 900.00", "\u20B9 162.00", "\u20B9 1,062.00"};
    auto other = [](const char *name) {
        return QStringList{"GST (18%)", QLatin1String(name), "10", "\u20B9 1,000.00", "\u20B9 180.00",
                           "\u20B9 1,180.00"};
    };
    const QStringList bothCards = {"\u20B9 2,242.00", "\u20B9 100.00"};
    QTest::newRow("a line without a name") << "NULL, 10, 1180, 1000, 180" << Rows{other(""), pen, soap}
                                           << bothCards;
    QTest::newRow("a blank name") << "'', 10, 1180, 1000, 180" << Rows{other(""), pen, soap} << bothCards;
    QTest::newRow("a name of other letter case") << "'product 8', 10, 1180, 1000, 180"
                                                 << Rows{pen, other("product 8"), soap} << bothCards;
    QTest::newRow("a name with blanks around it") << "' Product 8 ', 10, 1180, 1000, 180"
                                                  << Rows{other(" Product 8 "), pen, soap} << bothCards;
    QTest::newRow("amounts stored as texts")
        << "'Product 8', 10, char(160) || '1180', '1000.00' || char(160), char(8239) || '180'"
                                             << Rows{{"GST (18%)", "Product 8", "19", "\u20B9 1,900.00",
                                                      "\u20B9 342.00", "\u20B9 2,242.00"},
                                                     soap}
                                             << bothCards;
}

// A line another program wrote, with no name, a blank one, a name that
// differs in letter case or blanks, or amounts stored as texts: the rows
// and cards are those the lines give, each line counted once in its own
// name's row.
void ProductWiseTest::oddLinesFromElsewhere()
{
    QFETCH(QString, line);
    QFETCH(Rows, rows);
    QFETCH(QStringList, cards);
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES ('Product 8', 18)")));
    addLine("Product 8", 4, 472.00, 400.00, 72.00, 18, "3401");
    addLine("Product 8", 5, 590.00, 500.00, 90.00, 18, "3401");
    addLine("Soap", 2, 100.00, 0, 0, 0, "Non-GST");
    startAgain();
    QVERIFY(m_db->execElsewhere(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, qty, "
                                               "total_amount, taxable_amount, gst_amount, hsn, gst_rate) "
                                               "VALUES ('INV-9', %1, '3401', 18)").arg(line)));
    show();
    QCOMPARE(this->rows(), rows);
    QCOMPARE(this->cards(), cards);
}

void ProductWiseTest::storedAmountsByTheOneRule_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("paise"); // as the rows and cards count it
    QTest::newRow("paise") << "12.5" << qint64(1250);
    QTest::newRow("half a paisa") << "12.345" << qint64(1235);
    QTest::newRow("half a paisa below nought") << "-0.005" << qint64(-1);
    QTest::newRow("a number in a text with blanks") << "char(160) || '12.50' || char(12288)" << qint64(1250);
    QTest::newRow("a number and letters") << "'12abc'" << qint64(0);
    QTest::newRow("a text infinity") << "'inf'" << qint64(0);
    QTest::newRow("an infinity") << "9e999" << qint64(0);
    QTest::newRow("bytes") << "X'3132'" << qint64(0);
    QTest::newRow("beyond the limit") << "1e11" << qint64(0);
    QTest::newRow("nothing") << "NULL" << qint64(0);
}

// An amount another program stored as it pleased counts by the one rule of
// a stored amount, whichever column holds it: the row shows it, and the
// card is the rows as shown, never an infinity or nothing.
void ProductWiseTest::storedAmountsByTheOneRule()
{
    QFETCH(QString, stored);
    QFETCH(qint64, paise);
    addLine("Soap", 4, 120.00, 0, 0, 0, "Non-GST");
    addLine("Pen", 1, 118.00, 100.00, 18.00, 18);
    startAgain();
    const QString line = QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                        "total_amount, taxable_amount, gst_amount, gst_rate) VALUES (%1)");
    // A memo line's amount, a GST line's taxable value and its GST.
    QVERIFY(m_db->execElsewhere(line.arg(QStringLiteral("'MEMO-2', 'Salt', 'Non-GST', 1, %1, 0, 0, 0").arg(stored))));
    QVERIFY(m_db->execElsewhere(line.arg(QStringLiteral("'INV-2', 'Ink', '3215', 1, 0, %1, 9, 18").arg(stored))));
    QVERIFY(m_db->execElsewhere(line.arg(QStringLiteral("'INV-3', 'Nib', '3215', 1, 0, 50, %1, 18").arg(stored))));
    show();
    const auto money = [](qint64 paise) { return formatCurrency(rupeesOf(paise)); };
    QCOMPARE(rows(), (Rows{{"GST (18%)", "Ink", "1", money(paise), money(900), money(paise + 900)},
                           {"GST (18%)", "Nib", "1", money(5000), money(paise), money(5000 + paise)},
                           {"GST (18%)", "Pen", "1", money(10000), money(1800), money(11800)},
                           {"Non-GST", "Salt", "1", money(paise), money(0), money(paise)},
                           {"Non-GST", "Soap", "4", money(12000), money(0), money(12000)}}));
    QCOMPARE(cards(), (QStringList{money(11800 + 5900 + 2 * paise), money(12000 + paise)}));
}

QTEST_MAIN(ProductWiseTest)
#include "tst_productwise.moc"
