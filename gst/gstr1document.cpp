/*
 * Turns a prepared GSTR-1 sheet and a company header into HTML for printing, for a PDF and for an
 * .xls, and supplies the export's base file name and the print job's settings. The three page
 * builders put the heading, the invoice table and the totals box together from the same helpers,
 * and differ in style sheet, heading tags and the markup they hand to the totals. The sheet's
 * figures arrive as finished text, so nothing is added up or rounded here. Sheet and header text
 * goes through htmlEscape as it is joined in, while the fixed markup goes in raw. No state is kept
 * between calls.
 */
#include "gstr1document.h"

#include "documents/htmlescape.h"
#include "documents/sheetcells.h"

namespace {

// The class names here are a contract with the code below: cellClass writes c and r, and the
// totals markup writes r and total. A class renamed in one place only would silently lose its
// alignment or weight.
const auto kPrintStyle = QLatin1String(
    "body{font-family:'Segoe UI',Arial,sans-serif;font-size:9pt;color:#172033;}"
    ".company{text-align:center;font-size:16pt;font-weight:bold;color:#102a43;}"
    ".title{text-align:center;font-size:17pt;font-weight:bold;margin-top:4px;}"
    ".sub{text-align:center;font-size:10pt;color:#667085;}"
    ".companyInfo{text-align:center;font-size:9pt;color:#475467;line-height:1.35;}"
    "table{width:100%;border-collapse:collapse;margin-top:12px;}"
    "th,td{border:1px solid #9aa4b2;padding:5px;}"
    "th{font-weight:bold;background:#edf2f7;}"
    ".r{text-align:right;}.c{text-align:center;}.total{font-weight:bold;}");

const auto kPdfStyle = QLatin1String(
    "body{font-family:'Segoe UI',Arial;font-size:9pt;color:#172033;}"
    ".company{text-align:center;font-size:15pt;font-weight:bold;color:#102a43;}"
    ".title{text-align:center;font-size:17pt;font-weight:bold;margin-top:3px;}"
    ".sub{text-align:center;color:#667085;}"
    ".companyInfo{text-align:center;font-size:9pt;color:#475467;line-height:1.35;}"
    "table{width:100%;border-collapse:collapse;margin-top:12px;}"
    "th,td{border:1px solid #9aa4b2;padding:5px;}"
    "th{font-weight:bold;background:#edf2f7;}"
    ".r{text-align:right;}.c{text-align:center;}.total{font-weight:bold;}");

// The company name and titles are styled through h1, h2 and h3 here, and bold cells use b where
// the other two sheets use total, so totals markup can't be moved between the builders unchanged.
const auto kExcelStyle = QLatin1String(
    "body{font-family:'Segoe UI',Arial;font-size:10pt;}"
    "h1{text-align:center;margin-bottom:4px;}"
    "h2{text-align:center;font-size:15pt;margin:0;margin-bottom:4px;}"
    "h3{text-align:center;font-weight:normal;margin-top:3px;margin-bottom:10px;}"
    ".companyInfo{text-align:center;font-size:9pt;color:#475467;}"
    "table{width:100%;border-collapse:collapse;}"
    "th,td{border:1px solid #808080;padding:6px;}"
    "th{font-weight:bold;background:#e8edf3;}"
    ".r{text-align:right;}.c{text-align:center;}.b{font-weight:bold;}");

// Fixed headings for the PDF in place of the sheet's own. bodyRows still takes its cell count from
// sheet.headers, so the sheet must have these seven columns in this order for headings and cells
// to line up.
const QString kPdfHeaderRow = QStringLiteral(
    "<th>Date</th><th>Invoice No</th><th>Party Name</th><th>GSTIN</th>"
    "<th>Taxable Value (\u20B9)</th><th>Tax Amount (\u20B9)</th><th>Invoice Value (\u20B9)</th>");

const QString kSeparator = QStringLiteral(" &nbsp;|&nbsp; ");

// Date, number and GSTIN centred; amounts right, and numbers in the .xls;
// the party as it falls.
QString cellClass(int column)
{
    if (column == 0 || column == 1 || column == 3)
        return QStringLiteral(" class='c'");
    // Columns 4 to 6 are taxable value, tax and invoice value. kSheetNumber is joined on before
    // the tag's closing bracket, so it has to be attribute text. The rows are shared, so the print
    // and PDF cells carry it too.
    if (column >= 4 && column <= 6)
        return QStringLiteral(" class='r'") + kSheetNumber;
    return QString();
}

// The optional company details, each with its label, in a fixed order.
QString companyDetails(const CompanyHeader &header, bool boldLabels)
{
    // The label goes into the page unescaped and is read as Latin-1, so pass only plain literals.
    const auto label = [boldLabels](const char *text) {
        const QString t = QString::fromLatin1(text);
        return boldLabels ? QStringLiteral("<b>%1</b> ").arg(t) : t + QLatin1Char(' ');
    };
    QString out;
    // An empty detail drops its separator and label along with it. The separator comes before each
    // detail because the GSTIN always stands first on the line: with only a phone, the result is
    // the separator, "Phone:" and the number.
    if (!header.address.isEmpty())
        out += kSeparator + label("Address:") + htmlEscape(header.address);
    if (!header.phone.isEmpty())
        out += kSeparator + label("Phone:") + htmlEscape(header.phone);
    if (!header.email.isEmpty())
        out += kSeparator + label("Email:") + htmlEscape(header.email);
    return out;
}

QString headerRow(const Gstr1Sheet &sheet)
{
    QString out;
    for (const QString &h : sheet.headers)
        out += QStringLiteral("<th>") + htmlEscape(h) + QStringLiteral("</th>");
    return out;
}

QString bodyRows(const Gstr1Sheet &sheet)
{
    QString out;
    for (const QStringList &row : sheet.rows) {
        out += QStringLiteral("<tr>");
        // The headers, not the row, set the number of cells. QStringList::value gives an empty
        // string past the end, so with seven headers a row of five texts gets two empty cells, and
        // an eighth text would be left out.
        for (int c = 0; c < sheet.headers.size(); ++c)
            out += QStringLiteral("<td") + cellClass(c) + QLatin1Char('>') + htmlEscape(row.value(c))
                   + QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    return out;
}

// Pieces of raw markup that totals joins without escaping. Each must be a complete opening tag,
// since only the closing tags are added there. The builders fill the fields by position, so
// reordering them would swap the markup without a compile error.
struct TotalsMarkup
{
    QString open;       // the totals table's opening tag
    QString labelCell;  // opening of the label cell
    QString firstValue; // opening of the first value cell
    QString value;      // opening of the other value cells
};

// Lays out four label and value rows from texts the sheet already holds; it doesn't check them
// against the invoice rows. The first value cell has its own opening so that a caller can set the
// column's width once, on the top row.
QString totals(const Gstr1Sheet &sheet, const TotalsMarkup &m)
{
    const auto row = [&m](const char *label, const QString &valueOpen, const QString &text) {
        return QStringLiteral("<tr>") + m.labelCell + QString::fromLatin1(label)
               + QStringLiteral("</td>") + valueOpen + htmlEscape(text)
               + QStringLiteral("</td></tr>");
    };
    return m.open + row("Invoices", m.firstValue, sheet.invoiceCount)
           + row("Total Taxable Value", m.value, sheet.taxableTotal)
           + row("Total GST", m.value, sheet.taxTotal)
           + row("Total Invoice Value", m.value, sheet.invoiceTotal) + QStringLiteral("</table>");
}

QString period(const Gstr1Sheet &sheet)
{
    return htmlEscape(sheet.monthText) + QLatin1Char(' ') + htmlEscape(sheet.yearText);
}

} // namespace

QString gstr1PrintHtml(const Gstr1Sheet &sheet, const CompanyHeader &header)
{
    QString html = QStringLiteral("<html><head><meta charset='utf-8'><style>") + kPrintStyle
                   + QStringLiteral("</style></head><body>");
    html += QStringLiteral("<div class='company'>") + htmlEscape(header.companyName)
            + QStringLiteral("</div>");
    html += QStringLiteral("<div class='companyInfo'><b>GSTIN:</b> ") + htmlEscape(header.gstin)
            + companyDetails(header, false) + QStringLiteral("</div>");
    html += QStringLiteral("<div class='title'>GSTR-1 SALES REPORT</div>");
    html += QStringLiteral("<div class='sub'>") + period(sheet) + QStringLiteral("</div>");
    // The thead matters on long reports: Qt's rich text repeats those rows at the top of each page
    // the table runs on to.
    html += QStringLiteral("<table><thead><tr>") + headerRow(sheet) + QStringLiteral("</tr></thead>")
            + bodyRows(sheet) + QStringLiteral("</table>");
    // The box at the right of the body: the rich-text layout knows no automatic
    // margin, and sets a right-aligned table against the paper's own margin
    // instead of the 2 cm of the printed body.
    html += totals(sheet, {QStringLiteral("<br><table align='right' style='width:45%;margin-left:auto;margin-right:75px;'>"),
                           QStringLiteral("<td class='total'>"),
                           QStringLiteral("<td class='r total'>"),
                           QStringLiteral("<td class='r total'>")});
    html += QStringLiteral("<br><div style='font-size:8pt;color:#667085;'>Generated by Orvi-Q "
                           "\u2022 GSTR-1 Sales Report</div>");
    html += QStringLiteral("</body></html>");
    return html;
}

QString gstr1PdfHtml(const Gstr1Sheet &sheet, const CompanyHeader &header)
{
    QString html = QStringLiteral("<html><head><meta charset='utf-8'><style>") + kPdfStyle
                   + QStringLiteral("</style></head><body>");
    html += QStringLiteral("<div class='company'>") + htmlEscape(header.companyName)
            + QStringLiteral("</div>");
    html += QStringLiteral("<div class='companyInfo'>GSTIN: <b>") + htmlEscape(header.gstin)
            + QStringLiteral("</b>") + companyDetails(header, false) + QStringLiteral("</div>");
    html += QStringLiteral("<div class='title'>GSTR-1 SALES REPORT</div>");
    html += QStringLiteral("<div class='sub'>") + period(sheet) + QStringLiteral("</div>");
    html += QStringLiteral("<table><thead><tr>") + kPdfHeaderRow + QStringLiteral("</tr></thead>")
            + bodyRows(sheet) + QStringLiteral("</table><br>");
    // The 18% on the first value cell sizes the whole value column, and the labels, right-aligned
    // here, take the rest of the full-width table.
    html += totals(sheet, {QStringLiteral("<table>"), QStringLiteral("<td class='r total'>"),
                           QStringLiteral("<td class='r total' width='18%'>"),
                           QStringLiteral("<td class='r total'>")});
    html += QStringLiteral("</body></html>");
    return html;
}

// Builds an HTML page for a spreadsheet to open, not a binary workbook. The company labels are
// bold here, unlike in the other two forms.
QString gstr1ExcelHtml(const Gstr1Sheet &sheet, const CompanyHeader &header)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset='UTF-8'><style>")
                   + kExcelStyle + QStringLiteral("</style></head><body>");
    html += QStringLiteral("<h2>") + htmlEscape(header.companyName) + QStringLiteral("</h2>");
    html += QStringLiteral("<div class='companyInfo'><b>GSTIN:</b> ") + htmlEscape(header.gstin)
            + companyDetails(header, true) + QStringLiteral("</div>");
    html += QStringLiteral("<h1>GSTR-1 SALES REPORT</h1>");
    html += QStringLiteral("<h3>") + period(sheet) + QStringLiteral("</h3>");
    html += QStringLiteral("<table><tr>") + headerRow(sheet) + QStringLiteral("</tr>")
            + bodyRows(sheet) + QStringLiteral("</table><br>");
    // The value tags are left open so that kSheetNumber can go in as an attribute before the
    // bracket closes them. The invoice count gets it as well as the three amounts.
    html += totals(sheet, {QStringLiteral("<table style='width:45%;margin-left:auto;'>"),
                           QStringLiteral("<td class='b'>"),
                           QStringLiteral("<td class='r b'") + kSheetNumber + QLatin1Char('>'),
                           QStringLiteral("<td class='r b'") + kSheetNumber + QLatin1Char('>')});
    html += QStringLiteral("</body></html>");
    return html;
}

// The month is padded to two digits, so year "2024" and month 3 end in "_2024_03" and a year's
// files sort in month order. No extension is added, and the year text goes in as it comes, so it
// must suit a file name.
QString gstr1FileBase(const QString &yearText, int month)
{
    return QStringLiteral("OrviQ_GSTR1_%1_%2").arg(yearText).arg(month, 2, 10, QLatin1Char('0'));
}

// The job carries the HTML exactly as given, so the caller chooses which builder's page is
// printed. The four margins of 10 are millimetres only through the unit set beside them; change
// the two together.
Printing::Job gstr1Job(const QString &html, const QString &dialogTitle)
{
    Printing::Job job;
    job.html = html;
    job.dialogTitle = dialogTitle;
    job.setPaper = false;
    job.orientation = QPageLayout::Landscape;
    job.margins = QMarginsF(10, 10, 10, 10);
    job.unit = QPageLayout::Millimeter;
    job.documentMargin = 12;
    job.setUpAfterDialog = true;
    // One long table: its grid is drawn by the print.
    job.drawTableGrid = true;
    return job;
}
