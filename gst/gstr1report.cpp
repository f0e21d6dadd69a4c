/*
 * Builds the page for one month's sales register and sends what it shows to print, PDF or an .xls
 * file. The constructor makes the widgets, fills the period boxes and connects the buttons; the
 * first show event then runs the same slot as the Generate button. That slot reads the boxes, has
 * the sales computed, and writes the results into the table, the four cards and the status label.
 * From there the widgets are the shared state: the outputs copy their texts into a sheet value and
 * pass it with a freshly loaded company header to the document builders. An output therefore needs
 * a filled table first, and both output paths stop with a message when it has no rows.
 */
#include "gstr1report.h"

#include "books/financialyear.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/tabletexts.h"
#include "documents/companyheader.h"
#include "documents/htmlescape.h"
#include "documents/reportoutput.h"
#include "gst/gstcomputation.h"
#include "gst/gstr1document.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks; the print button carries its own sheet, as it is added
// beside the others after the page sheet.
QString pageStyle()
{
    // One look serves all the cards listed below. The sheet finds widgets by object name, so a
    // name changed in buildUi must change here too; a rule whose name matches no widget is
    // silently ignored.
    const CardLook card{QStringLiteral("#ffffff"), QStringLiteral("#e5eaf2"), 16};
    ButtonLook generate;
    generate.background = QStringLiteral("#175cd3");
    generate.weight = 700;
    generate.radius = 9;
    generate.padding = QStringLiteral("8px 16px");
    // Copied after the weight, radius and padding are set, so both buttons share them and differ
    // in colours and border. A setting added to generate below this line would not reach the
    // export button.
    ButtonLook exportLook = generate;
    exportLook.background = QStringLiteral("#ffffff");
    exportLook.color = QStringLiteral("#175cd3");
    exportLook.border = QStringLiteral("1px solid #175cd3");
    return PageStyle()
        .rule(QStringLiteral("QWidget"), QStringLiteral("font-family: \"Segoe UI\"; color: #172033;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("summaryCard"),
                QStringLiteral("tableCard"), QStringLiteral("summaryCard2"), QStringLiteral("summaryCard3"),
                QStringLiteral("summaryCard4")},
               card)
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 800, QStringLiteral("#102a43")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("sectionSubtitle"), QStringLiteral("tableSubtitle")},
                TextLook{0, 0, QStringLiteral("#667085")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background: #eef4ff; color: #175cd3; font-weight: 700; border-radius: 10px; "
                             "padding: 6px 12px;"))
        .labels({QStringLiteral("sectionTitle"), QStringLiteral("tableTitle")}, TextLook{15, 700, QString()})
        .labels({QStringLiteral("cardCaption")}, TextLook{11, 700, QStringLiteral("#667085")})
        .labels({QStringLiteral("lblInvoiceCount"), QStringLiteral("lblTaxableTotal"), QStringLiteral("lblTaxTotal"),
                 QStringLiteral("lblInvoiceTotal")},
                TextLook{20, 800, QStringLiteral("#102a43")})
        .labels({QStringLiteral("cardHint")}, TextLook{11, 0, QStringLiteral("#175cd3")})
        .button(QStringLiteral("btnGenerate"), generate)
        .button(QStringLiteral("btnExport"), exportLook)
        .sheet();
}

// The disabled colours matter because the button starts disabled and goes back to that state
// whenever a generated month has no rows. The object name here must match the one the constructor
// gives the button.
QString printButtonStyle()
{
    ButtonLook print;
    print.background = QStringLiteral("#0f766e");
    print.hoverBackground = QStringLiteral("#0b5f59");
    print.weight = 700;
    print.radius = 9;
    print.padding = QStringLiteral("8px 16px");
    print.disabledBackground = QStringLiteral("#cbd5e1");
    print.disabledColor = QStringLiteral("#64748b");
    return PageStyle().button(QStringLiteral("btnPrintReport"), print).sheet();
}

// The order is a contract: loadGstr1Register writes its cells by these positions, 0 for the date
// to 6 for the invoice value, setupTable stretches position 2, and the printed and exported
// headers are read back from the table. Moving a header means changing those indexes as well.
const QStringList kHeaders{QStringLiteral("Date"),
                           QStringLiteral("Invoice No"),
                           QStringLiteral("Party Name"),
                           QStringLiteral("GSTIN"),
                           QStringLiteral("Taxable Value (\u20B9)"),
                           QStringLiteral("Tax Amount (\u20B9)"),
                           QStringLiteral("Invoice Value (\u20B9)")};

// Wraps a value label the caller has already made, so the page keeps its member pointer and can
// change the text later without looking into the card. The object name picks the card's look in
// pageStyle.
QFrame *summaryCard(const QString &objectName, const QString &caption, QLabel *value,
                    const QString &hint, QWidget *parent)
{
    QFrame *card = namedCard(objectName, parent);
    card->setMinimumHeight(92);
    QVBoxLayout *layout = cardLayout(card, objectName + QStringLiteral("Layout"),
                                     QMargins(16, 12, 16, 12));
    layout->addWidget(namedLabel(QStringLiteral("cardCaption"), caption, card));
    // The label was made with the page content as its parent; moving it under the card makes the
    // card own it and places it inside the card's frame.
    value->setParent(card);
    layout->addWidget(value);
    layout->addWidget(namedLabel(QStringLiteral("cardHint"), hint, card));
    return card;
}

} // namespace

// The number filter and the empty-line rule match gstr3bOptions, while the bill fit and the tax
// split differ (Cap and ByState there). A change here does not carry over to that report, so
// decide for each whether it should.
GstComputationOptions gstr1Options()
{
    GstComputationOptions options;
    options.numbers = GstComputationOptions::Numbers::AllButEstimates;
    options.emptyLines = GstComputationOptions::EmptyLines::Bill;
    options.billFit = GstComputationOptions::BillFit::Snap;
    options.split = GstComputationOptions::Split::None;
    return options;
}

GSTR1Report::GSTR1Report(QWidget *parent)
    : QWidget(parent)
{
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // The order matters: setupTable and refreshCompanyLine use widget pointers that are null until
    // buildUi has run.
    buildUi();
    setupTable();
    refreshCompanyLine();

    m_monthBox->clear();
    m_monthBox->addItems(monthNames());
    m_yearBox->clear();
    const QDate today = Clock::today();
    // Offers eleven years centred on the current one: in 2026 the list runs from 2021 to 2031. The
    // current year is therefore in the list when it is selected below.
    for (int year = today.year() - 5; year <= today.year() + 5; ++year)
        m_yearBox->addItem(QString::number(year));
    // Box indexes start at 0 and months at 1, so September (9) selects index 8. The slot and
    // sheet() add the 1 back, which relies on monthNames() being in calendar order.
    m_monthBox->setCurrentIndex(today.month() - 1);
    m_yearBox->setCurrentText(QString::number(today.year()));

    // The slots are connected by hand. Their names also fit Qt's on_object_signal pattern, so
    // running connectSlotsByName on this page as well would make each click act twice.
    connect(m_btnGenerate, &QPushButton::clicked, this, &GSTR1Report::on_btnGenerate_clicked);
    connect(m_btnExport, &QPushButton::clicked, this, &GSTR1Report::on_btnExport_clicked);
    // Replaces the caption given in buildUi, so a change of wording belongs here.
    m_btnExport->setText(QStringLiteral("Export PDF / Excel"));
    m_btnExport->setToolTip(QStringLiteral("Export the selected month GSTR-1 report to PDF or Excel"));

    // Made as a child of the filter card, the export button's parent, so that it can join the same
    // row layout.
    auto *print = new QPushButton(QStringLiteral("Print Report"), m_btnExport->parentWidget());
    print->setObjectName(QStringLiteral("btnPrintReport"));
    print->setCursor(Qt::PointingHandCursor);
    print->setMinimumHeight(m_btnExport->minimumHeight());
    print->setToolTip(QStringLiteral("Print the complete GSTR-1 report for the selected period"));
    print->setStyleSheet(printButtonStyle());
    // The row is found by the object name set in buildUi, and the button goes directly to the
    // right of Export. If that name changed, the button would be in no layout and sit at the
    // card's top left corner.
    if (auto *row = m_btnExport->parentWidget()->findChild<QHBoxLayout *>(QStringLiteral("filterRow")))
        row->insertWidget(row->indexOf(m_btnExport) + 1, print);
    connect(print, &QPushButton::clicked, this, &GSTR1Report::printReport);
    // There is nothing to print until a generated month has at least one row;
    // on_btnGenerate_clicked then enables the button.
    print->setEnabled(false);
}

GSTR1Report::~GSTR1Report() = default;

// Adds the sections from top to bottom: page header, period filter, four summary cards, register
// table. It assigns the widget members the other methods use without null checks, so it has to run
// once, before all of them.
void GSTR1Report::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("scrollArea"), QMargins(18, 18, 18, 18), 14);
    QWidget *content = page.content;

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("GSTR-1 Sales Report");
    headerSpec.subtitle = QStringLiteral("GST outward supplies \u2022 B2B / B2C sales overview");
    headerSpec.badgeName = QStringLiteral("reportBadge");
    headerSpec.badgeText = QStringLiteral("GSTR-1 \u2022 GST SALES");
    headerSpec.margins = QMargins(20, 14, 20, 14);
    headerSpec.minimumHeight = 88;
    const PageHeader pageHeader = buildPageHeader(content, headerSpec);
    QFrame *header = pageHeader.card;
    // Kept because refreshCompanyLine replaces the subtitle given above with the company's name,
    // GSTIN and address.
    m_subtitle = pageHeader.subtitle;
    page.layout->addWidget(header);

    QFrame *filter = namedCard(QStringLiteral("filterCard"), content);
    // Constructing the layout on the card makes it the card's child, which is what lets the
    // constructor find it by name.
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->setObjectName(QStringLiteral("filterRow"));
    filterRow->setContentsMargins(20, 14, 20, 14);
    auto *filterTitles = new QVBoxLayout;
    filterTitles->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Report Period"), filter));
    filterTitles->addWidget(namedLabel(QStringLiteral("sectionSubtitle"),
                                       QStringLiteral("Select month and year to generate GSTR-1 data"),
                                       filter));
    filterRow->addLayout(filterTitles);
    // The stretch takes up the spare width, keeping the titles on the left and the boxes and
    // buttons on the right.
    filterRow->addStretch();
    m_monthBox = new QComboBox(filter);
    m_monthBox->setObjectName(QStringLiteral("monthBox"));
    m_monthBox->setMinimumSize(140, 38);
    filterRow->addWidget(m_monthBox);
    m_yearBox = new QComboBox(filter);
    m_yearBox->setObjectName(QStringLiteral("yearBox"));
    m_yearBox->setMinimumSize(105, 38);
    filterRow->addWidget(m_yearBox);
    m_btnGenerate = namedButton(QStringLiteral("btnGenerate"), QStringLiteral("Generate Report"),
                                filter, QSize(130, 38));
    filterRow->addWidget(m_btnGenerate);
    m_btnExport = namedButton(QStringLiteral("btnExport"), QStringLiteral("Export CSV"), filter,
                              QSize(110, 38));
    filterRow->addWidget(m_btnExport);
    page.layout->addWidget(filter);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(14);
    // The four value labels start at zero and are parented to the content for the moment;
    // summaryCard moves each into its card.
    m_lblInvoiceCount = namedLabel(QStringLiteral("lblInvoiceCount"), QStringLiteral("0"), content);
    m_lblTaxableTotal = namedLabel(QStringLiteral("lblTaxableTotal"), formatRupees(0), content);
    m_lblTaxTotal = namedLabel(QStringLiteral("lblTaxTotal"), formatRupees(0), content);
    m_lblInvoiceTotal = namedLabel(QStringLiteral("lblInvoiceTotal"), formatRupees(0), content);
    cards->addWidget(summaryCard(QStringLiteral("summaryCard"), QStringLiteral("GST INVOICES"),
                                 m_lblInvoiceCount, QStringLiteral("Invoices in period"), content));
    cards->addWidget(summaryCard(QStringLiteral("summaryCard2"), QStringLiteral("TAXABLE VALUE"),
                                 m_lblTaxableTotal, QStringLiteral("Taxable sales"), content));
    cards->addWidget(summaryCard(QStringLiteral("summaryCard3"), QStringLiteral("TAX AMOUNT"),
                                 m_lblTaxTotal, QStringLiteral("GST collected"), content));
    cards->addWidget(summaryCard(QStringLiteral("summaryCard4"), QStringLiteral("INVOICE VALUE"),
                                 m_lblInvoiceTotal, QStringLiteral("Gross sales"), content));
    page.layout->addLayout(cards);

    SectionCardSpec tableSpec;
    tableSpec.cardName = QStringLiteral("tableCard");
    tableSpec.title = QStringLiteral("GSTR-1 Invoice Register");
    tableSpec.subtitle = QStringLiteral("Sales invoices included in the selected tax period");
    tableSpec.titleName = QStringLiteral("tableTitle");
    tableSpec.subtitleName = QStringLiteral("tableSubtitle");
    tableSpec.margins = QMargins(18, 14, 18, 14);
    // Asks for a title row, because the period and status labels are added to it below, beside the
    // card's title.
    tableSpec.titleRow = true;
    const SectionCard registerCard = buildSectionCard(content, tableSpec);
    QFrame *tableCard = registerCard.card;
    QVBoxLayout *tableLayout = registerCard.layout;
    tableLayout->setObjectName(QStringLiteral("tableCardLayout"));
    QHBoxLayout *tableHead = registerCard.titleRow;
    auto *periodBox = new QVBoxLayout;
    // Both texts are placeholders; the first updateSummary call overwrites them with the selected
    // period and the real status.
    m_lblPeriod = namedLabel(QStringLiteral("lblPeriod"), QStringLiteral("September 2026"), tableCard);
    m_lblStatus = namedLabel(QStringLiteral("lblStatus"), QStringLiteral("Ready"), tableCard);
    m_lblPeriod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    periodBox->addWidget(m_lblPeriod);
    periodBox->addWidget(m_lblStatus);
    tableHead->addLayout(periodBox);
    m_table = new QTableWidget(tableCard);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setMinimumHeight(390);
    tableLayout->addWidget(m_table);
    page.layout->addWidget(tableCard);
}

// Needs the table from buildUi and must run before any rows are loaded. The column count comes
// from kHeaders, so the labels and the columns cannot drift apart.
void GSTR1Report::setupTable()
{
    m_table->setColumnCount(int(kHeaders.size()));
    m_table->setHorizontalHeaderLabels(kHeaders);
    QHeaderView *header = m_table->horizontalHeader();
    // Column 2, the party name, takes whatever width is left; the others fit their contents, so
    // dates, numbers and amounts are not cut short.
    for (int c = 0; c < kHeaders.size(); ++c)
        header->setSectionResizeMode(c, c == 2 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // The outputs copy the cell texts, so an edited cell would be printed and exported as if it
    // were a computed figure.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setWordWrap(false);
    // With sorting on, setting a cell in the sorted column could move its row during the fill, and
    // the remaining cells would land in another row.
    m_table->setSortingEnabled(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(true);
}

// Joins the parts with a bullet and leaves out a blank name or address, so no stray separator
// appears. The GSTIN part is added in every case: with name and address both blank, the line is
// that part alone.
QString GSTR1Report::companyLine(const CompanyHeader &header)
{
    QStringList parts;
    const QString name = header.companyName.trimmed();
    if (!name.isEmpty())
        parts << name;
    parts << QStringLiteral("GSTIN: ") + displayGstin(header.gstin);
    const QString address = header.address.trimmed();
    if (!address.isEmpty())
        parts << address;
    return parts.join(QStringLiteral("  \u2022  "));
}

// Loads the header anew on each call, so a changed company profile appears the next time the page
// is shown.
void GSTR1Report::refreshCompanyLine()
{
    const CompanyHeader header = loadCompanyHeader();
    m_subtitle->setText(companyLine(header));
    QString tip = QStringLiteral("Company Profile: ") + header.companyName
                  + QStringLiteral(" | GSTIN: ") + header.gstin;
    if (!header.address.isEmpty())
        tip += QStringLiteral(" | Address: ") + header.address;
    // A tooltip guesses its format: escaped inside <qt> it shows the stored text as written.
    m_subtitle->setToolTip(QStringLiteral("<qt>") + htmlEscape(tip) + QStringLiteral("</qt>"));
}

// The company line is refreshed at each show event, but the register is loaded at the first one;
// after that the table keeps its rows until a new report is generated.
void GSTR1Report::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshCompanyLine();
    if (!initialLoadDone) {
        // Goes through the button's slot rather than the loader, so the first load also sets the
        // print button and reports an empty month.
        on_btnGenerate_clicked();
        initialLoadDone = true;
    }
}

// Gives the period as the boxes show it, for example "September 2026", for the period label and
// the print job's title.
QString GSTR1Report::periodText() const
{
    return m_monthBox->currentText() + QLatin1Char(' ') + m_yearBox->currentText();
}

void GSTR1Report::on_btnGenerate_clicked()
{
    const int month = m_monthBox->currentIndex() + 1;
    // The year items are made from plain numbers in the constructor, so the conversion gets
    // digits.
    const int year = m_yearBox->currentText().toInt();
    loadGstr1Register(month, year);
    const bool any = m_table->rowCount() > 0;
    // No member holds the print button, so it is found by its object name; renaming it in the
    // constructor would leave it disabled for good.
    if (auto *print = findChild<QPushButton *>(QStringLiteral("btnPrintReport")))
        print->setEnabled(any);
    if (!any)
        Prompts::information(this, QStringLiteral("GSTR-1"),
                             QStringLiteral("No B2B/B2C sales found for %1 %2.")
                                 .arg(m_monthBox->currentText(), m_yearBox->currentText()));
}

// Clears the page, computes the month, then either reports the failure and returns or fills the
// table and cards. It does not touch the print button; its caller does that from the row count.
void GSTR1Report::loadGstr1Register(int month, int year)
{
    // Cleared before the computation so that a failure leaves an empty table and zero totals, not
    // the figures of the month loaded before.
    m_table->setRowCount(0);
    // This also sets the status to the "No sales found" text, so each failure branch must write
    // its own status afterwards.
    updateSummary(0, 0, 0, 0);

    // The period takes the year first, the reverse of this method's own parameters; both are ints,
    // so the compiler would not notice a swap.
    const GstComputation result = computeGstSales(GstPeriod::month(year, month), gstr1Options());
    switch (result.failure) {
    case GstComputation::Failure::None:
        break;
    case GstComputation::Failure::NoDatabase:
        m_lblStatus->setText(QStringLiteral("Database is not connected"));
        Prompts::warning(this, QStringLiteral("GSTR-1"),
                         QStringLiteral("Database connection is not available."));
        return;
    case GstComputation::Failure::NoSalesTable:
        m_lblStatus->setText(QStringLiteral("sales_ledgers table missing"));
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("sales_ledgers table nahi mila."));
        return;
    case GstComputation::Failure::MissingColumns:
        m_lblStatus->setText(QStringLiteral("Required sales columns missing"));
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("sales_ledgers mein required columns available nahi hain."));
        return;
    case GstComputation::Failure::PrepareFailed:
        m_lblStatus->setText(QStringLiteral("Query preparation failed"));
        Prompts::critical(this, QStringLiteral("GSTR-1 Query Error"), result.driverError);
        return;
    case GstComputation::Failure::FetchFailed:
        m_lblStatus->setText(QStringLiteral("Data fetch failed"));
        Prompts::critical(this, QStringLiteral("GSTR-1 Query Error"),
                          QStringLiteral("GSTR-1 data fetch nahi hua.\n\n") + result.driverError);
        return;
    }

    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QFont bold(QStringLiteral("Segoe UI"), 9);
    bold.setBold(true);

    // Painting is held back so the table redraws once after the fill. A return added before
    // updates are switched on again would leave the table frozen on screen.
    m_table->setUpdatesEnabled(false);
    // The rows must exist before the cells are set, as setItem does not add rows to the table.
    m_table->setRowCount(int(result.rows.size()));
    int r = 0;
    for (const GstSaleRow &row : result.rows) {
        const QString number = row.documentNo.isEmpty() ? QStringLiteral("-") : row.documentNo;
        const QString party = row.partyName.isEmpty() ? QStringLiteral("Cash Customer") : row.partyName;
        const QString gstin = row.partyGstin.isEmpty() ? QStringLiteral("URD") : row.partyGstin;
        m_table->setItem(r, 0, textCell(row.date, centred));
        m_table->setItem(r, 1, textCell(number, centred));
        m_table->setItem(r, 2, new QTableWidgetItem(party));
        m_table->setItem(r, 3, textCell(gstin, centred));
        m_table->setItem(r, 4, textCell(amountText(row.taxable), right));
        m_table->setItem(r, 5, textCell(amountText(row.tax), right));
        // Held in a variable so the bold font can be set before the table takes ownership of the
        // item.
        QTableWidgetItem *value = textCell(amountText(row.bill), right);
        value->setFont(bold);
        m_table->setItem(r, 6, value);
        ++r;
    }
    m_table->setUpdatesEnabled(true);

    // The totals and the count come from the computation and are not added up again from the
    // formatted cell texts.
    updateSummary(result.totals.taxable, result.totals.tax, result.totals.bill, result.totals.count);
}

// Writes the cards, the period label and the status together so that they change in one step. The
// three amounts are all doubles, so their order (taxable, tax, invoice) has to be kept by hand at
// each call.
void GSTR1Report::updateSummary(double taxable, double tax, double invoice, int rows)
{
    m_lblInvoiceCount->setText(QString::number(rows));
    m_lblTaxableTotal->setText(formatRupees(taxable));
    m_lblTaxTotal->setText(formatRupees(tax));
    m_lblInvoiceTotal->setText(formatRupees(invoice));
    m_lblPeriod->setText(periodText());
    // The row count decides the status: 0 gives the "No sales found" text, 12 gives "Report ready"
    // with "12 invoice(s)".
    m_lblStatus->setText(rows < 1 ? QStringLiteral("No sales found for selected period")
                                  : QStringLiteral("Report ready \u2022 %1 invoice(s)").arg(rows));
}

// Copies the texts by value, so the result no longer depends on the widgets once it is returned.
// Amounts keep the formatting seen on screen, and the month number is the box index plus 1, so
// January's 0 becomes 1.
Gstr1Sheet GSTR1Report::sheet() const
{
    Gstr1Sheet s;
    s.headers = tableHeaderTexts(m_table);
    s.rows = tableRowTexts(m_table);
    s.invoiceCount = m_lblInvoiceCount->text();
    s.taxableTotal = m_lblTaxableTotal->text();
    s.taxTotal = m_lblTaxTotal->text();
    s.invoiceTotal = m_lblInvoiceTotal->text();
    s.monthText = m_monthBox->currentText();
    s.yearText = m_yearBox->currentText();
    s.month = m_monthBox->currentIndex() + 1;
    return s;
}

void GSTR1Report::printReport()
{
    // Still needed although the button is disabled for an empty month: loadGstr1Register is public
    // and can empty the table without updating the button.
    if (m_table->rowCount() == 0) {
        Prompts::information(this, QStringLiteral("Print GSTR-1"),
                             QStringLiteral("Pehle selected month/year ka GSTR-1 report generate karo."));
        return;
    }
    // The company header is loaded at this moment, not taken from the subtitle. The call that
    // follows needs its leading "::", because inside this class the plain name would find this
    // method instead of the global function.
    const QString html = gstr1PrintHtml(sheet(), loadCompanyHeader());
    ::printReport(this, gstr1Job(html, QStringLiteral("Print GSTR-1 Report - ") + periodText()));
}

void GSTR1Report::on_btnExport_clicked()
{
    // Unlike the print button, the export button stays enabled when there are no rows, so this
    // check is what stops an empty export.
    if (m_table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Empty Report"),
                         QStringLiteral("There is no GSTR-1 data to export."));
        return;
    }

    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Export GSTR-1"));
    box.setText(QStringLiteral("Select export format"));
    box.setInformativeText(QStringLiteral("Export the current GSTR-1 report as PDF or Excel. "
                                          "Company Profile details are included."));
    // PDF and Excel share the accept role, so the role cannot tell them apart; the choice is made
    // by comparing button pointers. The box owns the buttons, and the pointers stay valid while it
    // is in scope.
    QPushButton *pdf = box.addButton(QStringLiteral("PDF"), QMessageBox::AcceptRole);
    QPushButton *excel = box.addButton(QStringLiteral("Excel"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    Prompts::setPlainTexts(&box);
    Prompts::execDialog(&box);
    const QAbstractButton *chosen = box.clickedButton();
    // Cancelling or closing the box ends here, before any document is built.
    if (chosen != pdf && chosen != excel)
        return;

    // One snapshot supplies both the file name and the contents, so the two cannot name different
    // periods.
    const Gstr1Sheet s = sheet();
    // The suggested name ends in the year and a two-digit month, so April 2026 ends in "2026_04"
    // and the files of a year sort in month order.
    const QString base = gstr1FileBase(s.yearText, s.month);
    if (chosen == pdf) {
        FileOutput output;
        output.caption = QStringLiteral("Save GSTR-1 PDF");
        output.defaultName = base + QStringLiteral(".pdf");
        output.filter = QStringLiteral("PDF Files (*.pdf)");
        output.successTitle = QStringLiteral("PDF Export");
        // %1 of the text is the path; filled in once the file is in place.
        output.successText = QStringLiteral("GSTR-1 PDF successfully created:\n\n%1");
        const QString html = gstr1PdfHtml(s, loadCompanyHeader());
        // The PDF goes through the same page setup as printing, gstr1Job, so a layout change there
        // affects both.
        exportPdf(this, gstr1Job(html, QString()), output);
        return;
    }
    FileOutput output;
    output.caption = QStringLiteral("Save GSTR-1 Excel File");
    output.defaultName = base + QStringLiteral(".xls");
    output.filter = QStringLiteral("Excel Files (*.xls)");
    output.successTitle = QStringLiteral("Excel Export");
    // As in the PDF branch, the %1 is left in the text on purpose; calling arg() on it here would
    // use up the place meant for the path.
    output.successText = QStringLiteral("GSTR-1 Excel file successfully created:\n\n%1");
    output.failureTitle = QStringLiteral("Excel Export Error");
    output.failureText = QStringLiteral("Could not create the Excel file.\n\n%1");
    // The Excel form is HTML text handed over directly; unlike the PDF it has no print job, so the
    // page setup in gstr1Job does not apply to it.
    exportExcel(this, gstr1ExcelHtml(s, loadCompanyHeader()), output);
}
