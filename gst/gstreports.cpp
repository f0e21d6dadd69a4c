/*
 * Audits the GST on sales of a chosen month and year: one table row per voucher, four cards with
 * the totals, and print, PDF, Excel and CSV output. Showing the page or pressing the audit button
 * runs computeGstAuditStatement; choosing another month or year reads nothing by itself. Hiding
 * the page notes the scroll position and drops the rows, and the next show reads them again and
 * scrolls back. The outputs work from the texts on the widgets, gathered by sheet(), and not from
 * a fresh read, so they need a filled table first.
 */
#include "gstreports.h"

#include "books/financialyear.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/tabletexts.h"
#include "documents/csvexport.h"
#include "documents/reportoutput.h"
#include "gst/gstaudit.h"
#include "gst/gstauditdocument.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The selectors rely on object names set in the constructor, buildUi and metricCard. The
    // general QPushButton rule gives the plain look; btnAudit is picked by name, which is more
    // specific, so its blue and its missing border win while padding and radius still come from
    // the general rule.
    return PageStyle()
        .rule(QStringLiteral("QWidget#GstReports"),
              QStringLiteral("background: #f4f7fb; color: #172033; font-family: \"Segoe UI\";"))
        .cards({QStringLiteral("headerCard"), QStringLiteral("filterCard"), QStringLiteral("summaryCard"),
                QStringLiteral("tableCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e4eaf2"), 16})
        .cards({QStringLiteral("metricCard"), QStringLiteral("metricCard2"), QStringLiteral("metricCard3"),
                QStringLiteral("metricCard4")},
               CardLook{QStringLiteral("#f8fafc"), QStringLiteral("#e4eaf2"), 12})
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 800, QStringLiteral("#102a43")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("filterHint"), QStringLiteral("tableHint")},
                TextLook{0, 0, QStringLiteral("#667085")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background: #eef4ff; color: #1769e0; font-weight: 700; border-radius: 10px; "
                             "padding: 6px 12px;"))
        .labels({QStringLiteral("filterTitle"), QStringLiteral("summaryTitle"), QStringLiteral("tableTitle")},
                TextLook{15, 700, QString()})
        .labels({QStringLiteral("fieldLabel"), QStringLiteral("metricCaption")},
                TextLook{11, 700, QStringLiteral("#667085")})
        .labels({QStringLiteral("lblOutputGst"), QStringLiteral("lblInputGst"), QStringLiteral("lblNetGstPayable")},
                TextLook{22, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("lblVoucherCount")}, TextLook{22, 700, QStringLiteral("#1769e0")})
        .rule(QStringLiteral("QPushButton"),
              QStringLiteral("background: #ffffff; color: #24548d; border: 1px solid #c9d6e8; border-radius: 9px; "
                             "padding: 8px 14px; font-weight: 600;"))
        .rule(QStringLiteral("QPushButton#btnAudit"),
              QStringLiteral("background: #1769e0; color: #ffffff; font-weight: bold; border: none;"))
        .sheet();
}

// The position in this list is the column number used elsewhere: in the cells set by
// computeGstAuditStatement, the widths in setupTable and the number columns of the CSV. Moving or
// adding a header means changing those three as well.
const QStringList kHeaders{QStringLiteral("Voucher Type"),       QStringLiteral("Reference Document"),
                           QStringLiteral("Taxable Amount (\u20B9)"), QStringLiteral("GST Rate"),
                           QStringLiteral("Tax Amount (\u20B9)"),     QStringLiteral("Flow")};

// Shared by the PDF, Excel and CSV outputs; printing has a sentence of its own.
const auto kEmptyExport = QLatin1String("There is no GST audit data to export.");

// Puts a caption above a value label in one small card. The label comes from the caller, which
// keeps its pointer for updateSummaryCards; setParent makes the card its owner.
QFrame *metricCard(const QString &name, const QString &captionName, const QString &caption,
                   QLabel *value, QWidget *parent)
{
    QFrame *card = namedCard(name, parent);
    QVBoxLayout *layout = cardLayout(card, name + QStringLiteral("Layout"), QMargins(14, 10, 14, 10));
    Q_UNUSED(captionName);
    // The captions of the four cards get one and the same object name, so a single rule in
    // pageStyle covers them. findChild by that name would return just one of them.
    layout->addWidget(namedLabel(QStringLiteral("metricCaption"), caption, card));
    value->setParent(card);
    layout->addWidget(value);
    return card;
}

} // namespace

// Styles and builds the page, presets today's month and year, then connects the buttons. The two
// boxes are not connected to anything, so filling them here starts no audit.
GstReports::GstReports(QWidget *parent)
    : QWidget(parent)
{
    // The name is what the QWidget#GstReports rule in the page's sheet looks for; without it the
    // page loses its background, text colour and font.
    setObjectName(QStringLiteral("GstReports"));
    // A subclass of QWidget does not paint the background from a style sheet unless this attribute
    // is set.
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QStringLiteral("GST Core Reports"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // The table has to exist before setupTable, and the boxes before they are filled below, so
    // buildUi comes first.
    buildUi();
    setupTable();

    // The date is read once for both boxes, so a page built around midnight at the turn of a year
    // cannot pair the old month with the new year.
    const QDate today = Clock::today();
    m_month->addItems(monthNames());
    // Offers eight years, from five back to two ahead: in 2024 the box runs from 2019 to 2026. The
    // list is made once, when the page is built.
    for (int year = today.year() - 5; year <= today.year() + 2; ++year)
        m_year->addItem(QString::number(year));
    // Index 0 has to be January, since index + 1 is used as the month number further down.
    m_month->setCurrentIndex(today.month() - 1);
    // On a box that cannot be edited this selects the entry with the same text; today's year is
    // within the range added above, so there is one.
    m_year->setCurrentText(QString::number(today.year()));

    // The buttons have no members and are found by object name. The names must match those in
    // buildUi: with a misspelt one findChild returns null, and the connection fails with no more
    // than a warning at run time.
    connect(findChild<QPushButton *>(QStringLiteral("btnAudit")), &QPushButton::clicked, this,
            &GstReports::computeGstAuditStatement);
    connect(findChild<QPushButton *>(QStringLiteral("btnPrint")), &QPushButton::clicked, this,
            &GstReports::printReport);
    connect(findChild<QPushButton *>(QStringLiteral("btnPdf")), &QPushButton::clicked, this,
            &GstReports::exportPdf);
    connect(findChild<QPushButton *>(QStringLiteral("btnExcel")), &QPushButton::clicked, this,
            &GstReports::exportExcel);
    connect(findChild<QPushButton *>(QStringLiteral("btnExport")), &QPushButton::clicked, this,
            &GstReports::exportCsv);
    // The statement is read when the page is shown (every show reads it
    // again), not when the main window builds every page at start-up.
}

GstReports::~GstReports() = default;

// Creates the cards from top to bottom inside a scroll area, so the page stays usable on a low
// screen. Texts set here are placeholders which the first audit replaces.
void GstReports::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("reportScrollArea"), QMargins(22, 20, 22, 20), 14);
    QWidget *content = page.content;
    content->setObjectName(QStringLiteral("scrollContent"));

    PageHeaderSpec headerSpec;
    headerSpec.cardName = QStringLiteral("headerCard");
    headerSpec.title = QStringLiteral("GST Core Reports");
    headerSpec.subtitle = QStringLiteral("Monthly GST audit view for sales invoices, taxable value and output tax");
    headerSpec.badgeName = QStringLiteral("reportBadge");
    headerSpec.badgeText = QStringLiteral("GST \u2022 CORE REPORT");
    headerSpec.margins = QMargins(20, 14, 20, 14);
    QFrame *header = buildPageHeader(content, headerSpec).card;
    page.layout->addWidget(header);

    SectionCardSpec filterSpec;
    filterSpec.cardName = QStringLiteral("filterCard");
    filterSpec.title = QStringLiteral("GST Audit Filters");
    filterSpec.subtitle = QStringLiteral("Select the GST month and year, then run the audit report.");
    filterSpec.titleName = QStringLiteral("filterTitle");
    filterSpec.subtitleName = QStringLiteral("filterHint");
    filterSpec.margins = QMargins(20, 14, 20, 14);
    const SectionCard filterCard = buildSectionCard(content, filterSpec);
    QFrame *filter = filterCard.card;
    QVBoxLayout *filterLayout = filterCard.layout;
    filterLayout->setObjectName(QStringLiteral("filterLayout"));
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // Puts a caption above a widget and adds the pair to the row. It captures the local row and
    // filter by reference, so it must not outlive this method.
    const auto field = [&](const QString &caption, QWidget *widget) {
        auto *box = new QVBoxLayout;
        box->addWidget(namedLabel(QStringLiteral("fieldLabel"), caption, filter));
        box->addWidget(widget);
        row->addLayout(box);
    };
    m_month = new QComboBox(filter);
    m_month->setObjectName(QStringLiteral("cmbMonth"));
    m_month->setMinimumSize(180, 40);
    m_year = new QComboBox(filter);
    m_year->setObjectName(QStringLiteral("cmbYear"));
    m_year->setMinimumSize(140, 40);
    // Laid out like the two input fields but display only: it names the period last audited
    // together with its number of vouchers, or asks for a valid choice.
    m_period = namedLabel(QStringLiteral("lblPeriod"), QStringLiteral("Current period"), filter);
    field(QStringLiteral("Month"), m_month);
    field(QStringLiteral("Year"), m_year);
    field(QStringLiteral("Current Period"), m_period);
    row->addStretch();
    filterLayout->addLayout(row);
    // The five buttons have a row of their own: beside the fields they would
    // not fit a laptop screen whole.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(namedButton(QStringLiteral("btnAudit"), QStringLiteral("Run GST Audit"), filter, QSize(130, 40)));
    buttons->addWidget(namedButton(QStringLiteral("btnPrint"), QStringLiteral("Print"), filter, QSize(80, 40)));
    buttons->addWidget(namedButton(QStringLiteral("btnPdf"), QStringLiteral("Export PDF"), filter, QSize(100, 40)));
    buttons->addWidget(namedButton(QStringLiteral("btnExcel"), QStringLiteral("Export Excel"), filter, QSize(100, 40)));
    buttons->addWidget(namedButton(QStringLiteral("btnExport"), QStringLiteral("Export CSV"), filter, QSize(100, 40)));
    filterLayout->addLayout(buttons);
    page.layout->addWidget(filter);

    SectionCardSpec summarySpec;
    summarySpec.cardName = QStringLiteral("summaryCard");
    summarySpec.title = QStringLiteral("GST Summary");
    summarySpec.titleName = QStringLiteral("summaryTitle");
    summarySpec.margins = QMargins(20, 14, 20, 14);
    // Requests the title row that the status label is added to a few lines below.
    summarySpec.titleRow = true;
    const SectionCard summaryCard = buildSectionCard(content, summarySpec);
    QFrame *summary = summaryCard.card;
    QVBoxLayout *summaryLayout = summaryCard.layout;
    summaryLayout->setObjectName(QStringLiteral("summaryLayout"));
    m_status = namedLabel(QStringLiteral("lblAuditStatus"), QStringLiteral("Audit data status"), summary);
    summaryCard.titleRow->addWidget(m_status);
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(12);
    // Created with the summary card as parent for the moment; metricCard moves each label into its
    // own small card.
    m_output = namedLabel(QStringLiteral("lblOutputGst"), formatRupees(0), summary);
    m_input = namedLabel(QStringLiteral("lblInputGst"), formatRupees(0), summary);
    m_net = namedLabel(QStringLiteral("lblNetGstPayable"), formatRupees(0), summary);
    m_count = namedLabel(QStringLiteral("lblVoucherCount"), QStringLiteral("0"), summary);
    metrics->addWidget(metricCard(QStringLiteral("metricCard"), QStringLiteral("outputCaption"),
                                  QStringLiteral("Output GST"), m_output, summary));
    metrics->addWidget(metricCard(QStringLiteral("metricCard2"), QStringLiteral("inputCaption"),
                                  QStringLiteral("Input GST / ITC"), m_input, summary));
    metrics->addWidget(metricCard(QStringLiteral("metricCard3"), QStringLiteral("netCaption"),
                                  QStringLiteral("Net GST Payable"), m_net, summary));
    metrics->addWidget(metricCard(QStringLiteral("metricCard4"), QStringLiteral("voucherCaption"),
                                  QStringLiteral("Audit Vouchers"), m_count, summary));
    summaryLayout->addLayout(metrics);
    page.layout->addWidget(summary);

    SectionCardSpec tableSpec;
    tableSpec.cardName = QStringLiteral("tableCard");
    tableSpec.title = QStringLiteral("GST Sales Audit Register");
    tableSpec.subtitle = QStringLiteral("Select a period and run the GST audit.");
    tableSpec.titleName = QStringLiteral("tableTitle");
    tableSpec.subtitleName = QStringLiteral("tableHint");
    tableSpec.margins = QMargins(20, 14, 20, 14);
    const SectionCard registerCard = buildSectionCard(content, tableSpec);
    QFrame *tableCard = registerCard.card;
    QVBoxLayout *tableLayout = registerCard.layout;
    tableLayout->setObjectName(QStringLiteral("tableLayout"));
    // The card's subtitle doubles as the message line of the register, so the pointer is kept and
    // computeGstAuditStatement rewrites its text.
    m_hint = registerCard.subtitle;
    m_table = new QTableWidget(tableCard);
    m_table->setObjectName(QStringLiteral("tableGstSummary"));
    tableLayout->addWidget(m_table);
    page.layout->addWidget(tableCard);
}

// Sets columns, widths and behaviour once; audits afterwards only change the rows. The texts come
// from kHeaders, so the column count follows that list.
void GstReports::setupTable()
{
    m_table->setColumnCount(int(kHeaders.size()));
    m_table->setHorizontalHeaderLabels(kHeaders);
    QHeaderView *header = m_table->horizontalHeader();
    // Lets the user drag the column borders, though not below 70 pixels, and makes the fixed
    // widths below possible; modes that size a column by themselves would override them.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(70);
    // One width per header, in the same order. The loop runs to the length of kHeaders, so a
    // header added without a width here would read past the end of this array.
    const int widths[] = {105, 150, 175, 90, 175, 90};
    for (int c = 0; c < int(kHeaders.size()); ++c)
        m_table->setColumnWidth(c, widths[c]);
    // The last column, Flow, grows to fill what the others leave free, so its 90 is just a
    // starting width.
    header->setStretchLastSection(true);
    keepCaptionsWhole(header);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    // Rows are filled cell by cell by index; with sorting on, a row could move after one cell was
    // set and the next cells would land in another voucher's row.
    m_table->setSortingEnabled(false);
    m_table->setMinimumHeight(390);
}

// The rows have to be read before the scroll position is restored, because hideEvent emptied the
// table and an empty one has nowhere to scroll to.
void GstReports::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    computeGstAuditStatement();
    restoreViewScrollPosition(m_table, m_hiddenAt);
}

void GstReports::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the month again: a hidden page holds no rows.
    m_hiddenAt = viewScrollPosition(m_table);
    // Must follow the line above: removing the rows moves the scroll bars back to the start, and
    // the place to return to would be lost. The cards keep their figures until the next show.
    m_table->setRowCount(0);
}

// Writes the four cards and the status line together, so they cannot show figures from different
// runs. The failure paths of the audit call it with zeros, which clears the cards of the previous
// period.
void GstReports::updateSummaryCards(double output, double input, int voucherCount)
{
    m_output->setText(formatRupees(output));
    m_input->setText(formatRupees(input));
    // The net is worked out by netPayable from the same two figures as the cards, so the rule is
    // not repeated here.
    m_net->setText(formatRupees(netPayable(output, input)));
    m_count->setText(QString::number(voucherCount));
    // The number of vouchers decides, not the tax: a month with invoices that carry no GST still
    // counts as available. A failed read passes 0 and gets the amber text as well, after its
    // prompt has told the cause.
    if (voucherCount < 1) {
        m_status->setText(QStringLiteral("No GST sales found for selected period"));
        m_status->setStyleSheet(QStringLiteral("color:#9a6700;font-weight:700;"));
    } else {
        m_status->setText(QStringLiteral("Audit data available"));
        m_status->setStyleSheet(QStringLiteral("color:#197a45;font-weight:700;"));
    }
}

// Drops the old rows, checks the chosen period, reads it through computeGstAudit and then fills
// the table, the cards and the two text lines. It serves both the audit button and each show of
// the page.
void GstReports::computeGstAuditStatement()
{
    // Done first so that the early returns below leave an empty table, which refuseEmpty then
    // turns away from print, PDF and Excel.
    m_table->setRowCount(0);
    const QString year = m_year->currentText().trimmed();
    const int monthIndex = m_month->currentIndex();
    // A box without a selection gives an empty text or index -1. That is answered in the period
    // and hint lines, not in a prompt, and the database is not read.
    if (year.isEmpty() || monthIndex < 0 || monthIndex > 11) {
        updateSummaryCards(0, 0, 0);
        m_period->setText(QStringLiteral("Select a valid month and year"));
        m_hint->setText(QStringLiteral("Please select the GST tax period."));
        return;
    }

    // March is index 2 in the box and goes in as month 3. The year text was made from a number in
    // the constructor, so it converts back without loss.
    const GstAuditStatement audit = computeGstAudit(year.toInt(), monthIndex + 1);
    // Each failure raises a prompt, zeroes the cards and returns, so the code after the switch can
    // rely on a completed read.
    switch (audit.failure) {
    case GstComputation::Failure::None:
        break;
    case GstComputation::Failure::NoDatabase:
        Prompts::critical(this, QStringLiteral("GST Audit"), QStringLiteral("Database connection is not available."));
        updateSummaryCards(0, 0, 0);
        return;
    case GstComputation::Failure::NoSalesTable:
        Prompts::critical(this, QStringLiteral("GST Audit"),
                          QStringLiteral("sales_ledgers table was not found in the database."));
        updateSummaryCards(0, 0, 0);
        return;
    case GstComputation::Failure::MissingColumns:
        Prompts::critical(this, QStringLiteral("GST Audit Error"),
                          QStringLiteral("GST sales data fetch failed.\n\n"
                                         "sales_ledgers has no date or total_amount column."));
        updateSummaryCards(0, 0, 0);
        return;
    // The two query failures share one prompt; the driver's message at its end gives the actual
    // cause.
    case GstComputation::Failure::PrepareFailed:
    case GstComputation::Failure::FetchFailed:
        Prompts::critical(this, QStringLiteral("GST Audit Error"),
                          QStringLiteral("GST sales data fetch failed.\n\n") + audit.driverError);
        updateSummaryCards(0, 0, 0);
        return;
    }

    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // A copy of the page's font with the weight changed, so the tax column stands out without a
    // different family or size.
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    // Painting is held back while the cells are set, so a long month does not repaint for each
    // one. Nothing may return between here and the call that turns updates on again, or the table
    // would stay frozen.
    m_table->setUpdatesEnabled(false);
    // The rows are made in one step and then filled by index, as setItem places a cell just in a
    // row that already exists.
    m_table->setRowCount(audit.count());
    int r = 0;
    for (const GstSaleRow &row : audit.rows) {
        m_table->setItem(r, 0, textCell(QStringLiteral("Sales"), centred));
        m_table->setItem(r, 1, textCell(row.documentNo, centred));
        m_table->setItem(r, 2, textCell(formatRupees(row.taxable), right));
        m_table->setItem(r, 3, textCell(auditRateText(row.rate), centred));
        // Held in a variable because this cell alone gets the bold font; the table takes ownership
        // with setItem.
        QTableWidgetItem *tax = textCell(formatRupees(row.tax), right);
        tax->setFont(bold);
        m_table->setItem(r, 4, tax);
        // The last column follows from the tax amount: a tax of 180 reads "Output", a tax of 0
        // reads "No GST".
        m_table->setItem(r, 5,
                         textCell(row.tax > 0 ? QStringLiteral("Output") : QStringLiteral("No GST"), centred));
        ++r;
    }
    m_table->setUpdatesEnabled(true);

    // The totals come from the audit as numbers and are not added up from the formatted cells.
    updateSummaryCards(audit.output, audit.input, audit.count());
    // The first arg call fills %1 and %2 in one step and the second fills %3, giving for example
    // "May 2024", a bullet and "12 voucher(s)".
    m_period->setText(QStringLiteral("%1 %2 \u2022 %3 voucher(s)").arg(m_month->currentText(), year).arg(audit.count()));
    m_hint->setText(audit.count() > 0
                        ? QStringLiteral("GST audit lines loaded from sales invoices and transaction-time "
                                         "invoice history.")
                        : QStringLiteral("No sales invoices found for %1 %2.").arg(m_month->currentText(), year));
}

// Collects the texts of table, boxes and cards as they stand on the page, amounts already
// formatted. The print, PDF, Excel and CSV outputs all start from this, so a figure is formatted
// once, for the screen.
GstAuditSheet GstReports::sheet() const
{
    GstAuditSheet s;
    s.headers = tableHeaderTexts(m_table);
    s.rows = tableRowTexts(m_table);
    s.monthText = m_month->currentText();
    s.yearText = m_year->currentText();
    s.output = m_output->text();
    s.input = m_input->text();
    s.net = m_net->text();
    s.vouchers = m_count->text();
    s.status = m_status->text();
    return s;
}

// Needs no database: what the document says comes entirely from the widgets' texts.
QString GstReports::buildReportHtml() const
{
    return gstAuditHtml(sheet());
}

// The month is written as a number padded to two digits, so files sort by period: 2024 with index
// 2 and ".csv" gives "GST_Audit_2024_03.csv". The extension is passed with its dot.
QString GstReports::fileName(const QString &extension) const
{
    return QStringLiteral("GST_Audit_%1_%2")
               .arg(m_year->currentText())
               .arg(m_month->currentIndex() + 1, 2, 10, QLatin1Char('0'))
           + extension;
}

// Returns true when the caller has to stop, after telling the user why. Title and text come from
// the caller, so the warning names the action that was refused. A month without vouchers is
// refused just like a failed read.
bool GstReports::refuseEmpty(const QString &title, const QString &text)
{
    if (m_table->rowCount() > 0)
        return false;
    Prompts::warning(this, title, text);
    return true;
}

// The free function is called with a leading :: because this method has the same name and hides
// it; without the colons the call would look at the method and not compile.
void GstReports::printReport()
{
    if (refuseEmpty(QStringLiteral("Print Report"), QStringLiteral("There is no GST audit data to print.")))
        return;
    ::printReport(this, gstAuditJob(buildReportHtml()));
}

// Uses the same job as printing, so paper and margins are set in one place, gstAuditJob. The :: is
// needed here too, as the method hides the free function of its name.
void GstReports::exportPdf()
{
    if (refuseEmpty(QStringLiteral("Export PDF"), kEmptyExport))
        return;
    FileOutput output;
    output.caption = QStringLiteral("Export GST Audit PDF");
    output.defaultName = fileName(QStringLiteral(".pdf"));
    output.filter = QStringLiteral("PDF Files (*.pdf)");
    output.suffixRule = SuffixRule::Append;
    output.suffix = QStringLiteral(".pdf");
    output.successTitle = QStringLiteral("PDF Export Complete");
    output.successText = QStringLiteral("GST Audit Report exported successfully as PDF.");
    ::exportPdf(this, gstAuditJob(buildReportHtml()), output);
}

// Writes the HTML of the report under an .xls name; the spreadsheet program reads its table. A
// change to the document therefore changes this output along with PDF and print.
void GstReports::exportExcel()
{
    if (refuseEmpty(QStringLiteral("Export Excel"), kEmptyExport))
        return;
    FileOutput output;
    output.caption = QStringLiteral("Export GST Audit to Excel");
    output.defaultName = fileName(QStringLiteral(".xls"));
    output.filter = QStringLiteral("Excel Files (*.xls)");
    output.suffixRule = SuffixRule::Append;
    output.suffix = QStringLiteral(".xls");
    output.successTitle = QStringLiteral("Excel Export Complete");
    output.successText = QStringLiteral("GST Audit Report exported successfully.\n\n"
                                        "The .xls file can be opened directly in Microsoft Excel.");
    output.failureTitle = QStringLiteral("Excel Export Error");
    output.failureText = QStringLiteral("Could not create the Excel file.\n\n%1");
    ::exportExcel(this, buildReportHtml(), output);
}

// Differs from the other outputs in two ways: it passes the table itself instead of HTML, and it
// does not call refuseEmpty but hands the title and text for an empty table over with the
// settings.
void GstReports::exportCsv()
{
    // Taken once, so the lines before and after the table are made from the same texts.
    const GstAuditSheet s = sheet();
    CsvExportSettings settings;
    settings.emptyTitle = QStringLiteral("Empty Report");
    settings.emptyText = kEmptyExport;
    settings.caption = QStringLiteral("Export GST Audit Report");
    settings.proposedName = fileName(QStringLiteral(".csv"));
    settings.appendExtension = true;
    settings.linesBefore = gstAuditCsvBefore(s);
    settings.linesAfter = gstAuditCsvAfter(s);
    settings.numberColumns = {2, 3, 4}; // taxable amount, GST rate, tax amount
    settings.failureTitle = QStringLiteral("Export Error");
    settings.failureText = QStringLiteral("Could not create the CSV file.\n\n");
    settings.appendFileError = true;
    settings.successTitle = QStringLiteral("Export Complete");
    settings.successText = QStringLiteral("GST Audit Report exported successfully.");
    ::exportCsv(this, m_table, settings);
}
