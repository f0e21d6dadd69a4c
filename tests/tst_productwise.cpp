#include "analytics/productsales.h"
#include "analytics/productwisereport.h"
#include "analytics/reportwidgets.h"
#include "app/startup.h"
#include "core/keptfigures.h"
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
    void storedAndOlderLinesOfOneRateMerge();
    void fileWithoutStoredSplit();
    void filterHidesRowsCardsStay();
    void summaryReadsLinesInIndexOrder();
    void keptTotalsFollowTheLines_data();
    void manyProductsOfSeveralGroups();
    void keptTotalsFollowTheLines();
    void pageOnlyReads();
    void moneySortsByValue();
    void cardIsTheRowsAsShown();
    void noLines();
    void pagesSortAsTheWholeList_data();
    void pagesSortAsTheWholeList();
    void firstPageFromTheListedIndex();
    void keptCardsWithoutWholeParts_data();
    void keptCardsWithoutWholeParts();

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
    // As the next start leaves the book: the kept figures made or compared.
    void startAgain() {
        QString error;
        QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error));
    }
    void show() {
        m_page = std::make_unique<ProductWiseReport>();
        m_page->show();
        QCoreApplication::processEvents();
    }
    // The cards the book keeps are those the kept rows add up to, each
    // with its number of rows.
    void keptCardsAreTheRows() {
        const QString kept = QStringLiteral("SELECT gst, gross_paise, rows FROM product_sales_cards WHERE rows > 0");
        const QString ofRows = QStringLiteral("SELECT gst, SUM(gross_paise), COUNT(*) FROM product_sales_rows GROUP BY gst");
        for (const auto &[a, b] : {std::pair(kept, ofRows), std::pair(ofRows, kept)}) {
            const QVariant differing = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(a, b));
            QVERIFY(differing.isValid());
            QCOMPARE(differing.toInt(), 0);
        }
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
    QCOMPARE(pen18.net, 1600.0);         // 1000 + 200 older, 100 + 300 stored
    QCOMPARE(pen18.tax, 216.0 + 72.0);   // 18 % of 1200 added, 72 stored
    QCOMPARE(pen18.gross, 1888.0);
    const ProductSalesGroup pen5 = byLabel.value(QStringLiteral("Pen|GST (5%)"));
    QCOMPARE(pen5.net, 100.0);
    QCOMPARE(pen5.tax, 5.0);
    // "Exempted" with a rate: tax added, yet a Non-GST row.
    const ProductSalesGroup ink = byLabel.value(QStringLiteral("Ink|Non-GST"));
    QCOMPARE(ink.net, 400.0);
    QCOMPARE(ink.tax, 48.0);
    QCOMPARE(s.gstTotal, 1993.0);
    QCOMPARE(s.nonGstTotal, 448.0);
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

void ProductWiseTest::summaryReadsLinesInIndexOrder()
{
    // The kept totals are read in the summary's order from their own index;
    // a file without them has its lines grouped in the order of their
    // index, never sorted: the index's split test must stay spelled as the
    // summary spells it.
    addLine("Shirt", 5, 560.00, 500.00, 60.00, 12);
    startAgain(); // as start-up builds them
    QVERIFY(readProductSales().ok);
    auto plan = [] {
        QSqlQuery q(QSqlDatabase::database());
        QStringList steps;
        if (q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + productSalesSql())) {
            while (q.next())
                steps << q.value(3).toString();
        }
        return steps.join('\n');
    };
    for (const char *index : {"idx_product_sales_totals_group", "idx_invoice_items_history_product_sales"}) {
        const QString steps = plan();
        QVERIFY2(steps.contains(QStringLiteral("COVERING INDEX ") + QLatin1String(index)), qPrintable(steps));
        QVERIFY2(!steps.contains(QStringLiteral("TEMP B-TREE")), qPrintable(steps));
        // Older lines' rows find their product's rate without its row.
        QVERIFY2(steps.contains(QStringLiteral("COVERING INDEX idx_product_master_name_rate")), qPrintable(steps));
        KeptFigures::forgetAll(); // totals not compared: the lines are read
    }
}

void ProductWiseTest::keptTotalsFollowTheLines_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("startAgain");
    const QString firstPen = QStringLiteral(
        "(SELECT MIN(id) FROM invoice_items_history WHERE product_name = 'Pen' AND gst_rate = 12)");
    QTest::newRow("postings") << QStringList() << false;
    QTest::newRow("quantity and total edited")
        << QStringList{"UPDATE invoice_items_history SET qty = qty + 2, total_amount = total_amount + 0.7, "
                       "taxable_amount = taxable_amount + 0.6 WHERE id = " + firstPen} << false;
    QTest::newRow("line moved to another product")
        << QStringList{"UPDATE invoice_items_history SET product_name = 'Ink' WHERE id = " + firstPen} << false;
    QTest::newRow("rate and split edited")
        << QStringList{"UPDATE invoice_items_history SET gst_rate = 18 WHERE id = " + firstPen,
                       "UPDATE invoice_items_history SET taxable_amount = 0, gst_amount = 0 WHERE product_name = 'Ink'"}
        << false;
    QTest::newRow("line removed") << QStringList{"DELETE FROM invoice_items_history WHERE id = " + firstPen} << false;
    QTest::newRow("product's last lines removed")
        << QStringList{"DELETE FROM invoice_items_history WHERE product_name = 'Cap'",
                       "DELETE FROM invoice_items_history WHERE hsn IS NULL"} << false;
    QTest::newRow("every line removed") << QStringList{"DELETE FROM invoice_items_history"} << false;
    QTest::newRow("sale rolled back")
        << QStringList{"BEGIN",
                       "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, "
                       "taxable_amount, gst_amount, gst_rate) VALUES ('INV-9', 'Pen', '9608', 50, 5600, 5000, 600, 12)",
                       "DELETE FROM invoice_items_history WHERE product_name = 'Soap'",
                       "ROLLBACK"} << false;
    // Older lines take their product's rate: a product edited, added or
    // removed changes their row.
    QTest::newRow("product rate edited")
        << QStringList{"UPDATE product_master SET gst_rate = 12 WHERE product_name = 'Tape'"} << false;
    QTest::newRow("product added")
        << QStringList{"INSERT INTO product_master (product_name, gst_rate) VALUES ('Tape', 28)"} << false;
    QTest::newRow("product removed") << QStringList{"DELETE FROM product_master WHERE product_name = 'Tape'"} << false;
    // An older program's change drops a part: the next start makes them anew.
    QTest::newRow("part lost, next start")
        << QStringList{"DROP TRIGGER product_sales_totals_line_added",
                       "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount) "
                       "VALUES ('INV-9', 'Cap', '6505', 1, 99.99)"} << true;
    QTest::newRow("totals lost, next start") << QStringList{"DROP TABLE product_sales_totals"} << true;
}

// Whatever writes, edits or removes sales lines, the kept totals hold what
// summing every line gives: the same groups to the last bit, and the page
// the same rows in the same order with the same cards.
void ProductWiseTest::keptTotalsFollowTheLines()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, startAgain);
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES "
                                      "('Cap', 5), ('Cap', 18), ('Pen', 12), ('Tape', 5)")));
    // Lines already in an older book: summed when it is first started.
    addLine("Pen", 1, 0.3, 0.3, 0, 12);
    addLine("Pen", 1, 0.2, 0.2, 0, 12.0);
    addLine("Cap", 2, 236.00, 0, 0, 0, "6505");
    addLine("Soap", 4, 120.00, 0, 0, 0, "Non-GST");
    addLine("Tape", 1, 10.25, 10.25, 0, 0, "");
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                      "total_amount, taxable_amount, gst_amount, gst_rate) VALUES "
                                      "('INV-1', 'Tape', NULL, 1, 5.5, 0, 0, '18%'), "
                                      "('INV-1', 'Tape', NULL, 3, 12.095, 10.25, 1.845, '18%')")));
    this->startAgain();
    // Later sales posted: a sum that hangs on its order (0.1 + 0.2 + 0.3).
    QString error;
    QVERIFY(ensureInvoiceItemsTable(&error));
    const QList<InvoiceItemLine> posted = {
        {"INV-2", "Pen", "Stationery", "6109", 1, 0.1, 0.1, true, 0.1, 0, 12, "Exclusive"},
        {"INV-2", "Pen", "Stationery", "9608", 3, 100, 354, true, 300, 54, 18, "Exclusive"},
        {"INV-3", "Cap", "Wear", "6505", 1, 50, 50, false, 0, 0, 0, QString()},
        {"MEMO-1", "Soap", "Home", "Non-GST", 1, 30, 30, false, 0, 0, 0, QString()},
        {"INV-3", "Ink", "Stationery", "3215", 2, 59, 118, true, 100, 18, 18, "Inclusive"},
    };
    for (const InvoiceItemLine &line : posted)
        QVERIFY2(insertInvoiceItemLine(m_db->db(), line, &error), qPrintable(error));
    for (const QString &change : changes)
        QVERIFY2(m_db->exec(change), qPrintable(change));
    if (startAgain)
        this->startAgain();

    // The kept groups are the groups of every line: count, odd lines and
    // sums in paise.
    const KeptFigure *totals = KeptFigures::find(QStringLiteral("product_sales_totals"));
    QVERIFY(totals);
    QString detail;
    QVERIFY2(KeptFigures::compare(m_db->db(), *totals, &detail) == KeptFigures::Agreement::Agrees, qPrintable(detail));

    show();
    // The show brought the kept rows of the changed products up to date.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM product_sales_rows_stale")).toInt(), 0);
    keptCardsAreTheRows();
    const ProductSalesSummary fromKept = readProductSales();
    QList<QStringList> shownFromKept;
    for (int r = 0; r < rowCount(); ++r)
        shownFromKept << row(r);
    const QStringList cardsFromKept = {label("lblGstRevenue"), label("lblNonGstRevenue")};

    // Without the kept totals the summary sums every line itself.
    KeptFigures::forgetAll();
    QVERIFY(!productSalesSql().contains(QStringLiteral("product_sales_totals")));
    const ProductSalesSummary whole = readProductSales();
    QVERIFY(fromKept.ok && whole.ok);
    QCOMPARE(fromKept.groups.size(), whole.groups.size());
    for (int i = 0; i < whole.groups.size(); ++i) {
        const ProductSalesGroup &a = fromKept.groups.at(i);
        const ProductSalesGroup &b = whole.groups.at(i);
        QCOMPARE(a.name, b.name);
        QCOMPARE(a.label(), b.label());
        QVERIFY(a.qty == b.qty && a.net == b.net && a.tax == b.tax && a.gross == b.gross);
    }
    QVERIFY(fromKept.gstTotal == whole.gstTotal && fromKept.nonGstTotal == whole.nonGstTotal);
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("btnLoadReport")), Qt::LeftButton);
    QList<QStringList> shownWhole;
    for (int r = 0; r < rowCount(); ++r)
        shownWhole << row(r);
    QCOMPARE(shownFromKept, shownWhole);
    QCOMPARE(cardsFromKept, (QStringList{label("lblGstRevenue"), label("lblNonGstRevenue")}));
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
    for (int read = 0; read < 2; ++read) { // kept totals, then every line
        const ProductSalesSummary s = readProductSales();
        QVERIFY(s.ok);
        QCOMPARE(s.groups.size(), 3 * products);
        QHash<QString, int> rowsOfName;
        for (const ProductSalesGroup &g : s.groups) {
            ++rowsOfName[g.name];
            QCOMPARE(g.gross, g.gst ? (g.rate == 12 ? 112.0 : 236.0) : 30.0);
        }
        QCOMPARE(rowsOfName.size(), products);
        QCOMPARE(s.gstTotal, 348.0 * products);
        QCOMPARE(s.nonGstTotal, 30.0 * products);
        KeptFigures::forgetAll();
    }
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
    show();
    QCOMPARE(rowCount(), 1);
    QCOMPARE(m_db->scalar(schema).toString(), before);
}

using Clicks = QList<QPair<int, int>>; // column, Qt::SortOrder

void ProductWiseTest::pagesSortAsTheWholeList_data()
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

// The page reads a page of rows at a time, sorted by the database: after any
// clicks on the headers, scrolled to the end, it lists the rows in the order
// the whole summary sorted by a stable sort of those clicks gave, figure for
// figure: ties in every column, names of other letter case and characters
// beyond the first plane among them.
void ProductWiseTest::pagesSortAsTheWholeList()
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
    startAgain();

    // The old list: every row of the summary in scope, sorted by the first
    // column and then by each click.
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
                          ReportCell{QString(), g.net, {}}, ReportCell{QString(), g.tax, {}},
                          ReportCell{QString(), g.gross, {}}});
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
    QAbstractItemModel *model = table()->model();
    QCOMPARE(model->rowCount(), std::min(256, int(expected.size()))); // the first page only
    for (const auto &click : clicks)
        table()->sortByColumn(click.first, Qt::SortOrder(click.second));
    while (model->canFetchMore({}))
        model->fetchMore({});
    QList<QStringList> shown;
    for (int r = 0; r < rowCount(); ++r)
        shown << row(r);
    QCOMPARE(shown.size(), expected.size());
    for (int r = 0; r < shown.size(); ++r)
        QVERIFY2(shown.at(r) == expected.at(r), qPrintable(QStringLiteral("row %1: %2 against %3").arg(r)
                                                              .arg(shown.at(r).join('|'), expected.at(r).join('|'))));
    QCOMPARE(label("lblGstRevenue"), formatCurrency(summary.gstTotal));
    QCOMPARE(label("lblNonGstRevenue"), formatCurrency(summary.nonGstTotal));
}

// The first page comes from the kept rows' own index in the list's first
// order, and the cards from their own index: nothing sorted.
void ProductWiseTest::firstPageFromTheListedIndex()
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO product_master (product_name, gst_rate) VALUES ('Cap', 5)")));
    addLine("Shirt", 5, 560.00, 500.00, 60.00, 12);
    addLine("Cap", 2, 236.00, 0, 0, 0, "6505");
    startAgain();
    QVERIFY(refreshKeptProductRows());
    auto plan = [this](const QString &sql) {
        QSqlQuery q(m_db->db());
        QStringList steps;
        if (q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
            q.addBindValue(256);
            q.addBindValue(0);
            if (q.exec()) {
                while (q.next())
                    steps << q.value(3).toString();
            }
        }
        return steps.join('\n');
    };
    const QString first = plan(keptProductRowsSql({{ProductSalesField::Scope, false}}, AllScopes));
    QVERIFY2(first.contains(QStringLiteral("INDEX idx_product_sales_rows_listed")), qPrintable(first));
    QVERIFY2(!first.contains(QStringLiteral("TEMP B-TREE")), qPrintable(first));
    QSqlQuery cards(m_db->db());
    QVERIFY(cards.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT gst, SUM(gross_paise) FROM product_sales_rows GROUP BY gst")));
    QVERIFY(cards.next());
    QVERIFY2(cards.value(3).toString().contains(QStringLiteral("COVERING INDEX idx_product_sales_rows_cards")),
             qPrintable(cards.value(3).toString()));
}

void ProductWiseTest::keptCardsWithoutWholeParts_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::newRow("older book") << QStringList{"DROP TRIGGER product_sales_cards_row_added",
                                               "DROP TRIGGER product_sales_cards_row_changed",
                                               "DROP TRIGGER product_sales_cards_row_removed",
                                               "DROP TABLE product_sales_cards"};
    QTest::newRow("a trigger gone") << QStringList{"DROP TRIGGER product_sales_cards_row_removed"};
    QTest::newRow("a trigger of another make")
        << QStringList{"DROP TRIGGER product_sales_cards_row_added",
                       "CREATE TRIGGER product_sales_cards_row_added AFTER INSERT ON product_sales_rows BEGIN "
                       "SELECT 1; END"};
    QTest::newRow("the table gone") << QStringList{"DROP TABLE product_sales_cards"};
    QTest::newRow("a sum no number") << QStringList{"UPDATE product_sales_cards SET gross_paise = 'many'"};
    QTest::newRow("rows below none") << QStringList{"UPDATE product_sales_cards SET rows = -1"};
}

// Another program drops the cards or a part of them, makes one of its own
// or writes no number: the page's cards are the rows' sums all the same,
// and the next start makes the cards anew from the rows.
void ProductWiseTest::keptCardsWithoutWholeParts()
{
    QFETCH(QStringList, damage);
    addLine("Pen", 2, 236.00, 200.00, 36.00, 18);
    addLine("Soap", 4, 120.00, 0, 0, 0, "Non-GST");
    startAgain();
    QVERIFY(refreshKeptProductRows()); // a visit makes the rows of every name
    QVERIFY(m_db->count(QStringLiteral("product_sales_cards")) > 0);
    keptCardsAreTheRows();
    for (const QString &sql : std::as_const(damage))
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
    const auto cardsAsSummed = [this](const char *step) {
        addLine("Ink", 2, 118.00, 100.00, 18.00, 18);
        show();
        const ProductSalesSummary whole = readProductSales();
        QVERIFY(whole.ok);
        QCOMPARE(QStringList({label("lblGstRevenue"), label("lblNonGstRevenue")}),
                 QStringList({formatCurrency(whole.gstTotal), formatCurrency(whole.nonGstTotal)}));
        QVERIFY2(whole.gstTotal > 236.0, step);
    };
    cardsAsSummed("damaged");
    startAgain(); // the next start
    keptCardsAreTheRows();
    cardsAsSummed("made anew");
    keptCardsAreTheRows();
}

QTEST_MAIN(ProductWiseTest)
#include "tst_productwise.moc"
