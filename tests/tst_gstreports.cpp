/*
 * Checks the GST audit page from the book to its outputs: one table row per sales voucher, the
 * output, credit and net cards, and the CSV, PDF, Excel and print results. Tests write rows
 * straight into the session's database, show the page and compare the visible texts with literals.
 * The page reads the month on show or on the audit button, so data added while it is open or
 * hidden needs one of the two to appear. Dialog answers are queued in the session before a click,
 * and prompts and print jobs are read from it afterwards.
 */
#include "books/money.h"
#include "core/clock.h"
#include "documents/sheetcells.h"
#include "gst/gstr3bcomputation.h"
#include "gst/gstreports.h"
#include "purchasefixture.h"
#include "purchases/debitnoteposting.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/pagesession.h"
#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

// Every test and every data row gets its own session and page through init and cleanup, so a test
// can drop tables or close the connection without affecting the next one.
class GstReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void auditRows_data();
    void auditRows();
    void yearsAndEmptyMonth();
    void failuresShowOneBox_data();
    void failuresShowOneBox();
    void creditIsSetAgainstOutput();
    void creditAboveOutputNetsToZero();
    void pageReadsNothingUntilShown();

    void documentShowsThePage();
    void csvLayout();
    void csvRefusesAnEmptyTable();
    void pdfAndExcelAppendTheirExtension();
    void pdfToAnUnwritablePlaceFails();
    void printSetUp();

private:
    // Works on the current m_page, so the page has to be built before any lookup, by showPage or
    // directly as in pageReadsNothingUntilShown.
    template<typename T>
    T *find(const char *name) const { return findNamed<T>(m_page, name); }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }
    QStringList row(int r) const;
    void showPage();
    // September 2026: INV-2026-0001 of 1180 with GST 180, and a purchase
    // bill with GST 36 (the credit).
    void bookSeptember();

    // Declared apart from the page because cleanup has to end the two in a fixed order, page
    // before session.
    std::unique_ptr<PageSession> m_session;
    GstReports *m_page = nullptr;
};

void GstReportsTest::init()
{
    // The clock is fixed so that the page opens on September 2026, the month in which the tests
    // date their vouchers. No line table is prepared here, because auditRows needs to choose its
    // form.
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(11, 0)));
}

void GstReportsTest::cleanup()
{
    // Deleting the page before the session keeps its database alive while the page shuts down. A
    // null page is fine for delete, and the reset pointer lets showPage build anew.
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

void GstReportsTest::showPage()
{
    // Keeps a page that already exists, so a second call shows the same page again and makes it
    // read the book anew.
    if (!m_page)
        m_page = new GstReports;
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

QStringList GstReportsTest::row(int r) const
{
    return viewRowTexts(find<QTableWidget>("tableGstSummary"), r);
}

void GstReportsTest::bookSeptember()
{
    QString error;
    // Brings the line table to the form with the taxable and GST columns, which the insert below
    // names.
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    QVERIFY(addSale("INV-2026-0001", 0, 1180, "2026-09-01") > 0);
    QVERIFY(insertRow("INSERT INTO invoice_items_history (invoice_no, product_name, total_amount, "
                      "taxable_amount, gst_amount, gst_rate, tax_type) VALUES "
                      "('INV-2026-0001', 'Soap', 1180, 1000, 180, 18, 'Inclusive')",
                      {}) > 0);
    // The purchase tables must be there before a supplier, bill or line is added.
    QVERIFY(ensurePurchaseTables());
    const int supplier = addSupplier(m_session->db, QStringLiteral("Local Supplier"), QStringLiteral("27SSSSS2222S1Z5"));
    addBill(m_session->db, "M001", supplier, "2026-09-03", 236, 236);
    // 200 taxable plus 36 GST make the 236 of the bill; the 36 is the credit set against the 180
    // of output GST.
    addLine(m_session->db, "M001", "Soap", 236, 200, 36, 18, "Inclusive");
}

void GstReportsTest::auditRows_data()
{
    // The line table as the book has it: "full" (with the stored tax
    // columns), "rate only" (an older table without taxable and GST) or
    // "none"; then the voucher's bill and its lines as total|taxable|gst|rate.
    QTest::addColumn<QString>("lineTable");
    QTest::addColumn<double>("bill");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("cells"); // taxable, rate, tax, flow

    QTest::newRow("stored taxable and GST")
        << "full" << 1180.0 << QStringList{"1180|1000|180|18"}
        << QStringList{"\u20B9 1000.00", "18%", "\u20B9 180.00", "Output"};
    // The stored taxable amounts are added, 400 + 400 = 800, and the tax is 50 + 50 = 100. The
    // line totals of 900 do not enter the figures, and the rate keeps its decimal.
    QTest::newRow("rate with a fraction")
        << "full" << 900.0 << QStringList{"500|400|50|12.5", "400|400|50|12.5"}
        << QStringList{"\u20B9 800.00", "12.5%", "\u20B9 100.00", "Output"};
    // Lines exist and store zeros, so the taxable amount stays 0 and does not fall back to the
    // bill of 590.
    QTest::newRow("lines with totals only (a memo)")
        << "full" << 590.0 << QStringList{"590|0|0|0"}
        << QStringList{"\u20B9 0.00", "0%", "\u20B9 0.00", "No GST"};
    // Without a line there is nothing to add up, and the bill itself is listed as the taxable
    // amount, with no tax.
    QTest::newRow("no lines under the number")
        << "full" << 250.0 << QStringList{}
        << QStringList{"\u20B9 250.00", "0%", "\u20B9 0.00", "No GST"};
    // Tax is worked out from the rate: 1000 * 18% = 180, and 1000 + 180 = 1180 equals the bill, so
    // the line total is taken as the amount before tax.
    QTest::newRow("older lines: total plus tax fits the bill")
        << "rate only" << 1180.0 << QStringList{"1000|0|0|18"}
        << QStringList{"\u20B9 1000.00", "18%", "\u20B9 180.00", "Output"};
    // The same line gives 1180 against a bill of 1179. The excess of 1 is over the limit, so the
    // calculated tax is dropped and the whole bill is listed without GST.
    QTest::newRow("older lines: total plus tax above the bill by more than 0.01")
        << "rate only" << 1179.0 << QStringList{"1000|0|0|18"}
        << QStringList{"\u20B9 1179.00", "0%", "\u20B9 0.00", "No GST"};
    QTest::newRow("no line table")
        << "none" << 1180.0 << QStringList{}
        << QStringList{"\u20B9 1180.00", "0%", "\u20B9 0.00", "No GST"};
}

void GstReportsTest::auditRows()
{
    QFETCH(QString, lineTable);
    QFETCH(double, bill);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, cells);

    if (lineTable == QLatin1String("full")) {
        QString error;
        QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    } else if (lineTable == QLatin1String("rate only")) {
        // Adds just the rate to the table the session starts with. Leaving out
        // ensureInvoiceItemsTable keeps the taxable and GST columns away.
        QVERIFY(m_session->db.exec("ALTER TABLE invoice_items_history ADD COLUMN gst_rate REAL DEFAULT 0"));
    } else {
        QVERIFY(m_session->db.dropTableOfOlderFile("invoice_items_history"));
    }
    QVERIFY(addSale("INV-2026-0001", 0, bill, "2026-09-01") > 0);
    for (const QString &lineText : lines) {
        // The fields are total, taxable, GST and rate; the older table has room only for the first
        // and the last.
        const QStringList f = lineText.split(QLatin1Char('|'));
        if (lineTable == QLatin1String("full"))
            QVERIFY(insertRow("INSERT INTO invoice_items_history (invoice_no, product_name, total_amount, "
                              "taxable_amount, gst_amount, gst_rate) VALUES ('INV-2026-0001', 'Item', ?, ?, ?, ?)",
                              {f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()}) > 0);
        else
            QVERIFY(insertRow("INSERT INTO invoice_items_history (invoice_no, product_name, total_amount, "
                              "gst_rate) VALUES ('INV-2026-0001', 'Item', ?, ?)",
                              {f[0].toDouble(), f[3].toDouble()}) > 0);
    }
    // Never listed: an estimate, an empty number, a bill of 0 or less.
    QVERIFY(addSale("EST-0001", 0, 500, "2026-09-02") > 0);
    QVERIFY(addSale("  ", 0, 500, "2026-09-02") > 0);
    QVERIFY(addSale("INV-2026-0002", 0, 0, "2026-09-02") > 0);
    QVERIFY(addSale("INV-2026-0003", 0, -10, "2026-09-02") > 0);
    // Two rows of one number: two identical rows, both counted.
    QVERIFY(addSale("INV-2026-0001", 0, bill, "2026-09-03") > 0);

    showPage();
    const auto *table = find<QTableWidget>("tableGstSummary");
    QCOMPARE(table->rowCount(), 2);
    // The two vouchers differ only in date, which is not among the cells, so one expected row
    // serves both and their order does not matter.
    const QStringList expected = QStringList{"Sales", "INV-2026-0001"} + cells;
    QCOMPARE(row(0), expected);
    QCOMPARE(row(1), expected);
    QCOMPARE(text("lblVoucherCount"), QStringLiteral("2"));
    // Skips the rupee sign and the space after it, two characters, to get the bare number.
    const double tax = cells[2].mid(2).toDouble();
    QCOMPARE(text("lblOutputGst"), formatRupees(2 * tax));
    QCOMPARE(text("lblInputGst"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblNetGstPayable"), formatRupees(2 * tax));
    QCOMPARE(text("lblAuditStatus"), QStringLiteral("Audit data available"));
    QCOMPARE(text("lblPeriod"), QStringLiteral("September 2026 \u2022 2 voucher(s)"));
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void GstReportsTest::yearsAndEmptyMonth()
{
    showPage();
    auto *year = find<QComboBox>("cmbYear");
    QStringList years;
    for (int i = 0; i < year->count(); ++i)
        years << year->itemText(i);
    // With the clock in 2026 the list runs from five years back to two years ahead.
    QCOMPARE(years, (QStringList{"2021", "2022", "2023", "2024", "2025", "2026", "2027", "2028"}));
    QCOMPARE(year->currentText(), QStringLiteral("2026"));
    QCOMPARE(find<QComboBox>("cmbMonth")->currentIndex(), 8);

    // Months count from 0, so 3 is April. Nothing is booked in this session, and the button is
    // pressed once both boxes are set.
    find<QComboBox>("cmbMonth")->setCurrentIndex(3);
    year->setCurrentText(QStringLiteral("2025"));
    QTest::mouseClick(find<QPushButton>("btnAudit"), Qt::LeftButton);
    QCOMPARE(find<QTableWidget>("tableGstSummary")->rowCount(), 0);
    QCOMPARE(text("lblOutputGst"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblVoucherCount"), QStringLiteral("0"));
    // An empty month is no error: the page says so in the label and the hint, with zero amounts
    // and no rows.
    QCOMPARE(text("lblAuditStatus"), QStringLiteral("No GST sales found for selected period"));
    QVERIFY(find<QLabel>("lblAuditStatus")->styleSheet().contains("#9a6700"));
    QCOMPARE(text("lblPeriod"), QStringLiteral("April 2025 \u2022 0 voucher(s)"));
    QCOMPARE(text("tableHint"), QStringLiteral("No sales invoices found for April 2025."));
}

void GstReportsTest::failuresShowOneBox_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("closed connection") << "close" << "GST Audit" << "Database connection is not available.";
    QTest::newRow("no sales table") << "DROP TABLE sales_ledgers" << "GST Audit"
                                    << "sales_ledgers table was not found in the database.";
}

void GstReportsTest::failuresShowOneBox()
{
    QFETCH(QString, setup);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The page is shown while the database is still whole and the prompts are cleared, so the one
    // box counted below comes from the audit button.
    showPage();
    m_session->prompts.clear();
    if (setup == QLatin1String("close"))
        m_session->db.close();
    else
        QVERIFY(m_session->db.exec(setup));
    QTest::mouseClick(find<QPushButton>("btnAudit"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen.size(), 1);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, title);
    QCOMPARE(m_session->prompts.last().text, text);
    QCOMPARE(find<QTableWidget>("tableGstSummary")->rowCount(), 0);
    // The fetched variable named text hides the member function, hence the explicit this. The
    // label reads the same as for an empty month, so only the box tells a failure apart.
    QCOMPARE(this->text("lblAuditStatus"), QStringLiteral("No GST sales found for selected period"));
}

void GstReportsTest::creditIsSetAgainstOutput()
{
    bookSeptember();
    // A debit note of the month takes its GST back off the credit.
    QVERIFY(ensureDebitNoteTable());
    // The note is dated a day after the session's clock and still counts, as the whole month is
    // read: 36 - 6 = 30. Supplier id 1 relies on bookSeptember having added the first supplier.
    QVERIFY(m_session->db.exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, gst_amount) "
                       "VALUES (1, 'M001', '2026-09-21', 6)"));
    showPage();
    // Asks the shared computation directly, so the card is held to the same figure: 30 of credit
    // leaves 180 - 30 = 150 to pay. The tolerance is half a paisa.
    const double credit = monthInputTaxCredit(2026, 9).total();
    QVERIFY(qAbs(credit - 30) < 0.005);
    QCOMPARE(text("lblOutputGst"), QStringLiteral("\u20B9 180.00"));
    QCOMPARE(text("lblInputGst"), QStringLiteral("\u20B9 30.00"));
    QCOMPARE(text("lblNetGstPayable"), QStringLiteral("\u20B9 150.00"));
}

void GstReportsTest::creditAboveOutputNetsToZero()
{
    bookSeptember();
    // Raises the credit to 36 + 360 = 396, above the output of 180. The difference of -216 must
    // show as 0.00, not as a negative amount.
    addBill(m_session->db, "M002", 1, "2026-09-04", 2360, 2360);
    addLine(m_session->db, "M002", "Soap", 2360, 2000, 360, 18, "Inclusive");
    showPage();
    QCOMPARE(text("lblInputGst"), QStringLiteral("\u20B9 396.00"));
    QCOMPARE(text("lblNetGstPayable"), QStringLiteral("\u20B9 0.00"));
}

// The main window builds every page at start-up: the month is read when the
// page is shown, and again at every later show.
void GstReportsTest::pageReadsNothingUntilShown()
{
    bookSeptember();
    // Built directly and not through showPage, because the state before the first show is what is
    // tested. The later showPage finds this page and only shows it.
    m_page = new GstReports;
    QCOMPARE(find<QTableWidget>("tableGstSummary")->rowCount(), 0);
    QCOMPARE(text("lblOutputGst"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblVoucherCount"), QStringLiteral("0"));
    QCOMPARE(text("lblPeriod"), QStringLiteral("Current period"));

    showPage();
    QCOMPARE(find<QTableWidget>("tableGstSummary")->rowCount(), 1);
    QCOMPARE(text("lblOutputGst"), QStringLiteral("\u20B9 180.00"));
    QCOMPARE(text("lblPeriod"), QStringLiteral("September 2026 \u2022 1 voucher(s)"));

    m_page->hide();
    QCOMPARE(find<QTableWidget>("tableGstSummary")->rowCount(), 0); // a hidden page holds no rows
    // Saved while the page is hidden, so it can only appear through the next show. It has no item
    // line and still counts as a voucher.
    QVERIFY(addSale("INV-2026-0002", 0, 500, "2026-09-02") > 0);
    showPage();
    QCOMPARE(find<QTableWidget>("tableGstSummary")->rowCount(), 2);
    QCOMPARE(text("lblVoucherCount"), QStringLiteral("2"));
}

void GstReportsTest::documentShowsThePage()
{
    bookSeptember();
    // The number holds the three characters that would break the HTML if they were written
    // unescaped.
    QVERIFY(addSale("INV-2026-<&>", 0, 100, "2026-09-05") > 0);
    showPage();
    const QString html = m_page->buildReportHtml();
    QVERIFY(html.startsWith("<html><head><meta charset='utf-8'><style>"));
    QVERIFY(html.contains("<h1>GST Core Reports</h1>"));
    QVERIFY(html.contains("<div class='sub'>GST Sales Audit Register &nbsp;|&nbsp; Period: September 2026</div>"));
    // 180 - 36 = 144. Only the voucher count, a plain number, carries the kSheetNumber text; the
    // amounts with a rupee sign go without it.
    QVERIFY(html.contains("<td class='label'>Output GST</td><td>\u20B9 180.00</td>"
                          "<td class='label'>Input GST / ITC</td><td>\u20B9 36.00</td>"
                          "<td class='label'>Net GST Payable</td><td>\u20B9 144.00</td>"
                          "<td class='label'>Audit Vouchers</td><td" + kSheetNumber + ">2</td>"));
    QVERIFY(html.contains("<th>Voucher Type</th><th>Reference Document</th>"));
    QVERIFY(html.contains("<tr><td class='center'>Sales</td><td class='center'>INV-2026-0001</td>"
                          "<td class='right'>\u20B9 1000.00</td><td class='center'>18%</td>"
                          "<td class='right'>\u20B9 180.00</td><td class='center'>Output</td></tr>"));
    QVERIFY(html.contains("<td class='center'>INV-2026-&lt;&amp;&gt;</td>"));
    QVERIFY(html.endsWith("<div style='margin-top:12px;color:#718096;'>Audit data available</div></body></html>"));
}

void GstReportsTest::csvLayout()
{
    bookSeptember();
    // The number contains quotes, which the CSV must double inside the quoted field. The sale has
    // no item line, so it is listed with its bill of 100 and 0% GST.
    QVERIFY(addSale("INV-\"7\"", 0, 100, "2026-09-05") > 0);
    showPage();
    const QString path = m_session->db.dir() + QStringLiteral("/audit");
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GST Audit Report"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("GST_Audit_2026_09.csv"));
    // The path was queued without an extension, so reading it back with .csv proves that the page
    // added one.
    const QByteArray bytes = readFileBytes(path + QStringLiteral(".csv"));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "GST AUDIT REPORT\n")); // the byte-order mark of every CSV
    // The byte-order mark is three bytes long in UTF-8 and is cut off before the lines are
    // compared.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
    // Blank entries stand for the empty lines between the blocks; the last one is what split
    // returns after the final line break.
    const QStringList expected{
        "GST AUDIT REPORT",
        "Period,\"September 2026\"",
        "",
        "\"Voucher Type\",\"Reference Document\",\"Taxable Amount (\u20B9)\",\"GST Rate\",\"Tax Amount (\u20B9)\",\"Flow\"",
        "\"Sales\",\"INV-2026-0001\",\"\u20B9 1000.00\",\"18%\",\"\u20B9 180.00\",\"Output\"",
        "\"Sales\",\"INV-\"\"7\"\"\",\"\u20B9 100.00\",\"0%\",\"\u20B9 0.00\",\"No GST\"",
        "",
        "Output GST,\"\u20B9 180.00\"",
        "Input GST,\"\u20B9 36.00\"",
        "Net GST Payable,\"\u20B9 144.00\"",
        "Audit Vouchers,\"2\"",
        ""};
    QCOMPARE(lines, expected);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Export Complete"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("GST Audit Report exported successfully."));
}

void GstReportsTest::csvRefusesAnEmptyTable()
{
    showPage();
    // The buttons differ in title and wording, so each case carries its own texts.
    const struct
    {
        const char *button;
        const char *title;
        const char *text;
    } cases[] = {{"btnExport", "Empty Report", "There is no GST audit data to export."},
                 {"btnPdf", "Export PDF", "There is no GST audit data to export."},
                 {"btnExcel", "Export Excel", "There is no GST audit data to export."},
                 {"btnPrint", "Print Report", "There is no GST audit data to print."}};
    for (const auto &c : cases) {
        m_session->prompts.clear();
        QTest::mouseClick(find<QPushButton>(c.button), Qt::LeftButton);
        // One prompt means that the warning came instead of a save dialog, which would have been
        // recorded too.
        QCOMPARE(m_session->prompts.seen.size(), 1);
        QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
        QCOMPARE(m_session->prompts.last().title, QString::fromUtf8(c.title));
        QCOMPARE(m_session->prompts.last().text, QString::fromUtf8(c.text));
    }
    // The print button also stops before its dialog, so nothing was asked of the printing record.
    QCOMPARE(m_session->printing.asked.size(), 0);
}

void GstReportsTest::pdfAndExcelAppendTheirExtension()
{
    bookSeptember();
    showPage();
    // Queued without an extension; the file is then expected at report.pdf.
    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/report");
    QTest::mouseClick(find<QPushButton>("btnPdf"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GST Audit PDF"));
    QCOMPARE(m_session->prompts.seen[0].directory, QStringLiteral("GST_Audit_2026_09.pdf"));
    QVERIFY(readFileBytes(m_session->db.dir() + QStringLiteral("/report.pdf")).startsWith("%PDF"));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export Complete"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("GST Audit Report exported successfully as PDF."));

    m_session->prompts.clear();
    // An extension in capitals counts as present, so the file keeps this name and does not become
    // report.XLS.xls.
    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/report.XLS");
    QTest::mouseClick(find<QPushButton>("btnExcel"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GST Audit to Excel"));
    // The Excel file is the report's HTML passed through sheetHtml, so a change to the document
    // changes both outputs.
    QCOMPARE(QString::fromUtf8(readFileBytes(m_session->db.dir() + QStringLiteral("/report.XLS"))),
             sheetHtml(m_page->buildReportHtml()));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export Complete"));
}

void GstReportsTest::pdfToAnUnwritablePlaceFails()
{
    bookSeptember();
    showPage();
    // The missing folder makes creating the file fail on any machine.
    const QString path = m_session->db.dir() + QStringLiteral("/no such folder/x.pdf");
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnPdf"), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);

    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/no such folder/x.csv");
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Export Error"));
    QVERIFY(m_session->prompts.last().text.startsWith("Could not create the CSV file.\n\n"));
    // The prompts were not cleared after the PDF attempt, so this count rules out a success
    // message for either export.
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);
}

void GstReportsTest::printSetUp()
{
    bookSeptember();
    showPage();
    QTest::mouseClick(find<QPushButton>("btnPrint"), Qt::LeftButton);
    QCOMPARE(m_session->printing.printed.size(), 1);
    const Printing::Job job = m_session->printing.printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print GST Audit Report"));
    // The six columns are printed across a landscape A4 page, which the job must state, as it does
    // its margins of 10 mm.
    QCOMPARE(job.orientation, QPageLayout::Landscape);
    QCOMPARE(job.pageSize, QPageSize::A4);
    QVERIFY(job.setMargins);
    QCOMPARE(job.margins, QMarginsF(10, 10, 10, 10));
    QCOMPARE(job.unit, QPageLayout::Millimeter);
    QCOMPARE(job.documentMargin, 24.0);
    // Printing uses the same HTML as buildReportHtml, so the document test covers the printed
    // content as well.
    QCOMPARE(job.html, m_page->buildReportHtml());
}

// Provides main with an application object for the widgets; the moc include has to come after the
// class it describes.
QTEST_MAIN(GstReportsTest)
#include "tst_gstreports.moc"
