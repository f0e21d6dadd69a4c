/*
 * Drives the GST sales report page through its widgets, over a test database and a fixed clock,
 * and compares what it shows, prints and exports with worked figures. Each test gets a new
 * PageSession, whose connection, recorded prompts and recorded print jobs the assertions read.
 * Sales are booked before the page is first shown, because that show does the first fetch; later
 * steps change widgets or click buttons and look at the table, labels and records again. One test
 * needs no page and calls the summing and Excel functions directly.
 */
#include "core/clock.h"
#include "documents/sheetcells.h"
#include "gst/gstsalesdocument.h"
#include "gst/gstsalesreport.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

namespace {

// Adds one item line to an invoice and hands back insertRow's result, which callers require to be
// above 0. The taxable and GST amounts are stored as given, not worked out from the fixed rate of
// 18, so the caller must pass figures that agree: 1180 in total is 1000 taxable plus 180 GST.
int addTaxLine(const QString &number, const QString &product, double total, double taxable,
               double gst)
{
    // The quantity is fixed at 1, so the same total is bound twice, as rate and as total_amount.
    // The bound list must keep the order of the question marks, which skip the columns given as
    // literals.
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount, taxable_amount, "
                                    "gst_amount, gst_rate, tax_type) "
                                    "VALUES (?, ?, 'General', '3401', 1, ?, ?, ?, ?, 18, 'Inclusive')"),
                     {number, product, total, total, taxable, gst});
}

} // namespace

namespace {

// What the .xls writer adds to a text cell.
const QString kText = QStringLiteral(" style='mso-number-format:\"\\@\"' sdnum='1033;0;@'");

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// once per row where a matching _data slot exists. The helpers are plain private methods so that
// they are not run as tests themselves.
class GstSalesReportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registerOnASmallBook();
    void emptyPeriod();
    void loadsAtFirstShowThenOnRefreshAndCustomer();
    void oneFetchPerChoiceAndNoneOnRefill();
    void toBeforeFromLeavesTheTable();
    void customerList();
    void failures_data();
    void failures();

    void printedDocument();
    void documentHeader_data();
    void documentHeader();
    void totalsAddTheCellTexts();
    void pdfWrittenWithItsExtension();
    void pdfToAnUnwritablePlaceFails();
    void excelHoldsOnlyItsTable();
    void emptyTableWarnsAndOpensNothing();

private:
    void bookSeptember();
    GstSalesReport *showPage();
    // Searches the whole widget tree under the page by object name and type, and gives null when
    // nothing matches. The names used in the tests are therefore part of the page's contract:
    // renaming a widget there means renaming it here.
    template<typename T> T *find(const QString &name) { return m_page->findChild<T *>(name); }
    QString text(const QString &label) { return find<QLabel>(label)->text(); }
    QTableWidget *table() { return find<QTableWidget>(QStringLiteral("tableReport")); }
    // The click is delivered before this returns, so the results can be compared on the next line.
    // For the same reason the answer to a file dialog has to be queued before the click.
    void click(const QString &button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    std::unique_ptr<PageSession> m_session;
    // Has no parent widget and is owned by this class. showPage() overwrites it without deleting,
    // so a test that wants a second page deletes the first one itself.
    GstSalesReport *m_page = nullptr;
    // The customer ids are set by bookSeptember() and stay 0 in tests that do not call it.
    int m_mehta = 0;
    int m_gupta = 0;
};

// The fixed time decides expected texts further down: the page's dates start as 1 to 20 September
// 2026, and the printed footer reads 03:05 PM. When a check fails here, Qt Test skips the test
// function that would have followed.
void GstSalesReportTest::init()
{
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(15, 5)));
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
}

// The page goes before the session, so that it never outlives the connection and the recorders it
// works with. The pointer may still be null, as in the test that makes no page, and deleting null
// does nothing. It is set back to null so that the next cleanup cannot delete the same page again.
void GstSalesReportTest::cleanup()
{
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

// Showing is what triggers the first fetch, so sales, company details and deliberate damage to the
// database must be in place before this call. A test that needs to see the page before any fetch
// constructs it directly instead.
GstSalesReport *GstSalesReportTest::showPage()
{
    m_page = new GstSalesReport;
    m_page->show();
    return m_page;
}

// Books six sales, of which three belong in the report for 1 to 20 September. The others each fail
// for one reason: a MEMO number, a total of 0, and a date one day before the period. A failed
// QVERIFY returns from this helper only, not from the test that called it.
void GstSalesReportTest::bookSeptember()
{
    // The outer spaces must be gone in the table and the list, while the ampersand and angle
    // brackets must survive there and appear escaped in the printed and exported HTML.
    m_mehta = addCustomer(QStringLiteral("  Mehta & <Sons>  "));
    m_gupta = addCustomer(QStringLiteral("gupta"));
    QVERIFY(addSale("INV-2026-0001", m_mehta, 1180, "2026-09-01") > 0);
    QVERIFY(addTaxLine("INV-2026-0001", "Soap", 1180, 1000, 180) > 0);
    QVERIFY(addSale("inv-2026-0002", m_gupta, 500, "2026-09-20") > 0); // no lines
    QVERIFY(addSale("INV-2026-0003", 999, 118.5, "2026-09-10") > 0);   // no such customer
    QVERIFY(addTaxLine("INV-2026-0003", "Oil", 118.5, 100.42, 18.08) > 0);
    QVERIFY(addSale("MEMO-2026-0004", m_mehta, 300, "2026-09-11") > 0);
    QVERIFY(addSale("INV-2026-0005", m_mehta, 0, "2026-09-12") > 0);
    QVERIFY(addSale("INV-2026-0006", m_mehta, 700, "2026-08-31") > 0);
}

void GstSalesReportTest::registerOnASmallBook()
{
    bookSeptember();
    showPage();
    QCOMPARE(find<QDateEdit>("dateFrom")->date(), QDate(2026, 9, 1));
    QCOMPARE(find<QDateEdit>("dateTo")->date(), QDate(2026, 9, 20));
    QCOMPARE(table()->rowCount(), 3);
    // Newest date first, and the lower-case inv- number counts as an invoice. The sale without
    // lines shows its whole 500.00 as taxable with no GST. The other two show the saved taxable
    // value with the GST halved: 18.08 becomes 9.04 and 9.04, and 100.42 + 9.04 + 9.04 gives
    // 118.50. An unknown customer id shows as Cash Customer.
    const QList<QStringList> expected{
        {"inv-2026-0002", "2026-09-20", "gupta", "500.00", "0.00", "0.00", "0.00", "500.00"},
        {"INV-2026-0003", "2026-09-10", "Cash Customer", "100.42", "9.04", "9.04", "0.00", "118.50"},
        {"INV-2026-0001", "2026-09-01", "Mehta & <Sons>", "1000.00", "90.00", "90.00", "0.00", "1180.00"},
    };
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < 8; ++c)
            QCOMPARE(table()->item(r, c)->text(), expected[r][c]);
    QCOMPARE(table()->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table()->item(0, 7)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    // With sorting off, the rows stay in the order of the fetch, which the comparison by row
    // number relies on.
    QVERIFY(!table()->isSortingEnabled());

    QCOMPARE(text("lblInvoiceCount"), QStringLiteral("3"));
    // The cards add up the three rows: 500.00 + 100.42 + 1000.00 = 1600.42 taxable and 0.00 + 9.04
    // + 90.00 = 99.04 for each half of the GST. Together they meet the grand total: 1600.42 +
    // 99.04 + 99.04 = 1798.50.
    QCOMPARE(text("txtTotalSub"), QStringLiteral("\u20B9 1600.42"));
    QCOMPARE(text("txtTotalCGST"), QStringLiteral("\u20B9 99.04"));
    QCOMPARE(text("txtTotalSGST"), QStringLiteral("\u20B9 99.04"));
    QCOMPARE(text("txtTotalIGST"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("txtGrossGrand"), QStringLiteral("\u20B9 1798.50"));
    QCOMPARE(text("lblFilterSummary"),
             QStringLiteral("01/09/2026 to 20/09/2026  \u2022  3 invoice(s)  \u2022  All Customers"));
    QCOMPARE(text("tableSubtitle"),
             QStringLiteral("GST invoices from sales_ledgers. Saved transaction-time taxable value "
                            "and GST are used when available."));
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

// The one sale lies inside the period but has a MEMO number, so it is the number that keeps it
// out. An empty result is an ordinary one: the subtitle says so, the summary still names the
// period, and no prompt appears.
void GstSalesReportTest::emptyPeriod()
{
    QVERIFY(addSale("MEMO-1", 0, 100, "2026-09-02") > 0);
    showPage();
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(text("lblInvoiceCount"), QStringLiteral("0"));
    QCOMPARE(text("txtGrossGrand"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("tableSubtitle"), QStringLiteral("No GST invoices found for the selected period."));
    QCOMPARE(text("lblFilterSummary"),
             QStringLiteral("01/09/2026 to 20/09/2026  \u2022  0 invoice(s)  \u2022  All Customers"));
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void GstSalesReportTest::loadsAtFirstShowThenOnRefreshAndCustomer()
{
    bookSeptember();
    // Constructed without showPage(), so that the state before the first show can be checked.
    m_page = new GstSalesReport;
    // The constructor reads nothing.
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(find<QComboBox>("cmbCustFilter")->count(), 0);
    QCOMPARE(text("lblFilterSummary"), QStringLiteral("Current period"));
    m_page->show();
    QCOMPARE(table()->rowCount(), 3);

    // Later shows keep what was fetched; a customer added since is not offered.
    QVERIFY(addSale("INV-2026-0007", m_gupta, 50, "2026-09-15") > 0);
    addCustomer(QStringLiteral("Arora"));
    m_page->hide();
    m_page->show();
    QCOMPARE(table()->rowCount(), 3);
    auto *combo = find<QComboBox>("cmbCustFilter");
    // Three entries are "All Customers" and the two booked customers; Arora, added after the first
    // show, would have made four.
    QCOMPARE(combo->count(), 3);

    // Changing the dates alone fetches nothing.
    find<QDateEdit>("dateTo")->setDate(QDate(2026, 9, 30));
    QCOMPARE(table()->rowCount(), 3);

    // A customer choice fetches at once, with the dates now shown.
    combo->setCurrentIndex(combo->findData(m_gupta));
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(text("lblFilterSummary"),
             QStringLiteral("01/09/2026 to 30/09/2026  \u2022  2 invoice(s)  \u2022  gupta"));
    combo->setCurrentIndex(0);
    // Back on "All Customers", the three original invoices and INV-2026-0007 make four. The button
    // then repeats the same fetch, which must replace the rows and not append to them.
    QCOMPARE(table()->rowCount(), 4);
    click("btnFetchReport");
    QCOMPARE(table()->rowCount(), 4);
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void GstSalesReportTest::oneFetchPerChoiceAndNoneOnRefill()
{
    bookSeptember();
    m_page = new GstSalesReport;
    // With To before From every fetch says so once: the warnings count them.
    find<QDateEdit>("dateFrom")->setDate(QDate(2026, 9, 25));
    // Filling the customer list during this show changes the combo's current index. If that change
    // were taken for a user's choice, a second fetch would run and the count would be 2.
    m_page->show();
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Warning), 1); // the refill fetched nothing
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Invalid Date Range"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("From Date, To Date se pehle honi chahiye."));

    auto *combo = find<QComboBox>("cmbCustFilter");
    combo->setCurrentIndex(1);
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Warning), 2);
    click("btnFetchReport");
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Warning), 3);
}

void GstSalesReportTest::toBeforeFromLeavesTheTable()
{
    bookSeptember();
    showPage();
    QCOMPARE(table()->rowCount(), 3);
    // One day past the To date of 20 September is the smallest range that must be refused. The
    // table, count, total and summary then all keep describing the last good fetch, so they still
    // agree with each other.
    find<QDateEdit>("dateFrom")->setDate(QDate(2026, 9, 21));
    click("btnFetchReport");
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Warning), 1);
    QCOMPARE(table()->rowCount(), 3);
    QCOMPARE(text("lblInvoiceCount"), QStringLiteral("3"));
    QCOMPARE(text("txtGrossGrand"), QStringLiteral("\u20B9 1798.50"));
    QVERIFY(text("lblFilterSummary").startsWith(QStringLiteral("01/09/2026 to 20/09/2026")));

    // The same day at both ends lists that day.
    find<QDateEdit>("dateFrom")->setDate(QDate(2026, 9, 20));
    click("btnFetchReport");
    // Both ends of the range are included: with From and To on 20 September only the sale of that
    // day remains.
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(table()->item(0, 0)->text(), QStringLiteral("inv-2026-0002"));
}

void GstSalesReportTest::customerList()
{
    addCustomer(QStringLiteral("zeta"));
    addCustomer(QStringLiteral("  Alpha  "));
    addCustomer(QStringLiteral("   "));
    addCustomer(QStringLiteral("beta"));
    const int twin = addCustomer(QStringLiteral("beta"));
    showPage();
    auto *combo = find<QComboBox>("cmbCustFilter");
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    // Names are trimmed before they are listed, a name of spaces only is dropped, and two
    // customers with the same name both stay, since only their ids tell them apart. "All
    // Customers" stands first and carries -1 as its id.
    QCOMPARE(names, (QStringList{"All Customers", "Alpha", "beta", "beta", "zeta"}));
    QCOMPARE(combo->itemData(0).toInt(), -1);
    // Nothing visible orders two equal names, so the twin's id may be at either position.
    QVERIFY(combo->itemData(2).toInt() == twin || combo->itemData(3).toInt() == twin);
    QCOMPARE(combo->currentIndex(), 0);

    // Without a customers table only "All Customers", silently.
    delete m_page;
    // The customer list is filled at a page's first show, so a new page is needed to meet the
    // missing table. A missing customers table leaves the filter with its fixed entry and is no
    // reason for a prompt.
    QVERIFY(m_session->db.exec("DROP TABLE customers"));
    showPage();
    QCOMPARE(find<QComboBox>("cmbCustFilter")->count(), 1);
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

// Each row names a state that failures() sets up, and the one prompt expected from it. A missing
// table and a table lacking a needed column are told apart by their messages.
void GstSalesReportTest::failures_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("closed") << "closed" << "Database Error"
                            << "Orvi-Q database connection not available.";
    QTest::newRow("no table") << "no table" << "Database Error" << "sales_ledgers not found.";
    QTest::newRow("no invoice_no") << "no invoice_no" << "Database Error"
                                   << "sales_ledgers mein required columns available nahi hain.";
}

void GstSalesReportTest::failures()
{
    QFETCH(QString, state);
    QFETCH(QString, title);
    QFETCH(QString, message);
    if (state == QLatin1String("closed")) {
        ReturnsFixture::closeConnection();
    } else {
        QVERIFY(m_session->db.exec("DROP TABLE sales_ledgers"));
        if (state == QLatin1String("no invoice_no")) {
            // The table is made again without invoice_no but with a sale inside the period, so
            // that the message comes from the missing column and not from an empty table.
            QVERIFY(m_session->db.exec("CREATE TABLE sales_ledgers (id INTEGER PRIMARY KEY, date TEXT, "
                               "total_amount REAL, customer_id INTEGER)"));
            QVERIFY(m_session->db.exec("INSERT INTO sales_ledgers (date, total_amount) VALUES ('2026-09-02', 5)"));
        }
    }
    showPage();
    // Exactly one prompt: the fetch stops at the first problem, and filling the customer list adds
    // no message of its own. The totals stay at zero and the summary keeps its text from before
    // any fetch.
    QCOMPARE(m_session->prompts.seen.size(), 1);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, title);
    QCOMPARE(m_session->prompts.last().text, message);
    QCOMPARE(table()->rowCount(), 0);
    QCOMPARE(text("txtTotalSub"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblFilterSummary"), QStringLiteral("Current period"));
}

// Checks the page setup and the HTML handed to the print recorder, in which strings are matched to
// the character. A change to the markup or to the spacing between tags must be carried over here.
void GstSalesReportTest::printedDocument()
{
    bookSeptember();
    showPage();
    click("btnPrint");
    QCOMPARE(m_session->printing.printed.size(), 1);
    const Printing::Job job = m_session->printing.printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print GST Sales Report"));
    QCOMPARE(job.pageSize, QPageSize::A4);
    QCOMPARE(job.orientation, QPageLayout::Landscape);
    QCOMPARE(job.margins, QMarginsF(8, 8, 8, 8));
    QCOMPARE(job.unit, QPageLayout::Point);
    QCOMPARE(job.documentMargin, 0.0);
    QVERIFY(job.pageSizeFromPaintRect);

    const QString &html = job.html;
    QVERIFY(html.startsWith("<html><head><meta charset='utf-8'><style>"));
    // No company name was set for this test, so the header falls back to the program's name and
    // has no detail lines.
    QVERIFY(html.contains("<div class='companyHeader'><div class='companyName'>Orvi-Q</div></div>"));
    QVERIFY(html.contains("<div class='period'>Period: 01/09/2026 to 20/09/2026 &nbsp; | &nbsp; "
                          "Customer: All Customers</div>"));
    // The summary is the cards' texts.
    QVERIFY(html.contains("<table class='summary' width='100%'><tr><td><div class='label'>INVOICES</div>"
                          "<div class='value'>3</div></td><td><div class='label'>TAXABLE AMOUNT</div>"
                          "<div class='value'>\u20B9 1600.42</div></td><td><div class='label'>CGST</div>"
                          "<div class='value'>\u20B9 99.04</div></td><td><div class='label'>SGST</div>"
                          "<div class='value'>\u20B9 99.04</div></td><td><div class='label'>IGST</div>"
                          "<div class='value'>\u20B9 0.00</div></td><td><div class='label'>GRAND TOTAL"
                          "</div><div class='value'>\u20B9 1798.50</div></td></tr></table>"));
    QVERIFY(html.contains("<tr><td class='center'>INV-2026-0001</td><td class='center'>2026-09-01"
                          "</td><td>Mehta &amp; &lt;Sons&gt;</td><td class='right'>1000.00</td>"
                          "<td class='right'>90.00</td><td class='right'>90.00</td>"
                          "<td class='right'>0.00</td><td class='right'>1180.00</td></tr>"));
    // The label spans the three text columns, leaving the five sums under their own amounts. They
    // are bare numbers here, while the summary above repeats the cards with their rupee sign.
    QVERIFY(html.contains("<tr class='total'><td colspan='3' style='text-align:right;'>TOTAL</td>"
                          "<td class='right'>1600.42</td><td class='right'>99.04</td><td class='right'>"
                          "99.04</td><td class='right'>0.00</td><td class='right'>1798.50</td></tr>"));
    QVERIFY(html.endsWith("<div class='footer'>Generated by Orvi-Q &nbsp; | &nbsp; Generated on: "
                          "20/09/2026 03:05 PM</div></div></body></html>"));
    QCOMPARE(m_session->prompts.seen.size(), 0);

    // The customer and dates of the widgets at the click, over the last fetch.
    auto *combo = find<QComboBox>("cmbCustFilter");
    combo->setCurrentIndex(combo->findData(m_mehta));
    find<QDateEdit>("dateTo")->setDate(QDate(2026, 9, 5));
    // A declined dialog still records the job under asked, but not under printed. That lets the
    // second document be read while the printed count stays at 1, and shows that declining brings
    // no prompt.
    m_session->printing.accept = false;
    click("btnPrint");
    QCOMPARE(m_session->printing.printed.size(), 1);
    QVERIFY(m_session->printing.asked.last().html.contains(
        "Period: 01/09/2026 to 05/09/2026 &nbsp; | &nbsp; Customer: Mehta &amp; &lt;Sons&gt;</div>"));
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

// Each row gives the SET part of an UPDATE on the company profile, then the fragments the printed
// header must contain and those it must not. Columns that a row leaves out keep what setCompany()
// stored.
void GstSalesReportTest::documentHeader_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("name only") << "business_type = NULL"
                               << QStringList{"<div class='companyName'>Sharma &quot;Best&quot; &amp; Sons</div></div>"}
                               << QStringList{"class='meta'", "class='address'", "GSTIN"};
    // The two kinds of line break in the address, CR LF and LF alone, both turn into a comma and a
    // space. The GSTIN loses its outer spaces but keeps its lower case. Owner to GSTIN share one
    // line, the address has its own, and phone and email share the last.
    QTest::newRow("every detail")
        << "owner_name = 'R. Sharma', tax_system = 'Regular', gstin = ' 27aaaaa0000a1z5 ', "
           "address = 'Shop <4>\r\nMain Rd\nPune', phone = '98765', email = 'a@b.in'"
        << QStringList{"<div class='meta'>Owner: R. Sharma &nbsp; | &nbsp; Business: General / Trading"
                       " &nbsp; | &nbsp; Tax System: Regular &nbsp; | &nbsp; GSTIN: 27aaaaa0000a1z5</div>"
                       "<div class='address'>Address: Shop &lt;4&gt;, Main Rd, Pune</div>"
                       "<div class='meta'>Phone: 98765 &nbsp; | &nbsp; Email: a@b.in</div></div>"}
        << QStringList{"URD"};
    // An empty business type counts as absent, just like NULL in the first row. A line with no
    // details left is omitted altogether, so the phone line follows directly after the name.
    QTest::newRow("phone alone, no GSTIN placeholder")
        << "business_type = '', phone = '98765'"
        << QStringList{"Sons</div><div class='meta'>Phone: 98765</div></div>"}
        << QStringList{"GSTIN", "URD", "Business:"};
}

void GstSalesReportTest::documentHeader()
{
    QFETCH(QString, update);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("Sharma \"Best\" & Sons"), kBusinessType));
    QVERIFY(m_session->db.exec(QStringLiteral("UPDATE company_profile SET %1 WHERE id = 1").arg(update)));
    // One sale is needed because printing an empty table only warns and produces no document.
    QVERIFY(addSale("INV-1", 0, 100, "2026-09-02") > 0);
    showPage();
    click("btnPrint");
    QCOMPARE(m_session->printing.printed.size(), 1);
    const QString html = m_session->printing.printed.first().html;
    for (const QString &p : present)
        QVERIFY2(html.contains(p), qPrintable(p));
    for (const QString &a : absent)
        QVERIFY2(!html.contains(a), qPrintable(a));
}

void GstSalesReportTest::totalsAddTheCellTexts()
{
    // Three halves of 0.005 each show 0.01 in their cells: the TOTAL row adds
    // what the cells show; a text that is not a number counts 0.
    const QVector<QStringList> rows{
        {"INV-1", "2026-09-01", "A", "0.01", "0.01", "0.01", "0.00", "0.02"},
        {"INV-2", "2026-09-02", "B", "0.01", "0.01", "0.01", "0.00", "0.02"},
        {"INV-3", "2026-09-03", "C", "x", "0.01", " 0.01 ", "", "1234567.89"},
    };
    // The sums cover the five amount columns, from the fourth cell on. Taxable is 0.01 + 0.01 + 0
    // for the "x", CGST 0.03, SGST 0.03 with the spaces around one text ignored, IGST 0 with an
    // empty text, and the total 0.02 + 0.02 + 1234567.89 = 1234567.93.
    QCOMPARE(gstSalesColumnSums(rows), (QVector<double>{0.02, 0.03, 0.03, 0.0, 1234567.93}));
    // Each text is read as a stored amount is: half a paisa away from zero,
    // a text that is no number or an infinity 0.
    QCOMPARE(gstSalesColumnSums({{"INV-4", "2026-09-04", "D", "1.005", "-0.005", "inf", "1e3", "12abc"}}),
             (QVector<double>{1.01, -0.01, 0.0, 1000.0, 0.0}));
    GstSalesSheet sheet;
    sheet.rows = rows;
    // The Excel document writes the same sums with two decimals and no digit grouping, as cells
    // without the text style.
    const QString xls = sheetHtml(gstSalesExcelHtml(sheet, CompanyDetails()));
    QVERIFY(xls.contains("<tr><th colspan='3'" + kText + ">TOTAL</th><th>0.02</th><th>0.03</th><th>0.03</th>"
                         "<th>0.00</th><th>1234567.93</th></tr></table></body></html>"));
}

void GstSalesReportTest::pdfWrittenWithItsExtension()
{
    bookSeptember();
    showPage();
    const QString path = m_session->db.dir() + QStringLiteral("/gst sales");
    m_session->prompts.paths << path;
    click("btnPdf");
    // The two prompts are the save dialog, offering a default file name, and the message after
    // success.
    QCOMPARE(m_session->prompts.seen.size(), 2);
    QCOMPARE(m_session->prompts.seen[0].kind, Prompts::Kind::SaveFile);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GST Sales Report"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("GST_Sales_Report.pdf"));
    QVERIFY(readFileBytes(path + QStringLiteral(".pdf")).startsWith("%PDF"));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("GST Sales Report exported successfully."));

    // A name ending in capital PDF is used unchanged.
    const QString upper = m_session->db.dir() + QStringLiteral("/SALES.PDF");
    // The extension is compared without regard to case, so no second .pdf is added.
    m_session->prompts.paths << upper;
    click("btnPdf");
    QVERIFY(readFileBytes(upper).startsWith("%PDF"));
    QVERIFY(!QFile::exists(upper + QStringLiteral(".pdf")));

    // Cancelled: nothing more.
    m_session->prompts.clear();
    // No path is queued this time, which stands for a cancelled dialog: the dialog itself is the
    // only prompt, with neither a success nor an error message.
    click("btnPdf");
    QCOMPARE(m_session->prompts.seen.size(), 1);
}

void GstSalesReportTest::pdfToAnUnwritablePlaceFails()
{
    bookSeptember();
    showPage();
    // The folder does not exist, so the file cannot be opened for writing. Both exports must then
    // report a critical message and must not claim success as well.
    const QString path = m_session->db.dir() + QStringLiteral("/no such folder/x.pdf");
    m_session->prompts.paths << path;
    click("btnPdf");
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QVERIFY(m_session->prompts.last().text.startsWith(QStringLiteral("Unable to create the PDF file:\n")));

    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/no such folder/x.xls");
    click("btnExcel");
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export"));
    QVERIFY(m_session->prompts.last().text.startsWith(QStringLiteral("Excel file create nahi ho saka.\n\n")));
    QVERIFY(m_session->prompts.last().text.size() > 32); // with the reason
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);
}

void GstSalesReportTest::excelHoldsOnlyItsTable()
{
    bookSeptember();
    // A name of spaces only counts as no name, so the heading falls back to Orvi-Q. The phone and
    // GSTIN are stored only to prove that the Excel file leaves them out.
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("   "), kBusinessType));
    QVERIFY(m_session->db.exec("UPDATE company_profile SET phone = '98765', gstin = '27ABC' WHERE id = 1"));
    showPage();
    const QString path = m_session->db.dir() + QStringLiteral("/sales");
    m_session->prompts.paths << path;
    click("btnExcel");
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GST Sales Report"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("GST_Sales_Report.xls"));
    const QByteArray bytes = readFileBytes(path + QStringLiteral(".xls"));
    QVERIFY(bytes.startsWith("<html><head><meta charset='utf-8'><style>table{")); // no byte-order mark
    const QString html = QString::fromUtf8(bytes);
    // Texts are text cells, the amounts stay numbers.
    QVERIFY(html.contains("</style></head><body><h2>Orvi-Q</h2><h3>GST Sales Report</h3>"
                          "<p>Period: 01/09/2026 to 20/09/2026</p><table><tr><th" + kText + ">Invoice No</th>"));
    // The rupee sign in UTF-8, never as two Latin-1 letters.
    for (const char *header : {"Taxable Amt", "CGST", "SGST", "IGST", "Grand Total"})
        QVERIFY2(html.contains(QString::fromUtf8(header) + QStringLiteral(" (\u20B9)</th>")), header);
    // The invoice number, date and customer carry the text style so that a spreadsheet does not
    // convert them; the amounts carry only the num class.
    QVERIFY(html.contains("<tr><td" + kText + ">INV-2026-0001</td><td" + kText + ">2026-09-01</td><td" + kText
                          + ">Mehta &amp; &lt;Sons&gt;</td><td class='num'>1000.00</td><td class='num'>90.00</td>"
                            "<td class='num'>90.00</td><td class='num'>0.00</td>"
                            "<td class='num'>1180.00</td></tr>"));
    QVERIFY(html.contains("<tr><th colspan='3'" + kText + ">TOTAL</th><th>1600.42</th><th>99.04</th><th>99.04</th>"
                          "<th>0.00</th><th>1798.50</th></tr></table></body></html>"));
    // The rupee sign is looked for with a space after it, the form the cards use. In the column
    // headers a bracket follows the sign, so they do not trip this check.
    for (const char *absent : {"All Customers", "INVOICES", "Generated", "98765", "27ABC", "\u20B9 "})
        QVERIFY2(!html.contains(QString::fromUtf8(absent)), absent);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("GST Sales Report exported successfully as Excel-compatible .xls."));
}

void GstSalesReportTest::emptyTableWarnsAndOpensNothing()
{
    showPage();
    const QList<QPair<QString, QPair<QString, QString>>> buttons{
        {"btnPrint", {"Print Report", "There is no GST Sales data to print."}},
        {"btnPdf", {"Export PDF", "There is no GST Sales data to export."}},
        {"btnExcel", {"Excel Export", "There is no GST Sales data to export."}},
    };
    // The recorded prompts are cleared for each button, so a count of 1 with kind Warning also
    // proves that no save dialog was opened. The print dialog is recorded apart from the prompts
    // and is checked after the loop.
    for (const auto &b : buttons) {
        m_session->prompts.clear();
        click(b.first);
        QCOMPARE(m_session->prompts.seen.size(), 1);
        QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
        QCOMPARE(m_session->prompts.last().title, b.second.first);
        QCOMPARE(m_session->prompts.last().text, b.second.second);
    }
    QCOMPARE(m_session->printing.asked.size(), 0);
}

// Supplies main() with an application object, which the widgets need. The class with Q_OBJECT is
// declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(GstSalesReportTest)
#include "tst_gstsalesreport.moc"
