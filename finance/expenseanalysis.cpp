/*
 * Builds the page that shows one month's expenses by head and refills it whenever the page is
 * shown, another month is picked or the button is pressed. The three triggers meet in
 * parseExpenseBreakup, which takes the month from the combo box and the year from the clock, has
 * loadExpenseBreakup do the database work, and then writes the cards, labels and table rows. A
 * failed load goes to showFailure instead. The constructor must build the widgets before it sets
 * up the table, chooses the month and connects the signals.
 */
#include "expenseanalysis.h"

#include "books/financialyear.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/sortableitem.h"
#include "core/statuschip.h"
#include "finance/expensebreakup.h"

#include <QComboBox>
#include <QFont>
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
    // The selectors find widgets by object name, so a name changed only here or only in buildForm,
    // such as cmbMonth or tableExpenses, loses its look without any error.
    return PageStyle()
        .rule(QStringLiteral("QWidget#ExpenseAnalysis"),
              QStringLiteral("background:#f5f7fb; color:#172033;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("summaryCard"), QStringLiteral("summaryCard_2"), QStringLiteral("summaryCard_3"), QStringLiteral("summaryCard_4"), QStringLiteral("insightCard"), QStringLiteral("tableCard")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e4e9f1"), 16})
        .labels({QStringLiteral("pageTitle")}, TextLook{24, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("pageSubtitle"), QStringLiteral("filterHint"), QStringLiteral("tableSubtitle")}, TextLook{12, 0, QStringLiteral("#718096")})
        .rule(QStringLiteral("QLabel#analysisBadge"),
              QStringLiteral("background:#eaf2ff; color:#2463d4; border-radius:10px; padding:6px 12px; font-size:11px; font-weight:700;"))
        .labels({QStringLiteral("sectionTitle"), QStringLiteral("sectionTitle_2")}, TextLook{16, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("fieldLabel")}, TextLook{0, 600, QStringLiteral("#4a5568")})
        .labels({QStringLiteral("cardCaption_1"), QStringLiteral("cardCaption_2"), QStringLiteral("cardCaption_3"), QStringLiteral("cardCaption_4")}, TextLook{11, 700, QStringLiteral("#718096")})
        .labels({QStringLiteral("cardAccent_1"), QStringLiteral("cardAccent_2"), QStringLiteral("cardAccent_3"), QStringLiteral("cardAccent_4")}, TextLook{11, 0, QStringLiteral("#a0aec0")})
        .labels({QStringLiteral("lblTotalExpenseAmt")}, TextLook{22, 700, QStringLiteral("#c65d08")})
        .labels({QStringLiteral("lblCategoryCount"), QStringLiteral("lblAverageExpense"), QStringLiteral("lblTopExpenseAmount")}, TextLook{22, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("insightCaption")}, TextLook{11, 700, QStringLiteral("#718096")})
        .labels({QStringLiteral("lblMajorExpenseHead")}, TextLook{18, 700, QStringLiteral("#172033")})
        .labels({QStringLiteral("lblPeriodInfo")}, TextLook{0, 0, QStringLiteral("#4a5568")})
        .rule(QStringLiteral("QLabel#lblStatus"),
              QStringLiteral("color:#2463d4; background:#eaf2ff; border:1px solid #cfe0ff; border-radius:8px; padding:6px 10px; font-weight:700;"))
        .rule(QStringLiteral("QComboBox#cmbMonth"),
              QStringLiteral("background:#ffffff; border:1px solid #d5deea; border-radius:8px; padding:4px 10px;"))
        .rule(QStringLiteral("QPushButton#btnRunAnalysis"),
              QStringLiteral("background:#2463d4; color:#ffffff; border:none; border-radius:9px; font-weight:700;"))
        .rule(QStringLiteral("QTableWidget#tableExpenses"),
              QStringLiteral("background:#ffffff; alternate-background-color:#f8fafc; border:none; selection-background-color:#e8f1ff; selection-color:#172033;"))
        .rule(QStringLiteral("QTableWidget#tableExpenses QHeaderView::section"),
              QStringLiteral("background:#f1f5fb; color:#4a5568; font-weight:700; border:none; padding:7px;"))
        .sheet();
}

// Stable leaves the switch and shares the final return, so every path yields a colour. With no
// default label, a compiler that checks enum switches can point out a band added later and not
// handled here.
QString riskColour(ExpenseRisk risk)
{
    switch (risk) {
    case ExpenseRisk::Critical:
        return QStringLiteral("#d92d20");
    case ExpenseRisk::Warning:
        return QStringLiteral("#c65d08");
    case ExpenseRisk::Stable:
        break;
    }
    return QStringLiteral("#07883b");
}

QFont boldFont()
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    return font;
}

} // namespace

ExpenseAnalysis::ExpenseAnalysis(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    setupTable();
    // The month is set before the connections, so nothing runs while constructing.
    cmbMonth->setCurrentIndex(Clock::today().month() - 1);
    // The slot takes no arguments, so the index and the checked flag sent by these signals are
    // dropped and the month is read from the combo box. Picking the month already shown emits no
    // index change; the button is the way to run it again.
    connect(cmbMonth, &QComboBox::currentIndexChanged, this, &ExpenseAnalysis::parseExpenseBreakup);
    connect(btnRunAnalysis, &QPushButton::clicked, this, &ExpenseAnalysis::parseExpenseBreakup);
}

// The widgets have Qt parents that delete them, so there is nothing to release by hand.
ExpenseAnalysis::~ExpenseAnalysis() = default;

void ExpenseAnalysis::buildForm()
{
    // The page background rule selects QWidget#ExpenseAnalysis and needs exactly this name.
    setObjectName(QStringLiteral("ExpenseAnalysis"));
    setWindowTitle(QStringLiteral("Expense Analysis"));
    setStyleSheet(pageStyle());

    auto *root = new QVBoxLayout(this);
    root->setSpacing(14);
    root->setContentsMargins(18, 18, 18, 18);

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Expense Analysis");
    headerSpec.subtitle = QStringLiteral("Analyze expense concentration, identify heavy spending heads and "
                                         "monitor monthly cost flow.");
    headerSpec.badgeName = QStringLiteral("analysisBadge");
    headerSpec.badgeText = QStringLiteral("EXPENSE INTELLIGENCE");
    headerSpec.margins = QMargins(22, 16, 22, 16);
    QFrame *header = buildPageHeader(this, headerSpec).card;
    root->addWidget(header);

    QFrame *filter = namedCard(QStringLiteral("filterCard"), this);
    auto *filterLayout = new QHBoxLayout(filter);
    filterLayout->setContentsMargins(22, 14, 22, 14);
    auto *filterTitles = new QVBoxLayout;
    filterTitles->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Monthly Expense Review"), filter));
    filterTitles->addWidget(namedLabel(QStringLiteral("filterHint"),
                                       QStringLiteral("Select a month to calculate the complete expense category breakup."),
                                       filter));
    filterLayout->addLayout(filterTitles);
    filterLayout->addStretch();
    filterLayout->addWidget(namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("Month"), filter));
    cmbMonth = new QComboBox(filter);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    // The position in this list stands for the month: index 0 is month 1, and parseExpenseBreakup
    // adds the one back. Filling an empty combo box also selects its first entry, which would
    // start a load if the signal were already connected.
    cmbMonth->addItems(monthNames());
    cmbMonth->setMinimumSize(150, 40);
    filterLayout->addWidget(cmbMonth);
    btnRunAnalysis = namedButton(QStringLiteral("btnRunAnalysis"), QStringLiteral("Run Analysis"), filter, QSize(125, 40));
    filterLayout->addWidget(btnRunAnalysis);
    root->addWidget(filter);

    // One summary card as data. The target is the address of a label member, so the loop below can
    // both create the label and store it where updateSummaryCards later finds it.
    struct Card
    {
        QString frame;
        QString caption;
        QString valueName;
        QString value;
        QString accent;
        QLabel **target;
    };
    // The values given here are what the cards show until the first load replaces them.
    const QList<Card> cards = {
        {QStringLiteral("summaryCard"), QStringLiteral("Total Expense"), QStringLiteral("lblTotalExpenseAmt"),
         QStringLiteral("₹ 0.00"), QStringLiteral("Selected month"), &lblTotalExpenseAmt},
        {QStringLiteral("summaryCard_2"), QStringLiteral("Expense Heads"), QStringLiteral("lblCategoryCount"),
         QStringLiteral("0"), QStringLiteral("Active categories"), &lblCategoryCount},
        {QStringLiteral("summaryCard_3"), QStringLiteral("Average / Head"), QStringLiteral("lblAverageExpense"),
         QStringLiteral("₹ 0.00"), QStringLiteral("Average category burn"), &lblAverageExpense},
        {QStringLiteral("summaryCard_4"), QStringLiteral("Largest Expense Head"), QStringLiteral("lblTopExpenseAmount"),
         QStringLiteral("₹ 0.00"), QStringLiteral("Highest category amount"), &lblTopExpenseAmount},
    };
    auto *cardRow = new QHBoxLayout;
    cardRow->setSpacing(14);
    // Counts from 1 to give the names cardCaption_1 to cardCaption_4 and cardAccent_1 to
    // cardAccent_4 that pageStyle lists. A fifth card would need its names added there too.
    int n = 0;
    for (const Card &c : cards) {
        ++n;
        QFrame *card = namedCard(c.frame, this);
        card->setMinimumHeight(108);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(18, 14, 18, 14);
        layout->addWidget(namedLabel(QStringLiteral("cardCaption_%1").arg(n), c.caption, card));
        *c.target = namedLabel(c.valueName, c.value, card);
        layout->addWidget(*c.target);
        layout->addWidget(namedLabel(QStringLiteral("cardAccent_%1").arg(n), c.accent, card));
        cardRow->addWidget(card);
    }
    root->addLayout(cardRow);

    QFrame *insight = namedCard(QStringLiteral("insightCard"), this);
    insight->setMinimumHeight(80);
    auto *insightLayout = new QHBoxLayout(insight);
    insightLayout->setContentsMargins(22, 12, 22, 12);
    auto *major = new QVBoxLayout;
    major->addWidget(namedLabel(QStringLiteral("insightCaption"), QStringLiteral("Major Expense Head"), insight));
    lblMajorExpenseHead = namedLabel(QStringLiteral("lblMajorExpenseHead"), QStringLiteral("None"), insight);
    major->addWidget(lblMajorExpenseHead);
    insightLayout->addLayout(major);
    insightLayout->addStretch();
    auto *period = new QVBoxLayout;
    lblPeriodInfo = namedLabel(QStringLiteral("lblPeriodInfo"), QStringLiteral("Current month"), insight);
    lblPeriodInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    period->addWidget(lblPeriodInfo);
    lblStatus = namedLabel(QStringLiteral("lblStatus"), QStringLiteral("Ready"), insight);
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Aligning the chip within the layout keeps it at its own size; without that its coloured
    // background would stretch across the whole column.
    period->addWidget(lblStatus, 0, Qt::AlignRight);
    insightLayout->addLayout(period);
    root->addWidget(insight);

    QFrame *tableCard = namedCard(QStringLiteral("tableCard"), this);
    auto *tableLayout = new QVBoxLayout(tableCard);
    tableLayout->setContentsMargins(18, 16, 18, 16);
    tableLayout->addWidget(namedLabel(QStringLiteral("sectionTitle_2"), QStringLiteral("Expense Category Register"),
                                      tableCard));
    tableLayout->addWidget(namedLabel(QStringLiteral("tableSubtitle"),
                                      QStringLiteral("Category-wise spending, contribution percentage and risk indicator."),
                                      tableCard));
    tableExpenses = new QTableWidget(tableCard);
    tableExpenses->setObjectName(QStringLiteral("tableExpenses"));
    tableExpenses->setMinimumHeight(160);
    tableLayout->addWidget(tableExpenses);
    // The table card alone has a stretch factor, so spare page height goes to the rows and not to
    // the cards above.
    root->addWidget(tableCard, 1);
}

void ExpenseAnalysis::setupTable()
{
    tableExpenses->setColumnCount(4);
    tableExpenses->setHorizontalHeaderLabels({QStringLiteral("Expense Category Head"),
                                              QStringLiteral("Total Amount Burnt (₹)"),
                                              QStringLiteral("Contribution Split (%)"),
                                              QStringLiteral("Risk Indicator Status")});
    QHeaderView *header = tableExpenses->horizontalHeader();
    // The head and risk columns share the spare width, while the two number columns stay just wide
    // enough for their contents.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    tableExpenses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableExpenses->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableExpenses->setSelectionMode(QAbstractItemView::SingleSelection);
    tableExpenses->setAlternatingRowColors(true);
    tableExpenses->setShowGrid(false);
    tableExpenses->verticalHeader()->setVisible(false);
    tableExpenses->verticalHeader()->setDefaultSectionSize(42);
    // Largest head first until the user picks another column.
    header->setSortIndicator(1, Qt::DescendingOrder);
    // Turning sorting on sorts at once by the header's current indicator, which is why the
    // indicator is set first.
    tableExpenses->setSortingEnabled(true);
}

void ExpenseAnalysis::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // This is also the first load, since the constructor runs none. Loading on every show picks up
    // expenses stored while the page was hidden.
    parseExpenseBreakup();
}

// Takes a count and three rupee amounts. A finished load and showFailure both go through here, so
// the four cards change together and never mix figures of two runs.
void ExpenseAnalysis::updateSummaryCards(int heads, double total, double average, double largest)
{
    lblCategoryCount->setText(QString::number(heads));
    lblTotalExpenseAmt->setText(formatRupees(total));
    lblAverageExpense->setText(formatRupees(average));
    lblTopExpenseAmount->setText(formatRupees(largest));
}

// Expects parseExpenseBreakup to have emptied the table and switched sorting off. It zeroes the
// cards so that no figures of an earlier month remain beside the error, and switches sorting back
// on because its caller returns straight afterwards.
void ExpenseAnalysis::showFailure(const QString &status)
{
    lblStatus->setText(status);
    lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
    updateSummaryCards(0, 0, 0, 0);
    lblMajorExpenseHead->setText(QStringLiteral("Database Error"));
    tableExpenses->setSortingEnabled(true);
}

void ExpenseAnalysis::parseExpenseBreakup()
{
    // Sorting must be off while cells are written. With it on, setting the amount of row 2 could
    // move that row to the top at once, and the share and risk written next to row 2 would land on
    // another head.
    tableExpenses->setSortingEnabled(false);
    // Emptied before the query, so a failed load cannot leave the previous month's rows on show.
    tableExpenses->setRowCount(0);

    const int month = cmbMonth->currentIndex() + 1;
    // Read anew on each run, so a page left open over New Year moves on to the new year.
    const int year = Clock::today().year();
    const ExpenseBreakup breakup = loadExpenseBreakup(year, month);
    if (breakup.status == ExpenseBreakup::NoDatabase) {
        showFailure(QStringLiteral("Orvi-Q database is not connected"));
        return;
    }
    if (breakup.status == ExpenseBreakup::Failed) {
        showFailure(QStringLiteral("Database error while loading expenses"));
        return;
    }

    // A month without expenses is a success, not a failure: heads is 0, the cards show zero
    // amounts, the major head reads None and the loop below adds no rows.
    const int heads = breakup.heads.size();
    updateSummaryCards(heads, breakup.total, breakup.average, breakup.largest);
    lblMajorExpenseHead->setText(breakup.majorHead);
    // The month number goes back to a list index here: month 3 reads entry 2.
    lblPeriodInfo->setText(QStringLiteral("%1 %2 • %3 expense category head(s)")
                               .arg(monthNames().value(month - 1))
                               .arg(year)
                               .arg(heads));

    const QFont bold = boldFont();
    // The rows have to exist before setItem can fill them. The table takes ownership of each item
    // handed to it.
    tableExpenses->setRowCount(heads);
    for (int r = 0; r < heads; ++r) {
        const ExpenseHeadShare &head = breakup.heads.at(r);
        tableExpenses->setItem(r, 0, new QTableWidgetItem(head.name));
        // Compared as text, 1000 would come before 200, so the item is given the number along with
        // its display text.
        auto *amount = new SortableItem(amountText(head.amount), head.amount);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setFont(bold);
        tableExpenses->setItem(r, 1, amount);
        // The text is rounded to one decimal but the item gets the full value: a share of 33.333
        // shows as 33.3%, and heads that look equal can still be told apart.
        auto *share = new SortableItem(QString::number(head.share, 'f', 1) + QLatin1Char('%'), head.share);
        share->setTextAlignment(Qt::AlignCenter);
        share->setFont(bold);
        tableExpenses->setItem(r, 2, share);
        auto *risk = new QTableWidgetItem(expenseRiskText(head.risk));
        risk->setTextAlignment(Qt::AlignCenter);
        risk->setForeground(QColor(riskColour(head.risk)));
        // Bold marks only the Warning and Critical heads, so they stand out from the stable ones.
        if (head.risk != ExpenseRisk::Stable)
            risk->setFont(bold);
        tableExpenses->setItem(r, 3, risk);
    }

    lblStatus->setText(QStringLiteral("Analysis complete • %1 category(s) analyzed").arg(heads));
    // Set on every success, because a failure before it would have left the chip red.
    lblStatus->setStyleSheet(statusChipStyle(StatusChip::Blue));
    // The rows then follow the header's sort column, not the query.
    tableExpenses->setSortingEnabled(true);
}
