/*
 * Builds the GST dashboard page and fills it with the current month's output tax. The constructor
 * applies the style sheet, creates the widgets and connects the buttons, but reads no sales. Each
 * show, and the recalculate button, runs computeGstSales() with the options fixed here and writes
 * the result into the metric labels, the breakdown table and the status line. The CSV export then
 * takes its figures from the table's cells, so it carries what was last calculated and does not
 * query the sales again.
 */
#include "gstcompliance.h"

#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "documents/csvexport.h"
#include "documents/sheetcells.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The selectors work by object name, so each name here must equal the one buildUi() gives the
    // widget. Qt reports no error for a selector that matches nothing; the widget just loses its
    // look.
    PageStyle style;
    style.rule(QStringLiteral("QWidget#gstcompliance"),
               QStringLiteral("background:#f3f6fb; color:#172033; font-family:\"Segoe UI\";"))
        .cards({QStringLiteral("topHeader"), QStringLiteral("infoCard"), QStringLiteral("summaryCard"),
                QStringLiteral("actionCard"), QStringLiteral("tableCard"), QStringLiteral("statusCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#dfe6f0"), 15})
        .rule(QStringLiteral("QLabel#gstIcon"),
              QStringLiteral("background:#2563eb; color:#ffffff; font-weight:800; border-radius:14px;"))
        .labels({QStringLiteral("pageTitle")}, TextLook{22, 800, QStringLiteral("#102a43")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("tableSubtitle")},
                TextLook{0, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QLabel#gstBadge"),
              QStringLiteral("background:#eef4ff; color:#1d4ed8; font-weight:700; border-radius:10px;"))
        .labels({QStringLiteral("cardCaption"), QStringLiteral("metricTitle")},
                TextLook{10, 700, QStringLiteral("#64748b")})
        .labels({QStringLiteral("infoValue")}, TextLook{15, 700, QStringLiteral("#102a43")})
        .labels({QStringLiteral("metricValue")}, TextLook{18, 800, QStringLiteral("#102a43")})
        .cards({QStringLiteral("metricInvoice"), QStringLiteral("metricLocal"), QStringLiteral("metricInter"),
                QStringLiteral("metricTaxable"), QStringLiteral("metricGross"), QStringLiteral("metricTax")},
               CardLook{QStringLiteral("#f8fafc"), QStringLiteral("#e2e8f0"), 10});
    // Each metric's own colour along its top edge.
    const QList<QPair<const char *, const char *>> accents{
        {"metricInvoice", "#64748b"}, {"metricLocal", "#2563eb"}, {"metricInter", "#7c3aed"},
        {"metricTaxable", "#0891b2"}, {"metricGross", "#0f766e"}, {"metricTax", "#dc2626"}};
    // The keys are the card names that buildUi() passes to metricCard(). A new metric needs its
    // name both here and in the list of cards above.
    for (const auto &accent : accents)
        style.rule(QStringLiteral("QFrame#") + QLatin1String(accent.first),
                   QStringLiteral("border-top:3px solid ") + QLatin1String(accent.second) + QLatin1Char(';'));
    // All six value labels share the name metricValue, so the red is limited by going through the
    // enclosing metricTax card. With two names in the selector it also outranks the plain
    // metricValue colour set earlier.
    return style.rule(QStringLiteral("QFrame#metricTax QLabel#metricValue"), QStringLiteral("color:#dc2626;"))
        .labels({QStringLiteral("tableTitle")}, TextLook{15, 800, QString()})
        .rule(QStringLiteral("QPushButton"),
              QStringLiteral("background:#ffffff; border:1px solid #cbd5e1; border-radius:8px; padding:7px 14px;"))
        .rule(QStringLiteral("QPushButton#btnCalculate"),
              QStringLiteral("background:#2563eb; color:#ffffff; border:none; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnExport"),
              QStringLiteral("background:#0f766e; color:#ffffff; border:none; font-weight:700;"))
        .rule(QStringLiteral("QPushButton#btnEwayBill"), QStringLiteral("background:#fff7ed; color:#c2410c;"))
        .labels({QStringLiteral("lblStatus")}, TextLook{10, 700, QStringLiteral("#2563eb")})
        .labels({QStringLiteral("footerLabel")}, TextLook{9, 0, QStringLiteral("#94a3b8")})
        .sheet();
}

// The column order is shared by three places: addTaxRow() fills columns 1 to 5 by position,
// csvLines() marks those same columns as figures, and csvLines() has its own heading text without
// the rupee sign. Change them together.
const QStringList kHeaders{QStringLiteral("Tax Head"),       QStringLiteral("Taxable Value (\u20B9)"),
                           QStringLiteral("CGST (\u20B9)"),  QStringLiteral("SGST (\u20B9)"),
                           QStringLiteral("IGST (\u20B9)"),  QStringLiteral("Total Tax (\u20B9)")};

// "March 2026", in English whatever the machine's language.
QString monthOf(const QDate &day)
{
    return QLocale(QLocale::English).toString(day, QStringLiteral("MMMM yyyy"));
}

// The returned item has no owner until it is passed to QTableWidget::setItem(), which takes it
// over.
QTableWidgetItem *makeTableItem(const QString &text, Qt::Alignment alignment, bool bold)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    if (bold) {
        // Only bold items get a font of their own; the others follow the font of the table.
        QFont font(QStringLiteral("Segoe UI"), 9);
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// Adds a captioned card to the row and returns just the value label, since the caption never
// changes. The label starts empty and gets its text from updatePeriodInfo().
QLabel *infoCard(const QString &caption, QHBoxLayout *row, QWidget *parent)
{
    QFrame *card = namedCard(QStringLiteral("infoCard"), parent);
    QVBoxLayout *layout = cardLayout(card, QStringLiteral("infoCardLayout"), QMargins(17, 11, 17, 11));
    layout->addWidget(namedLabel(QStringLiteral("cardCaption"), caption, card));
    QLabel *value = namedLabel(QStringLiteral("infoValue"), QString(), card);
    layout->addWidget(value);
    row->addWidget(card);
    return value;
}

// The name serves twice: it selects the card's accent colour in pageStyle() and, with "Layout"
// added, names the card's layout. The returned label belongs to the card, so the page keeps a
// plain pointer to it.
QLabel *metricCard(const QString &name, const QString &title, QHBoxLayout *row, QWidget *parent)
{
    QFrame *card = namedCard(name, parent);
    card->setMinimumHeight(82);
    QVBoxLayout *layout = cardLayout(card, name + QStringLiteral("Layout"), QMargins(11, 9, 11, 9));
    layout->addWidget(namedLabel(QStringLiteral("metricTitle"), title, card));
    QLabel *value = namedLabel(QStringLiteral("metricValue"), QStringLiteral("0"), card);
    layout->addWidget(value);
    row->addWidget(card);
    return value;
}

} // namespace

GstComputationOptions complianceOptions()
{
    GstComputationOptions options;
    // The number filter is put into the query only if sales_ledgers has an invoice_no column;
    // without that column every positive bill of the month counts.
    options.numbers = GstComputationOptions::Numbers::InvoicesOnly;
    // An invoice whose lines give neither taxable value nor tax counts its whole bill as taxable,
    // with tax 0. It therefore raises the taxable figure but not the output tax.
    options.emptyLines = GstComputationOptions::EmptyLines::Bill;
    // Scales taxable value and tax by one factor, which keeps the rate. With a bill of 118.00 and
    // lines of 110.00 + 19.80 = 129.80, the factor is 118 / 129.80, giving 100.00 + 18.00. A sum
    // up to 0.05 above the bill is left as it is.
    options.billFit = GstComputationOptions::BillFit::Cap;
    // An inter-state row puts all its tax under IGST, while any other row is halved into CGST and
    // SGST. The choice compares the party's GSTIN with the business's own.
    options.split = GstComputationOptions::Split::ByState;
    return options;
}

gstcompliance::gstcompliance(QWidget *parent)
    : QWidget(parent)
{
    // Must stay equal to the name in the sheet's first rule, QWidget#gstcompliance.
    setObjectName(QStringLiteral("gstcompliance"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the page colour would be missing.
    setAttribute(Qt::WA_StyledBackground);
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // buildUi() has to come first: setupTable() and updatePeriodInfo() use the pointers it sets,
    // and the connections below look up the buttons it creates.
    buildUi();
    setupTable();
    updatePeriodInfo();

    // The buttons are not kept as members but found by object name. A name that matches no button
    // gives a null pointer, and the connection is then not made, with only a runtime warning from
    // Qt.
    const auto button = [this](const char *name) {
        return findChild<QPushButton *>(QLatin1String(name));
    };
    // The slots follow Qt's on_<object>_<signal> naming but are connected by hand. Calling
    // connectSlotsByName() as well would make each click run its slot twice.
    connect(button("btnInvoice"), &QPushButton::clicked, this, &gstcompliance::on_btnInvoice_clicked);
    connect(button("btnSummary"), &QPushButton::clicked, this, &gstcompliance::on_btnSummary_clicked);
    connect(button("btnExport"), &QPushButton::clicked, this, &gstcompliance::on_btnExport_clicked);
    connect(button("btnEwayBill"), &QPushButton::clicked, this, &gstcompliance::on_btnEwayBill_clicked);
    connect(button("btnCalculate"), &QPushButton::clicked, this, &gstcompliance::on_btnCalculate_clicked);
    // The month's figures are computed when the page is shown (every show
    // computes them again), not when the main window builds every page.
}

gstcompliance::~gstcompliance() = default;

void gstcompliance::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    // Lets the content follow the width of the window; scrolling starts once the content's minimum
    // size no longer fits.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll);
    auto *content = new QWidget(m_scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(22, 20, 22, 20);
    layout->setSpacing(14);
    // The scroll area takes ownership of the content here, so the page needs no pointer to it.
    m_scroll->setWidget(content);

    PageHeaderSpec headerSpec;
    headerSpec.cardName = QStringLiteral("topHeader");
    headerSpec.title = QStringLiteral("GST Compliance");
    headerSpec.subtitle = QStringLiteral("Real GST output-tax overview from saved sales invoices and "
                                         "transaction-time GST history.");
    headerSpec.badgeName = QStringLiteral("gstBadge");
    headerSpec.badgeText = QStringLiteral("GST  \u2022  COMPLIANCE");
    headerSpec.margins = QMargins(22, 16, 22, 16);
    const PageHeader header = buildPageHeader(content, headerSpec);
    QFrame *top = header.card;
    QLabel *icon = namedLabel(QStringLiteral("gstIcon"), QStringLiteral("GST"), top);
    icon->setFixedSize(54, 54);
    icon->setAlignment(Qt::AlignCenter);
    // Index 0 puts the icon ahead of everything buildPageHeader() has already placed in the row.
    header.row->insertWidget(0, icon);
    header.subtitle->setWordWrap(true);
    header.badge->setMinimumSize(145, 36);
    layout->addWidget(top);

    auto *infoRow = new QHBoxLayout;
    infoRow->setSpacing(12);
    m_gstin = infoCard(QStringLiteral("BUSINESS GSTIN"), infoRow, content);
    m_period = infoCard(QStringLiteral("TAX PERIOD"), infoRow, content);
    layout->addLayout(infoRow);

    QFrame *summary = namedCard(QStringLiteral("summaryCard"), content);
    auto *metrics = new QHBoxLayout(summary);
    metrics->setContentsMargins(12, 12, 12, 12);
    metrics->setSpacing(9);
    // The first argument must be one of the names that pageStyle() knows, or the card appears
    // without its frame and accent.
    m_invoices = metricCard(QStringLiteral("metricInvoice"), QStringLiteral("GST INVOICES"), metrics, summary);
    m_local = metricCard(QStringLiteral("metricLocal"), QStringLiteral("LOCAL SALES"), metrics, summary);
    m_inter = metricCard(QStringLiteral("metricInter"), QStringLiteral("INTER-STATE"), metrics, summary);
    m_taxable = metricCard(QStringLiteral("metricTaxable"), QStringLiteral("TAXABLE VALUE"), metrics, summary);
    m_gross = metricCard(QStringLiteral("metricGross"), QStringLiteral("GROSS SALES"), metrics, summary);
    m_tax = metricCard(QStringLiteral("metricTax"), QStringLiteral("OUTPUT TAX"), metrics, summary);
    layout->addWidget(summary);

    QFrame *actions = namedCard(QStringLiteral("actionCard"), content);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(14, 11, 14, 11);
    actionRow->setSpacing(9);
    // The object names given to these buttons are the keys the constructor uses to find and
    // connect them.
    actionRow->addWidget(namedButton(QStringLiteral("btnInvoice"), QStringLiteral("GST Invoice"), actions, QSize(110, 34)));
    actionRow->addWidget(namedButton(QStringLiteral("btnSummary"), QStringLiteral("GSTR-1 Summary"), actions, QSize(130, 34)));
    actionRow->addWidget(namedButton(QStringLiteral("btnEwayBill"), QStringLiteral("E-Way Bill"), actions, QSize(100, 34)));
    // The stretch keeps the three guidance buttons at the left and pushes recalculation and export
    // to the right edge.
    actionRow->addStretch();
    actionRow->addWidget(namedButton(QStringLiteral("btnCalculate"), QStringLiteral("\u21BB  Recalculate"), actions, QSize(130, 34)));
    actionRow->addWidget(namedButton(QStringLiteral("btnExport"), QStringLiteral("Export CSV"), actions, QSize(110, 34)));
    layout->addWidget(actions);

    SectionCardSpec tableSpec;
    tableSpec.cardName = QStringLiteral("tableCard");
    tableSpec.title = QStringLiteral("GST TAX BREAKDOWN");
    tableSpec.subtitle = QStringLiteral("Current month output-tax classification \u2022 "
                                        "transaction-time GST history is used first.");
    tableSpec.titleName = QStringLiteral("tableTitle");
    tableSpec.subtitleName = QStringLiteral("tableSubtitle");
    tableSpec.margins = QMargins(16, 14, 16, 14);
    const SectionCard breakdown = buildSectionCard(content, tableSpec);
    QFrame *tableCard = breakdown.card;
    QVBoxLayout *tableLayout = breakdown.layout;
    tableLayout->setObjectName(QStringLiteral("tableCardLayout"));
    m_table = new QTableWidget(tableCard);
    m_table->setObjectName(QStringLiteral("tableBreakdown"));
    // The table takes the spare height through its stretch factor but does not shrink below this;
    // in a low window the page scrolls instead.
    m_table->setMinimumHeight(330);
    tableLayout->addWidget(m_table, 1);
    layout->addWidget(tableCard, 1);

    QFrame *statusCard = namedCard(QStringLiteral("statusCard"), content);
    auto *statusRow = new QHBoxLayout(statusCard);
    statusRow->setContentsMargins(14, 8, 14, 8);
    m_status = namedLabel(QStringLiteral("lblStatus"), QStringLiteral("Ready"), statusCard);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(namedLabel(QStringLiteral("footerLabel"), QStringLiteral("Orvi-Q \u2022 GST Compliance"),
                                    statusCard));
    layout->addWidget(statusCard);
}

// Prepares the columns and behaviour once; the rows come later from calculateCompliance(). The
// column count has to be set before the labels and resize modes, because both apply to columns
// that already exist.
void gstcompliance::setupTable()
{
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(int(kHeaders.size()));
    m_table->setHorizontalHeaderLabels(kHeaders);
    QHeaderView *header = m_table->horizontalHeader();
    // The tax head column absorbs the spare width, while the amount columns stay as wide as their
    // longest text, so figures are not cut off.
    for (int c = 0; c < int(kHeaders.size()); ++c)
        header->setSectionResizeMode(c, c == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // csvLines() exports the text of the cells, so an edit made here would end up in the report as
    // if it had been calculated.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setWordWrap(false);
    m_table->setShowGrid(true);
}

// Reads the date and the GSTIN afresh, so a GSTIN changed in the profile, or a new month, appears
// the next time the page is shown.
void gstcompliance::updatePeriodInfo()
{
    m_period->setText(QStringLiteral("Tax Period: ") + monthOf(Clock::today()));
    const QString gstin = businessGstin();
    // The placeholder is for the screen only. csvLines() asks businessGstin() itself and does not
    // export this sentence.
    m_gstin->setText(gstin.isEmpty() ? QStringLiteral("GSTIN not configured in Company Profile") : gstin);
}

// The style set on the label itself takes precedence over the page's lblStatus rule, so both
// branches give colour, size and weight in full. Otherwise a normal message after an alert could
// keep part of the alert's look.
void gstcompliance::setStatus(const QString &text, bool alert)
{
    m_status->setText(text);
    m_status->setStyleSheet(alert ? QStringLiteral("color:#dc2626;font-size:10px;font-weight:800;")
                                  : QStringLiteral("color:#2563eb;font-size:10px;font-weight:700;"));
}

// Appends one row at the end, so the order of the calls is the order on screen and in the CSV. The
// amounts are given in the column order of kHeaders.
void gstcompliance::addTaxRow(const QString &name, double taxable, double cgst, double sgst, double igst,
                              double totalTax, bool bold)
{
    // The count before the insertion is the index of the new row.
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_table->setItem(r, 0, makeTableItem(name, Qt::AlignLeft | Qt::AlignVCenter, bold));
    const double values[] = {taxable, cgst, sgst, igst, totalTax};
    for (int c = 0; c < 5; ++c)
        m_table->setItem(r, c + 1, makeTableItem(amountText(values[c]), right, bold));
    // Has to follow the loop, because item(r, 5) is null until setItem() has run. The test is made
    // in paise, and a total of zero or less keeps the normal colour.
    if (toPaise(totalTax) > 0)
        m_table->item(r, 5)->setForeground(QColor(QStringLiteral("#dc2626")));
}

// Resets everything first and fills it only after a successful computation. A failure thus leaves
// zeros and an empty table rather than earlier figures beside an error, and an export made then
// contains just the header lines.
bool gstcompliance::calculateCompliance()
{
    // Deletes the rows with their items but keeps the column headings from setupTable().
    m_table->setRowCount(0);
    for (QLabel *count : {m_invoices, m_local, m_inter})
        count->setText(QStringLiteral("0"));
    for (QLabel *amount : {m_taxable, m_gross, m_tax})
        amount->setText(formatRupees(0));
    setStatus(QStringLiteral("Loading..."), false);

    // Taken once, so the month that is queried and the month named in the "No GST invoices"
    // message agree even if midnight passes in between.
    const QDate today = Clock::today();
    const GstComputation sales =
        computeGstSales(GstPeriod::month(today.year(), today.month()), complianceOptions());
    // Each failure sets its own alert and returns before any figure is written. There is no
    // default branch, which lets a compiler warn when a new Failure value is not handled.
    switch (sales.failure) {
    case GstComputation::Failure::None:
        break;
    case GstComputation::Failure::NoDatabase:
        setStatus(QStringLiteral("Database connection is not available."), true);
        return false;
    // Both cases share one message: either the table was not found, or it lacks its date or
    // total_amount column.
    case GstComputation::Failure::NoSalesTable:
    case GstComputation::Failure::MissingColumns:
        setStatus(QStringLiteral("sales_ledgers table/required columns are missing."), true);
        return false;
    // The driver's text is filled in only for this failure and the next one; the earlier cases
    // come from checks made before the query.
    case GstComputation::Failure::PrepareFailed:
        setStatus(QStringLiteral("GST query prepare failed: ") + sales.driverError, true);
        return false;
    case GstComputation::Failure::FetchFailed:
        setStatus(QStringLiteral("GST sales fetch failed: ") + sales.driverError, true);
        return false;
    }

    const GstTotals &t = sales.totals;
    // This row is the total, and the three below split the same tax by head, so the Total Tax
    // column must not be added up. Local sales with a tax of 180 show 180, 90, 90 and 0, which
    // would sum to 360.
    addTaxRow(QStringLiteral("Output Tax - Current Month Sales"), t.taxable, t.cgst, t.sgst, t.igst, t.tax, true);
    // The head rows carry a taxable value of 0, because the taxable amount in the first row is
    // common to all heads.
    addTaxRow(QStringLiteral("CGST"), 0, t.cgst, 0, 0, t.cgst, false);
    addTaxRow(QStringLiteral("SGST"), 0, 0, t.sgst, 0, t.sgst, false);
    addTaxRow(QStringLiteral("IGST"), 0, 0, 0, t.igst, t.igst, false);

    // Each counted row is either same-state or inter-state, so this number equals the two counts
    // that follow.
    m_invoices->setText(QString::number(t.count));
    m_local->setText(QString::number(t.sameState));
    m_inter->setText(QString::number(t.interState));
    m_taxable->setText(formatRupees(t.taxable));
    // Gross is the sum of the bills, not taxable plus tax. The cap only scales lines down: a bill
    // of 1000 with lines of 800 + 144 adds 1000 here but 944 to the other two figures.
    m_gross->setText(formatRupees(t.bill));
    m_tax->setText(formatRupees(t.tax));

    const QString plural = t.count == 1 ? QString() : QStringLiteral("s");
    // Three outcomes are told apart: invoices with tax, invoices whose tax is zero to the paisa,
    // and no invoices. None counts as a failure, so all use the normal colour. In the texts each
    // arg() fills the lowest marker left, so the order of the arguments matters.
    if (t.count > 0 && toPaise(t.tax) > 0)
        setStatus(QStringLiteral("%1 invoice%2 \u2022 Output GST \u20B9 %3 \u2022 Local %4 \u2022 Inter-state %5")
                      .arg(t.count)
                      .arg(plural, amountText(t.tax))
                      .arg(t.sameState)
                      .arg(t.interState),
                  false);
    else if (t.count > 0)
        setStatus(QStringLiteral("%1 invoice%2 loaded, but saved GST amount is zero. Check GST rate/tax type in "
                                 "GST Sales Entry.")
                      .arg(t.count)
                      .arg(plural),
                  false);
    else
        setStatus(QStringLiteral("No GST invoices found for ") + monthOf(today) + QLatin1Char('.'), false);
    // An empty month is also a success, so the recalculate button confirms it too.
    return true;
}

// The computation runs directly in the event handler, so the page waits for the query to finish.
// Resetting the scroll bar at the end brings the header and metrics into view even if the page was
// left scrolled down.
void gstcompliance::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updatePeriodInfo();
    calculateCompliance();
    m_scroll->verticalScrollBar()->setValue(0);
}

// Like the GSTR-1 and E-Way Bill buttons below, this only tells the user which section to go to;
// it opens nothing and changes no data.
void gstcompliance::on_btnInvoice_clicked()
{
    Prompts::information(this, QStringLiteral("GST Invoice"),
                         QStringLiteral("GST Invoice ke liye Sales / GST Sales Entry section use karein."));
}

void gstcompliance::on_btnSummary_clicked()
{
    Prompts::information(this, QStringLiteral("GSTR-1 Summary"),
                         QStringLiteral("Detailed filing data ke liye GSTR-1 Ready Report use karein."));
}

void gstcompliance::on_btnEwayBill_clicked()
{
    Prompts::information(this, QStringLiteral("E-Way Bill"),
                         QStringLiteral("E-Way Bill generator module ko alag se use karein."));
}

void gstcompliance::on_btnCalculate_clicked()
{
    // Success is told only when the figures were computed.
    if (calculateCompliance())
        Prompts::information(this, QStringLiteral("GST Recalculated"),
                             QStringLiteral("Current month GST compliance data successfully recalculated."));
}

// Mixes two sources: the period and GSTIN are read at the moment of the call, while the tax rows
// are the texts of the table as last calculated. It runs no sales query.
QStringList gstcompliance::csvLines() const
{
    // A GSTIN stored with a comma, quote or line break in it would split
    // the line: such a one is quoted as a CSV cell.
    const QString gstin = businessGstin();
    // Static, so the pattern is compiled once. A stored value such as "AB,CD" matches because of
    // its comma; unquoted, it would spread over two cells after the caption.
    static const QRegularExpression splitsALine(QStringLiteral("[\",\r\n]"));
    const QString gstinCell = gstin.contains(splitsALine) ? csvField(gstin) : sheetText(gstin);
    // These are complete lines joined by hand, not passed through csvRow(), so the fixed texts
    // must not contain stray commas. The empty string leaves a blank line between the report
    // details and the table.
    QStringList lines{QStringLiteral("Orvi-Q GST Compliance Report"),
                      QStringLiteral("Tax Period,") + monthOf(Clock::today()),
                      QStringLiteral("Company GSTIN,") + gstinCell, QString(),
                      QStringLiteral("Tax Head,Taxable Value,CGST,SGST,IGST,Total Tax")};
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_table->columnCount(); ++c) {
            const QTableWidgetItem *item = m_table->item(r, c);
            // A cell without an item still adds an empty text, so the values after it stay in
            // their own columns.
            cells << (item ? item->text() : QString());
        }
        lines << csvRow(cells, {1, 2, 3, 4, 5}); // the figures after the tax head
    }
    return lines;
}

void gstcompliance::on_btnExport_clicked()
{
    // The month is written as year and two-digit month, so March 2026 proposes
    // OrviQ_GST_Compliance_2026_03.csv and files sort by period. It is only a suggestion that the
    // user can change in the dialog.
    const QString proposed = QDir::homePath() + QStringLiteral("/OrviQ_GST_Compliance_")
                             + Clock::today().toString(QStringLiteral("yyyy_MM")) + QStringLiteral(".csv");
    const QString path = Prompts::getSaveFileName(this, QStringLiteral("Export GST Compliance"), proposed,
                                                  QStringLiteral("CSV Files (*.csv)"));
    // An empty path means the dialog was cancelled, so the method ends without writing a file or
    // showing a message.
    if (path.isEmpty())
        return;
    // Written whole beside the target and then put in place: success only then.
    if (writeCsvFile(path, csvLines())) {
        Prompts::information(this, QStringLiteral("Export Successful"),
                             QStringLiteral("GST Compliance report successfully export ho gaya."));
    } else {
        Prompts::critical(this, QStringLiteral("Export Failed"), QStringLiteral("CSV export nahi ho saka."));
    }
}
