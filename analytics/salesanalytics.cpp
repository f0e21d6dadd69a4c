/*
 * Runs a page that splits the products into fast movers and dead stock, and shows the counts, the
 * blocked capital, the top product and a list of the chosen view. The constructor lays out the
 * widgets, gives the list its model and then connects the view box and the button. Each show
 * event, view change or button press runs the same analysis, which empties the list, fetches fresh
 * movement figures, fills the cards and hands the matching products to the model. Amounts travel
 * as paise and become rupees just before they are shown or put into a row.
 */
#include "salesanalytics.h"

#include "analytics/salesmovement.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "core/pagewidgets.h"
#include "core/reporttablemodel.h"
#include "analytics/reportwidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Most rules pick a widget by its object name, so the names given in buildUi must match them
// exactly; a renamed card or label would lose its look without any error. The header section and
// scroll bar rules carry no name and reach every such widget on the page. lblTopProduct,
// lblFilterInfo and lblStatus have no rule here.
const QString kPageStyle = QStringLiteral(
    "QWidget#SalesAnalytics { background:#f5f7fb; color:#172033; }"
    "QFrame#pageHeader, QFrame#filterCard, QFrame#summaryCard, QFrame#summaryCard_2, QFrame#summaryCard_3, "
    "QFrame#summaryCard_4, QFrame#insightCard, QFrame#tableCard { background:#ffffff; border:1px solid #e5eaf2; "
    "border-radius:16px; }"
    "QLabel#pageTitle { color:#162033; font-size:26px; font-weight:800; }"
    "QLabel#pageSubtitle { color:#68758a; font-size:13px; }"
    "QLabel#analyticsBadge { background:#eaf2ff; color:#2463d4; border:1px solid #cfe0ff; border-radius:10px; "
    "padding:7px 12px; font-size:11px; font-weight:800; }"
    "QLabel#sectionTitle, QLabel#sectionTitle_2, QLabel#sectionTitle_3 { color:#172033; font-size:16px; "
    "font-weight:800; }"
    "QLabel#filterHint, QLabel#tableSubtitle { color:#718096; font-size:12px; }"
    "QLabel#fieldLabel { color:#526174; font-size:11px; font-weight:700; }"
    "QLabel#metricCaption, QLabel#metricCaption_2, QLabel#metricCaption_3, QLabel#metricCaption_4 { "
    "color:#718096; font-size:11px; font-weight:700; }"
    "QLabel#lblTotalProducts, QLabel#lblFastMoving, QLabel#lblDeadStock, QLabel#lblBlockedCapital { "
    "color:#172033; font-size:22px; font-weight:900; }"
    "QLabel#metricAccent, QLabel#metricAccent_2, QLabel#metricAccent_3, QLabel#metricAccent_4 { "
    "color:#2463d4; font-size:11px; font-weight:700; }"
    "QComboBox#cmbVelocityFilter { background:#ffffff; border:1px solid #d8e0eb; border-radius:9px; "
    "padding:9px 34px 9px 12px; min-height:20px; color:#1d2939; }"
    "QComboBox#cmbVelocityFilter:hover { border-color:#8fb5ef; }"
    "QPushButton#btnAnalyze { background:#2463d4; color:#ffffff; border:none; border-radius:9px; "
    "padding:10px 20px; font-weight:800; }"
    "QPushButton#btnAnalyze:hover { background:#1d55b7; }"
    "QPushButton#btnAnalyze:pressed { background:#17489d; }"
    "QTableView#tableAnalytics { background:#ffffff; border:none; gridline-color:#edf1f6; "
    "alternate-background-color:#f8faff; selection-background-color:#eaf2ff; selection-color:#172033; "
    "font-size:12px; }"
    "QTableView#tableAnalytics::item { padding:8px; border-bottom:1px solid #f0f2f6; }"
    "QHeaderView::section { background:#f4f7fb; color:#526174; border:none; border-bottom:1px solid #e2e8f0; "
    "padding:10px 8px; font-size:11px; font-weight:800; }"
    "QScrollBar:vertical { background:transparent; width:8px; }"
    "QScrollBar::handle:vertical { background:#c8d2e0; border-radius:4px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height:0px; }");

// The captions in setupTable and the cells in movementRow are plain lists in this same order, so a
// new column has to go in at the same place in all three. ColumnCount stays last so that it equals
// the number of columns, here 5.
enum Column { ColId, ColName, ColStock, ColSold, ColBlocked, ColumnCount };

// Ids that read as whole numbers sort by value; others by their text.
QVariant idSortValue(const QString &id)
{
    // The flag tells a failed parse, not the value: toLongLong returns 0 for "0" as well as for
    // "P-12", for empty text and for a number beyond 64 bits.
    bool ok = false;
    const qlonglong value = id.toLongLong(&ok);
    // As values 9 comes before 10, while as text "10" would come before "9". An id such as "P-12"
    // gives an invalid QVariant, which leaves the cell without a sort value of its own.
    return ok ? QVariant(value) : QVariant();
}

// Makes one list row. The id and the name carry text; the three figures carry only a number, so
// sorting compares amounts rather than formatted text, and the writers set in setupTable produce
// the text.
ReportRow movementRow(const MovementItem &item)
{
    // Stock and sold quantity go in as they are, but the wealth is turned from paise into the
    // rupees its writer expects: 1250075 paise become 12500.75.
    return {
        ReportCell{item.id, idSortValue(item.id), {}},
        ReportCell{item.name, {}, {}},
        ReportCell{QString(), item.stock, {}},
        ReportCell{QString(), item.sold, {}},
        ReportCell{QString(), rupeesOf(item.wealth), {}},
    };
}

} // namespace

// The order of the steps matters: setupTable works on the table view that buildUi makes, and the
// connected slot uses both the widgets and the model.
SalesAnalytics::SalesAnalytics(QWidget *parent)
    : QWidget(parent)
{
    // The page's sheet goes on before its widgets are built, so building
    // them does not restyle the widgets already made; its rules name the page.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SalesAnalytics"));
    setStyleSheet(kPageStyle);
    buildUi();
    setupTable();
    // Connected only now because filling the box in buildUi moves its index from -1 to 0 and emits
    // currentIndexChanged; connected earlier, that would run the analysis while m_model is still
    // null.
    connect(cmbVelocityFilter, &QComboBox::currentIndexChanged, this, &SalesAnalytics::computeMovementAnalysis);
    connect(btnAnalyze, &QPushButton::clicked, this, &SalesAnalytics::computeMovementAnalysis);
}

// Nothing is deleted by hand: the widgets and the model are children of the page or of its cards,
// and Qt deletes them with it.
SalesAnalytics::~SalesAnalytics() = default;

// The first figures come from here, not from the constructor, so building the page costs no
// analysis. Each later show runs it again, so a page that was hidden does not come back with old
// figures.
void SalesAnalytics::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    computeMovementAnalysis();
}

// Builds the page from top to bottom: header, filter, four summary cards, insight strip and table.
// Layouts made without a parent are taken over by the layout they are added to, so they need no
// deleting either. Only the widgets that are read or changed later are kept in members.
void SalesAnalytics::buildUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SalesAnalytics"));
    setWindowTitle(QStringLiteral("Sales Analytics"));
    resize(1180, 760);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(14);
    mainLayout->setContentsMargins(18, 18, 18, 18);

    QFrame *pageHeader = reportCard(QStringLiteral("pageHeader"), this);
    auto *headerLayout = new QHBoxLayout(pageHeader);
    headerLayout->setObjectName(QStringLiteral("headerLayout"));
    headerLayout->setContentsMargins(20, 18, 20, 18);
    auto *headerTextLayout = new QVBoxLayout;
    headerTextLayout->setObjectName(QStringLiteral("headerTextLayout"));
    headerTextLayout->setSpacing(4);
    headerTextLayout->addWidget(namedLabel(QStringLiteral("pageTitle"), QStringLiteral("Sales Analytics"), pageHeader));
    headerTextLayout->addWidget(namedLabel(QStringLiteral("pageSubtitle"), QStringLiteral(
        "Understand product movement, identify dead stock and monitor blocked inventory wealth."), pageHeader));
    headerLayout->addLayout(headerTextLayout);
    // The stretch takes the spare width, which keeps the texts at the left edge and the badge at
    // the right.
    headerLayout->addStretch();
    QLabel *badge = namedLabel(QStringLiteral("analyticsBadge"), QStringLiteral("INVENTORY INTELLIGENCE"), pageHeader);
    badge->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(badge);
    mainLayout->addWidget(pageHeader);

    QFrame *filterCard = reportCard(QStringLiteral("filterCard"), this);
    auto *filterLayout = new QHBoxLayout(filterCard);
    filterLayout->setObjectName(QStringLiteral("filterLayout"));
    filterLayout->setContentsMargins(18, 15, 18, 15);
    auto *filterTextLayout = new QVBoxLayout;
    filterTextLayout->setObjectName(QStringLiteral("filterTextLayout"));
    filterTextLayout->setSpacing(3);
    filterTextLayout->addWidget(namedLabel(QStringLiteral("sectionTitle"), QStringLiteral("Movement Analysis"), filterCard));
    filterTextLayout->addWidget(namedLabel(QStringLiteral("filterHint"), QStringLiteral(
        "Choose the product movement segment you want to review."), filterCard));
    filterLayout->addLayout(filterTextLayout);
    filterLayout->addStretch();
    QLabel *fieldLabel = namedLabel(QStringLiteral("fieldLabel"), QStringLiteral("View"), filterCard);
    fieldLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filterLayout->addWidget(fieldLabel);
    cmbVelocityFilter = new QComboBox(filterCard);
    cmbVelocityFilter->setObjectName(QStringLiteral("cmbVelocityFilter"));
    cmbVelocityFilter->setMinimumSize(190, 40);
    // The order of the entries carries meaning: computeMovementAnalysis compares the index with
    // FastMovingView and treats every other index as the dead stock view.
    cmbVelocityFilter->addItems({QStringLiteral("Fast Moving Products"), QStringLiteral("Dead Stock / No Sales")});
    filterLayout->addWidget(cmbVelocityFilter);
    btnAnalyze = namedButton(QStringLiteral("btnAnalyze"), QStringLiteral("Analyze"), filterCard, QSize(120, 40));
    filterLayout->addWidget(btnAnalyze);
    mainLayout->addWidget(filterCard);

    auto *summaryLayout = new QHBoxLayout;
    summaryLayout->setObjectName(QStringLiteral("summaryLayout"));
    summaryLayout->setSpacing(12);
    // Adds one summary card and returns its value label, the only part that changes later. The
    // suffix keeps the object names in step with the page's sheet: "_2" gives summaryCard_2,
    // metricCaption_2 and metricAccent_2, each of which has its rule there.
    auto addCard = [this, summaryLayout](const QString &suffix, const QString &layoutName, const QString &caption,
                                         const QString &valueName, const QString &initial, const QString &accent) {
        QFrame *card = reportCard(QStringLiteral("summaryCard") + suffix, this, 110);
        QVBoxLayout *layout = cardLayout(card, layoutName, QMargins(16, 14, 16, 14));
        layout->addWidget(namedLabel(QStringLiteral("metricCaption") + suffix, caption, card));
        QLabel *value = namedLabel(valueName, initial, card);
        layout->addWidget(value);
        layout->addWidget(namedLabel(QStringLiteral("metricAccent") + suffix, accent, card));
        summaryLayout->addWidget(card);
        return value;
    };
    lblTotalProducts = addCard(QString(), QStringLiteral("summary1Layout"), QStringLiteral("Total Products"),
                               QStringLiteral("lblTotalProducts"), QStringLiteral("0"),
                               QStringLiteral("Catalog coverage"));
    lblFastMoving = addCard(QStringLiteral("_2"), QStringLiteral("summary2Layout"), QStringLiteral("Fast Moving"),
                            QStringLiteral("lblFastMoving"), QStringLiteral("0"), QStringLiteral("Products with sales"));
    lblDeadStock = addCard(QStringLiteral("_3"), QStringLiteral("summary3Layout"), QStringLiteral("Dead Stock"),
                           QStringLiteral("lblDeadStock"), QStringLiteral("0"), QStringLiteral("Stock with no sales"));
    // The opening zero goes through the same formatter as showSummary, so the amount keeps its
    // form when the first analysis replaces it.
    lblBlockedCapital = addCard(QStringLiteral("_4"), QStringLiteral("summary4Layout"),
                                QStringLiteral("Blocked Capital"), QStringLiteral("lblBlockedCapital"),
                                formatRupees(0), QStringLiteral("Dead-stock purchase value"));
    mainLayout->addLayout(summaryLayout);

    QFrame *insightCard = reportCard(QStringLiteral("insightCard"), this, 72);
    auto *insightLayout = new QHBoxLayout(insightCard);
    insightLayout->setObjectName(QStringLiteral("insightLayout"));
    insightLayout->setContentsMargins(16, 10, 16, 10);
    auto *insightTextLayout = new QVBoxLayout;
    insightTextLayout->setObjectName(QStringLiteral("insightTextLayout"));
    insightTextLayout->setSpacing(2);
    insightTextLayout->addWidget(namedLabel(QStringLiteral("sectionTitle_2"), QStringLiteral("Top Selling Product"),
                                            insightCard));
    // Not just a product name: the analysis also writes "Database Error" here when there is no
    // connection.
    lblTopProduct = namedLabel(QStringLiteral("lblTopProduct"), QStringLiteral("None"), insightCard);
    insightTextLayout->addWidget(lblTopProduct);
    insightLayout->addLayout(insightTextLayout);
    insightLayout->addStretch();
    auto *statusLayout = new QVBoxLayout;
    statusLayout->setObjectName(QStringLiteral("statusLayout"));
    statusLayout->setSpacing(3);
    lblFilterInfo = namedLabel(QStringLiteral("lblFilterInfo"), QStringLiteral("Select a view to begin analysis."),
                               insightCard);
    lblFilterInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus = namedLabel(QStringLiteral("lblStatus"), QStringLiteral("Ready"), insightCard);
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The alignment keeps each label at its own width instead of stretching it across the column,
    // so a chip style on lblStatus covers the text and not the whole line.
    statusLayout->addWidget(lblFilterInfo, 0, Qt::AlignRight);
    statusLayout->addWidget(lblStatus, 0, Qt::AlignRight);
    insightLayout->addLayout(statusLayout);
    mainLayout->addWidget(insightCard);

    QFrame *tableCard = reportCard(QStringLiteral("tableCard"), this);
    QVBoxLayout *tableCardLayout = cardLayout(tableCard, QStringLiteral("tableCardLayout"), QMargins(16, 14, 16, 14));
    tableCardLayout->setSpacing(8);
    tableCardLayout->addWidget(namedLabel(QStringLiteral("sectionTitle_3"), QStringLiteral("Product Movement Register"),
                                          tableCard));
    tableCardLayout->addWidget(namedLabel(QStringLiteral("tableSubtitle"), QStringLiteral(
        "Sales movement and inventory wealth by product."), tableCard));
    tableAnalytics = new QTableView(tableCard);
    tableAnalytics->setObjectName(QStringLiteral("tableAnalytics"));
    tableAnalytics->setMinimumHeight(160);
    tableCardLayout->addWidget(tableAnalytics);
    // The stretch factor of 1 gives the spare height to the table; the rows above have a factor of
    // 0.
    mainLayout->addWidget(tableCard, 1);
}

// Gives the list its model, column looks and sorting. It runs once, before any analysis, so the
// model starts empty and later runs only swap its rows.
void SalesAnalytics::setupTable()
{
    // The page is the parent because QTableView::setModel does not take ownership of the model.
    auto *model = new FigureTableModel({QStringLiteral("Product ID"), QStringLiteral("Product Name / Description"),
                                        QStringLiteral("Available Stock"), QStringLiteral("Total Sold Qty"),
                                        QStringLiteral("Blocked Wealth (\u20B9)")},
                                       this);
    // Stocks, sold quantities and wealth are written when a cell is asked for.
    model->setFigureWriter(ColStock, quantityText);
    model->setFigureWriter(ColSold, quantityText);
    // The rupee sign stands in the column's caption, so the cells need only the amount.
    model->setFigureWriter(ColBlocked, amountText);
    m_model = model;
    // One look serves the three centred columns. ColBlocked gets its look from setViewLooks, which
    // also sets ColSold again for each view.
    ReportTableModel::ColumnLook centred;
    centred.alignment = Qt::AlignCenter;
    m_model->setColumnLook(ColId, centred);
    m_model->setColumnLook(ColStock, centred);
    m_model->setColumnLook(ColSold, centred);
    tableAnalytics->setModel(m_model);

    QHeaderView *header = tableAnalytics->horizontalHeader();
    // Per-column modes need the model in place, since the header has no sections before setModel.
    // The name column takes the width the fitted columns leave.
    for (int c = 0; c < ColumnCount; ++c)
        header->setSectionResizeMode(c, c == ColName ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // Years of products: fitted columns are measured on the rows near the view.
    header->setResizeContentsPrecision(kSizedListRows);
    tableAnalytics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableAnalytics->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableAnalytics->setSelectionMode(QAbstractItemView::SingleSelection);
    tableAnalytics->setAlternatingRowColors(true);
    tableAnalytics->verticalHeader()->setVisible(false);
    tableAnalytics->verticalHeader()->setDefaultSectionSize(42);
    tableAnalytics->setShowGrid(false);
    // Until the user picks a column: the first column, highest first.
    header->setSortIndicator(ColId, Qt::DescendingOrder);
    // Enabling sorting sorts at once by the header's indicator, which is why the indicator is set
    // first.
    tableAnalytics->setSortingEnabled(true);
}

// Fills the four cards and the top product together, so they come from the same run. blocked is in
// paise: 1250075 is shown as 12500.75 rupees.
void SalesAnalytics::showSummary(int total, int fast, int dead, qint64 blocked, const QString &top)
{
    lblTotalProducts->setText(QString::number(total));
    lblFastMoving->setText(QString::number(fast));
    lblDeadStock->setText(QString::number(dead));
    lblBlockedCapital->setText(formatRupees(rupeesOf(blocked)));
    lblTopProduct->setText(top);
}

// Text and chip colour change together, so a red or amber chip from a failed run cannot stay
// beside the text of a later good one.
void SalesAnalytics::setStatus(const QString &text, StatusChip chip)
{
    lblStatus->setText(text);
    lblStatus->setStyleSheet(statusChipStyle(chip));
}

// Sets the two columns whose look depends on the view. Both looks are built from scratch on each
// call, so nothing set for one view is carried into the other.
void SalesAnalytics::setViewLooks(bool fastView)
{
    ReportTableModel::ColumnLook sold;
    sold.alignment = Qt::AlignCenter;
    // In the dead stock view the sold column passes neither font nor colour, which drops the bold
    // green of the fast view.
    if (fastView) {
        sold.font = boldSegoe(tableAnalytics->font());
        sold.hasFont = true;
        sold.foreground = QColor(QStringLiteral("#07883b"));
    }
    m_model->setColumnLook(ColSold, sold);
    ReportTableModel::ColumnLook blocked;
    blocked.alignment = Qt::AlignRight | Qt::AlignVCenter;
    blocked.font = boldSegoe(tableAnalytics->font());
    blocked.hasFont = true;
    // The blocked amount is bold in both views, but red only for dead stock.
    blocked.foreground = QColor(fastView ? QStringLiteral("#344054") : QStringLiteral("#d92d20"));
    m_model->setColumnLook(ColBlocked, blocked);
}

// Describes a finished run. shown counts the listed rows, not the whole catalogue, so it can be
// smaller than the total on the first card.
void SalesAnalytics::showShown(bool fastView, int shown)
{
    setStatus(QStringLiteral("%1 \u2022 %2 product(s) shown \u2022 Analysis refreshed from Orvi-Q database")
                  .arg(fastView ? QStringLiteral("Fast Moving") : QStringLiteral("Dead Stock"))
                  .arg(shown),
              StatusChip::Blue);
    lblFilterInfo->setText(fastView ? QStringLiteral("Products with recorded sales \u2022 GST + Non-GST sales data")
                                    : QStringLiteral("Products with stock available but no recorded sale"));
}

// The single path by which the page gets its figures. Every outcome leaves a status text, and a
// failed run leaves the list empty rather than showing rows of an earlier one.
void SalesAnalytics::computeMovementAnalysis()
{
    // Sorting stays off while the rows are replaced, so they are sorted once at the end by the
    // column the header points to. Each way out of this method has to turn it on again, or header
    // clicks would stop sorting.
    tableAnalytics->setSortingEnabled(false);
    m_model->clear();
    const bool fastView = cmbVelocityFilter->currentIndex() == FastMovingView;
    // The analysis does not depend on the view, which only chooses the rows further down; the
    // cards therefore read the same in both views.
    const MovementAnalysis analysis = analyseSalesMovement();

    switch (analysis.state) {
    case MovementAnalysis::NotConnected:
        showSummary(0, 0, 0, 0, QStringLiteral("Database Error"));
        setStatus(QStringLiteral("Orvi-Q database is not connected"), StatusChip::Red);
        tableAnalytics->setSortingEnabled(true);
        return;
    case MovementAnalysis::InventoryError:
        // The figures of the last run stay beside an empty list.
        setStatus(QStringLiteral("Unable to load inventory data"), StatusChip::Red);
        tableAnalytics->setSortingEnabled(true);
        return;
    // An empty inventory is no fault, so the figures go to zero under an amber chip and the hint
    // tells the user what to do.
    case MovementAnalysis::NoProducts:
        showSummary(0, 0, 0, 0, QStringLiteral("None"));
        setStatus(QStringLiteral("No products found in inventory"), StatusChip::Amber);
        lblFilterInfo->setText(QStringLiteral("Add products in Inventory first"));
        tableAnalytics->setSortingEnabled(true);
        return;
    case MovementAnalysis::Done:
        break;
    }

    // The total counts all analysed products, before the view filters them.
    showSummary(int(analysis.items.size()), analysis.fastCount, analysis.deadCount, analysis.blockedCapital,
                analysis.topProduct);
    setViewLooks(fastView);

    QVector<ReportRow> rows;
    // Room for all products is the upper limit, so the list never grows while it is filled.
    rows.reserve(analysis.items.size());
    for (const MovementItem &item : analysis.items) {
        // Keeps the products of the chosen view. One that is neither fast moving nor dead stock
        // counts in the total but appears in neither list.
        if (fastView ? !isFastMoving(item) : !isDeadStock(item))
            continue;
        rows.append(movementRow(item));
    }
    // Counted before the move below, after which rows may no longer hold anything.
    const int shown = int(rows.size());
    m_model->setRows(std::move(rows));
    // Turned on only after setRows, so this one call sorts the new rows.
    tableAnalytics->setSortingEnabled(true);
    showShown(fastView, shown);
}
