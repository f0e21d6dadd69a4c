/*
 * Builds the profit and loss page and keeps its cards and table filled from the totals of
 * readProfitLoss. The constructor lays out the widgets once; showing the page or pressing Refresh
 * reads the figures again. loadData turns paise into rupees, fills the summary cards and then
 * rebuilds the two-column statement row by row. Print, PDF and Excel do not read the figures
 * again: they collect the texts now on the page into a ProfitLossSheet and turn that into HTML. An
 * empty table therefore serves as the sign that there is nothing to output, and all three outputs
 * stop there with a warning.
 */
#include "profitloss.h"

#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "finance/statementlook.h"
#include "core/prompts.h"
#include "documents/companyheader.h"
#include "documents/reportoutput.h"
#include "finance/financialstatements.h"
#include "finance/profitlossdocument.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The strings here and in the calls below are the object names that buildUi gives its widgets.
    // A widget renamed in only one of the two places loses its look without any error.
    PageStyle style = statementPageStyle(
        QStringLiteral("ProfitLoss"),
        {QStringLiteral("pageHeader"), QStringLiteral("profileCard"), QStringLiteral("periodCard"), QStringLiteral("statementCard"), QStringLiteral("metricCardSales"), QStringLiteral("metricCardPurchase"), QStringLiteral("metricCardStock"), QStringLiteral("metricCardExpense"), QStringLiteral("metricCardTrading"), QStringLiteral("metricCardGross"), QStringLiteral("metricCardNet"), QStringLiteral("metricCardFormula")},
        {QStringLiteral("pageSubtitle"), QStringLiteral("statementHint"), QStringLiteral("profileMeta"), QStringLiteral("profileAddress")});
    style.labels({QStringLiteral("profileCompanyName")}, TextLook{18, 800, QStringLiteral("#14213d")})
        .labels({QStringLiteral("profileLabel")}, TextLook{10, 700, QStringLiteral("#667085")})
        .labels({QStringLiteral("profileValue")}, TextLook{0, 600, QStringLiteral("#172033")})
        .labels({QStringLiteral("periodTitle")}, TextLook{11, 700, QStringLiteral("#667085")})
        .labels({QStringLiteral("periodValue")}, TextLook{0, 700, QStringLiteral("#175cd3")})
        .labels({QStringLiteral("statementTitle")}, TextLook{15, 700, QString()})
        .rule(QStringLiteral("QLabel[metricCaption=\"true\"]"), QStringLiteral("color: #667085; font-size: 11px; font-weight: 700;"))
        .rule(QStringLiteral("QLabel[metricValue=\"true\"]"), QStringLiteral("font-size: 19px; font-weight: 700; color: #172033;"))
        .labels({QStringLiteral("lblGrossValue"), QStringLiteral("lblNetValue")}, TextLook{0, 0, QStringLiteral("#0f766e")})
        .rule(QStringLiteral("QLabel#lblStatusPill"),
              QStringLiteral("background: #ecfdf5; color: #047857; border: 1px solid #bbf7d0; border-radius: 9px; "
                             "padding: 5px 10px; font-size: 11px; font-weight: 700;"));
    return addStatementButtons(style, {QStringLiteral("btnRefresh"), QStringLiteral("btnPrint"), QStringLiteral("btnPdf"),
                                       QStringLiteral("btnExcel")})
        .sheet();
}

// These sheets are set on single labels at run time. In Qt a widget's own sheet wins over the one
// inherited from the page, so they replace the colours set in pageStyle. They repeat its 19px and
// 700 for values, and the pill's border and padding, so a change of size has to be made in both
// places.
const QString kGreenValue = QStringLiteral("color:#0f766e;font-size:19px;font-weight:700;");
const QString kRedValue = QStringLiteral("color:#dc2626;font-size:19px;font-weight:700;");
const QString kRedPill = QStringLiteral(
    "background:#fef2f2;color:#b91c1c;border:1px solid #fecaca;border-radius:9px;padding:5px 10px;"
    "font-size:11px;font-weight:700;");
const QString kGreenPill = QStringLiteral(
    "background:#ecfdf5;color:#047857;border:1px solid #bbf7d0;border-radius:9px;padding:5px 10px;"
    "font-size:11px;font-weight:700;");
// Shown from the start and set again after each successful load. It names no dates because the
// figures cover every record of the book.
const QString kPeriodText = QStringLiteral("All recorded transactions \u2022 Live database calculation");
const QString kDash = QStringLiteral("\u2014");

// Builds one card, a caption above a value, puts it into the grid cell and returns only the value
// label, since that is the part that changes later. A caller that needs the caption has to look it
// up by its object name. The default value is a zero amount, shown until the first load.
QLabel *metricCard(QGridLayout *grid, int row, int column, const QString &card, const QString &captionName,
                   const QString &caption, const QString &valueName, QWidget *parent,
                   const QString &value = QStringLiteral("\u20B9 0.00"))
{
    QFrame *frame = namedCard(card, parent);
    QVBoxLayout *layout = cardLayout(frame, card + QStringLiteral("Layout"), QMargins(16, 12, 16, 12));
    QLabel *captionLabel = namedLabel(captionName, caption, frame);
    // The page's sheet picks captions and values by these dynamic properties, not by name. Qt
    // evaluates such selectors when a widget is polished, so the property has to be in place
    // before the page is first shown; changing it later would not restyle the label by itself.
    captionLabel->setProperty("metricCaption", true);
    captionLabel->setWordWrap(true);
    layout->addWidget(captionLabel);
    QLabel *valueLabel = namedLabel(valueName, value, frame);
    valueLabel->setProperty("metricValue", true);
    layout->addWidget(valueLabel);
    grid->addWidget(frame, row, column);
    return valueLabel;
}

} // namespace

// The order matters: setupTable uses the table, the metrics grid and the scroll area that buildUi
// creates.
ProfitLoss::ProfitLoss(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfitLoss"));
    setWindowTitle(QStringLiteral("Profit & Loss"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();
    // The figures are read when the page is shown, not while the window is built.
}

ProfitLoss::~ProfitLoss() = default;

// Creates the page from top to bottom: header with buttons, company card, period bar, metric
// cards, statement table. Labels that change later are kept in members; the others are reached
// through their layouts only. The texts set here are placeholders until showEvent fills the page.
void ProfitLoss::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("profitScrollArea"), QMargins(18, 18, 18, 18), 14);
    QWidget *content = page.content;
    page.scroll->setFrameShape(QFrame::NoFrame);

    QFrame *header = namedCard(QStringLiteral("pageHeader"), content);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    auto *titles = new QVBoxLayout;
    titles->addWidget(namedLabel(QStringLiteral("pageTitle"), QStringLiteral("Profit & Loss Statement"), header));
    QLabel *subtitle = namedLabel(QStringLiteral("pageSubtitle"),
                                  QStringLiteral("Professional trading account and net profitability overview"),
                                  header);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    headerRow->addStretch();
    headerRow->addWidget(namedLabel(QStringLiteral("reportBadge"), QStringLiteral("PROFITABILITY REPORT"), header));
    QPushButton *refresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), header, QSize(90, 38));
    QPushButton *print = namedButton(QStringLiteral("btnPrint"), QStringLiteral("Print"), header, QSize(80, 38));
    QPushButton *pdf = namedButton(QStringLiteral("btnPdf"), QStringLiteral("PDF Export"), header, QSize(110, 38));
    QPushButton *excel = namedButton(QStringLiteral("btnExcel"), QStringLiteral("Excel Export"), header, QSize(110, 38));
    for (QPushButton *b : {refresh, print, pdf, excel})
        headerRow->addWidget(b);
    page.layout->addWidget(header);

    QFrame *profile = namedCard(QStringLiteral("profileCard"), content);
    QVBoxLayout *profileLayout = cardLayout(profile, QStringLiteral("profileLayout"), QMargins(20, 14, 20, 14));
    m_profileCompanyName = namedLabel(QStringLiteral("profileCompanyName"), QStringLiteral("Company Profile"), profile);
    m_profileMeta = namedLabel(QStringLiteral("profileMeta"), QStringLiteral("Loading company profile..."), profile);
    m_profileMeta->setWordWrap(true);
    m_profileAddress = namedLabel(QStringLiteral("profileAddress"), QStringLiteral("Address: ") + kDash, profile);
    m_profileAddress->setWordWrap(true);
    profileLayout->addWidget(m_profileCompanyName);
    profileLayout->addWidget(m_profileMeta);
    profileLayout->addWidget(m_profileAddress);
    auto *profileGrid = new QGridLayout;
    profileGrid->setObjectName(QStringLiteral("profileGrid"));
    // The captions and values are styled by their shared names and reached
    // through the members, never by name.
    const auto pair = [&](int row, int column, const char *caption) {
        // Each pair takes two grid columns, caption then value, so the logical column is doubled.
        // The pair at (1, 1), BUSINESS, puts its caption in column 2 and its value in column 3 of
        // row 1.
        profileGrid->addWidget(namedLabel(QStringLiteral("profileLabel"), QString::fromLatin1(caption), profile),
                               row, column * 2);
        // The dash stays visible for as long as loadCompanyProfileCard has no values to set.
        QLabel *value = namedLabel(QStringLiteral("profileValue"), kDash, profile);
        profileGrid->addWidget(value, row, column * 2 + 1);
        return value;
    };
    m_phone = pair(0, 0, "PHONE");
    m_email = pair(0, 1, "EMAIL");
    m_gstin = pair(1, 0, "GSTIN");
    m_business = pair(1, 1, "BUSINESS");
    profileLayout->addLayout(profileGrid);
    page.layout->addWidget(profile);

    QFrame *period = namedCard(QStringLiteral("periodCard"), content);
    auto *periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(20, 12, 20, 12);
    periodRow->addWidget(namedLabel(QStringLiteral("periodTitle"), QStringLiteral("REPORT PERIOD"), period));
    m_periodValue = namedLabel(QStringLiteral("lblPeriodValue"), kPeriodText, period);
    m_periodValue->setWordWrap(true);
    periodRow->addWidget(m_periodValue, 1);
    periodRow->addWidget(namedLabel(QStringLiteral("periodValue"), QStringLiteral("Live database"), period));
    // A neutral start text. The first load replaces it with the profit, loss or database error
    // state.
    m_statusPill = namedLabel(QStringLiteral("lblStatusPill"), QStringLiteral("PROFITABILITY READY"), period);
    periodRow->addWidget(m_statusPill);
    page.layout->addWidget(period);

    auto *metrics = new QGridLayout;
    metrics->setObjectName(QStringLiteral("metricsGrid"));
    metrics->setSpacing(14);
    m_sales = metricCard(metrics, 0, 0, QStringLiteral("metricCardSales"), QStringLiteral("metricCaptionSales"),
                         QStringLiteral("GST SALES REVENUE"), QStringLiteral("lblSalesValue"), content);
    m_purchases = metricCard(metrics, 0, 1, QStringLiteral("metricCardPurchase"),
                             QStringLiteral("metricCaptionPurchase"), QStringLiteral("PURCHASE / COGS"),
                             QStringLiteral("lblPurchaseValue"), content);
    m_stock = metricCard(metrics, 1, 0, QStringLiteral("metricCardStock"), QStringLiteral("metricCaptionStock"),
                         QStringLiteral("CLOSING STOCK VALUE"), QStringLiteral("lblStockValue"), content);
    m_expenses = metricCard(metrics, 1, 1, QStringLiteral("metricCardExpense"),
                            QStringLiteral("metricCaptionExpense"), QStringLiteral("INDIRECT EXPENSES"),
                            QStringLiteral("lblExpenseValue"), content);
    // The trading base is sales plus closing stock, before purchases are taken off. The gross card
    // beside it shows the same sum less purchases.
    m_trading = metricCard(metrics, 2, 0, QStringLiteral("metricCardTrading"),
                           QStringLiteral("metricCaptionTrading"), QStringLiteral("TRADING BASE"),
                           QStringLiteral("lblTradingValue"), content);
    m_gross = metricCard(metrics, 2, 1, QStringLiteral("metricCardGross"), QStringLiteral("metricCaptionGross"),
                         QStringLiteral("GROSS RESULT"), QStringLiteral("lblGrossValue"), content);
    m_net = metricCard(metrics, 3, 0, QStringLiteral("metricCardNet"), QStringLiteral("metricCaptionNet"),
                       QStringLiteral("NET RESULT"), QStringLiteral("lblNetValue"), content);
    // This card holds a fixed text and no figure, so its label is not kept in a member and no load
    // touches it. The ampersand is shown as typed, because a QLabel treats it as a shortcut mark
    // only when it has a buddy.
    QLabel *formula = metricCard(metrics, 3, 1, QStringLiteral("metricCardFormula"),
                                 QStringLiteral("metricCaptionFormula"), QStringLiteral("METHOD"),
                                 QStringLiteral("lblFormulaValue"), content, QStringLiteral("Trading + P&L"));
    formula->setWordWrap(true);
    // metricCard turns word wrap on for every caption and returns only the value label, so this
    // caption is found by name to turn wrapping off again.
    if (QLabel *methodCaption = content->findChild<QLabel *>(QStringLiteral("metricCaptionFormula")))
        methodCaption->setWordWrap(false);
    page.layout->addLayout(metrics);

    QFrame *statement = namedCard(QStringLiteral("statementCard"), content);
    QVBoxLayout *statementLayout = cardLayout(statement, QStringLiteral("statementLayout"), QMargins(20, 14, 20, 14));
    statementLayout->addWidget(namedLabel(QStringLiteral("statementTitle"), QStringLiteral("Profit & Loss Statement"),
                                          statement));
    m_statementHint = namedLabel(QStringLiteral("statementHint"),
                                 QStringLiteral("Trading account followed by indirect expenses and final net result"),
                                 statement);
    m_statementHint->setWordWrap(true);
    statementLayout->addWidget(m_statementHint);
    m_table = new QTableWidget(statement);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setMinimumHeight(300);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    statementLayout->addWidget(m_table);
    page.layout->addWidget(statement);
    page.layout->addStretch();

    // Refresh reads the figures only. Changed company details reach the card the next time the
    // page is shown.
    connect(refresh, &QPushButton::clicked, this, &ProfitLoss::loadData);
    connect(print, &QPushButton::clicked, this, &ProfitLoss::printReport);
    connect(pdf, &QPushButton::clicked, this, &ProfitLoss::exportPdf);
    connect(excel, &QPushButton::clicked, this, &ProfitLoss::exportExcel);
}

// Fixes the table's columns and makes it a plain display: no editing, no selection, no keyboard
// focus. Rows are left to loadData. It also finishes the layout of the metrics grid and the scroll
// area.
void ProfitLoss::setupTable()
{
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Statement Particulars"), QStringLiteral("Amount (\u20B9)")});
    // The particulars take all the width left over, while the amount column is as wide as its
    // longest text.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setMinimumSectionSize(0);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAlternatingRowColors(false);
    m_table->setShowGrid(false);
    // The grid and the scroll area are found by the object names given in buildUi. If a name no
    // longer matches, the block is skipped silently and the defaults stay.
    if (auto *grid = findChild<QGridLayout *>(QStringLiteral("metricsGrid"))) {
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, 1);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("profitScrollArea"))) {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

// Runs at every show, so coming back to the page picks up records and company details changed in
// the meantime.
void ProfitLoss::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadCompanyProfileCard();
    loadData();
}

// Writes the company details into the profile card. The name, meta and address lines are set in
// every case. The four value fields change only when the card says its values are set; otherwise
// they keep what they show, which is the dash from buildUi on a first call.
void ProfitLoss::loadCompanyProfileCard()
{
    const ProfitLossCompanyCard card = profitLossCompanyCard(loadCompanyDetails());
    m_profileCompanyName->setText(card.name);
    m_profileMeta->setText(card.meta);
    m_profileAddress->setText(card.address);
    if (!card.valuesSet)
        return;
    m_phone->setText(card.phone);
    m_email->setText(card.email);
    m_gstin->setText(card.gstin);
    m_business->setText(card.business);
}

// Reads the figures and rebuilds the page from them. For sales of 1000.00, closing stock of
// 200.00, purchases of 900.00 and expenses of 350.00, the gross result is 1000 + 200 - 900 =
// 300.00 and the net result 300 - 350 = -50.00, so the last row reads NET LOSS with 50.00.
void ProfitLoss::loadData()
{
    // Emptied before the read, so that a failed read leaves no rows. Printing and exporting test
    // the row count and then refuse to run.
    m_table->setRowCount(0);
    const ProfitLossFigures f = readProfitLoss();
    if (!f.ok) {
        m_statusPill->setText(QStringLiteral("\u25CF  DATABASE ERROR"));
        m_statusPill->setStyleSheet(kRedPill);
        return;
    }
    // Expenses, gross and net are added up in whole paise by ProfitLossFigures and turned into
    // rupees only here, so no rounding error of doubles builds up in those sums.
    const double sales = rupeesOf(f.salesPaise);
    const double purchases = rupeesOf(f.purchasesPaise);
    const double stock = rupeesOf(f.closingStockPaise);
    const double expenses = rupeesOf(f.expensesPaise());
    const double gross = rupeesOf(f.grossPaise());
    const double net = rupeesOf(f.netPaise());
    updateSummaryCards(sales, purchases, stock, expenses, gross, net);

    // Half a paisa either side of zero is a profit, on the cards and here.
    const bool grossLoss = isNetLoss(gross);
    const bool netLoss = isNetLoss(net);
    // Passed by reference to addStatementRow, which moves it on by one. After each call row is the
    // next free row and row - 1 the one just added.
    int row = 0;
    addStatementRow(row, QStringLiteral("TRADING ACCOUNT (GST)"), 0, true, false);
    addStatementRow(row, QStringLiteral("Sales Accounts (GST Revenue)"), sales, false, false);
    addStatementRow(row, QStringLiteral("Closing Stock (GST Asset Valuation)"), stock, false, false);
    addStatementRow(row, QStringLiteral("Less: Purchase Accounts (COGS)"), purchases, false, false);
    // The label tells profit from loss, so the amount goes in without its sign: -120.00 appears as
    // GROSS LOSS with 120.00.
    addStatementRow(row, grossLoss ? QStringLiteral("GROSS LOSS") : QStringLiteral("GROSS PROFIT"), qAbs(gross),
                    false, true);
    // addStatementRow has already coloured the total row blue, so red has to be set after the
    // call. A gross profit keeps the blue.
    if (grossLoss) {
        for (int c = 0; c < 2; ++c)
            m_table->item(row - 1, c)->setForeground(QColor(QStringLiteral("#dc2626")));
    }
    // A header row with no label serves as a shaded spacer between the two accounts.
    addStatementRow(row, QString(), 0, true, false);
    addStatementRow(row, QStringLiteral("PROFIT & LOSS ACCOUNT"), 0, true, false);
    // The gross result is carried down with its sign, unlike in the total row above, because the
    // net result is this amount less the expenses below it: -100.00 less 350.00 gives -450.00.
    addStatementRow(row, QStringLiteral("Gross Profit b/d"), gross, false, false);
    addStatementRow(row, QStringLiteral("Less: Indirect / Office Expenses"), expenses, false, false);
    addStatementRow(row, QString(), 0, true, false);
    addStatementRow(row, netLoss ? QStringLiteral("NET LOSS") : QStringLiteral("NET PROFIT"), qAbs(net), false,
                    true);
    // The net row is recoloured in both cases, red for a loss and green for a profit, to match the
    // net card.
    for (int c = 0; c < 2; ++c)
        m_table->item(row - 1, c)->setForeground(QColor(netLoss ? QStringLiteral("#dc2626")
                                                                : QStringLiteral("#0f766e")));

    m_periodValue->setText(kPeriodText);
    m_statusPill->setToolTip(QStringLiteral("Profit & Loss is calculated from the current database records."));
}

// Fills the metric cards and the status pill. It runs only after a successful read and takes
// amounts in rupees. Gross and net are shown without a sign, with the colour telling a loss, and
// the pill follows the net result alone: a gross profit of 300.00 with a net loss of 50.00 gives a
// LOSS pill.
void ProfitLoss::updateSummaryCards(double sales, double purchases, double stock, double expenses, double gross,
                                    double net)
{
    m_sales->setText(formatCurrency(sales));
    m_purchases->setText(formatCurrency(purchases));
    m_stock->setText(formatCurrency(stock));
    m_expenses->setText(formatCurrency(expenses));
    m_trading->setText(formatCurrency(sales + stock));
    const bool grossLoss = isNetLoss(gross);
    m_gross->setText(formatCurrency(qAbs(gross)));
    m_gross->setStyleSheet(grossLoss ? kRedValue : kGreenValue);
    const bool netLoss = isNetLoss(net);
    m_net->setText(formatCurrency(qAbs(net)));
    m_net->setStyleSheet(netLoss ? kRedValue : kGreenValue);
    // Text and look are set together at every load, which also clears a database error left by an
    // earlier read.
    m_statusPill->setText(netLoss ? QStringLiteral("\u25CF  LOSS") : QStringLiteral("\u25CF  PROFIT"));
    m_statusPill->setStyleSheet(netLoss ? kRedPill : kGreenPill);
}

// Inserts one row at the given position and moves the position on. A header row ignores the amount
// and leaves its cell blank; a total row is bold on a tinted ground; any other row is plain. If
// both flags were set, header would win. The position must not lie beyond the current row count,
// because QTableWidget then inserts nothing.
void ProfitLoss::addStatementRow(int &row, const QString &label, double amount, bool header, bool total)
{
    m_table->insertRow(row);
    auto *labelItem = new QTableWidgetItem(label);
    auto *amountItem = new QTableWidgetItem(header ? QString() : formatCurrency(amount));
    // Clears the edit flag on the cells themselves, in addition to the table having no edit
    // triggers.
    for (QTableWidgetItem *item : {labelItem, amountItem})
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    QFont bold(QStringLiteral("Segoe UI"), 11);
    bold.setWeight(QFont::Bold);
    if (header) {
        m_table->setRowHeight(row, 42);
        labelItem->setFont(bold);
        labelItem->setForeground(QColor(QStringLiteral("#1e3a8a")));
        labelItem->setBackground(QColor(QStringLiteral("#f7f9fc")));
        amountItem->setBackground(QColor(QStringLiteral("#f7f9fc")));
    } else if (total) {
        m_table->setRowHeight(row, 42);
        for (QTableWidgetItem *item : {labelItem, amountItem}) {
            item->setFont(bold);
            item->setBackground(QColor(QStringLiteral("#eff6ff")));
            item->setForeground(QColor(QStringLiteral("#1e3a8a")));
        }
        amountItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        m_table->setRowHeight(row, 38);
        labelItem->setForeground(QColor(QStringLiteral("#344054")));
        amountItem->setForeground(QColor(QStringLiteral("#344054")));
        amountItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The table takes ownership of both items here, so they must not be deleted elsewhere.
    // Emptying the table at the next load deletes them, and pointers to them must not be kept.
    m_table->setItem(row, 0, labelItem);
    m_table->setItem(row, 1, amountItem);
    ++row;
}

// Copies the texts as they stand on the page, so a print or export shows the same figures as the
// screen even if the book has changed since the last load. The amounts are formatted strings, not
// numbers to calculate with.
ProfitLossSheet ProfitLoss::sheet() const
{
    ProfitLossSheet s;
    s.cardName = m_profileCompanyName->text();
    s.cardMeta = m_profileMeta->text();
    s.cardAddress = m_profileAddress->text();
    s.cardPhone = m_phone->text();
    s.cardEmail = m_email->text();
    s.cardGstin = m_gstin->text();
    s.cardBusiness = m_business->text();
    s.period = m_periodValue->text();
    s.sales = m_sales->text();
    s.purchases = m_purchases->text();
    s.stock = m_stock->text();
    s.expenses = m_expenses->text();
    s.trading = m_trading->text();
    s.gross = m_gross->text();
    s.net = m_net->text();
    s.status = m_statusPill->text();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // QTableWidget returns null for a cell that was never given an item. Such a cell goes into
        // the sheet as an empty text, so each row keeps its two entries.
        const QTableWidgetItem *label = m_table->item(r, 0);
        const QTableWidgetItem *amount = m_table->item(r, 1);
        s.rows.append({label ? label->text() : QString(), amount ? amount->text() : QString()});
    }
    s.hint = m_statementHint->text();
    return s;
}

// Shared by all three outputs, so they carry the same content. The company details are loaded
// afresh here, and the sheet with the card's texts is passed along with them; the time is that of
// the call, not of the last load.
QString ProfitLoss::buildProfitLossHtml() const
{
    const ProfitLossSheet s = sheet();
    return profitLossHtml(s, profitLossCompany(loadCompanyDetails(), s), Clock::now());
}

// Rows exist only if the last read succeeded, so the row count is enough of a check. The call
// below needs its leading colons: inside the class the plain name means this method, which hides
// the free function of the same name.
void ProfitLoss::printReport()
{
    if (m_table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Print Report"), QStringLiteral("There is no Profit & Loss data to print."));
        return;
    }
    ::printReport(this, profitLossJob(buildProfitLossHtml()));
}

// Uses the same job as printing, with the file dialog texts and the file name rule added. Only the
// success texts are set here; the failure texts stay at whatever FileOutput starts with.
void ProfitLoss::exportPdf()
{
    if (m_table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Export PDF"), QStringLiteral("There is no Profit & Loss data to export."));
        return;
    }
    FileOutput output;
    output.caption = QStringLiteral("Export Profit & Loss PDF");
    output.defaultName = QStringLiteral("Profit_Loss_Statement.pdf");
    output.filter = QStringLiteral("PDF Files (*.pdf)");
    output.suffixRule = SuffixRule::Append;
    output.suffix = QStringLiteral(".pdf");
    output.successTitle = QStringLiteral("PDF Export Complete");
    output.successText = QStringLiteral("Profit & Loss Statement exported successfully as an A4 PDF.");
    ::exportPdf(this, profitLossJob(buildProfitLossHtml()), output);
}

// Hands over the HTML itself, where printing and PDF wrap it in a job first. A change to
// buildProfitLossHtml therefore reaches the spreadsheet too.
void ProfitLoss::exportExcel()
{
    if (m_table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Export Excel"), QStringLiteral("There is no Profit & Loss data to export."));
        return;
    }
    FileOutput output;
    output.caption = QStringLiteral("Export Profit & Loss to Excel");
    output.defaultName = QStringLiteral("Profit_Loss_Statement.xls");
    output.filter = QStringLiteral("Excel Files (*.xls)");
    output.suffixRule = SuffixRule::Append;
    output.suffix = QStringLiteral(".xls");
    output.successTitle = QStringLiteral("Excel Export Complete");
    output.successText = QStringLiteral(
        "Profit & Loss Statement exported successfully.\n\nThe .xls file can be opened directly in Microsoft Excel.");
    // The failure text is passed on with its %1 still open, so the placeholder has to survive any
    // rewording.
    output.failureTitle = QStringLiteral("Excel Export Error");
    output.failureText = QStringLiteral("Could not create the Excel file.\n\n%1");
    ::exportExcel(this, buildProfitLossHtml(), output);
}
