/*
 * Runs the GST compliance page in a session with a database, a set clock and recorded prompts, and
 * checks what a user reads or exports: the breakdown table, the cards, the status line and the
 * CSV. Tests book sales with addSale and their tax with addTaxLine, show the page through showPage
 * and read its widgets back by object name. The page takes its figures when it is shown or
 * recalculated, so data booked later needs one of these to appear. Answers to the file dialog are
 * queued in the session before the click.
 */
#include "core/clock.h"
#include "gst/gstcompliance.h"
#include "returnsfixture.h"
#include "sales/salesposting.h"
#include "support/pagesession.h"
#include "support/testsupport.h"
#include "support/viewcells.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace SalesFixture;

namespace {

// The invoice number is the one link between this line and its sale. The quantity is 1, so the
// total is bound twice, as the rate and as the amount.
void addTaxLine(const QString &number, double total, double taxable, double gst, double rate,
                const QString &type = QStringLiteral("Exclusive"))
{
    insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, category, "
                             "hsn, qty, rate, total_amount, taxable_amount, gst_amount, gst_rate, "
                             "tax_type) VALUES (?, 'Item', 'General', '1234', 1, ?, ?, ?, ?, ?, ?)"),
              {number, total, total, taxable, gst, rate, type});
}

} // namespace

class GstComplianceTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after each test function, and again for each data row,
    // so every case starts with its own session and page.
    void init();
    void cleanup();

    void currentMonthBreakdown();
    void statusTexts_data();
    void statusTexts();
    void businessGstinCard();
    void pointerButtonsOnlyTell();
    void recalculateAfterAFailureTellsNoSuccess();
    void periodCardChangesOnlyOnShow();
    void pageReadsNothingUntilShown();

    void csvOfWhatIsShown();
    void csvGstinStaysOneCell_data();
    void csvGstinStaysOneCell();
    void csvToAnUnwritablePlaceFails();

private:
    template<typename T>
    T *find(const char *name) const { return findNamed<T>(m_page, name); }
    // A metric card's value by the card's object name.
    QString metric(const char *card) const
    {
        // A missing card or label gives an empty text, so the comparison fails instead of a null
        // pointer being read.
        const QWidget *frame = find<QWidget>(card);
        const auto *value = frame ? frame->findChild<QLabel *>(QStringLiteral("metricValue")) : nullptr;
        return value ? value->text() : QString();
    }
    // The two info cards' values: GSTIN, then period.
    QStringList infoValues() const
    {
        QStringList out;
        // The values come in the order of the widgets within the page, and the tests rely on it:
        // index 0 is the GSTIN, index 1 the period.
        for (const QLabel *l : m_page->findChildren<QLabel *>(QStringLiteral("infoValue")))
            out << l->text();
        return out;
    }
    QStringList row(int r) const;
    QString status() const { return find<QLabel>("lblStatus")->text(); }
    void showPage();
    void setCompanyGstin(const QString &gstin);
    // September 2026 for three parties; returns nothing, checks in place.
    void bookSeptember();

    std::unique_ptr<PageSession> m_session;
    // Has no parent, so cleanup deletes it.
    gstcompliance *m_page = nullptr;
};

void GstComplianceTest::init()
{
    // This moment makes September 2026 the current month, to which the booked dates, the period
    // card and the proposed export name refer.
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 20), QTime(11, 0)));
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    setCompanyGstin(QStringLiteral("27AAAAA0000A1Z5"));
}

void GstComplianceTest::cleanup()
{
    // The page goes while the session it works in still exists. Clearing the pointer makes the
    // next showPage build a new page instead of using a deleted one.
    delete m_page;
    m_page = nullptr;
    m_session.reset();
}

// Builds the page at the first call and keeps it afterwards, so hide() followed by showPage() is a
// second show of the same page.
void GstComplianceTest::showPage()
{
    if (!m_page)
        m_page = new gstcompliance;
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

// An UPDATE that matches no row still succeeds, so the profile is written before its GSTIN is set.
// A QVERIFY that fails in a helper leaves the helper alone: the test is marked as failed, but its
// next lines still run.
void GstComplianceTest::setCompanyGstin(const QString &gstin)
{
    QVERIFY(ReturnsFixture::setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    QVERIFY(m_session->db.exec("UPDATE company_profile SET gstin = ? WHERE id = 1", {gstin}));
}

QStringList GstComplianceTest::row(int r) const
{
    return viewRowTexts(find<QTableWidget>("tableBreakdown"), r);
}

void GstComplianceTest::bookSeptember()
{
    // Lower case and dashes must not matter: the leading 27 matches the company's, so the sale is
    // local. The next customer's 29 makes a sale inter-state, and the walk-in without a GSTIN
    // counts as local.
    const int local = addCustomer(QStringLiteral("Local"), {}, 0.0, QStringLiteral("27bbbbb-1111-b1z5"));
    const int other = addCustomer(QStringLiteral("Other State"), {}, 0.0, QStringLiteral("29CCCCC2222C1Z5"));
    const int walkIn = addCustomer(QStringLiteral("Walk-in"));
    // Saved tax, same state.
    QVERIFY(addSale("INV-2026-0001", local, 1180, "2026-09-01") > 0);
    // The tax splits into 90 CGST and 90 SGST. The walk-in's 18 adds 9 to each, which gives the
    // 99.00 expected in both columns.
    addTaxLine("INV-2026-0001", 1180, 1000, 180, 18);
    // No saved tax: 700 at 12 % on top exceeds the gross of 700 and is
    // scaled to it: 625.00 + 75.00. Inter-state.
    QVERIFY(addSale("INV-2026-0002", other, 700, "2026-09-30") > 0);
    // 12 % of 700 is 84, together 784. Scaled back, 700 * 700 / 784 = 625 and 84 * 700 / 784 = 75,
    // all of it IGST.
    addTaxLine("INV-2026-0002", 700, 700, 0, 12);
    // Unregistered: same state.
    QVERIFY(addSale("INV-2026-0003", walkIn, 118, "2026-09-15") > 0);
    addTaxLine("INV-2026-0003", 118, 100, 18, 18);
    // Not counted: a memo, the first day of the next month, the last of the previous.
    QVERIFY(addSale("MEMO-2026-0004", walkIn, 500, "2026-09-10") > 0);
    QVERIFY(addSale("INV-2026-0005", local, 1180, "2026-10-01") > 0);
    addTaxLine("INV-2026-0005", 1180, 1000, 180, 18);
    QVERIFY(addSale("INV-2026-0006", local, 1180, "2026-08-31") > 0);
    addTaxLine("INV-2026-0006", 1180, 1000, 180, 18);
}

void GstComplianceTest::currentMonthBreakdown()
{
    bookSeptember();
    showPage();
    QCOMPARE(find<QTableWidget>("tableBreakdown")->rowCount(), 4);
    // The taxable value is 1000 + 625 + 100 = 1725, and the tax 99 + 99 + 75 = 273.
    QCOMPARE(row(0), (QStringList{"Output Tax - Current Month Sales", "1725.00", "99.00", "99.00", "75.00", "273.00"}));
    // The row of a single head shows its amount in its own column and in the total, and leaves the
    // taxable value at zero.
    QCOMPARE(row(1), (QStringList{"CGST", "0.00", "99.00", "0.00", "0.00", "99.00"}));
    QCOMPARE(row(2), (QStringList{"SGST", "0.00", "0.00", "99.00", "0.00", "99.00"}));
    QCOMPARE(row(3), (QStringList{"IGST", "0.00", "0.00", "0.00", "75.00", "75.00"}));
    QVERIFY(find<QTableWidget>("tableBreakdown")->item(0, 0)->font().bold());
    QVERIFY(!find<QTableWidget>("tableBreakdown")->item(1, 0)->font().bold());
    QCOMPARE(find<QTableWidget>("tableBreakdown")->item(3, 5)->foreground().color(), QColor("#dc2626"));

    QCOMPARE(metric("metricInvoice"), QStringLiteral("3"));
    QCOMPARE(metric("metricLocal"), QStringLiteral("2"));
    QCOMPARE(metric("metricInter"), QStringLiteral("1"));
    QCOMPARE(metric("metricTaxable"), QStringLiteral("\u20B9 1725.00"));
    // Equals the gross of the counted invoices, 1180 + 700 + 118 = 1998, and also 1725 + 273.
    QCOMPARE(metric("metricGross"), QStringLiteral("\u20B9 1998.00"));
    QCOMPARE(metric("metricTax"), QStringLiteral("\u20B9 273.00"));
    QCOMPARE(status(), QStringLiteral("3 invoices \u2022 Output GST \u20B9 273.00 \u2022 Local 2 \u2022 Inter-state 1"));
}

void GstComplianceTest::statusTexts_data()
{
    QTest::addColumn<int>("invoices");
    // The tax of one invoice, while the status shows the sum: two invoices of 18 give 36.00.
    QTest::addColumn<double>("gst");
    QTest::addColumn<QString>("status");
    QTest::newRow("one invoice") << 1 << 18.0
                                 << "1 invoice \u2022 Output GST \u20B9 18.00 \u2022 Local 1 \u2022 Inter-state 0";
    QTest::newRow("several invoices") << 2 << 18.0
                                      << "2 invoices \u2022 Output GST \u20B9 36.00 \u2022 Local 2 \u2022 Inter-state 0";
    // Invoices without any tax are told apart from no invoices at all, and the text gives a hint
    // in place of the totals.
    QTest::newRow("invoices without tax")
        << 2 << 0.0
        << "2 invoices loaded, but saved GST amount is zero. Check GST rate/tax type in GST Sales Entry.";
    QTest::newRow("none") << 0 << 0.0 << "No GST invoices found for September 2026.";
}

void GstComplianceTest::statusTexts()
{
    QFETCH(int, invoices);
    QFETCH(double, gst);
    QFETCH(QString, status);
    for (int i = 1; i <= invoices; ++i) {
        // Pads the counter to four digits, so 1 gives INV-2026-0001.
        const QString number = QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(addSale(number, 0, 118, "2026-09-05") > 0);
        // With tax, 100 + 18 makes up the gross of 118. Without it, the whole 118 is taxable at
        // rate 0.
        addTaxLine(number, 118, gst > 0 ? 100 : 118, gst, gst > 0 ? 18 : 0);
    }
    showPage();
    // The fetched variable hides the method of the same name, hence this->.
    QCOMPARE(this->status(), status);
    QVERIFY(find<QLabel>("lblStatus")->styleSheet().contains("#2563eb"));
}

void GstComplianceTest::businessGstinCard()
{
    showPage();
    QCOMPARE(infoValues(), (QStringList{"27AAAAA0000A1Z5", "Tax Period: September 2026"}));
    // The GSTIN is changed while the page is hidden, so the card must read it again at the next
    // show.
    m_page->hide();
    setCompanyGstin(QString());
    showPage();
    QCOMPARE(infoValues().value(0), QStringLiteral("GSTIN not configured in Company Profile"));
}

void GstComplianceTest::pointerButtonsOnlyTell()
{
    bookSeptember();
    showPage();
    const QString before = status();
    const struct
    {
        const char *button;
        const char *title;
    } cases[] = {{"btnInvoice", "GST Invoice"}, {"btnSummary", "GSTR-1 Summary"}, {"btnEwayBill", "E-Way Bill"}};
    for (const auto &c : cases) {
        // Cleared for each button, so the count of one below belongs to this click.
        m_session->prompts.clear();
        QTest::mouseClick(find<QPushButton>(c.button), Qt::LeftButton);
        QCOMPARE(m_session->prompts.seen.size(), 1);
        QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Information);
        QCOMPARE(m_session->prompts.last().title, QString::fromUtf8(c.title));
    }
    QCOMPARE(status(), before);
}

void GstComplianceTest::recalculateAfterAFailureTellsNoSuccess()
{
    bookSeptember();
    showPage();
    // The success message is seen once with the database open, so that its absence after the close
    // means something.
    QTest::mouseClick(find<QPushButton>("btnCalculate"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen.size(), 1);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("GST Recalculated"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("Current month GST compliance data successfully recalculated."));

    m_session->prompts.clear();
    m_session->db.close();
    QTest::mouseClick(find<QPushButton>("btnCalculate"), Qt::LeftButton);
    QCOMPARE(status(), QStringLiteral("Database connection is not available."));
    QVERIFY(find<QLabel>("lblStatus")->styleSheet().contains("#dc2626"));
    QCOMPARE(m_session->prompts.seen.size(), 0);
    // Figures of the successful run must not stay beside the error: the rows go and the amounts
    // return to zero.
    QCOMPARE(find<QTableWidget>("tableBreakdown")->rowCount(), 0);
    QCOMPARE(metric("metricTax"), QStringLiteral("\u20B9 0.00"));
}

void GstComplianceTest::periodCardChangesOnlyOnShow()
{
    showPage();
    QCOMPARE(infoValues().value(1), QStringLiteral("Tax Period: September 2026"));
    // The month turns while the page stays open. The button then counts October's one sale, but
    // the card keeps September until the page is hidden and shown again.
    Clock::setNow(QDateTime(QDate(2026, 10, 2), QTime(9, 0)));
    QVERIFY(addSale("INV-2026-0001", 0, 118, "2026-10-01") > 0);
    addTaxLine("INV-2026-0001", 118, 100, 18, 18);
    QTest::mouseClick(find<QPushButton>("btnCalculate"), Qt::LeftButton);
    QCOMPARE(metric("metricInvoice"), QStringLiteral("1")); // October's figures
    QCOMPARE(infoValues().value(1), QStringLiteral("Tax Period: September 2026"));
    m_page->hide();
    showPage();
    QCOMPARE(infoValues().value(1), QStringLiteral("Tax Period: October 2026"));
}

// The main window builds every page at start-up: the month is computed when
// the page is shown, and again at every later show.
void GstComplianceTest::pageReadsNothingUntilShown()
{
    bookSeptember();
    // Created here without showPage and after the sales are booked, so the empty table and the
    // zero show that construction alone computes nothing.
    m_page = new gstcompliance;
    QCOMPARE(find<QTableWidget>("tableBreakdown")->rowCount(), 0);
    QCOMPARE(metric("metricInvoice"), QStringLiteral("0"));
    QCOMPARE(status(), QStringLiteral("Ready"));
    QCOMPARE(infoValues().value(1), QStringLiteral("Tax Period: September 2026"));

    showPage();
    QCOMPARE(find<QTableWidget>("tableBreakdown")->rowCount(), 4);
    QCOMPARE(metric("metricInvoice"), QStringLiteral("3"));

    m_page->hide();
    QVERIFY(addSale("INV-2026-0007", 0, 118, "2026-09-16") > 0);
    addTaxLine("INV-2026-0007", 118, 100, 18, 18);
    showPage();
    // The sale booked while the page was hidden is picked up by the next show: 3 + 1 = 4.
    QCOMPARE(metric("metricInvoice"), QStringLiteral("4"));
}

void GstComplianceTest::csvOfWhatIsShown()
{
    bookSeptember();
    showPage();
    const QString path = m_session->db.dir() + QStringLiteral("/compliance");
    // Must be queued before the click, because the export asks for its path while the click is
    // handled.
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.seen[0].title, QStringLiteral("Export GST Compliance"));
    // The proposed name carries the current month, but the file is read back below from exactly
    // the answered path, with no extension added.
    QCOMPARE(m_session->prompts.seen[0].directory, QDir::homePath() + QStringLiteral("/OrviQ_GST_Compliance_2026_09.csv"));
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Export Successful"));
    const QByteArray bytes = readFileBytes(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "Orvi-Q GST Compliance Report\n")); // as every CSV starts
    // Drops the three bytes of the byte order mark, which would otherwise stick to the first line.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
    QCOMPARE(lines.mid(0, 6),
             (QStringList{"Orvi-Q GST Compliance Report", "Tax Period,September 2026", "Company GSTIN,27AAAAA0000A1Z5",
                          "", "Tax Head,Taxable Value,CGST,SGST,IGST,Total Tax",
                          "\"Output Tax - Current Month Sales\",\"1725.00\",\"99.00\",\"99.00\",\"75.00\",\"273.00\""}));
    QCOMPARE(lines.size(), 10); // four table lines and the last line end
}

void GstComplianceTest::csvGstinStaysOneCell_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("line");
    // The export writes the GSTIN in capitals. A plain one stays bare, one with a comma is put in
    // quotes, and a quote inside is also doubled.
    QTest::newRow("a GSTIN as written") << "27aaaaa0000a1z5" << "Company GSTIN,27AAAAA0000A1Z5";
    QTest::newRow("a comma in it") << "27AAAAA0000A1Z5,EXTRA" << "Company GSTIN,\"27AAAAA0000A1Z5,EXTRA\"";
    QTest::newRow("a quote in it") << "27AA\"A" << "Company GSTIN,\"27AA\"\"A\"";
}

// A GSTIN stored with what would split the line (another program's, or
// typed so) stays one cell of the line.
void GstComplianceTest::csvGstinStaysOneCell()
{
    QFETCH(QString, gstin);
    QFETCH(QString, line);
    bookSeptember();
    setCompanyGstin(gstin);
    showPage();
    const QString path = m_session->db.dir() + QStringLiteral("/compliance");
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Export Successful"));
    const QStringList lines = QString::fromUtf8(readFileBytes(path).mid(3)).split(QLatin1Char('\n'));
    // Index 2 is the line after the title and the period. It is compared whole, so a value cut in
    // two would show.
    QCOMPARE(lines.value(2), line);
}

void GstComplianceTest::csvToAnUnwritablePlaceFails()
{
    showPage();
    // The folder does not exist, so the file cannot be created there.
    const QString path = m_session->db.dir() + QStringLiteral("/no such folder/x.csv");
    m_session->prompts.paths << path;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_session->prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_session->prompts.last().title, QStringLiteral("Export Failed"));
    QCOMPARE(m_session->prompts.last().text, QStringLiteral("CSV export nahi ho saka."));

    // A failed computation leaves only the five header lines.
    m_session->db.close();
    // This run fails and empties the table, but the export still works. It writes the title,
    // period, GSTIN, blank line and column heads, hence five line ends.
    QTest::mouseClick(find<QPushButton>("btnCalculate"), Qt::LeftButton);
    const QString written = m_session->db.dir() + QStringLiteral("/empty.csv");
    m_session->prompts.paths << written;
    QTest::mouseClick(find<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(QString::fromUtf8(readFileBytes(written)).count(QLatin1Char('\n')), 5);
}

QTEST_MAIN(GstComplianceTest)
#include "tst_gstcompliance.moc"
