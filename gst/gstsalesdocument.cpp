/*
 * Turns the texts of a GstSalesSheet into two HTML documents, a styled one for print and PDF and a
 * plainer one for .xls, and sets up the print job for the first. Both walk the rows by column
 * index and end with a TOTAL row from gstSalesColumnSums, so that row adds up the rows above it
 * and does not depend on the card texts. Some constants hold opening markup that the functions
 * close, so the pieces have to be joined in the order used here.
 */
#include "gstsalesdocument.h"

#include "books/gsthelpers.h"
#include "books/money.h"
#include "documents/htmlescape.h"
#include "documents/sheetcells.h"
#include "gst/salesregistercommon.h"

namespace {

// The class names are the ones gstSalesReportHtml writes into its tags, so a rename has to be made
// in both. A Latin-1 literal cannot hold the rupee sign, which is why the table heads below are
// QStringLiteral.
const auto kStyle = QLatin1String(
    "@page{size:A4 landscape;margin:0;}"
    "body{font-family:'Segoe UI',Arial,sans-serif;font-size:9pt;color:#172033;margin:0;}"
    ".companyHeader{border:1px solid #cfd7e3;padding:8px 10px;margin-bottom:9px;}"
    ".companyName{font-size:17pt;font-weight:bold;color:#14213d;}"
    ".meta,.address{font-size:8pt;color:#526173;}"
    ".titleBox{border:1px solid #cfd7e3;text-align:center;padding:6px;margin-bottom:9px;}"
    ".title{font-size:14pt;font-weight:bold;color:#172033;}"
    ".period{font-size:8pt;color:#667085;}"
    "table.summary{width:100%;table-layout:fixed;border-collapse:collapse;margin-bottom:9px;}"
    "table.summary td{border:1px solid #d7dee9;padding:6px;}"
    ".label{font-size:7pt;font-weight:bold;color:#667085;}"
    ".value{font-size:9pt;font-weight:bold;color:#172033;}"
    ".section{background:#eef3f8;border:1px solid #cfd7e3;font-weight:bold;padding:5px 8px;}"
    "table.data{width:100%;table-layout:fixed;border-collapse:collapse;}"
    "table.data th{font-size:7.5pt;font-weight:bold;background:#f1f5f9;border:1px solid #cfd7e3;"
    "padding:4px;}"
    "table.data td{font-size:8pt;border:1px solid #d7dee9;padding:4px;}"
    ".center{text-align:center;}.right{text-align:right;white-space:nowrap;}"
    "tr.total td{font-weight:bold;background:#eef5ff;}"
    ".footer{font-size:7.5pt;color:#667085;border-top:1px solid #d7dee9;margin-top:10px;"
    "padding-top:4px;}");

// The widths add up to 100 (10 + 10 + 23 + 13 + 11 + 11 + 10 + 12), so a wider column has to take
// its share from another. The table and its tbody stay open for the rows.
const QString kTableHead = QStringLiteral(
    "<div class='section'>GST Invoice Details</div><table class='data' width='100%'><thead><tr>"
    "<th style='width:10%;'>Invoice No</th><th style='width:10%;'>Date</th>"
    "<th style='width:23%;'>Customer Name</th><th style='width:13%;'>Taxable Amt (\u20B9)</th>"
    "<th style='width:11%;'>CGST (\u20B9)</th><th style='width:11%;'>SGST (\u20B9)</th>"
    "<th style='width:10%;'>IGST (\u20B9)</th><th style='width:12%;'>Grand Total (\u20B9)</th>"
    "</tr></thead><tbody>");

const auto kExcelHead = QLatin1String(
    "<html><head><meta charset='utf-8'><style>table{border-collapse:collapse;}"
    "th,td{border:1px solid #999;padding:6px;}th{font-weight:bold;background:#e9eef5;}"
    "td.num{text-align:right;}</style></head><body>");

// Opens the table that gstSalesExcelHtml closes. The columns keep the order of kTableHead, since
// both documents read the same row lists by index.
const QString kExcelHeaderRow = QStringLiteral(
    "<table><tr><th>Invoice No</th><th>Date</th><th>Customer Name</th>"
    "<th>Taxable Amt (\u20B9)</th><th>CGST (\u20B9)</th><th>SGST (\u20B9)</th>"
    "<th>IGST (\u20B9)</th><th>Grand Total (\u20B9)</th></tr>");

// Already markup, so it is joined in after the items are escaped; escaping it would print the
// entities as text.
const auto kSeparator = QLatin1String(" &nbsp; | &nbsp; ");

constexpr int kColumns = 8;
// Columns 3 to 7 are amounts, which gives 8 - 3 = 5 sums. The colspan of 3 in both TOTAL rows is
// written out by hand and must change with this value.
constexpr int kFirstAmount = 3;

// A row shorter than the table gives empty cells, because value() returns an empty string for an
// index past the end.
QString cellText(const QStringList &row, int column)
{
    return htmlEscape(row.value(column).trimmed());
}

QString companyName(const CompanyDetails &company)
{
    return company.companyName.isEmpty() ? QStringLiteral("Orvi-Q") : company.companyName;
}

// The present items, each with its label, escaped and separated.
QString detailLine(const QList<QPair<const char *, QString>> &items)
{
    QStringList present;
    for (const auto &item : items) {
        // An empty value drops its label too, so no lone "GSTIN: " is printed.
        if (!item.second.isEmpty())
            present << htmlEscape(QString::fromLatin1(item.first) + item.second);
    }
    if (present.isEmpty())
        return QString();
    return QStringLiteral("<div class='meta'>") + present.join(kSeparator)
           + QStringLiteral("</div>");
}

// HTML shows line breaks as plain spaces, so commas keep the parts of the address apart. The \r\n
// pair has to go first: replaced one character at a time, "A\r\nB" would end as "A, , B".
QString oneLine(QString address)
{
    address.replace(QLatin1String("\r\n"), QLatin1String(", "));
    address.replace(QLatin1Char('\n'), QLatin1String(", "));
    address.replace(QLatin1Char('\r'), QLatin1String(", "));
    return address;
}

} // namespace

// Entry 0 of the result is column 3, the taxable value. Rows holding 100.10 and 200.20 there add
// 10010 and 20020 to 30030 paise, returned as 300.30. No rows give five zeros, so the TOTAL row
// keeps its five cells.
QVector<double> gstSalesColumnSums(const QVector<QStringList> &rows)
{
    // Added in paise, so thousands of two-decimal texts sum exactly.
    QVector<qint64> paise(kColumns - kFirstAmount, 0);
    for (const QStringList &row : rows) {
        for (int c = kFirstAmount; c < kColumns; ++c)
            paise[c - kFirstAmount] += storedPaise(row.value(c));
    }
    QVector<double> sums;
    for (const qint64 p : paise)
        sums << rupeesOf(p);
    return sums;
}

QString gstSalesReportHtml(const GstSalesSheet &sheet, const CompanyDetails &company,
                           const QDateTime &generatedAt)
{
    QString html = QStringLiteral("<html><head><meta charset='utf-8'><style>") + kStyle
                   + QStringLiteral("</style></head><body><div class='page'>");

    html += QStringLiteral("<div class='companyHeader'><div class='companyName'>")
            + htmlEscape(companyName(company)) + QStringLiteral("</div>");
    html += detailLine({{"Owner: ", company.ownerName},
                        {"Business: ", company.businessType},
                        {"Tax System: ", company.taxSystem},
                        {"GSTIN: ", company.gstin}});
    const QString address = oneLine(company.address);
    if (!address.isEmpty())
        html += QStringLiteral("<div class='address'>Address: ") + htmlEscape(address)
                + QStringLiteral("</div>");
    html += detailLine({{"Phone: ", company.phone}, {"Email: ", company.email}});
    html += QStringLiteral("</div>");

    html += QStringLiteral("<div class='titleBox'><div class='title'>GST SALES REPORT</div>"
                           "<div class='period'>Period: ")
            + htmlEscape(sheet.fromText) + QStringLiteral(" to ") + htmlEscape(sheet.toText)
            + QStringLiteral(" &nbsp; | &nbsp; Customer: ") + htmlEscape(sheet.customerText)
            + QStringLiteral("</div></div>");

    // The first card is left open: each turn of the loop below begins by closing the card before
    // it, and the line after the loop closes the last one.
    html += QStringLiteral("<table class='summary' width='100%'><tr><td><div class='label'>INVOICES</div>"
                           "<div class='value'>")
            + htmlEscape(sheet.invoiceCount);
    const QList<QPair<const char *, QString>> cards{{"TAXABLE AMOUNT", sheet.taxable},
                                                    {"CGST", sheet.cgst},
                                                    {"SGST", sheet.sgst},
                                                    {"IGST", sheet.igst},
                                                    {"GRAND TOTAL", sheet.grandTotal}};
    for (const auto &card : cards)
        html += QStringLiteral("</div></td><td><div class='label'>")
                + QString::fromLatin1(card.first) + QStringLiteral("</div><div class='value'>")
                + htmlEscape(card.second);
    html += QStringLiteral("</div></td></tr></table>");

    html += kTableHead;
    for (const QStringList &row : sheet.rows) {
        html += QStringLiteral("<tr><td class='center'>") + cellText(row, 0)
                + QStringLiteral("</td><td class='center'>") + cellText(row, 1)
                + QStringLiteral("</td><td>") + cellText(row, 2);
        // The customer cell is still open here, and each amount first closes the cell before it.
        for (int c = kFirstAmount; c < kColumns; ++c)
            html += QStringLiteral("</td><td class='right'>") + cellText(row, c);
        html += QStringLiteral("</td></tr>");
    }
    QStringList sums;
    for (const double sum : gstSalesColumnSums(sheet.rows))
        sums << amountText(sum);
    html += QStringLiteral("<tr class='total'><td colspan='3' style='text-align:right;'>TOTAL</td>"
                           "<td class='right'>")
            + sums.join(QStringLiteral("</td><td class='right'>")) + QStringLiteral("</td></tr>");

    // With AP in the format hh runs on the 12-hour clock, so 15:05 is written as 03:05 PM.
    html += QStringLiteral("</tbody></table><div class='footer'>Generated by Orvi-Q &nbsp; | "
                           "&nbsp; Generated on: ")
            + generatedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm AP"))
            + QStringLiteral("</div></div></body></html>");
    return html;
}

QString gstSalesExcelHtml(const GstSalesSheet &sheet, const CompanyDetails &company)
{
    QString html = kExcelHead;
    html += QStringLiteral("<h2>") + htmlEscape(companyName(company)) + QStringLiteral("</h2>");
    html += QStringLiteral("<h3>GST Sales Report</h3>");
    html += QStringLiteral("<p>Period: ") + htmlEscape(sheet.fromText) + QStringLiteral(" to ")
            + htmlEscape(sheet.toText) + QStringLiteral("</p>");
    html += kExcelHeaderRow;
    for (const QStringList &row : sheet.rows) {
        html += QStringLiteral("<tr>");
        // kSheetNumber is put inside the tag of the amount cells, so it has to be attribute text
        // with its own leading space. The first three columns stay plain cells.
        for (int c = 0; c < kColumns; ++c)
            html += (c < kFirstAmount ? QStringLiteral("<td>")
                                      : QStringLiteral("<td class='num'") + kSheetNumber + QLatin1Char('>'))
                    + cellText(row, c) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("<tr><th colspan='3'>TOTAL</th>");
    for (const double sum : gstSalesColumnSums(sheet.rows))
        html += QStringLiteral("<th") + kSheetNumber + QLatin1Char('>') + amountText(sum)
                + QStringLiteral("</th>");
    html += QStringLiteral("</tr></table></body></html>");
    return html;
}

// Print and PDF export both take their job from here, so a change of page settings reaches both;
// the PDF export passes an empty dialog title.
Printing::Job gstSalesJob(const QString &html, const QString &dialogTitle)
{
    Printing::Job job = salesRegisterJob(html, dialogTitle, QPageLayout::Point);
    job.pageSizeFromPaintRect = true;
    // One long table: its grid is drawn by the print, its rows of one line
    // laid out by it.
    job.drawTableGrid = true;
    job.layOutPlainRows = true;
    return job;
}
