/*
 * Shows a page of suppliers for a chosen financial year, with summary cards, and opens a
 * supplier's full account in a dialog. Showing the page refills the year list and loads the log; a
 * change of year or the refresh button loads it again. A load puts the first rows in the table
 * model with the full supplier count, and the model fetches later pages when a row beyond them is
 * asked for. A double-click goes through the model to the supplier's id and name, from which the
 * passbook is read and its running balance worked out. Page and model must use the same year
 * start, or later pages would belong to another year.
 */
#include "supplierpurchaselog.h"

#include "books/financialyear.h"
#include "core/cellsizedelegate.h"
#include "core/clock.h"
#include "core/fittedtableview.h"
#include "core/pagewidgets.h"
#include "core/prompts.h"
#include "core/sortedrowsmodel.h"
#include "core/tabletexts.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "documents/htmlescape.h"
#include "purchases/supplierledger.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The page's looks.
QString pageStyle()
{
    // Many of these rules find their widget by object name, so a name changed in buildForm must be
    // changed here as well or the widget loses its look. lblOutstanding is listed twice: with the
    // other figures, then alone for its red colour.
    return PageStyle()
        .rule(QStringLiteral("QWidget#SupplierPurchaseLog"),
              QStringLiteral("background:#f4f7fb; color:#172033; font-family:\"Segoe UI\";"))
        .rule(QStringLiteral("QScrollArea#logScrollArea"),
              QStringLiteral("border:none; background:transparent;"))
        .rule(QStringLiteral("QWidget#scrollContent"),
              QStringLiteral("background:#f4f7fb;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("tableCard"),
                QStringLiteral("summaryCard1"), QStringLiteral("summaryCard2"),
                QStringLiteral("summaryCard3"), QStringLiteral("summaryCard4")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#e2e8f0"), 14})
        .labels({QStringLiteral("pageTitle")}, TextLook{25, 700, QStringLiteral("#0f172a")})
        .rule(QStringLiteral("QLabel#reportBadge"),
              QStringLiteral("background:#e8f1ff; color:#0f3d91; font-size:11px; font-weight:700; border-radius:8px; "
                             "padding:6px 12px;"))
        .rule(QStringLiteral("QPushButton#btnRefreshLogs"),
              QStringLiteral("background:#0f3d91; color:white; font-weight:700; border:none; border-radius:8px;"))
        .rule(QStringLiteral("QPushButton#btnRefreshLogs:hover"),
              QStringLiteral("background:#0b3277;"))
        .labels({QStringLiteral("summaryCaption1"), QStringLiteral("summaryCaption2"),
                 QStringLiteral("summaryCaption3"),
                 QStringLiteral("summaryCaption4")}, TextLook{10, 0, QStringLiteral("#64748b")})
        .labels({QStringLiteral("lblTotalVendors"), QStringLiteral("lblPurchaseVolume"),
                 QStringLiteral("lblPaidAmount"),
                 QStringLiteral("lblOutstanding")}, TextLook{19, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("lblOutstanding")}, TextLook{0, 0, QStringLiteral("#dc2626")})
        .labels({QStringLiteral("lblStatus")}, TextLook{11, 0, QStringLiteral("#64748b")})
        .rule(QStringLiteral("QComboBox"),
              QStringLiteral("background:#ffffff; border:1px solid #cbd5e1; border-radius:8px; padding:4px 8px;"))
        .rule(QStringLiteral("QComboBox:focus"),
              QStringLiteral("border:1px solid #2563eb;"))
        .rule(QStringLiteral("QTableView#tableSupplierLogs"),
              QStringLiteral("background:#ffffff; border:none; selection-background-color:#e8f1ff; "
                             "selection-color:#0f172a; alternate-background-color:#f8fafc;"))
        .rule(QStringLiteral("QTableView#tableSupplierLogs QHeaderView::section"),
              QStringLiteral("background:#f1f5f9; color:#334155; border:none; padding:6px;"))
        .rule(QStringLiteral("QScrollBar:vertical"),
              QStringLiteral("width:8px; background:transparent;"))
        .rule(QStringLiteral("QScrollBar::handle:vertical"),
              QStringLiteral("background:#cbd5e1; border-radius:4px;"))
        .sheet();
}


// Set on the dialog itself. As the dialog is a child of the page, the page's sheet reaches it too,
// and where the two conflict the dialog's own wins. The two label names are those given in
// openSupplierPassbook.
const char *const kPassbookStyle = R"(
QDialog { background:#f4f7fb; }
QLabel#passbookTitle { color:#0f172a; font-size:20px; font-weight:800; }
QLabel#passbookSub { color:#64748b; font-size:11px; }
QTableWidget { background:white; border:1px solid #e2e8f0; gridline-color:#e5e7eb;
    alternate-background-color:#f8fafc; font-size:12px; }
QHeaderView::section { background:#0f172a; color:white; padding:11px; font-weight:800; border:none; }
QPushButton { background:#2563eb; color:white; font-weight:700; border-radius:7px; padding:9px 22px; }
QPushButton:hover { background:#1d4ed8; }
)";

// Shared by the register and the passbook: green for money paid or nothing owed, red for purchases
// and amounts still owed, violet for discounts.
const QColor kGreen(QStringLiteral("#059669"));
const QColor kRed(QStringLiteral("#dc2626"));
const QColor kViolet(QStringLiteral("#7c3aed"));

// Used for the register's name, paid and outstanding columns and for the passbook's running
// balance, so both stand out alike.
QFont strongFont()
{
    QFont font(QStringLiteral("Segoe UI"), 10);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

// The register's suppliers, a row each: a cell's text and look are made when
// the view paints or measures it, so a year of hundreds of suppliers costs
// no cell objects. A year read in part counts every supplier as a row and
// reads the rest a page at a time as the view reaches them, so the scroll
// bar and the fitted columns see the whole list.
class SupplierLogModel : public SortedRowsModel
{
public:
    // The order of these titles fixes the column numbers used in cell, lessThan and setupTable; a
    // column added or moved here must be changed in all of them. The bold font is made once and
    // kept, since cell is asked for it again and again while painting.
    explicit SupplierLogModel(QObject *parent)
        : SortedRowsModel({QStringLiteral("Supplier ID"), QStringLiteral("Supplier / Vendor"),
                           QStringLiteral("Purchase Volume"), QStringLiteral("Paid Out"), QStringLiteral("Discount"),
                           QStringLiteral("Outstanding")},
                          parent)
        , m_strong(strongFont())
    {
    }

    // listed: how many the year holds, of which rows are the first.
    void setRows(QList<SupplierLogRow> rows, int listed = 0, const QDate &yearStart = QDate())
    {
        // The reset tells the view to drop what it knows of the old rows; rows, year and count
        // must all change between begin and end, or the view could ask about a mix of two years.
        beginResetModel();
        m_rows = std::move(rows);
        m_yearStart = yearStart;
        // Turned on again for each new list, because a failed or empty read of the previous one
        // may have turned it off.
        m_readOn = true;
        // With 256 rows read of 300 listed the count is 300, so the view has rows that are not
        // loaded yet. With the default of 0 the rows given are the whole list. The size comes from
        // m_rows because the parameter has been moved from.
        rowsReplaced(std::max(listed, int(m_rows.size())));
        endResetModel();
    }

    // The supplier shown at a view row; null when there is none.
    const SupplierLogRow *rowAt(int viewRow) const { return readTo(storedRow(viewRow)); }

protected:
    // The row is a position in the stored list, not in the view. Asking for a row not yet read
    // runs the query for its page, so a paint or a measurement can reach the database. If that
    // fails the cell is simply blank.
    QVariant cell(int storedRow, int column, int role) const override
    {
        const SupplierLogRow *read = readTo(storedRow);
        if (!read)
            return QVariant();
        const SupplierLogRow &row = *read;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (column) {
            case 0:
                return QString::number(row.id);
            case 1:
                return row.name;
            case 2:
                return formatRupees(row.purchases);
            case 3:
                return formatRupees(row.paid);
            case 4:
                return formatRupees(row.discount);
            default:
                return formatRupees(row.outstanding);
            }
        case Qt::TextAlignmentRole:
            // AlignCenter is a single enum value, so it is converted to Qt::Alignment to give the
            // same type as the combined flags below. The name column returns nothing and keeps the
            // view's default alignment.
            if (column == 0)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            return column == 1 ? QVariant() : QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            return column == 1 || column == 3 || column == 5 ? QVariant(m_strong) : QVariant();
        case Qt::ForegroundRole:
            if (column == 3)
                return QBrush(kGreen);
            if (column == 4)
                return QBrush(kViolet);
            // Compared in paise, so a trace of less than a paisa left in the double does not
            // colour a settled supplier red.
            if (column == 5)
                return QBrush(toPaise(row.outstanding) > 0 ? kRed : kGreen);
            return QVariant();
        default:
            return QVariant();
        }
    }

    // Compares the values behind the cells, not their formatted text, so 900 comes before 1000.
    // Since any stored row may be compared, a sort brings in the rest of the year's pages.
    bool lessThan(int a, int b, int column) const override
    {
        const SupplierLogRow *rowA = readTo(a);
        const SupplierLogRow *rowB = readTo(b);
        if (!rowA || !rowB)
            return rowA && !rowB;
        const SupplierLogRow &x = *rowA;
        const SupplierLogRow &y = *rowB;
        switch (column) {
        case 0:
            return x.id < y.id;
        case 1:
            return textLess(x.name, y.name);
        case 2:
            return x.purchases < y.purchases;
        case 3:
            return x.paid < y.paid;
        case 4:
            return x.discount < y.discount;
        default:
            return x.outstanding < y.outstanding;
        }
    }

private:
    // The stored row, its page and those before it read first; null when
    // they could not be read.
    const SupplierLogRow *readTo(int stored) const
    {
        // Pages are read in order until the wanted row is in: for row 600 with 256 read, the next
        // reads start at 256 and 512 and leave 768 rows. A failed or empty read turns m_readOn
        // off, which ends the loop and prevents a new query at every paint until setRows is
        // called. A negative row skips the loop and gives null.
        while (stored >= m_rows.size() && m_readOn) {
            QList<SupplierLogRow> more;
            m_readOn = readSupplierLogRows(m_yearStart, int(m_rows.size()), kSupplierLogPageRows, &more) && !more.isEmpty();
            m_rows << more;
        }
        return stored >= 0 && stored < m_rows.size() ? &m_rows.at(stored) : nullptr;
    }

    // Mutable because the view asks through const methods, and those are what cause further pages
    // to be read. The list only grows at its end between two calls of setRows, so its size is also
    // the offset of the next page.
    mutable QList<SupplierLogRow> m_rows;
    mutable bool m_readOn = true;
    // Start of the year the rows belong to; later pages derive their whole date range from it.
    QDate m_yearStart;
    QFont m_strong;
};

// The order matters: buildForm creates the widgets that setupTable and loadFinancialYears use, and
// the signals are connected last, so setting up the year list loads nothing. The first load comes
// from showEvent.
SupplierPurchaseLog::SupplierPurchaseLog(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    setupTable();
    loadFinancialYears();
    connect(cmbYearScope, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SupplierPurchaseLog::compileSupplierLogs);
    connect(btnRefreshLogs, &QPushButton::clicked, this, &SupplierPurchaseLog::compileSupplierLogs);
    connect(tableSupplierLogs, &QTableView::doubleClicked, this,
            &SupplierPurchaseLog::onSupplierDoubleClicked);
}

// Nothing to free by hand: the widgets and the model have Qt parents and go with them.
SupplierPurchaseLog::~SupplierPurchaseLog() = default;

// Builds the page from top to bottom: header, year filter, summary cards, table. The widgets other
// methods need are kept in members; the rest are reached only through their parents and the style
// sheet.
void SupplierPurchaseLog::buildForm()
{
    // The page's background and font rule is written for this name.
    setObjectName(QStringLiteral("SupplierPurchaseLog"));
    setWindowTitle(QStringLiteral("Supplier Purchase Log"));
    resize(1250, 780);
    setStyleSheet(pageStyle());

    const ScrollPage page
        = buildScrollPage(this, QStringLiteral("logScrollArea"), QMargins(22, 20, 22, 24), 14);
    QVBoxLayout *contentLayout = page.layout;
    QWidget *content = page.content;
    page.scroll->setFrameShape(QFrame::NoFrame);

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Supplier Purchase Log");
    headerSpec.subtitle = QStringLiteral("Financial-year supplier purchases, payments, discounts and outstanding balances");
    headerSpec.badgeName = QStringLiteral("reportBadge");
    headerSpec.badgeText = QStringLiteral("SUPPLIER LEDGER");
    headerSpec.margins = QMargins(20, 15, 20, 15);
    headerSpec.minimumHeight = 88;
    headerSpec.titleSpacing = 3;
    QFrame *header = buildPageHeader(content, headerSpec).card;
    contentLayout->addWidget(header);

    QFrame *filter = namedCard(QStringLiteral("filterCard"), content);
    auto *filterLayout = new QVBoxLayout(filter);
    filterLayout->setSpacing(9);
    filterLayout->setContentsMargins(18, 15, 18, 15);
    // Created without a parent; addLayout below hands it to the filter's layout, which then owns
    // it. The other nested layouts work the same way.
    auto *filterTitles = new QVBoxLayout;
    filterTitles->setSpacing(2);
    filterTitles->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Financial Year"), filter));
    filterTitles->addWidget(namedLabel(QStringLiteral("sectionSubtitle"),
                                      QStringLiteral("Select a financial year to review supplier purchase activity."), filter));
    filterLayout->addLayout(filterTitles);
    auto *filterRow = new QHBoxLayout;
    filterRow->setSpacing(10);
    auto *yearLayout = new QVBoxLayout;
    yearLayout->setSpacing(4);
    yearLayout->addWidget(namedLabel(QStringLiteral("yearLabel"), QStringLiteral("Financial Year"), filter));
    cmbYearScope = new QComboBox(filter);
    cmbYearScope->setObjectName(QStringLiteral("cmbYearScope"));
    cmbYearScope->setMinimumWidth(210);
    yearLayout->addWidget(cmbYearScope);
    filterRow->addLayout(yearLayout);
    filterRow->addStretch();
    btnRefreshLogs = new QPushButton(QStringLiteral("Refresh Log"), filter);
    btnRefreshLogs->setObjectName(QStringLiteral("btnRefreshLogs"));
    btnRefreshLogs->setMinimumSize(120, 40);
    filterRow->addWidget(btnRefreshLogs);
    filterLayout->addLayout(filterRow);
    lblStatus = namedLabel(QStringLiteral("lblStatus"), QStringLiteral("Loading supplier purchase log..."), filter);
    filterLayout->addWidget(lblStatus);
    contentLayout->addWidget(filter);

    auto *summary = new QHBoxLayout;
    summary->setSpacing(12);
    // Builds one card and returns its value label for the member that later updates it. The number
    // goes into the names of frame, layout and caption: 1 gives summaryCard1, summaryLayout1 and
    // summaryCaption1, the first and last of which the page's style rules expect.
    auto card = [content, summary](int n, const QString &caption, const QString &valueName, const QString &value) {
        QFrame *frame = namedCard(QStringLiteral("summaryCard%1").arg(n), content);
        auto *layout = new QVBoxLayout(frame);
        layout->setObjectName(QStringLiteral("summaryLayout%1").arg(n));
        layout->setContentsMargins(16, 12, 16, 12);
        layout->addWidget(namedLabel(QStringLiteral("summaryCaption%1").arg(n), caption, frame));
        QLabel *label = namedLabel(valueName, value, frame);
        layout->addWidget(label);
        summary->addWidget(frame);
        return label;
    };
    // The zeros are what the page shows until a load succeeds; compileSupplierLogs puts the same
    // values back before each load.
    lblTotalVendors = card(1, QStringLiteral("ACTIVE SUPPLIERS"), QStringLiteral("lblTotalVendors"), QStringLiteral("0"));
    lblPurchaseVolume = card(2, QStringLiteral("PURCHASE VOLUME"), QStringLiteral("lblPurchaseVolume"),
                             formatRupees(0));
    lblPaidAmount = card(3, QStringLiteral("PAID OUT"), QStringLiteral("lblPaidAmount"), formatRupees(0));
    lblOutstanding = card(4, QStringLiteral("OUTSTANDING"), QStringLiteral("lblOutstanding"), formatRupees(0));
    contentLayout->addLayout(summary);

    QFrame *tableCard = namedCard(QStringLiteral("tableCard"), content);
    auto *tableLayout = new QVBoxLayout(tableCard);
    tableLayout->setSpacing(8);
    tableLayout->setContentsMargins(14, 14, 14, 14);
    auto *tableTitles = new QVBoxLayout;
    tableTitles->setSpacing(2);
    tableTitles->addWidget(namedLabel(QStringLiteral("tableTitle"), QStringLiteral("Supplier Purchase Register"), tableCard));
    tableTitles->addWidget(namedLabel(QStringLiteral("tableSubtitle"),
                                     QStringLiteral("Double-click any supplier row to open the complete passbook ledger."), tableCard));
    tableLayout->addLayout(tableTitles);
    tableSupplierLogs = new FittedTableView(tableCard);
    tableSupplierLogs->setObjectName(QStringLiteral("tableSupplierLogs"));
    // The table sits inside a scrolling page, so a minimum height keeps it from being squeezed to
    // a few lines.
    tableSupplierLogs->setMinimumHeight(360);
    tableLayout->addWidget(tableSupplierLogs);
    contentLayout->addWidget(tableCard);
    contentLayout->addStretch();
}

void SupplierPurchaseLog::setupTable()
{
    // Owned by the table, so it lives as long as the view that uses it.
    m_model = new SupplierLogModel(tableSupplierLogs);
    tableSupplierLogs->setModel(m_model);
    // The six columns are those of SupplierLogModel; the supplier name takes the spare width and
    // the others fit their contents.
    for (int c = 0; c < 6; ++c)
        tableSupplierLogs->horizontalHeader()->setSectionResizeMode(
            c, c == 1 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // Hundreds of suppliers a year: fitted columns are measured on the rows near the view.
    tableSupplierLogs->horizontalHeader()->setResizeContentsPrecision(kSizedListRows);
    tableSupplierLogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableSupplierLogs->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableSupplierLogs->setSelectionMode(QAbstractItemView::SingleSelection);
    tableSupplierLogs->setAlternatingRowColors(true);
    tableSupplierLogs->verticalHeader()->setVisible(false);
    tableSupplierLogs->verticalHeader()->setDefaultSectionSize(46);
    // The view's built-in header sorting is off here, so the register opens in the order of the
    // query, largest purchases first.
    tableSupplierLogs->setSortingEnabled(false);
    tableSupplierLogs->setWordWrap(false);
    tableSupplierLogs->setShowGrid(false);
    // The fitted columns measure each cell once, not at every layout pass.
    tableSupplierLogs->setItemDelegate(new CellSizeDelegate(tableSupplierLogs));
}

// Runs at construction and again at each show, so a page kept open past the turn of the year gets
// the new range of years. The choice made earlier is kept if it is still in the list.
void SupplierPurchaseLog::loadFinancialYears()
{
    const QDate today = Clock::today();
    const int year = today.year();
    // On the first call the box is empty, so nothing is remembered and the default below applies.
    // It must be read before clear() removes the items.
    const QVariant remembered = cmbYearScope->count() > 0 ? cmbYearScope->currentData() : QVariant();

    // Clearing, filling and selecting would each change the index and start a load; with signals
    // blocked the caller decides when to load, as showEvent does right after.
    cmbYearScope->blockSignals(true);
    cmbYearScope->clear();
    // Seven years, from four back to two ahead: in 2024 from FY 2020-21 to FY 2026-27. The second
    // part is padded to two digits, so 2008 gives FY 2008-09. The item's data is the starting
    // year, which the date methods read.
    for (int start = year - 4; start <= year + 2; ++start)
        cmbYearScope->addItem(QStringLiteral("FY %1-%2").arg(start).arg((start + 1) % 100, 2, 10, QLatin1Char('0')),
                              start);
    // A remembered year that has dropped out of the list is not found, which gives -1 and so the
    // default.
    int index = remembered.isValid() ? cmbYearScope->findData(remembered.toInt()) : -1;
    // By default the financial year in progress: from January to March, the
    // one that began last April.
    if (index < 0)
        index = cmbYearScope->findData(financialYearOf(today));
    cmbYearScope->setCurrentIndex(index);
    cmbYearScope->blockSignals(false);
}

// Takes the starting year from the selected item: 2024 gives 1 April 2024. With no selection, or a
// value below 2000, the financial year in progress is used, so callers get a usable date.
QDate SupplierPurchaseLog::financialYearStart() const
{
    bool ok = false;
    int start = cmbYearScope->currentData().toInt(&ok);
    if (!ok || start < 2000)
        start = financialYearOf(Clock::today());
    return QDate(start, 4, 1);
}

// One year on and one day back: from 1 April 2024 to 31 March 2025. readSupplierLogRows works out
// its end in the same way; the two must agree, or the later pages would cover other days than the
// totals.
QDate SupplierPurchaseLog::financialYearEnd() const
{
    return financialYearStart().addYears(1).addDays(-1);
}

// Both cases set a full style on the label, so the red of an earlier error goes away with the next
// normal message. This style overrides the page's rule for lblStatus.
void SupplierPurchaseLog::setStatusMessage(const QString &text, bool isError)
{
    lblStatus->setText(text);
    lblStatus->setStyleSheet(isError ? QStringLiteral("color:#dc2626; font-weight:700;")
                                     : QStringLiteral("color:#64748b; font-weight:600;"));
}

// The year list is refilled first because the load reads the selected year from it. As this runs
// at each show, bills and payments entered elsewhere appear when the user comes back to the page.
void SupplierPurchaseLog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadFinancialYears();
    compileSupplierLogs();
}

// Empties the table and the figures before reading, so a failed load leaves zeros beside its error
// and not the amounts of the year shown before.
void SupplierPurchaseLog::compileSupplierLogs()
{
    m_model->setRows({});
    lblTotalVendors->setText(QStringLiteral("0"));
    for (QLabel *label : {lblPurchaseVolume, lblPaidAmount, lblOutstanding})
        label->setText(formatRupees(0.0));

    const QDate start = financialYearStart();
    const QDate end = financialYearEnd();
    // Only the first page of rows comes back, but the totals and the count are those of the whole
    // year, so the cards are right before the rest is read.
    const SupplierLog log = loadSupplierPurchaseLog(start, end, kSupplierLogPageRows);
    if (!log.ok()) {
        setStatusMessage(log.status, true);
        // A lost connection has no title and is reported in the status line only; the other
        // failures also open a message box.
        if (!log.title.isEmpty())
            Prompts::critical(this, log.title, log.text);
        return;
    }

    // The number of suppliers in the year, which may be more than the rows received; the model,
    // the card and the status line all need the full number.
    const int count = log.listed;
    // The start goes along so that the model can ask for later pages of this same year.
    m_model->setRows(log.rows, count, start);

    lblTotalVendors->setText(QString::number(count));
    lblPurchaseVolume->setText(formatRupees(log.purchases));
    lblPaidAmount->setText(formatRupees(log.paid));
    // Discounts have no card of their own but are already taken off here: purchases of 1000, paid
    // 600 and discount 50 show 350, not the 400 that the other two cards suggest.
    lblOutstanding->setText(formatRupees(log.outstanding));
    if (count == 0)
        setStatusMessage(QStringLiteral("No supplier purchases found for %1 to %2.")
                             .arg(start.toString(QStringLiteral("dd MMM yyyy")),
                                  end.toString(QStringLiteral("dd MMM yyyy"))),
                         false);
    else
        setStatusMessage(QStringLiteral("%1 supplier(s) found • Double-click any supplier to open Passbook")
                             .arg(count),
                         false);
}

// The index is a position in the view, so rowAt translates it to the stored supplier. Nothing
// opens for an invalid index, a row that could not be read or an id that is not positive.
void SupplierPurchaseLog::onSupplierDoubleClicked(const QModelIndex &index)
{
    const SupplierLogRow *row = index.isValid() ? m_model->rowAt(index.row()) : nullptr;
    if (row && row->id > 0)
        openSupplierPassbook(row->id, row->name);
}

// Shows the supplier's account over all years, whatever year the page has selected, and its
// entries are bills and payments without discounts. The last balance can therefore differ from the
// outstanding amount in the row that was clicked.
void SupplierPurchaseLog::openSupplierPassbook(int supplierId, const QString &supplierName)
{
    // A local object that owns all the widgets below through their parents, so they are freed on
    // return and every opening reads the account afresh.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Supplier Passbook - ") + supplierName);
    dialog.resize(1050, 650);
    dialog.setStyleSheet(QString::fromLatin1(kPassbookStyle));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(22, 20, 22, 20);
    layout->setSpacing(12);
    layout->addWidget(namedLabel(QStringLiteral("passbookTitle"), QStringLiteral("Supplier Passbook"), &dialog));
    // The label is rich text to make the name bold, so the name is escaped first; otherwise an
    // ampersand or angle bracket in it would be read as markup.
    layout->addWidget(namedLabel(QStringLiteral("passbookSub"),
                                 QStringLiteral("Account statement for: <b>") + htmlEscape(supplierName)
                                     + QStringLiteral("</b>"),
                                 &dialog, QString(), Qt::RichText));

    auto *table = new QTableWidget(&dialog);
    table->setObjectName(QStringLiteral("tablePassbook"));
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Particulars / Reference"),
                                      QStringLiteral("Payment / Debit"), QStringLiteral("Purchase / Credit"),
                                      QStringLiteral("Running Balance")});
    for (int c = 0; c < 5; ++c)
        table->horizontalHeader()->setSectionResizeMode(c, c == 1 ? QHeaderView::Stretch
                                                                  : QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(42);
    table->setWordWrap(false);
    table->setShowGrid(false);
    layout->addWidget(table, 1);

    const QList<PassbookEntry> entries = supplierPassbookEntries(supplierId);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QFont strong = strongFont();
    // Set before filling, because QTableWidget places an item only in a row that already exists.
    table->setRowCount(entries.size());
    // Kept in whole paise so that a long account gathers no rounding error. A bill of 1000 brings
    // it to 100000, and a payment of 400 then to 60000, shown as 600 rupees.
    qint64 balance = 0; // paise
    for (int r = 0; r < entries.size(); ++r) {
        const PassbookEntry &e = entries.at(r);
        // A date that could not be read is shown as a dash; such entries come first in the list,
        // so they count in every balance after them.
        table->setItem(r, 0, textCell(e.date.isValid() ? e.date.toString(QStringLiteral("dd/MM/yyyy"))
                                                   : QStringLiteral("-"),
                                  Qt::AlignCenter));
        table->setItem(r, 1, textCell(e.particulars));
        // Tested in paise, so an amount that rounds to nothing shows a dash instead of a zero, and
        // each entry fills just its own side.
        const qint64 paid = toPaise(e.debit);
        const qint64 purchased = toPaise(e.credit);
        QTableWidgetItem *debit = textCell(paid > 0 ? formatRupees(e.debit) : QStringLiteral("-"), right);
        if (paid > 0)
            debit->setForeground(QBrush(kGreen));
        table->setItem(r, 2, debit);
        QTableWidgetItem *credit = textCell(purchased > 0 ? formatRupees(e.credit) : QStringLiteral("-"), right);
        if (purchased > 0)
            credit->setForeground(QBrush(kRed));
        table->setItem(r, 3, credit);
        // Follows the order of the entries, so the figure in a row is the balance after that
        // entry. Unlike the register's outstanding it is not held at 0: money paid beyond the
        // bills makes it negative, shown in green.
        balance += purchased - paid;
        QTableWidgetItem *running = textCell(formatRupees(rupeesOf(balance)), right);
        running->setFont(strong);
        running->setForeground(QBrush(balance > 0 ? kRed : kGreen));
        table->setItem(r, 4, running);
    }
    // The message needs a row of its own, since the count was set to 0 above, and it spans the
    // five columns to read as one line.
    if (entries.isEmpty()) {
        table->setRowCount(1);
        table->setItem(0, 0, textCell(QStringLiteral("No transaction history found for this supplier."),
                                      Qt::AlignCenter));
        table->setSpan(0, 0, 1, 5);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("Close Passbook"), &dialog);
    close->setMinimumWidth(140);
    // Closing only ends the dialog; the passbook changes nothing, so its result is not looked at
    // and the register is not loaded again.
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    Prompts::execDialog(&dialog);
}
