/*
 * Drives the GSTR-3B page the way a user would and checks its table, cards, status line and output
 * against small books with known tax. A test normally fills the book first and shows the page
 * afterwards, because showing it is what reads the book. Expected texts are literals, so a changed
 * wording or rounding fails here. Save dialogs, message boxes and print jobs leave records in the
 * session: a test queues a path before a click and inspects afterwards what was asked.
 */
#include "core/clock.h"
#include "documents/sheetcells.h"
#include "gst/gstr3bsearch.h"
#include "purchasefixture.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

namespace {

// Adds the item line that carries the tax of a sale, since addSale is given only the bill total.
// Quantity is fixed at 1, so the total is bound twice, as unit rate and as line total; the last
// argument is the GST percentage.
void addTaxLine(const QString &number, double total, double taxable, double gst, double rate)
{
    insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, category, "
                             "hsn, qty, rate, total_amount, taxable_amount, gst_amount, gst_rate, "
                             "tax_type) VALUES (?, 'Item', 'General', '1234', 1, ?, ?, ?, ?, ?, 'Exclusive')"),
              {number, total, total, taxable, gst, rate});
}

} // namespace

// Qt Test runs init and cleanup around every test function and around every row of a data-driven
// one, so no test may count on what another left behind.
class Gstr3bSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statusTexts_data();
    void statusTexts();
    void summaryTableAndCards();
    void totalsAreTheHeadsAsShown();
    void monthChangeAndAuditRecompute();
    void failuresLeaveNothingToOutput_data();
    void failuresLeaveNothingToOutput();
    void subtitleFollowsTheProfile();

    void documentMatchesThePage();
    void documentEscapesAndFallsBack();
    void pdfIsWritten();
    void pdfToAnUnwritablePlaceFails();
    void excelUsesTheNameAsTyped();
    void printAndDoubleClick();

private:
    template<typename T>
    T *find(const char *name) const { return findNamed<T>(m_page, name); }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }
    void showPage();
    void setCompany(const QString &name, const QString &gstin);
    // September 2026: one local sale (GST 180) and one purchase bill (GST 36).
    void bookSeptember(bool sales = true, bool purchases = true);

    // Made in init and must outlive m_page, which works on its database, prompts and print
    // records.
    std::unique_ptr<PageSession> m_session;
    // Owned here and deleted in cleanup; null until showPage builds it, so find and text need
    // showPage first.
    Gstr3bSearch *m_page = nullptr;
};

void Gstr3bSearchTest::init()
{
    // The fixed clock makes the page open on September 2026, which the period texts and month
    // index 8 depend on.
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(11, 0)));
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    // The GSTIN goes in with small letters, a hyphen and a space, and the page has to show it as
    // 27AAAAA0000A1Z5. Its leading 27 is the state code that decides which parties count as local.
    setCompany(QStringLiteral("Sharma Traders"), QStringLiteral("27aaaaa-0000 a1z5"));
}

void Gstr3bSearchTest::cleanup()
{
    // The page goes first, while the session it uses still exists. Clearing the pointer makes the
    // next showPage build a new page instead of using a deleted one.
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

void Gstr3bSearchTest::showPage()
{
    // The page is built once per test and then reused, so a test can hide it, change the book and
    // show it again.
    if (!m_page)
        m_page = new Gstr3bSearch;
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

void Gstr3bSearchTest::setCompany(const QString &name, const QString &gstin)
{
    // The fixture call writes the profile before the GSTIN is filled in: an UPDATE that finds no
    // row with id 1 succeeds and changes nothing.
    QVERIFY(ReturnsFixture::setCompany(name, kBusinessType));
    QVERIFY(m_session->db.exec("UPDATE company_profile SET gstin = ? WHERE id = 1", {gstin}));
}

void Gstr3bSearchTest::bookSeptember(bool sales, bool purchases)
{
    if (sales) {
        // The customer's 27 matches the company's, so the 180 of GST splits into 90 and 90 and
        // leaves the first tax column at zero.
        const int local = addCustomer(QStringLiteral("Local"), {}, 0.0, QStringLiteral("27BBBBB1111B1Z5"));
        QVERIFY(addSale("INV-2026-0001", local, 1180, "2026-09-01") > 0);
        addTaxLine("INV-2026-0001", 1180, 1000, 180, 18);
    }
    if (purchases) {
        // The purchase tables are asked for only in this branch, so a sales-only test runs the
        // page without this step.
        QVERIFY(ensurePurchaseTables());
        const int supplier = addSupplier(m_session->db, QStringLiteral("Local Supplier"), QStringLiteral("27SSSSS2222S1Z5"));
        addBill(m_session->db, "M001", supplier, "2026-09-03", 236, 236);
        // The bill of 236 is 200 taxable plus 36 GST, a credit of 18 in each local head.
        addLine(m_session->db, "M001", "Soap", 236, 200, 36, 18, "Inclusive");
    }
}

void Gstr3bSearchTest::statusTexts_data()
{
    QTest::addColumn<bool>("sales");
    QTest::addColumn<bool>("purchases");
    QTest::addColumn<QString>("status");
    QTest::newRow("sales") << true << false
                           << QStringLiteral("Audit ready \u2022 1 invoice(s) \u2022 Taxable \u20B9 1000.00 "
                                             "\u2022 Gross \u20B9 1180.00");
    // With a credit but no sales, the status names the credit instead of calling the month empty.
    QTest::newRow("purchases only") << false << true
                                    << QStringLiteral("No sales invoices found \u2022 Purchase ITC \u20B9 36.00");
    QTest::newRow("nothing") << false << false
                             << QStringLiteral("No GST sales/purchase data found for September 2026");
}

void Gstr3bSearchTest::statusTexts()
{
    QFETCH(bool, sales);
    QFETCH(bool, purchases);
    QFETCH(QString, status);
    bookSeptember(sales, purchases);
    showPage();
    QCOMPARE(text("lblStatus"), status);
    // The three summary rows stay even when the month has no data; zero amounts do not remove a
    // row.
    QCOMPARE(find<QTableWidget>("tableGstr3b")->rowCount(), 3);
    QCOMPARE(text("lblLineCount"), QStringLiteral("3"));
    QCOMPARE(text("lblPeriod"), QStringLiteral("September 2026"));
    // An empty month is reported in the status line alone, without a message box.
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void Gstr3bSearchTest::summaryTableAndCards()
{
    bookSeptember();
    showPage();
    const QTableWidget *table = find<QTableWidget>("tableGstr3b");
    const auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        return cells;
    };
    // After the name come the inter-state head, the two local halves and the total: 180 / 2 = 90
    // in each half.
    QCOMPARE(row(0), (QStringList{"3.1  Outward Taxable Supplies (Output Liability)", "0.00", "90.00",
                                  "90.00", "180.00"}));
    QCOMPARE(row(1), (QStringList{"4.0  Eligible ITC (Input Tax Credit Available)", "0.00", "18.00",
                                  "18.00", "36.00"}));
    // The net figures work out head by head: 90 - 18 = 72 in each local head, and 72 + 72 = 144.
    QCOMPARE(row(2), (QStringList{"6.1  Net Tax Payable Ledger (After ITC Offset)", "0.00", "72.00",
                                  "72.00", "144.00"}));
    QCOMPARE(text("lblOutputTax"), QStringLiteral("\u20B9 180.00"));
    QCOMPARE(text("lblInputTax"), QStringLiteral("\u20B9 36.00"));
    QCOMPARE(text("lblNetTax"), QStringLiteral("\u20B9 144.00"));

    // Only the net row is highlighted, in all five cells.
    for (int c = 0; c < table->columnCount(); ++c) {
        QCOMPARE(table->item(2, c)->background().color(), QColor("#2563eb"));
        QCOMPARE(table->item(2, c)->foreground().color(), QColor("#ffffff"));
        QVERIFY(table->item(0, c)->background().style() == Qt::NoBrush);
    }
    QCOMPARE(table->item(1, 0)->foreground().color(), QColor("#175cd3"));
    QCOMPARE(table->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// Invoices of an older book with GST of half a paisa: each head is the sum of
// the invoices' halves as rounded, and every Total cell the three heads shown.
void Gstr3bSearchTest::totalsAreTheHeadsAsShown()
{
    // 27 is the company's own state code and 29 a different one, so the first customer's invoices
    // fill the two local halves and the second customer's fills the first tax column.
    const int local = addCustomer(QStringLiteral("Local"), {}, 0.0, QStringLiteral("27BBBBB1111B1Z5"));
    const int other = addCustomer(QStringLiteral("Far"), {}, 0.0, QStringLiteral("29CCCCC2222C1Z5"));
    for (const char *number : {"INV-2026-0001", "INV-2026-0002", "INV-2026-0003"}) {
        QVERIFY(addSale(QString::fromLatin1(number), local, 12.095, "2026-09-05") > 0);
        // The expected heads come from 0.93 and 0.92 per invoice, 1.845 taken as 1.85 and split to
        // the paisa. Three invoices give 2.79 and 2.76, while halving the plain sum of 5.535 would
        // give about 2.77 for both.
        addTaxLine(QString::fromLatin1(number), 12.095, 10.25, 1.845, 18);
    }
    QVERIFY(addSale("INV-2026-0004", other, 18.195, "2026-09-06") > 0);
    addTaxLine("INV-2026-0004", 18.195, 15.42, 2.775, 18);
    showPage();
    const QTableWidget *table = find<QTableWidget>("tableGstr3b");
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2.78"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("2.79"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("2.76"));
    // 2.78 + 2.79 + 2.76 = 8.33. The unrounded GST adds up to 8.31, so a total computed apart from
    // the shown heads would fail here.
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("8.33"));
    for (int r = 0; r < table->rowCount(); ++r) {
        // Compared in whole paise, because 8.33 * 100 in floating point need not be exactly 833.
        qint64 heads = 0;
        for (int c = 1; c <= 3; ++c)
            heads += qRound64(table->item(r, c)->text().toDouble() * 100);
        QCOMPARE(qRound64(table->item(r, 4)->text().toDouble() * 100), heads);
    }
    QCOMPARE(text("lblOutputTax"), QStringLiteral("\u20B9 8.33"));
}

void Gstr3bSearchTest::monthChangeAndAuditRecompute()
{
    bookSeptember();
    showPage();
    auto *month = find<QComboBox>("cmbMonth");
    QCOMPARE(month->currentIndex(), 8);
    // Choosing a month recomputes at once; no button is pressed before the checks. The index
    // counts from 0, so 7 is August.
    month->setCurrentIndex(7); // August: nothing
    QCOMPARE(text("lblOutputTax"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblStatus"), QStringLiteral("No GST sales/purchase data found for August 2026"));
    month->setCurrentIndex(8);
    QCOMPARE(text("lblOutputTax"), QStringLiteral("\u20B9 180.00"));

    // A sale saved meanwhile shows on "Audit Tax".
    QVERIFY(addSale("INV-2026-0002", 0, 118, "2026-09-02") > 0);
    addTaxLine("INV-2026-0002", 118, 100, 18, 18);
    QTest::mouseClick(find<QPushButton>("btnAuditTax"), Qt::LeftButton);
    QCOMPARE(text("lblOutputTax"), QStringLiteral("\u20B9 198.00"));
}

void Gstr3bSearchTest::failuresLeaveNothingToOutput_data()
{
    // The setup value is the word close or SQL statements separated by semicolons. An empty
    // boxTitle means that showing the page raises no box.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("closed connection") << "close" << "Database is not connected" << QString() << QString();
    QTest::newRow("no sales table") << "DROP TABLE sales_ledgers" << "sales_ledgers table not found"
                                    << "GSTR-3B" << "sales_ledgers table nahi mila.";
    // The table exists again but without a date column, so this row reaches the message about
    // columns rather than the one about a missing table.
    QTest::newRow("no date column")
        << "DROP TABLE sales_ledgers;CREATE TABLE sales_ledgers (id INTEGER PRIMARY KEY, total_amount REAL)"
        << "Required sales columns are missing" << "GSTR-3B"
        << "sales_ledgers mein date aur total_amount required hain.";
}

void Gstr3bSearchTest::failuresLeaveNothingToOutput()
{
    QFETCH(QString, setup);
    QFETCH(QString, status);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    // A full month is booked first so that the zeros below come from the failure and not from an
    // empty book.
    bookSeptember();
    if (setup == QLatin1String("close"))
        m_session->db.close();
    else
        for (const QString &sql : setup.split(QLatin1Char(';')))
            QVERIFY(m_session->db.exec(sql));
    showPage();
    QCOMPARE(text("lblStatus"), status);
    // Zero rows marks a failed read; an empty month keeps its three.
    QCOMPARE(find<QTableWidget>("tableGstr3b")->rowCount(), 0);
    QCOMPARE(text("lblOutputTax"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblLineCount"), QStringLiteral("0"));
    if (boxTitle.isEmpty()) {
        QCOMPARE(m_session->prompts.seen.size(), 0);
    } else {
        QCOMPARE(m_session->prompts.seen.size(), 1);
        QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
        QCOMPARE(m_session->prompts.last().title, boxTitle);
        QCOMPARE(m_session->prompts.last().text, boxText);
    }

    // Every output refuses with the same box, and asks for nothing.
    for (const char *button : {"btnExportPdf", "btnExportExcel", "btnPrint"}) {
        // Cleared for each button so that the count of 1 belongs to this click. A save dialog
        // would be recorded as well and make it 2.
        m_session->prompts.clear();
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        QCOMPARE(m_session->prompts.seen.size(), 1);
        QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
        QCOMPARE(m_session->prompts.last().title, QStringLiteral("GSTR-3B"));
        QCOMPARE(m_session->prompts.last().text, QStringLiteral("Pehle GSTR-3B report generate karo."));
    }
    QCOMPARE(m_session->printing.asked.size(), 0);
}

void Gstr3bSearchTest::subtitleFollowsTheProfile()
{
    showPage();
    QCOMPARE(text("pageSubtitle"), QStringLiteral("GST tax liability and input tax credit audit \u2022 "
                                                  "Sharma Traders \u2022 GSTIN: 27AAAAA0000A1Z5"));
    // The profile is read on show, so the page must be hidden and shown again to notice the
    // deleted row. The subtitle then ends in a fixed name and has no GSTIN part.
    m_page->hide();
    QVERIFY(m_session->db.exec("DELETE FROM company_profile"));
    showPage();
    QCOMPARE(text("pageSubtitle"), QStringLiteral("GST tax liability and input tax credit audit \u2022 Orvi-Q"));
}

void Gstr3bSearchTest::documentMatchesThePage()
{
    bookSeptember();
    // A second row of the month in an older date form counts in both.
    QVERIFY(addSale("INV-2026-0002", 0, 236, "15/09/2026") > 0);
    // The month now holds 1000 + 200 = 1200 taxable, 1180 + 236 = 1416 gross and 180 + 36 = 216
    // GST. Less the credit of 36 that leaves 180, or 90 in each local head.
    addTaxLine("INV-2026-0002", 236, 200, 36, 18);
    showPage();
    QCOMPARE(text("lblStatus"), QStringLiteral("Audit ready \u2022 2 invoice(s) \u2022 Taxable \u20B9 1200.00 "
                                               "\u2022 Gross \u20B9 1416.00"));
    const QString html = m_page->buildReportHtml();
    QVERIFY(html.startsWith("<html><head><meta charset='utf-8'><style>"));
    QVERIFY(html.contains("<div class='company'>Sharma Traders</div>"));
    QVERIFY(html.contains("<div class='info'><b>GSTIN:</b> 27AAAAA0000A1Z5</div>"));
    QVERIFY(html.contains("<div class='sub'>September 2026</div>"));
    QVERIFY(html.contains("<th>GST Table / Nature of Details</th>"));
    // Plain figures carry the kSheetNumber text inside their cell tag, while the amounts with a
    // rupee sign further down do not, so the two patterns cannot be swapped.
    const QString figure = QStringLiteral("<td class='r'") + kSheetNumber + QLatin1Char('>');
    QVERIFY(html.contains("<td>6.1  Net Tax Payable Ledger (After ITC Offset)</td>" + figure + "0.00</td>"
                          + figure + "90.00</td>" + figure + "90.00</td>" + figure + "180.00</td>"));
    QVERIFY(html.contains("<tr><th>Invoices</th><td class='r b'" + kSheetNumber + ">2</td></tr>"));
    QVERIFY(html.contains("<tr><th>Gross Sales</th><td class='r'>\u20B9 1416.00</td></tr>"));
    QVERIFY(html.contains("<tr><th>Output Tax</th><td class='r'>\u20B9 216.00</td></tr>"));
    QVERIFY(html.contains("<tr><th>Input Tax Credit</th><td class='r'>\u20B9 36.00</td></tr>"));
    QVERIFY(html.contains("<tr><th>Net Tax Payable</th><td class='r b'>\u20B9 180.00</td></tr>"));
    QVERIFY(html.endsWith("<div class='note'>Generated by Orvi-Q \u2022 GSTR-3B tax liability audit "
                          "report.</div></body></html>"));
}

void Gstr3bSearchTest::documentEscapesAndFallsBack()
{
    bookSeptember(true, false);
    setCompany(QStringLiteral("Raj's Tools & <Spares>"), QString());
    QVERIFY(m_session->db.exec("UPDATE company_profile SET phone = '98765 43210', email = '' WHERE id = 1"));
    showPage();
    const QString html = m_page->buildReportHtml();
    // The apostrophe has to be escaped too, which QString::toHtmlEscaped does not do by itself.
    QVERIFY(html.contains("<div class='company'>Raj&#39;s Tools &amp; &lt;Spares&gt;</div>"));
    // A missing GSTIN prints as URD, whereas an empty email drops its label together with the
    // value.
    QVERIFY(html.contains("<b>GSTIN:</b> URD &nbsp;|&nbsp; <b>Phone:</b> 98765 43210</div>"));
    QVERIFY(!html.contains("Address:"));
    QVERIFY(!html.contains("Email:"));
}

void Gstr3bSearchTest::pdfIsWritten()
{
    bookSeptember();
    showPage();
    const QString path = m_session->db.dir() + QStringLiteral("/gstr3b sept"); // no extension added
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExportPdf"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen[0].kind, Prompts::Kind::SaveFile);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GSTR-3B PDF"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("OrviQ_GSTR3B_September_2026.pdf"));
    // Only the file signature is checked; the content is covered by the tests of buildReportHtml.
    QVERIFY(readFileBytes(path).startsWith("%PDF"));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("GSTR-3B PDF successfully export ho gaya."));
}

void Gstr3bSearchTest::pdfToAnUnwritablePlaceFails()
{
    bookSeptember();
    showPage();
    // The folder does not exist, so the file cannot be created whatever rights the user has.
    const QString path = m_session->db.dir() + QStringLiteral("/no such folder/x.pdf");
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExportPdf"), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);

    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/no such folder/x.xls");
    QTest::mouseClick(find<QPushButton>("btnExportExcel"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export"));
    QVERIFY(m_session->prompts.last().text.startsWith("Excel file create nahi ho payi:\n"));
    // Prompts are not cleared between the two exports, so this count covers both: neither may
    // report success.
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);
}

void Gstr3bSearchTest::excelUsesTheNameAsTyped()
{
    bookSeptember();
    showPage();
    // The file is read back under exactly this path, so an appended extension would fail the
    // comparison below.
    const QString path = m_session->db.dir() + QStringLiteral("/gstr3b_sept");
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExportExcel"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GSTR-3B Excel"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("OrviQ_GSTR3B_September_2026.xls"));
    // The file holds the report's HTML after sheetHtml, decoded as UTF-8 so that the rupee sign
    // survives the comparison.
    QCOMPARE(QString::fromUtf8(readFileBytes(path)), sheetHtml(m_page->buildReportHtml()));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("GSTR-3B Excel file successfully export ho gayi."));

    // Cancelling the dialog writes nothing and says nothing.
    m_session->prompts.clear();
    // No path is queued now, so the dialog yields none, and the single recorded prompt is the
    // dialog itself.
    QTest::mouseClick(find<QPushButton>("btnExportExcel"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen.size(), 1);
}

void Gstr3bSearchTest::printAndDoubleClick()
{
    bookSeptember();
    showPage();
    QTest::mouseClick(find<QPushButton>("btnPrint"), Qt::LeftButton);
    QCOMPARE(m_session->printing.printed.size(), 1);
    const Printing::Job job = m_session->printing.printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print GSTR-3B Report"));
    QVERIFY(!job.setPage);
    // 10 mm set before the dialog, where the paper stays the printer's.
    QVERIFY(job.setMargins);
    QVERIFY(!job.setUpAfterDialog);
    QCOMPARE(job.margins, QMarginsF(10, 10, 10, 10));
    QCOMPARE(job.unit, QPageLayout::Millimeter);
    QCOMPARE(job.html, m_page->buildReportHtml());

    auto *table = find<QTableWidget>("tableGstr3b");
    // The print dialog is declined from here on, so the second request is asked but not printed:
    // asked grows to 2 and printed stays at 1.
    m_session->printing.accept = false;
    // Emitting the signal directly tests its connection to printing without aiming a mouse at a
    // cell.
    emit table->cellDoubleClicked(1, 2);
    QCOMPARE(m_session->printing.asked.size(), 2);
    QCOMPARE(m_session->printing.printed.size(), 1);
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

// Supplies main with the application object that widgets need. The moc include follows because a
// class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(Gstr3bSearchTest)
#include "tst_gstr3bsearch.moc"
