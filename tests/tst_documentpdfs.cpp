#include "app/companyprofilesave.h"
#include "core/preparedquery.h"
#include "customers/customerreportdocument.h"
#include "documents/reportoutput.h"
#include "finance/profitlossdocument.h"
#include "gst/gstauditdocument.h"
#include "gst/gstr1document.h"
#include "gst/gstr3bdocument.h"
#include "gst/gstsalesdocument.h"
#include "gst/nongstsalesdocument.h"
#include "payroll/payrolldocuments.h"
#include "sales/gstsaleposting.h"
#include "sales/invoicedocument.h"
#include "sales/salesposting.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(Printing::Job)

namespace {

struct Word
{
    QString text;
    QRectF box; // in points, from the page's top-left corner
};

struct PdfPage
{
    QSizeF size;
    QList<Word> words;
};

// The words of a PDF with their boxes, as poppler reads them back.
QList<PdfPage> readPdf(const QString &path, QString *error)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed: ") + pdftotext.errorString()
                 + QString::fromUtf8(pdftotext.readAllStandardError());
        return {};
    }
    const QString xml = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression pageTag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    int at = 0;
    for (;;) {
        const QRegularExpressionMatch page = pageTag.match(xml, at);
        if (!page.hasMatch())
            break;
        const QRegularExpressionMatch next = pageTag.match(xml, page.capturedEnd());
        const int end = next.hasMatch() ? next.capturedStart() : xml.size();
        PdfPage p;
        p.size = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
        auto it = wordTag.globalMatch(xml.left(end), page.capturedEnd());
        while (it.hasNext()) {
            const QRegularExpressionMatch w = it.next();
            QString text = w.captured(5);
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            p.words << Word{text, QRectF(topLeft, bottomRight)};
        }
        pages << p;
        at = end;
    }
    return pages;
}

using Producer = std::function<bool(const QString &path)>;

// A saved GST sale of the company "Sharma Traders", for its invoice.
int postedSale()
{
    using namespace SalesFixture;
    ensureCompanyProfileTables();
    QSqlQuery profile;
    if (!profile.exec(QStringLiteral(
            "INSERT INTO company_profile (id, company_name, owner_name, gstin, phone, email, address) "
            "VALUES (1, 'Sharma Traders', 'R. Sharma', '27ABCDE1234F1Z5', '98765 43210', "
            "'accounts@sharma.in', '12 Main Road, Pune')")))
        return -1;
    GstSaleRequest r;
    r.invoiceNo = drawSalesDocumentNumber(QStringLiteral("INV-")).number;
    r.customerId = addCustomer(QStringLiteral("Mehta Stores"), QStringLiteral("98200 00000"));
    r.productId = addProduct(Product());
    r.quantityText = QStringLiteral("2");
    r.rateText = QStringLiteral("59.00");
    r.invoiceDate = QDate(2026, 9, 1);
    r.paymentMode = QStringLiteral("Cash");
    r.slabText = QStringLiteral("GST 18%");
    r.businessType = kBusinessType;
    if (!postGstSale(r).ok())
        return -1;
    QSqlQuery id;
    return runQuery(id, QStringLiteral("SELECT id FROM sales_ledgers WHERE invoice_no = ?"), {r.invoiceNo})
                   && id.next()
               ? id.value(0).toInt()
               : -1;
}

bool writeJob(const QString &path, const Printing::Job &job)
{
    QString error;
    const bool ok = writePdfFile(path, job, &error);
    if (!ok)
        qWarning() << error;
    return ok;
}

CompanyDetails company()
{
    CompanyDetails c;
    c.status = CompanyDetails::Status::Loaded;
    c.companyName = QStringLiteral("Sharma Traders");
    c.ownerName = QStringLiteral("R. Sharma");
    c.gstin = QStringLiteral("27ABCDE1234F1Z5");
    c.phone = QStringLiteral("98765 43210");
    c.email = QStringLiteral("accounts@sharma.in");
    c.address = QStringLiteral("12 Main Road, Pune");
    c.businessType = QStringLiteral("General / Trading");
    c.taxSystem = QStringLiteral("GST");
    return c;
}

QString profitLoss()
{
    ProfitLossSheet sheet;
    sheet.cardName = QStringLiteral("Sharma Traders");
    sheet.period = QStringLiteral("01-04-2026 to 31-03-2027");
    sheet.sales = QStringLiteral("\u20B9 12,50,000.00");
    sheet.purchases = QStringLiteral("\u20B9 8,00,000.00");
    sheet.stock = QStringLiteral("\u20B9 1,00,000.00");
    sheet.expenses = QStringLiteral("\u20B9 50,000.00");
    sheet.trading = QStringLiteral("\u20B9 11,50,000.00");
    sheet.gross = QStringLiteral("\u20B9 5,50,000.00");
    sheet.net = QStringLiteral("\u20B9 5,00,000.00");
    sheet.status = QStringLiteral("\u25CF  PROFIT");
    sheet.rows = {{QStringLiteral("TRADING ACCOUNT (GST)"), QString()},
                  {QStringLiteral("Sales"), QStringLiteral("12,50,000.00")},
                  {QStringLiteral("Purchases"), QStringLiteral("8,00,000.00")},
                  {QStringLiteral("Closing Stock"), QStringLiteral("1,00,000.00")},
                  {QStringLiteral("GROSS PROFIT"), QStringLiteral("5,50,000.00")},
                  {QString(), QString()},
                  {QStringLiteral("PROFIT & LOSS ACCOUNT"), QString()},
                  {QStringLiteral("Indirect Expenses"), QStringLiteral("50,000.00")},
                  {QStringLiteral("NET PROFIT"), QStringLiteral("5,00,000.00")}};
    sheet.hint = QStringLiteral("Figures from the books");
    return profitLossHtml(sheet, profitLossCompany(company(), sheet),
                          QDateTime(QDate(2027, 4, 2), QTime(10, 0)));
}

QString gstSales()
{
    GstSalesSheet sheet;
    sheet.rows = {
        {"INV-2026-0001", "01/09/2026", "Mehta Stores", "1000.00", "90.00", "90.00", "0.00", "1180.00"},
        {"INV-2026-0002", "02/09/2026", "Gupta & Sons", "2000.00", "0.00", "0.00", "360.00", "2360.00"}};
    sheet.invoiceCount = QStringLiteral("2");
    sheet.taxable = QStringLiteral("\u20B9 3,000.00");
    sheet.cgst = QStringLiteral("\u20B9 90.00");
    sheet.sgst = QStringLiteral("\u20B9 90.00");
    sheet.igst = QStringLiteral("\u20B9 360.00");
    sheet.grandTotal = QStringLiteral("\u20B9 3,540.00");
    sheet.fromText = QStringLiteral("01/09/2026");
    sheet.toText = QStringLiteral("30/09/2026");
    sheet.customerText = QStringLiteral("All Customers");
    return gstSalesReportHtml(sheet, company(), QDateTime(QDate(2026, 10, 1), QTime(9, 30)));
}

CompanyHeader header()
{
    CompanyHeader h;
    h.companyName = QStringLiteral("Sharma Traders");
    h.gstin = QStringLiteral("27ABCDE1234F1Z5");
    h.phone = QStringLiteral("98765 43210");
    h.address = QStringLiteral("12 Main Road, Pune");
    return h;
}

QString gstr1()
{
    Gstr1Sheet sheet;
    sheet.headers = QStringList{"Date", "Invoice No", "Party Name", "GSTIN"}
                    + QStringList{QStringLiteral("Taxable Value (\u20B9)"), QStringLiteral("Tax Amount (\u20B9)"),
                                  QStringLiteral("Invoice Value (\u20B9)")};
    sheet.rows = {
        {"01-09-2026", "INV-2026-0001", "Mehta Stores", "27AAAAA0000A1Z5", "1000.00", "180.00", "1180.00"},
        {"02-09-2026", "INV-2026-0002", "Gupta & Sons", "URD", "2000.00", "360.00", "2360.00"}};
    sheet.invoiceCount = QStringLiteral("2");
    sheet.taxableTotal = QStringLiteral("\u20B9 3,000.00");
    sheet.taxTotal = QStringLiteral("\u20B9 540.00");
    sheet.invoiceTotal = QStringLiteral("\u20B9 3,540.00");
    sheet.monthText = QStringLiteral("September");
    sheet.yearText = QStringLiteral("2026");
    sheet.month = 9;
    return gstr1PdfHtml(sheet, header());
}

QString gstr3b()
{
    Gstr3bSheet sheet;
    sheet.headers = QStringList{"GST Table / Nature of Details", "Integrated Tax (IGST)", "Central Tax (CGST)",
                                "State Tax (SGST)"}
                    << QStringLiteral("Total Tax Pool (\u20B9)");
    sheet.rows = {{"3.1(a) Outward taxable supplies", "360.00", "90.00", "90.00", "540.00"},
                  {"4(A) Eligible ITC", "0.00", "45.00", "45.00", "90.00"},
                  {"Net tax payable", "360.00", "45.00", "45.00", "450.00"}};
    sheet.monthText = QStringLiteral("September");
    sheet.month = 9;
    sheet.year = 2026;
    Gstr3bRecount recount;
    recount.invoices = 2;
    recount.gross = 3540;
    return gstr3bHtml(sheet, header(), recount);
}

QString gstAudit()
{
    GstAuditSheet sheet;
    sheet.headers = QStringList{"Voucher Type", "Reference Document"} << QStringLiteral("Taxable Amount (\u20B9)")
                    << QStringLiteral("GST Rate") << QStringLiteral("Tax Amount (\u20B9)")
                    << QStringLiteral("Flow");
    sheet.rows = {{"Sales", "INV-2026-0001", "1,000.00", "18%", "180.00", "Output"},
                  {"Purchase", "PUR-2026-0007", "500.00", "18%", "90.00", "Input"}};
    sheet.monthText = QStringLiteral("September");
    sheet.yearText = QStringLiteral("2026");
    sheet.output = QStringLiteral("\u20B9 180.00");
    sheet.input = QStringLiteral("\u20B9 90.00");
    sheet.net = QStringLiteral("\u20B9 90.00");
    sheet.vouchers = QStringLiteral("2");
    sheet.status = QStringLiteral("2 vouchers");
    return gstAuditHtml(sheet);
}

QString nonGstSales()
{
    NonGstSalesSheet sheet;
    sheet.headers = QStringList{"Memo No", "Date", "Customer Name", "Items Sold (Qty)", "Payment Mode"}
                    << QStringLiteral("Total Amount (\u20B9)");
    const auto row = [](const QStringList &texts) {
        QVector<NonGstSalesCell> cells;
        for (int c = 0; c < texts.size(); ++c)
            cells.append({texts.at(c), c == 5 ? Qt::AlignRight : Qt::AlignLeft});
        return cells;
    };
    sheet.rows = {row({"MEMO-0001", "01/09/2026", "Walk-in", "3", "Cash", "450.00"}),
                  row({"MEMO-0002", "02/09/2026", "Mehta Stores", "1", "UPI", "120.00"})};
    sheet.memoCount = QStringLiteral("2");
    sheet.itemCount = QStringLiteral("4");
    sheet.grossSales = QStringLiteral("\u20B9 570.00");
    sheet.fromText = QStringLiteral("01/09/2026");
    sheet.toText = QStringLiteral("30/09/2026");
    sheet.customerText = QStringLiteral("All Customers");
    return nonGstSalesReportHtml(sheet, company(), QDateTime(QDate(2026, 10, 1), QTime(9, 30)));
}

QString customerReport()
{
    CustomerReportContent content;
    content.customerName = QStringLiteral("Mehta Stores");
    content.fromDate = QStringLiteral("01-04-2026");
    content.toDate = QStringLiteral("30-09-2026");
    content.cardValues = {"\u20B9 0.00", "\u20B9 1,180.00", "\u20B9 1,000.00", "\u20B9 0.00", "\u20B9 180.00"};
    content.sales.headers = salesHistoryHeaders();
    content.sales.rows = AccountRows(QList<SaleLine>{
        {"01-09-2026", "INV-2026-0001", "Soap", "3401", "Inclusive", "Credit", 20, 59, 1000, 18, 180, 1180}});
    content.payments.headers = paymentHistoryHeaders();
    content.payments.rows = {{{"05-09-2026"}, {"RCPT-0001"}, {"1,000.00", true}, {"Cash"}, {""}}};
    content.ledger.headers = ledgerHeaders();
    content.products.headers = productSummaryHeaders();
    content.generatedAt = QDateTime(QDate(2026, 10, 1), QTime(9, 30));
    return customerReportHtml(content);
}

QString advanceRegister()
{
    AdvanceRegisterInputs in;
    in.selectedStaff = QStringLiteral("Ravi Kumar");
    in.selectedOutstanding = QStringLiteral("\u20B9 2,000.00");
    in.activeStaff = QStringLiteral("4");
    in.pendingEntries = QStringLiteral("2");
    in.monthIssued = QStringLiteral("\u20B9 3,500.00");
    in.rows = {{"7", "Ravi Kumar", "\u20B9 2,000.00", "03-09-2026", "Festival"},
               {"8", "Sunita Devi", "\u20B9 1,500.00", "10-09-2026", "Medical"}};
    return buildAdvanceRegisterHtml(in, company());
}

QString salaryHistory()
{
    const QStringList headers{"Voucher ID", "Staff Name", "Designation", "Pay Period", "Base Pay", "Present",
                              "Absent", "Half-Day", "Paid Leave", "Att. Cut", "Advance Ded.", "Bonus",
                              "Other Ded.", "Net Paid", "Release Date"};
    const QList<QStringList> rows{{"SAL-0001", "Ravi Kumar", "Salesman", "Aug 2026", "15,000.00", "25", "1", "0",
                                   "0", "576.92", "2,000.00", "0.00", "0.00", "12,423.08", "01-09-2026"}};
    return buildSalaryHistoryHtml(QStringLiteral("All Months \u2022 2026"), QStringLiteral("1 record"), headers,
                                  rows);
}

} // namespace

class DocumentPdfsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void readsRight_data();
    void readsRight();
    void printDialogChoice_data();
    void printDialogChoice();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void DocumentPdfsTest::readsRight_data()
{
    QTest::addColumn<Producer>("produce");
    QTest::addColumn<QString>("heading"); // one word of the largest heading
    QTest::addColumn<double>("points");   // its font size
    QTest::addColumn<QStringList>("rupeeHeaders");

    const auto job = [](std::function<Printing::Job(const QString &)> jobFor, std::function<QString()> html) {
        return Producer([=](const QString &path) { return writeJob(path, jobFor(html())); });
    };
    const auto rupee = [](const char *text) { return QString::fromUtf8(text).arg(QChar(0x20B9)); };

    QTest::newRow("invoice") << Producer([](const QString &path) {
        QString error;
        const bool ok = generateInvoicePdf(postedSale(), path, error);
        if (!ok)
            qWarning() << error;
        return ok;
    }) << QStringLiteral("Sharma") << 18.0 << QStringList();
    QTest::newRow("GSTR-1")
        << job([](const QString &html) { return gstr1Job(html, QString()); }, gstr1) << QStringLiteral("GSTR-1")
        << 17.0 << QStringList{rupee("Taxable Value (%1)"), rupee("Tax Amount (%1)"), rupee("Invoice Value (%1)")};
    QTest::newRow("GSTR-3B") << job(gstr3bPdfJob, gstr3b) << QStringLiteral("Sharma") << 18.0
                             << QStringList{rupee("Total Tax Pool (%1)")};
    QTest::newRow("GST audit") << job(gstAuditJob, gstAudit) << QStringLiteral("Core") << 18.0
                               << QStringList{rupee("Taxable Amount (%1)"), rupee("Tax Amount (%1)")};
    QTest::newRow("GST sales register")
        << job([](const QString &html) { return gstSalesJob(html, QString()); }, gstSales)
        << QStringLiteral("Sharma") << 17.0
        << QStringList{rupee("Taxable Amt (%1)"), rupee("CGST (%1)"), rupee("SGST (%1)"), rupee("IGST (%1)"),
                       rupee("Grand Total (%1)")};
    QTest::newRow("non-GST sales register")
        << job([](const QString &html) { return nonGstSalesJob(html, QString()); }, nonGstSales)
        << QStringLiteral("Sharma") << 18.0 << QStringList{rupee("Total Amount (%1)")};
    QTest::newRow("customer report") << job(customerReportJob, customerReport) << QStringLiteral("Account")
                                     << 19.0
                                     << QStringList{rupee("Rate (%1)"), rupee("Taxable (%1)"), rupee("GST (%1)"),
                                                    rupee("Line Total (%1)"), rupee("Amount (%1)"),
                                                    rupee("Debit (%1)"), rupee("Credit (%1)"),
                                                    rupee("Balance (%1)")};
    QTest::newRow("profit and loss") << job(profitLossJob, profitLoss) << QStringLiteral("Sharma") << 19.0
                                     << QStringList{rupee("Amount (%1)")};
    QTest::newRow("advance register") << job(advanceRegisterJob, advanceRegister) << QStringLiteral("Sharma")
                                      << 18.0 << QStringList();
    QTest::newRow("salary history") << job(salaryHistoryJob, salaryHistory) << QStringLiteral("Orvi-Q") << 15.0
                                    << QStringList();
}

void DocumentPdfsTest::readsRight()
{
    QFETCH(Producer, produce);
    QFETCH(QString, heading);
    QFETCH(double, points);
    QFETCH(QStringList, rupeeHeaders);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    QVERIFY(produce(path));
    QString error;
    const QList<PdfPage> pages = readPdf(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    const PdfPage &first = pages.first();
    QVERIFY(!first.words.isEmpty());

    // The largest heading keeps its point size: a word's box is about the
    // font's size (ascent and descent), not a twelfth of it nor a third more.
    const Word *head = nullptr;
    for (const Word &w : first.words) {
        if (w.text == heading && (!head || w.box.height() > head->box.height()))
            head = &w;
    }
    QVERIFY2(head, qPrintable(heading + QStringLiteral(" is not on the first page")));
    QVERIFY2(qAbs(head->box.height() - points) <= 0.2 * points,
             qPrintable(QStringLiteral("%1 is %2 pt high, set in %3 pt")
                            .arg(heading).arg(head->box.height()).arg(points)));

    // The text covers the page, and its tables stretch into the page's last fifth.
    qreal left = first.size.width();
    qreal right = 0;
    for (const Word &w : first.words) {
        left = qMin(left, w.box.left());
        right = qMax(right, w.box.right());
    }
    const qreal width = first.size.width();
    QVERIFY2(right - left > width / 2,
             qPrintable(QStringLiteral("text spans %1 of %2 pt").arg(right - left).arg(width)));
    QVERIFY2(right > width * 0.8,
             qPrintable(QStringLiteral("text ends at %1 of %2 pt").arg(right).arg(width)));

    // Every rupee header reads as typed, and no rupee sign turned into two letters.
    QStringList words;
    for (const PdfPage &page : pages) {
        for (const Word &w : page.words) {
            QVERIFY2(!w.text.contains(QChar(0x00E2)), qPrintable(w.text));
            words << w.text;
        }
    }
    const QString text = QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const QString &h : rupeeHeaders)
        QVERIFY2(text.contains(QLatin1Char(' ') + h + QLatin1Char(' ')), qPrintable(h));
}

void DocumentPdfsTest::printDialogChoice_data()
{
    QTest::addColumn<Printing::Job>("job");
    QTest::addColumn<bool>("setBefore");  // the dialog opens on the job's page
    // On paper, after the dialog chose A5 portrait with 20 mm margins:
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("marginMm");

    // GSTR-1 turns the dialog's paper to landscape with 10 mm margins.
    QTest::newRow("GSTR-1") << gstr1Job(QStringLiteral("<p>GSTR-1</p>"), QStringLiteral("Print"))
                            << false << int(QPageLayout::Landscape) << 10.0;
    // The others set their page before the dialog: what is chosen there stays.
    QTest::newRow("profit and loss") << profitLossJob(QStringLiteral("<p>P&amp;L</p>")) << true
                                     << int(QPageLayout::Portrait) << 20.0;
    QTest::newRow("customer report") << customerReportJob(QStringLiteral("<p>Customer</p>")) << true
                                     << int(QPageLayout::Portrait) << 20.0;
}

void DocumentPdfsTest::printDialogChoice()
{
    QFETCH(Printing::Job, job);
    QFETCH(bool, setBefore);
    QFETCH(int, orientation);
    QFETCH(double, marginMm);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    Printing::Printer printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The printer's own set-up.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    const QPageLayout own = printer.pageLayout();

    Printing::setUpBeforeDialog(&printer, job);
    if (setBefore) {
        QCOMPARE(printer.pageLayout().pageSize().id(), job.pageSize);
        QCOMPARE(printer.pageLayout().orientation(), job.orientation);
    } else {
        QVERIFY(printer.pageLayout().isEquivalentTo(own));
    }
    // What the user picks in the dialog.
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    Printing::setUpAfterDialog(&printer, job);
    Printing::render(&printer, job);

    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    QVERIFY2(qAbs(margins.left() - marginMm) < 0.1 && qAbs(margins.top() - marginMm) < 0.1,
             qPrintable(QStringLiteral("margins %1 mm").arg(margins.left())));
    QString error;
    const QList<PdfPage> pages = readPdf(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    if (orientation == QPageLayout::Landscape)
        a5.transpose();
    const QSizeF paper = pages.first().size;
    QVERIFY2(qAbs(paper.width() - a5.width()) < 1 && qAbs(paper.height() - a5.height()) < 1,
             qPrintable(QStringLiteral("page %1 x %2 pt").arg(paper.width()).arg(paper.height())));
}

QTEST_MAIN(DocumentPdfsTest)
#include "tst_documentpdfs.moc"
