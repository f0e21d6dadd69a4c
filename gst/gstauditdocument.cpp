/*
 * Turns the texts of the GST audit page into its output forms. gstAuditHtml builds the full
 * document, which gstAuditJob wraps for printing, while the two CSV functions supply only the
 * lines before and after a table that is written elsewhere. All of them read the same
 * GstAuditSheet and change nothing in it, so the outputs repeat the figures as the page words
 * them.
 */
#include "gstauditdocument.h"

#include "documents/csvexport.h"
#include "documents/htmlescape.h"
#include "documents/sheetcells.h"

namespace {

// The general td rules apply to the summary table as well; its own rules name the class to
// override them.
const auto kStyle = QLatin1String(
    "body { font-family: 'Segoe UI', Arial, sans-serif; font-size: 10pt; color: #172033; }"
    "h1 { font-size: 18pt; color: #102a43; }"
    ".sub { color: #718096; margin-bottom: 14px; }"
    "table.summary { width: 100%; border-collapse: collapse; margin-bottom: 14px; }"
    "table.summary td { border: 1px solid #dfe6ef; padding: 7px; }"
    "table.summary td.label { font-weight: bold; background: #f4f7fb; }"
    "table { width: 100%; border-collapse: collapse; }"
    "th { background: #eaf2ff; color: #173a68; border: 1px solid #d7e1ee; padding: 6px; text-align: left; }"
    "td { border: 1px solid #dfe6ef; padding: 6px; }"
    "tr:nth-child(even) td { background: #f8fafc; }"
    ".right { text-align: right; } .center { text-align: center; }");

// Alignment goes by position, counted from 0: columns 2 and 4 to the right, 0, 1, 3 and 5 centred,
// later ones left. Reordering the page's columns means changing these cases too.
QString columnClass(int column)
{
    switch (column) {
    case 0:
    case 1:
    case 3:
    case 5:
        return QStringLiteral(" class='center'");
    case 2:
    case 4:
        return QStringLiteral(" class='right'");
    default:
        return QString();
    }
}

QString periodText(const GstAuditSheet &sheet)
{
    return sheet.monthText.trimmed() + QLatin1Char(' ') + sheet.yearText.trimmed();
}

} // namespace

QString gstAuditHtml(const GstAuditSheet &sheet)
{
    QString html = QStringLiteral("<html><head><meta charset='utf-8'><style>") + kStyle
                   + QStringLiteral("</style></head><body>");
    html += QStringLiteral("<h1>GST Core Reports</h1>");
    html += QStringLiteral("<div class='sub'>GST Sales Audit Register &nbsp;|&nbsp; Period: ")
            + htmlEscape(periodText(sheet)) + QStringLiteral("</div>");
    html += QStringLiteral("<table class='summary'><tr>");
    html += QStringLiteral("<td class='label'>Output GST</td><td>") + htmlEscape(sheet.output) + QStringLiteral("</td>");
    html += QStringLiteral("<td class='label'>Input GST / ITC</td><td>") + htmlEscape(sheet.input)
            + QStringLiteral("</td>");
    html += QStringLiteral("<td class='label'>Net GST Payable</td><td>") + htmlEscape(sheet.net)
            + QStringLiteral("</td>");
    // The count's cell carries the kSheetNumber attribute, so the td tag is left open until after
    // it.
    html += QStringLiteral("<td class='label'>Audit Vouchers</td><td") + kSheetNumber + QLatin1Char('>')
            + htmlEscape(sheet.vouchers)
            + QStringLiteral("</td>");
    html += QStringLiteral("</tr></table>");
    html += QStringLiteral("<table><thead><tr>");
    for (const QString &h : sheet.headers)
        html += QStringLiteral("<th>") + htmlEscape(h) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    // Cells are written as they come, without comparing their number with the headers, so the
    // sheet must supply rows of matching length.
    for (const QStringList &cells : sheet.rows) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < cells.size(); ++c)
            html += QStringLiteral("<td") + columnClass(c) + QLatin1Char('>') + htmlEscape(cells.at(c))
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");
    html += QStringLiteral("<div style='margin-top:12px;color:#718096;'>") + htmlEscape(sheet.status)
            + QStringLiteral("</div></body></html>");
    return html;
}

QStringList gstAuditCsvBefore(const GstAuditSheet &sheet)
{
    // Only the value goes through csvField; the comma after "Period" must stay outside it to
    // separate the two fields. The empty last entry leaves a blank line before the table.
    return {QStringLiteral("GST AUDIT REPORT"),
            QStringLiteral("Period,") + csvField(sheet.monthText + QLatin1Char(' ') + sheet.yearText),
            QString()};
}

QStringList gstAuditCsvAfter(const GstAuditSheet &sheet)
{
    // Opens with an empty entry to set the totals apart from the table's last row.
    return {QString(),
            QStringLiteral("Output GST,") + csvNumberField(sheet.output),
            QStringLiteral("Input GST,") + csvNumberField(sheet.input),
            QStringLiteral("Net GST Payable,") + csvNumberField(sheet.net),
            QStringLiteral("Audit Vouchers,") + csvNumberField(sheet.vouchers)};
}

Printing::Job gstAuditJob(const QString &html)
{
    Printing::Job job;
    job.html = html;
    job.dialogTitle = QStringLiteral("Print GST Audit Report");
    job.pageSize = QPageSize::A4;
    job.orientation = QPageLayout::Landscape;
    // These are millimetres through job.unit, whereas the profit and loss job uses the same
    // numbers as points.
    job.margins = QMarginsF(10, 10, 10, 10);
    job.unit = QPageLayout::Millimeter;
    job.documentMargin = 24;
    // One long table: its grid is drawn by the print.
    job.drawTableGrid = true;
    return job;
}
