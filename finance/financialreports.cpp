/*
 * Shows the revenue, expenses and profit of a chosen period as four cards and a sortable register
 * of account heads. The constructor sets the style sheet, builds the widgets, fits the table with
 * its model and sets the default dates, in that order, since each of the last two steps needs
 * widgets made before it. No figures are read until the page is shown or the button is pressed;
 * both run the same method, which empties the register, checks the dates, reads the statement and
 * fills model and cards from that one result. Amounts travel as whole paise and become rupees when
 * they are formatted.
 */
#include "financialreports.h"

#include "books/financialyear.h"
#include "books/money.h"
#include "core/cellsizedelegate.h"
#include "core/clock.h"
#include "core/fittedtableview.h"
#include "core/pagewidgets.h"
#include "core/sortedrowsmodel.h"
#include "finance/statementlook.h"
#include "core/prompts.h"
#include "finance/financialstatements.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace {

// The page's looks.
QString pageStyle()
{
    // The rules find their widgets by object name, so each name here has to match the one given in
    // buildUi; a widget renamed on one side alone loses its look without any error.
    PageStyle style = statementPageStyle(
        QStringLiteral("FinancialReports"),
        {QStringLiteral("pageHeader"), QStringLiteral("periodCard"), QStringLiteral("metricRevenue"), QStringLiteral("metricExpenses"), QStringLiteral("metricProfit"), QStringLiteral("metricEntries"), QStringLiteral("ledgerCard"), QStringLiteral("formulaCard")},
        {QStringLiteral("pageSubtitle"), QStringLiteral("ledgerHint"), QStringLiteral("formulaHint"), QStringLiteral("periodHint")});
    style.labels({QStringLiteral("dateLabel"), QStringLiteral("formulaTitle"), QStringLiteral("metricLabelRevenue"), QStringLiteral("metricLabelExpenses"), QStringLiteral("metricLabelProfit"), QStringLiteral("metricLabelEntries")}, TextLook{11, 700, QStringLiteral("#667085")})
        .labels({QStringLiteral("metricCaptionRevenue"), QStringLiteral("metricCaptionExpenses"), QStringLiteral("metricCaptionProfit"), QStringLiteral("metricCaptionEntries")}, TextLook{11, 0, QStringLiteral("#98a2b3")})
        .labels({QStringLiteral("lblGrossRevenue"), QStringLiteral("lblTotalExpenses"), QStringLiteral("lblEntryCount")}, TextLook{20, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("lblNetProfitValue")}, TextLook{23, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("lblPeriodValue")}, TextLook{0, 700, QStringLiteral("#175cd3")})
        .labels({QStringLiteral("ledgerTitle")}, TextLook{15, 700, QString()})
        .rule(QStringLiteral("QLabel#lblReportStatus"),
              QStringLiteral("color: #047857; background: #ecfdf5; border: 1px solid #bbf7d0; border-radius: 8px; "
                             "padding: 6px 10px; font-size: 10px; font-weight: 700;"));
    return addStatementButtons(style, {QStringLiteral("btnGenerateReport")}).sheet();
}

// Builds one card in row 0 of the grid, with a caption above and below the value; the equal
// stretch of 1 keeps the cards the same share of the width. The value label is made by the caller
// and moves into the card here, so the card owns it while the page keeps its pointer for later
// updates.
QFrame *metricCard(QGridLayout *grid, int column, const QString &card, const QString &labelName, const QString &label,
               QLabel *value, const QString &captionName, const QString &caption, QWidget *parent)
{
    QFrame *frame = namedCard(card, parent);
    QVBoxLayout *layout = cardLayout(frame, card + QStringLiteral("Layout"), QMargins(16, 12, 16, 12));
    layout->addWidget(namedLabel(labelName, label, frame));
    value->setParent(frame);
    layout->addWidget(value);
    layout->addWidget(namedLabel(captionName, caption, frame));
    grid->addWidget(frame, 0, column);
    grid->setColumnStretch(column, 1);
    return frame;
}

} // namespace

// The register's rows: a head each, its cells read as the view paints or
// measures them. Amounts sort by value, the "-" of the other side below
// every amount; texts by their text, letter case counting.
class PeriodHeadsModel : public SortedRowsModel
{
public:
    // The order of these titles fixes the column numbers that cell, lessThan and isAmount test: 0
    // head, 1 category, 2 debit, 3 credit. A column moved here must be moved in all three.
    explicit PeriodHeadsModel(QObject *parent)
        : SortedRowsModel({QStringLiteral("Financial Account Head"), QStringLiteral("Category Group"),
                           QStringLiteral("Debit Dr (\u20B9)"), QStringLiteral("Credit Cr (\u20B9)")},
                          parent)
    {
        m_amountFont = QFont(QStringLiteral("Segoe UI"), 10);
        m_amountFont.setWeight(QFont::DemiBold);
    }

    // Replaces all rows in one model reset; an empty list clears the register. The amounts are
    // turned into text once here, because cell is asked for them again at every paint and
    // measurement.
    void setHeads(QVector<PeriodHead> heads)
    {
        beginResetModel();
        m_heads = std::move(heads);
        m_amountTexts.clear();
        m_amountTexts.reserve(m_heads.size());
        for (const PeriodHead &head : std::as_const(m_heads))
            m_amountTexts << formatCurrencyAccounting(rupeesOf(head.paise));
        // The base is told the new row count before the reset ends, since views read the model
        // again as soon as it does.
        rowsReplaced(int(m_heads.size()));
        endResetModel();
    }

protected:
    // The row indexes m_heads directly, and sorting does not reorder that list. Each head has its
    // amount on one side: a debit of 1500.00 shows it in column 2 and a "-" in column 3.
    QVariant cell(int row, int column, int role) const override
    {
        // Static, so the brushes are built on the first call and not for every cell painted.
        static const QBrush headColour(QColor(QStringLiteral("#344054")));
        static const QBrush categoryColour(QColor(QStringLiteral("#667085")));
        static const QBrush creditColour(QColor(QStringLiteral("#047857")));
        static const QBrush debitColour(QColor(QStringLiteral("#be123c")));
        const PeriodHead &head = m_heads.at(row);
        const bool amount = isAmount(head, column);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column == 0)
                return head.head;
            if (column == 1)
                return head.category;
            return amount ? m_amountTexts.at(row) : QStringLiteral("-");
        case Qt::TextAlignmentRole:
            if (column == 0)
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            if (column == 1)
                return int(Qt::AlignCenter);
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (column == 0)
                return headColour;
            if (column == 1)
                return categoryColour;
            if (amount)
                return head.credit ? creditColour : debitColour;
            // The "-" of the other side has no colour of its own and takes the view's default.
            return QVariant();
        case Qt::FontRole:
            return amount ? QVariant(m_amountFont) : QVariant();
        default:
            return QVariant();
        }
    }

    // A strict comparison, as sorting requires: two equal rows give false whichever way round they
    // are compared. The amount columns compare paise and not the formatted text, where a longer
    // number could come before a smaller one.
    bool lessThan(int a, int b, int column) const override
    {
        if (column == 0)
            return textLess(m_heads.at(a).head, m_heads.at(b).head);
        if (column == 1)
            return textLess(m_heads.at(a).category, m_heads.at(b).category);
        return sortValue(a, column) < sortValue(b, column);
    }

private:
    // The debit column holds the debits' amounts, the credit column the credits'.
    static bool isAmount(const PeriodHead &head, int column)
    {
        // Columns 0 and 1 fail both halves, so cell can ask this for any column.
        return (column == 2 && !head.credit) || (column == 3 && head.credit);
    }
    qint64 sortValue(int row, int column) const
    {
        const PeriodHead &head = m_heads.at(row);
        // The lowest qint64 and not 0 stands for the "-", because a head may sum to zero or less.
        // Ascending in the debit column, a credit head comes first, then -500 paise, then 0, then
        // 1500.
        return isAmount(head, column) ? head.paise : std::numeric_limits<qint64>::min();
    }

    // In the order the statement delivered them.
    QVector<PeriodHead> m_heads;
    // Runs parallel to m_heads: entry i is the text of head i, so both must be replaced together.
    QStringList m_amountTexts;
    QFont m_amountFont;
};

// The table must exist before setupTable gives it a model, and the date fields before they are
// set.
FinancialReports::FinancialReports(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FinancialReports"));
    setWindowTitle(QStringLiteral("Financial Reports"));
    // The page's sheet goes on before its widgets exist, so building them
    // does not restyle the widgets already made.
    setStyleSheet(pageStyle());
    buildUi();
    setupTable();
    const QDate today = Clock::today();
    // Setting the dates reads nothing: no signal of the two fields is connected, so a changed
    // period takes effect with the button or the next show.
    m_from->setDate(financialYearStart(today));
    m_to->setDate(today);
    // The statement is read when the page is shown (every show reads it
    // again), not when the main window builds every page at start-up.
}

FinancialReports::~FinancialReports() = default;

// Builds the page from top to bottom and keeps pointers to the widgets that later change. The
// figures, period and status written here are placeholders until the first statement replaces
// them.
void FinancialReports::buildUi()
{
    ScrollPage page = buildScrollPage(this, QStringLiteral("financialScrollArea"), QMargins(18, 18, 18, 18), 14);
    page.scroll->setFrameShape(QFrame::NoFrame);
    QWidget *content = page.content;

    QFrame *header = namedCard(QStringLiteral("pageHeader"), content);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    auto *titles = new QVBoxLayout;
    titles->addWidget(namedLabel(QStringLiteral("pageTitle"), QStringLiteral("Financial Reports"), header));
    titles->addWidget(namedLabel(QStringLiteral("pageSubtitle"),
                                 QStringLiteral("Revenue, expenses and profit statement from your live accounting data"),
                                 header));
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(namedLabel(QStringLiteral("reportBadge"), QStringLiteral("FINANCIAL STATEMENT"), header));
    QPushButton *generate = namedButton(QStringLiteral("btnGenerateReport"), QStringLiteral("Generate Report"), header,
                                        QSize(125, 38));
    headerRow->addWidget(generate);
    page.layout->addWidget(header);

    QFrame *period = namedCard(QStringLiteral("periodCard"), content);
    auto *periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(20, 12, 20, 12);
    periodRow->addWidget(namedLabel(QStringLiteral("dateLabel"), QStringLiteral("REPORT PERIOD"), period));
    // Both fields are made alike and differ in their object name alone.
    const auto dateEdit = [&](const char *name) {
        auto *edit = new QDateEdit(period);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setMinimumHeight(36);
        return edit;
    };
    m_from = dateEdit("dateFrom");
    m_to = dateEdit("dateTo");
    periodRow->addWidget(m_from);
    periodRow->addWidget(namedLabel(QStringLiteral("toLabel"), QStringLiteral("to"), period));
    periodRow->addWidget(m_to);
    m_periodValue = namedLabel(QStringLiteral("lblPeriodValue"), QStringLiteral("01 Apr 2026  \u2192  Today"), period);
    // The stretch hands the spare width to the period text, which pushes the hint and the status
    // to the right edge.
    periodRow->addWidget(m_periodValue, 1);
    periodRow->addWidget(namedLabel(QStringLiteral("periodHint"), QStringLiteral("Sales \u2022 Expenses \u2022 Payroll"), period));
    m_status = namedLabel(QStringLiteral("lblReportStatus"), QStringLiteral("REPORT READY"), period);
    periodRow->addWidget(m_status);
    page.layout->addWidget(period);

    auto *metrics = new QGridLayout;
    metrics->setObjectName(QStringLiteral("metricsGrid"));
    metrics->setSpacing(14);
    // These four are made under the page content first; metricCard then moves each into its card.
    m_revenue = namedLabel(QStringLiteral("lblGrossRevenue"), QStringLiteral("\u20B9 0.00"), content);
    m_expenses = namedLabel(QStringLiteral("lblTotalExpenses"), QStringLiteral("\u20B9 0.00"), content);
    m_net = namedLabel(QStringLiteral("lblNetProfitValue"), QStringLiteral("\u20B9 0.00"), content);
    m_count = namedLabel(QStringLiteral("lblEntryCount"), QStringLiteral("0"), content);
    metricCard(metrics, 0, QStringLiteral("metricRevenue"), QStringLiteral("metricLabelRevenue"),
           QStringLiteral("GROSS REVENUE"), m_revenue, QStringLiteral("metricCaptionRevenue"),
           QStringLiteral("GST invoices \u2022 INV-"), content);
    metricCard(metrics, 1, QStringLiteral("metricExpenses"), QStringLiteral("metricLabelExpenses"),
           QStringLiteral("TOTAL EXPENSES"), m_expenses, QStringLiteral("metricCaptionExpenses"),
           QStringLiteral("Payments \u2022 Office \u2022 Payroll"), content);
    metricCard(metrics, 2, QStringLiteral("metricProfit"), QStringLiteral("metricLabelProfit"),
           QStringLiteral("NET PROFIT / LOSS"), m_net, QStringLiteral("metricCaptionProfit"),
           QStringLiteral("Revenue minus expenses"), content);
    metricCard(metrics, 3, QStringLiteral("metricEntries"), QStringLiteral("metricLabelEntries"),
           QStringLiteral("LEDGER ENTRIES"), m_count, QStringLiteral("metricCaptionEntries"),
           QStringLiteral("Grouped financial heads"), content);
    page.layout->addLayout(metrics);

    QFrame *ledger = namedCard(QStringLiteral("ledgerCard"), content);
    QVBoxLayout *ledgerLayout = cardLayout(ledger, QStringLiteral("ledgerLayout"), QMargins(20, 14, 20, 14));
    ledgerLayout->addWidget(namedLabel(QStringLiteral("ledgerTitle"), QStringLiteral("Financial Account Register"), ledger));
    ledgerLayout->addWidget(namedLabel(QStringLiteral("ledgerHint"),
                                       QStringLiteral("Debit and credit classification for the selected period"), ledger));
    m_table = new FittedTableView(ledger);
    m_table->setObjectName(QStringLiteral("tableFinancials"));
    m_table->setMinimumHeight(320);
    ledgerLayout->addWidget(m_table);
    page.layout->addWidget(ledger);

    QFrame *formula = namedCard(QStringLiteral("formulaCard"), content);
    QVBoxLayout *formulaLayout = cardLayout(formula, QStringLiteral("formulaLayout"), QMargins(20, 12, 20, 12));
    formulaLayout->addWidget(namedLabel(QStringLiteral("formulaTitle"), QStringLiteral("PROFIT FORMULA"), formula));
    QLabel *formulaHint = namedLabel(
        QStringLiteral("formulaHint"),
        QStringLiteral("Net Profit / Loss = Gross Revenue \u2212 Total Expenses. Expenses include business payments, "
                       "office expenditures and processed payroll."),
        formula);
    formulaHint->setWordWrap(true);
    formulaLayout->addWidget(formulaHint);
    page.layout->addWidget(formula);
    // Takes up the height left over, so the cards keep their own height on a tall window.
    page.layout->addStretch();

    connect(generate, &QPushButton::clicked, this, &FinancialReports::generateFinancialStatement);
}

// Runs once, after buildUi has made the table. The model and the delegate are children of the
// table and are deleted with it.
void FinancialReports::setupTable()
{
    m_model = new PeriodHeadsModel(m_table);
    m_table->setModel(m_model);
    QHeaderView *header = m_table->horizontalHeader();
    // The head column takes whatever width the three fitted columns leave.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(false);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->setVisible(false);
    // Every row of the register is this high.
    m_table->verticalHeader()->setDefaultSectionSize(43);
    // Sorting stays off until a statement is in; the indicator set below merely records the column
    // and order that the first sort will use.
    m_table->setSortingEnabled(false);
    // Until the owner picks another header the register reads by head,
    // descending; the header's own default points at no column.
    header->setSortIndicator(0, Qt::DescendingOrder);
    // The fitted columns measure each cell once, not at every layout pass.
    m_table->setItemDelegate(new CellSizeDelegate(m_table));
}

// Reading at every show picks up what other pages have stored since the last one.
void FinancialReports::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    generateFinancialStatement();
}

// Sorting goes off and the old rows go first, so the register does not show heads of another
// period while the new one is checked and read. Sorting comes back as the last step, once the rows
// are complete.
void FinancialReports::generateFinancialStatement()
{
    m_table->setSortingEnabled(false);
    m_model->setHeads({});

    const QDate from = m_from->date();
    const QDate to = m_to->date();
    // Equal dates pass and give a statement of one day, as the period's queries include both ends.
    if (to < from) {
        Prompts::warning(this, QStringLiteral("Invalid Date Range"),
                         QStringLiteral("From Date cannot be later than To Date."));
        // Makes the period a single day for the next try: with From on 10 May and To on 3 May, To
        // becomes 10 May. The return leaves the register empty and reads nothing.
        m_to->setDate(from);
        return;
    }

    PeriodStatement s = readPeriodStatement(from, to);
    // Counted before the next line moves the heads out of the statement.
    const int count = int(s.heads.size());
    m_model->setHeads(std::move(s.heads));
    updateSummaryCards(rupeesOf(s.revenuePaise), rupeesOf(s.expensesPaise), rupeesOf(s.netPaise()), count);

    // A fixed English locale keeps the month names the same whatever language the system runs in.
    static const QLocale english(QLocale::English);
    m_periodValue->setText(QStringLiteral("%1  \u2192  %2")
                               .arg(english.toString(from, QStringLiteral("dd MMM yyyy")),
                                    english.toString(to, QStringLiteral("dd MMM yyyy"))));
    m_status->setToolTip(QStringLiteral("Financial statement generated from live database records."));

    // Switching sorting on sorts at once by the header's current column and order, so a header the
    // owner picked still holds after the report is generated again.
    m_table->setSortingEnabled(true);
    if (count > 0)
        m_table->scrollToTop();
}

// Takes amounts in rupees and the net ready made, so the cards cannot differ from the statement by
// a sum done here. Negative amounts are shown in brackets: -1234.50 appears as 1234.50 between
// them, while -0.004 rounds to no paise and shows as plain zero.
void FinancialReports::updateSummaryCards(double revenue, double expenses, double net, int count)
{
    m_revenue->setText(formatCurrencyAccounting(revenue));
    m_expenses->setText(formatCurrencyAccounting(expenses));
    m_net->setText(formatCurrencyAccounting(net));
    m_count->setText(QString::number(count));
    // The same line between profit and loss as the other statements.
    m_net->setStyleSheet(isNetLoss(net) ? QStringLiteral("color:#dc2626;font-size:23px;font-weight:700;")
                                        : QStringLiteral("color:#047857;font-size:23px;font-weight:700;"));
    // A period without sales or expenses still counts one head, because the statement adds the
    // revenue head even when its sum is 0. The count is 0 when no sales sum was read, for example
    // with the database closed, and no expense head was found either.
    if (count < 1) {
        m_status->setText(QStringLiteral("NO DATA"));
        m_status->setStyleSheet(QStringLiteral(
            "color:#64748b;background:#f1f5f9;border:1px solid #e2e8f0;border-radius:8px;padding:6px 10px;"
            "font-size:10px;font-weight:700;"));
    } else {
        // Text and colours are set again in both branches, since the label keeps what the previous
        // statement gave it.
        m_status->setText(QStringLiteral("REPORT READY"));
        m_status->setStyleSheet(QStringLiteral(
            "color:#047857;background:#ecfdf5;border:1px solid #bbf7d0;border-radius:8px;padding:6px 10px;"
            "font-size:10px;font-weight:700;"));
    }
}
