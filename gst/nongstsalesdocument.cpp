/*
 * Turns a snapshot of the register and the company's details into one HTML text, and wraps such a
 * text into a print job. The text grows in a single string from top to bottom: styles, company
 * block, optional contact table, cards, filter line, register table, footer. Neither widgets nor
 * the database are read here; even the footer's time is handed in by the caller. Pieces that have
 * nothing to show are skipped as a whole, so the order of the appends is the layout of the page.
 */
#include "nongstsalesdocument.h"

#include "documents/htmlescape.h"
#include "documents/sheetcells.h"
#include "gst/salesregistercommon.h"

namespace {

// Opens html and body, which the last append of nonGstSalesReportHtml closes. The class names here
// are the ones its markup uses, so the two change together.
const auto kHead = QLatin1String(
    "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><style>"
    "@page{size:A4 landscape;margin:10mm;}"
    "body{font-family:\"Segoe UI\",Arial,sans-serif;font-size:10pt;color:#172033;}"
    ".header{border:1px solid #dbe3ec;padding:12px 14px;margin-bottom:10px;}"
    ".company{font-size:18pt;font-weight:bold;color:#14213d;}"
    ".title{font-size:15pt;font-weight:bold;}"
    ".meta{color:#64748b;font-size:9pt;}"
    "table.profile,table.summary{width:100%;border-collapse:collapse;margin-bottom:10px;}"
    "table.profile td{border:1px solid #e2e8f0;padding:5px 8px;}"
    "table.summary td{border:1px solid #dbe3ec;padding:6px 8px;}"
    "td.label{background:#f8fafc;font-weight:bold;}"
    "table.profile td.label{width:12%;}"
    "table.summary td.value{font-size:12pt;font-weight:bold;}"
    "table.data{width:100%;border-collapse:collapse;}"
    "table.data th{background:#172033;color:#ffffff;padding:6px;}"
    "table.data td{font-size:8.5pt;border:1px solid #dbe3ec;padding:5px;}"
    "table.data tr:nth-child(even) td{background:#f8fafc;}"
    ".empty{text-align:center;color:#64748b;}"
    ".footer{color:#64748b;font-size:8pt;margin-top:10px;}"
    "</style></head><body>");

const QString kBullet = QStringLiteral(" \u2022 ");

// Tests single bits, because a cell's value carries vertical flags too: AlignRight | AlignVCenter
// gives "right", and AlignCenter gives "center" through its AlignHCenter bit. No horizontal flag
// at all gives "left".
QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

} // namespace

QString nonGstSalesReportHtml(const NonGstSalesSheet &sheet, const CompanyDetails &company,
                              const QDateTime &generatedAt)
{
    QString html = kHead;
    html += QStringLiteral("<div class=\"header\">");
    html += QStringLiteral("<div class=\"company\">%1</div>")
                .arg(htmlEscape(company.companyName.isEmpty() ? QStringLiteral("Orvi-Q")
                                                              : company.companyName));
    // The three texts go into one arg() call, which fills all markers in a single pass. Chained
    // calls would search the inserted text again, and a customer name containing "%3" would be
    // replaced in its turn.
    html += QStringLiteral("<div class=\"title\">Non-GST Sales Report</div><div class=\"meta\">"
                           "Cash Memo Register \u2022 Period: %1 to %2 \u2022 Customer: %3</div>")
                .arg(htmlEscape(sheet.fromText), htmlEscape(sheet.toText),
                     htmlEscape(sheet.customerText));
    QStringList about;
    if (!company.ownerName.isEmpty())
        about << QStringLiteral("Owner: ") + company.ownerName;
    if (!company.businessType.isEmpty())
        about << QStringLiteral("Business: ") + company.businessType;
    if (!company.taxSystem.isEmpty())
        about << QStringLiteral("Tax System: ") + company.taxSystem;
    if (!about.isEmpty())
        html += QStringLiteral("<div class=\"meta\">%1</div>").arg(htmlEscape(about.join(kBullet)));
    html += QStringLiteral("</div>");

    // Without any contact detail the table is left out, not drawn empty.
    if (!company.gstin.isEmpty() || !company.phone.isEmpty() || !company.email.isEmpty()
        || !company.address.isEmpty()) {
        html += QStringLiteral("<table class=\"profile\"><tr>");
        if (!company.phone.isEmpty())
            html += QStringLiteral("<td class=\"label\">Phone</td><td>%1</td>")
                        .arg(htmlEscape(company.phone));
        if (!company.email.isEmpty())
            html += QStringLiteral("<td class=\"label\">Email</td><td>%1</td>")
                        .arg(htmlEscape(company.email));
        if (!company.gstin.isEmpty())
            html += QStringLiteral("<td class=\"label\">GSTIN</td><td>%1</td>")
                        .arg(htmlEscape(company.gstin));
        html += QStringLiteral("</tr>");
        if (!company.address.isEmpty()) {
            // Escaping comes first, or the br tags put in below would be escaped and shown as
            // text. The pair \r\n is replaced before the lone \n, so that it makes one break and
            // leaves no \r behind.
            QString address = htmlEscape(company.address);
            address.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
            address.replace(QLatin1Char('\n'), QLatin1String("<br>"));
            // One label and a span of five make six columns, as many as the three label and value
            // pairs of the row above when phone, email and GSTIN are all filled.
            html += QStringLiteral("<tr><td class=\"label\">Address</td><td colspan=\"5\">%1</td></tr>")
                        .arg(address);
        }
        html += QStringLiteral("</table>");
    }

    html += QStringLiteral("<table class=\"summary\"><tr><td class=\"label\">Cash Memos</td>"
                           "<td class=\"value\">%1</td><td class=\"label\">Total Items / Qty</td>"
                           "<td class=\"value\">%2</td><td class=\"label\">Gross Sales</td>"
                           "<td class=\"value\">%3</td></tr></table>")
                .arg(htmlEscape(sheet.memoCount), htmlEscape(sheet.itemCount),
                     htmlEscape(sheet.grossSales));
    html += QStringLiteral("<div class=\"meta\">%1</div>").arg(htmlEscape(sheet.filterSummary));

    html += QStringLiteral("<table class=\"data\"><thead><tr>");
    for (const QString &header : sheet.headers)
        html += QStringLiteral("<th>") + htmlEscape(header) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    // The notice spans as many columns as there are headers, six for this page's table.
    if (sheet.rows.isEmpty()) {
        html += QStringLiteral("<tr><td colspan=\"%1\" class=\"empty\">No records found</td></tr>")
                    .arg(sheet.headers.size());
    }
    for (const QVector<NonGstSalesCell> &row : sheet.rows) {
        html += QStringLiteral("<tr>");
        // The headers decide the number of cells, not the row. A row of four cells under six
        // headers gets two empty, left-aligned ones, and cells beyond the last header are dropped.
        for (int c = 0; c < sheet.headers.size(); ++c) {
            const NonGstSalesCell cell = row.value(c, NonGstSalesCell{QString(), Qt::AlignLeft});
            // kSheetNumber lands after the closing quote of the style and before the end of the
            // tag, so it has to be attribute text. Only cells marked as a number get it.
            html += QStringLiteral("<td style=\"text-align:") + alignmentName(cell.alignment)
                    + QStringLiteral(";\"") + (cell.number ? kSheetNumber : QString())
                    + QLatin1Char('>') + htmlEscape(cell.text) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");
    // With AP the hours run on the twelve-hour clock: 15:05 is written as 03:05 PM.
    html += QStringLiteral("<div class=\"footer\">Generated by Orvi-Q \u2022 %1</div>")
                .arg(htmlEscape(generatedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm AP"))));
    html += QStringLiteral("</body></html>");
    return html;
}

// Adds only the unit to what salesRegisterJob sets up. The title is for the print dialog; the PDF
// export passes an empty one.
Printing::Job nonGstSalesJob(const QString &html, const QString &dialogTitle)
{
    return salesRegisterJob(html, dialogTitle, QPageLayout::Millimeter);
}
