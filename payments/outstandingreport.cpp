#include "outstandingreport.h"
#include "ui_outstandingreport.h"

#include "books/money.h"
#include "core/pagewidgets.h"
#include "core/sortableitem.h"
#include "core/statuschip.h"
#include "payments/duesreportlook.h"
#include "payments/outstandingdues.h"

#include <QFont>

namespace {

// The page's looks.
QString pageStyle()
{
    PageStyle style = duesReportStyle(
        QStringLiteral("OutstandingReport"),
        {QStringLiteral("pageHeader"), QStringLiteral("statusCard"), QStringLiteral("summaryCard"), QStringLiteral("tableCard")},
        DuesBadgeLook{QStringLiteral("#eaf2ff"), QStringLiteral("#2463d4"), QStringLiteral("#cfe0ff")},
        {QStringLiteral("sectionSubtitle"), QStringLiteral("statusHint"), QStringLiteral("tableSubtitle")});
    style.labels({QStringLiteral("metricAccent")}, TextLook{11, 700, QStringLiteral("#2463d4")})
        .labels({QStringLiteral("lblTotalReceivables")}, TextLook{21, 900, QStringLiteral("#07883b")})
        .labels({QStringLiteral("lblTotalPayables")}, TextLook{21, 900, QStringLiteral("#d92d20")})
        .labels({QStringLiteral("lblNetOutstanding")}, TextLook{21, 900, QStringLiteral("#2463d4")});
    return addDuesListLooks(style, QStringLiteral("QTableWidget")).sheet();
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
    // The page's sheet goes on before the form builds its widgets, so
    // building them does not restyle the widgets already made.
    setObjectName(QStringLiteral("OutstandingReport"));
    setStyleSheet(pageStyle());
    ui->setupUi(this);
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
    restoreViewScrollPosition(ui->tableCustomers, m_customersHiddenAt);
    restoreViewScrollPosition(ui->tableSuppliers, m_suppliersHiddenAt);
}

void OutstandingReport::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the dues again: a hidden page holds no rows.
    m_customersHiddenAt = viewScrollPosition(ui->tableCustomers);
    m_suppliersHiddenAt = viewScrollPosition(ui->tableSuppliers);
    ui->tableCustomers->setRowCount(0);
    ui->tableSuppliers->setRowCount(0);
}

void OutstandingReport::setupTable()
{
    setupDuesTable(ui->tableCustomers, {QStringLiteral("Customer ID"), QStringLiteral("Customer Name"),
                                        QStringLiteral("Phone Number"), QStringLiteral("Outstanding Due (₹)")},
                   1);
    setupDuesTable(ui->tableSuppliers, {QStringLiteral("Supplier ID"), QStringLiteral("Supplier / Vendor Name"),
                                        QStringLiteral("Contact Details"), QStringLiteral("Payable Balance (₹)")},
                   1);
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
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
    } else {
        fillDuesTable(ui->tableCustomers, dues.customers.parties);
        fillDuesTable(ui->tableSuppliers, dues.suppliers.parties);
        updateSummaryCards(dues.customers.total, dues.suppliers.total, int(dues.customers.parties.size()),
                           int(dues.suppliers.parties.size()));
        if (!dues.suppliers.ok) {
            ui->lblStatus->setText(QStringLiteral("Supplier outstanding data could not be loaded"));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
        } else if (!dues.customers.ok) {
            ui->lblStatus->setText(QStringLiteral("Customer outstanding data could not be loaded"));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
        } else if (dues.customers.parties.isEmpty() && dues.suppliers.parties.isEmpty()) {
            ui->lblStatus->setText(QStringLiteral("No outstanding customer or supplier balance found"));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Green));
        } else {
            ui->lblStatus->setText(QStringLiteral("Outstanding refreshed \u2022 %1 customer due(s) \u2022 %2 supplier payable(s)")
                                       .arg(dues.customers.parties.size())
                                       .arg(dues.suppliers.parties.size()));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Blue));
        }
    }

    // Back on: the column the user picked sorts the new rows; none keeps the read order.
    for (QTableWidget *t : tables)
        t->setSortingEnabled(true);
}
