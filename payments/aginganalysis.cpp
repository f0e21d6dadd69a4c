#include "aginganalysis.h"
#include "ui_aginganalysis.h"

#include "books/money.h"
#include "core/pagewidgets.h"
#include "core/clock.h"
#include "core/sortableitem.h"
#include "core/statuschip.h"
#include "payments/agingreport.h"
#include "payments/duesreportlook.h"

#include <QFont>

namespace {

// The page's looks.
QString pageStyle()
{
    PageStyle style = duesReportStyle(
        QStringLiteral("AgingAnalysis"),
        {QStringLiteral("pageHeader"), QStringLiteral("summaryCard"), QStringLiteral("statusCard"), QStringLiteral("tableCard")},
        DuesBadgeLook{QStringLiteral("#fff4e8"), QStringLiteral("#c65d08"), QStringLiteral("#ffd8b0")},
        {QStringLiteral("sectionSubtitle"), QStringLiteral("statusHint")});
    style.labels({QStringLiteral("lblTotalOutstanding")}, TextLook{21, 900, QStringLiteral("#2463d4")})
        .labels({QStringLiteral("lblWarningAmt")}, TextLook{21, 900, QStringLiteral("#c65d08")})
        .labels({QStringLiteral("lblCriticalAmt")}, TextLook{21, 900, QStringLiteral("#d92d20")});
    ButtonLook refresh;
    refresh.background = QStringLiteral("#2463d4");
    refresh.radius = 9;
    refresh.padding = QStringLiteral("10px 20px");
    refresh.weight = 800;
    refresh.hoverBackground = QStringLiteral("#1d55b7");
    style.button(QStringLiteral("btnRefresh"), refresh)
        .rule(QStringLiteral("QPushButton#btnRefresh:pressed"), QStringLiteral("background:#17489d;"));
    return addDuesListLooks(style, QStringLiteral("QTableWidget#tableAging")).sheet();
}

constexpr double kShownThreshold = 0.000001;

// Register columns 1 to 5: the balance, then the four buckets.
const char *const kAmountColours[] = {"#172033", "#07883b", "#c65d08", "#ea580c", "#d92d20"};

// The looks of the amount cells, made once per fill rather than per cell.
struct AmountLooks
{
    QColor colours[5];
    QFont bold;

    AmountLooks()
    {
        for (int c = 0; c < 5; ++c)
            colours[c] = QColor(QLatin1String(kAmountColours[c]));
        bold = QTableWidgetItem().font();
        bold.setBold(true);
    }
};

// An amount cell: two decimals or "-", sorting by value ("-" as 0).
SortableItem *amountCell(double amount, int column, const AmountLooks &looks)
{
    const bool shown = amount > kShownThreshold;
    auto *item = new SortableItem(shown ? QString::number(amount, 'f', 2) : QStringLiteral("-"),
                                  shown ? amount : 0.0);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (column == 1 || column == 5)
        item->setFont(looks.bold);
    if (shown)
        item->setForeground(looks.colours[column - 1]);
    return item;
}

} // namespace

AgingAnalysis::AgingAnalysis(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AgingAnalysis)
{
    // The page's sheet goes on before the form builds its widgets, so
    // building them does not restyle the widgets already made.
    setObjectName(QStringLiteral("AgingAnalysis"));
    setStyleSheet(pageStyle());
    ui->setupUi(this);
    setupTable();
    connect(ui->btnRefresh, &QPushButton::clicked, this, &AgingAnalysis::loadAgingReport);
}

AgingAnalysis::~AgingAnalysis()
{
    delete ui;
}

void AgingAnalysis::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadAgingReport();
    restoreViewScrollPosition(ui->tableAging, m_hiddenAt);
}

void AgingAnalysis::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the balances again: a hidden page holds no rows.
    m_hiddenAt = viewScrollPosition(ui->tableAging);
    ui->tableAging->setRowCount(0);
}

void AgingAnalysis::setupTable()
{
    setupDuesTable(ui->tableAging,
                   {QStringLiteral("Customer / Party Name"), QStringLiteral("Total Net Owed (₹)"),
                    QStringLiteral("0 - 30 Days"), QStringLiteral("31 - 60 Days"), QStringLiteral("61 - 90 Days"),
                    QStringLiteral("90+ Days")},
                   0);
}

void AgingAnalysis::showFailure(const QString &status)
{
    ui->lblStatus->setText(status);
    ui->lblOldestCustomer->setText(QStringLiteral("Unable to load"));
    ui->lblOldestBucket->setText(QStringLiteral("Unable to load"));
    ui->lblTotalOutstanding->setText(formatRupees(0.0));
    ui->lblWarningAmt->setText(formatRupees(0.0));
    ui->lblCriticalAmt->setText(formatRupees(0.0));
    ui->lblCustomerCount->setText(QStringLiteral("0"));
}

void AgingAnalysis::loadAgingReport()
{
    QTableWidget *table = ui->tableAging;
    table->setSortingEnabled(false);
    table->setRowCount(0);

    const AgingReport report = ::loadAgingReport(Clock::today());
    if (report.status != AgingReport::Loaded) {
        showFailure(report.status == AgingReport::NotConnected
                        ? QStringLiteral("Database is not connected")
                        : QStringLiteral("Database error while loading customer balances"));
        table->setSortingEnabled(true);
        return;
    }

    table->setRowCount(int(report.customers.size()));
    const AmountLooks looks;
    for (int r = 0; r < report.customers.size(); ++r) {
        const AgingCustomer &c = report.customers.at(r);
        table->setItem(r, 0, new QTableWidgetItem(c.name));
        table->setItem(r, 1, amountCell(c.balance, 1, looks));
        for (int b = 0; b < AgingBucketCount; ++b)
            table->setItem(r, 2 + b, amountCell(c.buckets[b], 2 + b, looks));
    }

    ui->lblTotalOutstanding->setText(formatRupees(report.total));
    ui->lblWarningAmt->setText(formatRupees(report.warning));
    ui->lblCriticalAmt->setText(formatRupees(report.critical));
    ui->lblCustomerCount->setText(QString::number(report.customers.size()));
    ui->lblOldestCustomer->setText(report.priorityName);
    ui->lblOldestBucket->setText(QStringLiteral("90+ Days exposure \u2022 %1").arg(formatRupees(report.priorityAmount)));
    if (report.customers.isEmpty()) {
        ui->lblStatus->setText(QStringLiteral("No customer outstanding balance found"));
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Green));
    } else {
        ui->lblStatus->setText(
            QStringLiteral("Aging report refreshed \u2022 %1 customer account(s) with outstanding balance")
                .arg(report.customers.size()));
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Blue));
    }

    // Back on: the column the user picked sorts the new rows; none keeps the computed order.
    table->setSortingEnabled(true);
}
