/*
 * Runs stored sales through the invoice code from end to end and checks what comes out:
 * loadInvoiceDocument turns a ledger row and its item rows into an InvoiceDocumentData,
 * invoiceDocumentHtml turns that into a page, and generateInvoicePdf writes a file. Sales are
 * either posted through postGstSale or inserted straight into the tables, the second way giving
 * amounts and older table layouts that a normal posting would not. The helpers at the top read
 * figures back out of the HTML and the PDF, so that printed text is compared and not just numbers
 * in memory. Each test starts with a new database, a temporary directory of its own and a stopped
 * clock, which makes document numbers, paths and file names predictable.
 */
#include "core/clock.h"
#include "app/companyprofilesave.h"
#include "sales/gstsaleposting.h"
#include "sales/invoicedocument.h"
#include "sales/salesposting.h"
#include "books/money.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace SalesFixture;

namespace {

// The text of the first cell after the cell that holds label.
QString cellAfter(const QString &html, const QString &label)
{
    // The brackets on both sides make the label match a whole text node and not part of a longer
    // one. A label may itself end in a tag: "GST Included</b>" matches because the next character
    // opens the closing cell tag.
    const int at = html.indexOf(QLatin1Char('>') + label + QLatin1Char('<'));
    // The marker differs from the empty string that an empty cell gives, so a failed comparison
    // shows which of the two happened.
    if (at < 0)
        return QStringLiteral("<label missing>");
    // The optional bold tag lets plain and bold amounts read alike. The capture stops at the next
    // tag.
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(?:<b>)?([^<]*)"));
    // The offset steps over the label and its two brackets, so the search begins inside the
    // label's own closing tag and the next opening cell is the one wanted.
    const QRegularExpressionMatch m = cell.match(html, at + label.size() + 2);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The texts of the n cells that follow the cell holding label.
QStringList cellsAfter(const QString &html, const QString &label, int n)
{
    // The list may come back shorter than n, or empty when the label is missing. Callers compare
    // it with a full list, so a short result fails on its length.
    QStringList out;
    int at = html.indexOf(QLatin1Char('>') + label + QStringLiteral("</td>"));
    if (at < 0)
        return out;
    // Six is the opening bracket plus the five characters of the closing cell tag.
    at += label.size() + 6;
    // Unlike the pattern in cellAfter, this one takes only cells of plain text; a cell with markup
    // inside is passed over and not counted.
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>([^<]*)</td>"));
    QRegularExpressionMatchIterator it = cell.globalMatch(html, at);
    while (out.size() < n && it.hasNext())
        out << it.next().captured(1);
    return out;
}

int countOf(const QString &html, const QString &text)
{
    return html.count(text);
}

// The text of a PDF as poppler reads it back, its blanks made single.
QString pdfText(const QString &path)
{
    // Needs the pdftotext program on the search path. The dash sends the text to standard output,
    // so no second file appears in the test's directory.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // A program that cannot be started also ends up here, because waitForFinished returns false
    // for it. The marker text then shows up in the failure message of the calling test.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    // Joining all blanks and line breaks lets a label and its amount be searched as one string,
    // such as "Grand Total 135.02", however the layout spaced them.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// QtTest calls init before and cleanup after each test function, and again for each data row, so
// rows cannot see each other's sales. A slot ending in _data fills the table that the slot of the
// same name fetches from.
class InvoiceDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void knownSale();
    void placeholdersInStoredTextsStayAsTyped();
    void taxSplit_data();
    void taxSplit();
    void totalsFollowTheLedger_data();
    void totalsFollowTheLedger();
    void olderLinesTakeTheProductRate_data();
    void olderLinesTakeTheProductRate();
    void memoLinesNeverBorrowTax();
    void storedTaxStandsWhenTheProductChanges_data();
    void storedTaxStandsWhenTheProductChanges();
    void saleWithoutLines();
    void displayRules();
    void failures();
    void storedAmountsByTheOneRule_data();
    void storedAmountsByTheOneRule();

    void pdfIsWritten();
    void pdfNeverWritesThroughALink();
    void pdfPathIsSafe();

private:
    // Returns the sales_ledgers id of a credit sale of two pieces at 59.00, which is 118.00 with
    // 18 % tax inside.
    int postedSale();
    // Owned by the fixture and valid only between init and cleanup. A test may close the
    // connection, but must leave the deletion to cleanup.
    TestDatabase *m_db = nullptr;
    QTemporaryDir *m_tmp = nullptr;
    // The value TMPDIR had before init replaced it; cleanup puts it back.
    QByteArray m_oldTmp;
};

// The temporary directory is created before TMPDIR is changed, so it lies in the system's usual
// place, and from then on temporary paths resolve inside it.
void InvoiceDocumentTest::init()
{
    m_db = new TestDatabase;
    // Invoice PDFs go under the temporary directory: one of the test's own.
    m_tmp = new QTemporaryDir;
    m_oldTmp = qgetenv("TMPDIR");
    // Has to happen before a test asks for the invoice folder, since pdfPathIsSafe expects that
    // folder directly below this directory.
    qputenv("TMPDIR", m_tmp->path().toLocal8Bit());
    // The stopped time appears in PDF names as 20260409_153012. It is later than the invoice dates
    // used here, so a mix-up of the two dates would show.
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(15, 30, 12)));
}

void InvoiceDocumentTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
    // TMPDIR is put back before the directory goes, so it does not point at a removed path in
    // between.
    qputenv("TMPDIR", m_oldTmp);
    // Deleting the object also removes the directory and whatever PDFs and links the test left in
    // it.
    delete m_tmp;
    m_tmp = nullptr;
    Clock::reset();
}

// Goes through the same posting call as a real sale, so the item row carries the tax figures that
// posting stores. A refused posting is only logged here; the returned id is what tells the caller,
// and knownSale checks that it is above zero.
int InvoiceDocumentTest::postedSale()
{
    // The name and the address hold an ampersand, angle brackets and quotes, which knownSale looks
    // for in escaped form.
    const int customer = addCustomer(QStringLiteral("A & B <Co>"), QStringLiteral("98765 43210"),
                                     0.0, QStringLiteral("27ABCDE1234F1Z5"),
                                     QStringLiteral("12 \"Main\" Road"));
    const int product = addProduct(Product());
    GstSaleRequest r;
    // The number is drawn and not typed in. In a new database the first one is INV-2026-0001,
    // which knownSale relies on.
    r.invoiceNo = drawSalesDocumentNumber(QStringLiteral("INV-")).number;
    r.customerId = customer;
    r.productId = product;
    r.quantityText = QStringLiteral("2");
    r.rateText = QStringLiteral("59.00");
    r.invoiceDate = QDate(2026, 4, 5);
    r.paymentMode = QStringLiteral("Credit (Udhaar)");
    r.slabText = QStringLiteral("GST 18%");
    r.businessType = kBusinessType;
    const GstSaleResult saved = postGstSale(r);
    if (!saved.ok())
        qWarning() << saved.text;
    return m_db->scalar("SELECT id FROM sales_ledgers WHERE invoice_no = ?", {r.invoiceNo}).toInt();
}

// One ordinary sale checked in full. Two pieces at 59.00 give 118.00; with 18 % inside, the
// taxable part is 118 / 1.18 = 100.00, the tax 18.00, and each half of it 9.00.
void InvoiceDocumentTest::knownSale()
{
    // The profile tables must exist before the row is inserted. Other tests leave this out and get
    // the default company texts.
    ensureCompanyProfileTables();
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, company_name, owner_name, gstin, phone, "
                       "email, address) VALUES (1, 'R&K <Traders>', 'Ravi', '27AAAAA0000A1Z5', "
                       "'022-555', 'rk@example.in', 'Shop 4, Market')"));
    const int id = postedSale();
    QVERIFY(id > 0);

    InvoiceDocumentData d;
    // Starts with old text to prove that a successful load clears the message.
    QString error = QStringLiteral("stale");
    QVERIFY(loadInvoiceDocument(id, &d, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(d.lines.size(), 1);
    QCOMPARE(d.subTotal, 100.0);
    // QCOMPARE allows doubles only a tiny relative difference, so the tax gets a wider tolerance
    // that is still far below one paisa.
    QVERIFY(qAbs(d.gstTotal - 18.0) < 1e-9);
    QCOMPARE(d.cgst, 9.0);
    QCOMPARE(d.sgst, 9.0);
    QCOMPARE(d.grandTotal, 118.0);

    const QString html = invoiceDocumentHtml(d);
    QVERIFY(html.contains(QStringLiteral("TAX INVOICE")));
    // The stored date 2026-04-05 is printed with the day first, and it is the invoice date, not
    // the stopped clock's 9 April.
    QVERIFY(html.contains(QStringLiteral("INVOICE NO: INV-2026-0001<br>DATE: 05-04-2026")));
    // Heading and signature line, escaped.
    QCOMPARE(countOf(html, QStringLiteral("R&amp;K &lt;Traders&gt;")), 2);
    QVERIFY(!html.contains(QStringLiteral("<Traders>")));
    QVERIFY(html.contains(QStringLiteral("Shop 4, Market<br>GSTIN: 27AAAAA0000A1Z5 | PAN NO: N/A"
                                         "<br>Email: rk@example.in | Phone: 022-555")));
    QVERIFY(html.contains(QStringLiteral("PARTY'S NAME: <b>A &amp; B &lt;Co&gt;</b>")));
    QVERIFY(html.contains(QStringLiteral("ADDRESS: 12 &quot;Main&quot; Road")));
    QVERIFY(html.contains(QStringLiteral("EMAIL: N/A | PHONE: 98765 43210")));
    QVERIFY(html.contains(QStringLiteral("GSTIN: 27ABCDE1234F1Z5")));
    QVERIFY(html.contains(QStringLiteral("Payment Mode: Credit (Udhaar)")));

    // Rate and line total are printed with the tax inside, 2 x 59.00 = 118.00; the taxable 100.00
    // appears only in the totals.
    QCOMPARE(cellsAfter(html, QStringLiteral("Soap"), 4),
             QStringList({"3401", "2", "59.00", "118.00"}));
    // One line: two spacer rows keep the item area at three rows.
    QCOMPARE(countOf(html, QStringLiteral("<td height=\"18\"></td>")), 2);

    QCOMPARE(cellAfter(html, QStringLiteral("Total Taxable")), QStringLiteral("100.00"));
    QCOMPARE(cellAfter(html, QStringLiteral("Add : CGST")), QStringLiteral("9.00"));
    QCOMPARE(cellAfter(html, QStringLiteral("Add : SGST")), QStringLiteral("9.00"));
    QCOMPARE(cellAfter(html, QStringLiteral("GST Included</b>")), QStringLiteral("18.00"));
    QCOMPARE(cellAfter(html, QStringLiteral("Grand Total")), QStringLiteral("118.00"));
    // This text is not part of "CGST" or "SGST", so the check cannot trip over the two labels that
    // do belong on the page.
    QVERIFY(!html.contains(QStringLiteral("IGST")));
    QVERIFY(html.contains(QStringLiteral("<br>One Hundred Eighteen Rupees Only</td>")));
    // The printed labels, as the shop's customers read them.
    QVERIFY(html.contains(QString::fromUtf8("<b>Total Amount (₹ - In Words) : </b><br>")));
    QVERIFY(html.contains(QStringLiteral("<b>Bill To:</b>")));
    QVERIFY(html.contains(QStringLiteral("Payment Due Date: Immediate<br>Payment Mode: ")));
    QVERIFY(html.contains(QStringLiteral("<b>Terms &amp; Conditions</b>")));
    QVERIFY(html.contains(QStringLiteral("E. &amp; O.E.")));
    QVERIFY(html.contains(QStringLiteral("Authorised Signatory")));
    // A placeholder that was not filled in would still show its percent sign and name. Only the
    // beginnings of the names are listed, which covers longer names starting the same way.
    QVERIFY(!html.contains(QRegularExpression(QStringLiteral("%(COMP|CUST|INV|PAY|SUB|CGST|SGST|"
                                                             "TOTAL|GRAND|AMOUNT|ITEMS|DETAIL)"))));
}

// Stored texts may look like the template's placeholders. Filling placeholders one after another
// would find them again in values already put in: the address would then swallow the item rows and
// the grand total. The page has to be filled so that inserted text is not searched again.
void InvoiceDocumentTest::placeholdersInStoredTextsStayAsTyped()
{
    ensureCompanyProfileTables();
    QVERIFY(m_db->exec("INSERT INTO company_profile (id, company_name, address) VALUES "
                       "(1, 'Shop %CUST_NAME%', 'Lane %ITEMS_HTML% %GRAND_TOTAL%')"));
    const int customer = addCustomer(QStringLiteral("%COMP_NAME% & Sons"));
    const int id = addSale(QStringLiteral("INV-2026-0001"), customer, 50, QStringLiteral("2026-04-01"));
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("Pen %SUB_TOTAL%"), QStringLiteral("96"),
            1, 50, 50);
    InvoiceDocumentData d;
    // The error pointer is optional; null means the caller does not want the message.
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    const QString html = invoiceDocumentHtml(d);
    // Twice, because the company name stands in the heading and at the signature.
    QCOMPARE(countOf(html, QStringLiteral("Shop %CUST_NAME%")), 2);
    QVERIFY(html.contains(QStringLiteral("Lane %ITEMS_HTML% %GRAND_TOTAL%<br>")));
    QVERIFY(html.contains(QStringLiteral("<b>%COMP_NAME% &amp; Sons</b>")));
    QVERIFY(html.contains(QStringLiteral(">Pen %SUB_TOTAL%</td>")));
    // The item row is there once, not copied into the address.
    QCOMPARE(countOf(html, QStringLiteral("Pen ")), 1);
}

// The tax is halved in whole paise. CGST takes the rounded half and SGST the rest, so that the two
// add up to the tax again: 0.05 gives 0.03 and 0.02, where rounding both halves would give 0.06.
void InvoiceDocumentTest::taxSplit_data()
{
    QTest::addColumn<double>("gst");
    QTest::addColumn<double>("cgst");
    QTest::addColumn<double>("sgst");
    QTest::newRow("0.05") << 0.05 << 0.03 << 0.02;
    QTest::newRow("1.25") << 1.25 << 0.63 << 0.62;
    QTest::newRow("18.00") << 18.0 << 9.0 << 9.0;
    // Half of 180.01 is 90.005, which goes up to 90.01 and leaves 90.00.
    QTest::newRow("180.01") << 180.01 << 90.01 << 90.0;
}

void InvoiceDocumentTest::taxSplit()
{
    QFETCH(double, gst);
    QFETCH(double, cgst);
    QFETCH(double, sgst);
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    // The ledger total equals the line total, so no scaling to the ledger changes the tax before
    // it is split. Customer 0 means no customer.
    const int id = addSale(QStringLiteral("INV-2026-0001"), 0, 1000 + gst, QStringLiteral("2026-04-01"));
    // The stored rate is 0 although the tax amount is not, so the split can only come from
    // gst_amount. A tax worked out from the rate would be zero.
    QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, rate, "
                       "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) VALUES "
                       "('INV-2026-0001', 'Item', '1', 1, 1000, ?, 1000, ?, 0, 'Exclusive')",
                       {1000 + gst, gst}));
    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    // Compared as text with two decimals, since these doubles need not be bit for bit the same as
    // the literals.
    QCOMPARE(QString::number(d.cgst, 'f', 2), QString::number(cgst, 'f', 2));
    QCOMPARE(QString::number(d.sgst, 'f', 2), QString::number(sgst, 'f', 2));
    const QString html = invoiceDocumentHtml(d);
    QCOMPARE(cellAfter(html, QStringLiteral("Add : CGST")), QString::number(cgst, 'f', 2));
    QCOMPARE(cellAfter(html, QStringLiteral("Add : SGST")), QString::number(sgst, 'f', 2));
}

// The two lines add up to 1180.00, made of 1000.00 taxable and 180.00 tax. A ledger total of
// 1180.04 is close enough to leave them alone. With 1000.00 both parts shrink by 1000 / 1180: 1000
// becomes 847.46 and 180 becomes 152.54, which add up to 1000.00 again.
void InvoiceDocumentTest::totalsFollowTheLedger_data()
{
    QTest::addColumn<double>("ledger");
    QTest::addColumn<QString>("subTotal");
    QTest::addColumn<QString>("gst");
    QTest::newRow("within 0.05: kept") << 1180.04 << "1000.00" << "180.00";
    QTest::newRow("scaled to the ledger") << 1000.0 << "847.46" << "152.54";
}

void InvoiceDocumentTest::totalsFollowTheLedger()
{
    QFETCH(double, ledger);
    QFETCH(QString, subTotal);
    QFETCH(QString, gst);
    // Adds the tax columns that the insert below names.
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    const int id = addSale(QStringLiteral("INV-2026-0001"), 0, ledger, QStringLiteral("2026-04-01"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, "
                           "rate, total_amount, taxable_amount, gst_amount, gst_rate, tax_type) "
                           "VALUES ('INV-2026-0001', 'Item', '1', 1, 590, 590, 500, 90, 18, "
                           "'Inclusive')"));
    }
    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    QCOMPARE(QString::number(d.subTotal, 'f', 2), subTotal);
    QCOMPARE(QString::number(d.gstTotal, 'f', 2), gst);
    // The grand total is the ledger's in both rows, even at 1180.04, where taxable and tax still
    // add up to 1180.00.
    QCOMPARE(QString::number(d.grandTotal, 'f', 2), QString::number(ledger, 'f', 2));
}

// The line total is 118.00 and the product's rate 18 %. An inclusive price has the tax taken out,
// 118 / 1.18 = 100.00 and 18.00. An exclusive one has it worked out on top, 118 x 0.18 = 21.24.
void InvoiceDocumentTest::olderLinesTakeTheProductRate_data()
{
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("gst");
    QTest::newRow("inclusive") << "Inclusive" << "Active" << 100.0 << 18.0;
    // The tax type is compared without regard to case.
    QTest::newRow("inclusive in capitals") << "INCLUSIVE" << "Active" << 100.0 << 18.0;
    QTest::newRow("exclusive") << "Exclusive" << "Active" << 118.0 << 21.24;
    // Only the inclusive wording takes tax out of the price; a text that is not known is handled
    // like "Exclusive".
    QTest::newRow("any other text") << "Mixed" << "Active" << 118.0 << 21.24;
    // An inactive product lends no rate, so the whole line amount counts as taxable.
    QTest::newRow("inactive product: untaxed") << "Inclusive" << "Inactive" << 118.0 << 0.0;
}

// Checks the line and not the totals: in the exclusive rows 118.00 + 21.24 is 139.24, well off the
// ledger's 118.00, and the totals would be scaled down to it.
void InvoiceDocumentTest::olderLinesTakeTheProductRate()
{
    QFETCH(QString, taxType);
    QFETCH(QString, status);
    QFETCH(double, taxable);
    QFETCH(double, gst);
    // The core item table, without the four tax columns.
    Product p;
    p.taxType = taxType;
    p.status = status;
    addProduct(p);
    const int id = addSale(QStringLiteral("INV-2026-0001"), 0, 118, QStringLiteral("2026-04-01"));
    // The line holds no tax figures of its own, so the rate has to come from the product of the
    // same name.
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("Soap"), QStringLiteral("3401"), 2, 59, 118);
    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    QCOMPARE(d.lines.size(), 1);
    QCOMPARE(QString::number(d.lines.first().taxable, 'f', 2), QString::number(taxable, 'f', 2));
    QCOMPARE(QString::number(d.lines.first().gst, 'f', 2), QString::number(gst, 'f', 2));
}

// Looking up the rate by product name would put 18.00 of tax on a 118.00 memo that was sold
// without any. The line's own "Non-GST" mark has to win over the product.
void InvoiceDocumentTest::memoLinesNeverBorrowTax()
{
    // An active 18 % GST product shares its name with the memo's product.
    addProduct(Product());
    // With the tax columns present but given no values by addItem, a line looks like one whose tax
    // is unknown, which is the case where the product's rate would be borrowed.
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    const int memo = addSale(QStringLiteral("MEMO-2026-0002"), 0, 118, QStringLiteral("2026-04-01"));
    addItem(QStringLiteral("MEMO-2026-0002"), QStringLiteral("Soap"), QStringLiteral("Non-GST"), 2, 59, 118);
    // A line stored as non-GST under any number is untaxed as well.
    const int line = addSale(QStringLiteral("INV-2026-0003"), 0, 59, QStringLiteral("2026-04-01"));
    // Written in small letters and under an INV- number, so neither the exact spelling nor the
    // MEMO- prefix can be what decides here.
    addItem(QStringLiteral("INV-2026-0003"), QStringLiteral("Soap"), QStringLiteral("non-gst"), 1, 59, 59);

    for (const int id : {memo, line}) {
        InvoiceDocumentData d;
        QVERIFY(loadInvoiceDocument(id, &d, nullptr));
        QCOMPARE(d.gstTotal, 0.0);
        QCOMPARE(d.cgst, 0.0);
        QCOMPARE(d.sgst, 0.0);
        // Without tax the taxable amount is the whole bill.
        QCOMPARE(d.subTotal, d.grandTotal);
    }
}

void InvoiceDocumentTest::storedTaxStandsWhenTheProductChanges_data()
{
    QTest::addColumn<QString>("slab");
    QTest::addColumn<QString>("taxable");
    QTest::addColumn<QString>("gst");
    QTest::newRow("exempt line") << "Exempted (0%)" << "100.00" << "0.00";
    QTest::newRow("5 % line") << "GST 5%" << "100.00" << "5.00";
}

void InvoiceDocumentTest::storedTaxStandsWhenTheProductChanges()
{
    QFETCH(QString, slab);
    QFETCH(QString, taxable);
    QFETCH(QString, gst);
    Product p;
    p.taxType = QStringLiteral("Exclusive");
    // The product's rate comes from the same slab text that the request carries, so the two agree
    // when the sale is posted.
    p.gstRate = gstSlabRate(slab);
    p.salePrice = 100;
    const int product = addProduct(p);
    // An empty GSTIN and address: this customer matters only as the buyer.
    const int customer = addCustomer(QStringLiteral("Asha"), QStringLiteral("9876543210"), 0.0,
                                     QString(), QString());
    GstSaleRequest r;
    r.invoiceNo = drawSalesDocumentNumber(QStringLiteral("INV-")).number;
    r.customerId = customer;
    r.productId = product;
    r.quantityText = QStringLiteral("1");
    r.rateText = QStringLiteral("100");
    r.invoiceDate = QDate(2026, 4, 5);
    r.paymentMode = QStringLiteral("Cash");
    r.slabText = slab;
    r.businessType = kBusinessType;
    const GstSaleResult saved = postGstSale(r);
    // Stops at a refused posting and shows its message, before the later checks fail for a less
    // clear reason.
    QVERIFY2(saved.ok(), qPrintable(saved.text));
    const int id = m_db->scalar("SELECT id FROM sales_ledgers WHERE invoice_no = ?", {r.invoiceNo}).toInt();

    // Years later the product's rate is raised.
    QVERIFY(m_db->exec("UPDATE product_master SET gst_rate = 18, tax_type = 'Inclusive' WHERE id = ?",
                       {product}));
    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    QCOMPARE(d.lines.size(), 1);
    QCOMPARE(QString::number(d.lines.first().taxable, 'f', 2), taxable);
    QCOMPARE(QString::number(d.lines.first().gst, 'f', 2), gst);
    // The totals are checked besides the line, since they are added up separately and could go
    // wrong alone.
    QCOMPARE(QString::number(d.subTotal, 'f', 2), taxable);
    QCOMPARE(QString::number(d.gstTotal, 'f', 2), gst);
    const QString html = invoiceDocumentHtml(d);
    // Half of 5.00 is 2.50, which divides evenly, so the rounding of the split plays no part here.
    QCOMPARE(cellAfter(html, QStringLiteral("Add : CGST")),
             QString::number(gst.toDouble() / 2, 'f', 2));
}

// Without lines there is nothing to split, so the ledger's whole total is shown as taxable with no
// tax. The figures keep the paise, 1180.50, while the words round to whole rupees, half going up:
// eighty one.
void InvoiceDocumentTest::saleWithoutLines()
{
    const int id = addSale(QStringLiteral("INV-2026-0001"), 0, 1180.5, QStringLiteral("2026-04-01"));
    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    const QString html = invoiceDocumentHtml(d);
    // With no item rows, the area of three is filled by spacers alone.
    QCOMPARE(countOf(html, QStringLiteral("<td height=\"18\"></td>")), 3);
    QCOMPARE(cellAfter(html, QStringLiteral("Total Taxable")), QStringLiteral("1180.50"));
    QCOMPARE(cellAfter(html, QStringLiteral("Add : CGST")), QStringLiteral("0.00"));
    QCOMPARE(cellAfter(html, QStringLiteral("GST Included</b>")), QStringLiteral("0.00"));
    QVERIFY(html.contains(QStringLiteral("One Thousand One Hundred Eighty One Rupees Only")));
    // No company row and no customer: the defaults.
    QCOMPARE(d.companyName, QStringLiteral("YOUR BUSINESS NAME"));
    QCOMPARE(d.companyGstin, QStringLiteral("URD"));
    QCOMPARE(d.customerName, QStringLiteral("Cash Customer"));
    // The loader puts the default in the data itself, so other users of InvoiceDocumentData see it
    // too, not just the page.
    QCOMPARE(d.customerAddress, QStringLiteral("N/A"));
}

// How odd stored values are printed. The four line totals add up to the ledger's 50, so scaling
// does not come into it.
void InvoiceDocumentTest::displayRules()
{
    // A date that is not in the stored year-month-day form is passed on as it was typed.
    const int id = addSale(QStringLiteral("INV-2026-0001"), 0, 50, QStringLiteral("9 April 2025"));
    // An HSN of blanks only counts as missing and prints N/A.
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("A"), QStringLiteral("   "), 2, 5, 10);
    // A quantity keeps its fraction but gets no padding: 2.5 stays 2.5 and 2 stays 2, while rates
    // and totals have two decimals.
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("B"), QStringLiteral("11"), 2.5, 4, 10);
    // Zeros are printed as zeros, not left blank or shown as N/A.
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("C"), QStringLiteral("12"), 0, 0, 0);
    addItem(QStringLiteral("INV-2026-0001"), QStringLiteral("D & E"), QStringLiteral("13"), 3, 10, 30);
    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    QCOMPARE(d.invoiceDate, QStringLiteral("9 April 2025"));
    const QString html = invoiceDocumentHtml(d);
    QCOMPARE(cellsAfter(html, QStringLiteral("A"), 4),
             QStringList({"N/A", "2", "5.00", "10.00"}));
    QCOMPARE(cellsAfter(html, QStringLiteral("B"), 4), QStringList({"11", "2.5", "4.00", "10.00"}));
    QCOMPARE(cellsAfter(html, QStringLiteral("C"), 4), QStringList({"12", "0", "0.00", "0.00"}));
    // The helper searches the HTML, so the label has to be given in its escaped form.
    QCOMPARE(cellsAfter(html, QStringLiteral("D &amp; E"), 1), QStringList({"13"}));
    // Four lines: no spacer rows.
    QCOMPARE(countOf(html, QStringLiteral("<td height=\"18\"></td>")), 0);
}

// Each step breaks something more basic than the one before: the sale, then the item table, then
// the connection. The closing of the database therefore comes last.
void InvoiceDocumentTest::failures()
{
    QString error;
    // The data pointer is null here and below, so a failing load has to return before it writes to
    // it.
    QVERIFY(!loadInvoiceDocument(99, nullptr, &error));
    QCOMPARE(error, QStringLiteral("Invoice record could not be found."));

    const int id = addSale(QStringLiteral("INV-2026-0001"), 0, 50, QStringLiteral("2026-04-01"));
    // The sale is still found, so the load gets as far as the item query and fails there instead
    // of passing for a sale without lines.
    QVERIFY(m_db->exec("DROP TABLE invoice_items_history"));
    QVERIFY(!loadInvoiceDocument(id, nullptr, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Unable to read invoice items.\n\n")), qPrintable(error));
    // Something must follow the fixed opening, so the cause is reported along with it.
    QVERIFY(error.size() > QStringLiteral("Unable to read invoice items.\n\n").size());

    const QString path = m_tmp->filePath(QStringLiteral("x.pdf"));
    QVERIFY(!generateInvoicePdf(id, path, error));
    // A failed load leaves no empty or half-written PDF behind.
    QVERIFY(!QFile::exists(path));

    m_db->close();
    QVERIFY(!generateInvoicePdf(id, path, error));
    QCOMPARE(error, QStringLiteral("Database connection is not available."));
}

void InvoiceDocumentTest::storedAmountsByTheOneRule_data()
{
    // The value as SQL writes it, the paise it reads as, and the words of
    // its whole rupees.
    QTest::addColumn<QString>("literal");
    // The expected amounts are whole paise, which makes the rounding exact to state.
    QTest::addColumn<qint64>("paise");
    QTest::addColumn<QString>("words");
    // 135.015 rupees are 13501.5 paise, and the half goes up to 13502. The words follow the whole
    // rupees: 135.02 is below the half, so they say one hundred thirty five.
    QTest::newRow("sub-paisa half") << "135.015" << qint64(13502) << "One Hundred Thirty Five";
    QTest::newRow("half a paisa") << "30.005" << qint64(3001) << "Thirty";
    // Text counts when it is a number as a whole, with blanks around it allowed.
    QTest::newRow("text with blanks") << "' 470.40 '" << qint64(47040) << "Four Hundred Seventy";
    QTest::newRow("text number") << "'150'" << qint64(15000) << "One Hundred Fifty";
    // The literal is too large for a double, and SQLite reads it as infinity. An amount that is
    // not finite counts as zero.
    QTest::newRow("infinity") << "9e999" << qint64(0) << "Zero";
    QTest::newRow("negative infinity") << "-9e999" << qint64(0) << "Zero";
    QTest::newRow("NaN is stored as nothing") << "(0.0 * 9e999)" << qint64(0) << "Zero";
    QTest::newRow("blob") << "x'3132'" << qint64(0) << "Zero";
    QTest::newRow("text inf") << "'inf'" << qint64(0) << "Zero";
    // A number at the start of a text is not enough: this is not read as 12.
    QTest::newRow("text no number") << "'12abc'" << qint64(0) << "Zero";
}

// The invoice reads its stored total and line amounts by the one rule: an
// odd value prints 0.00 (its words those of zero), the others print the
// paise the customer's pages count, and the totals are the lines' paise.
void InvoiceDocumentTest::storedAmountsByTheOneRule()
{
    // Pasted into the SQL as it stands and not bound, because a bound value would arrive as plain
    // text and lose the difference between number, text, blob and expression.
    QFETCH(QString, literal);
    QFETCH(qint64, paise);
    QFETCH(QString, words);
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    // A sale whose stored total is the value, without lines.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, "
                                      "payment_method) VALUES (1, 'INV-2026-0001', 0, %1, '2026-04-01', 'Cash')")
                           .arg(literal)));
    // A sale of two lines, one of them stored as the value; its total their sum.
    const qint64 sum = paise + 10000;
    // The ledger total is built from the paise the value should read as. For 135.015 that is 13502
    // + 10000 = 23502, so 235.02, and lines read by another rule would not match it.
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (id, invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES (2, 'INV-2026-0002', 0, ?, '2026-04-01', 'Cash')",
                       {rupeesOf(sum)}));
    // The value goes into the rate, the line total and the taxable amount of the first item, so
    // all three are read by the rule. The second item is ordinary and must come through unchanged
    // beside it.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, rate, "
                                      "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) VALUES "
                                      "('INV-2026-0002', 'Rice', '1006', 1, %1, %1, %1, 0, 0, 'Exclusive'), "
                                      "('INV-2026-0002', 'Soap', '3401', 2, 50, 100, 100, 0, 0, 'Exclusive')")
                           .arg(literal)));

    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(1, &d, nullptr));
    QString html = invoiceDocumentHtml(d);
    QCOMPARE(cellAfter(html, QStringLiteral("Grand Total")), paiseText(paise));
    QCOMPARE(cellAfter(html, QStringLiteral("Total Taxable")), paiseText(paise));
    QCOMPARE(d.amountWords, words + QStringLiteral(" Rupees Only"));
    const QString path = m_tmp->filePath(QStringLiteral("invoice.pdf"));
    QString error;
    // Takes the id and not the data loaded above, so the PDF goes through its own load and is
    // checked separately from the HTML.
    QVERIFY2(generateInvoicePdf(1, path, error), qPrintable(error));
    const QString printed = pdfText(path);
    QVERIFY2(printed.contains(QStringLiteral("Grand Total ") + paiseText(paise)), qPrintable(printed));
    QVERIFY2(printed.contains(words + QStringLiteral(" Rupees Only")), qPrintable(printed));
    // Guards against an infinite or undefined number being formatted as text somewhere on the
    // page.
    QVERIFY2(!printed.contains(QStringLiteral("inf")) && !printed.contains(QStringLiteral("nan")), qPrintable(printed));

    // Loads into the same object again; anything left over from the first sale would show in the
    // checks that follow.
    QVERIFY(loadInvoiceDocument(2, &d, nullptr));
    html = invoiceDocumentHtml(d);
    // Quantity 1 makes rate and line total the same amount, and both print the rounded paise,
    // 135.02 in the first row and not 135.015.
    QCOMPARE(cellsAfter(html, QStringLiteral("Rice"), 4), (QStringList{"1006", "1", paiseText(paise), paiseText(paise)}));
    QCOMPARE(cellsAfter(html, QStringLiteral("Soap"), 4), (QStringList{"3401", "2", "50.00", "100.00"}));
    QCOMPARE(cellAfter(html, QStringLiteral("Total Taxable")), paiseText(sum));
    QCOMPARE(cellAfter(html, QStringLiteral("GST Included</b>")), QStringLiteral("0.00"));
    QCOMPARE(cellAfter(html, QStringLiteral("Grand Total")), paiseText(sum));
    // The same path again, so the new text must have replaced that of the first invoice.
    QVERIFY(generateInvoicePdf(2, path, error));
    QVERIFY2(pdfText(path).contains(QStringLiteral("Grand Total ") + paiseText(sum)), qPrintable(pdfText(path)));
}

void InvoiceDocumentTest::pdfIsWritten()
{
    const int id = postedSale();
    // This directory is also TMPDIR, so a scratch file made in either place would turn up in the
    // listing below.
    const QString path = m_tmp->filePath(QStringLiteral("invoice.pdf"));
    QString error = QStringLiteral("stale");
    QVERIFY2(generateInvoicePdf(id, path, error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Together with the signature at the start, this rules out an empty file or a mere header.
    QVERIFY(file.size() > 1000);
    QVERIFY(file.read(5) == "%PDF-");
    // Closed before the path is written a second time.
    file.close();
    // Only the file is left behind, no scratch copy.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("invoice.pdf")}));

    // Writing again replaces the file.
    QVERIFY(generateInvoicePdf(id, path, error));

    // Missing parent folders are not created; the call fails with a message of its own.
    QVERIFY(!generateInvoicePdf(id, m_tmp->filePath(QStringLiteral("missing/dir/x.pdf")), error));
    QCOMPARE(error, QStringLiteral("PDF file could not be created."));
}

// A link lying at the target path must be replaced by a real file. Opening the path and writing
// would follow the link and overwrite the file behind it.
void InvoiceDocumentTest::pdfNeverWritesThroughALink()
{
    const int id = postedSale();
    const QString victim = m_tmp->filePath(QStringLiteral("victim.txt"));
    {
        // The inner block closes the file, so its text is on disk before the PDF is written.
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString path = m_tmp->filePath(QStringLiteral("planted.pdf"));
    // The first argument is the file pointed at, the second the name of the link.
    QVERIFY(QFile::link(victim, path));
    QString error;
    QVERIFY2(generateInvoicePdf(id, path, error), qPrintable(error));
    // Checked on the path itself: the PDF has taken the link's place.
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(path).size() > 0);
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file behind the link still has its old content.
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

// First the folder and the file names, then the folder's place taken in several ways. The order
// matters, because each step works on the folder as the one before left it.
void InvoiceDocumentTest::pdfPathIsSafe()
{
    const QString folder = invoicePdfFolder();
    QCOMPARE(folder, QDir(m_tmp->path()).filePath(QStringLiteral("OrviQ_Invoices")));
    // Qt also reports what the current user may do, apart from what the owner may. Those bits are
    // masked out, which leaves the owner's full access and nothing for group or others.
    QCOMPARE(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Blanks around the number are trimmed, and the date and time come from the stopped clock.
    QCOMPARE(invoicePdfPath(QStringLiteral(" INV-2026-0001 "), 7),
             QDir(folder).filePath(QStringLiteral("OrviQ_Invoice_INV-2026-0001_20260409_153012.pdf")));
    // Dots, slashes, blanks and angle brackets are dropped, so a number cannot lead out of the
    // folder. Letters, digits and, as above, hyphens stay.
    QCOMPARE(QFileInfo(invoicePdfPath(QStringLiteral("../../etc/pass wd<1>"), 7)).fileName(),
             QStringLiteral("OrviQ_Invoice_etcpasswd1_20260409_153012.pdf"));
    // A blank number gives way to the sale's id, so the name still tells which sale it is.
    QCOMPARE(QFileInfo(invoicePdfPath(QStringLiteral("  "), 57)).fileName(),
             QStringLiteral("OrviQ_Invoice_57_20260409_153012.pdf"));
    // The same holds when dropping characters leaves nothing: the check for emptiness has to come
    // after the cleaning.
    QCOMPARE(QFileInfo(invoicePdfPath(QStringLiteral("/../"), 58)).fileName(),
             QStringLiteral("OrviQ_Invoice_58_20260409_153012.pdf"));

    // One folder for every print.
    QCOMPARE(invoicePdfFolder(), folder);
    // The pattern would also catch a folder with an added suffix, which a second call might have
    // made.
    QCOMPARE(QDir(m_tmp->path()).entryList({"OrviQ_Invoices*"}, QDir::Dirs), QStringList{"OrviQ_Invoices"});

    // A folder opened up to others is still ours: reused and closed again.
    QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ReadOther
                                              | QFile::ExeOther | QFile::WriteOther));
    // Same path, so the wider permissions do not make the folder count as foreign.
    QCOMPARE(invoicePdfFolder(), folder);
    QVERIFY(!(QFile::permissions(folder) & (QFile::ReadOther | QFile::WriteOther)));

#ifdef Q_OS_UNIX
    // A folder of another user in its place is not ours (only root can make one).
    if (::geteuid() == 0) {
        // Gives the folder to a different user id. This process runs as root and could still write
        // there, so only a check of the owner can turn it down.
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        const QString other = invoicePdfFolder();
        QVERIFY(!other.isEmpty());
        QVERIFY(other != folder);
        // Removes the substitute folder, so it does not stay behind for the steps that follow.
        QVERIFY(QDir(other).removeRecursively());
        // With the owner restored, the usual folder is accepted again: the decision is made anew
        // on each call.
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 0, 0) == 0);
        QCOMPARE(invoicePdfFolder(), folder);
    }
#endif

    // A link in the folder's place is not followed: a fresh folder is used.
    QVERIFY(QDir(folder).removeRecursively());
    // A real directory for the link to point at, so that the link would work if it were followed.
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), folder));
    const QString fresh = invoicePdfFolder();
    QVERIFY(!fresh.isEmpty());
    QVERIFY(fresh != folder);
    QVERIFY(QFileInfo(fresh).isDir());
    QVERIFY(!QFileInfo(fresh).isSymLink());
    // The substitute has to be as private as the usual folder.
    QVERIFY(!(QFile::permissions(fresh) & (QFile::ReadOther | QFile::ReadGroup)));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included below.
QTEST_MAIN(InvoiceDocumentTest)
#include "tst_invoicedocument.moc"
