#include "outstandingreport.h"
#include "ui_outstandingreport.h"

#include "books/money.h"
#include "core/sortableitem.h"
#include "payments/outstandingdues.h"

#include <QFont>
#include <QHeaderView>

namespace {

const char kPageStyle[] = R"(
QWidget#OutstandingReport { background:#f5f7fb; color:#172033; }
QFrame#pageHeader, QFrame#statusCard, QFrame#summaryCard, QFrame#tableCard {
    background:#ffffff; border:1px solid #e4e9f1; border-radius:16px; }
QLabel#pageTitle { color:#172033; font-size:26px; font-weight:800; }
QLabel#pageSubtitle { color:#69778c; font-size:13px; }
QLabel#reportBadge { background:#eaf2ff; color:#2463d4; border:1px solid #cfe0ff; border-radius:10px;
    padding:7px 12px; font-size:11px; font-weight:800; }
QLabel#sectionTitle { color:#172033; font-size:16px; font-weight:800; }
QLabel#sectionSubtitle, QLabel#statusHint, QLabel#tableSubtitle { color:#718096; font-size:12px; }
QLabel#metricCaption { color:#718096; font-size:11px; font-weight:700; }
QLabel#metricAccent { color:#2463d4; font-size:11px; font-weight:700; }
QLabel#lblTotalReceivables { color:#07883b; font-size:21px; font-weight:900; }
QLabel#lblTotalPayables { color:#d92d20; font-size:21px; font-weight:900; }
QLabel#lblNetOutstanding { color:#2463d4; font-size:21px; font-weight:900; }
QLabel#lblStatus { color:#2463d4; background:#eaf2ff; border:1px solid #cfe0ff; border-radius:8px;
    padding:6px 10px; font-weight:700; }
QTableWidget { background:#ffffff; border:none; gridline-color:#edf1f6; alternate-background-color:#f8faff;
    selection-background-color:#eaf2ff; selection-color:#172033; font-size:12px; }
QTableWidget::item { padding:8px; border-bottom:1px solid #f0f2f6; }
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
const char kRedChip[] = "color:#b42318;background:#fff1f0;border:1px solid #fecdca;border-radius:8px;"
                        "padding:6px 10px;font-weight:700;";

void setupDuesTable(QTableWidget *table, const QStringList &headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < headers.size(); ++c)
        header->setSectionResizeMode(c, c == 1 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(42);
    // Highest due first, as read, until the user clicks a header.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
}

void fillDuesTable(QTableWidget *table, const QList<OutstandingParty> &parties)
{
    QFont dueFont(QStringLiteral("Segoe UI"));
    dueFont.setBold(true);
    table->setRowCount(int(parties.size()));
    for (int r = 0; r < parties.size(); ++r) {
        const OutstandingParty &p = parties.at(r);
        auto *id = new SortableItem(QString::number(p.id), p.id);
        id->setTextAlignment(Qt::AlignCenter);
        table->setItem(r, 0, id);
        table->setItem(r, 1, new QTableWidgetItem(p.name));
        auto *phone = new QTableWidgetItem(p.phone);
        phone->setTextAlignment(Qt::AlignCenter);
        table->setItem(r, 2, phone);
        auto *due = new SortableItem(QString::number(p.due, 'f', 2), p.due);
        due->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        due->setForeground(QColor(QStringLiteral("#d92d20")));
        due->setFont(dueFont);
        table->setItem(r, 3, due);
    }
}

} // namespace

OutstandingReport::OutstandingReport(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::OutstandingReport)
{
    ui->setupUi(this);
    setStyleSheet(QString::fromUtf8(kPageStyle));
    setupTable();
}

OutstandingReport::~OutstandingReport()
{
    delete ui;
}

void OutstandingReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadOutstandingBalances();
}

void OutstandingReport::setupTable()
{
    setupDuesTable(ui->tableCustomers, {QStringLiteral("Customer ID"), QStringLiteral("Customer Name"),
                                        QStringLiteral("Phone Number"), QStringLiteral("Outstanding Due (₹)")});
    setupDuesTable(ui->tableSuppliers, {QStringLiteral("Supplier ID"), QStringLiteral("Supplier / Vendor Name"),
                                        QStringLiteral("Contact Details"), QStringLiteral("Payable Balance (₹)")});
}

void OutstandingReport::updateSummaryCards(double totalReceivables, double totalPayables, int customerCount,
                                           int supplierCount)
{
    ui->lblTotalReceivables->setText(formatRupees(totalReceivables));
    ui->lblTotalPayables->setText(formatRupees(totalPayables));
    ui->lblNetOutstanding->setText(formatRupees(totalReceivables - totalPayables));
    ui->lblCustomerCount->setText(QString::number(customerCount));
    ui->lblSupplierCount->setText(QString::number(supplierCount));
}

void OutstandingReport::loadOutstandingBalances()
{
    QTableWidget *tables[] = {ui->tableCustomers, ui->tableSuppliers};
    for (QTableWidget *t : tables) {
        t->setSortingEnabled(false);
        t->setRowCount(0);
    }

    const OutstandingDues dues = loadOutstandingDues();
    if (!dues.connected) {
        updateSummaryCards(0.0, 0.0, 0, 0);
        ui->lblStatus->setText(QStringLiteral("Orvi-Q database is not connected"));
        ui->lblStatus->setStyleSheet(QString::fromLatin1(kRedChip));
    } else {
        fillDuesTable(ui->tableCustomers, dues.customers.parties);
        fillDuesTable(ui->tableSuppliers, dues.suppliers.parties);
        updateSummaryCards(dues.customers.total, dues.suppliers.total, int(dues.customers.parties.size()),
                           int(dues.suppliers.parties.size()));
        if (!dues.suppliers.ok) {
            ui->lblStatus->setText(QStringLiteral("Supplier outstanding data could not be loaded"));
            ui->lblStatus->setStyleSheet(QString::fromLatin1(kRedChip));
        } else if (!dues.customers.ok) {
            ui->lblStatus->setText(QStringLiteral("Customer outstanding data could not be loaded"));
            ui->lblStatus->setStyleSheet(QString::fromLatin1(kRedChip));
        } else if (dues.customers.parties.isEmpty() && dues.suppliers.parties.isEmpty()) {
            ui->lblStatus->setText(QStringLiteral("No outstanding customer or supplier balance found"));
            ui->lblStatus->setStyleSheet(QString::fromLatin1(kGreenChip));
        } else {
            ui->lblStatus->setText(QStringLiteral("Outstanding refreshed \u2022 %1 customer due(s) \u2022 %2 supplier payable(s)")
                                       .arg(dues.customers.parties.size())
                                       .arg(dues.suppliers.parties.size()));
            ui->lblStatus->setStyleSheet(QString::fromLatin1(kBlueChip));
        }
    }

    // Back on: the column the user picked sorts the new rows; none keeps the read order.
    for (QTableWidget *t : tables)
        t->setSortingEnabled(true);
}
