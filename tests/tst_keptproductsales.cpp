/*
 * Posts sales, memos and raw line changes into a test book and checks that the kept product sales
 * tables, the summary and the report page still give what the sales lines give. Each test row
 * starts on a new book from init, with one soap sale and one rice memo posted after the figures
 * were made. The two comparing tests read the kept side first and only then call fromTheLines,
 * which drops the totals table, so that order must stay. The damage test writes through
 * execElsewhere and expects the next visit and the next read to come out right. Results are
 * compared as ordered lists of texts.
 */
#include "analytics/productsales.h"
#include "analytics/productwisereport.h"
#include "app/startup.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/keptfigures.h"
#include "returnsfixture.h"
#include "sales/memoposting.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace SalesFixture;
using namespace ReturnsFixture;

namespace {

const QString kTotals = QStringLiteral("product_sales_totals");
// Spliced in after "WHERE id = ", this picks the line with the lowest id, one of the soap sale's
// because init posts that sale before the memo. On an empty table MIN gives NULL and no row
// matches.
const QString kFirstLine = QStringLiteral("(SELECT MIN(id) FROM invoice_items_history)");

// The summary's groups and cards as texts, to compare two reads.
QStringList summaryTexts(const ProductSalesSummary &s)
{
    // Seventeen significant digits tell any two doubles apart, so a quantity off in its last bit
    // shows, while amounts compare as formatCurrency writes them. Groups stay in the order read,
    // so a changed order counts as a difference.
    QStringList texts;
    for (const ProductSalesGroup &g : s.groups)
        texts << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(g.name, g.label(), QString::number(g.qty, 'g', 17), formatCurrency(g.net),
                          formatCurrency(g.tax), formatCurrency(g.gross));
    texts << formatCurrency(s.gstTotal) << formatCurrency(s.nonGstTotal);
    return texts;
}

// What the page shows: its cards, then every row of its list in order.
QStringList pageTexts(QWidget *page)
{
    QStringList texts = {page->findChild<QLabel *>(QStringLiteral("lblGstRevenue"))->text(),
                         page->findChild<QLabel *>(QStringLiteral("lblNonGstRevenue"))->text()};
    // The model may hold only its first batch of rows. Without fetching until it has no more,
    // rowCount would cover that batch and a wrong row further down would go unseen.
    QAbstractItemModel *model = page->findChild<QTableView *>(QStringLiteral("tableProductSales"))->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

// Shows the page again, as a visit does.
QStringList visit(QWidget *page)
{
    // Showing a widget that is already visible does nothing, so it is hidden first to make show a
    // real visit. The events are then run so that work queued by the visit is done before the
    // texts are read.
    page->hide();
    page->show();
    QCoreApplication::processEvents();
    return pageTexts(page);
}

// What a new page shows sorted by name.
QStringList byName()
{
    // A page of its own leaves the sort order of the page under test alone. The events run twice:
    // once for the first show, once for what the sort on column 1 sets off.
    ProductWiseReport page;
    page.show();
    QCoreApplication::processEvents();
    page.findChild<QTableView *>(QStringLiteral("tableProductSales"))->sortByColumn(1, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    return pageTexts(&page);
}

} // namespace

class KeptProductSalesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void heldAsDeclaredAtTheNextStart();
    void totalsAgreeWithTheLines_data();
    void totalsAgreeWithTheLines();
    void damageFromElsewhereMadeGood_data();
    void damageFromElsewhereMadeGood();

private:
    // A failed check marks the test as failed but returns only from this helper, not from the test
    // that called it.
    void postSale(const QDate &date)
    {
        const GstSaleResult sale = postGstSale(soapSale(m_customer, m_soap, date));
        QVERIFY2(sale.ok(), qPrintable(sale.text));
    }
    void postRiceMemo()
    {
        // Two at 60 make a memo of 120, the same total as the Comb line in the damage test; the
        // tie between Rice and Comb rests on these two numbers.
        MemoRequest r;
        // The number is drawn anew for each memo, so a test row that posts a second one does not
        // repeat the first one's.
        r.memoNo = drawSalesDocumentNumber(QStringLiteral("MEMO-")).number;
        r.customerId = m_customer;
        r.productId = m_rice;
        r.quantityText = QStringLiteral("2");
        r.rateText = QStringLiteral("60");
        r.memoDate = QDate(2026, 4, 9);
        r.paymentMode = QStringLiteral("Cash");
        r.businessType = kBusinessType;
        const MemoResult memo = postMemo(r);
        QVERIFY2(memo.ok(), qPrintable(memo.text));
    }
    // What the summary reads from the lines themselves, the kept totals
    // gone.
    QStringList fromTheLines()
    {
        // The totals table stays dropped after this call, so whatever a test wants to read from it
        // has to be read before.
        KeptFigures::forgetAll();
        // A failure comes back as a single word. A real summary has at least its two card texts,
        // so the comparison fails and prints the word instead of passing by chance.
        if (!m_db->exec(QStringLiteral("DROP TABLE ") + kTotals))
            return {QStringLiteral("not dropped")};
        const ProductSalesSummary s = readProductSales();
        return s.ok ? summaryTexts(s) : QStringList{QStringLiteral("unread")};
    }

    std::unique_ptr<TestDatabase> m_db;
    int m_customer = 0;
    int m_soap = 0;
    int m_rice = 0;
};

void KeptProductSalesTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    // The clock stands at the memo's date, so what the program takes as today does not depend on
    // the day the test runs.
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(10, 0)));
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    m_customer = addCustomer(QStringLiteral("Asha"));
    m_soap = addProduct(Product());
    m_rice = addNonGstProduct({});
    QVERIFY(m_customer > 0 && m_soap > 0 && m_rice > 0);
    QString error;
    QVERIFY2(prepareKeptFigures(m_db->db(), &error), qPrintable(error)); // the book's split columns are there now
    // The totals have to be ready before the two postings below, so that the sale and the memo
    // reach them as later writes and not through the first fill.
    QVERIFY(KeptFigures::ready(kTotals));
    postSale(QDate(2026, 4, 8));
    postRiceMemo();
}

void KeptProductSalesTest::cleanup()
{
    m_db.reset();
    Clock::reset();
}

// The book stores each figure as declared: the next start makes nothing
// anew and drops nothing.
void KeptProductSalesTest::heldAsDeclaredAtTheNextStart()
{
    const KeptPlan plan = KeptFigures::plan(m_db->db());
    // Asked first because a plan that could not be read might have empty lists too, and the two
    // checks after it would then prove nothing.
    QVERIFY(plan.read);
    QVERIFY(plan.make.isEmpty());
    QVERIFY(plan.drop.isEmpty());
    for (const QString &name : {kTotals, QStringLiteral("product_sales_rows")})
        QVERIFY2(KeptFigures::held(m_db->db(), *KeptFigures::find(name)), qPrintable(name));
}

void KeptProductSalesTest::totalsAgreeWithTheLines_data()
{
    // Each change is "sale " with an ISO date, the word "memo", or else an SQL statement run as it
    // stands.
    QTest::addColumn<QStringList>("changes");
    // The marker takes seven values, from product_name to gst_rate; the invoice number is the same
    // for each line made from it.
    const QString line = QStringLiteral(
        "INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, total_amount, taxable_amount, "
        "gst_amount, gst_rate) VALUES ('INV-9', %1)");
    QTest::newRow("a sale and a memo") << QStringList{};
    QTest::newRow("a sale dated back") << QStringList{QStringLiteral("sale 2019-06-30")};
    QTest::newRow("another sale and memo") << QStringList{QStringLiteral("sale 2026-04-09"), QStringLiteral("memo")};
    // 10.25 and 1.845 make 12.095, which is 1209.5 paise, so this line cannot be held in whole
    // paise without rounding.
    QTest::newRow("a line of part paise") << QStringList{line.arg("'Soap', '3401', 1, 12.095, 10.25, 1.845, 18")};
    QTest::newRow("a part quantity") << QStringList{line.arg("'Soap', '3401', 0.5, 29.5, 25, 4.5, 18")};
    // Two lines at 59 apiece, 3 for 177 and 1 for 59, with taxable amount, tax and rate all 0:
    // they carry a total but no split.
    QTest::newRow("an older line without its split")
        << QStringList{line.arg("'Soap', '3401', 3, 177, 0, 0, 0"), line.arg("'Soap', '3401', 1, 59, 0, 0, 0")};
    // The total rises by 0.7 and the taxable amount by 0.6 while the tax stays, so the three
    // columns have to be followed separately and not worked out from one another.
    QTest::newRow("a line edited")
        << QStringList{QStringLiteral("UPDATE invoice_items_history SET qty = qty + 2, total_amount = total_amount + 0.7, "
                                      "taxable_amount = taxable_amount + 0.6 WHERE id = ") + kFirstLine};
    // Name and rate change in one write, so the line has to leave one group and join another.
    QTest::newRow("a line moved to another rate and product")
        << QStringList{QStringLiteral("UPDATE invoice_items_history SET gst_rate = 12, product_name = 'Soap Bar' "
                                      "WHERE id = ") + kFirstLine};
    QTest::newRow("a line removed") << QStringList{QStringLiteral("DELETE FROM invoice_items_history WHERE id = ") + kFirstLine};
    // Takes the memo's line as well as the sale's, so both sides must agree on a book with no
    // lines left.
    QTest::newRow("every line removed") << QStringList{QStringLiteral("DELETE FROM invoice_items_history")};
    // In SQL, NULL = NULL is not true, so a group looked up by plain equality would never find
    // this line's name, HSN or rate.
    QTest::newRow("a line of no name, no HSN") << QStringList{line.arg("NULL, NULL, 1, 10, 0, 0, NULL")};
}

// Whatever posts, edits or removes sales lines, the kept totals are those
// the lines give, and the summary read from them is the one the lines give.
void KeptProductSalesTest::totalsAgreeWithTheLines()
{
    QFETCH(QStringList, changes);
    for (const QString &change : std::as_const(changes)) {
        // "sale 2019-06-30" cut after its first five characters leaves the date.
        if (change.startsWith(QLatin1String("sale ")))
            postSale(QDate::fromString(change.mid(5), Qt::ISODate));
        else if (change == QLatin1String("memo"))
            postRiceMemo();
        else
            QVERIFY2(m_db->exec(change), qPrintable(change));
    }
    const KeptFigure *totals = KeptFigures::find(kTotals);
    QVERIFY(totals);
    QString detail;
    // Compared before ready is asked and before a page is shown, so the totals are judged as the
    // writes left them.
    QVERIFY2(KeptFigures::compare(m_db->db(), *totals, &detail) == KeptFigures::Agreement::Agrees, qPrintable(detail));
    QVERIFY(KeptFigures::ready(kTotals));
    // Shows that the summary's query does read the kept totals; otherwise the comparison below
    // would set the lines against themselves.
    QVERIFY(productSalesSql().contains(kTotals));
    // A visit brings the kept rows up to date: they agree with the lines too.
    ProductWiseReport page;
    page.show();
    QCoreApplication::processEvents();
    QVERIFY(KeptFigures::ready(QStringLiteral("product_sales_rows")));
    QVERIFY2(KeptFigures::compare(m_db->db(), *KeptFigures::find(QStringLiteral("product_sales_rows")), &detail)
                 == KeptFigures::Agreement::Agrees,
             qPrintable(detail));
    // Page and summary are read while the totals table is there. The next comparison drops it, and
    // the last one visits the page again and must find the same texts.
    const QStringList shown = pageTexts(&page);
    const ProductSalesSummary kept = readProductSales();
    QVERIFY(kept.ok);
    QCOMPARE(summaryTexts(kept), fromTheLines());
    QCOMPARE(shown, visit(&page));
}

void KeptProductSalesTest::damageFromElsewhereMadeGood_data()
{
    QTest::addColumn<QString>("damage");
    // Total and taxable amount move together by one paisa, so the row still adds up and only a
    // comparison with the lines can tell.
    QTest::newRow("a byte of a kept total")
        << QStringLiteral("UPDATE product_sales_totals SET total_paise = total_paise + 1, "
                          "taxable_paise = taxable_paise + 1 WHERE rowid = (SELECT MIN(rowid) FROM product_sales_totals)");
    // The figures balance, 5000 and 900 making 5900, but no line has this name.
    QTest::newRow("a group added to the kept totals")
        << QStringLiteral("INSERT INTO product_sales_totals VALUES ('Ghost', '3401', 18, 1, 1, 0, 0, 1, 5900, 5000, 900)");
    QTest::newRow("a line put in place of another")
        << QStringLiteral("INSERT OR REPLACE INTO invoice_items_history (id, invoice_no, product_name, hsn, qty, "
                          "total_amount, taxable_amount, gst_amount, gst_rate) SELECT id, invoice_no, product_name, hsn, "
                          "qty + 4, total_amount * 5, taxable_amount * 5, gst_amount * 5, gst_rate "
                          "FROM invoice_items_history WHERE id = ") + kFirstLine;
    // The bytes stay the same but the type changes, and SQLite never holds a BLOB equal to a text.
    QTest::newRow("a name stored as bytes")
        << QStringLiteral("UPDATE invoice_items_history SET product_name = CAST(product_name AS BLOB) WHERE id = ")
               + kFirstLine;
    // SQLite cannot turn the word into a number, so it stays text even in a numeric column and
    // counts as 0 in a sum.
    QTest::newRow("a quantity stored as a word")
        << QStringLiteral("UPDATE invoice_items_history SET qty = 'two' WHERE id = ") + kFirstLine;
    // One rupee is added in all three places, 100 of it in paise, so the row agrees with itself
    // and is still wrong.
    QTest::newRow("a byte of a kept row")
        << QStringLiteral("UPDATE product_sales_rows SET net = net + 1, gross = gross + 1, gross_paise = gross_paise + 100 "
                          "WHERE rowid = (SELECT MIN(rowid) FROM product_sales_rows)");
    QTest::newRow("a byte of a kept row's tax")
        << QStringLiteral("UPDATE product_sales_rows SET tax = tax + 0.01 "
                          "WHERE rowid = (SELECT MIN(rowid) FROM product_sales_rows WHERE gst)");
    QTest::newRow("a byte of a kept row's gross")
        << QStringLiteral("UPDATE product_sales_rows SET gross = gross + 1 WHERE rowid = (SELECT MIN(rowid) FROM "
                          "product_sales_rows)");
    QTest::newRow("a row added to the kept rows")
        << QStringLiteral("INSERT INTO product_sales_rows (name, name_order, gst, label, rate, qty, net, tax, gross, "
                          "gross_paise, lead_total, lead_key, lead_sub) VALUES ('Soap', X'0053', 1, 'GST (18%)', 18, 1, "
                          "50, 9, 59, 5900, 59, 'Soap', 9)");
    // The rows' values the list shows or orders by, each in one row: Comb
    // and Rice are both Non-GST rows of one total, Comb first by its name;
    // Soap is sold at 12% too, below Brush.
    QTest::newRow("a kept row's GST flag")
        << QStringLiteral("UPDATE product_sales_rows SET gst = 0 WHERE name = 'Soap' AND rate = 18");
    QTest::newRow("a byte of a kept row's rate")
        << QStringLiteral("UPDATE product_sales_rows SET rate = 19 WHERE name = 'Soap' AND rate = 18");
    QTest::newRow("a byte of a kept row's label")
        << QStringLiteral("UPDATE product_sales_rows SET label = 'ZST (18%)' WHERE name = 'Soap' AND rate = 18");
    // The name shown stays Comb; only the value for ordering differs, so this damage can show as a
    // wrong place in the list.
    QTest::newRow("a byte of a kept row's name order")
        << QStringLiteral("UPDATE product_sales_rows SET name_order = X'005A006F006D0062' WHERE name = 'Comb'");
    QTest::newRow("a byte of a kept row's lead total")
        << QStringLiteral("UPDATE product_sales_rows SET lead_total = lead_total - 1 WHERE name = 'Comb'");
    // Soap at 12% comes to 11.2 and Brush to 22.4, so 20 is more than the gap between them.
    QTest::newRow("a byte of a lead total of a name's second rate")
        << QStringLiteral("UPDATE product_sales_rows SET lead_total = lead_total + 20 WHERE name = 'Soap' AND rate = 12");
    QTest::newRow("a byte of a kept row's lead name")
        << QStringLiteral("UPDATE product_sales_rows SET lead_key = 'Zomb' WHERE name = 'Comb'");
    QTest::newRow("a kept card changed")
        << QStringLiteral("UPDATE product_sales_cards SET gross_paise = gross_paise + 100");
    QTest::newRow("the kept cards gone") << QStringLiteral("DROP TABLE product_sales_cards");
}

// Another program writes to the book: what the page shows, and what the
// summary reads, are the lines' own figures all the same.
void KeptProductSalesTest::damageFromElsewhereMadeGood()
{
    QFETCH(QString, damage);
    // These lines must be in before the page is first shown. The damage names Comb and Soap at
    // 12%, and an UPDATE that finds no such kept row would damage nothing.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                                      "total_amount, taxable_amount, gst_amount, gst_rate) VALUES ('MEMO-9', 'Comb', "
                                      "'Non-GST', 1, 120, 0, 0, NULL), ('INV-9', 'Soap', '3401', 1, 11.2, 10, 1.2, "
                                      "12), ('INV-9', 'Brush', '9603', 1, 22.4, 20, 2.4, 12)")));
    // The first show brings the kept rows up to date, so there is something for the damage to
    // spoil.
    ProductWiseReport page;
    page.show();
    QCoreApplication::processEvents();
    QVERIFY(m_db->execElsewhere(damage));

    // The old page, a new page sorted by name and the summary are read in turn after the damage,
    // and only then does fromTheLines drop the totals. The last two checks read both pages again
    // without that table.
    const QStringList shown = visit(&page);
    const QStringList shownByName = byName();
    const ProductSalesSummary read = readProductSales();
    QVERIFY(read.ok);
    QCOMPARE(summaryTexts(read), fromTheLines());
    QCOMPARE(shown, visit(&page));
    QCOMPARE(shownByName, byName());
}

// The page is a widget and needs the application object this macro makes. The moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(KeptProductSalesTest)
#include "tst_keptproductsales.moc"
