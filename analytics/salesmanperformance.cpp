/*
 * Shows each sales executive's month against the target, with the star executive and the total
 * commission on two cards. The constructor builds the widgets, selects the current month and then
 * connects the month box and the button. A show event, a month change or a button press leads to
 * the same audit, which reads the figures through auditExecutives and rebuilds the table and both
 * cards from that one result.
 */
#include "salesmanperformance.h"

#include "analytics/salesmanaudit.h"
#include "books/money.h"
#include "core/clock.h"
#include "analytics/reportwidgets.h"
#include "core/pagewidgets.h"
#include "core/tabletexts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These rules name widget types, not objects, so they reach everything on the page. The cards,
// their labels, the title and the button carry style sheets of their own, which win over this one.
const QString kPageStyle = QStringLiteral(
    "QWidget { background-color:#f4f6f9; }"
    "QLabel { font-weight:bold; color:#475569; font-size:13px; }"
    "QTableWidget { background-color:white; border:1px solid #cbd5e1; gridline-color:#f1f5f9; "
    "border-radius:8px; font-size:13px; }"
    "QHeaderView::section { background-color:#0f172a; color:white; font-weight:bold; border:none; "
    "padding:12px 10px; font-size:12px; }"
    "QComboBox { background-color:white; border:1px solid #cbd5e1; padding:6px 10px; border-radius:6px; "
    "font-size:13px; color:#0f172a; }");

// The captions in setupTable follow this order, so the two have to change together.
enum Column { ColId, ColName, ColTarget, ColAchieved, ColShare, ColCommission, ColumnCount };

} // namespace

// The month is chosen before the connections are made, so setting it starts no audit; the first
// one runs when the page is shown. Months count from 1 and the box from 0, so March selects index
// 2.
SalesmanPerformance::SalesmanPerformance(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
    setupTable();
    cmbMonth->setCurrentIndex(Clock::today().month() - 1);
    connect(cmbMonth, &QComboBox::currentIndexChanged, this, &SalesmanPerformance::auditExecutivePerformance);
    connect(btnCalculate, &QPushButton::clicked, this, &SalesmanPerformance::auditExecutivePerformance);
}

SalesmanPerformance::~SalesmanPerformance() = default;

// Audits again on each show, so the page does not return with the figures it had when it was
// hidden.
void SalesmanPerformance::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auditExecutivePerformance();
}

void SalesmanPerformance::buildUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SalesmanPerformance"));
    resize(1150, 780);
    setStyleSheet(kPageStyle);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(20);
    mainLayout->setContentsMargins(30, 25, 30, 30);

    mainLayout->addWidget(namedLabel(QStringLiteral("lblTitle"),
                                     tr("\U0001F465 Sales Executive Performance & Commission Auditor"), this,
                                     QStringLiteral("font-size: 20px; font-weight: 900; color: #0f172a;")));

    auto *summaryRow = new QHBoxLayout;
    summaryRow->setObjectName(QStringLiteral("summaryRow"));
    summaryRow->setSpacing(20);
    // Adds one card with its own colours and returns the value label, which the audit later
    // overwrites. The caption label is not kept, as its text stays fixed.
    auto addCard = [this, summaryRow](const QString &name, const QString &style, const QString &layoutName,
                                      const QString &captionName, const QString &caption,
                                      const QString &captionStyle, const QString &valueName,
                                      const QString &value, const QString &valueStyle) {
        QFrame *card = new QFrame(this);
        card->setObjectName(name);
        card->setFixedHeight(125);
        card->setStyleSheet(style);
        QVBoxLayout *layout = cardLayout(card, layoutName, QMargins(15, 15, 15, 15));
        layout->setSpacing(8);
        layout->addWidget(namedLabel(captionName, caption, card, captionStyle));
        QLabel *label = namedLabel(valueName, value, card, valueStyle);
        layout->addWidget(label);
        summaryRow->addWidget(card);
        return label;
    };
    // The opening text stands only until the first audit, which puts a name and amount or "None"
    // in its place.
    lblBestExecutive = addCard(
        QStringLiteral("cardTopPerformer"), QStringLiteral("background-color: #0f172a; border-radius: 10px;"),
        QStringLiteral("lTop"), QStringLiteral("t1"), tr("Star Executive of the Month"),
        QStringLiteral("color: #94a3b8; font-size: 11px; text-transform: uppercase; font-weight: 800;"),
        QStringLiteral("lblBestExecutive"), tr("Evaluating Data..."),
        QStringLiteral("color: #2dd4bf; font-size: 22px; font-weight: 900;"));
    lblTotalCommissionOut = addCard(
        QStringLiteral("cardTotalCommission"), QStringLiteral("background-color: #6366f1; border-radius: 10px;"),
        QStringLiteral("lComm"), QStringLiteral("c1"), tr("Total Monthly Commission Pay-Out"),
        QStringLiteral("color: #e0e7ff; font-size: 11px; text-transform: uppercase; font-weight: 800;"),
        QStringLiteral("lblTotalCommissionOut"), QStringLiteral("\u20B9 0.00"),
        QStringLiteral("color: white; font-size: 24px; font-weight: 900;"));
    mainLayout->addLayout(summaryRow);

    auto *controlLayout = new QHBoxLayout;
    controlLayout->setObjectName(QStringLiteral("controlLayout"));
    controlLayout->setSpacing(15);
    controlLayout->addWidget(namedLabel(QStringLiteral("lblMonth"), tr("Target Month:"), this));
    cmbMonth = new QComboBox(this);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    cmbMonth->setMinimumSize(150, 36);
    // January to December in calendar order: the audit takes the index plus 1 as the month number,
    // so the entries must not be reordered.
    cmbMonth->addItems({tr("January"), tr("February"), tr("March"), tr("April"), tr("May"), tr("June"), tr("July"),
                        tr("August"), tr("September"), tr("October"), tr("November"), tr("December")});
    controlLayout->addWidget(cmbMonth);
    controlLayout->addStretch();
    btnCalculate = namedButton(QStringLiteral("btnCalculate"), tr("\U0001F4CA Audit Performance"), this,
                               QSize(150, 36));
    btnCalculate->setStyleSheet(QStringLiteral(
        "background-color: #1e293b; color: white; font-weight: bold; border-radius: 6px; border: none; font-size: 13px;"));
    controlLayout->addWidget(btnCalculate);
    mainLayout->addLayout(controlLayout);

    tablePerformance = new QTableWidget(this);
    tablePerformance->setObjectName(QStringLiteral("tablePerformance"));
    mainLayout->addWidget(tablePerformance);
}

void SalesmanPerformance::setupTable()
{
    // The columns come first, because the captions and the resize modes below apply to existing
    // columns.
    tablePerformance->setColumnCount(ColumnCount);
    tablePerformance->setHorizontalHeaderLabels(
        {tr("ID"), tr("Executive Name"), tr("Target Limit (\u20B9)"), tr("Achieved Sales (\u20B9)"),
         tr("Target Done %"), tr("Commission (3%)")});
    QHeaderView *header = tablePerformance->horizontalHeader();
    for (int c = 0; c < ColumnCount; ++c)
        header->setSectionResizeMode(c, c == ColName || c == ColCommission ? QHeaderView::Stretch
                                                                           : QHeaderView::ResizeToContents);
    tablePerformance->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablePerformance->setAlternatingRowColors(true);
    tablePerformance->verticalHeader()->setVisible(false);
}

// Replaces the whole table on each run. If no executives can be read, the table stays empty, the
// star is "None" and the pay-out is zero.
void SalesmanPerformance::auditExecutivePerformance()
{
    // Dropping the rows also deletes their items, which the table owns.
    tablePerformance->setRowCount(0);
    // The year is always the current one, so choosing December in March asks for December of this
    // year, not of the last.
    const ExecutiveAudit audit = auditExecutives(Clock::today().year(), cmbMonth->currentIndex() + 1);

    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QFont bold = boldSegoe(tablePerformance->font());
    tablePerformance->setRowCount(int(audit.rows.size()));
    // Sorting is never enabled on this table, so row r stays in place while its cells are set;
    // with sorting on, an insert could move the row half filled.
    for (int r = 0; r < audit.rows.size(); ++r) {
        const ExecutiveRow &row = audit.rows.at(r);
        tablePerformance->setItem(r, ColId, textCell(QString::number(row.id), centred));
        tablePerformance->setItem(r, ColName, textCell(row.name));
        tablePerformance->setItem(r, ColTarget, textCell(amountText(row.target), right));
        tablePerformance->setItem(r, ColAchieved, textCell(amountText(row.achieved), right));
        // The text is rounded to one decimal: 49980 against a target of 50000 is 99.96 % and reads
        // "100.0%", yet it does not get the green look.
        QTableWidgetItem *share = textCell(QString::number(row.share, 'f', 1) + QLatin1Char('%'), centred);
        // The look follows the share itself, not its rounded text.
        if (row.share >= 100.0) {
            share->setForeground(QColor(QStringLiteral("#10b981")));
            share->setFont(bold);
        } else if (row.share < 50.0) {
            // An executive without a target has a share of 0 and so is red too. From 50 up to just
            // below 100 the cell keeps the default colour.
            share->setForeground(QColor(QStringLiteral("#ef4444")));
        }
        tablePerformance->setItem(r, ColShare, share);
        // Already rounded to the paisa by the audit: sales of 12345.67 give 370.3701, shown as
        // 370.37.
        QTableWidgetItem *commission = textCell(amountText(row.commission), right);
        commission->setForeground(QColor(QStringLiteral("#6366f1")));
        commission->setFont(bold);
        tablePerformance->setItem(r, ColCommission, commission);
    }
    lblBestExecutive->setText(audit.star);
    // The total adds the rounded commissions of the rows, so it agrees with the sum of the column
    // above it.
    lblTotalCommissionOut->setText(QStringLiteral("\u20B9 %1").arg(amountText(audit.totalCommission)));
}
