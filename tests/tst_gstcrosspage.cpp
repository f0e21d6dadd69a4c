// One small book, posted as the program posts sales, credit notes and
// purchases, gives the same month's tax total on every GST page, and the same
// taxable total where the pages count the same rows. Each page is one row of
// the table below: a page that counts other rows names its reason there.
#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/clock.h"
#include "gst/gstaudit.h"
#include "gst/gstr3bcomputation.h"
#include "gst/gstr1report.h"
#include "gst/gstcompliance.h"
#include "gst/gstr3bsearch.h"
#include "gst/gstreports.h"
#include "gst/gstsalesreport.h"
#include "purchases/purchaseposting.h"
#include "returnsfixture.h"
#include "sales/creditnoteposting.h"
#include "sales/gstsaleposting.h"
#include "sales/memoposting.h"
#include "sales/salesposting.h"
#include "support/pagesession.h"
#include "support/testsupport.h"

#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace SalesFixture;
using namespace ReturnsFixture;

namespace {

struct PageFigures
{
    bool read = false;
    double tax = 0.0;
    double taxable = 0.0;
};

// "₹ 1234.50" as shown on a card.
double cardAmount(const QWidget *page, const QString &label)
{
    const auto *l = page->findChild<QLabel *>(label);
    if (!l)
        return qQNaN();
    QString text = l->text();
    text.remove(QStringLiteral("\u20B9")).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : qQNaN();
}

// What each page shows for September 2026 (today is in that month).
PageFigures readPage(const QString &page)
{
    PageFigures f;
    if (page == QLatin1String("GSTR-1")) {
        GSTR1Report p;
        p.show();
        f.tax = cardAmount(&p, QStringLiteral("lblTaxTotal"));
        f.taxable = cardAmount(&p, QStringLiteral("lblTaxableTotal"));
        f.read = true;
    } else if (page == QLatin1String("GSTR-3B")) {
        // Taxable value from its status line: "... • Taxable ₹ X • Gross ₹ Y".
        Gstr3bSearch p;
        p.show();
        f.tax = cardAmount(&p, QStringLiteral("lblOutputTax"));
        const auto *status = p.findChild<QLabel *>(QStringLiteral("lblStatus"));
        const QStringList parts = status ? status->text().split(QStringLiteral(" \u2022 ")) : QStringList();
        for (const QString &part : parts) {
            if (part.startsWith(QStringLiteral("Taxable \u20B9 ")))
                f.taxable = part.mid(10).toDouble();
        }
        f.read = true;
    } else if (page == QLatin1String("GST audit")) {
        // Taxable value: the sum of the register's taxable cells.
        GstReports p;
        p.show();
        f.tax = cardAmount(&p, QStringLiteral("lblOutputGst"));
        const auto *table = p.findChild<QTableWidget *>(QStringLiteral("tableGstSummary"));
        for (int r = 0; table && r < table->rowCount(); ++r)
            f.taxable += table->item(r, 2)->text().remove(QStringLiteral("\u20B9 ")).toDouble();
        f.read = true;
    } else if (page == QLatin1String("GST compliance")) {
        gstcompliance p;
        p.show();
        const auto metric = [&p](const char *card) {
            const auto *frame = p.findChild<QWidget *>(QLatin1String(card));
            return frame ? cardAmount(frame, QStringLiteral("metricValue")) : qQNaN();
        };
        f.tax = metric("metricTax");
        f.taxable = metric("metricTaxable");
        f.read = true;
    } else if (page == QLatin1String("GST Sales Register")) {
        // The whole month, in CGST and SGST halves (IGST 0) where the
        // compliance page splits by state: the same tax either way.
        GstSalesReport p;
        p.show();
        p.findChild<QDateEdit *>(QStringLiteral("dateTo"))->setDate(QDate(2026, 9, 30));
        QTest::mouseClick(p.findChild<QPushButton *>(QStringLiteral("btnFetchReport")), Qt::LeftButton);
        f.tax = cardAmount(&p, QStringLiteral("txtTotalCGST")) + cardAmount(&p, QStringLiteral("txtTotalSGST"))
                + cardAmount(&p, QStringLiteral("txtTotalIGST"));
        f.taxable = cardAmount(&p, QStringLiteral("txtTotalSub"));
        f.read = true;
    }
    return f;
}

} // namespace

class GstCrossPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameMonthSameTax_data();
    void sameMonthSameTax();
    void returnAndAuditAgreeByHead();

private:
    void post(int customer, int product, const QString &qty, const QString &rate,
              const QDate &date, const QString &mode = QStringLiteral("Cash"));
    void postMemoOf(int customer, int product, const QString &qty, const QString &rate,
                    const QDate &date);
    void postReturn(int customer, const QString &invoiceNo, int product, int qty, double rate,
                    double gstPercent, const QString &taxType);
    void postBill(int supplier, int product, int qty, double rate, double gstPercent);

    std::unique_ptr<PageSession> m_session;
    int m_otherState = 0;      // the customer of another state
    double m_gstTax = 0.0;     // GST of the month's invoices as posted
    double m_gstTaxable = 0.0; // their taxable value
    double m_memoTotal = 0.0;  // the month's memos
    // By head in paise, worked out here from the postings.
    qint64 m_invoiceHeads[3] = {0, 0, 0}; // IGST, CGST, SGST of the invoices
    qint64 m_noteHeads[3] = {0, 0, 0};    // of the month's credit notes
    qint64 m_creditHeads[3] = {0, 0, 0};  // input credit of the registered suppliers' bills
};

namespace {

void addHeads(qint64 *heads, double gst, bool interState)
{
    if (interState) {
        heads[0] += toPaise(gst);
        return;
    }
    const TaxHalves halves = taxHalves(gst);
    heads[1] += toPaise(halves.cgst);
    heads[2] += toPaise(halves.sgst);
}

} // namespace

void GstCrossPageTest::post(int customer, int product, const QString &qty, const QString &rate,
                            const QDate &date, const QString &mode)
{
    GstSaleRequest r;
    const SalesDocumentNumber number = drawSalesDocumentNumber(QStringLiteral("INV-"));
    QVERIFY(number.ok);
    r.invoiceNo = number.number;
    r.customerId = customer;
    r.productId = product;
    r.quantityText = qty;
    r.rateText = rate;
    r.invoiceDate = date;
    r.paymentMode = mode;
    r.slabText = QStringLiteral("GST 18%");
    r.businessType = kBusinessType;
    const GstSaleResult saved = postGstSale(r);
    QVERIFY2(saved.ok(), qPrintable(saved.text));
    if (date.year() == 2026 && date.month() == 9) {
        m_gstTax += saved.tax.gst;
        m_gstTaxable += saved.tax.taxable;
        addHeads(m_invoiceHeads, saved.tax.gst, customer == m_otherState);
    }
}

void GstCrossPageTest::postReturn(int customer, const QString &invoiceNo, int product, int qty, double rate,
                                  double gstPercent, const QString &taxType)
{
    CreditNoteLine line;
    line.productId = product;
    line.quantity = qty;
    line.amount = roundToPaise(qty * rate);
    line.gstPercent = gstPercent;
    line.taxType = taxType;
    CreditNoteRequest r;
    r.customerId = customer;
    r.invoiceNo = invoiceNo;
    r.date = QDate(2026, 9, 22);
    r.lines = {line};
    const CreditNoteResult saved = postCreditNote(r);
    QVERIFY2(saved.ok(), qPrintable(saved.text));
    addHeads(m_noteHeads, saved.amounts.gst, customer == m_otherState);
}

void GstCrossPageTest::postBill(int supplier, int product, int qty, double rate, double gstPercent)
{
    const PurchaseCartLine line{product, QStringLiteral("Stock"), QStringLiteral("-"), qty, rate,
                                roundToPaise(qty * rate), gstPercent, QStringLiteral("Exclusive")};
    PurchaseBill bill;
    bill.supplierId = supplier;
    bill.date = QDate(2026, 9, 8);
    bill.paymentMethod = QStringLiteral("Cash");
    bill.lines = {line};
    const PurchasePostingResult saved = postPurchase(bill);
    QVERIFY2(saved.ok(), qPrintable(saved.text));
}

void GstCrossPageTest::postMemoOf(int customer, int product, const QString &qty,
                                  const QString &rate, const QDate &date)
{
    MemoRequest r;
    r.customerId = customer;
    r.productId = product;
    r.quantityText = qty;
    r.rateText = rate;
    r.memoDate = date;
    r.paymentMode = QStringLiteral("Cash");
    r.businessType = kBusinessType;
    const MemoResult saved = postMemo(r);
    QVERIFY2(saved.ok(), qPrintable(saved.text));
    if (date.year() == 2026 && date.month() == 9)
        m_memoTotal += saved.total;
}

void GstCrossPageTest::initTestCase()
{
    m_session = std::make_unique<PageSession>(QDateTime(QDate(2026, 9, 25), QTime(10, 0)));
    QVERIFY(setCompany(QStringLiteral("Sharma Traders"), kBusinessType));
    QVERIFY(m_session->db.exec("UPDATE company_profile SET gstin = '27AAAAA0000A1Z5' WHERE id = 1"));

    const int local = addCustomer(QStringLiteral("Local B2B"), "", 0.0, "27BBBBB1111B1Z5");
    const int other = addCustomer(QStringLiteral("Other State"), "", 0.0, "29CCCCC2222C1Z5");
    m_otherState = other;
    const int walkIn = addCustomer(QStringLiteral("Walk-in"));

    Product soap; // price includes GST
    soap.name = QStringLiteral("Soap");
    soap.taxType = QStringLiteral("Inclusive");
    soap.gstRate = 18;
    soap.stock = 1000.0;
    const int soapId = addProduct(soap);
    Product pen; // GST on top
    pen.name = QStringLiteral("Pen");
    pen.taxType = QStringLiteral("Exclusive");
    pen.gstRate = 12;
    pen.stock = 1000.0;
    const int penId = addProduct(pen);
    Product book; // exempt
    book.name = QStringLiteral("Notebook");
    book.taxType = QStringLiteral("Exclusive");
    book.gstRate = 0;
    book.stock = 1000.0;
    const int bookId = addProduct(book);
    NonGstProduct rice;
    rice.stock = 1000.0;
    const int riceId = addNonGstProduct(rice);
    NonGstProduct soapLoose; // a memo item named like a GST product
    soapLoose.name = QStringLiteral("Soap");
    soapLoose.stock = 1000.0;
    const int looseId = addNonGstProduct(soapLoose);
    QVERIFY(soapId > 0 && penId > 0 && bookId > 0 && riceId > 0 && looseId > 0);

    post(local, soapId, "3", "59", QDate(2026, 9, 1));
    post(other, penId, "7", "12.5", QDate(2026, 9, 5), QStringLiteral("Credit (Udhaar)"));
    post(walkIn, soapId, "1", "99.99", QDate(2026, 9, 12));
    post(other, bookId, "4", "45", QDate(2026, 9, 18));
    post(local, penId, "2", "333.33", QDate(2026, 9, 30), QStringLiteral("Bank / UPI / Online"));
    postMemoOf(walkIn, riceId, "5", "60", QDate(2026, 9, 10));
    postMemoOf(local, looseId, "2", "59", QDate(2026, 9, 20));
    // Neighbouring months stay out.
    post(local, soapId, "10", "59", QDate(2026, 8, 31));
    post(other, penId, "10", "12.5", QDate(2026, 10, 1));

    // Returns of the month: one within the state, one from the other state.
    postReturn(local, QStringLiteral("INV-2026-0001"), soapId, 1, 59, 18, QStringLiteral("Inclusive"));
    postReturn(other, QStringLiteral("INV-2026-0002"), penId, 1, 12.5, 12, QStringLiteral("Exclusive"));
    // Purchases: a registered supplier's bill gives credit, an unregistered one's none.
    QVERIFY(ensurePurchaseTables());
    QVERIFY(m_session->db.exec("INSERT INTO suppliers (name, gstin, opening_bal) VALUES "
                               "('Mehta Traders', '27SSSSS2222S1Z5', 0), ('Corner Kirana', '', 0)"));
    const int registered = m_session->db.scalar("SELECT id FROM suppliers WHERE name = 'Mehta Traders'").toInt();
    const int unregistered = m_session->db.scalar("SELECT id FROM suppliers WHERE name = 'Corner Kirana'").toInt();
    postBill(registered, penId, 3, 10.25, 18);
    addHeads(m_creditHeads, roundedLineTax(30.75, 18, QStringLiteral("Exclusive"), TaxHeads::CentralAndState).gst, false);
    postBill(unregistered, penId, 1, 1000, 18);

    QVERIFY(m_gstTax > 100);
    QVERIFY(m_memoTotal > 0);
}

void GstCrossPageTest::cleanupTestCase()
{
    m_session.reset();
}

void GstCrossPageTest::sameMonthSameTax_data()
{
    QTest::addColumn<QString>("page");
    // Whether the page's taxable total takes in the non-GST memos: the pages
    // that list every number but "EST-" count them at their value without
    // GST; the pages of "INV-" numbers only leave them out.
    QTest::addColumn<bool>("countsMemos");
    // Whether the page's tax is the output net of the month's credit notes:
    // GSTR-3B and the audit; the others list invoices.
    QTest::addColumn<bool>("netOfReturns");

    QTest::newRow("GSTR-1") << "GSTR-1" << true << false;
    // GSTR-3B counts the same rows here: it differs from GSTR-1 only on bills
    // of half a paisa or less (left out), dates stored in other forms (read)
    // and line figures above the bill (scaled to it, not snapped), none of
    // which the postings write.
    QTest::newRow("GSTR-3B") << "GSTR-3B" << true << true;
    // The audit statement lists the memos with a taxable value of 0.00 (their
    // lines carry totals only); its tax is GSTR-1's.
    QTest::newRow("GST audit") << "GST audit" << false << true;
    // The compliance dashboard counts "INV-" numbers only: GSTR-1's figures
    // of those rows (its bills are capped, not snapped, which postings never
    // need).
    QTest::newRow("GST compliance") << "GST compliance" << false << false;
    QTest::newRow("GST Sales Register") << "GST Sales Register" << false << false;
}

void GstCrossPageTest::sameMonthSameTax()
{
    QFETCH(QString, page);
    QFETCH(bool, countsMemos);
    QFETCH(bool, netOfReturns);
    const PageFigures f = readPage(page);
    QVERIFY2(f.read, "no reader for this page");
    const qint64 returned = m_noteHeads[0] + m_noteHeads[1] + m_noteHeads[2];
    const double tax = m_gstTax - (netOfReturns ? returned / 100.0 : 0.0);
    QVERIFY2(qAbs(f.tax - tax) < 0.005,
             qPrintable(QStringLiteral("tax %1, posted %2").arg(f.tax).arg(tax)));
    const double taxable = m_gstTaxable + (countsMemos ? m_memoTotal : 0.0);
    QVERIFY2(qAbs(f.taxable - taxable) < 0.01,
             qPrintable(QStringLiteral("taxable %1, posted %2").arg(f.taxable).arg(taxable)));
}

// GSTR-3B and the audit net the same credit notes from the same heads and
// set the same credit against them; the credit leaves out the unregistered
// supplier's bill.
void GstCrossPageTest::returnAndAuditAgreeByHead()
{
    const Gstr3bResult r = computeGstr3b(9, 2026);
    QVERIFY(r.ok());
    const GstAuditStatement audit = computeGstAudit(2026, 9);
    QVERIFY(audit.ok());

    const qint64 output[3] = {m_invoiceHeads[0] - m_noteHeads[0], m_invoiceHeads[1] - m_noteHeads[1],
                              m_invoiceHeads[2] - m_noteHeads[2]};
    QVERIFY(m_noteHeads[0] > 0 && m_noteHeads[1] > 0); // both kinds of return are netted
    QCOMPARE(toPaise(r.figures.outputIgst), output[0]);
    QCOMPARE(toPaise(r.figures.outputCgst), output[1]);
    QCOMPARE(toPaise(r.figures.outputSgst), output[2]);
    QCOMPARE(toPaise(audit.outputHeads.igst), output[0]);
    QCOMPARE(toPaise(audit.outputHeads.cgst), output[1]);
    QCOMPARE(toPaise(audit.outputHeads.sgst), output[2]);
    QCOMPARE(toPaise(audit.output), output[0] + output[1] + output[2]);

    QCOMPARE(toPaise(r.figures.itcIgst), m_creditHeads[0]);
    QCOMPARE(toPaise(r.figures.itcCgst), m_creditHeads[1]);
    QCOMPARE(toPaise(r.figures.itcSgst), m_creditHeads[2]);
    QCOMPARE(toPaise(audit.inputHeads.igst), m_creditHeads[0]);
    QCOMPARE(toPaise(audit.inputHeads.cgst), m_creditHeads[1]);
    QCOMPARE(toPaise(audit.inputHeads.sgst), m_creditHeads[2]);
    QCOMPARE(toPaise(audit.input), m_creditHeads[0] + m_creditHeads[1] + m_creditHeads[2]);
    QCOMPARE(toPaise(audit.net), toPaise(r.figures.netTotal()));
}

QTEST_MAIN(GstCrossPageTest)
#include "tst_gstcrosspage.moc"
