#include "aginganalysis.h"
#include "ui_aginganalysis.h"

#include "books/money.h"
#include "core/clock.h"
#include "core/sortableitem.h"
#include "payments/agingreport.h"

#include <QFont>
#include <QHeaderView>

namespace {

const char kPageStyle[] = R"(
QWidget#AgingAnalysis { background:#f5f7fb; color:#172033; }
QFrame#pageHeader, QFrame#summaryCard, QFrame#statusCard, QFrame#tableCard {
    background:#ffffff; border:1px solid #e4e9f1; border-radius:16px; }
QLabel#pageTitle { color:#172033; font-size:26px; font-weight:800; }
QLabel#pageSubtitle { color:#69778c; font-size:13px; }
QLabel#reportBadge { background:#fff4e8; color:#c65d08; border:1px solid #ffd8b0; border-radius:10px;
    padding:7px 12px; font-size:11px; font-weight:800; }
QLabel#sectionTitle { color:#172033; font-size:16px; font-weight:800; }
QLabel#sectionSubtitle, QLabel#statusHint { color:#718096; font-size:12px; }
QLabel#metricCaption { color:#718096; font-size:11px; font-weight:700; }
QLabel#lblTotalOutstanding { color:#2463d4; font-size:21px; font-weight:900; }
QLabel#lblWarningAmt { color:#c65d08; font-size:21px; font-weight:900; }
QLabel#lblCriticalAmt { color:#d92d20; font-size:21px; font-weight:900; }
QPushButton#btnRefresh { background:#2463d4; color:#ffffff; border:none; border-radius:9px; padding:10px 20px;
    font-weight:800; }
QPushButton#btnRefresh:hover { background:#1d55b7; }
QPushButton#btnRefresh:pressed { background:#17489d; }
QLabel#lblStatus { color:#2463d4; background:#eaf2ff; border:1px solid #cfe0ff; border-radius:8px;
    padding:6px 10px; font-weight:700; }
QTableWidget#tableAging { background:#ffffff; border:none; gridline-color:#edf1f6; alternate-background-color:#f8faff;
    selection-background-color:#eaf2ff; selection-color:#172033; font-size:12px; }
QTableWidget#tableAging::item { padding:8px; border-bottom:1px solid #f0f2f6; }
QHeaderView::section { background:#f4f7fb; color:#526174; border:none; border-bottom:1px solid #e2e8f0;
    padding:10px 8px; font-size:11px; font-weight:800; }
QScrollBar:vertical { background:transparent; width:8px; }
QScrollBar::handle:vertical { background:#c8d2e0; border-radius:4px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height:0px; }
)";

const char kBlueChip[] = "color:#2463d4;background:#eaf2ff;border:1px solid #cfe0ff;border-radius:8px;"
                         "padding:6px 10px;font-weight:700;";
const char kGreenChip[] = "color:#07883b;background:#ecfdf3;border:1px solid #abefc6;border-radius:8px;"
                          "padding:6px 10px;font-weight:700;";

constexpr double kShownThreshold = 0.000001;

// Register columns 1 to 5: the balance, then the four buckets.
const char *const kAmountColours[] = {"#172033", "#07883b", "#c65d08", "#ea580c", "#d92d20"};

// An amount cell: two decimals or "-", sorting by value ("-" as 0).
SortableItem *amountCell(double amount, int column)
{
    const bool shown = amount > kShownThreshold;
    auto *item = new SortableItem(shown ? QString::number(amount, 'f', 2) : QStringLiteral("-"),
                                  shown ? amount : 0.0);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (column == 1 || column == 5) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
    if (shown)
        item->setForeground(QColor(QLatin1String(kAmountColours[column - 1])));
    return item;
}

} // namespace

AgingAnalysis::AgingAnalysis(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AgingAnalysis)
{
    ui->setupUi(this);
    setStyleSheet(QString::fromUtf8(kPageStyle));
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
}

void AgingAnalysis::setupTable()
{
    QTableWidget *table = ui->tableAging;
    const QStringList headers = {QStringLiteral("Customer / Party Name"), QStringLiteral("Total Net Owed (₹)"),
                                 QStringLiteral("0 - 30 Days"), QStringLiteral("31 - 60 Days"),
                                 QStringLiteral("61 - 90 Days"), QStringLiteral("90+ Days")};
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < headers.size(); ++c)
        header->setSectionResizeMode(c, c == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(42);
    // Highest balance first, as computed, until the user clicks a header.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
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
    for (int r = 0; r < report.customers.size(); ++r) {
        const AgingCustomer &c = report.customers.at(r);
        table->setItem(r, 0, new QTableWidgetItem(c.name));
        table->setItem(r, 1, amountCell(c.balance, 1));
        for (int b = 0; b < AgingBucketCount; ++b)
            table->setItem(r, 2 + b, amountCell(c.buckets[b], 2 + b));
    }

    ui->lblTotalOutstanding->setText(formatRupees(report.total));
    ui->lblWarningAmt->setText(formatRupees(report.warning));
    ui->lblCriticalAmt->setText(formatRupees(report.critical));
    ui->lblCustomerCount->setText(QString::number(report.customers.size()));
    ui->lblOldestCustomer->setText(report.priorityName);
    ui->lblOldestBucket->setText(QStringLiteral("90+ Days exposure \u2022 %1").arg(formatRupees(report.priorityAmount)));
    if (report.customers.isEmpty()) {
        ui->lblStatus->setText(QStringLiteral("No customer outstanding balance found"));
        ui->lblStatus->setStyleSheet(QString::fromLatin1(kGreenChip));
    } else {
        ui->lblStatus->setText(
            QStringLiteral("Aging report refreshed \u2022 %1 customer account(s) with outstanding balance")
                .arg(report.customers.size()));
        ui->lblStatus->setStyleSheet(QString::fromLatin1(kBlueChip));
    }

    // Back on: the column the user picked sorts the new rows; none keeps the computed order.
    table->setSortingEnabled(true);
}
