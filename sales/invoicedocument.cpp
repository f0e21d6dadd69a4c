/*
 * Turns one saved sale into a printable A4 tax invoice and chooses where its PDF goes.
 * generateInvoicePdf runs the whole chain: loadInvoiceDocument gathers ledger, company, customer
 * and item rows into an InvoiceDocumentData, invoiceDocumentHtml renders that as nested HTML
 * tables, and Qt lays the HTML out as PDF bytes. The ledger's total is the fixed figure, and the
 * taxable and GST amounts are fitted to it. Missing company or customer details leave the defaults
 * in place, while a missing ledger row or a failed item query stops the job. invoicePdfPath stands
 * apart from the chain: it returns a time-stamped path, creating the folder if need be, but writes
 * no PDF.
 */
#include "invoicedocument.h"

#include "books/companyprofilestore.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "core/clock.h"
#include "core/filewriter.h"
#include "core/preparedquery.h"
#include "core/printing.h"
#include "core/schema.h"
#include "sales/amountinwords.h"
#include "documents/htmlescape.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextDocument>

#include <cstdlib>

namespace {

// loadInvoiceDocument reads these columns by position, 0 to 4, so a change of order here must be
// matched there.
const char kLedgerSql[] =
    "SELECT invoice_no, date, payment_method, total_amount, customer_id FROM sales_ledgers "
    "WHERE id = ?";
// All columns are taken because takeField copes with one that is absent, whereas naming an absent
// column here would fail the query.
const char kCustomerSql[] = "SELECT * FROM customers WHERE id = ?";
// Item lines carry the product's name and no id here, so the name is the key. A product that is
// not 'Active' gives no row, and the line then keeps its own rate and type.
const char kProductTaxSql[] =
    "SELECT gst_rate, tax_type FROM product_master WHERE product_name = :name "
    "AND status = 'Active' LIMIT 1";

const char kPdfFolderName[] = "OrviQ_Invoices";

// Placeholders are %NAME% in capitals; every one is replaced in one pass.
// The right-hand texts (number and date, the "Amount" heading and column,
// the totals) keep 8 px from the right edge of their cells: one margin, clear
// of the border. Cells given no padding of their own take the body's 3 px.
const char kInvoiceTemplate[] = R"HTML(<html><head><meta charset="utf-8"><style>
body { font-family: Arial, sans-serif; font-size: 9pt; color: #000000; margin: 0; }
td, th { padding: 3px; }
</style></head><body>
<table width="100%" border="2" cellspacing="0" cellpadding="3" style="border-width: 2px; border-style: solid; border-color: #000000; border-collapse: collapse;">
<tr><td style="padding: 0; border-bottom: 1px solid #000000;">
<table width="100%" cellspacing="0" cellpadding="3" style="background-color: #1e3a8a; color: #ffffff;"><tr>
<td width="30%"></td>
<td width="40%" align="center" style="font-size: 16pt; font-weight: bold; color: #ffffff;">TAX INVOICE</td>
<td width="30%" align="right" style="font-size: 10pt; color: #ffffff; padding-right: 8px;">INVOICE NO: %INV_NO%<br>DATE: %INV_DATE%</td>
</tr></table></td></tr>
<tr><td align="center" style="padding: 8px; border-bottom: 1px solid #000000;">
<h1 style="font-size: 18pt; margin: 0;">%COMP_NAME%</h1>
<p style="font-size: 8.5pt; margin-top: 3px;">%COMP_ADDR%<br>GSTIN: %COMP_GSTIN% | PAN NO: %COMP_PAN%<br>Email: %COMP_EMAIL% | Phone: %COMP_PHONE%</p>
</td></tr>
<tr><td style="padding: 0; border-bottom: 1px solid #000000;">
<table width="100%" cellspacing="0" cellpadding="12"><tr>
<td width="50%" valign="top" style="background-color: #e0f2fe; padding: 12px; border-right: 1px solid #000000;"><b>Bill To:</b><br>PARTY'S NAME: <b>%CUST_NAME%</b><br>ADDRESS: %CUST_ADDR%<br>EMAIL: %CUST_EMAIL% | PHONE: %CUST_PHONE%<br>GSTIN: %CUST_GSTIN%</td>
<td width="50%" valign="top" style="background-color: #e0f2fe; padding: 12px;">Payment Due Date: Immediate<br>Payment Mode: %PAY_MODE%</td>
</tr></table></td></tr>
<tr><td style="padding: 0; border-bottom: 1px solid #000000;">
<table width="100%" cellspacing="0" cellpadding="4">
<tr style="background-color: #f1f5f9;">
<th align="left" style="padding: 8px; padding-left: 4px; border-bottom: 2px solid #000000; border-right: 1px solid #000000;">Description</th>
<th align="center" style="padding: 8px; border-bottom: 2px solid #000000; border-right: 1px solid #000000;">HSN Code</th>
<th align="center" style="padding: 8px; border-bottom: 2px solid #000000; border-right: 1px solid #000000;">Qty</th>
<th align="right" style="padding: 8px; border-bottom: 2px solid #000000; border-right: 1px solid #000000;">Rate</th>
<th align="right" style="padding: 8px; border-bottom: 2px solid #000000;">Amount</th>
</tr>
%ITEMS_HTML%%DETAIL_SPACER%
</table></td></tr>
<tr><td style="padding: 0; border-bottom: 1px solid #000000;">
<table width="100%" cellspacing="0" cellpadding="7"><tr>
<td width="60%" valign="top" style="background-color: #e0f2fe; padding: 7px; font-size: 8.5pt; line-height: 1.15; border-right: 1px solid #000000;"><b>Terms &amp; Conditions</b><br>1. Goods once sold will not be returned/exchanged without prior approval.<br>2. Payment is due as agreed; applicable late-payment charges may apply.<br>3. Check goods and billing details at delivery; report discrepancies immediately. GST/taxes apply as per law. E. &amp; O.E.</td>
<td width="40%" valign="top" style="padding: 0;">
<table width="100%" cellspacing="0" cellpadding="8">
<tr><td style="padding: 8px; border-bottom: 1px solid #000000;">Total Taxable</td><td align="right" style="padding: 8px; border-bottom: 1px solid #000000;">%SUB_TOTAL%</td></tr>
<tr><td style="padding: 8px; border-bottom: 1px solid #000000;">Add : CGST</td><td align="right" style="padding: 8px; border-bottom: 1px solid #000000;">%CGST_AMT%</td></tr>
<tr><td style="padding: 8px; border-bottom: 1px solid #000000;">Add : SGST</td><td align="right" style="padding: 8px; border-bottom: 1px solid #000000;">%SGST_AMT%</td></tr>
<tr style="font-weight: bold;"><td style="padding: 8px; border-bottom: 1px solid #000000;"><b>GST Included</b></td><td align="right" style="padding: 8px; border-bottom: 1px solid #000000;"><b>%TOTAL_GST%</b></td></tr>
<tr style="background-color: #1e3a8a;"><td style="padding: 8px; color: #ffffff; font-weight: bold; font-size: 14pt;">Grand Total</td><td align="right" style="padding: 8px; color: #ffffff; font-weight: bold; font-size: 14pt;">%GRAND_TOTAL%</td></tr>
</table></td>
</tr></table></td></tr>
<tr><td style="padding: 6px; border-bottom: 1px solid #000000;"><b>Total Amount (₹ - In Words) : </b><br>%AMOUNT_WORDS%</td></tr>
<tr><td align="right" valign="bottom" height="48" style="padding: 6px;"><b>For : %COMP_NAME%</b><br><br>Authorised Signatory</td></tr>
</table>
</body></html>
)HTML";

// The markers %1 to %5 are filled by QString::arg, not by fillTemplate. A literal percent sign
// followed by a digit, as in a column width, would be taken for a marker.
const char kItemRowTemplate[] =
    "<tr>"
    "<td align=\"left\" style=\"padding: 4px; border-bottom: 1px solid #000000; border-right: 1px solid #000000;\">%1</td>"
    "<td align=\"center\" style=\"padding: 8px; border-bottom: 1px solid #000000; border-right: 1px solid #000000;\">%2</td>"
    "<td align=\"center\" style=\"padding: 8px; border-bottom: 1px solid #000000; border-right: 1px solid #000000;\">%3</td>"
    "<td align=\"right\" style=\"padding: 8px; border-bottom: 1px solid #000000; border-right: 1px solid #000000;\">%4</td>"
    "<td align=\"right\" style=\"padding: 8px; border-bottom: 1px solid #000000;\">%5</td>"
    "</tr>\n";

// Five empty cells matching the item columns, with the same right-hand borders, so the vertical
// rules run on below a short list.
const char kSpacerRow[] =
    "<tr>"
    "<td height=\"18\" style=\"border-right: 1px solid #000000;\"></td>"
    "<td height=\"18\" style=\"border-right: 1px solid #000000;\"></td>"
    "<td height=\"18\" style=\"border-right: 1px solid #000000;\"></td>"
    "<td height=\"18\" style=\"border-right: 1px solid #000000;\"></td>"
    "<td height=\"18\"></td>"
    "</tr>\n";

// A column of the row replaces the default only when present and not blank.
void takeField(const QSqlRecord &record, const char *column, QString *field)
{
    // The lookup gives -1 for a column the table does not have. The field then keeps its default,
    // so tables with fewer columns still print.
    const int index = record.indexOf(QLatin1String(column));
    if (index < 0)
        return;
    // Trimming serves only the blank test; the value is stored with its own spaces.
    const QString value = record.value(index).toString();
    if (!value.trimmed().isEmpty())
        *field = value;
}

// Lines of non-GST memos carry no tax of their own and never borrow one.
bool isNonGstLine(const QString &invoiceNo, const QString &hsn)
{
    // The number prefix marks every line of the invoice, the HSN text just the one line. Both
    // ignore case and outer spaces, so "memo-12" qualifies.
    return invoiceNo.trimmed().startsWith(QLatin1String("MEMO-"), Qt::CaseInsensitive)
           || hsn.trimmed().compare(QLatin1String("Non-GST"), Qt::CaseInsensitive) == 0;
}

// Copies the template piece by piece, with from marking the end of the last match. For "A%X%B"
// with %X% set to 1, the match spans 1 to 4: "A" is copied, then "1", then the tail "B". Inserted
// values are never scanned again, so a customer name containing "%INV_NO%" prints as typed.
QString fillTemplate(const QString &templ, const QHash<QString, QString> &values)
{
    // Capitals and underscores only, so the template's own "100%" widths do not match.
    static const QRegularExpression placeholder(QStringLiteral("%[A-Z_]+%"));
    QString out;
    out.reserve(templ.size() * 2);
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(templ);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(templ).mid(from, m.capturedStart() - from);
        const auto found = values.constFind(m.captured());
        // A placeholder with no entry in values stays in the output as its own text rather than
        // vanishing.
        out += found != values.constEnd() ? found.value() : m.captured();
        from = m.capturedEnd();
    }
    out += QStringView(templ).mid(from);
    return out;
}

} // namespace

// Fills a local copy and hands it over at the very end, so on failure *data is left as it was.
// Both pointers may be null. The ledger comes first because it supplies the invoice number and
// customer id that the later queries need.
bool loadInvoiceDocument(int salesLedgerId, InvoiceDocumentData *data, QString *errorMessage)
{
    InvoiceDocumentData d;
    // Returns false so that each failure can set its message and leave in one statement.
    const auto fail = [errorMessage](const QString &text) {
        if (errorMessage)
            *errorMessage = text;
        return false;
    };
    if (errorMessage)
        errorMessage->clear();
    if (!databaseAvailable())
        return fail(QStringLiteral("Database connection is not available."));
    QSqlDatabase db = appDatabase();

    int customerId = 0;
    {
        QSqlQuery q(db);
        // A failed query and an id with no row give the same message.
        if (!runQuery(q, QString::fromLatin1(kLedgerSql), {salesLedgerId}) || !q.next())
            return fail(QStringLiteral("Invoice record could not be found."));
        d.invoiceNo = q.value(0).toString();
        const QString storedDate = q.value(1).toString();
        const QDate date = QDate::fromString(storedDate, QStringLiteral("yyyy-MM-dd"));
        // A stored "2024-03-05" prints as "05-03-2024". Text that does not fit the format exactly,
        // such as a date with a time after it, prints as stored.
        d.invoiceDate = date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : storedDate;
        d.paymentMode = q.value(2).toString();
        d.grandTotal = rupeesOf(storedPaise(q.value(3)));
        customerId = q.value(4).toInt();
    }

    {
        QSqlRecord r;
        // Without a profile row the company fields keep the defaults of InvoiceDocumentData.
        if (readFirstCompanyProfileRow(&r)) {
            QString name;
            // The first column with a non-blank value wins. The search uses an empty local name
            // because a default already in d.companyName would look like a hit and end the loop at
            // the first column.
            for (const char *column : {"company_name", "business_name", "store_name"}) {
                takeField(r, column, &name);
                if (!name.isEmpty())
                    break;
            }
            if (!name.isEmpty())
                d.companyName = name;
            takeField(r, "address", &d.companyAddress);
            takeField(r, "phone", &d.companyPhone);
            takeField(r, "email", &d.companyEmail);
            takeField(r, "gstin", &d.companyGstin);
            takeField(r, "pan_number", &d.companyPan);
        }
    }

    {
        QSqlQuery q(db);
        // A customer that cannot be read is no error: the invoice still prints, with the default
        // customer fields.
        if (runQuery(q, QString::fromLatin1(kCustomerSql), {customerId}) && q.next()) {
            const QSqlRecord r = q.record();
            takeField(r, "name", &d.customerName);
            takeField(r, "phone", &d.customerPhone);
            takeField(r, "gstin", &d.customerGstin);
            takeField(r, "address", &d.customerAddress);
            takeField(r, "email", &d.customerEmail);
        }
    }

    QStringList itemColumns;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA table_info(invoice_items_history)"))) {
            while (q.next())
                itemColumns << q.value(1).toString().trimmed().toLower();
        }
    }
    // Picks the SQL text for an optional column, or a constant in its place. The result thus has
    // nine columns in either case, and the positions 5 to 8 read below stay valid.
    const auto expr = [&itemColumns](const char *column, const char *present, const char *absent) {
        return QString::fromLatin1(itemColumns.contains(QLatin1String(column)) ? present : absent);
    };
    // Lines are matched by invoice number, not by ledger id, and ordered by id so that they print
    // in the order of their rows.
    const QString itemSql =
        QStringLiteral("SELECT product_name, hsn, qty, rate, total_amount, ")
        + QStringList{expr("taxable_amount", "COALESCE(taxable_amount, 0)", "0"),
                      expr("gst_amount", "COALESCE(gst_amount, 0)", "0"),
                      expr("gst_rate", "COALESCE(gst_rate, 0)", "0"),
                      expr("tax_type", "COALESCE(tax_type, 'Exclusive')", "'Exclusive'")}
              .join(QStringLiteral(", "))
        + QStringLiteral(" FROM invoice_items_history WHERE invoice_no = ? ORDER BY id ASC");

    // A line written with its tax keeps it: an exempt line reprints exempt
    // however its product's rate changes later.
    const bool taxStored = itemColumns.contains(QLatin1String("taxable_amount"))
                           && itemColumns.contains(QLatin1String("gst_amount"));

    QSqlQuery items(db);
    QString itemsError;
    if (!runQuery(items, itemSql, {d.invoiceNo}, &itemsError))
        return fail(QStringLiteral("Unable to read invoice items.\n\n") + itemsError);

    // Prepared once and run again for each line that needs it. If preparing fails, such lines use
    // the rate and type from their own row.
    QSqlQuery product(db);
    const bool productReady = product.prepare(QString::fromLatin1(kProductTaxSql));

    qint64 subTotalPaise = 0;
    qint64 gstTotalPaise = 0;
    while (items.next()) {
        InvoiceDocumentData::Line line;
        line.productName = items.value(0).toString();
        const QString storedHsn = items.value(1).toString();
        // "N/A" is for print only; the non-GST test below looks at the stored text.
        line.hsn = storedHsn.trimmed().isEmpty() ? QStringLiteral("N/A") : storedHsn;
        // Stored figures by the one rule: an odd one reads 0.
        line.quantity = storedNumber(items.value(2));
        line.rate = rupeesOf(storedPaise(items.value(3)));
        const qint64 totalPaise = storedPaise(items.value(4));
        line.total = rupeesOf(totalPaise);
        double taxable = rupeesOf(storedPaise(items.value(5)));
        double gst = rupeesOf(storedPaise(items.value(6)));
        double gstRate = storedNumber(items.value(7));
        QString taxType = items.value(8).toString().trimmed();
        if (taxType.isEmpty())
            taxType = QStringLiteral("Exclusive");

        // One figure above zero is enough: taxable 500 with GST 0 is kept as a 0 % line. When both
        // are 0, or either column is missing from the table, the line goes on to the branches
        // below.
        if (taxStored && (toPaise(taxable) > 0 || toPaise(gst) > 0)) {
            // Stored tax figures stand as they are, a stored 0 % included.
        } else if (totalPaise > 0 && !isNonGstLine(d.invoiceNo, storedHsn)) {
            // A line written before the tax columns existed: the product
            // master's rate.
            if (productReady) {
                product.bindValue(QStringLiteral(":name"), line.productName);
                // Only a positive rate replaces the line's own, and the product's tax type is
                // taken only along with it, so rate and type are not mixed from two sources by a
                // zero rate.
                if (product.exec() && product.next() && storedNumber(product.value(0)) > 0) {
                    gstRate = storedNumber(product.value(0));
                    const QString productType = product.value(1).toString().trimmed();
                    if (!productType.isEmpty())
                        taxType = productType;
                }
                // Releases the result between lines; the statement stays prepared for the next
                // bind.
                product.finish();
            }
            const LineTax tax = lineTax(line.total, gstRate, taxType);
            taxable = tax.taxable;
            gst = tax.gst;
            // When the split yields no whole paisa of tax, the full line total counts as taxable,
            // so nothing drops out of the subtotal.
            if (toPaise(gst) <= 0) {
                gst = 0.0;
                taxable = line.total;
            }
        } else if (totalPaise > 0) {
            // A non-GST line has its whole total counted as taxable, with no tax.
            gst = 0.0;
            taxable = line.total;
        } else {
            // A total of zero or less adds nothing to the sums, though the line is still listed.
            gst = 0.0;
            taxable = 0.0;
        }
        // Each line as printed, to the paisa; the totals are their sums.
        line.taxable = roundToPaise(taxable);
        line.gst = roundToPaise(gst);
        // Summed as whole paise, since adding up rupee doubles would gather small errors over many
        // lines.
        subTotalPaise += toPaise(line.taxable);
        gstTotalPaise += toPaise(line.gst);
        d.lines.append(line);
    }

    // Totals, compared in paise.
    const qint64 grandPaise = toPaise(d.grandTotal);
    double subTotal = rupeesOf(subTotalPaise);
    double gstTotal = rupeesOf(gstTotalPaise);
    // Lines that add up to nothing, such as an invoice with no item rows, leave the ledger total
    // as the taxable amount, with no GST.
    if (subTotalPaise <= 0 && gstTotalPaise <= 0) {
        subTotal = d.grandTotal;
        gstTotal = 0.0;
    }
    // Taken from subTotal and gstTotal rather than the paise sums, because the fallback above may
    // have replaced them.
    const qint64 grossPaise = toPaise(subTotal) + toPaise(gstTotal);
    // A ledger more than five paise from its lines scales them to itself.
    if (grossPaise > 0 && std::llabs(grossPaise - grandPaise) > 5 && grandPaise > 0) {
        // Lines giving 100.00 + 18.00 against a ledger of 59.00 have a scale of 0.5, which makes
        // 50.00 and 9.00. The item rows keep their own amounts; only the totals move. The test
        // above requires both sides to be positive, which also rules out dividing by zero.
        const double scale = d.grandTotal / (subTotal + gstTotal);
        subTotal = roundToPaise(subTotal * scale);
        gstTotal = roundToPaise(gstTotal * scale);
    }
    if (toPaise(subTotal) <= 0)
        subTotal = 0.0;
    if (toPaise(gstTotal) <= 0) {
        gstTotal = 0.0;
        d.cgst = 0.0;
        d.sgst = 0.0;
    } else {
        // Split after scaling, so that the CGST and SGST rows come from the same GST figure that
        // is printed beneath them.
        const TaxHalves halves = taxHalves(gstTotal);
        d.cgst = halves.cgst;
        d.sgst = halves.sgst;
    }
    d.subTotal = subTotal;
    d.gstTotal = gstTotal;
    // Worded from the ledger total, the same figure the Grand Total row shows.
    d.amountWords = rupeesInWords(d.grandTotal);

    if (data)
        *data = d;
    return true;
}

// Works from the given data alone, without the database. Names, addresses and other stored text
// pass through htmlEscape, so a "<" or "&" in them prints as a character instead of becoming
// markup. The words of the amount go in unescaped and must therefore remain generated text.
QString invoiceDocumentHtml(const InvoiceDocumentData &d)
{
    QString items;
    for (const InvoiceDocumentData::Line &line : d.lines) {
        // One arg() call fills all five at once, so no value is read twice.
        items += QString::fromLatin1(kItemRowTemplate)
                     .arg(htmlEscape(line.productName), htmlEscape(line.hsn),
                          quantityText(line.quantity), amountText(line.rate), amountText(line.total));
    }
    // Short lists are padded to three rows: one item gets two spacers, three or more get none.
    QString spacers;
    for (qsizetype i = d.lines.size(); i < 3; ++i)
        spacers += QString::fromLatin1(kSpacerRow);

    // Keys include both percent signs because fillTemplate looks up the whole match. A placeholder
    // added to the template needs an entry here.
    const QHash<QString, QString> values = {
        {QStringLiteral("%COMP_NAME%"), htmlEscape(d.companyName)},
        {QStringLiteral("%COMP_ADDR%"), htmlEscape(d.companyAddress)},
        {QStringLiteral("%COMP_PHONE%"), htmlEscape(d.companyPhone)},
        {QStringLiteral("%COMP_EMAIL%"), htmlEscape(d.companyEmail)},
        {QStringLiteral("%COMP_GSTIN%"), htmlEscape(d.companyGstin)},
        {QStringLiteral("%COMP_PAN%"), htmlEscape(d.companyPan)},
        {QStringLiteral("%CUST_NAME%"), htmlEscape(d.customerName)},
        {QStringLiteral("%CUST_ADDR%"), htmlEscape(d.customerAddress)},
        {QStringLiteral("%CUST_PHONE%"), htmlEscape(d.customerPhone)},
        {QStringLiteral("%CUST_EMAIL%"), htmlEscape(d.customerEmail)},
        {QStringLiteral("%CUST_GSTIN%"), htmlEscape(d.customerGstin)},
        {QStringLiteral("%INV_NO%"), htmlEscape(d.invoiceNo)},
        {QStringLiteral("%INV_DATE%"), htmlEscape(d.invoiceDate)},
        {QStringLiteral("%PAY_MODE%"), htmlEscape(d.paymentMode)},
        {QStringLiteral("%ITEMS_HTML%"), items},
        {QStringLiteral("%DETAIL_SPACER%"), spacers},
        {QStringLiteral("%SUB_TOTAL%"), amountText(d.subTotal)},
        {QStringLiteral("%CGST_AMT%"), amountText(d.cgst)},
        {QStringLiteral("%SGST_AMT%"), amountText(d.sgst)},
        {QStringLiteral("%TOTAL_GST%"), amountText(d.gstTotal)},
        {QStringLiteral("%GRAND_TOTAL%"), amountText(d.grandTotal)},
        {QStringLiteral("%AMOUNT_WORDS%"), d.amountWords},
    };
    // Read as UTF-8 because the template holds the rupee sign, which Latin-1 does not have.
    return fillTemplate(QString::fromUtf8(kInvoiceTemplate), values);
}

// Returns true only once the file is written; otherwise errorMessage says why. The invoice is
// loaded before the path is checked, so with an unknown id and an empty path it is the invoice
// that gets reported.
bool generateInvoicePdf(int salesLedgerId, const QString &outputPath, QString &errorMessage)
{
    errorMessage.clear();
    InvoiceDocumentData data;
    if (!loadInvoiceDocument(salesLedgerId, &data, &errorMessage))
        return false;
    const QString html = invoiceDocumentHtml(data);
    const QString notCreated = QStringLiteral("PDF file could not be created.");

    if (outputPath.isEmpty()) {
        errorMessage = notCreated;
        return false;
    }
    // Laid out in memory and handed whole to the file writer, which renames
    // its own new file over the target: a link planted there is replaced,
    // never followed.
    QByteArray pdf;
    {
        // Objects in this block end in reverse order, the writer before its buffer, and both are
        // gone before pdf is examined.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Page size, orientation and margins have to be set before painting starts; QPdfWriter
        // would apply later changes only to a following page.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        writer.setCreator(QStringLiteral("Orvi-Q"));
        writer.setTitle(QStringLiteral("Tax Invoice ") + data.invoiceNo);

        QTextDocument doc;
        doc.setHtml(html);
        doc.setDocumentMargin(4);
        Printing::printInPoints(&doc, &writer);
    }
    // An empty result counts as a failure, so a file without content is not written in place of an
    // invoice.
    if (pdf.isEmpty() || !FileWriter::writeFile(outputPath, pdf)) {
        errorMessage = notCreated;
        return false;
    }
    return true;
}

namespace {

// The owner the system gives to what this program creates; -2 where files
// have no owners (Windows), on the folder as on the probe alike.
bool ownedByUs(const QFileInfo &info)
{
    // A file just created in the temp folder shows which owner id the system gives us, with no
    // platform-specific call. The probe is deleted when it goes out of scope.
    QTemporaryFile probe(QDir::temp().filePath(QStringLiteral(".orviq_owner_XXXXXX")));
    // Without a probe ownership cannot be shown, so the answer is no and invoicePdfFolder turns to
    // a new folder.
    if (!probe.open())
        return false;
    return QFileInfo(probe.fileName()).ownerId() == info.ownerId();
}

} // namespace

// Returns the usual folder under the temp directory, created or reused, or else a new one with a
// random ending. An empty string means that none could be made.
QString invoicePdfFolder()
{
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString preferred = QDir::temp().filePath(QString::fromLatin1(kPdfFolderName));
    const QFileInfo info(preferred);
    // Checked separately because exists() follows a link: one with a missing target reads as not
    // existing and would otherwise pass for a free name.
    const bool link = info.isSymLink() || info.isJunction();
    // If the name gets taken between the check and mkdir, mkdir fails and control falls through to
    // the new folder below.
    if (!info.exists() && !link) {
        // Created with owner-only rights from the start.
        if (QDir().mkdir(preferred, ownerOnly))
            return preferred;
    } else if (info.isDir() && !link && ownedByUs(info)) {
        // Ours: the same folder on every print. Rights opened up meanwhile
        // are closed again where the system has them.
        QFile::setPermissions(preferred, ownerOnly);
        return preferred;
    }
    // The usual folder is taken by something that is not ours: a new one.
    QTemporaryDir fresh(QDir::temp().filePath(QString::fromLatin1(kPdfFolderName)
                                              + QStringLiteral("-XXXXXX")));
    if (!fresh.isValid())
        return QString();
    // Otherwise the folder would be deleted when fresh goes out of scope, before the caller could
    // use the path. Each call that gets this far leaves another folder behind.
    fresh.setAutoRemove(false);
    return fresh.path();
}

// Builds the path from folder, cleaned invoice number and time. An empty result means there is no
// folder, and generateInvoicePdf reports an empty path as a failure.
QString invoicePdfPath(const QString &invoiceNo, int salesLedgerId)
{
    const QString folder = invoicePdfFolder();
    if (folder.isEmpty())
        return QString();
    // Keeps ASCII letters, digits, "-" and "_" only, so "INV/2024-07" becomes "INV2024-07".
    // Slashes and dots drop out, which keeps the number from changing the folder or the extension.
    QString safeNumber;
    for (const QChar c : invoiceNo.trimmed()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
            || c == QLatin1Char('_'))
            safeNumber.append(c);
    }
    // Keeps the name within what every file system takes.
    safeNumber.truncate(64);
    // A number made up entirely of dropped characters, such as "///", falls back to the ledger id
    // so that the name still identifies the sale.
    if (safeNumber.isEmpty())
        safeNumber = QString::number(salesLedgerId);
    // Number INV-7 at 09:30:05 on 15 January 2024 gives OrviQ_Invoice_INV-7_20240115_093005.pdf.
    // The time separates repeated prints, but only to the second: two calls for one invoice within
    // the same second give the same name.
    const QString name = QStringLiteral("OrviQ_Invoice_%1_%2.pdf")
                             .arg(safeNumber,
                                  Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}
