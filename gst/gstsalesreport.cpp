/*
 * Shows the GST sales register for a date range and a customer, and prints or exports it. The
 * first show fills the customer list and fetches once; after that the refresh button or a change
 * of customer fetches again. A fetch clears the page, loads the register and writes the rows and
 * totals into the table and the cards. Printing and exporting do not query the register: sheet()
 * reads the texts back from those widgets, so what a cell holds is also what the documents get. An
 * empty table is refused before any document is built.
 */
#include "gstsalesreport.h"

#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/pickerwidth.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "core/tabletexts.h"
#include "documents/companyheader.h"
#include "documents/reportoutput.h"
#include "gst/gstsalesdocument.h"
#include "gst/gstsalesregister.h"
#include "gst/registerfilter.h"
#include "gst/salesregistercommon.h"
#include "masters/partyrecords.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // Rules are matched by object name, so a name here must be the very one given to the widget in
    // buildUi or by the shared builders. A mismatch raises no error; the widget just stays without
    // its look.
    return PageStyle()
        .rule(QStringLiteral("QWidget#GstSalesReport"),
              QStringLiteral("background: #f4f7fb; color: #172033; font-family: \"Segoe UI\";"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("summaryCard"),
                QStringLiteral("tableCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e2e8f0"), 14})
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 800, QStringLiteral("#14213d")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("sectionSubtitle"), QStringLiteral("tableSubtitle")},
                TextLook{0, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background: #eef4ff; color: #1d4ed8; font-weight: 700; border-radius: 10px; "
                             "padding: 6px 12px;"))
        .labels({QStringLiteral("sectionTitle"), QStringLiteral("tableTitle")}, TextLook{15, 700, QString()})
        .labels({QStringLiteral("exportTitle")}, TextLook{0, 700, QStringLiteral("#334155")})
        .labels({QStringLiteral("fieldLabel"), QStringLiteral("metricCaption")},
                TextLook{11, 700, QStringLiteral("#64748b")})
        .cards({QStringLiteral("metricCardInvoices"), QStringLiteral("metricCardTaxable"),
                QStringLiteral("metricCardCGST"), QStringLiteral("metricCardSGST"), QStringLiteral("metricCardIGST"),
                QStringLiteral("metricCardGrand")},
               CardLook{QStringLiteral("#f8fafc"), QStringLiteral("#e2e8f0"), 10})
        .labels({QStringLiteral("lblInvoiceCount"), QStringLiteral("txtGrossGrand")},
                TextLook{19, 700, QStringLiteral("#2563eb")})
        .labels({QStringLiteral("txtTotalSub")}, TextLook{19, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("txtTotalCGST"), QStringLiteral("txtTotalIGST")},
                TextLook{19, 700, QStringLiteral("#c2410c")})
        .labels({QStringLiteral("txtTotalSGST")}, TextLook{19, 700, QStringLiteral("#047857")})
        // No border rule: the button keeps the style's own frame, as it always had.
        .rule(QStringLiteral("QPushButton#btnFetchReport"),
              QStringLiteral("background: #2563eb; color: #ffffff; font-weight: bold; border-radius: 9px; "
                             "padding: 8px 16px;"))
        .rule(QStringLiteral("QPushButton#btnFetchReport:hover"), QStringLiteral("background: #1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnPrint, QPushButton#btnPdf, QPushButton#btnExcel"),
              QStringLiteral("font-weight: 700; border-radius: 8px; padding: 7px 14px; border: 1px solid #cbd5e1; "
                             "background: #ffffff;"))
        .sheet();
}

// The order is shared: the fetch fills columns 0 to 7 by number, sheet() copies them in that
// order, and the documents treat column 3 onwards as amounts. A column moved here has to move in
// all of them.
const QStringList kHeaders{QStringLiteral("Invoice No"),
                           QStringLiteral("Date"),
                           QStringLiteral("Customer Name"),
                           QStringLiteral("Taxable Amt (\u20B9)"),
                           QStringLiteral("CGST (\u20B9)"),
                           QStringLiteral("SGST (\u20B9)"),
                           QStringLiteral("IGST (\u20B9)"),
                           QStringLiteral("Grand Total (\u20B9)")};

// Serves both as the list entry with id -1 and as the text sheet() falls back on when nothing is
// selected.
const QString kAllCustomers = QStringLiteral("All Customers");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

// The order of the build calls matters. setupTable needs the table made by buildUi, and
// buildExportActionBar searches for the content widget and layout that buildUi has put in place.
GstSalesReport::GstSalesReport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GstSalesReport"));
    setWindowTitle(QStringLiteral("GST Sales Report"));
    resize(1280, 820);
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();
    buildExportActionBar();

    // The default range runs from the first of the month to today, so on 17 May it is 1 May to 17
    // May. The date is read once, so both ends belong to the same month even when midnight passes
    // in between.
    const QDate today = Clock::today();
    m_filter.dateFrom->setDate(QDate(today.year(), today.month(), 1));
    m_filter.dateTo->setDate(today);

    connect(m_filter.refresh, &QPushButton::clicked, this,
            &GstSalesReport::on_btnFetchReport_clicked);
    // Until the first load is done a change of customer is ignored, so the start of the page
    // fetches once, from showEvent. The two dates get no such connection here: a new range is
    // fetched with the button.
    connect(m_filter.customer, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        if (initialLoadDone)
            on_btnFetchReport_clicked();
    });
}

GstSalesReport::~GstSalesReport() = default;

// Adds the header, the filter card, the summary and the table card to the scroll page in that
// order. The widgets that later calls need are kept in members; the export bar is put in
// afterwards by buildExportActionBar.
void GstSalesReport::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("reportScrollArea"),
                                      QMargins(24, 24, 24, 30), 16);
    QWidget *content = page.content;

    addSalesRegisterHeader(content, page.layout, QStringLiteral("GST Sales Report"),
                           QStringLiteral("Review GST invoices, taxable value, tax split and total sales revenue"),
                           QStringLiteral("GST \u2022 SALES REGISTER"));

    // The button has the same height of 42 as the fields, so the two stand level; change both
    // values together.
    RegisterFilterLook look;
    look.captionNames = QStringList{QStringLiteral("fromLabel"), QStringLiteral("toLabel"),
                                    QStringLiteral("customerLabel"), QStringLiteral("filterInfoLabel")};
    look.summaryText = QStringLiteral("Current period");
    look.fieldHeight = 42;
    look.refreshSize = QSize(170, 42);
    m_filter = addSalesRegisterFilterCard(
        content, page.layout,
        QStringLiteral("Select a date range and optionally filter the GST sales register by customer."), look);

    QHBoxLayout *cards = nullptr;
    QFrame *summary = buildSummaryStrip(content, &cards);
    // The figure labels are made before their cards and kept in members, because the fetch writes
    // them and sheet() reads their texts back. They start with the same zeros that
    // resetSummaryCards sets.
    m_lblInvoiceCount = namedLabel(QStringLiteral("lblInvoiceCount"), QStringLiteral("0"), summary);
    m_txtTotalSub = namedLabel(QStringLiteral("txtTotalSub"), formatRupees(0), summary);
    m_txtTotalCGST = namedLabel(QStringLiteral("txtTotalCGST"), formatRupees(0), summary);
    m_txtTotalSGST = namedLabel(QStringLiteral("txtTotalSGST"), formatRupees(0), summary);
    m_txtTotalIGST = namedLabel(QStringLiteral("txtTotalIGST"), formatRupees(0), summary);
    m_txtGrossGrand = namedLabel(QStringLiteral("txtGrossGrand"), formatRupees(0), summary);
    // Six figures in crores do not fit one row of a laptop screen: two rows
    // of three.
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    // The grid is created without a parent; adding it to the strip's layout hands over its
    // ownership.
    cards->addLayout(grid);
    const QList<QFrame *> metricCards{
        registerMetricCard(QStringLiteral("metricCardInvoices"), QStringLiteral("invoiceCountCaption"),
                           QStringLiteral("GST Invoices"), m_lblInvoiceCount, summary),
        registerMetricCard(QStringLiteral("metricCardTaxable"), QStringLiteral("subTotalCaption"),
                           QStringLiteral("Taxable Value"), m_txtTotalSub, summary),
        registerMetricCard(QStringLiteral("metricCardCGST"), QStringLiteral("cgstCaption"), QStringLiteral("CGST"),
                           m_txtTotalCGST, summary),
        registerMetricCard(QStringLiteral("metricCardSGST"), QStringLiteral("sgstCaption"), QStringLiteral("SGST"),
                           m_txtTotalSGST, summary),
        registerMetricCard(QStringLiteral("metricCardIGST"), QStringLiteral("igstCaption"), QStringLiteral("IGST"),
                           m_txtTotalIGST, summary),
        registerMetricCard(QStringLiteral("metricCardGrand"), QStringLiteral("grandCaption"),
                           QStringLiteral("Gross Grand Total"), m_txtGrossGrand, summary),
    };
    // The place follows from the position in the list: IGST has index 4, so it goes to row 4 / 3 =
    // 1 and column 4 % 3 = 1, the middle of the second row. A seventh card would open a third row.
    for (int i = 0; i < metricCards.size(); ++i)
        grid->addWidget(metricCards[i], i / 3, i % 3);
    page.layout->addWidget(summary);

    SectionCardSpec tableSpec;
    tableSpec.title = QStringLiteral("GST Sales Register");
    tableSpec.subtitle = QStringLiteral("Only GST invoices beginning with INV- are included. Non-GST MEMO/NINV "
                                        "records are excluded.");
    tableSpec.titleName = QStringLiteral("tableTitle");
    tableSpec.subtitleName = QStringLiteral("tableSubtitle");
    const SalesRegisterTableCard registerCard = buildSalesRegisterTableCard(content, tableSpec);
    // Kept because the fetch replaces this text according to whether invoices were found.
    m_tableSubtitle = registerCard.subtitle;
    m_tableReport = registerCard.table;
    m_tableReport->setMinimumHeight(380);
    page.layout->addWidget(registerCard.card);
}

// The 2 is the index of Customer Name in kHeaders and has to follow that column if it moves. The
// headers also settle how many columns sheet() copies.
void GstSalesReport::setupTable()
{
    setupRegisterTable(m_tableReport, kHeaders, {2});
}

// Reaches the page layout by object name and not through a member, so it depends on the names
// "scrollContent" and "contentLayout" as well as on buildUi having run.
void GstSalesReport::buildExportActionBar()
{
    QWidget *content = findChild<QWidget *>(QStringLiteral("scrollContent"));
    auto *contentLayout = content ? content->findChild<QVBoxLayout *>(QStringLiteral("contentLayout"))
                                  : nullptr;
    // If either name is not found the page simply has no export bar, and no message is shown.
    if (!contentLayout)
        return;
    QFrame *bar = new QFrame(content);
    bar->setObjectName(QStringLiteral("exportActionBar"));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const ReportActionButtons actions = addReportActionButtons(bar, row, QStringLiteral("exportTitle"));
    actions.print->setToolTip(QStringLiteral("Print the GST Sales Report"));
    actions.pdf->setToolTip(QStringLiteral("Export the GST Sales Report as PDF"));
    actions.excel->setToolTip(QStringLiteral("Export the GST Sales Report to Excel"));
    connect(actions.print, &QPushButton::clicked, this, &GstSalesReport::printReport);
    connect(actions.pdf, &QPushButton::clicked, this, &GstSalesReport::exportPdf);
    connect(actions.excel, &QPushButton::clicked, this, &GstSalesReport::exportExcel);
    // Index 1 makes the bar the second item of the page, above the filter card, although it is
    // created last.
    contentLayout->insertWidget(1, bar);
}

// The work is done on the first show only; a page shown again keeps its rows and its customer
// list. The list is filled before its width is handled and before the fetch reads the selection.
// The flag is set last, so the customer connection stays quiet during the load. It is set after a
// failed load too, so the next show does not repeat the messages.
void GstSalesReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!initialLoadDone) {
        loadCustomerFilter();
        m_filter.customerWidth->firstShown();
        on_btnFetchReport_clicked();
        initialLoadDone = true;
    }
}

void GstSalesReport::loadCustomerFilter()
{
    // A refill never starts a fetch.
    const QSignalBlocker blocker(m_filter.customer);
    // The entry for all customers goes in before any check, so each early return below still
    // leaves a filter that can be used.
    m_filter.customer->clear();
    m_filter.customer->addItem(kAllCustomers, -1);
    // Returns without a message, since the fetch that follows in showEvent reports a missing
    // database itself.
    if (!databaseAvailable() || !tableExists(appDatabase(), QStringLiteral("customers")))
        return;
    QList<PartyChoice> customers;
    QString error;
    if (!listCustomerChoices(&customers, &error, ChoiceOrder::ByNameIgnoringCase)) {
        Prompts::warning(this, QStringLiteral("Customer Filter"),
                         QStringLiteral("Customers load nahi ho sake.\n\n") + error);
        return;
    }
    fillCustomerFilter(m_filter.customer, customers);
    // The blocker lives until the end of the function, so this selection does not start a fetch
    // either.
    m_filter.customer->setCurrentIndex(0);
}

// Called before the register is read, so a fetch that fails leaves zeros and not the figures of
// the fetch before.
void GstSalesReport::resetSummaryCards()
{
    m_lblInvoiceCount->setText(QStringLiteral("0"));
    for (QLabel *label : {m_txtTotalSub, m_txtTotalCGST, m_txtTotalSGST, m_txtTotalIGST, m_txtGrossGrand})
        label->setText(formatRupees(0));
}

// Gives -1 when nothing is selected, when the entry carries no number, and for the entry of all
// customers, whose own data is -1. gstSalesRegisterOptions takes a negative id as every customer,
// so these cases all load the full register.
int GstSalesReport::selectedCustomerId() const
{
    if (m_filter.customer->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int id = m_filter.customer->currentData().toInt(&ok);
    return ok ? id : -1;
}

// Runs in a fixed order: check the dates, clear the page, load, fill the table, then set the cards
// and the texts. A date error returns before the clearing and leaves the earlier result in place,
// while a failed load returns after it and leaves an empty table.
void GstSalesReport::on_btnFetchReport_clicked()
{
    const QDate from = m_filter.dateFrom->date();
    const QDate to = m_filter.dateTo->date();
    if (!from.isValid() || !to.isValid()) {
        Prompts::warning(this, QStringLiteral("Invalid Date"),
                         QStringLiteral("Please select valid From and To dates."));
        return;
    }
    // Equal dates pass and give the register of that single day.
    if (to < from) {
        Prompts::warning(this, QStringLiteral("Invalid Date Range"),
                         QStringLiteral("From Date, To Date se pehle honi chahiye."));
        return;
    }

    // With sorting on, setItem could move a row while it is being filled, and the remaining cells
    // for index r would land in another row. It is not switched on again here, so the rows stay
    // newest first as loaded.
    m_tableReport->setSortingEnabled(false);
    m_tableReport->setRowCount(0);
    resetSummaryCards();

    // Read once, so the query and the summary text below speak of the same customer.
    const int customerId = selectedCustomerId();
    const GstComputation result = loadGstSalesRegister(from, to, customerId);
    // Each failure shows its message and returns with no rows and zero cards, so print and export
    // then refuse too. There is no default branch: a new failure value needs its own case, or it
    // would go on to the filling below.
    switch (result.failure) {
    case GstComputation::Failure::None:
        break;
    case GstComputation::Failure::NoDatabase:
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Orvi-Q database connection not available."));
        return;
    case GstComputation::Failure::NoSalesTable:
        Prompts::critical(this, QStringLiteral("Database Error"), QStringLiteral("sales_ledgers not found."));
        return;
    case GstComputation::Failure::MissingColumns:
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("sales_ledgers mein required columns available nahi hain."));
        return;
    case GstComputation::Failure::PrepareFailed:
        Prompts::critical(this, QStringLiteral("GST Sales Report"),
                          QStringLiteral("Report query prepare nahi hua.\n\n") + result.driverError);
        return;
    case GstComputation::Failure::FetchFailed:
        Prompts::critical(this, QStringLiteral("GST Sales Report"),
                          QStringLiteral("GST Sales Report fetch nahi ho saka.\n\n") + result.driverError);
        return;
    }

    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The register splits the tax into CGST and SGST halves only, so the IGST column and its card
    // are written as a fixed zero and not taken from the row.
    const QString zero = amountText(0);
    // Holds back repainting while the cells are set, and must be switched on again after the loop
    // or the table would stay frozen. The row count comes first because setItem needs the row to
    // exist.
    m_tableReport->setUpdatesEnabled(false);
    m_tableReport->setRowCount(int(result.rows.size()));
    int r = 0;
    for (const GstSaleRow &row : result.rows) {
        const QString customer = row.partyName.isEmpty() ? QStringLiteral("Cash Customer") : row.partyName;
        m_tableReport->setItem(r, 0, textCell(row.documentNo, centred));
        m_tableReport->setItem(r, 1, textCell(row.date.trimmed(), centred));
        m_tableReport->setItem(r, 2, new QTableWidgetItem(customer));
        // The amount cells take amountText and not the formatRupees used on the cards, because
        // gstSalesColumnSums reads them back as numbers and counts a text that is not a number as
        // 0.
        m_tableReport->setItem(r, 3, textCell(amountText(row.taxable), right));
        m_tableReport->setItem(r, 4, textCell(amountText(row.cgst), right));
        m_tableReport->setItem(r, 5, textCell(amountText(row.sgst), right));
        m_tableReport->setItem(r, 6, textCell(zero, right));
        m_tableReport->setItem(r, 7, textCell(amountText(row.bill), right));
        ++r;
    }
    m_tableReport->setUpdatesEnabled(true);

    // The cards take the totals of the computation, whereas the TOTAL row of the documents is
    // added up from the cell texts.
    const GstTotals &t = result.totals;
    m_lblInvoiceCount->setText(QString::number(t.count));
    m_txtTotalSub->setText(formatRupees(t.taxable));
    m_txtTotalCGST->setText(formatRupees(t.cgst));
    m_txtTotalSGST->setText(formatRupees(t.sgst));
    m_txtTotalIGST->setText(formatRupees(0));
    m_txtGrossGrand->setText(formatRupees(t.bill));

    m_filter.summary->setText(registerFilterSummary(from, to, t.count, QStringLiteral("invoice(s)"),
                                                      m_filter.customer, customerId));
    m_tableSubtitle->setText(t.count > 0
                                 ? QStringLiteral("GST invoices from sales_ledgers. Saved transaction-time "
                                                  "taxable value and GST are used when available.")
                                 : QStringLiteral("No GST invoices found for the selected period."));
}

// Collects what the document builders need from the widgets, so it has to run after a fetch has
// filled them. The card texts go over with their rupee formatting, the cells as plain amounts.
GstSalesSheet GstSalesReport::sheet() const
{
    GstSalesSheet s;
    for (int r = 0; r < m_tableReport->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_tableReport->columnCount(); ++c) {
            const QTableWidgetItem *item = m_tableReport->item(r, c);
            // A cell without an item becomes an empty text and is not skipped; skipping it would
            // shift the later amounts into the wrong columns.
            cells << (item ? item->text() : QString());
        }
        s.rows.append(cells);
    }
    s.invoiceCount = m_lblInvoiceCount->text();
    s.taxable = m_txtTotalSub->text();
    s.cgst = m_txtTotalCGST->text();
    s.sgst = m_txtTotalSGST->text();
    s.igst = m_txtTotalIGST->text();
    s.grandTotal = m_txtGrossGrand->text();
    s.fromText = m_filter.dateFrom->date().toString(kDateFormat);
    s.toText = m_filter.dateTo->date().toString(kDateFormat);
    s.customerText = m_filter.customer->currentIndex() < 0 ? kAllCustomers
                                                         : m_filter.customer->currentText().trimmed();
    return s;
}

void GstSalesReport::printReport()
{
    // The row count decides, so a period without invoices and a failed fetch are both stopped
    // here.
    if (m_tableReport->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Print Report"),
                         QStringLiteral("There is no GST Sales data to print."));
        return;
    }
    // The whole document is built before the print call, with the company details loaded anew each
    // time. The call below needs its leading :: because this method has the same name and would
    // hide the free function.
    const QString html = gstSalesReportHtml(sheet(), loadCompanyDetails(), Clock::now());
    ::printReport(this, gstSalesJob(html, QStringLiteral("Print GST Sales Report")));
}

void GstSalesReport::exportPdf()
{
    if (m_tableReport->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Export PDF"),
                         QStringLiteral("There is no GST Sales data to export."));
        return;
    }
    const FileOutput output = registerPdfOutput(QStringLiteral("Export GST Sales Report"),
                                                QStringLiteral("GST_Sales_Report.pdf"), SuffixRule::Append,
                                                QStringLiteral("GST Sales Report exported successfully."));
    // The same HTML builder and job as for printing, so the PDF carries the same content; only the
    // dialog title is left empty.
    const QString html = gstSalesReportHtml(sheet(), loadCompanyDetails(), Clock::now());
    ::exportPdf(this, gstSalesJob(html, QString()), output);
}

void GstSalesReport::exportExcel()
{
    if (m_tableReport->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Excel Export"),
                         QStringLiteral("There is no GST Sales data to export."));
        return;
    }
    // The .xls form has a builder of its own that takes no time, as it carries no footer. The %1
    // in the last text is left unfilled here and must be kept when the wording changes.
    const FileOutput output = registerExcelOutput(
        QStringLiteral("Export GST Sales Report"), QStringLiteral("GST_Sales_Report.xls"), SuffixRule::Append,
        QStringLiteral("GST Sales Report exported successfully as Excel-compatible .xls."),
        QStringLiteral("Excel file create nahi ho saka.\n\n%1"));
    ::exportExcel(this, gstSalesExcelHtml(sheet(), loadCompanyDetails()), output);
}
