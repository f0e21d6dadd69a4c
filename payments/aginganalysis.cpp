/*
 * Shows the receivables aging report as a row of cards above a sortable register. Showing the page
 * and clicking Refresh both take the same path: the register is emptied, the report is computed
 * for today's date, and its result fills the row model and the labels, or the labels show a
 * failure. The model owns the customer list and answers the view from it, while the labels are
 * written straight from the report. Hiding the page saves the scroll position and then drops the
 * rows, so the next show has to load before it can scroll back.
 */
#include "aginganalysis.h"
#include "ui_aginganalysis.h"

#include "books/money.h"
#include "core/pagewidgets.h"
#include "core/clock.h"
#include "core/sortedrowsmodel.h"
#include "core/statuschip.h"
#include "payments/agingreport.h"
#include "payments/duesreportlook.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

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
    // The list rules are added to this same style object, after the page's own, and only then is
    // the whole turned into sheet text.
    return addDuesListLooks(style, QStringLiteral("QTableView#tableAging")).sheet();
}

// Register columns 1 to 5: the balance, then the four buckets.
const char *const kAmountColours[] = {"#172033", "#07883b", "#c65d08", "#ea580c", "#d92d20"};

} // namespace

// The register over the report's customers as computed: a cell's text, look
// and the value it sorts by are made when the view asks, so thousands of
// customers cost no cell objects. Amounts show two decimals or "-" (not
// above 0 paise), and sort by value with "-" as 0; names sort by their text.
class AgingRowsModel : public SortedRowsModel
{
public:
    explicit AgingRowsModel(QObject *parent)
        : SortedRowsModel({QStringLiteral("Customer / Party Name"), QStringLiteral("Total Net Owed (₹)"),
                           QStringLiteral("0 - 30 Days"), QStringLiteral("31 - 60 Days"),
                           QStringLiteral("61 - 90 Days"), QStringLiteral("90+ Days")},
                          parent)
    {
        // Colours are parsed once here rather than at every paint; entry c belongs to column c +
        // 1, as column 0 is the name.
        for (int c = 0; c < 5; ++c)
            m_colours[c] = QBrush(QColor(QLatin1String(kAmountColours[c])));
        m_bold.setBold(true);
    }

    // The list is swapped and the base told its new size inside one reset, so a view cannot ask
    // for a row the new list does not have.
    void setCustomers(QList<AgingCustomer> customers)
    {
        beginResetModel();
        m_customers = std::move(customers);
        rowsReplaced(int(m_customers.size()));
        endResetModel();
    }

protected:
    QVariant cell(int storedRow, int column, int role) const override
    {
        // The name has to be dealt with first: amountOf would turn column 0 into bucket index -2.
        if (column == 0)
            return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(m_customers.at(storedRow).name)
                                                                   : QVariant();
        const qint64 amount = amountOf(storedRow, column);
        // Decides both text and colour: 12345 paise in column 3 is written as an amount in
        // m_colours[2], while 0 or less is a "-" in the view's default colour.
        const bool shown = amount > 0;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return shown ? paiseText(amount) : QStringLiteral("-");
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            // The total and the 90+ bucket stand out in bold.
            return column == 1 || column == 5 ? QVariant(m_bold) : QVariant();
        case Qt::ForegroundRole:
            return shown ? QVariant(m_colours[column - 1]) : QVariant();
        default:
            return QVariant();
        }
    }

    bool lessThan(int a, int b, int column) const override
    {
        if (column == 0)
            return textLess(m_customers.at(a).name, m_customers.at(b).name);
        return sortValue(a, column) < sortValue(b, column);
    }

private:
    qint64 amountOf(int storedRow, int column) const
    {
        const AgingCustomer &c = m_customers.at(storedRow);
        // Columns 2 to 5 map to buckets 0 to 3, so the header order and the AgingBucket order must
        // change together.
        return column == 1 ? c.balance : c.buckets[column - 2];
    }
    qint64 sortValue(int storedRow, int column) const
    {
        // Cells that all read "-" get one key: -200 and 0 both become 0, and neither sorts before
        // the other.
        return std::max(amountOf(storedRow, column), qint64(0));
    }

    QList<AgingCustomer> m_customers;
    // Indexed by column - 1.
    QBrush m_colours[5];
    QFont m_bold;
};

// Nothing is loaded here; the first show does that. The model must exist by then, because every
// load and hide uses m_rows without a check.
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
    // Frees only the struct of pointers; the widgets and the row model are children of this page
    // and go with it.
    delete ui;
}

// The rows are loaded before the scroll position is restored, since an emptied list has no range
// to scroll in.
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
    // Comes after the position is read, because emptying the list loses it.
    m_rows->setCustomers({});
}

void AgingAnalysis::setupTable()
{
    // The model is set before the view is set up: setupDuesView walks the header's columns, and
    // without a model there are none.
    m_rows = new AgingRowsModel(this);
    ui->tableAging->setModel(m_rows);
    setupDuesView(ui->tableAging, 0);
}

// Overwrites the same seven labels a successful load fills, so no figure from an earlier load
// stays beside the error.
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
    // Emptied before the read, so a failure leaves no old rows under the failure text.
    m_rows->setCustomers({});

    // The leading :: picks the free function; the member of the same name would otherwise hide it.
    const AgingReport report = ::loadAgingReport(Clock::today());
    if (report.status != AgingReport::Loaded) {
        showFailure(report.status == AgingReport::NotConnected
                        ? QStringLiteral("Database is not connected")
                        : QStringLiteral("Database error while loading customer balances"));
        return;
    }

    // In the column the user last picked, or as computed when none.
    m_rows->setCustomers(report.customers);

    ui->lblTotalOutstanding->setText(formatRupees(rupeesOf(report.total)));
    ui->lblWarningAmt->setText(formatRupees(rupeesOf(report.warning)));
    ui->lblCriticalAmt->setText(formatRupees(rupeesOf(report.critical)));
    ui->lblCustomerCount->setText(QString::number(report.customers.size()));
    // This is the customer with the largest 90+ amount, not the one with the oldest sale. On a tie
    // the first listed stays, and with nothing over 90 days the name is "None" and the amount 0.
    ui->lblOldestCustomer->setText(report.priorityName);
    ui->lblOldestBucket->setText(QStringLiteral("90+ Days exposure \u2022 %1").arg(formatRupees(rupeesOf(report.priorityAmount))));
    // An empty list is a successful result, so the cards above show zeros and the chip turns
    // green.
    if (report.customers.isEmpty()) {
        ui->lblStatus->setText(QStringLiteral("No customer outstanding balance found"));
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Green));
    } else {
        ui->lblStatus->setText(
            QStringLiteral("Aging report refreshed \u2022 %1 customer account(s) with outstanding balance")
                .arg(report.customers.size()));
        ui->lblStatus->setStyleSheet(statusChipStyle(StatusChip::Blue));
    }
}
