/*
 * Shows output tax, input tax credit and net payable of one month as three table rows and four
 * cards, and hands the same table on to PDF, Excel and print. The constructor styles and builds
 * the page and fills the month box before connecting it; showing the page then runs the first
 * computation. That computation empties the page before it reads, so a failed read leaves a table
 * without rows, and the row count is what the outputs check before they start. The document takes
 * its cells back from the table. The year is today's throughout.
 */
#include "gstr3bsearch.h"

#include "books/financialyear.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/tabletexts.h"
#include "documents/companyheader.h"
#include "documents/reportoutput.h"
#include "gst/gstr3bcomputation.h"
#include "gst/gstr3bdocument.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The page's looks.
QString pageStyle()
{
    // The selectors match object names given in buildUi and the constructor, so a widget renamed
    // there loses its look here without an error. lblNetTax is named twice: of two equally
    // specific Qt rules the later one wins, so its green has to stay after the look it shares with
    // the other card values.
    return PageStyle()
        .rule(QStringLiteral("QWidget"), QStringLiteral("font-family: \"Segoe UI\"; color: #172033;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("tableCard"),
                QStringLiteral("summaryCard"), QStringLiteral("summaryCard2"), QStringLiteral("summaryCard3"),
                QStringLiteral("summaryCard4")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#dce5f0"), 12})
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 800, QStringLiteral("#102a43")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("sectionSubtitleFilter"),
                 QStringLiteral("sectionSubtitleTable")},
                TextLook{0, 0, QStringLiteral("#667085")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background: #eef4ff; color: #175cd3; font-weight: 700; border-radius: 10px; "
                             "padding: 6px 12px;"))
        .labels({QStringLiteral("sectionTitleFilter"), QStringLiteral("sectionTitleTable")},
                TextLook{15, 700, QString()})
        .labels({QStringLiteral("cardLabel1"), QStringLiteral("cardLabel2"), QStringLiteral("cardLabel3"),
                 QStringLiteral("cardLabel4")},
                TextLook{11, 700, QStringLiteral("#667085")})
        .labels({QStringLiteral("lblOutputTax"), QStringLiteral("lblInputTax"), QStringLiteral("lblNetTax"),
                 QStringLiteral("lblLineCount")},
                TextLook{19, 800, QStringLiteral("#102a43")})
        .labels({QStringLiteral("lblNetTax")}, TextLook{0, 0, QStringLiteral("#14532d")})
        // No border rule: the button keeps the style's own frame, as it always had.
        .rule(QStringLiteral("QPushButton#btnAuditTax"),
              QStringLiteral("background: #2563eb; color: #ffffff; font-weight: 700; border-radius: 8px; "
                             "padding: 8px 16px;"))
        .rule(QStringLiteral("QPushButton#btnAuditTax:hover"), QStringLiteral("background: #1d4ed8;"))
        .rule(QStringLiteral("QPushButton#btnAuditTax:pressed"), QStringLiteral("background: #1e40af;"))
        .rule(QStringLiteral("QTableWidget#tableGstr3b"), QStringLiteral("selection-background-color: #2563eb;"))
        .sheet();
}

// setupTable takes the column count from this list. processGstr3bReport fills column 0 with the
// label and 1 to 4 with amounts, then styles every column's item without a null check, so a header
// added here needs a cell there too.
const QStringList kHeaders{QStringLiteral("GST Table / Nature of Details"),
                           QStringLiteral("Integrated Tax (IGST)"),
                           QStringLiteral("Central Tax (CGST)"),
                           QStringLiteral("State Tax (SGST)"),
                           QStringLiteral("Total Tax Pool (\u20B9)")};

// Titles both the "no report yet" message and the prompts about a missing sales table or missing
// columns; a failed query has a title of its own.
const auto kGuardTitle = QLatin1String("GSTR-3B");
const auto kGuardText = QLatin1String("Pehle GSTR-3B report generate karo.");

// Makes one coloured output button. The colours go on the button itself, because a widget's own
// sheet takes precedence over the page's. The caller still has to put the button into a layout.
QPushButton *outputButton(const QString &name, const QString &text, const QString &colour,
                          const QString &hover, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(34);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: #ffffff; font-weight: bold; "
                                         "border-radius: 8px; padding: 6px 14px; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(colour, hover));
    return button;
}

// Stacks caption, value and hint in one card. The value label is made by the caller, which keeps
// the pointer to update it later; here it only moves from the page into the card, which then owns
// it.
QFrame *summaryCard(const QString &name, const QString &captionName, const QString &caption,
                    QLabel *value, const QString &hintName, const QString &hint, QWidget *parent)
{
    QFrame *card = namedCard(name, parent);
    QVBoxLayout *layout = cardLayout(card, name + QStringLiteral("Layout"), QMargins(16, 12, 16, 12));
    layout->addWidget(namedLabel(captionName, caption, card));
    value->setParent(card);
    layout->addWidget(value);
    layout->addWidget(namedLabel(hintName, hint, card));
    return card;
}

} // namespace

Gstr3bSearch::Gstr3bSearch(QWidget *parent)
    : QWidget(parent)
{
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // buildUi comes first because setupTable works on the m_table it creates. Both must run before
    // the month box is filled below.
    buildUi();
    setupTable();

    // The position in this box is the month less one: the class passes index + 1 on as the month,
    // so the names have to start at January. In May the preset index is 5 - 1 = 4, and the
    // computation gets 4 + 1 = 5 back.
    m_month->clear();
    m_month->addItems(monthNames());
    m_month->setCurrentIndex(Clock::today().month() - 1);
    // Connected only now: choosing the month above computes nothing.
    connect(m_month, &QComboBox::currentIndexChanged, this, &Gstr3bSearch::processGstr3bReport);
    // Runs the same slot as a month change, so the chosen month can be read again after the books
    // have changed without leaving the page.
    connect(m_audit, &QPushButton::clicked, this, &Gstr3bSearch::processGstr3bReport);

    // buildUi keeps the filter card in a local variable only, so it is reached again through the
    // audit button, which was created with the card as its parent. Giving that button another
    // parent would move the three output buttons along with it.
    QWidget *filterCard = m_audit->parentWidget();
    auto *filterLayout = qobject_cast<QBoxLayout *>(filterCard->layout());
    QPushButton *pdf = outputButton(QStringLiteral("btnExportPdf"), QStringLiteral("PDF"),
                                    QStringLiteral("#dc2626"), QStringLiteral("#b91c1c"), filterCard);
    QPushButton *excel = outputButton(QStringLiteral("btnExportExcel"), QStringLiteral("Excel"),
                                      QStringLiteral("#15803d"), QStringLiteral("#166534"), filterCard);
    QPushButton *print = outputButton(QStringLiteral("btnPrint"), QStringLiteral("Print"),
                                      QStringLiteral("#475569"), QStringLiteral("#334155"), filterCard);
    // The cast gives null if the card's layout is no longer a box layout. The buttons would then
    // still be children of the card and connected below, but nothing would place them. With the
    // row layout from buildUi they follow the Audit Tax button in this order.
    if (filterLayout) {
        filterLayout->addWidget(pdf);
        filterLayout->addWidget(excel);
        filterLayout->addWidget(print);
    }
    connect(pdf, &QPushButton::clicked, this, &Gstr3bSearch::exportPdfReport);
    connect(excel, &QPushButton::clicked, this, &Gstr3bSearch::exportExcelReport);
    connect(print, &QPushButton::clicked, this, &Gstr3bSearch::printGstr3bReport);
    // A double click on a cell, whichever row it is in, presses the Print button in code, so it
    // goes through the same check for an empty table as a real click.
    connect(m_table, &QTableWidget::cellDoubleClicked, print, &QPushButton::click);
}

Gstr3bSearch::~Gstr3bSearch() = default;

// Creates the widgets from top to bottom: header, filter, cards, table card. It leaves the month
// box empty and connects nothing; the constructor does both afterwards.
void Gstr3bSearch::buildUi()
{
    setObjectName(QStringLiteral("Gstr3bSearch"));
    setWindowTitle(QStringLiteral("GSTR-3B \u2022 Tax Liability"));
    setMinimumSize(900, 600);
    auto *main = new QVBoxLayout(this);
    main->setSpacing(16);
    main->setContentsMargins(24, 24, 24, 24);

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("GSTR-3B");
    headerSpec.subtitle = QStringLiteral("GST tax liability and input tax credit audit");
    headerSpec.badgeName = QStringLiteral("reportBadge");
    headerSpec.badgeText = QStringLiteral("GSTR-3B \u2022 TAX LIABILITY");
    headerSpec.margins = QMargins(20, 14, 20, 14);
    const PageHeader pageHeader = buildPageHeader(this, headerSpec);
    QFrame *header = pageHeader.card;
    // Kept because showEvent replaces this text with one that carries the company name and GSTIN.
    m_subtitle = pageHeader.subtitle;
    main->addWidget(header);

    QFrame *filter = namedCard(QStringLiteral("filterCard"), this);
    auto *filterLayout = new QHBoxLayout(filter);
    filterLayout->setObjectName(QStringLiteral("filterLayout"));
    filterLayout->setContentsMargins(20, 14, 20, 14);
    auto *filterTitles = new QVBoxLayout;
    filterTitles->addWidget(namedLabel(QStringLiteral("sectionTitleFilter"), QStringLiteral("Tax Period"), filter));
    filterTitles->addWidget(namedLabel(QStringLiteral("sectionSubtitleFilter"),
                                       QStringLiteral("Select month and audit GST liability"), filter));
    filterLayout->addLayout(filterTitles);
    filterLayout->addStretch();
    m_month = new QComboBox(filter);
    m_month->setObjectName(QStringLiteral("cmbMonth"));
    m_month->setMinimumSize(150, 40);
    filterLayout->addWidget(m_month);
    m_audit = namedButton(QStringLiteral("btnAuditTax"), QStringLiteral("Audit Tax"), filter, QSize(150, 40));
    filterLayout->addWidget(m_audit);
    main->addWidget(filter);

    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("summaryGrid"));
    grid->setSpacing(12);
    // The four value labels start as children of the page and are moved into their cards by
    // summaryCard just below. The zeros stand until the first computation, and processGstr3bReport
    // puts them back at the start of each run.
    m_outputTax = namedLabel(QStringLiteral("lblOutputTax"), formatRupees(0), this);
    m_inputTax = namedLabel(QStringLiteral("lblInputTax"), formatRupees(0), this);
    m_netTax = namedLabel(QStringLiteral("lblNetTax"), formatRupees(0), this);
    m_lineCount = namedLabel(QStringLiteral("lblLineCount"), QStringLiteral("0"), this);
    grid->addWidget(summaryCard(QStringLiteral("summaryCard"), QStringLiteral("cardLabel1"),
                                QStringLiteral("OUTPUT TAX"), m_outputTax, QStringLiteral("cardHint1"),
                                QStringLiteral("Tax liability from sales"), this),
                    0, 0);
    grid->addWidget(summaryCard(QStringLiteral("summaryCard2"), QStringLiteral("cardLabel2"),
                                QStringLiteral("INPUT TAX CREDIT"), m_inputTax, QStringLiteral("cardHint2"),
                                QStringLiteral("Eligible purchase ITC"), this),
                    0, 1);
    grid->addWidget(summaryCard(QStringLiteral("summaryCard3"), QStringLiteral("cardLabel3"),
                                QStringLiteral("NET TAX PAYABLE"), m_netTax, QStringLiteral("cardHint3"),
                                QStringLiteral("Output tax after ITC"), this),
                    0, 2);
    grid->addWidget(summaryCard(QStringLiteral("summaryCard4"), QStringLiteral("cardLabel4"),
                                QStringLiteral("TAX ROWS"), m_lineCount, QStringLiteral("cardHint4"),
                                QStringLiteral("GSTR-3B summary rows"), this),
                    0, 3);
    main->addLayout(grid);

    SectionCardSpec tableSpec;
    tableSpec.cardName = QStringLiteral("tableCard");
    tableSpec.title = QStringLiteral("GSTR-3B Tax Summary");
    tableSpec.subtitle = QStringLiteral("Output liability, eligible ITC and net payable tax");
    tableSpec.titleName = QStringLiteral("sectionTitleTable");
    tableSpec.subtitleName = QStringLiteral("sectionSubtitleTable");
    tableSpec.margins = QMargins(18, 14, 18, 14);
    // Asks for a title row, which the period label is added to further down without a check; the
    // two belong together.
    tableSpec.titleRow = true;
    const SectionCard summaryTable = buildSectionCard(this, tableSpec);
    QFrame *tableCard = summaryTable.card;
    QVBoxLayout *tableLayout = summaryTable.layout;
    tableLayout->setObjectName(QStringLiteral("tableCardLayout"));
    m_period = namedLabel(QStringLiteral("lblPeriod"), QStringLiteral("Period"), tableCard);
    m_period->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    summaryTable.titleRow->addWidget(m_period);
    m_table = new QTableWidget(tableCard);
    m_table->setObjectName(QStringLiteral("tableGstr3b"));
    // Low enough that the status line below keeps its own place on a laptop screen.
    m_table->setMinimumHeight(180);
    tableLayout->addWidget(m_table);
    m_status = namedLabel(QStringLiteral("lblStatus"), QStringLiteral("Ready"), tableCard);
    m_status->setMinimumHeight(28);
    tableLayout->addWidget(m_status);
    // The stretch of 1 gives the table card the spare height when the window grows, since the
    // header, filter and cards have no stretch.
    main->addWidget(tableCard, 1);
}

// Gives the table its columns and behaviour once. Later runs change just the rows, so the headers
// and resize modes set here stay in force.
void Gstr3bSearch::setupTable()
{
    // clear() removes items and header texts but keeps the number of rows and columns, so the rows
    // are dropped separately. The column count has to be set before the labels, because labels are
    // given to existing columns.
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(int(kHeaders.size()));
    m_table->setHorizontalHeaderLabels(kHeaders);
    QHeaderView *header = m_table->horizontalHeader();
    // The description column takes the width left over, while the four amount columns are as wide
    // as their contents, so large figures are not cut.
    for (int c = 0; c < kHeaders.size(); ++c)
        header->setSectionResizeMode(c, c == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setShowGrid(true);
    // Sorting stays off because rows are filled cell by cell by index; a sorted table could move a
    // row after its first cell. It also keeps output, credit and net in that order.
    m_table->setSortingEnabled(false);
    // The table takes no keyboard focus, but mouse clicks still select a row and double clicks
    // still print.
    m_table->setFocusPolicy(Qt::NoFocus);
}

// With "May" in the box and 2024 on the clock this gives "May 2024". The year is read from the
// clock on each call, so the label follows a change of year while the program runs.
QString Gstr3bSearch::periodLabel() const
{
    return m_month->currentText() + QLatin1Char(' ') + QString::number(Clock::today().year());
}

// The company header is loaded again on each show, so edited company details appear without a
// restart. The GSTIN part is left out when there is none. The report comes last and refreshes the
// figures as well.
void Gstr3bSearch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const CompanyHeader header = loadCompanyHeaderWithPlainGstin();
    QString subtitle = QStringLiteral("GST tax liability and input tax credit audit \u2022 ")
                       + header.companyName;
    if (!header.gstin.isEmpty())
        subtitle += QStringLiteral(" \u2022 GSTIN: ") + header.gstin;
    m_subtitle->setText(subtitle);
    processGstr3bReport();
}

// Empties the page, computes the month, and then either reports the failure and returns or fills
// table, cards and status line. It is run by showEvent, the month box and the Audit Tax button, so
// it must not depend on what an earlier run left behind.
void Gstr3bSearch::processGstr3bReport()
{
    // Reset before the read, because each failure below returns early: the page then shows zeros
    // and no rows instead of the previous month's figures, and refuseWithoutReport stops the
    // outputs.
    m_table->setRowCount(0);
    m_outputTax->setText(formatRupees(0));
    m_inputTax->setText(formatRupees(0));
    m_netTax->setText(formatRupees(0));
    m_lineCount->setText(QStringLiteral("0"));
    m_period->setText(periodLabel());

    // The box counts from 0 and computeGstr3b from 1, so index 0, January, is passed as month 1.
    const Gstr3bResult result = computeGstr3b(m_month->currentIndex() + 1, Clock::today().year());
    // The cases list the failures without a default, so a compiler that checks enum switches can
    // point out a new one. A missing database is told in the status line alone; the other failures
    // also raise a prompt, which matters as this runs on every show.
    switch (result.failure) {
    case GstComputation::Failure::None:
        break;
    case GstComputation::Failure::NoDatabase:
        m_status->setText(QStringLiteral("Database is not connected"));
        return;
    case GstComputation::Failure::NoSalesTable:
        m_status->setText(QStringLiteral("sales_ledgers table not found"));
        Prompts::critical(this, kGuardTitle, QStringLiteral("sales_ledgers table nahi mila."));
        return;
    case GstComputation::Failure::MissingColumns:
        m_status->setText(QStringLiteral("Required sales columns are missing"));
        Prompts::critical(this, kGuardTitle,
                          QStringLiteral("sales_ledgers mein date aur total_amount required hain."));
        return;
    // Both query failures are told alike; the driver's own message in the prompt is what tells
    // them apart.
    case GstComputation::Failure::PrepareFailed:
    case GstComputation::Failure::FetchFailed:
        m_status->setText(QStringLiteral("Sales data query failed"));
        Prompts::critical(this, QStringLiteral("GSTR-3B Query Error"), result.driverError);
        return;
    }

    const Gstr3bFigures &f = result.figures;
    // One table row before it becomes cells. The total is not held but summed from the three
    // heads; the text colour is for the label cell, and highlight overrides it.
    struct Line
    {
        QString label;
        double igst, cgst, sgst;
        QColor text;
        bool highlight;
    };
    // The net row is taken as computeGstr3b gives it and not subtracted here from the two rows
    // above, so the rule for netting each head stays in one place.
    const Line lines[] = {
        {QStringLiteral("3.1  Outward Taxable Supplies (Output Liability)"), f.outputIgst,
         f.outputCgst, f.outputSgst, QColor(QStringLiteral("#172033")), false},
        {QStringLiteral("4.0  Eligible ITC (Input Tax Credit Available)"), f.itcIgst, f.itcCgst,
         f.itcSgst, QColor(QStringLiteral("#175cd3")), false},
        {QStringLiteral("6.1  Net Tax Payable Ledger (After ITC Offset)"), f.netIgst, f.netCgst,
         f.netSgst, QColor(QStringLiteral("#ffffff")), true},
    };
    QFont font(QStringLiteral("Segoe UI"), 9);
    font.setWeight(QFont::Bold);
    for (const Line &line : lines) {
        // The count before the insert is the index of the new row: 0, 1, then 2.
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        // Heads of 100, 45 and 45 give a fourth value of 190. The cards add the same heads in the
        // same order through outputTotal(), itcTotal() and netTotal(), so a row's total and its
        // card agree.
        const double values[] = {line.igst, line.cgst, line.sgst, line.igst + line.cgst + line.sgst};
        auto *label = new QTableWidgetItem(line.label);
        label->setForeground(line.text);
        m_table->setItem(r, 0, label);
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(amountText(values[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c + 1, item);
        }
        // A second pass, because it needs all five cells of the row in place: item() returns null
        // for a cell that was not set. On the highlighted row the white text here replaces the
        // label's own colour too.
        for (int c = 0; c < m_table->columnCount(); ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            item->setFont(font);
            if (line.highlight) {
                item->setBackground(QColor(QStringLiteral("#2563eb")));
                item->setForeground(QColor(QStringLiteral("#ffffff")));
            }
        }
    }

    m_outputTax->setText(formatRupees(f.outputTotal()));
    m_inputTax->setText(formatRupees(f.itcTotal()));
    m_netTax->setText(formatRupees(f.netTotal()));
    // This is 3 after a successful run even if all amounts are zero, so a month without sales or
    // purchases can still be printed and exported.
    m_lineCount->setText(QString::number(m_table->rowCount()));
    m_period->setText(periodLabel());
    // Invoices decide first, then credit, then the "no data" text. Credit is compared in paise, so
    // a tiny remainder from adding doubles does not pass for a purchase. In the first text the
    // count fills %1, and the two amounts then fill the remaining %2 and %3 in one step.
    if (f.invoiceCount > 0)
        m_status->setText(QStringLiteral("Audit ready \u2022 %1 invoice(s) \u2022 Taxable \u20B9 %2 \u2022 Gross \u20B9 %3")
                              .arg(f.invoiceCount)
                              .arg(amountText(f.taxableTotal), amountText(f.grossTotal)));
    else if (toPaise(f.itcTotal()) > 0)
        m_status->setText(QStringLiteral("No sales invoices found \u2022 Purchase ITC \u20B9 %1")
                              .arg(amountText(f.itcTotal())));
    else
        m_status->setText(QStringLiteral("No GST sales/purchase data found for %1").arg(periodLabel()));
    // Done last, since the row heights depend on the font and texts set above.
    m_table->resizeRowsToContents();
}

// Takes the headers and cells as the table shows them, so the document repeats the screen to the
// last digit. The month is given both as text, for display, and as a number, for the recount.
Gstr3bSheet Gstr3bSearch::sheet() const
{
    Gstr3bSheet s;
    s.headers = tableHeaderTexts(m_table);
    s.rows = tableRowTexts(m_table);
    s.monthText = m_month->currentText();
    s.month = m_month->currentIndex() + 1;
    s.year = Clock::today().year();
    return s;
}

// The cells come from the table, but the company header and the recount of invoices and gross
// sales are read at the moment of the call. The recount gets the sheet's month and year, so both
// name the same period.
QString Gstr3bSearch::buildReportHtml() const
{
    const Gstr3bSheet s = sheet();
    return gstr3bHtml(s, loadCompanyHeaderWithPlainGstin(), gstr3bRecount(s.month, s.year));
}

// Returns true when the caller has to stop. The table is without rows before the first computation
// and after a failed one; a month with no data still has its three rows and passes.
bool Gstr3bSearch::refuseWithoutReport()
{
    if (m_table->rowCount() > 0)
        return false;
    Prompts::information(this, kGuardTitle, kGuardText);
    return true;
}

// Checks the table first, so no document is built and no file is asked for when there is nothing
// to export. The proposed name carries the month in the box and today's year.
void Gstr3bSearch::exportPdfReport()
{
    if (refuseWithoutReport())
        return;
    FileOutput output;
    output.caption = QStringLiteral("Export GSTR-3B PDF");
    output.defaultName = gstr3bFileName(m_month->currentText(), Clock::today().year(), QStringLiteral(".pdf"));
    output.filter = QStringLiteral("PDF Files (*.pdf)");
    output.successTitle = QStringLiteral("PDF Export");
    output.successText = QStringLiteral("GSTR-3B PDF successfully export ho gaya.");
    exportPdf(this, gstr3bPdfJob(buildReportHtml()), output);
}

// The .xls is given the same HTML as the PDF, not a native workbook, so a change to the document
// shows in both.
void Gstr3bSearch::exportExcelReport()
{
    if (refuseWithoutReport())
        return;
    FileOutput output;
    output.caption = QStringLiteral("Export GSTR-3B Excel");
    output.defaultName = gstr3bFileName(m_month->currentText(), Clock::today().year(), QStringLiteral(".xls"));
    output.filter = QStringLiteral("Excel Files (*.xls)");
    output.successTitle = QStringLiteral("Excel Export");
    output.successText = QStringLiteral("GSTR-3B Excel file successfully export ho gayi.");
    output.failureTitle = QStringLiteral("Excel Export");
    output.failureText = QStringLiteral("Excel file create nahi ho payi:\n%1");
    exportExcel(this, buildReportHtml(), output);
}

// Shares the HTML with the exports but uses the print job instead of the PDF job, as paper and
// orientation are the printer's here and fixed to A4 portrait there.
void Gstr3bSearch::printGstr3bReport()
{
    if (refuseWithoutReport())
        return;
    ::printReport(this, gstr3bPrintJob(buildReportHtml()));
}
