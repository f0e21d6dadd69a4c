/*
 * Writes the program's business documents to PDF files and reads them back with poppler's
 * pdftotext, pdftohtml and pdftoppm, which have to be installed, to check text, heading sizes,
 * margins and long tables. The list made by documents() drives most tests: a data row carries an
 * index into it, and the test calls written() to produce that document and get its words with
 * their boxes. The expected values stand next to each producer in that list. Only the invoice is
 * made from a sale posted to the test database; the other documents are built from sheets filled
 * in here. The last test takes a few jobs through the print set-up before and after the dialog
 * instead.
 */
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

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// Lets a Printing::Job be a column of test data, as printDialogChoice_data needs.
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

// Turns the entities in poppler's output back into characters. The ampersand comes last: done
// first, "&amp;lt;" would become "&lt;" and then "<", though the document's text was "&lt;". The
// text is taken by value because replace() edits it in place.
QString unescapeXml(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&#34;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// What a poppler tool writes on its standard output for the PDF.
QString popplerOutput(const QString &tool, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that can't be started makes waitForFinished return false as well, and errorString
    // then tells why. The wait is at most 120000 ms, two minutes, for one run.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        *error = tool + QStringLiteral(" failed: ") + process.errorString()
                 + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of a PDF with their boxes, as poppler reads them back.
QList<PdfPage> readPdf(const QString &path, QString *error)
{
    // The "-" sends the result to standard output. If the tool fails, the text is empty, no page
    // matches below and the caller gets an empty list with `error` set.
    const QString xml = popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")},
                                      error);
    static const QRegularExpression pageTag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    // The word's text can be matched up to the next "<" because a "<" inside it is written as an
    // entity.
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    int at = 0;
    for (;;) {
        const QRegularExpressionMatch page = pageTag.match(xml, at);
        if (!page.hasMatch())
            break;
        // Looks ahead for the next page tag, since the words of this page are those that stand
        // before it.
        const QRegularExpressionMatch next = pageTag.match(xml, page.capturedEnd());
        const int end = next.hasMatch() ? next.capturedStart() : xml.size();
        PdfPage p;
        p.size = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
        // Cutting off only the end keeps the positions counted from the start of the whole text,
        // so capturedEnd() still points just behind this page's tag.
        auto it = wordTag.globalMatch(xml.left(end), page.capturedEnd());
        while (it.hasNext()) {
            const QRegularExpressionMatch w = it.next();
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            p.words << Word{unescapeXml(w.captured(5)), QRectF(topLeft, bottomRight)};
        }
        pages << p;
        // This is the start of the next page tag, which the next round matches again as its own
        // page. After the last page it is the end of the text, where the match fails and the loop
        // stops.
        at = end;
    }
    return pages;
}

// The point sizes at which the first page sets the lines holding `word`, as
// the PDF's own text states them: the same whatever font stands in for the
// document's, where a word's box follows the font's ascent and descent.
QList<double> pointSizesOf(const QString &path, const QString &word, QString *error)
{
    // Zoom 1 gives sizes in points, where the tool's default zoom would enlarge them. Only page 1
    // is read, without images.
    const QString xml = popplerOutput(QStringLiteral("pdftohtml"),
                                      {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-q"),
                                       QStringLiteral("-stdout"), QStringLiteral("-zoom"), QStringLiteral("1"),
                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                       QStringLiteral("1"), path},
                                      error);
    static const QRegularExpression fontTag(QStringLiteral("<fontspec id=\"([0-9]+)\" size=\"([0-9.]+)\""));
    // The dot doesn't match a line break, so the greedy match stays within one line of the output.
    // Tags inside the text, such as those for bold, are taken out with `tag` afterwards.
    static const QRegularExpression textTag(QStringLiteral("<text [^>]*font=\"([0-9]+)\"[^>]*>(.*)</text>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Font size by font id: a text line names only the id, and the size stands in the font's own
    // entry.
    QHash<QString, double> sizes;
    for (auto it = fontTag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch f = it.next();
        sizes.insert(f.captured(1), f.captured(2).toDouble());
    }
    QList<double> found;
    for (auto it = textTag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch t = it.next();
        const QString text = unescapeXml(QString(t.captured(2)).remove(tag));
        // Compares whole words: "Sharma" is found in "Sharma Traders" but not in "Sharma's". A
        // line whose font has no entry counts as -1, which can't pass for a real size.
        if (text.split(blanks, Qt::SkipEmptyParts).contains(word))
            found << sizes.value(t.captured(1), -1);
    }
    return found;
}

// The pages of a PDF drawn in grey, four pixels a point.
constexpr int kPixelsPerPoint = 4;

// Draws at 72 * 4 = 288 dots an inch, which makes a point exactly four pixels, so a position in
// points times kPixelsPerPoint is a pixel.
QList<QImage> drawPdf(const QString &path, QString *error)
{
    // Removed with its files on return; by then the pages have been loaded into the images.
    QTemporaryDir dir;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"),
                                                QString::number(72 * kPixelsPerPoint), path,
                                                dir.filePath(QStringLiteral("page"))});
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitCode() != 0) {
        *error = QStringLiteral("pdftoppm failed: ") + pdftoppm.errorString()
                 + QString::fromUtf8(pdftoppm.readAllStandardError());
        return {};
    }
    QList<QImage> pages;
    // pdftoppm pads the page numbers in its file names to one width, so the order of the names is
    // the order of the pages.
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.pgm")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        pages << QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8);
    return pages;
}

// The first inked pixel of a page that lies outside the margins or on their
// edge (the first quarter point inside them, where a drawing cut by the
// page's clip ends); none: an invalid point.
QPoint inkOnTheMargins(const QImage &page, const QMarginsF &margins)
{
    // The extra pixel is the quarter point on the edge. A margin of 8 pt is 32 pixels, so left is
    // 33 and columns 0 to 32 must be blank; 10 mm is 113.39 pixels, which gives 114.
    const int left = qFloor(margins.left() * kPixelsPerPoint) + 1;
    const int top = qFloor(margins.top() * kPixelsPerPoint) + 1;
    // The same on the far side: with a margin of 8 pt the last 33 columns must be blank.
    const int right = page.width() - qFloor(margins.right() * kPixelsPerPoint) - 1;
    const int bottom = page.height() - qFloor(margins.bottom() * kPixelsPerPoint) - 1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar *line = page.constScanLine(y);
        const bool rowOutside = y < top || y >= bottom;
        for (int x = 0; x < page.width(); ++x) {
            // In rows above or below the printed area each column counts, in the others only those
            // beside it. Grey values from 250 up are taken as blank paper.
            if ((rowOutside || x < left || x >= right) && line[x] < 250)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

// A saved GST sale of the company "Sharma Traders", for its invoice.
int postedSale()
{
    using namespace SalesFixture;
    // The tables have to exist before the profile is inserted. A failed insert returns -1, which
    // is no sale's id.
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
    // Two at 59.00 make 118.00 with GST of 18% included: 100.00 taxable, 9.00 CGST and 9.00 SGST.
    // invoiceTextsKeepTheirCellPadding looks for these figures on the page, so change them
    // together.
    r.quantityText = QStringLiteral("2");
    r.rateText = QStringLiteral("59.00");
    r.invoiceDate = QDate(2026, 9, 1);
    r.paymentMode = QStringLiteral("Cash");
    r.slabText = QStringLiteral("GST 18%");
    r.businessType = kBusinessType;
    if (!postGstSale(r).ok())
        return -1;
    // The id is found by the invoice number drawn above, because the result of postGstSale is
    // asked only whether it went well.
    QSqlQuery id;
    return runQuery(id, QStringLiteral("SELECT id FROM sales_ledgers WHERE invoice_no = ?"), {r.invoiceNo})
                   && id.next()
               ? id.value(0).toInt()
               : -1;
}

// Puts the error in the test log, so that callers need only the yes or no.
bool writeJob(const QString &path, const Printing::Job &job)
{
    QString error;
    const bool ok = writePdfFile(path, job, &error);
    if (!ok)
        qWarning() << error;
    return ok;
}

// The same name, GSTIN, phone, email and address that postedSale stores, for the documents that
// take the company as a value instead of reading it from the database.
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

// The invoice number of row `row` (from 0) of a register.
QString invoiceNo(int row)
{
    // Counts from 1 and pads to four digits: row 0 is INV-2026-0001 and row 41 is INV-2026-0042.
    return QStringLiteral("INV-2026-%1").arg(row + 1, 4, 10, QLatin1Char('0'));
}

// The rows of a register: the given ones first, then as many more as asked
// for, each made from its index.
QList<QStringList> registerRows(int rows, const QList<QStringList> &first, const std::function<QStringList(int)> &more)
{
    // Fewer rows than given cut the list. The made rows go on with the next index, so after two
    // given rows the first made one has index 2 and number 0003, and the numbers run on without a
    // gap.
    QList<QStringList> out = first.mid(0, rows);
    for (int r = int(out.size()); r < rows; ++r)
        out << more(r);
    return out;
}

// This sheet has a fixed length. The unnamed parameter is there so that the function fits the same
// table of producers as the registers.
QString profitLoss(int)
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

QString gstSales(int rows)
{
    GstSalesSheet sheet;
    // The totals below belong to the first two rows (1000.00 + 2000.00 = 3,000.00 taxable) and
    // stay the same when more rows are asked for.
    sheet.rows = registerRows(
        rows,
        {{"INV-2026-0001", "01/09/2026", "Mehta Stores", "1000.00", "90.00", "90.00", "0.00", "1180.00"},
         {"INV-2026-0002", "02/09/2026", "Gupta & Sons", "2000.00", "0.00", "0.00", "360.00", "2360.00"}},
        [](int r) {
            return QStringList{invoiceNo(r), "03/09/2026", "Mehta Stores", "100.00", "9.00", "9.00", "0.00", "118.00"};
        });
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

// The company once more, in the smaller form that the GSTR-1 and GSTR-3B builders take.
CompanyHeader header()
{
    CompanyHeader h;
    h.companyName = QStringLiteral("Sharma Traders");
    h.gstin = QStringLiteral("27ABCDE1234F1Z5");
    h.phone = QStringLiteral("98765 43210");
    h.address = QStringLiteral("12 Main Road, Pune");
    return h;
}

// One sheet for both the PDF and the print layout, so the two are checked against the same rows
// and headers.
Gstr1Sheet gstr1Sheet(int rows)
{
    Gstr1Sheet sheet;
    sheet.headers = QStringList{"Date", "Invoice No", "Party Name", "GSTIN"}
                    + QStringList{QStringLiteral("Taxable Value (\u20B9)"), QStringLiteral("Tax Amount (\u20B9)"),
                                  QStringLiteral("Invoice Value (\u20B9)")};
    sheet.rows = registerRows(
        rows,
        {{"01-09-2026", "INV-2026-0001", "Mehta Stores", "27AAAAA0000A1Z5", "1000.00", "180.00", "1180.00"},
         {"02-09-2026", "INV-2026-0002", "Gupta & Sons", "URD", "2000.00", "360.00", "2360.00"}},
        [](int r) {
            return QStringList{"03-09-2026", invoiceNo(r), "Mehta Stores", "27AAAAA0000A1Z5", "100.00", "18.00",
                               "118.00"};
        });
    sheet.invoiceCount = QStringLiteral("2");
    sheet.taxableTotal = QStringLiteral("\u20B9 3,000.00");
    sheet.taxTotal = QStringLiteral("\u20B9 540.00");
    sheet.invoiceTotal = QStringLiteral("\u20B9 3,540.00");
    sheet.monthText = QStringLiteral("September");
    sheet.yearText = QStringLiteral("2026");
    sheet.month = 9;
    return sheet;
}

QString gstr1(int rows)
{
    return gstr1PdfHtml(gstr1Sheet(rows), header());
}

QString gstr1Print(int rows)
{
    return gstr1PrintHtml(gstr1Sheet(rows), header());
}

QString gstr3b(int)
{
    Gstr3bSheet sheet;
    sheet.headers = QStringList{"GST Table / Nature of Details", "Integrated Tax (IGST)", "Central Tax (CGST)",
                                "State Tax (SGST)"}
                    << QStringLiteral("Total Tax Pool (\u20B9)");
    // The last row is the first less the second, column by column; for the total, 540.00 - 90.00 =
    // 450.00.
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

QString gstAudit(int rows)
{
    GstAuditSheet sheet;
    sheet.headers = QStringList{"Voucher Type", "Reference Document"} << QStringLiteral("Taxable Amount (\u20B9)")
                    << QStringLiteral("GST Rate") << QStringLiteral("Tax Amount (\u20B9)")
                    << QStringLiteral("Flow");
    // The second row is a purchase, whose number doesn't begin with "INV-2026-". Looking for that
    // beginning therefore finds one row fewer than the table has, which matters to a test that
    // counts rows.
    sheet.rows = registerRows(rows,
                              {{"Sales", "INV-2026-0001", "1,000.00", "18%", "180.00", "Output"},
                               {"Purchase", "PUR-2026-0007", "500.00", "18%", "90.00", "Input"}},
                              [](int r) {
                                  return QStringList{"Sales", invoiceNo(r), "100.00", "18%", "18.00", "Output"};
                              });
    sheet.monthText = QStringLiteral("September");
    sheet.yearText = QStringLiteral("2026");
    sheet.output = QStringLiteral("\u20B9 180.00");
    sheet.input = QStringLiteral("\u20B9 90.00");
    sheet.net = QStringLiteral("\u20B9 90.00");
    sheet.vouchers = QStringLiteral("2");
    sheet.status = QStringLiteral("2 vouchers");
    return gstAuditHtml(sheet);
}

QString nonGstSales(int rows)
{
    NonGstSalesSheet sheet;
    sheet.headers = QStringList{"Memo No", "Date", "Customer Name", "Items Sold (Qty)", "Payment Mode"}
                    << QStringLiteral("Total Amount (\u20B9)");
    // Wraps plain texts into cells with an alignment: column 5, the amount, to the right and the
    // rest to the left.
    const auto row = [](const QStringList &texts) {
        QVector<NonGstSalesCell> cells;
        for (int c = 0; c < texts.size(); ++c)
            cells.append({texts.at(c), c == 5 ? Qt::AlignRight : Qt::AlignLeft});
        return cells;
    };
    const QList<QStringList> texts = registerRows(
        rows,
        {{"MEMO-0001", "01/09/2026", "Walk-in", "3", "Cash", "450.00"},
         {"MEMO-0002", "02/09/2026", "Mehta Stores", "1", "UPI", "120.00"}},
        [](int r) {
            return QStringList{QStringLiteral("MEMO-%1").arg(r + 1, 4, 10, QLatin1Char('0')), "03/09/2026",
                               "Walk-in", "1", "Cash", "100.00"};
        });
    for (const QStringList &t : texts)
        sheet.rows.append(row(t));
    sheet.memoCount = QStringLiteral("2");
    sheet.itemCount = QStringLiteral("4");
    sheet.grossSales = QStringLiteral("\u20B9 570.00");
    sheet.fromText = QStringLiteral("01/09/2026");
    sheet.toText = QStringLiteral("30/09/2026");
    sheet.customerText = QStringLiteral("All Customers");
    return nonGstSalesReportHtml(sheet, company(), QDateTime(QDate(2026, 10, 1), QTime(9, 30)));
}

// Only the sales table grows with `rows`. Payments has a single row, and the ledger and product
// tables are given headers without rows.
QString customerReport(int rows)
{
    CustomerReportContent content;
    content.customerName = QStringLiteral("Mehta Stores");
    content.fromDate = QStringLiteral("01-04-2026");
    content.toDate = QStringLiteral("30-09-2026");
    content.cardValues = {"\u20B9 0.00", "\u20B9 1,180.00", "\u20B9 1,000.00", "\u20B9 0.00", "\u20B9 180.00"};
    content.sales.headers = salesHistoryHeaders();
    QList<SaleLine> lines;
    // At least one sale, even when no rows are asked for. Each line is 20 at 59 including 18% GST:
    // 1180 in all, of which 1000 is taxable and 180 is tax.
    for (int r = 0; r < qMax(rows, 1); ++r)
        lines.append({"01-09-2026", invoiceNo(r), "Soap", "3401", "Inclusive", "Credit", 20, 59, 1000, 18, 180, 1180});
    content.sales.rows = AccountRows(lines);
    content.payments.headers = paymentHistoryHeaders();
    content.payments.rows = {{{"05-09-2026"}, {"RCPT-0001"}, {"1,000.00", true}, {"Cash"}, {""}}};
    content.ledger.headers = ledgerHeaders();
    content.products.headers = productSummaryHeaders();
    content.generatedAt = QDateTime(QDate(2026, 10, 1), QTime(9, 30));
    return customerReportHtml(content);
}

QString advanceRegister(int rows)
{
    AdvanceRegisterInputs in;
    in.selectedStaff = QStringLiteral("Ravi Kumar");
    in.selectedOutstanding = QStringLiteral("\u20B9 2,000.00");
    in.activeStaff = QStringLiteral("4");
    in.pendingEntries = QStringLiteral("2");
    in.monthIssued = QStringLiteral("\u20B9 3,500.00");
    // The ids begin at 7, so a made row with index 2 gets id 9, next after the given 7 and 8. Each
    // row says "Festival", which is the word the tests find the rows by.
    in.rows = registerRows(rows,
                           {{"7", "Ravi Kumar", "\u20B9 2,000.00", "03-09-2026", "Festival"},
                            {"8", "Sunita Devi", "\u20B9 1,500.00", "10-09-2026", "Festival"}},
                           [](int r) {
                               return QStringList{QString::number(r + 7), "Ravi Kumar", "\u20B9 100.00",
                                                  "11-09-2026", "Festival"};
                           });
    return buildAdvanceRegisterHtml(in, company());
}

QString salaryHistory(int rows)
{
    const QStringList headers{"Voucher ID", "Staff Name", "Designation", "Pay Period", "Base Pay", "Present",
                              "Absent", "Half-Day", "Paid Leave", "Att. Cut", "Advance Ded.", "Bonus",
                              "Other Ded.", "Net Paid", "Release Date"};
    // No rows are given here, so numbering starts with SAL-0001. The amounts add up: 15,000.00 -
    // 576.92 - 2,000.00 = 12,423.08.
    const QList<QStringList> all = registerRows(
        qMax(rows, 1), {},
        [](int r) {
            return QStringList{QStringLiteral("SAL-%1").arg(r + 1, 4, 10, QLatin1Char('0')), "Ravi Kumar", "Salesman",
                               "Aug 2026", "15,000.00", "25", "1", "0", "0", "576.92", "2,000.00", "0.00", "0.00",
                               "12,423.08", "01-09-2026"};
        });
    return buildSalaryHistoryHtml(QStringLiteral("All Months \u2022 2026"), QStringLiteral("1 record"), headers,
                                  all);
}

// Writes a document with the given number of rows in its long table.
using Producer = std::function<bool(const QString &path, int rows)>;

// One document of the test, with what its PDF keeps.
struct Document
{
    const char *name;
    Producer produce;
    QString heading; // one word of the largest heading
    // In points; readsRight accepts one point more or less.
    double points;   // its font size
    QStringList rupeeHeaders;
    QMarginsF margins;     // of the paper, in points
    // A document with 0 here is left out of repeatsTableHeaders and is written with two rows in
    // keepsItsMargins.
    int longRows = 0;      // rows of its long table that run over three pages; 0: none
    // Has to be a single word, spelt as in the header, because it is compared with one word of the
    // page at a time.
    QString headerWord;    // a word of the long table's header row
    QString rowWord;       // how a word of each of its rows begins
};

// Points in a millimetre: margins of 10 mm are about 28.35 pt.
constexpr double kMm = 72 / 25.4;

// The test data refers to a document by its place in this list, and each test builds the list
// anew, so the order must not depend on anything that changes between calls. Building it writes no
// file; a producer does its work when it is called. A new entry joins the margin and reading tests
// by itself, and the header test once longRows is above 0.
QList<Document> documents()
{
    // Joins a builder of HTML and a builder of jobs into one producer: rows to HTML, HTML to job,
    // job to file. Both are captured by value because the producer is called after this function
    // has returned.
    const auto job = [](std::function<Printing::Job(const QString &)> jobFor, std::function<QString(int)> html) {
        return Producer([=](const QString &path, int rows) { return writeJob(path, jobFor(html(rows))); });
    };
    // Puts the rupee sign in by its code, so "CGST (%1)" becomes the header with the sign between
    // the brackets, whatever the encoding of this source file.
    const auto rupee = [](const char *text) { return QString::fromUtf8(text).arg(QChar(0x20B9)); };
    const auto even = [](double side) { return QMarginsF(side, side, side, side); };
    const auto gstr1Pdf = [](const QString &html) { return gstr1Job(html, QString()); };

    return {
        {"invoice",
         [](const QString &path, int) {
             // The invoice takes no row count. Its sale is posted at the moment the PDF is asked
             // for, so the test database has to be open by then.
             QString error;
             const bool ok = generateInvoicePdf(postedSale(), path, error);
             if (!ok)
                 qWarning() << error;
             return ok;
         },
         QStringLiteral("Sharma"), 18, {}, even(5 * kMm)},
        {"GSTR-1", job(gstr1Pdf, gstr1), QStringLiteral("GSTR-1"), 17,
         QStringList{rupee("Taxable Value (%1)"), rupee("Tax Amount (%1)"), rupee("Invoice Value (%1)")},
         even(10 * kMm), 70, QStringLiteral("Party"), QStringLiteral("INV-2026-")},
        {"GSTR-1 print", job([](const QString &html) { return gstr1Job(html, QStringLiteral("Print")); }, gstr1Print),
         QStringLiteral("GSTR-1"), 17,
         QStringList{rupee("Taxable Value (%1)"), rupee("Tax Amount (%1)"), rupee("Invoice Value (%1)")},
         even(10 * kMm), 70, QStringLiteral("Party"), QStringLiteral("INV-2026-")},
        {"GSTR-3B", job(gstr3bPdfJob, gstr3b), QStringLiteral("Sharma"), 18, QStringList{rupee("Total Tax Pool (%1)")},
         even(10 * kMm)},
        {"GST audit", job(gstAuditJob, gstAudit), QStringLiteral("Core"), 18,
         QStringList{rupee("Taxable Amount (%1)"), rupee("Tax Amount (%1)")}, even(10 * kMm), 70,
         QStringLiteral("Reference"), QStringLiteral("INV-2026-")},
        {"GST sales register", job([](const QString &html) { return gstSalesJob(html, QString()); }, gstSales),
         QStringLiteral("Sharma"), 17,
         QStringList{rupee("Taxable Amt (%1)"), rupee("CGST (%1)"), rupee("SGST (%1)"), rupee("IGST (%1)"),
                     rupee("Grand Total (%1)")},
         even(8), 70, QStringLiteral("Amt"), QStringLiteral("INV-2026-")},
        {"non-GST sales register", job([](const QString &html) { return nonGstSalesJob(html, QString()); }, nonGstSales),
         QStringLiteral("Sharma"), 18, QStringList{rupee("Total Amount (%1)")}, even(8 * kMm), 70,
         QStringLiteral("Payment"), QStringLiteral("MEMO-")},
        {"customer report", job(customerReportJob, customerReport), QStringLiteral("Account"), 19,
         QStringList{rupee("Rate (%1)"), rupee("Taxable (%1)"), rupee("GST (%1)"), rupee("Line Total (%1)"),
                     rupee("Amount (%1)"), rupee("Debit (%1)"), rupee("Credit (%1)"), rupee("Balance (%1)")},
         even(8 * kMm), 70, QStringLiteral("HSN"), QStringLiteral("INV-2026-")},
        {"profit and loss", job(profitLossJob, profitLoss), QStringLiteral("Sharma"), 19,
         QStringList{rupee("Amount (%1)")}, even(10)},
        {"advance register", job(advanceRegisterJob, advanceRegister), QStringLiteral("Sharma"), 18, {}, even(10), 70,
         QStringLiteral("Remarks"), QStringLiteral("Festival")},
        {"salary history", job(salaryHistoryJob, salaryHistory), QStringLiteral("Orvi-Q"), 15, {}, even(8), 70,
         QStringLiteral("Designation"), QStringLiteral("SAL-")},
    };
}

// Adds one data row a document, those with a long table only when asked.
void addDocumentRows(bool longOnly)
{
    // Carries the index rather than the document, as a Document holds a function and isn't
    // declared as a metatype.
    QTest::addColumn<int>("document");
    const QList<Document> all = documents();
    for (int d = 0; d < all.size(); ++d) {
        // The document's name becomes the name of the data row, so a failure says which document
        // it concerns.
        if (!longOnly || all.at(d).longRows > 0)
            QTest::newRow(all.at(d).name) << d;
    }
}

// The document's PDF written into `dir` and read back.
QList<PdfPage> written(const Document &document, int rows, const QTemporaryDir &dir, QString *path)
{
    *path = dir.filePath(QStringLiteral("document.pdf"));
    // Nothing is read back after a failed write, which has already been logged by the producer.
    // The list is empty then as after a failed read, so callers check for that before they use it.
    if (!document.produce(*path, rows))
        return {};
    QString error;
    const QList<PdfPage> pages = readPdf(*path, &error);
    if (pages.isEmpty())
        qWarning() << error;
    return pages;
}

} // namespace

// Qt Test runs a slot once for each row of its _data function, with init() before and cleanup()
// after each run.
class DocumentPdfsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each run gets its own TestDatabase, so a sale posted for one row doesn't move on the invoice
    // number that the next one draws.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    // Closes the old database before init() opens another; without this the new one would be built
    // while the old one still existed.
    void cleanup() { m_db.reset(); }

    void readsRight_data() { addDocumentRows(false); }
    void readsRight();
    void keepsItsMargins_data() { addDocumentRows(false); }
    void keepsItsMargins();
    void repeatsTableHeaders_data() { addDocumentRows(true); }
    void repeatsTableHeaders();
    void longTablePrintsEveryRowOnce_data();
    void longTablePrintsEveryRowOnce();
    void gstr1PrintTotalsStandRight();
    void invoiceTextsKeepTheirCellPadding();
    void printDialogChoice_data();
    void printDialogChoice();

private:
    std::unique_ptr<TestDatabase> m_db;
};

// Writes the document with two rows and checks the text as poppler reads it: the size of the main
// heading, how far the text spreads over the first page, and the rupee headers.
void DocumentPdfsTest::readsRight()
{
    QFETCH(int, document);
    const Document doc = documents().at(document);

    QTemporaryDir dir;
    QString path;
    const QList<PdfPage> pages = written(doc, 2, dir, &path);
    QVERIFY(!pages.isEmpty());
    const PdfPage &first = pages.first();
    QVERIFY(!first.words.isEmpty());

    // The largest heading keeps its point size, not a twelfth of it nor a
    // third more.
    QString error;
    const QList<double> sizes = pointSizesOf(path, doc.heading, &error);
    QVERIFY2(!sizes.isEmpty(), qPrintable(doc.heading + QStringLiteral(" is not on the first page ") + error));
    // The word can also stand in smaller text on the page, so the largest size found is taken as
    // the heading's.
    const double size = *std::max_element(sizes.begin(), sizes.end());
    // A heading of 18 pt passes from 17 to 19 pt. A twelfth of it would be 1.5 pt and a third more
    // 24 pt, both far outside.
    QVERIFY2(qAbs(size - doc.points) <= 1,
             qPrintable(QStringLiteral("%1 is set in %2 pt, not %3 pt").arg(doc.heading).arg(size).arg(doc.points)));

    // The text covers the page, and its tables stretch into the page's last fifth.
    qreal left = first.size.width();
    qreal right = 0;
    // `left` starts at the page's full width and `right` at 0, so the first word sets both and the
    // others can only widen the span.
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
            // The rupee sign is the bytes E2 82 B9 in UTF-8. Read as Latin-1, the first of them
            // becomes the character 00E2, so that letter on a page shows that the text was decoded
            // wrongly.
            QVERIFY2(!w.text.contains(QChar(0x00E2)), qPrintable(w.text));
            words << w.text;
        }
    }
    // The blanks at both ends let a header match as whole words even at the very start or end of
    // the text. A header broken over two lines still matches, as long as its words follow each
    // other in poppler's order.
    const QString text = QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const QString &h : doc.rupeeHeaders)
        QVERIFY2(text.contains(QLatin1Char(' ') + h + QLatin1Char(' ')), qPrintable(h));
}

// Checks the margins twice, since neither way sees everything: the word boxes show which text
// strays and where, and the drawn pages show borders and shading, which have no words.
void DocumentPdfsTest::keepsItsMargins()
{
    QFETCH(int, document);
    const Document doc = documents().at(document);

    // Over pages where the document has a long table: its page breaks too.
    QTemporaryDir dir;
    QString path;
    // 70 rows for the documents with a long table and two for the others.
    const QList<PdfPage> pages = written(doc, qMax(doc.longRows, 2), dir, &path);
    QVERIFY(!pages.isEmpty());
    const QMarginsF m = doc.margins;
    for (int p = 0; p < pages.size(); ++p) {
        const QRectF inside = QRectF(QPointF(0, 0), pages.at(p).size).marginsRemoved(m);
        for (const Word &w : pages.at(p).words) {
            // A word's box reaches a little over its letters.
            QVERIFY2(inside.adjusted(-0.01, -2, 0.01, 2).contains(w.box),
                     qPrintable(QStringLiteral("page %1: \"%2\" at %3, %4 - %5, %6 pt, outside %7, %8 - %9, %10")
                                    .arg(p + 1).arg(w.text).arg(w.box.left()).arg(w.box.top()).arg(w.box.right())
                                    .arg(w.box.bottom()).arg(inside.left()).arg(inside.top())
                                    .arg(inside.right()).arg(inside.bottom())));
        }
    }

    // Nothing drawn on or beyond the margins: a border that reached them
    // would be cut off there.
    QString error;
    // A failed drawing gives an empty list, which differs from the pages read above, so this also
    // catches a missing pdftoppm.
    const QList<QImage> drawn = drawPdf(path, &error);
    QVERIFY2(drawn.size() == pages.size(), qPrintable(error));
    for (int p = 0; p < drawn.size(); ++p) {
        // The search gives (-1, -1) for a page with blank margins, so a negative x means that all
        // is well.
        const QPoint ink = inkOnTheMargins(drawn.at(p), m);
        QVERIFY2(ink.x() < 0, qPrintable(QStringLiteral("page %1: ink at %2, %3 pt")
                                              .arg(p + 1)
                                              .arg(double(ink.x()) / kPixelsPerPoint)
                                              .arg(double(ink.y()) / kPixelsPerPoint)));
    }
}

// Prints the long table over several pages and looks on each page with rows for the header above
// the topmost one.
void DocumentPdfsTest::repeatsTableHeaders()
{
    QFETCH(int, document);
    const Document doc = documents().at(document);

    QTemporaryDir dir;
    QString path;
    const QList<PdfPage> pages = written(doc, doc.longRows, dir, &path);
    // With fewer pages there would be too few page breaks to show that the header is repeated.
    QVERIFY2(pages.size() >= 3, qPrintable(QStringLiteral("%1 pages").arg(pages.size())));
    int pagesWithRows = 0;
    for (int p = 0; p < pages.size(); ++p) {
        // The first row on the page, then the header row above it.
        const Word *row = nullptr;
        // The order of the words isn't relied on: the row with the smallest top is the first one
        // on the page.
        for (const Word &w : pages.at(p).words) {
            if (w.text.startsWith(doc.rowWord) && (!row || w.box.top() < row->box.top()))
                row = &w;
        }
        // A page without rows, such as one with only the totals, needs no header.
        if (!row)
            continue;
        ++pagesWithRows;
        const bool headed = std::any_of(pages.at(p).words.begin(), pages.at(p).words.end(), [&](const Word &w) {
            // The header word has to end above the row. The same word further down the page, in
            // another table or in the totals, doesn't count.
            return w.text == doc.headerWord && w.box.bottom() <= row->box.top();
        });
        QVERIFY2(headed, qPrintable(QStringLiteral("page %1 has no \"%2\" above its first row").arg(p + 1).arg(doc.headerWord)));
    }
    // Counted apart from the pages, because a page that was skipped above proves nothing about the
    // header.
    QVERIFY(pagesWithRows >= 3);
}

void DocumentPdfsTest::longTablePrintsEveryRowOnce_data()
{
    QTest::addColumn<int>("document");
    const QList<Document> all = documents();
    for (int d = 0; d < all.size(); ++d) {
        const QString name = QString::fromLatin1(all.at(d).name);
        // Laid out in points with its grid drawn, on its own pages with the
        // grid, and on its own pages with the layout's borders.
        if (name == QStringLiteral("GST sales register") || name == QStringLiteral("GSTR-1")
            || name == QStringLiteral("non-GST sales register"))
            QTest::newRow(all.at(d).name) << d;
    }
}

// A table too long to be laid out whole is laid out and printed a piece at a
// time: every row comes once and in order, each page under the header row.
void DocumentPdfsTest::longTablePrintsEveryRowOnce()
{
    QFETCH(int, document);
    const Document doc = documents().at(document);
    // Many more rows than the 70 of the other tests. The page check below expects them to fill at
    // least ten pages.
    constexpr int kRows = 500;

    QTemporaryDir dir;
    QString path;
    const QList<PdfPage> pages = written(doc, kRows, dir, &path);
    QVERIFY2(pages.size() >= 10, qPrintable(QStringLiteral("%1 pages").arg(pages.size())));
    QList<int> numbers;
    for (int p = 0; p < pages.size(); ++p) {
        QList<Word> rows;
        for (const Word &w : pages.at(p).words) {
            if (w.text.startsWith(doc.rowWord))
                rows << w;
        }
        if (rows.isEmpty())
            continue;
        // Puts the rows of the page in the order they are printed in, from the top down, before
        // their numbers are read.
        std::sort(rows.begin(), rows.end(), [](const Word &a, const Word &b) { return a.box.top() < b.box.top(); });
        const bool headed = std::any_of(pages.at(p).words.begin(), pages.at(p).words.end(), [&](const Word &w) {
            return w.text == doc.headerWord && w.box.bottom() <= rows.first().box.top();
        });
        QVERIFY2(headed, qPrintable(QStringLiteral("page %1 has no header row").arg(p + 1)));
        // The number is what follows the last hyphen: both "INV-2026-0042" and "MEMO-0042" give
        // 42.
        for (const Word &w : rows)
            numbers << w.text.mid(w.text.lastIndexOf(QLatin1Char('-')) + 1).toInt();
    }
    // Compared before the loop, because a failed QCOMPARE leaves the function and at(r) stays
    // within the list. With 500 numbers that are exactly 1 to 500, no row is missing, doubled or
    // out of place.
    QCOMPARE(numbers.size(), kRows);
    for (int r = 0; r < kRows; ++r)
        QCOMPARE(numbers.at(r), r + 1);
}

void DocumentPdfsTest::gstr1PrintTotalsStandRight()
{
    // The printed totals box takes the right 45% of the width, below the register.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gstr1.pdf"));
    QVERIFY(writeJob(path, gstr1Job(gstr1Print(2), QStringLiteral("Print"))));
    QString error;
    const QList<PdfPage> pages = readPdf(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    // The totals come after the register, so they are on the last page.
    const QList<Word> &words = pages.last().words;
    const double middle = pages.last().size.width() / 2;
    bool found = false;
    // Looks for the two words side by side, as either can also stand elsewhere on the page.
    // Stopping one short of the end keeps i + 1 in range, also for an empty page.
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (words.at(i).text == QStringLiteral("Total") && words.at(i + 1).text == QStringLiteral("GST")) {
            found = true;
            QVERIFY2(words.at(i).box.left() > middle,
                     qPrintable(QStringLiteral("Total GST at %1 pt of %2").arg(words.at(i).box.left()).arg(middle * 2)));
        }
    }
    // Without this the test would pass if the words weren't found at all.
    QVERIFY(found);
}

// The tax invoice's right-hand texts (number and date in the title bar, the
// "Amount" heading, the line's amount and the totals) stand inside their
// cells on one right margin, clear of the border, and the headings on one line.
void DocumentPdfsTest::invoiceTextsKeepTheirCellPadding()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    QString error;
    QVERIFY2(generateInvoicePdf(postedSale(), path, error), qPrintable(error));
    const QList<PdfPage> pages = readPdf(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    const QList<QImage> drawn = drawPdf(path, &error);
    QVERIFY2(!drawn.isEmpty(), qPrintable(error));
    // The page as drawn and the page as read are used together: the words give the positions of
    // the texts, the image those of the borders.
    const QImage &page = drawn.first();
    const QList<Word> &words = pages.first().words;

    // The first word of that text from the top (the "Amount" heading comes
    // before "Total Amount" in words).
    const auto first = [&words](const QString &text) {
        const Word *found = nullptr;
        for (const Word &w : words) {
            if (w.text == text && (!found || w.box.top() < found->box.top()))
                found = &w;
        }
        // A text that isn't on the page gives a null box, which the loop over the right-hand texts
        // reports by name.
        return found ? found->box : QRectF();
    };
    // From a text's right end along its middle to the border drawn after it.
    const auto gapToBorder = [&page](const QRectF &box) {
        // Follows one line of pixels at half the text's height. A text that ends at 560 pt ends at
        // pixel 2240; a border found at 2256 is 16 pixels on, which makes a gap of 4 pt.
        const int y = qRound(box.center().y() * kPixelsPerPoint);
        // Starts at the end of the text's box, so that its own letters aren't taken for the
        // border. Only dark pixels, below 40, count as a line.
        for (int x = qCeil(box.right() * kPixelsPerPoint); x < page.width(); ++x) {
            if (page.constScanLine(y)[x] < 40)
                return (x - box.right() * kPixelsPerPoint) / kPixelsPerPoint;
        }
        // No border found: negative, so the check for at least 3 pt fails.
        return -1.0;
    };

    QList<QPair<QString, QRectF>> right;
    for (const char *text : {"INV-2026-0001", "01-09-2026", "Amount", "118.00", "100.00", "18.00"})
        right << qMakePair(QString::fromLatin1(text), first(QString::fromLatin1(text)));
    // CGST and SGST are both 9.00, and first() would give only the upper one, so each occurrence
    // is collected here.
    for (const Word &w : words) {
        if (w.text == QStringLiteral("9.00"))
            right << qMakePair(w.text, w.box); // CGST and SGST
    }
    // The six texts named above and the two taxes. Another count means that a tax line is missing
    // or that 9.00 is printed somewhere else as well.
    QCOMPARE(right.size(), 8);
    double leftmost = 1e9;
    double rightmost = 0;
    for (const auto &[text, box] : right) {
        QVERIFY2(!box.isNull(), qPrintable(text));
        // Taken before the "Amount" heading is skipped, so the heading still has to stand on the
        // common right margin.
        leftmost = qMin(leftmost, box.right());
        rightmost = qMax(rightmost, box.right());
        // The heading's shaded row draws no border line of its own to measure to.
        if (text == QStringLiteral("Amount"))
            continue;
        const double gap = gapToBorder(box);
        QVERIFY2(gap >= 3, qPrintable(QStringLiteral("\"%1\" ends %2 pt before the border").arg(text).arg(gap)));
    }
    // The right ends may differ by 1.5 pt, enough for small differences between fonts and cells
    // but not for a lost padding.
    QVERIFY2(rightmost - leftmost <= 1.5,
             qPrintable(QStringLiteral("right ends from %1 to %2 pt").arg(leftmost).arg(rightmost)));
    // The headings of the item table share one line.
    for (const char *heading : {"Description", "Qty", "Amount"})
        QVERIFY2(qAbs(first(QString::fromLatin1(heading)).top() - first(QStringLiteral("Rate")).top()) < 0.5,
                 heading);
}

void DocumentPdfsTest::printDialogChoice_data()
{
    QTest::addColumn<Printing::Job>("job");
    // False when the job has to leave the printer as it is until the dialog has been closed.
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

// Plays the print dialog without showing it: set-up before, the user's choice made directly on the
// printer, set-up after, then printing into a PDF whose page is measured.
void DocumentPdfsTest::printDialogChoice()
{
    QFETCH(Printing::Job, job);
    QFETCH(bool, setBefore);
    QFETCH(int, orientation);
    QFETCH(double, marginMm);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    Printing::Printer printer(QPrinter::HighResolution);
    // Printing goes to a file, so no real printer is needed and readPdf can check the result.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The printer's own set-up.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Letter, landscape and 5 mm differ from the A5, portrait and 20 mm chosen later, so a setting
    // left over from here would show in the checks.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    // Kept to see below whether the set-up before the dialog left the layout alone.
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
    // These calls stand for the dialog and have to come between the two set-up steps, because the
    // test is about which of the choices survive the second one.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    Printing::setUpAfterDialog(&printer, job);
    Printing::render(&printer, job);

    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Margins pass through points on their way, so they are compared to a tenth of a millimetre.
    QVERIFY2(qAbs(margins.left() - marginMm) < 0.1 && qAbs(margins.top() - marginMm) < 0.1,
             qPrintable(QStringLiteral("margins %1 mm").arg(margins.left())));
    QString error;
    const QList<PdfPage> pages = readPdf(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    // A5 is about 420 by 595 pt upright; turned for landscape it is 595 by 420. In both cases the
    // paper size chosen in the dialog has to hold, whatever happens to the orientation.
    QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    if (orientation == QPageLayout::Landscape)
        a5.transpose();
    // Measured from the file itself and not asked of the printer, so it shows what was really
    // printed.
    const QSizeF paper = pages.first().size;
    QVERIFY2(qAbs(paper.width() - a5.width()) < 1 && qAbs(paper.height() - a5.height()) < 1,
             qPrintable(QStringLiteral("page %1 x %2 pt").arg(paper.width()).arg(paper.height())));
}

// Supplies main() with an application object, which fonts and printing need. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(DocumentPdfsTest)
#include "tst_documentpdfs.moc"
