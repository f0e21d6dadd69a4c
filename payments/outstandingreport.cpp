#include "outstandingreport.h"
#include "ui_outstandingreport.h"

#include "books/money.h"
#include "core/databasesortedmodel.h"
#include "core/pagewidgets.h"
#include "core/sortedrowsmodel.h"
#include "core/statuschip.h"
#include "core/wrappedheader.h"
#include "masters/partylist.h"
#include "payments/duesreportlook.h"
#include "payments/outstandingdues.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QScrollBar>

#include <algorithm>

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
// A list read in part reads on as the view scrolls; a sort of it is read
// from the database where it can order the column as the list does, parties
// alike under it in the order shown, else the rest is read and the whole
// list sorted here.
class OutstandingRowsModel : public DatabaseSortedModel<SortedRowsModel>
{
public:
    static constexpr int kPageRows = 256;

    OutstandingRowsModel(DuesSide side, const QStringList &headers, QObject *parent)
        : DatabaseSortedModel<SortedRowsModel>(headers, parent)
        , m_side(side)
        , m_dueColour(QColor(QStringLiteral("#d92d20")))
        , m_dueFont(QStringLiteral("Segoe UI"))
    {
        m_dueFont.setBold(true);
    }

    // The order a reload reads the list in: by the column last sorted by,
    // parties alike in the report's order, as a sort of the list read whole.
    QList<DuesSortStep> readOrder() const
    {
        if (lastSortColumn() < 0)
            return {};
        return {{DuesColumn(lastSortColumn()), lastSortOrder()}};
    }

    // ended: false when the parties are the first of the list; sorted: they
    // are in readOrder().
    void setParties(QList<OutstandingParty> parties, bool ended = true, bool sorted = false)
    {
        beginResetModel();
        m_parties = std::move(parties);
        m_ended = ended;
        m_steps.clear();
        if (sorted) {
            m_steps = readOrder();
            rowsInOrder(int(m_parties.size()), lastSortColumn(), lastSortOrder());
        } else {
            rowsReplaced(int(m_parties.size()));
        }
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
        if (column < 0 || column >= columnCount())
            return;
        // Shown as read in this very order (a view may ask for a sort
        // twice): a stable sort leaves the rows as they are.
        if (!m_steps.isEmpty() && column == lastSortColumn() && order == lastSortOrder())
            return;
        if (!m_ended && sortFromDatabase(column, order))
            return;
        // Sorted over every party, as when the list was read whole.
        readOn(-1);
        SortedRowsModel::sort(column, order);
        m_steps.clear();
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
                return paiseText(p.due);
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
        return duesLess(m_parties.at(a), m_parties.at(b), DuesColumn(column));
    }

private:
    // Up to count more parties (-1: every one left), shown after those held.
    void readOn(int count)
    {
        if (m_ended)
            return;
        QList<OutstandingParty> more;
        bool ended = false;
        if (m_steps.isEmpty()) {
            if (!readOutstandingRows(m_side, int(m_parties.size()), count, &more)) {
                m_ended = true;
                return;
            }
            ended = count < 0 || more.size() < count;
        } else {
            const OutstandingParty last = m_parties.isEmpty() ? OutstandingParty() : m_parties.constLast();
            if (!readOutstandingSorted(m_side, m_steps, m_parties.isEmpty() ? nullptr : &last, count, &more, &ended)) {
                m_ended = true;
                return;
            }
        }
        m_ended = ended;
        if (more.isEmpty())
            return;
        // Read in the order shown, after every party held: shown last.
        beginInsertRows(QModelIndex(), int(m_parties.size()), int(m_parties.size() + more.size() - 1));
        m_parties += more;
        rowsAppended(int(more.size()));
        endInsertRows();
    }

    // Reads the list again sorted by column, parties alike under it in the
    // order shown; false when it is to be sorted in memory.
    bool sortFromDatabase(int column, Qt::SortOrder order)
    {
        // The order shown: as read, or by the steps read by.
        if (lastSortColumn() >= 0 && m_steps.isEmpty())
            return false;
        const DuesColumn sorted = DuesColumn(column);
        QList<DuesSortStep> steps = {{sorted, order}};
        // The id tells every party apart: nothing after it decides.
        if (sorted != DuesColumn::Id) {
            for (const DuesSortStep &step : std::as_const(m_steps)) {
                if (step.column != sorted)
                    steps << step;
                if (step.column == DuesColumn::Id)
                    break;
            }
        }
        Resort<OutstandingParty, int> resort;
        resort.pageRows = kPageRows;
        resort.shownKey = [this](int row) { return m_parties.at(storedRow(row)).id; };
        resort.keyOf = [](const OutstandingParty &p) { return p.id; };
        resort.readOn = [this, &steps](QList<OutstandingParty> *rows, int count, bool *ended) {
            // Read on to a picked party far down: as many again as read so
            // far each time, so that few statements reach it.
            count = std::max(count, int(rows->size()));
            const OutstandingParty last = rows->isEmpty() ? OutstandingParty() : rows->constLast();
            return readOutstandingSorted(m_side, steps, rows->isEmpty() ? nullptr : &last, count, rows, ended);
        };
        resort.append = [this](QList<OutstandingParty> tail) {
            const int added = int(tail.size());
            m_parties += tail;
            rowsAppended(added);
        };
        resort.take = [this, &steps, column, order](QList<OutstandingParty> rows, bool ended) {
            m_parties = std::move(rows);
            rowsInOrder(int(m_parties.size()), column, order);
            m_ended = ended;
            m_steps = steps;
        };
        return showResorted(resort);
    }

    DuesSide m_side;
    QList<OutstandingParty> m_parties;
    bool m_ended = true;
    // The order the parties are held in as read from the database (the
    // first step's column, rows alike by the next, then the report's
    // order); empty: the report's order, or sorted in memory.
    QList<DuesSortStep> m_steps;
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
    // Captions on two lines, so the amounts stay in a half-width table.
    WrappedHeader::install(ui->tableCustomers);
    WrappedHeader::install(ui->tableSuppliers);
    ui->tableCustomers->setModel(m_customers);
    ui->tableSuppliers->setModel(m_suppliers);
    setupDuesView(ui->tableCustomers, 1);
    setupDuesView(ui->tableSuppliers, 1);
}

void OutstandingReport::updateSummaryCards(qint64 totalReceivables, qint64 totalPayables, int customerCount,
                                           int supplierCount)
{
    ui->lblTotalReceivables->setText(formatRupees(rupeesOf(totalReceivables)));
    ui->lblTotalPayables->setText(formatRupees(rupeesOf(totalPayables)));
    ui->lblNetOutstanding->setText(formatRupees(rupeesOf(totalReceivables - totalPayables)));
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

    // A list shows its first rows, enough to stay scrolled where it is (or
    // was left), in the order read or by the column last sorted by.
    const auto firstRows = [](const OutstandingRowsModel *model, const QTableView *view, int scrolledTo) {
        return DuesFirstRows{rowsAboveScroll(view, scrolledTo) + OutstandingRowsModel::kPageRows, model->readOrder()};
    };
    const OutstandingDues dues =
        loadOutstandingDuesFirstRows(firstRows(m_customers, ui->tableCustomers, customersScrolledTo),
                                     firstRows(m_suppliers, ui->tableSuppliers, suppliersScrolledTo));
    if (!dues.connected) {
        updateSummaryCards(0, 0, 0, 0);
        ui->lblStatus->setText(QStringLiteral("Orvi-Q database is not connected"));
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Red));
    } else {
        // Each in the column the user last picked, or as read when none.
        m_customers->setParties(dues.customers.parties, dues.customers.ended, dues.customers.sorted);
        m_suppliers->setParties(dues.suppliers.parties, dues.suppliers.ended, dues.suppliers.sorted);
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
