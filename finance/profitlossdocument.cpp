/*
 * Turns a company record and the texts shown on the page into the HTML of the profit and loss
 * statement and the job that prints it. profitLossCompanyCard words the record for the card; the
 * card's texts come back in a ProfitLossSheet, from which profitLossCompany fills what the record
 * lacks. profitLossHtml lays out the sheet with that company, and profitLossJob wraps the finished
 * HTML. Amounts stay text throughout, so nothing here adds, rounds or checks a figure, and the
 * functions share only constants.
 */
#include "profitlossdocument.h"

#include "documents/htmlescape.h"
#include "documents/sheetcells.h"

#include <QStringList>

namespace {

// Marks a missing value on the card. orDash() writes it and shown() recognises it, so both must
// use this constant; otherwise a card without a phone number would print as a contact line holding
// just the dash.
const QString kDash = QStringLiteral("\u2014");

// The class names here are the ones profitLossHtml and summaryCell write, so rename them in both
// places. Keep the text plain ASCII: QLatin1String reads each byte as one character, which would
// garble a UTF-8 symbol.
const auto kStyle = QLatin1String(
    "@page{size:A4 portrait;margin:0;}"
    "body{font-family:'Segoe UI',Arial,sans-serif;font-size:10.5pt;color:#182230;margin:0;}"
    ".page{padding:0;}"
    ".header{border:1px solid #cfd7e3;padding:10px 14px;margin-bottom:10px;}"
    ".company{font-size:19pt;font-weight:bold;color:#14213d;}"
    ".meta{font-size:9pt;color:#526173;margin-top:3px;}"
    ".address{font-size:9pt;color:#526173;margin-top:3px;}"
    ".contact{font-size:8.5pt;color:#344054;margin-top:4px;}"
    ".titleBox{border:1px solid #cfd7e3;text-align:center;padding:8px;margin-bottom:10px;}"
    ".title{font-size:16pt;font-weight:bold;color:#172033;}"
    ".subtitle{font-size:8.5pt;color:#667085;margin-top:2px;}"
    "table.summary{width:100%;table-layout:fixed;border-collapse:collapse;margin-bottom:12px;}"
    "table.summary td{border:1px solid #d7dee9;padding:6px 8px;}"
    ".summaryLabel{font-size:7.5pt;font-weight:bold;text-transform:uppercase;color:#667085;}"
    ".summaryValue{font-size:10.5pt;font-weight:bold;color:#172033;}"
    ".sectionTitle{font-size:10.5pt;font-weight:bold;background:#eef3f8;padding:6px 8px;}"
    "table.statement{width:100%;table-layout:fixed;border-collapse:collapse;}"
    "table.statement th{background:#f4f6f9;border:1px solid #d7dee9;padding:6px 8px;}"
    "table.statement td{border:1px solid #d7dee9;padding:6px 8px;}"
    "table.statement td:first-child{width:72%;}"
    ".amount{text-align:right;white-space:nowrap;width:28%;}"
    "tr.headerRow td{background:#fafbfc;font-weight:bold;color:#1e3a8a;}"
    "tr.totalRow td{background:#eef5ff;font-weight:bold;color:#173b78;}"
    "tr.lossRow td{background:#fff1f2;font-weight:bold;color:#b42318;}"
    "tr.blankRow td{height:7px;border-top:none;border-bottom:none;}"
    ".status{font-weight:bold;}"
    ".footer{font-size:8pt;color:#667085;border-top:1px solid #d7dee9;margin-top:14px;padding-top:6px;}"
    "table.signature{width:100%;margin-top:34px;font-size:8.5pt;color:#475467;}"
    "table.signature td{width:50%;padding-top:24px;}");

// The value is escaped but the caption goes in as it is, so a caption must already be valid HTML,
// with & written as an entity.
QString summaryCell(const char *caption, const QString &value, bool status = false)
{
    return QStringLiteral("<td><div class='summaryLabel'>") + QString::fromUtf8(caption)
           + QStringLiteral("</div><div class='")
           + (status ? QStringLiteral("summaryValue status") : QStringLiteral("summaryValue"))
           + QStringLiteral("'>") + htmlEscape(value) + QStringLiteral("</div></td>");
}

// A card value that says nothing.
bool shown(const QString &value)
{
    return !value.isEmpty() && value != kDash;
}

} // namespace

ProfitLossCompanyCard profitLossCompanyCard(const CompanyDetails &details)
{
    ProfitLossCompanyCard card;
    // Each unreadable status returns early with the default name, an empty address and valuesSet
    // false. There is no default branch: a status added to the enum without a case here would be
    // handled as a loaded record.
    switch (details.status) {
    case CompanyDetails::Status::NoDatabase:
        card.meta = QStringLiteral("Database is not available.");
        return card;
    case CompanyDetails::Status::NoTable:
        card.meta = QStringLiteral("Profile not configured.");
        return card;
    case CompanyDetails::Status::NotFound:
        card.meta = QStringLiteral("Profile details not found.");
        return card;
    case CompanyDetails::Status::Loaded:
        break;
    }
    card.name = details.companyName.isEmpty() ? QStringLiteral("Orvi-Q Business") : details.companyName;
    QStringList items;
    if (!details.ownerName.isEmpty())
        items << QStringLiteral("Owner: ") + details.ownerName;
    if (!details.businessType.isEmpty())
        items << QStringLiteral("Business: ") + details.businessType;
    if (!details.taxSystem.isEmpty())
        items << QStringLiteral("Tax: ") + details.taxSystem;
    if (!details.gstin.isEmpty())
        items << QStringLiteral("GSTIN: ") + details.gstin;
    card.meta = items.isEmpty() ? QStringLiteral("Company profile")
                                : items.join(QStringLiteral("  \u2022  "));
    // The address is copied first because replace() changes the string it is called on and the
    // record is const. Line breaks become commas to keep the card to one line: "12 High Street",
    // break, "Pune" gives "Address: 12 High Street, Pune".
    card.address = details.address.isEmpty()
                       ? QStringLiteral("Address: ") + kDash
                       : QStringLiteral("Address: ")
                             + QString(details.address).replace(QLatin1Char('\n'), QStringLiteral(", "));
    // Tells the page that the four values below are meant to be shown, even where they are only a
    // dash.
    card.valuesSet = true;
    const auto orDash = [](const QString &v) { return v.isEmpty() ? kDash : v; };
    card.phone = orDash(details.phone);
    card.email = orDash(details.email);
    card.gstin = orDash(details.gstin);
    card.business = orDash(details.businessType);
    return card;
}

ProfitLossCompany profitLossCompany(const CompanyDetails &details, const ProfitLossSheet &sheet)
{
    ProfitLossCompany c;
    // When the record is not loaded every field stays empty, so all but the tax system then come
    // from the card.
    if (details.loaded()) {
        c.name = details.companyName;
        c.owner = details.ownerName;
        c.gstin = details.gstin;
        c.phone = details.phone;
        c.email = details.email;
        c.address = details.address;
        c.business = details.businessType;
        c.taxSystem = details.taxSystem;
    }
    // A value already set wins, even if it holds only spaces, since just the card's text is
    // trimmed. A dash can come through here from the card; profitLossHtml drops it later for the
    // business, GSTIN, phone and email.
    const auto fill = [](QString &value, const QString &card) {
        if (value.isEmpty())
            value = card.trimmed();
    };
    fill(c.name, sheet.cardName);
    fill(c.address, sheet.cardAddress);
    fill(c.phone, sheet.cardPhone);
    fill(c.email, sheet.cardEmail);
    fill(c.gstin, sheet.cardGstin);
    fill(c.business, sheet.cardBusiness);
    fill(c.owner, sheet.cardMeta);
    // Has to follow the fills, because the card's name takes precedence over this last resort.
    if (c.name.isEmpty())
        c.name = QStringLiteral("Company Profile");
    return c;
}

// Builds the document from top to bottom in one string: header, title, summary, details,
// signature, footer. The tags are opened and closed in separate pieces, so moving or removing a
// block means checking that its div or table still closes.
QString profitLossHtml(const ProfitLossSheet &sheet, const ProfitLossCompany &company,
                       const QDateTime &stamp)
{
    QString html = QStringLiteral("<html><head><meta charset='utf-8'><style>") + kStyle
                   + QStringLiteral("</style></head><body><div class='page'>");

    html += QStringLiteral("<div class='header'><div class='company'>") + htmlEscape(company.name)
            + QStringLiteral("</div>");
    // The parts are escaped one by one before joining, because the separator contains &nbsp;
    // entities that escaping the joined line would turn into visible text.
    QStringList meta;
    if (!company.owner.isEmpty())
        meta << QStringLiteral("Owner: ") + htmlEscape(company.owner);
    if (shown(company.business))
        meta << QStringLiteral("Business: ") + htmlEscape(company.business);
    if (!company.taxSystem.isEmpty())
        meta << QStringLiteral("Tax: ") + htmlEscape(company.taxSystem);
    if (shown(company.gstin))
        meta << QStringLiteral("GSTIN: ") + htmlEscape(company.gstin);
    if (!meta.isEmpty())
        html += QStringLiteral("<div class='meta'>") + meta.join(QStringLiteral(" &nbsp; \u2022 &nbsp; "))
                + QStringLiteral("</div>");
    if (!company.address.isEmpty())
        html += QStringLiteral("<div class='address'>") + htmlEscape(company.address)
                + QStringLiteral("</div>");
    QStringList contact;
    if (shown(company.phone))
        contact << QStringLiteral("Phone: ") + htmlEscape(company.phone);
    if (shown(company.email))
        contact << QStringLiteral("Email: ") + htmlEscape(company.email);
    if (shown(company.gstin))
        contact << QStringLiteral("GSTIN: ") + htmlEscape(company.gstin);
    if (!contact.isEmpty())
        html += QStringLiteral("<div class='contact'>")
                + contact.join(QStringLiteral(" &nbsp; | &nbsp; ")) + QStringLiteral("</div>");
    html += QStringLiteral("</div>");

    html += QStringLiteral("<div class='titleBox'><div class='title'>PROFIT &amp; LOSS STATEMENT</div>"
                           "<div class='subtitle'>")
            + htmlEscape(sheet.period.trimmed()) + QStringLiteral("</div></div>");

    // Two rows of four cells. The table has a fixed layout with equal cells, so a ninth figure
    // would need a whole new row to keep the grid even.
    html += QStringLiteral("<table class='summary' width='100%'><tr>") + summaryCell("Sales Revenue", sheet.sales)
            + summaryCell("Purchase / COGS", sheet.purchases) + summaryCell("Closing Stock", sheet.stock)
            + summaryCell("Indirect Expenses", sheet.expenses) + QStringLiteral("</tr><tr>")
            + summaryCell("Trading Base", sheet.trading) + summaryCell("Gross Result", sheet.gross)
            + summaryCell("Net Result", sheet.net) + summaryCell("Status", sheet.status, true)
            + QStringLiteral("</tr></table>");

    html += QStringLiteral("<div class='sectionTitle'>Profit &amp; Loss Details</div>"
                           "<table class='statement' width='100%'><thead><tr>"
                           "<th style='text-align:left;' width='72%'>Particulars</th>"
                           "<th style='text-align:right;' width='28%'>Amount (\u20B9)</th></tr></thead><tbody>");
    for (const auto &row : sheet.rows) {
        const QString label = row.first.trimmed();
        // A row without a label is a spacer: it becomes one thin cell across both columns, and an
        // amount given with it is not printed.
        if (label.isEmpty()) {
            html += QStringLiteral("<tr class='blankRow'><td colspan='2'></td></tr>");
            continue;
        }
        // The row's look is chosen from its wording alone. "Net Loss" matches "NET LOSS" and gets
        // the loss colours, "Net Profit" the total colours, and an unknown label a plain row.
        // Rewording a label on the page therefore loses its highlight unless the text here changes
        // too. The comparison uses the unescaped label, since "PROFIT & LOSS ACCOUNT" would not
        // match once its & is an entity.
        const QString upper = label.toUpper();
        if (upper == QLatin1String("TRADING ACCOUNT (GST)") || upper == QLatin1String("PROFIT & LOSS ACCOUNT"))
            html += QStringLiteral("<tr class='headerRow'>");
        else if (upper == QLatin1String("GROSS LOSS") || upper == QLatin1String("NET LOSS"))
            html += QStringLiteral("<tr class='lossRow'>");
        else if (upper == QLatin1String("GROSS PROFIT") || upper == QLatin1String("NET PROFIT"))
            html += QStringLiteral("<tr class='totalRow'>");
        else
            html += QStringLiteral("<tr>");
        // kSheetNumber is placed inside the opening td tag, before its closing bracket, so it must
        // remain attribute text.
        html += QStringLiteral("<td>") + htmlEscape(label) + QStringLiteral("</td><td class='amount'")
                + kSheetNumber + QLatin1Char('>') + htmlEscape(row.second.trimmed())
                + QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</tbody></table>");

    // With AP in the format, hh counts in twelve hours: 15:05 prints as 03:05 with the afternoon
    // mark.
    html += QStringLiteral("<table class='signature' width='100%'><tr><td>Prepared / Generated<br><b>")
            + htmlEscape(stamp.toString(QStringLiteral("dd/MM/yyyy hh:mm AP")))
            + QStringLiteral("</b></td><td style='text-align:right;'>For <b>") + htmlEscape(company.name)
            + QStringLiteral("</b><br><br>Authorized Signatory</td></tr></table>");
    // The last piece closes two divs, the footer and the page div opened right after the body tag.
    html += QStringLiteral("<div class='footer'>") + htmlEscape(sheet.hint)
            + QStringLiteral(" &nbsp; | &nbsp; This statement is generated from the current database records."
                             "</div></div></body></html>");
    return html;
}

Printing::Job profitLossJob(const QString &html)
{
    Printing::Job job;
    job.html = html;
    job.dialogTitle = QStringLiteral("Print Profit & Loss Statement");
    job.orientation = QPageLayout::Portrait;
    // The margins carry no unit of their own; job.unit gives it. Ten points are about 3.5 mm, so
    // changing the unit to millimetres alone would nearly triple the margins.
    job.margins = QMarginsF(10, 10, 10, 10);
    job.unit = QPageLayout::Point;
    job.documentMargin = 0;
    job.pageSizeFromPaintRect = true;
    return job;
}
