/*
 * Turns what the advances and salary history pages show into complete HTML documents and describes
 * the page each is printed on. The two build functions take finished text and join it with style
 * constants and small helpers; nothing is read from the database here. The result is one string,
 * which the matching job function wraps with paper, margins and dialog title. Values from a page
 * or the company record go through htmlEscape on their way in, while captions, classes and widths
 * are constants of this file and go in as they are.
 */
#include "payrolldocuments.h"

#include "documents/htmlescape.h"
#include "documents/sheetcells.h"

#include <QDate>

namespace {

// Holds the rules alone, so the builder adds the style, head and body tags around it. The class
// names here are the ones the advance builder and dataRows write; renaming one means changing both
// ends.
const QString kAdvanceStyle = QStringLiteral(
    "body{font-family:'Segoe UI',Arial,sans-serif;color:#172033;font-size:10pt;}"
    ".head{border-bottom:2px solid #1769d1;padding-bottom:9px;margin-bottom:10px;}"
    ".company{font-size:18pt;font-weight:700;color:#14213d;}"
    ".title{font-size:14pt;font-weight:700;margin-top:3px;}"
    ".meta{font-size:8.5pt;color:#667085;margin-top:3px;}"
    ".info{width:100%;border-collapse:collapse;margin:8px 0 12px;}"
    ".info td{border:1px solid #dfe5ee;padding:6px;}"
    ".cap{font-size:8pt;color:#667085;font-weight:700;}"
    ".val{font-size:9pt;font-weight:700;}"
    "table.data{width:100%;border-collapse:collapse;}"
    "table.data th{background:#f2f5f9;border:1px solid #d9e0ea;padding:7px;font-size:8.5pt;}"
    "table.data td{border:1px solid #e1e6ee;padding:6px;font-size:8.5pt;}"
    ".right{text-align:right;}.center{text-align:center;}"
    ".footer{margin-top:10px;color:#667085;font-size:8pt;}");

// Unlike the advance style this is the whole opening of the page, up to and including the body
// tag, so the history builder starts from it and only closes body and html at its end. Data cells
// are 6.5pt against 8.5pt in the advance register, as fifteen columns share the landscape width.
const QString kHistoryHead = QStringLiteral(
    "<!DOCTYPE html><html><head><meta charset='utf-8'><style>body{font-family:'Segoe UI',Arial,sans-serif;color:#172033;font-size:7pt;}.header{border-bottom:2px solid #2563eb;padding-bottom:7px;margin-bottom:8px;}.company{font-size:15pt;font-weight:700;color:#152238;}.title{font-size:12pt;font-weight:700;margin-top:2px;}.meta{font-size:7.5pt;color:#667085;margin-top:2px;}.summary{width:100%;border-collapse:collapse;margin:7px 0 9px;}.summary td{border:1px solid #dfe5ee;padding:5px;}.cap{font-size:6.5pt;color:#667085;font-weight:700;}.val{font-size:7.5pt;font-weight:700;}table.data{width:100%;border-collapse:collapse;table-layout:fixed;}table.data th{background:#f2f5f9;border:1px solid #d9e0ea;padding:4px 3px;font-size:6.5pt;font-weight:700;}table.data td{border:1px solid #e1e6ee;padding:3px;font-size:6.5pt;word-wrap:break-word;}.right{text-align:right;}.center{text-align:center;}.footer{margin-top:7px;color:#667085;font-size:6.5pt;}</style></head><body>");

// Width and cell class of each history column, in the page's order.
const QStringList kHistoryWidths = {"6%", "11%", "9%", "9%", "8%", "5%", "5%", "5%",
                                    "5%", "8%", "8%", "7%", "7%", "8%", "9%"};
// Read by position together with the widths above: a column added, moved or dropped on the page
// needs the same change in both lists. "left" has no rule in the history style, so those cells
// keep the default alignment.
const QStringList kHistoryClasses = {"center", "left",  "left",  "center", "right",
                                     "center", "center", "center", "center", "right",
                                     "right",  "right", "right", "right",  "center"};

// Only the value is escaped. The caption goes in raw, so it must stay a literal of the builder and
// never carry page text.
QString infoCell(const QString &caption, const QString &value)
{
    return QStringLiteral("<td><div class='cap'>") + caption + QStringLiteral("</div><div class='val'>")
           + htmlEscape(value) + QStringLiteral("</div></td>");
}

// Each piece is escaped on its own before joining, and an empty field adds no piece, so no stray
// separator appears: an owner and a GSTIN alone give "Owner | GSTIN: X". With all four fields
// empty the result is an empty string.
QString contactLine(const CompanyDetails &company)
{
    QStringList pieces;
    if (!company.ownerName.isEmpty())
        pieces << htmlEscape(company.ownerName);
    if (!company.gstin.isEmpty())
        pieces << QStringLiteral("GSTIN: ") + htmlEscape(company.gstin);
    if (!company.phone.isEmpty())
        pieces << htmlEscape(company.phone);
    if (!company.email.isEmpty())
        pieces << htmlEscape(company.email);
    return pieces.join(QStringLiteral(" | "));
}

// Each row's cells escaped, each with its column's class; the cells of
// numberColumns stay numbers in the .xls.
QString dataRows(const QList<QStringList> &rows, const QStringList &classes,
                 const QList<int> &numberColumns = {})
{
    QString html;
    for (const QStringList &row : rows) {
        html += QStringLiteral("<tr>");
        // The loop follows the row's own length, not the header's: a short row gives fewer cells
        // and is not padded. value(c) yields an empty class past the end of the list instead of
        // failing, whereas at(c) is bounded by the loop. The number mark goes directly behind the
        // closing quote of the class attribute.
        for (int c = 0; c < row.size(); ++c)
            html += QStringLiteral("<td class='") + classes.value(c) + QLatin1Char('\'')
                    + (numberColumns.contains(c) ? kSheetNumber : QString()) + QLatin1Char('>')
                    + htmlEscape(row.at(c)) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html;
}

// A4 landscape in points, the same margin on every side, document margin 0.
Printing::Job landscapeJob(const QString &html, const QString &dialogTitle, qreal margin)
{
    Printing::Job job;
    job.html = html;
    job.dialogTitle = dialogTitle;
    job.pageSize = QPageSize::A4;
    job.orientation = QPageLayout::Landscape;
    // The margins are counted in the unit set on the next line, so the two belong together: 10
    // points are about 3.5 mm, 8 points about 2.8 mm.
    job.margins = QMarginsF(margin, margin, margin, margin);
    job.unit = QPageLayout::Point;
    job.documentMargin = 0;
    return job;
}

} // namespace

QString buildAdvanceRegisterHtml(const AdvanceRegisterInputs &in, const CompanyDetails &company)
{
    // The fallback applies to an empty name only; a name of blanks is not trimmed and would print
    // as blanks.
    const QString name =
        company.companyName.isEmpty() ? QStringLiteral("Orvi-Q") : company.companyName;
    QString address = company.address;
    address.replace(QLatin1Char('\n'), QStringLiteral(", "));
    const QString selected =
        in.selectedStaff.isEmpty() ? QStringLiteral("All Active Staff") : in.selectedStaff;

    // Built piece by piece: no value is ever read as a placeholder.
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><style>")
                   + kAdvanceStyle + QStringLiteral("</style></head><body>");
    html += QStringLiteral("<div class='head'><div class='company'>") + htmlEscape(name)
            + QStringLiteral("</div><div class='title'>Staff Advance Register</div><div class='meta'>")
            + contactLine(company) + QStringLiteral("</div><div class='meta'>") + htmlEscape(address)
            + QStringLiteral("</div></div>");
    // The figures arrive as text already formatted by the page and are printed unchanged, so they
    // match the screen and are not recomputed from the rows.
    html += QStringLiteral("<table class='info'><tr>")
            + infoCell(QStringLiteral("Selected Staff"), selected)
            + infoCell(QStringLiteral("Active Staff"), in.activeStaff)
            + infoCell(QStringLiteral("Pending Entries"), in.pendingEntries)
            + infoCell(QStringLiteral("Selected Staff Outstanding"), in.selectedOutstanding)
            + infoCell(QStringLiteral("Current Month Issued"), in.monthIssued)
            + QStringLiteral("</tr></table>");
    html += QStringLiteral("<table class='data'><thead><tr><th>Log ID</th><th>Staff Name</th><th>"
                           "Advance Amount</th><th>Issue Date</th><th>Remarks</th></tr></thead><tbody>");
    // One class per header cell above, in the same order. The empty ones, staff name and remarks,
    // keep the default alignment.
    static const QStringList classes = {QStringLiteral("center"), QString(),
                                        QStringLiteral("right"), QStringLiteral("center"),
                                        QString()};
    // The indexes count from 0 and must move with the columns if their order changes.
    html += dataRows(in.rows, classes, {0, 2}); // log id and amount
    if (in.rows.isEmpty())
        html += QStringLiteral("<tr><td colspan='5' style='text-align:center;padding:18px;'>No "
                               "unpaid advance entries found.</td></tr>");
    // Closes the table body, table, body and html opened above; the empty-table row has to be
    // added before this point to stay inside the table.
    html += QStringLiteral("</tbody></table><div class='footer'>Generated by Orvi-Q | Staff Advance "
                           "Register</div></body></html>");
    return html;
}

Printing::Job advanceRegisterJob(const QString &html)
{
    return landscapeJob(html, QStringLiteral("Print Staff Advance Register"), 10);
}

QString advanceRegisterFileName(const QDate &day, const QString &suffix)
{
    // The suffix brings its own dot: 5 March 2024 with ".pdf" gives
    // "Staff_Advance_Register_20240305.pdf". An invalid date formats as empty text and leaves the
    // name without a day.
    return QStringLiteral("Staff_Advance_Register_") + day.toString(QStringLiteral("yyyyMMdd"))
           + suffix;
}

QString buildSalaryHistoryHtml(const QString &filterSummary, const QString &status,
                               const QStringList &headers, const QList<QStringList> &rows)
{
    QString html = kHistoryHead;
    html += QStringLiteral("<div class='header'><div class='company'>Orvi-Q</div><div "
                           "class='title'>Salary History</div><div class='meta'>Processed salary "
                           "release register</div></div>");
    // The record count is taken from the rows passed in, so it agrees with the table printed below
    // it. Filter and status are trimmed first, then escaped.
    html += QStringLiteral("<table class='summary'><tr><td><div class='cap'>Filter</div><div "
                           "class='val'>")
            + htmlEscape(filterSummary.trimmed())
            + QStringLiteral("</div></td><td><div class='cap'>Records</div><div class='val'>")
            + htmlEscape(QString::number(rows.size()))
            + QStringLiteral("</div></td><td><div class='cap'>Status</div><div class='val'>")
            + htmlEscape(status.trimmed()) + QStringLiteral("</div></td></tr></table>");
    html += QStringLiteral("<table class='data'><thead><tr>");
    // The widths sit on the header cells alone, and the fixed table layout in the style takes the
    // column widths from this first row. A header past the fifteenth gets an empty width.
    for (int c = 0; c < headers.size(); ++c)
        html += QStringLiteral("<th style='width:") + kHistoryWidths.value(c)
                + QStringLiteral("'>") + htmlEscape(headers.at(c)) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    // No number columns are named, so every history cell is written without the number mark that
    // the advance register gives its log id and amount.
    html += dataRows(rows, kHistoryClasses);
    // The message spans as many columns as there are headers, unlike the fixed five of the advance
    // register, so it follows a change in the page's table.
    if (rows.isEmpty())
        html += QStringLiteral("<tr><td colspan='") + QString::number(headers.size())
                + QStringLiteral("' style='text-align:center;padding:14px;'>No salary history "
                                 "records found for the selected period.</td></tr>");
    // The bullet is outside ASCII, so the text must be written out as UTF-8, the charset the head
    // declares.
    html += QStringLiteral("</tbody></table><div class='footer'>Generated by Orvi-Q \u2022 Salary "
                           "History</div></body></html>");
    return html;
}

Printing::Job salaryHistoryJob(const QString &html)
{
    return landscapeJob(html, QStringLiteral("Print Salary History"), 8);
}
