#include "outstandingreport.h"
#include "ui_outstandingreport.h"

#include "books/money.h"
#include "core/pagewidgets.h"
#include "core/sortedrowsmodel.h"
#include "core/statuschip.h"
#include "masters/partylist.h"
#include "payments/duesreportlook.h"
#include "payments/outstandingdues.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QScrollBar>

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
// A list read in part reads on as the view scrolls, and whole before a sort.
class OutstandingRowsModel : public SortedRowsModel
{
public:
    static constexpr int kPageRows = 256;

    OutstandingRowsModel(DuesSide side, const QStringList &headers, QObject *parent)
        : SortedRowsModel(headers, parent)
        , m_side(side)
        , m_dueColour(QColor(QStringLiteral("#d92d20")))
        , m_dueFont(QStringLiteral("Segoe UI"))
    {
        m_dueFont.setBold(true);
    }

    // ended: false when the parties are the first of the list.
    void setParties(QList<OutstandingParty> parties, bool ended = true)
    {
        beginResetModel();
        m_parties = std::move(parties);
        m_ended = ended;
        rowsReplaced(int(m_parties.size()));
        endResetModel();
    }

    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && !m_ended; }

    void fetchMore(const QModelIndex &parent) override
    {
        if (canFetchMore(parent))
            readOn(kPageRows);
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // Sorted over every party, as when the list was read whole.
        if (column >= 0 && column < columnCount())
            readOn(-1);
        SortedRowsModel::sort(column, order);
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
    // Up to count more parties (-1: every one left), shown after those held.
    void readOn(int count)
    {
        if (m_ended)
            return;
        QList<OutstandingParty> more;
        if (!readOutstandingRows(m_side, int(m_parties.size()), count, &more)) {
            m_ended = true;
            return;
        }
        m_ended = count < 0 || more.size() < count;
        if (more.isEmpty())
            return;
        // Read in the order shown, after every party held: shown last.
        beginInsertRows(QModelIndex(), int(m_parties.size()), int(m_parties.size() + more.size() - 1));
        m_parties += more;
        rowsAppended(int(more.size()));
        endInsertRows();
    }

    DuesSide m_side;
    QList<OutstandingParty> m_parties;
    bool m_ended = true;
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
    loadBalances(m_customersHiddenAt.y(), m_suppliersHiddenAt.y());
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
    m_customers = new OutstandingRowsModel(DuesSide::Customers, {QStringLiteral("Customer ID"), QStringLiteral("Customer Name"),
                                            QStringLiteral("Phone Number"), QStringLiteral("Outstanding Due (₹)")},
                                           this);
    m_suppliers = new OutstandingRowsModel(DuesSide::Suppliers, {QStringLiteral("Supplier ID"), QStringLiteral("Supplier / Vendor Name"),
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
    loadBalances(ui->tableCustomers->verticalScrollBar()->value(), ui->tableSuppliers->verticalScrollBar()->value());
}

void OutstandingReport::loadBalances(int customersScrolledTo, int suppliersScrolledTo)
{
    m_customers->setParties({});
    m_suppliers->setParties({});

    // A list in the order read shows its first rows, enough to stay
    // scrolled where it is (or was left); one sorted by a column is read
    // whole and sorted as before.
    const auto firstRows = [](const OutstandingRowsModel *model, const QTableView *view, int scrolledTo) {
        return model->lastSortColumn() >= 0 ? -1 : rowsAboveScroll(view, scrolledTo) + OutstandingRowsModel::kPageRows;
    };
    const OutstandingDues dues =
        loadOutstandingDuesFirstRows(firstRows(m_customers, ui->tableCustomers, customersScrolledTo),
                                     firstRows(m_suppliers, ui->tableSuppliers, suppliersScrolledTo));
    if (!dues.connected) {
        updateSummaryCards(0.0, 0.0, 0, 0);
        ui->lblStatus->setText(QStringLiteral("Orvi-Q database is not connected"));
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
    } else {
        // Each in the column the user last picked, or as read when none.
        m_customers->setParties(dues.customers.parties, dues.customers.ended);
        m_suppliers->setParties(dues.suppliers.parties, dues.suppliers.ended);
        updateSummaryCards(dues.customers.total, dues.suppliers.total, dues.customers.count, dues.suppliers.count);
        if (!dues.suppliers.ok) {
            ui->lblStatus->setText(QStringLiteral("Supplier outstanding data could not be loaded"));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
        } else if (!dues.customers.ok) {
            ui->lblStatus->setText(QStringLiteral("Customer outstanding data could not be loaded"));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
        } else if (dues.customers.count == 0 && dues.suppliers.count == 0) {
            ui->lblStatus->setText(QStringLiteral("No outstanding customer or supplier balance found"));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Green));
        } else {
            ui->lblStatus->setText(QStringLiteral("Outstanding refreshed \u2022 %1 customer due(s) \u2022 %2 supplier payable(s)")
                                       .arg(dues.customers.count)
                                       .arg(dues.suppliers.count));
            ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Blue));
        }
    }
}
