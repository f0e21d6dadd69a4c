/*
 * Posts GST sales directly through postGstSale, without the page, and checks what is stored: the
 * ledger row, the item line, the stock and the customer's balance. request builds each sale on
 * oneUnit, which draws an invoice number first, so the path is draw, fill in, post, then read back
 * by SQL. The same stored amounts are also followed into the invoice document, the sales register
 * and the GST returns. Refused and failing sales must leave the tables as they were. For the test
 * with two writers the program starts itself a second time, and main then runs runSecondWriter
 * instead of the tests.
 */
#include "app/startup.h"
#include "books/money.h"
#include "core/clock.h"
#include "gst/gstcompliance.h"
#include "gst/gstr3bcomputation.h"
#include "gst/gstsalesregister.h"
#include "sales/gstsaleposting.h"
#include "sales/invoicedocument.h"
#include "sales/salescount.h"
#include "sales/salesposting.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

using namespace SalesFixture;

namespace {

// Today for both copies of the program. It gives the year in the document numbers; the sales
// themselves are dated four days earlier, so a mix-up of the two dates shows.
const QDateTime kToday(QDate(2026, 4, 9), QTime(15, 30, 12));

// One unit of the product, numbered as the sale page numbers it when shown.
GstSaleRequest oneUnit(int customerId, int productId)
{
    GstSaleRequest r;
    // The number is drawn when the request is built, not when it is posted, so another sale may be
    // stored in between. Only the number is taken over here; a failed draw leaves it empty, and
    // its error text has to be set by the caller.
    r.invoiceNo = drawSalesDocumentNumber(QStringLiteral("INV-")).number;
    r.customerId = customerId;
    r.productId = productId;
    // Differs on purpose from the name in the product master: postsOneInvoice expects the stored
    // line to say Soap.
    r.productText = QStringLiteral("Listed Name");
    r.quantityText = QStringLiteral("1");
    r.rateText = QStringLiteral("59");
    // Inside April 2026, the month that the register and the returns are asked for below.
    r.invoiceDate = QDate(2026, 4, 5);
    r.paymentMode = QStringLiteral("Cash");
    r.slabText = QStringLiteral("GST 18%");
    r.businessType = kBusinessType;
    return r;
}

// The other copy of the program in twoWritersNeverDrawOneNumber, driven by
// lines on its input: "show" draws the number its page would show, "post"
// posts a sale with it, "run N" posts N sales as fast as it can. Each line
// is answered with one line: the number shown, the number stored (or
// "failed"), the count of sales not saved; "run N" first says "running".
int runSecondWriter(const QString &path, int customerId, int productId)
{
    QString failure;
    // Exit code 100 tells a book that could not be opened from the 0 of a normal end.
    if (!openDefaultDatabase(path, &failure))
        return 100;
    // The clock set by the test does not reach this separate process, so it is set again here;
    // otherwise the two copies could number with different years.
    Clock::setNow(kToday);
    // Kept outside the loop because "show" fills it and a later "post" sends it, as a page holds
    // its number while the dialog is open.
    GstSaleRequest shown;
    char buffer[64];
    // fgets returns null when the other side closes the pipe, and that is how this process is told
    // to end.
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        const QByteArray line = QByteArray(buffer).trimmed();
        QByteArray answer;
        if (line == "show") {
            shown = oneUnit(customerId, productId);
            answer = shown.invoiceNo.toUtf8();
        } else if (line == "post") {
            const GstSaleResult result = postGstSale(shown);
            // Answers with the number that was stored, which can differ from the one shown when
            // the other copy has posted meanwhile.
            answer = result.ok() ? result.invoiceNo.toUtf8() : QByteArray("failed");
        } else if (line.startsWith("run ")) {
            // Said before the first sale, so that the other side knows this one is under way and
            // starts posting too. Output to a pipe is held back in a buffer, so without the flush
            // the line would arrive only later and the other side would sit waiting.
            std::fputs("running\n", stdout);
            std::fflush(stdout);
            int failed = 0;
            // Skips the four characters of "run ", so "run 150" gives 150 sales.
            for (int i = line.mid(4).toInt(); i > 0; --i) {
                // Each round builds a new request and so draws a new number just before posting.
                if (!postGstSale(oneUnit(customerId, productId)).ok())
                    ++failed;
            }
            answer = QByteArray::number(failed);
        } else {
            // A line that is no known command ends the loop and with it the process, without an
            // answer.
            break;
        }
        std::fputs((answer + '\n').constData(), stdout);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

// Each test, and each row of a data-driven one, gets a new database from init. No page or dialog
// takes part, so a failure here points to the posting and the reports, not to the widgets.
class GstSalesPostingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void postsOneInvoice_data();
    void postsOneInvoice();
    void storedToThePaisa_data();
    void storedToThePaisa();
    void storedOddPaisaKeepsItsSplit();
    void productMasterRateDecides();
    void refusals_data();
    void refusals();
    void lineStaysBelow100Crore_data();
    void lineStaysBelow100Crore();
    void shortStockWritesNothing();
    void failureInTheMiddleLeavesNoHalfSale();
    void creditForMissingCustomerRollsBack();
    void olderItemTableGetsTaxColumns();

    void documentNumbers();
    void documentNumberSharedWithMemos();
    void unreadableCountRefusesTheSale();
    void countFollowsTheSales_data();
    void countFollowsTheSales();
    void twoWritersNeverDrawOneNumber();

private:
    // Declared apart from the slots because Qt Test would otherwise try to run it as a test.
    GstSaleRequest request(int customerId, int productId, const QString &qty, const QString &rate,
                           const QString &mode = QStringLiteral("Cash")) const;
    // Created in init and deleted in cleanup, so it is valid only while a test runs.
    TestDatabase *m_db = nullptr;
};

void GstSalesPostingTest::init()
{
    m_db = new TestDatabase;
    Clock::setNow(kToday);
}

void GstSalesPostingTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
    // The clock is shared by the whole program; without the reset the fixed time would stay on
    // after the test.
    Clock::reset();
}

GstSaleRequest GstSalesPostingTest::request(int customerId, int productId, const QString &qty,
                                            const QString &rate, const QString &mode) const
{
    // Starts from a complete request and replaces only what the tests vary. Each call draws a
    // number, so the tables should be in their final shape before it.
    GstSaleRequest r = oneUnit(customerId, productId);
    r.quantityText = qty;
    r.rateText = rate;
    r.paymentMode = mode;
    return r;
}

void GstSalesPostingTest::postsOneInvoice_data()
{
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("gst");
    QTest::addColumn<double>("balance");

    // Balance starts at 500, stock at 10.
    QTest::newRow("inclusive 18 credit") << "Inclusive" << 18.0 << "2" << "59.00"
                                         << "Credit (Udhaar)" << 118.0 << 100.0 << 18.0 << 618.0;
    // The tax comes on top: 2 x 50 = 100 and 18 more. Paid in cash, the balance stays at 500; the
    // bank row below behaves the same way.
    QTest::newRow("exclusive 18 cash") << "Exclusive" << 18.0 << "2" << "50" << "Cash" << 118.0
                                       << 100.0 << 18.0 << 500.0;
    QTest::newRow("inclusive 5 bank") << "Inclusive" << 5.0 << "1" << "105"
                                      << "Bank / UPI / Online" << 105.0 << 100.0 << 5.0 << 500.0;
    QTest::newRow("exclusive 28 credit") << "Exclusive" << 28.0 << "3" << "100"
                                         << "Credit (Udhaar)" << 384.0 << 300.0 << 84.0 << 884.0;
    QTest::newRow("exempt 0 credit") << "Exclusive" << 0.0 << "4" << "25" << "Credit (Udhaar)"
                                     << 100.0 << 100.0 << 0.0 << 600.0;
    QTest::newRow("inclusive at rate 0 adds nothing") << "Inclusive" << 0.0 << "2" << "50"
                                                      << "Cash" << 100.0 << 100.0 << 0.0 << 500.0;
    // The tax type is matched without regard to case. Read as exclusive, 2 x 59 would come to
    // 139.24.
    QTest::newRow("inclusive in capitals") << "INCLUSIVE" << 18.0 << "2" << "59" << "Cash"
                                           << 118.0 << 100.0 << 18.0 << 500.0;
    // Selling the whole stock of 10 is allowed and leaves 0.
    QTest::newRow("quantity equal to stock") << "Exclusive" << 5.0 << "10" << "10" << "Cash"
                                             << 105.0 << 100.0 << 5.0 << 500.0;
}

void GstSalesPostingTest::postsOneInvoice()
{
    QFETCH(QString, taxType);
    QFETCH(double, gstRate);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, mode);
    QFETCH(double, total);
    QFETCH(double, taxable);
    QFETCH(double, gst);
    QFETCH(double, balance);

    const int customer = addCustomer(QStringLiteral("Asha"), QString(), 500.0);
    Product p;
    p.taxType = taxType;
    p.gstRate = gstRate;
    const int product = addProduct(p);

    const GstSaleResult r = postGstSale(request(customer, product, qty, rate, mode));
    QVERIFY2(r.ok(), qPrintable(r.title + ": " + r.text));
    QCOMPARE(r.title, QStringLiteral("Invoice Saved"));
    QCOMPARE(r.text, QStringLiteral("GST invoice saved successfully.\n\nInvoice No: INV-2026-0001"));

    // Read by SQL rather than from the result, so that the test sees what was really stored.
    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT invoice_no, customer_id, total_amount, date, payment_method "
                   "FROM sales_ledgers"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("INV-2026-0001"));
    QCOMPARE(q.value(1).toInt(), customer);
    QCOMPARE(q.value(2).toDouble(), total);
    // The date of the request, not today's 9 April.
    QCOMPARE(q.value(3).toString(), QStringLiteral("2026-04-05"));
    QCOMPARE(q.value(4).toString(), mode);
    // Exactly one ledger row, and below exactly one item line, for the one sale.
    QVERIFY(!q.next());

    QVERIFY(q.exec("SELECT invoice_no, product_name, category, hsn, qty, rate, total_amount, "
                   "taxable_amount, gst_amount, gst_rate, tax_type FROM invoice_items_history"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("INV-2026-0001"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("Soap"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("Toiletries"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("3401"));
    QCOMPARE(q.value(4).toInt(), qty.toInt());
    QCOMPARE(q.value(5).toDouble(), rate.toDouble());
    // The amounts come from divisions and roundings, so they are compared within a small tolerance
    // here; storedToThePaisa checks them exactly.
    QVERIFY(qAbs(q.value(6).toDouble() - total) < 1e-9);
    QVERIFY(qAbs(q.value(7).toDouble() - taxable) < 1e-9);
    QVERIFY(qAbs(q.value(8).toDouble() - gst) < 1e-9);
    // Rate and tax type are stored with the line as they were in the product master, the tax type
    // in its original spelling.
    QCOMPARE(q.value(9).toDouble(), gstRate);
    QCOMPARE(q.value(10).toString(), taxType);
    QVERIFY(!q.next());

    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {product})
                 .toDouble(),
             10.0 - qty.toInt());
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers WHERE id = ?", {customer})
                 .toDouble(),
             balance);

    // The result also carries the texts and figures for the line, such as the unit and brand
    // joined by a slash.
    QCOMPARE(r.unitBrand, QStringLiteral("PCS / Lux"));
    QVERIFY(qAbs(r.tax.taxable - taxable) < 1e-9);
}

void GstSalesPostingTest::storedToThePaisa_data()
{
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<qint64>("taxablePaise");
    QTest::addColumn<qint64>("gstPaise");

    // Each of CGST and SGST is half the rate on the taxable value, to the
    // paisa (a half paisa up), and the GST their sum.
    QTest::newRow("exclusive 5, one") << "Exclusive" << 5.0 << "1" << "0.30" << 30LL << 2LL;
    QTest::newRow("exclusive 5, three") << "Exclusive" << 5.0 << "3" << "10.10" << 3030LL << 152LL;
    QTest::newRow("exclusive 12, one") << "Exclusive" << 12.0 << "1" << "10.99" << 1099LL << 132LL;
    QTest::newRow("exclusive 12, three") << "Exclusive" << 12.0 << "3" << "3.33" << 999LL << 120LL;
    QTest::newRow("exclusive 18, one") << "Exclusive" << 18.0 << "1" << "10.25" << 1025LL << 184LL;
    QTest::newRow("exclusive 18, three") << "Exclusive" << 18.0 << "3" << "10.25" << 3075LL << 554LL;
    QTest::newRow("exclusive 28, one") << "Exclusive" << 28.0 << "1" << "0.99" << 99LL << 28LL;
    QTest::newRow("exclusive 28, three") << "Exclusive" << 28.0 << "3" << "1.11" << 333LL << 94LL;
    QTest::newRow("exempt, three") << "Exclusive" << 0.0 << "3" << "3.33" << 999LL << 0LL;
    // Values whose half-tax has a half paisa: each head goes up.
    QTest::newRow("exclusive 5, half paisa heads") << "Exclusive" << 5.0 << "4" << "25.25" << 10100LL << 506LL;
    QTest::newRow("exclusive 12, half paisa heads") << "Exclusive" << 12.0 << "1" << "100.25" << 10025LL << 1204LL;
    // 9 % of 1.50 is 0.135, rounded to 0.14 for each head: 0.28 in all, against 0.27 for 18 % in
    // one step.
    QTest::newRow("exclusive 18, half paisa heads") << "Exclusive" << 18.0 << "3" << "0.50" << 150LL << 28LL;
    QTest::newRow("exclusive 28, half paisa heads") << "Exclusive" << 28.0 << "1" << "100.25" << 10025LL << 2808LL;
    // Inclusive: the amount stays the total.
    QTest::newRow("inclusive 5, one") << "Inclusive" << 5.0 << "1" << "10" << 952LL << 48LL;
    QTest::newRow("inclusive 5, three") << "Inclusive" << 5.0 << "3" << "3.33" << 951LL << 48LL;
    QTest::newRow("inclusive 12, one") << "Inclusive" << 12.0 << "1" << "0.14" << 12LL << 2LL;
    QTest::newRow("inclusive 12, three") << "Inclusive" << 12.0 << "3" << "0.14" << 38LL << 4LL;
    QTest::newRow("inclusive 18, one") << "Inclusive" << 18.0 << "1" << "100" << 8474LL << 1526LL;
    QTest::newRow("inclusive 18, three") << "Inclusive" << 18.0 << "3" << "10" << 2542LL << 458LL;
    // Small amounts show the rounding best: 0.16 / 1.28 is 0.125, stored as 0.12, and each head of
    // 14 % rounds to 0.02, so 0.12 + 0.04 is still 0.16.
    QTest::newRow("inclusive 28, one") << "Inclusive" << 28.0 << "1" << "0.16" << 12LL << 4LL;
    QTest::newRow("inclusive 28, three") << "Inclusive" << 28.0 << "3" << "0.16" << 38LL << 10LL;
}

void GstSalesPostingTest::storedToThePaisa()
{
    QFETCH(QString, taxType);
    QFETCH(double, gstRate);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(qint64, taxablePaise);
    QFETCH(qint64, gstPaise);

    // The balance starts at 0 and the sale is on credit, so the balance afterwards is the total
    // itself and can be checked to the paisa.
    const int customer = addCustomer(QStringLiteral("Asha"), QString(), 0.0);
    Product p;
    p.taxType = taxType;
    p.gstRate = gstRate;
    const int product = addProduct(p);
    const GstSaleResult r = postGstSale(request(customer, product, qty, rate, QStringLiteral("Credit (Udhaar)")));
    QVERIFY2(r.ok(), qPrintable(r.title + ": " + r.text));

    // Stored as whole paise, so every page that adds them adds what it shows.
    const auto paise = [](const QVariant &stored) {
        const qint64 p = toPaise(stored.toDouble());
        // Gives -1 unless the stored number is exactly the double for whole paise. A 0.30 stored
        // as 0.1 + 0.2 rounds to 30 paise, but 30 / 100.0 is not equal to it, so it would fail
        // here.
        return p / 100.0 == stored.toDouble() ? p : qint64(-1);
    };
    QSqlQuery q(m_db->db());
    // The join runs over the invoice number, the only link between line and ledger row that is
    // used here; the ledger id is fetched for loadInvoiceDocument.
    QVERIFY(q.exec("SELECT h.taxable_amount, h.gst_amount, h.total_amount, s.total_amount, s.id "
                   "FROM invoice_items_history h JOIN sales_ledgers s ON s.invoice_no = h.invoice_no"));
    QVERIFY(q.next());
    QCOMPARE(paise(q.value(0)), taxablePaise);
    QCOMPARE(paise(q.value(1)), gstPaise);
    QCOMPARE(paise(q.value(2)), taxablePaise + gstPaise);
    QCOMPARE(paise(q.value(3)), taxablePaise + gstPaise);
    QCOMPARE(paise(m_db->scalar("SELECT opening_balance FROM customers WHERE id = ?", {customer})),
             taxablePaise + gstPaise);

    // The invoice prints its lines, and its totals are their sums.
    InvoiceDocumentData d;
    QString error;
    QVERIFY2(loadInvoiceDocument(q.value(4).toInt(), &d, &error), qPrintable(error));
    QCOMPARE(toPaise(d.subTotal), taxablePaise);
    QCOMPARE(toPaise(d.gstTotal), gstPaise);
    QCOMPARE(toPaise(d.cgst) + toPaise(d.sgst), gstPaise);
    // Adding the rounded parts must give the rounded total, or a printed invoice would not add up.
    QCOMPARE(toPaise(d.subTotal) + toPaise(d.gstTotal), toPaise(d.grandTotal));
    // CGST and SGST read the same on the invoice, the register and the returns.
    QCOMPARE(toPaise(d.cgst), toPaise(d.sgst));
    const GstComputation reg = loadGstSalesRegister(QDate(2026, 4, 1), QDate(2026, 4, 30), -1);
    QVERIFY(reg.ok());
    QCOMPARE(reg.rows.size(), 1);
    // Halving loses nothing: GST is the sum of two equal heads, so the expected paise in the data
    // rows are all even.
    QCOMPARE(toPaise(reg.rows.first().cgst), gstPaise / 2);
    QCOMPARE(toPaise(reg.rows.first().sgst), gstPaise / 2);
    // Mind the order of the arguments: the period takes the year first, computeGstr3b below takes
    // the month first.
    const GstComputation compliance = computeGstSales(GstPeriod::month(2026, 4), complianceOptions());
    QVERIFY(compliance.ok());
    QCOMPARE(toPaise(compliance.totals.cgst), gstPaise / 2);
    QCOMPARE(toPaise(compliance.totals.sgst), gstPaise / 2);
    const Gstr3bResult ret = computeGstr3b(4, 2026);
    QVERIFY(ret.ok());
    QCOMPARE(toPaise(ret.figures.outputCgst), gstPaise / 2);
    QCOMPARE(toPaise(ret.figures.outputSgst), gstPaise / 2);
}

// A sale stored with an odd paisa of GST (18.01) before its heads were
// worked out apart: CGST keeps the extra paisa everywhere, so the heads
// still make up the GST.
void GstSalesPostingTest::storedOddPaisaKeepsItsSplit()
{
    // A new test database has the item table without the tax columns, as
    // olderItemTableGetsTaxColumns shows, so they have to be added before the insert names them.
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    const int id = addSale(QStringLiteral("INV-2026-0001"), 0, 118.01, QStringLiteral("2026-04-03"));
    // Written by SQL because postGstSale makes both heads equal and so would not store an odd GST
    // of 1801 paise.
    QVERIFY(m_db->exec("INSERT INTO invoice_items_history (invoice_no, product_name, hsn, qty, rate, "
                       "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) VALUES "
                       "('INV-2026-0001', 'Item', '1', 1, 100, 118.01, 100, 18.01, 18, 'Exclusive')"));
    InvoiceDocumentData d;
    QVERIFY(loadInvoiceDocument(id, &d, nullptr));
    // 1801 paise split into 901 and 900. The invoice, the register and the return have to give the
    // extra paisa to the same head, or their CGST totals would disagree by a paisa.
    QCOMPARE(toPaise(d.cgst), 901);
    QCOMPARE(toPaise(d.sgst), 900);
    const GstComputation reg = loadGstSalesRegister(QDate(2026, 4, 1), QDate(2026, 4, 30), -1);
    QVERIFY(reg.ok());
    QCOMPARE(toPaise(reg.totals.cgst), 901);
    QCOMPARE(toPaise(reg.totals.sgst), 900);
    const Gstr3bResult ret = computeGstr3b(4, 2026);
    QVERIFY(ret.ok());
    QCOMPARE(toPaise(ret.figures.outputCgst), 901);
    QCOMPARE(toPaise(ret.figures.outputSgst), 900);
}

void GstSalesPostingTest::productMasterRateDecides()
{
    // The slab chosen in the dialog counts only for a product that cannot be read.
    const int customer = addCustomer(QStringLiteral("Asha"));
    Product p;
    p.taxType = QStringLiteral("Exclusive");
    p.gstRate = 12;
    // Blank HSN, category and unit, to see what takes their place on the line: N/A, General, and
    // the brand without a unit or slash.
    p.hsn = QStringLiteral("   ");
    p.category = QString();
    p.uom = QString();
    const int product = addProduct(p);
    GstSaleRequest r = request(customer, product, QStringLiteral("1"), QStringLiteral("100"));
    // A slab that contradicts the product's 12 %. If it counted, the total would be 128 instead of
    // 112.
    r.slabText = QStringLiteral("GST 28%");
    const GstSaleResult saved = postGstSale(r);
    QVERIFY(saved.ok());
    QCOMPARE(saved.gstRate, 12.0);
    QCOMPARE(saved.tax.total, 112.0);
    QCOMPARE(saved.hsn, QStringLiteral("N/A"));
    QCOMPARE(saved.category, QStringLiteral("General"));
    QCOMPARE(saved.unitBrand, QStringLiteral("Lux"));
    QCOMPARE(m_db->scalar("SELECT gst_rate FROM invoice_items_history").toDouble(), 12.0);
}

void GstSalesPostingTest::refusals_data()
{
    QTest::addColumn<bool>("withCustomer");
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("text");

    // Everything is wrong in this row, so the message also shows that the customer is checked
    // first.
    QTest::newRow("no customer") << false << false << "" << "" << "Please select a valid customer.";
    QTest::newRow("no product") << true << false << "1" << "5" << "Please select a valid product.";
    QTest::newRow("empty quantity") << true << true << " " << "5"
                                    << "Please enter a quantity greater than 0.";
    QTest::newRow("zero quantity") << true << true << "0" << "5"
                                   << "Please enter a quantity greater than 0.";
    QTest::newRow("fractional quantity") << true << true << "1.5" << "5"
                                         << "Please enter a quantity greater than 0.";
    // Does not fit a 32-bit integer, so it must be refused and not cut down to some other
    // quantity.
    QTest::newRow("huge quantity") << true << true << "99999999999" << "5"
                                   << "Please enter a quantity greater than 0.";
    // Would be 5000 if read as a floating-point number; a quantity is accepted only as plain
    // digits.
    QTest::newRow("exponent quantity") << true << true << "5e3" << "5"
                                       << "Please enter a quantity greater than 0.";
    QTest::newRow("empty rate") << true << true << "1" << "" << "Please enter a valid sale rate.";
    QTest::newRow("zero rate") << true << true << "1" << "0.00" << "Please enter a valid sale rate.";
}

void GstSalesPostingTest::refusals()
{
    QFETCH(bool, withCustomer);
    QFETCH(bool, withProduct);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, text);
    // Id 0 stands for nothing chosen, since the ids that SQLite hands out start at 1.
    const int customer = withCustomer ? addCustomer(QStringLiteral("Asha")) : 0;
    const int product = withProduct ? addProduct(Product()) : 0;
    const GstSaleResult r = postGstSale(request(customer, product, qty, rate));
    // Bad input gives a warning; Critical is kept for failures of the database, as in the tests
    // further down.
    QCOMPARE(r.kind, GstSaleResult::Warning);
    QCOMPARE(r.title, QStringLiteral("Validation Error"));
    QCOMPARE(r.text, text);
    QCOMPARE(m_db->count("sales_ledgers"), 0);
}

void GstSalesPostingTest::lineStaysBelow100Crore_data()
{
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("shown"); // the refused line's total; empty: saved
    // 18 % on 999999999 brings the line to 1179999998.82, shown with Indian digit grouping. The
    // rate alone is below 100 crore, so this is refused only because the tax is counted in.
    QTest::newRow("rate of 99 crore with its tax") << "Exclusive" << "1" << "999999999" << "1,17,99,99,998.82";
    QTest::newRow("two lines' worth in one") << "Inclusive" << "2" << "500000000" << "1,00,00,00,000.00";
    // Each head is 76271186.44, so the line is 847457627.12 + 152542372.88, exactly 100 crore and
    // refused. One paisa less in the rate, as in the next row, gives 999999999.99 and is saved.
    QTest::newRow("rounds up to 100 crore") << "Exclusive" << "1" << "847457627.12" << "1,00,00,00,000.00";
    QTest::newRow("a paisa below with its tax") << "Exclusive" << "1" << "847457627.11" << "";
    QTest::newRow("a paisa below, tax within") << "Inclusive" << "1" << "999999999.99" << "";
}

// Rate times quantity with its tax, like a typed amount, stays below
// ₹ 100 crore; a larger line is refused with its total and writes nothing.
void GstSalesPostingTest::lineStaysBelow100Crore()
{
    QFETCH(QString, taxType);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, shown);
    const int customer = addCustomer(QStringLiteral("Asha"), QString(), 500.0);
    Product p;
    p.taxType = taxType;
    const int product = addProduct(p);
    const GstSaleResult r = postGstSale(request(customer, product, qty, rate, "Credit (Udhaar)"));
    // An empty text marks a row that must be saved; the checks after this block are for refused
    // lines only.
    if (shown.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.text));
        // 1e9 is 100 crore. The limit itself does not count as below it.
        QVERIFY(r.tax.total < 1e9);
        QCOMPARE(m_db->count("sales_ledgers"), 1);
        return;
    }
    QCOMPARE(r.kind, GstSaleResult::Warning);
    QCOMPARE(r.title, QStringLiteral("Validation Error"));
    QCOMPARE(r.text, QStringLiteral("The line comes to \u20B9 %1: a line must stay below \u20B9 100 crore.").arg(shown));
    QCOMPARE(m_db->count("sales_ledgers"), 0);
    QCOMPARE(m_db->count("invoice_items_history"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 10.0);
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers").toDouble(), 500.0);
}

void GstSalesPostingTest::shortStockWritesNothing()
{
    const int customer = addCustomer(QStringLiteral("Asha"), QString(), 500.0);
    Product p;
    // A stock with a fraction, while quantities are whole: 2 could be sold, 3 is refused.
    p.stock = 2.5;
    const int product = addProduct(p);
    GstSaleResult r = postGstSale(request(customer, product, "3", "59", "Credit (Udhaar)"));
    QCOMPARE(r.kind, GstSaleResult::Warning);
    QCOMPARE(r.title, QStringLiteral("Insufficient Stock"));
    QCOMPARE(r.text, QStringLiteral("Available stock is only 2.50.\n\nYou cannot sell 3 units."));

    // Inactive, or of another business type: not found, so stock 0.
    Product other;
    other.name = QStringLiteral("Oil");
    other.businessType = QStringLiteral("Pharmacy");
    // The product has stock of its own, but the request comes with the fixture's business type, so
    // it is treated as absent and reported as 0.00.
    const int foreign = addProduct(other);
    r = postGstSale(request(customer, foreign, "1", "59"));
    QCOMPARE(r.text, QStringLiteral("Available stock is only 0.00.\n\nYou cannot sell 1 units."));

    // A stock of thousandths is told to its last digit, never rounded up to the sale.
    Product thousandths;
    thousandths.name = QStringLiteral("Wire");
    // With two decimals the message would read 3.00 and seem to refuse a sale that the stock
    // covers.
    thousandths.stock = 2.999;
    r = postGstSale(request(customer, addProduct(thousandths), "3", "59"));
    QCOMPARE(r.text, QStringLiteral("Available stock is only 2.999.\n\nYou cannot sell 3 units."));

    QCOMPARE(m_db->count("sales_ledgers"), 0);
    QCOMPARE(m_db->count("invoice_items_history"), 0);
    // The three refusals are checked together: no ledger row, no item line, and stock and balance
    // as at the start.
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master WHERE id = ?", {product})
                 .toDouble(),
             2.5);
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers").toDouble(), 500.0);
}

void GstSalesPostingTest::failureInTheMiddleLeavesNoHalfSale()
{
    const int customer = addCustomer(QStringLiteral("Asha"), QString(), 500.0);
    const int product = addProduct(Product());
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    // The stock update breaks after the ledger row and the item line are in.
    QVERIFY(m_db->exec("CREATE TRIGGER break_stock BEFORE UPDATE ON product_master "
                       "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const GstSaleResult r = postGstSale(request(customer, product, "2", "59", "Credit (Udhaar)"));
    QCOMPARE(r.kind, GstSaleResult::Critical);
    QCOMPARE(r.title, QStringLiteral("Invoice Error"));
    // The message names the step that failed and carries the database's own text after it.
    QVERIFY2(r.text.startsWith(QStringLiteral("Stock update failed:\n")), qPrintable(r.text));
    QVERIFY(r.text.contains(QStringLiteral("disk trouble")));
    QCOMPARE(m_db->count("sales_ledgers"), 0);
    QCOMPARE(m_db->count("invoice_items_history"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 10.0);
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers").toDouble(), 500.0);
    // No transaction is left open.
    QVERIFY(m_db->db().transaction());
    QVERIFY(m_db->db().rollback());
}

void GstSalesPostingTest::creditForMissingCustomerRollsBack()
{
    const int product = addProduct(Product());
    // No customer has the id 42. An UPDATE that matches no row is no error in SQL, so the missing
    // customer has to be noticed separately; otherwise the credit would be saved with nobody owing
    // it.
    const GstSaleResult r = postGstSale(request(42, product, "2", "59", "Credit (Udhaar)"));
    QCOMPARE(r.title, QStringLiteral("Invoice Error"));
    QCOMPARE(r.text, QStringLiteral("Customer ledger update failed:\nCustomer record was not found."));
    QCOMPARE(m_db->count("sales_ledgers"), 0);
    QCOMPARE(m_db->count("invoice_items_history"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 10.0);

    // A cash sale to the same id goes through: no balance to raise.
    QVERIFY(postGstSale(request(42, product, "2", "59", "Cash")).ok());
}

void GstSalesPostingTest::olderItemTableGetsTaxColumns()
{
    // The starting point: eight columns, none of them for tax. The first sale adds the four
    // missing ones at the end, so code that reads the table by position keeps its first eight.
    QCOMPARE(m_db->columns("invoice_items_history"),
             QStringList({"id", "invoice_no", "product_name", "category", "hsn", "qty", "rate",
                          "total_amount"}));
    const int customer = addCustomer(QStringLiteral("Asha"));
    const int product = addProduct(Product());
    QVERIFY(postGstSale(request(customer, product, "1", "59")).ok());
    QCOMPARE(m_db->columns("invoice_items_history"),
             QStringList({"id", "invoice_no", "product_name", "category", "hsn", "qty", "rate",
                          "total_amount", "gst_amount", "gst_rate", "tax_type", "taxable_amount"}));
    // Upkeep a second time changes nothing.
    QVERIFY(ensureInvoiceItemsTable(nullptr));
    QCOMPARE(m_db->columns("invoice_items_history").size(), 12);
}

void GstSalesPostingTest::documentNumbers()
{
    // The number is padded to four digits but not cut to them, so it simply grows longer from
    // 10000 on.
    QCOMPARE(formatSalesDocumentNumber(QStringLiteral("INV-"), 2026, 7),
             QStringLiteral("INV-2026-0007"));
    QCOMPARE(formatSalesDocumentNumber(QStringLiteral("INV-"), 2026, 10000),
             QStringLiteral("INV-2026-10000"));
    QCOMPARE(formatSalesDocumentNumber(QStringLiteral("MEMO-"), 2025, 123456),
             QStringLiteral("MEMO-2025-123456"));

    SalesDocumentNumber n = drawSalesDocumentNumber(QStringLiteral("INV-"));
    QVERIFY(n.ok);
    QCOMPARE(n.number, QStringLiteral("INV-2026-0001"));

    // Stores 9999 sales in one statement. Their invoice numbers are all X, so the next number
    // comes from how many sales there are, not from reading the numbers stored.
    QVERIFY(m_db->exec("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k "
                       "WHERE x < 9999) INSERT INTO sales_ledgers (invoice_no) SELECT 'X' FROM k"));
    n = drawSalesDocumentNumber(QStringLiteral("INV-"));
    QCOMPARE(n.number, QStringLiteral("INV-2026-10000"));
}

void GstSalesPostingTest::documentNumberSharedWithMemos()
{
    const int customer = addCustomer(QStringLiteral("Asha"));
    const int product = addProduct(Product());
    QVERIFY(postGstSale(request(customer, product, "1", "59")).ok());
    // A memo saved in between takes the next number of the same sequence.
    QCOMPARE(drawSalesDocumentNumber(QStringLiteral("MEMO-")).number,
             QStringLiteral("MEMO-2026-0002"));
    addSale(QStringLiteral("MEMO-2026-0002"), customer, 40, QStringLiteral("2026-04-09"));
    QVERIFY(postGstSale(request(customer, product, "1", "59")).ok());
    // INV-2026-0002 does not occur: invoices and memos share one sequence and only the prefix
    // differs.
    QCOMPARE(m_db->column("SELECT invoice_no FROM sales_ledgers ORDER BY id"),
             QVariantList({"INV-2026-0001", "MEMO-2026-0002", "INV-2026-0003"}));

    // The year is that of the day the number is drawn, not of the sale.
    Clock::setNow(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    // Three sales are stored, so the next is 4. The sequence runs on into the new year instead of
    // starting again at 1.
    QCOMPARE(drawSalesDocumentNumber(QStringLiteral("INV-")).number,
             QStringLiteral("INV-2027-0004"));
}

void GstSalesPostingTest::unreadableCountRefusesTheSale()
{
    // An old file whose sales_ledgers has no id column: rows can be added,
    // but not counted by id.
    QVERIFY(m_db->exec("DROP TABLE sales_ledgers"));
    QVERIFY(m_db->exec("CREATE TABLE sales_ledgers (invoice_no TEXT, customer_id INTEGER, "
                       "total_amount REAL, date TEXT, payment_method TEXT)"));
    // A failed count must give no number at all. A number made from a count taken as 0 would be
    // 0001 and could repeat one already in use.
    const SalesDocumentNumber n = drawSalesDocumentNumber(QStringLiteral("INV-"));
    QVERIFY(!n.ok);
    QVERIFY(n.number.isEmpty());
    QVERIFY(!n.errorText.isEmpty());

    const int customer = addCustomer(QStringLiteral("Asha"));
    const int product = addProduct(Product());
    GstSaleRequest r = request(customer, product, "1", "59");
    QVERIFY(r.invoiceNo.isEmpty());
    // Passed on by hand, because oneUnit takes over the number but not the reason why there is
    // none. The message of the refused sale has to contain it.
    r.invoiceNoError = n.errorText;
    const GstSaleResult result = postGstSale(r);
    QCOMPARE(result.kind, GstSaleResult::Critical);
    QCOMPARE(result.title, QStringLiteral("Database Error"));
    QVERIFY(result.text.contains(n.errorText));
    QCOMPARE(m_db->count("sales_ledgers"), 0);
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 10.0);
}

void GstSalesPostingTest::countFollowsTheSales_data()
{
    QTest::addColumn<QStringList>("writes");
    // Gives no id, so SQLite assigns one in the usual table; in an older table with a plain id
    // column such a row would have none.
    const QString add = "INSERT INTO sales_ledgers (invoice_no, total_amount) VALUES ('INV-X', 10)";
    QTest::newRow("sale added") << QStringList{add};
    QTest::newRow("three hundred added at once")
        << QStringList{"WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < 300) "
                       "INSERT INTO sales_ledgers (invoice_no) SELECT 'X' FROM k"};
    QTest::newRow("sale removed") << QStringList{"DELETE FROM sales_ledgers WHERE id = 2"};
    QTest::newRow("every sale removed, one added") << QStringList{"DELETE FROM sales_ledgers", add};
    // The sales are still five, then six with the one added, although the highest id is now over
    // 100. A number taken from the highest id would jump.
    QTest::newRow("id changed") << QStringList{"UPDATE sales_ledgers SET id = 100 WHERE id = 3", add};
    // The writes between BEGIN and ROLLBACK must leave no trace in the count: five sales before,
    // six after the last insert, so 0007 is next.
    QTest::newRow("a write rolled back") << QStringList{"BEGIN", add, "DELETE FROM sales_ledgers WHERE id < 3",
                                                       "ROLLBACK", add};
    // An older table whose ids are a plain column: a sale without one is a
    // sale but takes no number.
    QTest::newRow("older table, sales without an id")
        << QStringList{"DROP TABLE sales_ledgers",
                       "CREATE TABLE sales_ledgers (id INTEGER, invoice_no TEXT, customer_id INTEGER, "
                       "total_amount REAL, date TEXT, payment_method TEXT)",
                       "INSERT INTO sales_ledgers (id, invoice_no) VALUES (1, 'A'), (NULL, 'B'), (NULL, 'C'), (4, 'D')",
                       "UPDATE sales_ledgers SET id = 2 WHERE invoice_no = 'B'",
                       "UPDATE sales_ledgers SET id = NULL WHERE invoice_no = 'D'",
                       "DELETE FROM sales_ledgers WHERE invoice_no = 'C'"};
    QTest::newRow("older table, its ids indexed")
        << QStringList{"DROP TABLE sales_ledgers",
                       "CREATE TABLE sales_ledgers (id INTEGER, invoice_no TEXT, customer_id INTEGER, "
                       "total_amount REAL, date TEXT, payment_method TEXT)",
                       "CREATE INDEX older_sales_id ON sales_ledgers(id)",
                       "INSERT INTO sales_ledgers (id, invoice_no) VALUES (NULL, 'A'), (7, 'B'), (NULL, 'C')"};
}

// The number of sales the next document number and the invoice list read is
// the count of the sales themselves through every kind of write.
void GstSalesPostingTest::countFollowsTheSales()
{
    QFETCH(QStringList, writes);
    // Five sales to start from, so that the rows which delete or change ids 1 to 3 have something
    // to act on.
    QVERIFY(m_db->exec("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < 5) "
                       "INSERT INTO sales_ledgers (invoice_no) SELECT 'S' || x FROM k"));
    for (const QString &sql : std::as_const(writes))
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    const auto check = [this] {
        // COUNT(*) takes every row, while COUNT(id) leaves out rows whose id is NULL. These two
        // full counts are the measure for what countSales reports.
        const qint64 lines = m_db->scalar("SELECT COUNT(*) FROM sales_ledgers").toLongLong();
        const qint64 numbered = m_db->scalar("SELECT COUNT(id) FROM sales_ledgers").toLongLong();
        const SalesCount count = countSales();
        QVERIFY(count.ok);
        QCOMPARE(count.lines, lines);
        QCOMPARE(count.numbered, numbered);
        QCOMPARE(drawSalesDocumentNumber(QStringLiteral("INV-")).number,
                 formatSalesDocumentNumber(QStringLiteral("INV-"), 2026, numbered + 1));
    };
    check();
    // A failed check inside the lambda returns from the lambda only, so the test has to ask for
    // the failure and stop by itself.
    if (QTest::currentTestFailed())
        return;
    // One more sale after the count has been read, to see that a second reading follows it. In the
    // older tables it has no id, so only the number of lines goes up.
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no) VALUES ('Y')"));
    check();
}

// Two copies of the program on one book (a lock that a shared folder does not
// honour). In turn: both pages show a number, then both post. Then both post
// as fast as they can at the same time. Every sale is saved, and no number
// is stored twice.
void GstSalesPostingTest::twoWritersNeverDrawOneNumber()
{
    const int customer = addCustomer(QStringLiteral("Asha"));
    Product p;
    // Enough for the 308 sales of this test, so that none is refused for stock.
    p.stock = 1000.0;
    const int product = addProduct(p);

    QProcess other;
    // Starts this same program again; main recognises the option and its three values, the
    // database path and the two ids.
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--second-writer"), m_db->path(), QString::number(customer),
                 QString::number(product)});
    QVERIFY(other.waitForStarted());
    const auto ask = [&other](const QByteArray &line) {
        other.write(line + '\n');
        // Waits until a whole line is there, since a reply may arrive in pieces. waitForReadyRead
        // returns false on a timeout of 60 seconds or when the process ends, and the answer is
        // then empty and fails the comparison.
        while (!other.canReadLine() && other.waitForReadyRead(60000)) {
        }
        return QString::fromUtf8(other.readLine().trimmed());
    };

    QStringList stored;
    for (int round = 0; round < 4; ++round) {
        GstSaleRequest mine;
        // Who shows first and posts first changes from round to round.
        if (round % 2 == 0) {
            mine = oneUnit(customer, product);
            // Nothing is posted between the two draws, so both sides must show the same number.
            // This is the clash that the posting then has to resolve.
            QCOMPARE(ask("show"), mine.invoiceNo);
        } else {
            const QString theirs = ask("show");
            mine = oneUnit(customer, product);
            QCOMPARE(mine.invoiceNo, theirs);
        }
        // This side's sale is stored before the other is asked to post, so the number the other
        // still holds is taken by then and its sale has to be given a new one.
        const GstSaleResult result = postGstSale(mine);
        QVERIFY2(result.ok(), qPrintable(result.text));
        stored << result.invoiceNo << ask("post");
    }
    // Four rounds with two sales each. The list also keeps the numbers for the check at the end
    // that each is stored once.
    QCOMPARE(stored.size(), 8);
    QVERIFY(!stored.contains(QStringLiteral("failed")));

    const int count = 150;
    // Both post at once only when the other has its line before this side
    // starts.
    QCOMPARE(ask("run " + QByteArray::number(count)), QStringLiteral("running"));
    int failed = 0;
    QString lastFailure;
    for (int i = 0; i < count; ++i) {
        const GstSaleResult result = postGstSale(oneUnit(customer, product));
        // Failures are counted instead of ending the test at once, so that the other process is
        // still read out and closed properly before the result is judged.
        if (!result.ok()) {
            ++failed;
            lastFailure = result.text;
        }
    }
    // The other side may still be posting when this loop is done, so it gets longer here than for
    // a single reply.
    while (!other.canReadLine() && other.waitForReadyRead(120000)) {
    }
    const QByteArray otherFailed = other.readLine().trimmed();
    // Ends the input of the other process: its fgets returns null and it leaves its loop with exit
    // code 0.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(60000));
    QVERIFY2(failed == 0, qPrintable(lastFailure));
    QCOMPARE(otherFailed, QByteArray("0"));

    // 8 from the rounds and 150 from each side: 308 sales. As many different numbers as rows means
    // that none was stored twice.
    const int total = 8 + 2 * count;
    QCOMPARE(m_db->count("sales_ledgers"), total);
    QCOMPARE(m_db->scalar("SELECT COUNT(DISTINCT invoice_no) FROM sales_ledgers").toInt(), total);
    QCOMPARE(m_db->scalar("SELECT COUNT(DISTINCT invoice_no) FROM invoice_items_history").toInt(), total);
    for (const QString &number : stored)
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sales_ledgers WHERE invoice_no = ?", {number}).toInt(), 1);
    // Each sale takes one piece, so 692 are left. A higher figure would mean that one side had
    // overwritten the other's change of the stock.
    QCOMPARE(m_db->scalar("SELECT opening_stock FROM product_master").toDouble(), 1000.0 - total);
}

// Written out instead of using a Qt Test macro, because the same program also has to serve as the
// second writer.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Decided before qExec, which would take these arguments for its own options. The count must
    // be exactly 5: the program name, the option, the path and the two ids.
    if (argc == 5 && qstrcmp(argv[1], "--second-writer") == 0)
        return runSecondWriter(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                               QByteArray(argv[4]).toInt());
    GstSalesPostingTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gstsalesposting.moc"
