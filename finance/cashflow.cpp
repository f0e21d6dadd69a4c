/*
 * Builds the cash flow page and refills it from the register. The constructor only lays out
 * widgets and attaches an empty model; data arrives through loadCashFlowStatement(), which runs on
 * show, on a filter change and on Refresh. Each run empties the model, loads it for the chosen
 * payment method, then copies the count and the summary into the labels and bars. The table pulls
 * its rows from the same model, so later pages and sorting do not pass through this class.
 * buildUi() must run before setupTable(), which needs the table it creates.
 */
#include "cashflow.h"

#include "books/money.h"
#include "core/cardgrid.h"
#include "core/pagewidgets.h"
#include "finance/statementlook.h"
#include "finance/cashflowmodel.h"
#include "finance/cashflowstatement.h"
#include "finance/financialstatements.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The page's looks.
QString pageStyle()
{
    // The names in both lists are the object names that buildUi() gives its cards and hint labels.
    // Renaming a widget there without changing it here leaves that widget without its look.
    PageStyle style = statementPageStyle(
        QStringLiteral("CashFlow"),
        {QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("cashCard"), QStringLiteral("bankCard"), QStringLiteral("liquidityCard"), QStringLiteral("outflowCard"), QStringLiteral("overviewCard"), QStringLiteral("ledgerCard")},
        {QStringLiteral("pageSubtitle"), QStringLiteral("filterHint"), QStringLiteral("ledgerHint"), QStringLiteral("netFlowHint"), QStringLiteral("periodHint"), QStringLiteral("outflowCardHint"), QStringLiteral("lblNetStatus"), QStringLiteral("lblCashPaid"), QStringLiteral("lblBankPaid")});
    // Card titles and values are matched by a dynamic property rather than by object name, so one
    // rule covers them however many cards there are. cardTitle() and cardValue() set the
    // properties.
    style.rule(QStringLiteral("QLabel#filterTitle, QLabel[cardTitle=\"true\"]"),
               QStringLiteral("color: #667085; font-size: 11px; font-weight: 700;"))
        .rule(QStringLiteral("QLabel[cardValue=\"true\"]"), QStringLiteral("font-size: 20px; font-weight: 800; color: #172033;"))
        .labels({QStringLiteral("ledgerTitle")}, TextLook{15, 700, QString()})
        .rule(QStringLiteral("QLabel#lblLedgerStatus"),
              QStringLiteral("color: #047857; background: #ecfdf5; border: 1px solid #bbf7d0; border-radius: 8px; "
                             "padding: 6px 10px; font-size: 10px; font-weight: 700;"));
    return addStatementButtons(style, {QStringLiteral("btnRefresh")})
        .rule(QStringLiteral("QProgressBar"),
              QStringLiteral("max-height: 7px; background: #eef2f7; border: none; border-radius: 3px;"))
        .rule(QStringLiteral("QProgressBar::chunk"), QStringLiteral("background: #2563eb; border-radius: 3px;"))
        .rule(QStringLiteral("QTableView#tableLedger"),
              QStringLiteral("font-size: 13px; selection-background-color: #eaf2ff; selection-color: #172033;"))
        .sheet();
}

// These three sheets are set on the status label itself, where they win over the page's rule for
// it. Every outcome of a load has to set one of them, or the label would keep the colours of the
// previous outcome, such as red after a failed load that has since succeeded.
const QString kLiveStyle = QStringLiteral(
    "color:#047857;background:#ecfdf5;border:1px solid #bbf7d0;border-radius:8px;padding:6px 10px;"
    "font-size:10px;font-weight:700;");
const QString kEmptyStyle = QStringLiteral(
    "color:#64748b;background:#f1f5f9;border:1px solid #e2e8f0;border-radius:8px;padding:6px 10px;"
    "font-size:10px;font-weight:700;");
const QString kErrorStyle = QStringLiteral(
    "color:#b91c1c;background:#fef2f2;border:1px solid #fecaca;border-radius:8px;padding:6px 10px;"
    "font-size:10px;font-weight:700;");
// Placeholder amount, with the rupee sign, shown until the first load writes real figures.
const QString kZero = QStringLiteral("\u20B9 0.00");

// The object name identifies the single label, while the property gives it the shared value look.
// The property is set at creation, before the label is first shown; a style sheet does not react
// by itself to a property changed later.
QLabel *cardValue(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = namedLabel(name, text, parent);
    label->setProperty("cardValue", true);
    return label;
}

// All titles share one object name, so a lookup by that name cannot tell them apart. Nothing needs
// to, since their text never changes after creation.
QLabel *cardTitle(const QString &text, QWidget *parent)
{
    QLabel *label = namedLabel(QStringLiteral("cardTitle"), text, parent);
    label->setProperty("cardTitle", true);
    return label;
}

} // namespace

// The order of the calls matters: buildUi() creates the filter and the table, setupTable() creates
// the model behind the table, and only then may something trigger a load.
CashFlow::CashFlow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CashFlow"));
    setWindowTitle(QStringLiteral("Cash Flow Statement"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();
    // Connected last on purpose. Filling the empty combo box in buildUi() already changes its
    // current index, and a load at that point would use m_model while it is still null.
    connect(m_filter, &QComboBox::currentIndexChanged, this, &CashFlow::loadCashFlowStatement);
    // The register is read when the page is shown, not while the window is built.
}

CashFlow::~CashFlow() = default;

// Creates the widgets from top to bottom: header, filter, summary cards, overview and ledger.
// Labels that a load rewrites are kept in members; fixed texts are left to their parents, which
// also own and delete them.
void CashFlow::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("cashFlowScrollArea"), QMargins(18, 18, 18, 18), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;

    QFrame *header = namedCard(QStringLiteral("pageHeader"), content);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    auto *titles = new QVBoxLayout;
    titles->addWidget(namedLabel(QStringLiteral("pageTitle"), QStringLiteral("Cash Flow Statement"), header));
    titles->addWidget(namedLabel(QStringLiteral("pageSubtitle"),
                                 QStringLiteral("Track cash inflow, outflow and available business liquidity"),
                                 header));
    // The titles take the spare width, which keeps the badge and the Refresh button at the right
    // edge.
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(namedLabel(QStringLiteral("reportBadge"), QStringLiteral("CASH \u2022 BANK \u2022 UPI"), header));
    QPushButton *refresh = namedButton(QStringLiteral("btnRefresh"), QStringLiteral("Refresh"), header, QSize(100, 38));
    headerRow->addWidget(refresh);
    page.layout->addWidget(header);

    QFrame *filter = namedCard(QStringLiteral("filterCard"), content);
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->setContentsMargins(20, 12, 20, 12);
    filterRow->addWidget(namedLabel(QStringLiteral("filterTitle"), QStringLiteral("PAYMENT METHOD"), filter));
    m_filter = new QComboBox(filter);
    m_filter->setObjectName(QStringLiteral("cmbModeFilter"));
    // The selected text itself is handed to the model as the filter, so the user may only pick one
    // of the shared constants added below. The first one, all methods, becomes current as soon as
    // it is added.
    m_filter->setEditable(false);
    m_filter->addItems({kCashFlowAllMethods, kCashFlowCash, kCashFlowBank});
    m_filter->setMinimumSize(220, 36);
    filterRow->addWidget(m_filter);
    QLabel *hint = namedLabel(QStringLiteral("filterHint"),
                              QStringLiteral("Cash mode identifies payment methods containing \u201CCash\u201D. "
                                             "Other methods are grouped as bank / UPI."),
                              filter);
    // Wrapping lets this long hint grow in height instead of forcing a wider page.
    hint->setWordWrap(true);
    filterRow->addWidget(hint, 1);
    m_ledgerStatus = namedLabel(QStringLiteral("lblLedgerStatus"), QStringLiteral("LIVE DATA"), filter);
    filterRow->addWidget(m_ledgerStatus);
    page.layout->addWidget(filter);

    // Amounts in hundreds of crores wrap the cards to two rows rather than
    // widen the page.
    auto *summary = new CardGridLayout;
    summary->setObjectName(QStringLiteral("summaryGrid"));
    summary->setSpacing(14);
    // Builds one summary card: title, amount, note. The labels are made beforehand so that members
    // can point to them, and are moved into the card's frame here. The name also yields the
    // layout's name, for example "cashCard" gives "cashCardLayout".
    const auto card = [&](const char *name, const char *title, QLabel *value, QLabel *note) {
        QFrame *frame = namedCard(QString::fromLatin1(name), content);
        QVBoxLayout *layout = cardLayout(frame, QString::fromLatin1(name) + QStringLiteral("Layout"),
                                         QMargins(16, 12, 16, 12));
        layout->addWidget(cardTitle(QString::fromUtf8(title), frame));
        value->setParent(frame);
        layout->addWidget(value);
        note->setParent(frame);
        layout->addWidget(note);
        summary->addWidget(frame);
    };
    // These labels start as children of the page content, so they have an owner even before card()
    // moves them into their frames.
    m_cashBalance = cardValue(QStringLiteral("lblCashBalance"), kZero, content);
    m_cashPaid = namedLabel(QStringLiteral("lblCashPaid"), QStringLiteral("Outflow: ") + kZero, content);
    m_bankBalance = cardValue(QStringLiteral("lblBankBalance"), kZero, content);
    m_bankPaid = namedLabel(QStringLiteral("lblBankPaid"), QStringLiteral("Outflow: ") + kZero, content);
    m_netBalance = cardValue(QStringLiteral("lblNetBalance"), kZero, content);
    m_netStatus = namedLabel(QStringLiteral("lblNetStatus"), QStringLiteral("Cash + Bank / UPI"), content);
    m_outflowBalance = cardValue(QStringLiteral("lblOutflowBalance"), kZero, content);
    card("cashCard", "CASH BALANCE", m_cashBalance, m_cashPaid);
    card("bankCard", "BANK / UPI BALANCE", m_bankBalance, m_bankPaid);
    card("liquidityCard", "TOTAL LIQUIDITY", m_netBalance, m_netStatus);
    // The note of this card is fixed text, so no member keeps it, unlike the notes of the cash and
    // bank cards.
    card("outflowCard", "TOTAL OUTFLOW", m_outflowBalance,
         namedLabel(QStringLiteral("outflowCardHint"), QStringLiteral("Purchases \u2022 Expenses \u2022 Salary"), content));
    page.layout->addLayout(summary);

    QFrame *overview = namedCard(QStringLiteral("overviewCard"), content);
    // The four blocks wrap as the cards above do.
    auto *overviewRow = new CardGridLayout(overview);
    overviewRow->setContentsMargins(20, 14, 20, 14);
    overviewRow->setSpacing(18);
    // Like card() above, but on a plain holder inside the single overview frame. The last part may
    // be a progress bar or a hint label, hence the general widget type.
    const auto block = [&](const char *title, QWidget *value, QWidget *below) {
        auto *holder = new QWidget(overview);
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(cardTitle(QString::fromUtf8(title), holder));
        value->setParent(holder);
        column->addWidget(value);
        below->setParent(holder);
        column->addWidget(below);
        overviewRow->addWidget(holder);
    };
    // The range matches the percentages that updateSummary() sets. A progress bar ignores a value
    // outside its range and keeps the old one, so the range and the percentages must change
    // together.
    const auto bar = [&](const char *name) {
        auto *progress = new QProgressBar(overview);
        progress->setObjectName(QString::fromLatin1(name));
        progress->setRange(0, 100);
        progress->setValue(0);
        progress->setTextVisible(false);
        return progress;
    };
    m_inflowAmount = cardValue(QStringLiteral("lblInflowAmount"), kZero, overview);
    m_inflowBar = bar("progressInflow");
    m_outflowAmount = cardValue(QStringLiteral("lblOutflowAmount"), kZero, overview);
    m_outflowBar = bar("progressOutflow");
    m_netFlowAmount = cardValue(QStringLiteral("lblNetFlowAmount"), kZero, overview);
    m_periodValue = namedLabel(QStringLiteral("lblPeriodValue"), QStringLiteral("All Recorded Transactions"), overview);
    block("TOTAL INFLOW", m_inflowAmount, m_inflowBar);
    block("TOTAL OUTFLOW", m_outflowAmount, m_outflowBar);
    block("NET CASH FLOW", m_netFlowAmount,
          namedLabel(QStringLiteral("netFlowHint"), QStringLiteral("Inflow minus outflow"), overview));
    block("REPORT SCOPE", m_periodValue,
          namedLabel(QStringLiteral("periodHint"),
                     QStringLiteral("Sales \u2022 Purchases \u2022 Payments \u2022 Expenses \u2022 Payroll"), overview));
    page.layout->addWidget(overview);

    QFrame *ledger = namedCard(QStringLiteral("ledgerCard"), content);
    QVBoxLayout *ledgerLayout = cardLayout(ledger, QStringLiteral("ledgerLayout"), QMargins(20, 14, 20, 14));
    auto *ledgerTop = new QHBoxLayout;
    ledgerTop->addWidget(namedLabel(QStringLiteral("ledgerTitle"), QStringLiteral("Cash Flow Register"), ledger));
    ledgerTop->addStretch();
    m_ledgerCount = namedLabel(QStringLiteral("lblLedgerCount"), QStringLiteral("0 transactions"), ledger);
    ledgerTop->addWidget(m_ledgerCount);
    ledgerLayout->addLayout(ledgerTop);
    ledgerLayout->addWidget(namedLabel(QStringLiteral("ledgerHint"), QStringLiteral("Latest transactions first"), ledger));
    m_table = new QTableView(ledger);
    m_table->setObjectName(QStringLiteral("tableLedger"));
    // With rows 44 pixels high, 390 pixels hold eight full rows (352) and leave 38 for the header
    // and frame.
    m_table->setMinimumHeight(390);
    ledgerLayout->addWidget(m_table);
    page.layout->addWidget(ledger);
    // Takes up spare height at the bottom, so the cards stay together at the top on a tall window.
    page.layout->addStretch();

    // Connected here because the button is known only inside this method. A click can come only
    // after the page is shown, when the model exists.
    connect(refresh, &QPushButton::clicked, this, &CashFlow::loadCashFlowStatement);
}

// Attaches the model first, because the header has no sections to configure until the model
// supplies its columns. The description column takes the remaining width and the others fit their
// contents.
void CashFlow::setupTable()
{
    m_model = new CashFlowModel(this);
    m_table->setModel(m_model);
    QHeaderView *header = m_table->horizontalHeader();
    for (int c = 0; c < CashFlowModel::ColumnCount; ++c)
        header->setSectionResizeMode(c, c == CashFlowModel::ColDescription ? QHeaderView::Stretch
                                                                          : QHeaderView::ResizeToContents);
    // Fitted columns are measured on the rows near the view only.
    header->setResizeContentsPrecision(kSizedListRows);
    header->setHighlightSections(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(false);
    m_table->verticalHeader()->setVisible(false);
    // Fixed row heights spare the view from measuring row contents, which matters as more pages of
    // the register are fetched.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->setShowGrid(false);
    // The indicator is set before sorting is enabled, because enabling it sorts at once by
    // whatever column the header then marks. That first sort does nothing, since the model has no
    // reader before the first load.
    header->setSortIndicator(CashFlowModel::ColDate, Qt::DescendingOrder);
    m_table->setSortingEnabled(true);
}

// Reloads every time the page becomes visible, so entries made elsewhere meanwhile appear. It also
// puts the list back to its first page and the default order.
void CashFlow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadCashFlowStatement();
}

void CashFlow::loadCashFlowStatement()
{
    // The register's count and first rows now, the rest as the list is
    // scrolled to them.
    m_model->clear();
    QString error;
    // A failure of either the totals or the first page of rows ends up here, and the model then
    // holds no rows.
    if (!m_model->load(m_filter->currentText().trimmed(), &error)) {
        m_ledgerStatus->setText(QStringLiteral("DATABASE ERROR"));
        m_ledgerStatus->setStyleSheet(kErrorStyle);
        m_ledgerCount->setText(QStringLiteral("Unable to load transactions"));
        // The summary is still shown after a failure: if the totals were read and only the rows
        // failed, the model keeps those totals and the cards stay meaningful.
        updateSummary(m_model->summary());
        return;
    }
    const qint64 count = m_model->registerRows();
    // An empty result is a successful load, so it gets its own neutral grey status instead of the
    // error look. With a filter chosen it can mean only that no entry uses that method.
    if (count == 0) {
        m_ledgerStatus->setText(QStringLiteral("NO TRANSACTIONS"));
        m_ledgerStatus->setStyleSheet(kEmptyStyle);
    } else {
        m_ledgerStatus->setText(QStringLiteral("LIVE DATA"));
        m_ledgerStatus->setStyleSheet(kLiveStyle);
    }
    // Only a count of exactly one drops the plural: "0 transactions", "1 transaction", "2
    // transactions".
    m_ledgerCount->setText(QStringLiteral("%1 transaction%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")));
    updateSummary(m_model->summary());
    // Newest first after every load, whatever column the user sorted by: the
    // rows are read in that order, so the model's sort has nothing to do.
    m_table->horizontalHeader()->setSortIndicator(CashFlowModel::ColDate, Qt::DescendingOrder);
}

// Writes every figure from one summary, so the cards and the overview cannot come from different
// loads. Amounts stay whole paise in the summary and are turned into rupees only for display.
void CashFlow::updateSummary(const CashFlowSummary &s)
{
    m_cashBalance->setText(formatCurrencyAccounting(rupeesOf(s.cashBalancePaise())));
    m_cashPaid->setText(QStringLiteral("Outflow: ") + formatCurrencyAccounting(rupeesOf(s.cashOutPaise)));
    m_bankBalance->setText(formatCurrencyAccounting(rupeesOf(s.bankBalancePaise())));
    m_bankPaid->setText(QStringLiteral("Outflow: ") + formatCurrencyAccounting(rupeesOf(s.bankOutPaise)));
    m_netBalance->setText(formatCurrencyAccounting(rupeesOf(s.netBalancePaise())));
    m_netStatus->setText(QStringLiteral("Cash + Bank / UPI"));
    m_outflowBalance->setText(formatCurrencyAccounting(rupeesOf(s.outflowPaise())));
    m_inflowAmount->setText(formatCurrencyAccounting(rupeesOf(s.inflowPaise())));
    // The same total as on the outflow card above, repeated beside its bar for comparison with the
    // inflow.
    m_outflowAmount->setText(formatCurrencyAccounting(rupeesOf(s.outflowPaise())));
    m_netFlowAmount->setText(formatCurrencyAccounting(rupeesOf(s.netFlowPaise())));
    // Red only below zero; a net flow of exactly zero is blue like a gain. The colour is set on
    // each call, so a red from an earlier load does not linger.
    m_netFlowAmount->setStyleSheet(s.netFlowPaise() < 0 ? QStringLiteral("color:#e11d48;font-size:20px;font-weight:800;")
                                                        : QStringLiteral("color:#2563eb;font-size:20px;font-weight:800;"));
    m_inflowBar->setValue(s.inflowPercent());
    m_outflowBar->setValue(s.outflowPercent());
    m_periodValue->setText(QStringLiteral("All Recorded Transactions"));
}
