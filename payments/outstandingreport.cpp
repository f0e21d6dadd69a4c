#include "outstandingreport.h"
#include "ui_outstandingreport.h"

#include "books/money.h"
#include "core/pagewidgets.h"
#include "core/sortedrowsmodel.h"
#include "core/statuschip.h"
#include "payments/duesreportlook.h"
#include "payments/outstandingdues.h"

#include <QBrush>
#include <QColor>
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
    return addDuesListLooks(style, QStringLiteral("QTableView")).sheet();
}

} // namespace

// A dues list over the parties as read: a cell's text, look and the value it
// sorts by are made when the view asks, so thousands of parties cost no
// cell objects. The id and the due sort by value, the texts by their text.
class OutstandingRowsModel : public SortedRowsModel
{
public:
    OutstandingRowsModel(const QStringList &headers, QObject *parent)
        : SortedRowsModel(headers, parent)
        , m_dueColour(QColor(QStringLiteral("#d92d20")))
        , m_dueFont(QStringLiteral("Segoe UI"))
    {
        m_dueFont.setBold(true);
    }

    void setParties(QList<OutstandingParty> parties)
    {
        beginResetModel();
        m_parties = std::move(parties);
        rowsReplaced(int(m_parties.size()));
        endResetModel();
    }

protected:
    QVariant cell(int storedRow, int column, int role) const override
    {
        const OutstandingParty &p = m_parties.at(storedRow);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (column) {
            case 0:
                return QString::number(p.id);
            case 1:
                return p.name;
            case 2:
                return p.phone;
            default:
                return QString::number(p.due, 'f', 2);
            }
        case Qt::TextAlignmentRole:
            if (column == 0 || column == 2)
                return int(Qt::AlignCenter);
            return column == 3 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        case Qt::FontRole:
            return column == 3 ? QVariant(m_dueFont) : QVariant();
        case Qt::ForegroundRole:
            return column == 3 ? QVariant(m_dueColour) : QVariant();
        default:
            return QVariant();
        }
    }

    bool lessThan(int a, int b, int column) const override
    {
        const OutstandingParty &x = m_parties.at(a);
        const OutstandingParty &y = m_parties.at(b);
        switch (column) {
        case 0:
            return double(x.id) < double(y.id);
        case 1:
            return textLess(x.name, y.name);
        case 2:
            return textLess(x.phone, y.phone);
        default:
            return x.due < y.due;
        }
    }

private:
    QList<OutstandingParty> m_parties;
    QBrush m_dueColour;
    QFont m_dueFont;
};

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
    m_customers->setParties({});
    m_suppliers->setParties({});
}

void OutstandingReport::setupTable()
{
    m_customers = new OutstandingRowsModel({QStringLiteral("Customer ID"), QStringLiteral("Customer Name"),
                                            QStringLiteral("Phone Number"), QStringLiteral("Outstanding Due (₹)")},
                                           this);
    m_suppliers = new OutstandingRowsModel({QStringLiteral("Supplier ID"), QStringLiteral("Supplier / Vendor Name"),
                                            QStringLiteral("Contact Details"), QStringLiteral("Payable Balance (₹)")},
                                           this);
    ui->tableCustomers->setModel(m_customers);
    ui->tableSuppliers->setModel(m_suppliers);
    setupDuesView(ui->tableCustomers, 1);
    setupDuesView(ui->tableSuppliers, 1);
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
    m_customers->setParties({});
    m_suppliers->setParties({});

    const OutstandingDues dues = loadOutstandingDues();
    if (!dues.connected) {
        updateSummaryCards(0.0, 0.0, 0, 0);
        ui->lblStatus->setText(QStringLiteral("Orvi-Q database is not connected"));
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
    } else {
        // Each in the column the user last picked, or as read when none.
        m_customers->setParties(dues.customers.parties);
        m_suppliers->setParties(dues.suppliers.parties);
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
}
