/*
 * Shows the balance sheet page: eight figure cards, a status label and two tables, one for assets
 * and one for liabilities with equity. The constructor sets the style sheet, builds the widgets
 * and prepares the empty tables, but reads no figures. Those come from readBalanceSheet each time
 * generateReport runs, which happens on every show event and on a click of the Generate button.
 * One set of figures fills both the cards and the tables, so the two agree within a run. The
 * totals and the balance test belong to that set and are not worked out from the rows shown here.
 */
#include "balancesheet.h"

#include "books/money.h"
#include "core/cardgrid.h"
#include "core/pagewidgets.h"
#include "finance/statementlook.h"
#include "finance/financialstatements.h"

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
    // The names listed here are the object names that buildUi gives its cards and labels, so a
    // name changed in one place has to change in the other or the widget loses its look.
    PageStyle style = statementPageStyle(
        QStringLiteral("BalanceSheet"),
        {QStringLiteral("pageHeader"), QStringLiteral("reportInfoCard"), QStringLiteral("assetsCard"), QStringLiteral("liabilitiesCard"), QStringLiteral("metricCardCash"), QStringLiteral("metricCardStock"), QStringLiteral("metricCardDebtors"), QStringLiteral("metricCardCreditors"), QStringLiteral("metricCardSalary"), QStringLiteral("metricCardProfit"), QStringLiteral("metricCardAssets"), QStringLiteral("metricCardLiabilities")},
        {QStringLiteral("pageSubtitle"), QStringLiteral("assetsHint"), QStringLiteral("liabilitiesHint"), QStringLiteral("reportInfoText")});
    style.labels({QStringLiteral("reportInfoTitle")}, TextLook{11, 700, QStringLiteral("#667085")})
        .labels({QStringLiteral("assetsTitle"), QStringLiteral("liabilitiesTitle")}, TextLook{15, 700, QString()})
        .rule(QStringLiteral("QLabel[cardTitle=\"true\"]"), QStringLiteral("color: #667085; font-size: 11px; font-weight: 700;"))
        .rule(QStringLiteral("QLabel[cardValue=\"true\"]"), QStringLiteral("font-size: 19px; font-weight: 700; color: #172033;"))
        .rule(QStringLiteral("QLabel#reportStatus"),
              QStringLiteral("background: #ecfdf5; color: #047857; border: 1px solid #bbf7d0; border-radius: 9px; "
                             "padding: 5px 10px; font-size: 11px; font-weight: 700;"));
    return addStatementButtons(style, {QStringLiteral("btnGenerate")}).sheet();
}

// The three status looks are bare declarations without a selector, because generateReport sets
// them on the label itself. There they win over the page's QLabel#reportStatus rule, which has the
// same look as this first one.
const QString kBalancedStyle = QStringLiteral(
    "background:#ecfdf5;color:#047857;border:1px solid #bbf7d0;border-radius:9px;padding:5px 10px;"
    "font-size:11px;font-weight:700;");
const QString kCheckStyle = QStringLiteral(
    "background:#fff7ed;color:#c2410c;border:1px solid #fed7aa;border-radius:9px;padding:5px 10px;"
    "font-size:11px;font-weight:700;");
const QString kErrorStyle = QStringLiteral(
    "background:#fef2f2;color:#b91c1c;border:1px solid #fecaca;border-radius:9px;padding:5px 10px;"
    "font-size:11px;font-weight:700;");

// Adds one card to the grid and returns only its value label, the part that generateReport
// rewrites later; the caption never changes.
QLabel *metricCard(CardGridLayout *grid, const QString &card, const QString &titleName,
                   const QString &title, const QString &valueName, QWidget *parent)
{
    QFrame *frame = namedCard(card, parent);
    QVBoxLayout *layout = cardLayout(frame, card + QStringLiteral("Layout"), QMargins(16, 12, 16, 12));
    QLabel *caption = namedLabel(titleName, title, frame);
    // The style sheet finds captions and values by these properties, not by name, so a new card
    // gets the right look without a new rule. They are set before the page is first shown; a later
    // change would need the label to be polished again.
    caption->setProperty("cardTitle", true);
    layout->addWidget(caption);
    QLabel *value = namedLabel(valueName, QStringLiteral("\u20B9 0.00"), frame);
    value->setProperty("cardValue", true);
    layout->addWidget(value);
    grid->addWidget(frame);
    return value;
}

// Builds a titled card around a table and returns the table, which has no columns until setupTable
// runs.
QTableWidget *statementCard(QHBoxLayout *row, const QString &card, const QString &titleName, const QString &title,
                            const QString &hintName, const QString &hint, const QString &tableName, QWidget *parent)
{
    QFrame *frame = namedCard(card, parent);
    frame->setMinimumHeight(430);
    QVBoxLayout *layout = cardLayout(frame, card + QStringLiteral("Layout"), QMargins(18, 14, 18, 14));
    layout->addWidget(namedLabel(titleName, title, frame));
    layout->addWidget(namedLabel(hintName, hint, frame));
    auto *table = new QTableWidget(frame);
    table->setObjectName(tableName);
    table->setMinimumHeight(340);
    layout->addWidget(table);
    // Both cards get the same stretch, so the two tables share the width of the page equally.
    row->addWidget(frame, 1);
    return table;
}

} // namespace

BalanceSheet::BalanceSheet(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BalanceSheet"));
    setWindowTitle(QStringLiteral("Balance Sheet"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    // The order matters: setupTable works on the two tables that buildUi creates.
    buildUi();
    setupTable();
    // The figures are read when the page is shown, not while the window is built.
}

BalanceSheet::~BalanceSheet() = default;

// Lays the page out from top to bottom: header, period line, figure cards, tables. Only widgets
// whose content changes later are kept in members; the rest are reached by their object names in
// the style sheet.
void BalanceSheet::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("balanceScrollArea"), QMargins(18, 18, 18, 18), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;

    QFrame *header = namedCard(QStringLiteral("pageHeader"), content);
    header->setMinimumHeight(92);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    auto *titles = new QVBoxLayout;
    titles->addWidget(namedLabel(QStringLiteral("pageTitle"), QStringLiteral("Balance Sheet"), header));
    titles->addWidget(namedLabel(QStringLiteral("pageSubtitle"),
                                 QStringLiteral("Financial position \u2022 Assets \u2022 Liabilities \u2022 Owner's Equity"),
                                 header));
    // The titles take all the spare width, which pushes the badge and the button to the right
    // edge.
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(namedLabel(QStringLiteral("reportBadge"), QStringLiteral("FINANCIAL POSITION"), header));
    QPushButton *generate = namedButton(QStringLiteral("btnGenerate"), QStringLiteral("Generate"), header,
                                        QSize(110, 38));
    headerRow->addWidget(generate);
    page.layout->addWidget(header);

    QFrame *info = namedCard(QStringLiteral("reportInfoCard"), content);
    info->setMinimumHeight(66);
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(20, 12, 20, 12);
    infoRow->addWidget(namedLabel(QStringLiteral("reportInfoTitle"), QStringLiteral("REPORT PERIOD"), info));
    m_period = namedLabel(QStringLiteral("reportPeriod"), QStringLiteral("All recorded transactions"), info);
    infoRow->addWidget(m_period, 1);
    infoRow->addWidget(namedLabel(QStringLiteral("reportInfoText"), QStringLiteral("Live database"), info));
    // This text is only a starting value; the first show event replaces it with the result of the
    // balance test or with the error.
    m_status = namedLabel(QStringLiteral("reportStatus"), QStringLiteral("BALANCED"), info);
    infoRow->addWidget(m_status);
    page.layout->addWidget(info);

    // Two rows of four, wrapping to more rows when amounts run to hundreds of
    // crores rather than widening the page.
    auto *metrics = new CardGridLayout;
    metrics->setObjectName(QStringLiteral("metricsGrid"));
    metrics->setSpacing(14);
    metrics->setMaximumColumns(4);
    // The cards fill the grid in the order of these calls, so with four columns cash, stock,
    // debtors and creditors form the first row, and salary, profit and the two totals the second.
    m_cash = metricCard(metrics, QStringLiteral("metricCardCash"), QStringLiteral("cardTitleCash"),
                        QStringLiteral("CASH & BANK"), QStringLiteral("cashValue"), content);
    m_stock = metricCard(metrics, QStringLiteral("metricCardStock"), QStringLiteral("cardTitleStock"),
                         QStringLiteral("STOCK VALUE"), QStringLiteral("stockValue"), content);
    m_debtors = metricCard(metrics, QStringLiteral("metricCardDebtors"), QStringLiteral("cardTitleDebtors"),
                           QStringLiteral("SUNDRY DEBTORS"), QStringLiteral("debtorsValue"), content);
    m_creditors = metricCard(metrics, QStringLiteral("metricCardCreditors"),
                             QStringLiteral("cardTitleCreditors"), QStringLiteral("SUNDRY CREDITORS"),
                             QStringLiteral("creditorsValue"), content);
    m_salary = metricCard(metrics, QStringLiteral("metricCardSalary"), QStringLiteral("cardTitleSalary"),
                          QStringLiteral("OUTSTANDING SALARY"), QStringLiteral("salaryValue"), content);
    m_profit = metricCard(metrics, QStringLiteral("metricCardProfit"), QStringLiteral("cardTitleProfit"),
                          QStringLiteral("NET PROFIT / LOSS"), QStringLiteral("profitValue"), content);
    m_assets = metricCard(metrics, QStringLiteral("metricCardAssets"), QStringLiteral("cardTitleAssets"),
                          QStringLiteral("TOTAL ASSETS"), QStringLiteral("assetsValue"), content);
    m_liabilities = metricCard(metrics, QStringLiteral("metricCardLiabilities"),
                               QStringLiteral("cardTitleLiabilities"), QStringLiteral("LIABILITIES & EQUITY"),
                               QStringLiteral("liabilitiesValue"), content);
    page.layout->addLayout(metrics);

    auto *tables = new QHBoxLayout;
    tables->setSpacing(14);
    m_assetsTable = statementCard(tables, QStringLiteral("assetsCard"), QStringLiteral("assetsTitle"),
                                  QStringLiteral("Assets"), QStringLiteral("assetsHint"),
                                  QStringLiteral("Resources owned by the business"), QStringLiteral("tableAssets"),
                                  content);
    m_liabilitiesTable = statementCard(tables, QStringLiteral("liabilitiesCard"), QStringLiteral("liabilitiesTitle"),
                                       QStringLiteral("Liabilities & Equity"), QStringLiteral("liabilitiesHint"),
                                       QStringLiteral("Business obligations and owner's equity"),
                                       QStringLiteral("tableLiabilities"), content);
    page.layout->addLayout(tables);
    // Takes up the height left over in a tall window, so the blocks above stay together at the
    // top.
    page.layout->addStretch();

    connect(generate, &QPushButton::clicked, this, &BalanceSheet::generateReport);
}

// Does the set-up that lasts for the life of the page. Clearing the rows in generateReport leaves
// the columns, headers and modes set here in place, so this needs to run only once.
void BalanceSheet::setupTable()
{
    const auto setup = [](QTableWidget *table, const QString &first) {
        table->setColumnCount(2);
        table->setHorizontalHeaderLabels({first, QStringLiteral("Amount (\u20B9)")});
        // The amount column is as wide as its widest content and the label column takes what
        // remains, so a long amount narrows the labels and is not cut off.
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        table->verticalHeader()->setVisible(false);
        // The tables are for reading only: no editing, no selection and no keyboard focus, so the
        // Tab key passes over them.
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setFocusPolicy(Qt::NoFocus);
        table->setAlternatingRowColors(false);
        table->setShowGrid(false);
    };
    setup(m_assetsTable, QStringLiteral("Assets"));
    setup(m_liabilitiesTable, QStringLiteral("Liabilities & Equity"));
}

// Reads the figures again on every show event, so entries made while another page was in front are
// included when the user comes back.
void BalanceSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    generateReport();
}

// Reads all figures in one call and rewrites the page from them. It may run any number of times,
// since each run replaces what the last one showed.
void BalanceSheet::generateReport()
{
    // addStatementRow only appends, so without this a second run would list every row twice.
    // Clearing before the read also means that a failed read leaves no old rows under the error
    // status.
    m_assetsTable->setRowCount(0);
    m_liabilitiesTable->setRowCount(0);
    const BalanceSheetFigures f = readBalanceSheet();
    // On a failed read only the status label changes. The figure cards and the period text keep
    // what they showed before, which is the starting text if no read has succeeded yet.
    if (!f.ok) {
        m_status->setText(QStringLiteral("DATABASE ERROR"));
        m_status->setStyleSheet(kErrorStyle);
        return;
    }

    // Amounts stay in paise up to this point and become rupees only on their way into the text, so
    // the double values take no part in the comparisons below.
    m_cash->setText(formatCurrencyAccounting(rupeesOf(f.cashPaise)));
    m_stock->setText(formatCurrencyAccounting(rupeesOf(f.stockPaise)));
    m_debtors->setText(formatCurrencyAccounting(rupeesOf(f.debtorsPaise)));
    m_creditors->setText(formatCurrencyAccounting(rupeesOf(f.creditorsPaise)));
    m_salary->setText(formatCurrencyAccounting(rupeesOf(f.salaryPaise)));
    m_profit->setText(formatCurrencyAccounting(rupeesOf(f.netProfitPaise)));
    m_assets->setText(formatCurrencyAccounting(rupeesOf(f.totalAssetsPaise())));
    m_liabilities->setText(formatCurrencyAccounting(rupeesOf(f.totalLiabilitiesAndEquityPaise())));
    // The same line between profit and loss as the profit and loss page.
    const bool loss = f.netProfitPaise < 0;
    // A result of exactly zero counts as profit and is shown in teal. The style is set in both
    // cases, so the red of an earlier loss does not stay after the result turns positive.
    m_profit->setStyleSheet(loss ? QStringLiteral("color:#dc2626;font-size:19px;font-weight:700;")
                                 : QStringLiteral("color:#0f766e;font-size:19px;font-weight:700;"));
    // Each branch sets both the text and the style, which also clears the error look left by a
    // failed read.
    if (f.balanced()) {
        m_status->setText(QStringLiteral("BALANCED"));
        m_status->setStyleSheet(kBalancedStyle);
    } else {
        m_status->setText(QStringLiteral("CHECK BALANCE"));
        m_status->setStyleSheet(kCheckStyle);
    }

    // The rows repeat the card figures in statement order. The total comes from the figures, not
    // from adding the rows, so a new row here also needs its amount in totalAssetsPaise or the
    // column will not add up.
    addStatementRow(m_assetsTable, QStringLiteral("Cash & Bank Liquidity (Cashbook)"), rupeesOf(f.cashPaise), false);
    addStatementRow(m_assetsTable, QStringLiteral("Closing Stock (GST Inventory Valuation)"),
                    rupeesOf(f.stockPaise), false);
    addStatementRow(m_assetsTable, QStringLiteral("Sundry Debtors (Customer Dues)"), rupeesOf(f.debtorsPaise), false);
    // An empty label makes a thin spacer row before the total; the amount and the flag are
    // ignored.
    addStatementRow(m_assetsTable, QString(), 0, false);
    addStatementRow(m_assetsTable, QStringLiteral("TOTAL ASSETS"), rupeesOf(f.totalAssetsPaise()), true);

    addStatementRow(m_liabilitiesTable, QStringLiteral("Capital Account (Owner's Equity)"),
                    rupeesOf(f.capitalPaise()), false);
    // Only the label depends on the sign. The amount is passed on with its sign, so a loss of 500
    // rupees goes in as -500 under "Net Loss (Current Year)" and lowers the equity side.
    addStatementRow(m_liabilitiesTable,
                    loss ? QStringLiteral("Net Loss (Current Year)") : QStringLiteral("Net Profit (Current Year)"),
                    rupeesOf(f.netProfitPaise), false);
    addStatementRow(m_liabilitiesTable, QStringLiteral("Sundry Creditors (Supplier Dues)"),
                    rupeesOf(f.creditorsPaise), false);
    addStatementRow(m_liabilitiesTable, QStringLiteral("Outstanding Salary / Payroll"), rupeesOf(f.salaryPaise), false);
    addStatementRow(m_liabilitiesTable, QString(), 0, false);
    addStatementRow(m_liabilitiesTable, QStringLiteral("TOTAL LIABILITIES & EQUITY"),
                    rupeesOf(f.totalLiabilitiesAndEquityPaise()), true);

    // Reached only after a successful read, so the words about a live calculation never replace
    // the earlier text when the database failed.
    m_period->setText(QStringLiteral("All recorded transactions \u2022 Live database calculation"));
}

// Appends one row in one of three forms: a spacer for an empty label, a plain row, or a
// highlighted total row.
void BalanceSheet::addStatementRow(QTableWidget *table, const QString &label, double amount, bool total)
{
    // The count before the insertion is the index of the new last row: with three rows present,
    // the new one gets index 3.
    const int row = table->rowCount();
    table->insertRow(row);
    // The spacer returns before any item is made, so table->item gives null for its cells, as in
    // row 3 of the assets and row 4 of the liabilities. Code that walks the rows has to allow for
    // that.
    if (label.isEmpty()) {
        table->setRowHeight(row, 12);
        return;
    }
    table->setRowHeight(row, total ? 43 : 38);
    auto *labelItem = new QTableWidgetItem(label);
    auto *amountItem = new QTableWidgetItem(formatCurrencyAccounting(amount));
    amountItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold(QStringLiteral("Segoe UI"), 11);
    bold.setWeight(QFont::Bold);
    for (QTableWidgetItem *item : {labelItem, amountItem}) {
        // Takes only the editable flag away and keeps the others, so the item itself refuses
        // editing whatever edit triggers the table has.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (total) {
            item->setFont(bold);
            item->setForeground(QColor(QStringLiteral("#ffffff")));
            item->setBackground(QColor(QStringLiteral("#172554")));
        } else {
            item->setForeground(QColor(QStringLiteral("#344054")));
        }
    }
    // The table owns the items from here on and deletes them when generateReport sets the row
    // count to zero, so no pointer to them may be kept between runs.
    table->setItem(row, 0, labelItem);
    table->setItem(row, 1, amountItem);
}
