/*
 * Drives the GSTR-1 page on a temporary book and checks its register, cards, messages, printout
 * and exported files. Each test gets a new session with a fixed clock, which also records message
 * boxes, file dialogs and print jobs and answers them from queues. A test first writes its sales
 * with SQL helpers, then shows the page, since the first show generates the report; later changes
 * need the Generate button. Answers for an export must be queued before the click. The document
 * builders are also called directly with a hand-made sheet, without a page.
 */
#include "core/clock.h"
#include "documents/sheetcells.h"
#include "gst/gstr1document.h"
#include "gst/gstr1report.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

namespace {

// Adds an item line that already carries its tax figures, unlike the fixture's addItem lines.
// Quantity is fixed at 1, so the total is bound twice, as rate and as total_amount. Taxable and
// GST are stored as given: the caller must make them add up to the total.
int addTaxLine(const QString &number, const QString &product, const QString &hsn, double total,
               double taxable, double gst, double rate)
{
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount, taxable_amount, "
                                    "gst_amount, gst_rate, tax_type) "
                                    "VALUES (?, ?, 'General', ?, 1, ?, ?, ?, ?, ?, 'Inclusive')"),
                     {number, product, hsn, total, total, taxable, gst, rate});
}

// Answers the format box with the button of that text.
std::function<int(QDialog *)> choose(const QString &text)
{
    // The text is captured by value because the answer runs later, when the export opens its box
    // and choose() has long returned.
    return [text](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A dialog of another kind is turned down instead of being searched for buttons.
        if (!box)
            return int(QDialog::Rejected);
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == text) {
                // A real click makes the box record its clickedButton() and close itself; a bare
                // return value would leave that unset. If no button has the text, nothing is
                // clicked and the box's present result is returned.
                b->click();
                break;
            }
        }
        return box->result();
    };
}

} // namespace

class Gstr1ReportTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test row, so no sale, prompt or print
    // job carries over from one to the next.
    void init();
    void cleanup();

    void registerOnASmallBook();
    void emptyMonthTellsOnce();
    void generatesAtFirstShowAndOnGenerateOnly();
    void failuresLeaveTheRegisterEmpty_data();
    void failuresLeaveTheRegisterEmpty();
    void periodChoices();
    void companyLineFollowsTheProfile();

    void printedDocument();
    void pdfIsWrittenWhole();
    void pdfToAnUnwritablePlaceFails();
    void excelUsesTheNameAsTyped();
    void formatBoxCancelWritesNothing();
    void emptyRegisterRefusesOutputs();
    void documentsEscapeAndShowCardTexts();
    void proposedNames();

private:
    // Fills the book only; call it before showPage(), or the first report misses these sales.
    void bookSeptember();
    GSTR1Report *showPage();
    // Searches below m_page by object name, so a page must have been created first. The names are
    // those of the page's widgets, and renaming one there breaks these lookups.
    template<typename T> T *find(const QString &name) { return m_page->findChild<T *>(name); }
    QString text(const QString &label) { return find<QLabel>(label)->text(); }

    std::unique_ptr<PageSession> m_session;
    // Owned by the test and deleted in cleanup(); null in tests that only build documents.
    GSTR1Report *m_page = nullptr;
};

void Gstr1ReportTest::init()
{
    // The fixed date decides the page's first period, September 2026, and the years it offers. It
    // must be set before a page is built.
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(11, 0)));
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
}

void Gstr1ReportTest::cleanup()
{
    // The page goes before the session, whose database and recorded prompts it works with.
    // Deleting null is harmless for tests without a page, and the reset keeps the next cleanup
    // from deleting the same page twice.
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

GSTR1Report *Gstr1ReportTest::showPage()
{
    // Call it once per test: a second call would overwrite the only pointer to the first page.
    m_page = new GSTR1Report;
    m_page->show();
    return m_page;
}

void Gstr1ReportTest::bookSeptember()
{
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("Sharma \"Best\" & Sons"), kBusinessType));
    // Blanks, small letters, quotes and angle brackets are put in on purpose, so the outputs have
    // something to tidy and escape.
    QVERIFY(m_session->db.exec("UPDATE company_profile SET gstin = ' 27aaaaa0000a1z5 ', "
                       "address = 'Shop <4>, Main Rd', phone = '98765' WHERE id = 1"));
    Product soap;
    soap.name = QStringLiteral("Soap");
    soap.gstRate = 18;
    QVERIFY(addProduct(soap) > 0);
    // This GSTIN also has outer blanks and small letters: the register is expected to trim it but
    // keep its case.
    const int mehta = addCustomer(QStringLiteral("Mehta & <Sons>"), "", 0.0,
                                  QStringLiteral(" 29abcde1234f1z5 "));
    const int walkIn = addCustomer(QStringLiteral("Walk-in"));

    // The plain case: the stored figures 1000 + 180 make up the bill of 1180 and are shown as they
    // are.
    QVERIFY(addSale("INV-2026-0001", mehta, 1180, "2026-09-02") > 0);
    QVERIFY(addTaxLine("INV-2026-0001", "Soap", "3401", 1180, 1000, 180, 18) > 0);
    // The memo has no tax although its item is named like the 18% product, so its full 236 counts
    // as taxable value.
    QVERIFY(addSale("MEMO-2026-0002", walkIn, 236, "2026-09-03") > 0);
    QVERIFY(addItem("MEMO-2026-0002", "Soap", "Non-GST", 4, 59, 236) > 0);
    // Three sales that must stay out of the register follow: an estimate, a bill of zero, and one
    // dated the day after the month ends.
    QVERIFY(addSale("EST-2026-0003", walkIn, 500, "2026-09-04") > 0);
    QVERIFY(addSale("INV-2026-0004", walkIn, 0, "2026-09-05") > 0);
    QVERIFY(addSale("INV-2026-0005", mehta, 999, "2026-10-01") > 0);
    // No customer has the id 999, so the row falls back to "Cash Customer" and "URD" instead of
    // dropping out. Its item has no stored tax, so the 236 is split at Soap's 18% inclusive: 236 /
    // 1.18 = 200, and 36 GST.
    QVERIFY(addSale("INV-2026-0006", 999, 236, "2026-09-06") > 0);
    QVERIFY(addItem("INV-2026-0006", "Soap", "3401", 4, 59, 236) > 0); // before the tax columns
    // A bill without item lines still counts: all 500 is taxable value, with no tax.
    QVERIFY(addSale("INV-2026-0007", walkIn, 500, "2026-09-07") > 0);
}

void Gstr1ReportTest::registerOnASmallBook()
{
    bookSeptember();
    showPage();
    auto *table = find<QTableWidget>("tableWidget");
    QCOMPARE(table->rowCount(), 4);

    // Four of the seven booked sales remain, by date. In each row the taxable value and tax add up
    // to the invoice value.
    const QList<QStringList> expected{
        {"2026-09-02", "INV-2026-0001", "Mehta & <Sons>", "29abcde1234f1z5", "1000.00", "180.00", "1180.00"},
        {"2026-09-03", "MEMO-2026-0002", "Walk-in", "URD", "236.00", "0.00", "236.00"},
        {"2026-09-06", "INV-2026-0006", "Cash Customer", "URD", "200.00", "36.00", "236.00"},
        {"2026-09-07", "INV-2026-0007", "Walk-in", "URD", "500.00", "0.00", "500.00"},
    };
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < 7; ++c)
            QCOMPARE(table->item(r, c)->text(), expected[r][c]);
    QVERIFY(table->item(0, 6)->font().bold());
    QCOMPARE(table->item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    QCOMPARE(text("lblInvoiceCount"), QStringLiteral("4"));
    // The cards are the column sums: 1000 + 236 + 200 + 500 = 1936 taxable, 180 + 36 = 216 tax,
    // together 2152.
    QCOMPARE(text("lblTaxableTotal"), QStringLiteral("\u20B9 1936.00"));
    QCOMPARE(text("lblTaxTotal"), QStringLiteral("\u20B9 216.00"));
    QCOMPARE(text("lblInvoiceTotal"), QStringLiteral("\u20B9 2152.00"));
    QCOMPARE(text("lblPeriod"), QStringLiteral("September 2026"));
    QCOMPARE(text("lblStatus"), QStringLiteral("Report ready \u2022 4 invoice(s)"));
    QVERIFY(find<QPushButton>("btnPrintReport")->isEnabled());
    // A month with sales is shown without any message.
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void Gstr1ReportTest::emptyMonthTellsOnce()
{
    showPage();
    QCOMPARE(find<QTableWidget>("tableWidget")->rowCount(), 0);
    // The box comes from showing the page alone, since the first show already generates the
    // report.
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 1);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("GSTR-1"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("No B2B/B2C sales found for September 2026."));
    QCOMPARE(text("lblInvoiceCount"), QStringLiteral("0"));
    QCOMPARE(text("lblTaxTotal"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(text("lblStatus"), QStringLiteral("No sales found for selected period"));
    QVERIFY(!find<QPushButton>("btnPrintReport")->isEnabled());

    // Index 0 is January; the year stays 2026. Changing the box generates nothing by itself, so
    // the second message comes from the click, once per run.
    find<QComboBox>("monthBox")->setCurrentIndex(0);
    QTest::mouseClick(find<QPushButton>("btnGenerate"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 2);
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("No B2B/B2C sales found for January 2026."));
    QCOMPARE(text("lblPeriod"), QStringLiteral("January 2026"));
}

void Gstr1ReportTest::generatesAtFirstShowAndOnGenerateOnly()
{
    m_page = new GSTR1Report;
    // Added after the constructor and before the first show: the row seen after show() proves the
    // reading happens there.
    QVERIFY(addSale("INV-1", 0, 100, "2026-09-01") > 0);
    // The constructor reads nothing.
    QCOMPARE(find<QTableWidget>("tableWidget")->rowCount(), 0);
    m_page->show();
    QCOMPARE(find<QTableWidget>("tableWidget")->rowCount(), 1);

    QVERIFY(addSale("INV-2", 0, 100, "2026-09-02") > 0);
    // Hiding and showing again must keep the old register: INV-2 is in the book but appears only
    // after Generate.
    m_page->hide();
    m_page->show();
    QCOMPARE(find<QTableWidget>("tableWidget")->rowCount(), 1);
    QTest::mouseClick(find<QPushButton>("btnGenerate"), Qt::LeftButton);
    QCOMPARE(find<QTableWidget>("tableWidget")->rowCount(), 2);
    // An empty run would have raised the "no sales" box, so this also shows that no report ran
    // while the book was still empty.
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void Gstr1ReportTest::failuresLeaveTheRegisterEmpty_data()
{
    QTest::addColumn<QString>("state");
    // The prompt kind travels as an int and is compared as one, so the enum needs no metatype
    // registration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::newRow("closed") << "closed" << int(Prompts::Kind::Warning) << "GSTR-1"
                            << "Database connection is not available." << "Database is not connected";
    QTest::newRow("no table") << "no table" << int(Prompts::Kind::Critical) << "Database Error"
                              << "sales_ledgers table nahi mila." << "sales_ledgers table missing";
    QTest::newRow("no date column")
        << "no date" << int(Prompts::Kind::Critical) << "Database Error"
        << "sales_ledgers mein required columns available nahi hain."
        << "Required sales columns missing";
}

void Gstr1ReportTest::failuresLeaveTheRegisterEmpty()
{
    QFETCH(QString, state);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, status);
    // The damage is done before the page is shown, because the first show runs the report. Both
    // table cases drop sales_ledgers; "no date" then puts back a table that lacks the date and
    // most other columns.
    if (state == QLatin1String("closed"))
        ReturnsFixture::closeConnection();
    else
        QVERIFY(m_session->db.exec("DROP TABLE sales_ledgers"));
    if (state == QLatin1String("no date"))
        QVERIFY(m_session->db.exec("CREATE TABLE sales_ledgers (id INTEGER PRIMARY KEY, total_amount REAL)"));

    showPage();
    // Two boxes, in this order: the failure itself, then the message for an empty register.
    QCOMPARE(m_session->prompts.seen.size(), 2);
    QCOMPARE(int(m_session->prompts.seen[0].kind), kind);
    QCOMPARE(m_session->prompts.seen[0].title, title);
    QCOMPARE(m_session->prompts.seen[0].text, message);
    // The empty register's box follows the failure.
    QCOMPARE(m_session->prompts.seen[1].title, QStringLiteral("GSTR-1"));
    // The status line must still name the failure, not the "No sales found" text that an empty
    // month leaves there.
    QCOMPARE(text("lblStatus"), status);
    QCOMPARE(text("lblPeriod"), QStringLiteral("September 2026"));
    QCOMPARE(text("lblInvoiceTotal"), QStringLiteral("\u20B9 0.00"));
    QCOMPARE(find<QTableWidget>("tableWidget")->rowCount(), 0);
    QVERIFY(!find<QPushButton>("btnPrintReport")->isEnabled());
}

void Gstr1ReportTest::periodChoices()
{
    // The page is built but not shown: the period boxes are filled by the constructor. The years
    // run from five before the clock's year to five after it, 2021 to 2031, with 2026 selected.
    m_page = new GSTR1Report;
    auto *months = find<QComboBox>("monthBox");
    auto *years = find<QComboBox>("yearBox");
    QCOMPARE(months->count(), 12);
    QCOMPARE(months->currentText(), QStringLiteral("September"));
    QCOMPARE(years->count(), 11);
    QCOMPARE(years->itemText(0), QStringLiteral("2021"));
    QCOMPARE(years->itemText(10), QStringLiteral("2031"));
    QCOMPARE(years->currentText(), QStringLiteral("2026"));
    QCOMPARE(find<QPushButton>("btnExport")->text(), QStringLiteral("Export PDF / Excel"));
    QCOMPARE(find<QPushButton>("btnPrintReport")->text(), QStringLiteral("Print Report"));
}

void Gstr1ReportTest::companyLineFollowsTheProfile()
{
    m_page = new GSTR1Report;
    // Before a profile is saved, the line falls back to the program's name and "URD", and leaves
    // the address part out.
    QCOMPARE(text("pageSubtitle"), QStringLiteral("Orvi-Q  \u2022  GSTIN: URD"));
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    QVERIFY(m_session->db.exec("UPDATE company_profile SET gstin = '27abc', address = 'Pune' WHERE id = 1"));
    // The profile was changed after the page was built, so the new text proves that showing the
    // page reads it again. The short GSTIN is set in capitals even though it isn't a complete
    // number.
    m_page->show();
    QCOMPARE(text("pageSubtitle"),
             QStringLiteral("Sharma Traders  \u2022  GSTIN: 27ABC  \u2022  Pune"));
    // The tooltip is rich text; turning it into plain text first keeps the check on its words, not
    // its markup.
    QCOMPARE(QTextDocumentFragment::fromHtml(find<QLabel>("pageSubtitle")->toolTip()).toPlainText(),
             QStringLiteral("Company Profile: Sharma Traders | GSTIN: 27ABC | Address: Pune"));
}

void Gstr1ReportTest::printedDocument()
{
    bookSeptember();
    showPage();
    QTest::mouseClick(find<QPushButton>("btnPrintReport"), Qt::LeftButton);
    QCOMPARE(m_session->printing.printed.size(), 1);
    // The job is copied out of the list, so the later click that may add to the list can't disturb
    // it.
    const Printing::Job job = m_session->printing.printed.first();
    QCOMPARE(job.dialogTitle, QStringLiteral("Print GSTR-1 Report - September 2026"));
    QCOMPARE(job.orientation, QPageLayout::Landscape);
    QCOMPARE(job.margins, QMarginsF(10, 10, 10, 10));
    QCOMPARE(job.unit, QPageLayout::Millimeter);
    QCOMPARE(job.documentMargin, 12.0);
    QVERIFY(job.html.contains("<div class='title'>GSTR-1 SALES REPORT</div>"));
    QVERIFY(job.html.contains("<div class='sub'>September 2026</div>"));
    QVERIFY(job.html.contains("<td class='c'>INV-2026-0001</td><td>Mehta &amp; &lt;Sons&gt;</td>"));
    QVERIFY(job.html.contains("Generated by Orvi-Q"));
    QCOMPARE(m_session->prompts.seen.size(), 0);

    // The user now cancels the print dialog: it is asked a second time, but nothing more is
    // printed and no message appears.
    m_session->printing.accept = false;
    QTest::mouseClick(find<QPushButton>("btnPrintReport"), Qt::LeftButton);
    QCOMPARE(m_session->printing.printed.size(), 1);
    QCOMPARE(m_session->printing.asked.size(), 2);
    QCOMPARE(m_session->prompts.seen.size(), 0);
}

void Gstr1ReportTest::pdfIsWrittenWhole()
{
    bookSeptember();
    showPage();
    const QString path = m_session->db.dir() + QStringLiteral("/gstr1 sept.pdf");
    // Two answers are queued, one for the format box and one for the save dialog. The click runs
    // the whole export before it returns, so they can't be added afterwards.
    m_session->prompts.dialogs << choose(QStringLiteral("PDF"));
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);

    QCOMPARE(m_session->prompts.count(Prompts::Kind::Dialog), 1);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GSTR-1"));
    QCOMPARE(m_session->prompts.seen[1].kind, Prompts::Kind::SaveFile);
    QCOMPARE(m_session->prompts.seen[1].title, QStringLiteral("Save GSTR-1 PDF"));
    // For a save dialog, the recorded directory holds the proposed file name; the month is padded
    // to two digits.
    QCOMPARE(m_session->prompts.seen[1].directory, QStringLiteral("OrviQ_GSTR1_2026_09.pdf"));
    // A PDF begins with this mark, so a file that is empty or holds plain HTML fails.
    QVERIFY(readFileBytes(path).startsWith("%PDF"));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("GSTR-1 PDF successfully created:\n\n") + path);
}

void Gstr1ReportTest::pdfToAnUnwritablePlaceFails()
{
    bookSeptember();
    showPage();
    // The folder doesn't exist, so the file can't be opened for writing. Both formats must then
    // report an error and never a success; each has its own box title.
    const QString path = m_session->db.dir() + QStringLiteral("/no such folder/x.pdf");
    m_session->prompts.dialogs << choose(QStringLiteral("PDF"));
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("PDF Export"));
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);

    m_session->prompts.dialogs << choose(QStringLiteral("Excel"));
    m_session->prompts.paths << m_session->db.dir() + QStringLiteral("/no such folder/x.xls");
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export Error"));
    QVERIFY(m_session->prompts.last().text.startsWith("Could not create the Excel file.\n\n"));
    QCOMPARE(m_session->prompts.count(Prompts::Kind::Information), 0);
}

void Gstr1ReportTest::excelUsesTheNameAsTyped()
{
    bookSeptember();
    showPage();
    // The typed name has no extension. Reading the file back from exactly this path shows that
    // ".xls" wasn't added to it.
    const QString path = m_session->db.dir() + QStringLiteral("/gstr1_sept");
    m_session->prompts.dialogs << choose(QStringLiteral("Excel"));
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen[1].title, QStringLiteral("Save GSTR-1 Excel File"));
    QCOMPARE(m_session->prompts.seen[1].directory, QStringLiteral("OrviQ_GSTR1_2026_09.xls"));
    const QByteArray bytes = readFileBytes(path);
    QVERIFY(bytes.startsWith("<!DOCTYPE html>")); // no byte-order mark
    const QString html = QString::fromUtf8(bytes);
    QVERIFY(html.contains("<h2>Sharma &quot;Best&quot; &amp; Sons</h2>"));
    // Labels are text cells, the totals' figures stay numbers.
    QVERIFY(html.contains("<td class='b' style='mso-number-format:\"\\@\"' sdnum='1033;0;@'>Total GST</td>"
                          "<td class='r b'>\u20B9 216.00</td>"));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Excel Export"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("GSTR-1 Excel file successfully created:\n\n") + path);
}

// Each of the three ways out must end the export without a further message, so the count of
// recorded prompts is checked after each.
void Gstr1ReportTest::formatBoxCancelWritesNothing()
{
    bookSeptember();
    showPage();
    m_session->prompts.dialogs << choose(QStringLiteral("Cancel"));
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen.size(), 1);
    // Closed without a button.
    m_session->prompts.dialogs << [](QDialog *) { return int(QDialog::Rejected); };
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen.size(), 2);
    // Save dialog cancelled.
    m_session->prompts.dialogs << choose(QStringLiteral("PDF"));
    // With no path queued, the save dialog comes back empty. This export adds two prompts, the
    // format box and the save dialog, so the count goes from 2 to 4.
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen.size(), 4);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::SaveFile);
}

void Gstr1ReportTest::emptyRegisterRefusesOutputs()
{
    showPage();
    // Drops the "no sales" message of the first show, so the counts below start at zero.
    m_session->prompts.clear();
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen.size(), 1);
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Empty Report"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("There is no GSTR-1 data to export."));

    // Reached with an empty table although the button is disabled.
    auto *print = find<QPushButton>("btnPrintReport");
    print->setEnabled(true);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Print GSTR-1"));
    QCOMPARE(m_session->prompts.last().text,
             QStringLiteral("Pehle selected month/year ka GSTR-1 report generate karo."));
    // The refusal comes before the print dialog is opened, not after it.
    QCOMPARE(m_session->printing.asked.size(), 0);
}

void Gstr1ReportTest::documentsEscapeAndShowCardTexts()
{
    // The sheet holds finished texts, as the page's table and cards show them: the builders are
    // given strings to place, not amounts to add up.
    Gstr1Sheet sheet;
    sheet.headers = QStringList{"Date", "Invoice No", "Party Name", "GSTIN",
                                "Taxable Value (\u20B9)", "Tax Amount (\u20B9)", "Invoice Value (\u20B9)"};
    sheet.rows = {{"2026-09-02", "INV-1", "A & B <\"C\">", "URD", "100.00", "18.00", "118.00"}};
    sheet.invoiceCount = "1";
    sheet.taxableTotal = "\u20B9 100.00";
    sheet.taxTotal = "\u20B9 18.00";
    sheet.invoiceTotal = "\u20B9 118.00";
    sheet.monthText = "September";
    sheet.yearText = "2026";
    sheet.month = 9;
    CompanyHeader header;
    header.companyName = "Sharma \"Best\" & Sons";
    header.gstin = "27AAAAA0000A1Z5";

    const QString escapedParty = QStringLiteral("<td>A &amp; B &lt;&quot;C&quot;&gt;</td>");
    // The three layouts differ, but must agree on the escaping, on the total that closes the
    // table, and on leaving out company details that are empty.
    for (const QString &html : {gstr1PrintHtml(sheet, header), gstr1PdfHtml(sheet, header),
                                gstr1ExcelHtml(sheet, header)}) {
        QVERIFY(html.contains(escapedParty));
        QVERIFY(html.contains("Sharma &quot;Best&quot; &amp; Sons"));
        QVERIFY(html.contains("\u20B9 118.00</td></tr>"));
        // cells bare, totals with the sign
        QVERIFY(html.contains(QStringLiteral("<td class='r'") + kSheetNumber + QStringLiteral(">118.00</td>")));
        // With no address, phone or e-mail only the GSTIN part.
        QVERIFY(!html.contains("Address:"));
        QVERIFY(!html.contains("Phone:"));
    }
    const QString print = gstr1PrintHtml(sheet, header);
    // The layouts set the GSTIN differently: the printout has the label in bold, the PDF the
    // number.
    QVERIFY(print.contains("<div class='companyInfo'><b>GSTIN:</b> 27AAAAA0000A1Z5</div>"));
    QVERIFY(print.contains("<tr><td class='total'>Invoices</td><td class='r total'>1</td></tr>"));
    const QString pdf = gstr1PdfHtml(sheet, header);
    QVERIFY(pdf.contains("<div class='companyInfo'>GSTIN: <b>27AAAAA0000A1Z5</b></div>"));
    QVERIFY(pdf.contains("<tr><td class='r total'>Invoices</td><td class='r total' width='18%'>1</td></tr>"));
    // The printout carries this footer, as the print test checks; the PDF doesn't.
    QVERIFY(!pdf.contains("Generated by"));

    // Once filled, each detail is joined on with its own separator, in the order address, phone,
    // e-mail after the GSTIN.
    header.address = "Shop 4";
    header.phone = "98765";
    header.email = "a@b.in";
    QVERIFY(gstr1PrintHtml(sheet, header)
                .contains("27AAAAA0000A1Z5 &nbsp;|&nbsp; Address: Shop 4 &nbsp;|&nbsp; Phone: "
                          "98765 &nbsp;|&nbsp; Email: a@b.in</div>"));
    QVERIFY(gstr1ExcelHtml(sheet, header)
                .contains(" &nbsp;|&nbsp; <b>Address:</b> Shop 4 &nbsp;|&nbsp; <b>Phone:</b> 98765"));
}

void Gstr1ReportTest::proposedNames()
{
    // The year goes in as text and the month as a number padded to two digits, so the files of one
    // year sort by month.
    QCOMPARE(gstr1FileBase("2026", 1), QStringLiteral("OrviQ_GSTR1_2026_01"));
    QCOMPARE(gstr1FileBase("2026", 12), QStringLiteral("OrviQ_GSTR1_2026_12"));
}

// The page is made of widgets, so this test needs the main function that creates a full
// QApplication.
QTEST_MAIN(Gstr1ReportTest)
#include "tst_gstr1report.moc"
