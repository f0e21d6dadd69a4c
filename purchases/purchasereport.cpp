/*
 * Shows the purchase register: a date and supplier filter, seven summary cards, a table of bills,
 * a popup with the items of one bill and a CSV export. The constructor builds the widgets, and the
 * first show event fills the supplier list and runs the report. Each run clears the figures,
 * checks the dates, loads the register and fills the table and the cards from that one result. The
 * popup takes its bill number from column 0 of the table and reads the lines anew, while the
 * export is handed the table itself. The column order set in setupTable therefore binds the fill,
 * the delegate, the popup and the export.
 */
#include "purchasereport.h"

#include "books/money.h"
#include "books/quantitytext.h"
#include "core/cellsizedelegate.h"
#include "core/clock.h"
#include "core/pagewidgets.h"
#include "core/pickerwidth.h"
#include "core/prompts.h"
#include "core/schema.h"
#include "core/tabletexts.h"
#include "documents/csvexport.h"
#include "purchases/purchaseregister.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Read by position in loadSupplierFilter: the id becomes the data of a combo item and the name its
// text.
const char *const kSupplierFilter = "SELECT id, name FROM suppliers ORDER BY name ASC";

// The page's looks.
QString pageStyle()
{
    // Cards, labels and some buttons are matched by object name, so a name changed in buildForm
    // loses its look here without any error. The summaryCard names follow the counter with which
    // buildForm numbers its cards.
    return PageStyle()
        .rule(QStringLiteral("QWidget#PurchaseReport"),
              QStringLiteral("background:#f4f7fb;"))
        .rule(QStringLiteral("QScrollArea#reportScrollArea"),
              QStringLiteral("border:none;"))
        .cards({QStringLiteral("pageHeader"), QStringLiteral("filterCard"), QStringLiteral("tableCard"),
                QStringLiteral("summaryCard1"), QStringLiteral("summaryCard2"),
                QStringLiteral("summaryCard3"), QStringLiteral("summaryCard4"),
                QStringLiteral("summaryCard5"), QStringLiteral("summaryCard6"),
                QStringLiteral("summaryCard7")},
               CardLook{QStringLiteral("#ffffff"), QStringLiteral("#dfe7f1"), 12})
        .labels({QStringLiteral("pageTitle")}, TextLook{23, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("sectionTitle"),
                 QStringLiteral("lblTableTitle")}, TextLook{15, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("lblBillCaption"), QStringLiteral("lblTaxableCaption"),
                 QStringLiteral("lblCGSTCaption"), QStringLiteral("lblSGSTCaption"),
                 QStringLiteral("lblIGSTCaption"), QStringLiteral("lblTaxCaption"),
                 QStringLiteral("lblGrandCaption")}, TextLook{10, 600, QStringLiteral("#64748b")})
        .labels({QStringLiteral("lblBillCount"), QStringLiteral("txtTotalTaxable"),
                 QStringLiteral("txtTotalCGST"), QStringLiteral("txtTotalSGST"),
                 QStringLiteral("txtTotalIGST"),
                 QStringLiteral("txtTotalTax")}, TextLook{18, 700, QStringLiteral("#0f172a")})
        .labels({QStringLiteral("txtGrossGrand")}, TextLook{20, 800, QStringLiteral("#0f3d91")})
        .rule(QStringLiteral("QDateEdit, QComboBox"),
              QStringLiteral("background:#ffffff; border:1px solid #cfd8e3; border-radius:7px; padding:4px 8px;"))
        .rule(QStringLiteral("QDateEdit:focus, QComboBox:focus"),
              QStringLiteral("border:1px solid #3975d8;"))
        .rule(QStringLiteral("QPushButton"),
              QStringLiteral("background:#0f3d91; color:white; border:none; border-radius:7px; padding:6px 12px;"))
        .rule(QStringLiteral("QPushButton:hover"),
              QStringLiteral("background:#0b3277;"))
        .rule(QStringLiteral("QPushButton#btnExport"),
              QStringLiteral("background:#16835b;"))
        .rule(QStringLiteral("QPushButton#btnExport:hover"),
              QStringLiteral("background:#116b49;"))
        .rule(QStringLiteral("QPushButton#btnViewDetails"),
              QStringLiteral("background:#475569;"))
        .rule(QStringLiteral("QPushButton#btnViewDetails:hover"),
              QStringLiteral("background:#334155;"))
        .rule(QStringLiteral("QTableWidget#tableReport"),
              QStringLiteral("background:#ffffff; alternate-background-color:#f8fafc; "
                             "selection-background-color:#e8f1ff; selection-color:#0f172a;"))
        .rule(QStringLiteral("QTableWidget#tableReport QHeaderView::section"),
              QStringLiteral("background:#0f3d91; color:white; font-weight:600; border:none; padding:6px;"))
        .rule(QStringLiteral("QScrollBar:vertical, QScrollBar:horizontal"),
              QStringLiteral("width:10px; height:10px; background:transparent;"))
        .rule(QStringLiteral("QScrollBar::handle"),
              QStringLiteral("background:#b8c4d4; border-radius:5px;"))
        .sheet();
}


// Set on the popup by openBillItemsDialog. popupTitle and popupSubtitle must match the object
// names given to its two labels; the table and button rules go by class and need no names.
const char *const kDialogStyle = R"(
QDialog { background:#f4f7fb; }
QLabel#popupTitle { font-size:19px; font-weight:700; color:#0f172a; }
QLabel#popupSubtitle { font-size:12px; color:#64748b; }
QTableWidget { background:white; border:1px solid #dbe3ee; border-radius:10px; font-size:11px;
    selection-background-color:#e8f1ff; selection-color:#0f172a; }
QHeaderView::section { background:#0f3d91; color:white; font-weight:600; border:none; padding:6px; }
QPushButton { background:#0f3d91; color:white; border:none; border-radius:7px; padding:7px 16px; }
QPushButton:hover { background:#0b3277; }
)";

// Alignment and weight by column, so that a register of many thousand bills
// holds only its texts in the cells; each cell is measured once for the
// fitted columns.
class RegisterCellDelegate : public CellSizeDelegate
{
public:
    // alignments holds one entry per column, by index; strongColumns lists the indexes of the
    // columns drawn in the heavier font.
    RegisterCellDelegate(QVector<Qt::Alignment> alignments, QList<int> strongColumns, QAbstractItemView *view)
        : CellSizeDelegate(view), m_alignments(std::move(alignments)), m_strong(std::move(strongColumns))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the item first and the column's settings go over it;
        // in the other order they could be overwritten.
        CellSizeDelegate::initStyleOption(option, index);
        // value() gives an empty alignment for a column past the end of the list. Such a column,
        // or one whose entry is empty, keeps the alignment the base call left in the option.
        const Qt::Alignment alignment = m_alignments.value(index.column());
        if (alignment)
            option->displayAlignment = alignment;
        // Family, size and weight repeat those of boldCellFont, so strong cells look alike in the
        // register and in the popup; change both together. The font is set in the option, so no
        // cell has to store one.
        if (m_strong.contains(index.column())) {
            option->font.setFamily(QStringLiteral("Segoe UI"));
            option->font.setPointSize(9);
            option->font.setWeight(QFont::DemiBold);
        }
    }

private:
    QVector<Qt::Alignment> m_alignments;
    QList<int> m_strong;
};

// A register cell that keeps its text (or its amount, shown with two
// decimals) itself rather than in the item's role list: a year's register
// has a few hundred thousand of them.
class RegisterCell : public QTableWidgetItem
{
public:
    // The text goes into m_text and not to the base constructor, which would put it into the role
    // list this class avoids.
    explicit RegisterCell(const QString &text) : QTableWidgetItem(UserType), m_text(text) {}
    // m_isAmount is what makes data() format the number; without it the cell would show its empty
    // m_text.
    explicit RegisterCell(double amount) : QTableWidgetItem(UserType), m_amount(amount), m_isAmount(true) {}

    // Display and edit roles are answered from the members, an amount being formatted anew at each
    // call, so item->text() and the view get the same string. Any other role comes from the base
    // class and is empty unless it was set.
    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_isAmount ? amountText(m_amount) : m_text;
        return QTableWidgetItem::data(role);
    }

    // Writing the display or edit role turns the cell into a text cell: after 125.50 is
    // overwritten with "n/a", data() gives "n/a" because m_isAmount is cleared. The base call must
    // stay, as it handles the other roles and tells the table of the change.
    void setData(int role, const QVariant &value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            m_text = value.toString();
            m_isAmount = false;
        }
        QTableWidgetItem::setData(role, value);
    }

    // The base clone() would make a plain item without the members that hold the content here. The
    // caller owns the copy.
    QTableWidgetItem *clone() const override { return new RegisterCell(*this); }

private:
    QString m_text;
    double m_amount = 0.0;
    // Says which of the two members above data() answers from.
    bool m_isAmount = false;
};

// For items that carry their own font, as the line totals in the popup do; that table has no
// column delegate to supply one.
QFont boldCellFont()
{
    QFont font(QStringLiteral("Segoe UI"), 9);
    font.setWeight(QFont::DemiBold);
    return font;
}

// Shared by the register and the popup. Columns other than stretchColumn are sized to their
// contents, and keepSpareWidthColumn deals with the one left out. stretchColumn is an index into
// headers, and rowHeight is in pixels.
void configureTable(QTableWidget *table, const QStringList &headers, int stretchColumn, int rowHeight)
{
    // The columns have to exist before they can be labelled or given a resize mode.
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c) {
        if (c != stretchColumn)
            table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    // The name takes the spare width, its caption whole beside crore amounts.
    keepSpareWidthColumn(table, stretchColumn, 0);
    // With editing off, a double click on a bill opens the popup and does not start an editor in
    // the cell.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so the current row stands for exactly one bill when View Details is
    // pressed.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setShowGrid(false);
    table->setWordWrap(false);
}

} // namespace

PurchaseReport::PurchaseReport(QWidget *parent)
    : QWidget(parent)
{
    // Creates the widgets that setupTable, the date defaults and the connections below use through
    // member pointers, so it has to run first.
    buildForm();
    setupTable();
    const QDate today = Clock::today();
    // The period starts as the current month up to today: opened on 17 March, it runs from 1 March
    // to 17 March. No query runs here; that waits for showEvent.
    dateFrom->setDate(QDate(today.year(), today.month(), 1));
    dateTo->setDate(today);

    connect(btnFetchReport, &QPushButton::clicked, this, &PurchaseReport::on_btnFetchReport_clicked);
    connect(btnExport, &QPushButton::clicked, this, &PurchaseReport::on_btnExport_clicked);
    // The signal passes row and column, which is why the slot takes a second argument it does not
    // use.
    connect(tableReport, &QTableWidget::cellDoubleClicked, this, &PurchaseReport::showBillItemsDetails);
    connect(btnViewDetails, &QPushButton::clicked, this, &PurchaseReport::on_btnViewDetails_clicked);
}

PurchaseReport::~PurchaseReport() = default;

// Builds the page from top to bottom: header, filter card, two rows of summary cards, register
// card. It assigns the member pointers but reads no data; object names matter because pageStyle
// picks widgets by them.
void PurchaseReport::buildForm()
{
    setObjectName(QStringLiteral("PurchaseReport"));
    setWindowTitle(QStringLiteral("Purchase Report"));
    resize(1450, 850);
    setStyleSheet(pageStyle());

    const ScrollPage page
        = buildScrollPage(this, QStringLiteral("reportScrollArea"), QMargins(18, 18, 18, 18), 12);
    QVBoxLayout *contentLayout = page.layout;
    QWidget *content = page.content;
    // The page does not scroll sideways; a register wider than the page scrolls inside its own
    // table, where setupTable turns the bar on as needed.
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    PageHeaderSpec headerSpec;
    headerSpec.title = QStringLiteral("Purchase Report");
    headerSpec.subtitle = QStringLiteral("Purchase register, GST summary and bill-wise details");
    headerSpec.badgeName = QStringLiteral("lblHeaderInfo");
    headerSpec.badgeText = QStringLiteral("Double-click any bill to view items");
    headerSpec.titleSpacing = 2;
    QFrame *header = buildPageHeader(content, headerSpec).card;
    contentLayout->addWidget(header);

    SectionCardSpec filterSpec;
    filterSpec.cardName = QStringLiteral("filterCard");
    filterSpec.title = QStringLiteral("Report Filters");
    filterSpec.subtitle = QStringLiteral("Select date range and supplier, then generate the purchase register.");
    filterSpec.spacing = 8;
    const SectionCard filterCard = buildSectionCard(content, filterSpec);
    QFrame *filter = filterCard.card;
    QVBoxLayout *filterLayout = filterCard.layout;
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    grid->addWidget(namedLabel(QStringLiteral("lblFromDate"), QStringLiteral("From Date"), filter), 0, 0);
    grid->addWidget(namedLabel(QStringLiteral("lblToDate"), QStringLiteral("To Date"), filter), 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("lblSupplier"), QStringLiteral("Supplier"), filter), 0, 2);
    dateFrom = new QDateEdit(filter);
    dateFrom->setObjectName(QStringLiteral("dateFrom"));
    dateTo = new QDateEdit(filter);
    dateTo->setObjectName(QStringLiteral("dateTo"));
    for (QDateEdit *edit : {dateFrom, dateTo}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Room for the whole date under the padding the page and the theme add.
        edit->setMinimumHeight(38);
    }
    grid->addWidget(dateFrom, 1, 0);
    grid->addWidget(dateTo, 1, 1);
    cmbSuppFilter = new QComboBox(filter);
    cmbSuppFilter->setObjectName(QStringLiteral("cmbSuppFilter"));
    cmbSuppFilter->setMinimumHeight(38);
    grid->addWidget(cmbSuppFilter, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    btnFetchReport = new QPushButton(QStringLiteral("Generate Report"), filter);
    btnFetchReport->setObjectName(QStringLiteral("btnFetchReport"));
    btnFetchReport->setMinimumSize(125, 38);
    btnExport = new QPushButton(QStringLiteral("Export CSV"), filter);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setMinimumSize(100, 38);
    buttons->addWidget(btnFetchReport);
    buttons->addWidget(btnExport);
    grid->addLayout(buttons, 1, 3);
    filterLayout->addLayout(grid);
    lblFilterSummary = namedLabel(QStringLiteral("lblFilterSummary"),
                                 QStringLiteral("Showing purchases for selected period"), filter);
    lblFilterSummary->setWordWrap(true);
    filterLayout->addWidget(lblFilterSummary);
    contentLayout->addWidget(filter);

    // Makes one card with a caption above a value and returns both the card, for the row layout,
    // and the value label, which has to be kept for later updates. The content widget is captured
    // by value as the parent of each card.
    auto summaryCard = [content](int n, const QString &caption, const QString &captionName,
                                 const QString &valueName, const QString &value) {
        QFrame *card = namedCard(QStringLiteral("summaryCard%1").arg(n), content);
        auto *layout = new QVBoxLayout(card);
        layout->addWidget(namedLabel(captionName, caption, card));
        QLabel *label = namedLabel(valueName, value, card);
        layout->addWidget(label);
        return std::make_pair(card, label);
    };
    // Describes one card. target is the address of the member pointer that receives the value
    // label, so the loop below can set seven different members without naming them.
    struct SummaryCell
    {
        QString caption;
        QString captionName;
        QString valueName;
        QString value;
        QLabel **target;
    };
    const QList<QList<SummaryCell>> summaryRows = {
        {{QStringLiteral("Purchase Bills"), QStringLiteral("lblBillCaption"),
          QStringLiteral("lblBillCount"), QStringLiteral("0"), &lblBillCount},
         {QStringLiteral("Taxable Value (₹)"), QStringLiteral("lblTaxableCaption"),
          QStringLiteral("txtTotalTaxable"), QStringLiteral("0.00"), &txtTotalTaxable},
         {QStringLiteral("CGST (₹)"), QStringLiteral("lblCGSTCaption"),
          QStringLiteral("txtTotalCGST"), QStringLiteral("0.00"), &txtTotalCGST},
         {QStringLiteral("SGST (₹)"), QStringLiteral("lblSGSTCaption"),
          QStringLiteral("txtTotalSGST"), QStringLiteral("0.00"), &txtTotalSGST}},
        {{QStringLiteral("IGST (₹)"), QStringLiteral("lblIGSTCaption"),
          QStringLiteral("txtTotalIGST"), QStringLiteral("0.00"), &txtTotalIGST},
         {QStringLiteral("Total GST (₹)"), QStringLiteral("lblTaxCaption"),
          QStringLiteral("txtTotalTax"), QStringLiteral("0.00"), &txtTotalTax},
         {QStringLiteral("Grand Purchase Total (₹)"), QStringLiteral("lblGrandCaption"),
          QStringLiteral("txtGrossGrand"), QStringLiteral("0.00"), &txtGrossGrand}}};
    // Counts on across both rows, giving summaryCard1 to summaryCard4 in the first and
    // summaryCard5 to summaryCard7 in the second. A card added to the list above also needs its
    // name in pageStyle.
    int cardNumber = 0;
    for (const QList<SummaryCell> &cells : summaryRows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        for (const SummaryCell &c : cells) {
            const auto made = summaryCard(++cardNumber, c.caption, c.captionName, c.valueName,
                                          c.value);
            row->addWidget(made.first);
            *c.target = made.second;
        }
        if (cells.size() < summaryRows.first().size())
            row->addStretch(); // the shorter second row keeps its cards at the left
        contentLayout->addLayout(row);
    }

    SectionCardSpec tableSpec;
    tableSpec.cardName = QStringLiteral("tableCard");
    tableSpec.title = QStringLiteral("Purchase Register");
    tableSpec.subtitle = QStringLiteral("Bill-wise purchase and GST breakup");
    tableSpec.titleName = QStringLiteral("lblTableTitle");
    tableSpec.subtitleName = QStringLiteral("lblTableSubtitle");
    tableSpec.margins = QMargins(12, 12, 12, 12);
    tableSpec.spacing = 8;
    // Asks for a title row, whose layout takes the View Details button below.
    tableSpec.titleRow = true;
    const SectionCard registerCard = buildSectionCard(content, tableSpec);
    QFrame *tableCard = registerCard.card;
    QVBoxLayout *tableLayout = registerCard.layout;
    QHBoxLayout *tableHeader = registerCard.titleRow;
    btnViewDetails = new QPushButton(QStringLiteral("View Details"), tableCard);
    btnViewDetails->setObjectName(QStringLiteral("btnViewDetails"));
    btnViewDetails->setMinimumSize(125, 36);
    tableHeader->addWidget(btnViewDetails);
    tableReport = new QTableWidget(tableCard);
    tableReport->setObjectName(QStringLiteral("tableReport"));
    tableReport->setMinimumHeight(390);
    tableLayout->addWidget(tableReport);
    tableLayout->addWidget(namedLabel(QStringLiteral("lblTableHint"),
                                     QStringLiteral("Tip: Double-click a bill row or select a row and click View Details."), tableCard));
    contentLayout->addWidget(tableCard);
    // Takes up the spare height at the bottom, so the cards stay together at the top of a tall
    // window.
    contentLayout->addStretch();
}

// Fixes the ten register columns. Their order is repeated by index in the fill loop of
// on_btnFetchReport_clicked, in the delegate's lists, in the number columns of the export and in
// the popup's use of column 0; moving a column means changing all of them.
void PurchaseReport::setupTable()
{
    configureTable(tableReport,
                   {QStringLiteral("Bill No"), QStringLiteral("Date"), QStringLiteral("Supplier Name"),
                    QStringLiteral("GSTIN"), QStringLiteral("Taxable Value (₹)"), QStringLiteral("CGST (₹)"),
                    QStringLiteral("SGST (₹)"), QStringLiteral("IGST (₹)"), QStringLiteral("GST Tax (₹)"),
                    QStringLiteral("Grand Total (₹)")},
                   2, 42);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Bill number, date and GSTIN are centred, the six amounts go to the right, and the supplier
    // name has an empty entry and so keeps its default. Columns 0 and 9, the bill number and the
    // grand total, are the strong ones.
    tableReport->setItemDelegate(new RegisterCellDelegate(
        {Qt::AlignCenter, Qt::AlignCenter, Qt::Alignment(), Qt::AlignCenter, right, right, right, right, right, right},
        {0, 9}, tableReport));
    // Rows keep the order of the query. With sorting on, setItem could move a row in the middle of
    // the fill, and the amounts, which cells give out as text, would sort as text, with 1000.00
    // before 200.00.
    tableReport->setSortingEnabled(false);
    tableReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableReport->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Loads the data at the first show, not in the constructor. Later shows stop at the flag, so the
// chosen filters and the loaded report stay as they were until Generate Report is pressed.
void PurchaseReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (initialLoadDone)
        return;
    // The combo is filled before the report runs, because the report reads its supplier from the
    // combo's current item.
    loadSupplierFilter();
    on_btnFetchReport_clicked();
    initialLoadDone = true;
}

// Rebuilds the supplier list. When the database is not available or the query fails, "All
// Suppliers" remains as the only entry and the report can still be asked for.
void PurchaseReport::loadSupplierFilter()
{
    // Keeps slots connected to the combo from reacting to the passing states while it is emptied
    // and refilled. No path between here and the unblocking at the end returns early.
    cmbSuppFilter->blockSignals(true);
    cmbSuppFilter->clear();
    // Added first, so it becomes the current item of the emptied combo. Its data of -1 is below 1,
    // which loadPurchaseRegister takes as no supplier filter.
    cmbSuppFilter->addItem(QStringLiteral("All Suppliers"), -1);
    if (databaseAvailable()) {
        QSqlQuery q(appDatabase());
        if (q.exec(QString::fromLatin1(kSupplierFilter))) {
            // ids and names are filled side by side and share their indexes. They are collected
            // first because settleWidthBeforeAdding takes the complete list of names before any is
            // added.
            QList<int> ids;
            QStringList names;
            while (q.next()) {
                ids.append(q.value(0).toInt());
                names.append(q.value(1).toString());
            }
            settleWidthBeforeAdding(cmbSuppFilter, names);
            for (qsizetype i = 0; i < names.size(); ++i)
                cmbSuppFilter->addItem(names.at(i), ids.at(i));
        } else {
            qDebug() << "Supplier filter query error:" << q.lastError().text();
        }
    }
    cmbSuppFilter->blockSignals(false);
}

// Puts the page into its empty state; dropping the rows also deletes their cells. The new report
// then starts from zero whatever the last one left.
void PurchaseReport::resetFigures()
{
    tableReport->setRowCount(0);
    lblBillCount->setText(QStringLiteral("0"));
    for (QLabel *label : {txtTotalTaxable, txtTotalCGST, txtTotalSGST, txtTotalIGST, txtTotalTax, txtGrossGrand})
        label->setText(QStringLiteral("0.00"));
}

void PurchaseReport::on_btnFetchReport_clicked()
{
    // Cleared before the checks, so a refused date or a failed query leaves zeros and not the
    // figures of an earlier report under the new filters.
    resetFigures();
    const QDate from = dateFrom->date();
    const QDate to = dateTo->date();
    if (!from.isValid() || !to.isValid()) {
        Prompts::warning(this, QStringLiteral("Invalid Date"), QStringLiteral("Please select valid From and To dates."));
        return;
    }
    // Equal dates pass and give the bills of that one day, as both ends of the period are
    // included.
    if (from > to) {
        Prompts::warning(this, QStringLiteral("Invalid Date Range"),
                         QStringLiteral("From Date cannot be greater than To Date."));
        return;
    }
    // -1 stands when the combo has no current item, which means all suppliers, the same as the
    // first entry.
    int supplierId = -1;
    if (cmbSuppFilter->currentIndex() >= 0)
        supplierId = cmbSuppFilter->currentData().toInt();

    const PurchaseRegister reg = loadPurchaseRegister(from, to, supplierId);
    // An empty period is not an error: ok is then true with no rows, and the code below shows
    // zeros.
    if (!reg.ok) {
        Prompts::critical(this, QStringLiteral("Report Error"),
                          QStringLiteral("Purchase report load nahi ho payi.\n\n") + reg.error);
        return;
    }

    // Holds back painting until the table is filled; the early returns are all above, so updates
    // are turned on again at the end of the fill.
    tableReport->setUpdatesEnabled(false);
    tableReport->setRowCount(reg.rows.size());
    // One change notice for the whole fill instead of one per cell.
    QAbstractItemModel *model = tableReport->model();
    // Blocked only after setRowCount, because the view and its headers must hear of the new rows.
    // From here on setItem would send a notice for each of the ten cells of a row.
    model->blockSignals(true);
    for (int r = 0; r < reg.rows.size(); ++r) {
        // The figures go in as they come from the register, with no sums or splits worked out
        // here. The table takes ownership of the cells.
        const PurchaseRegisterRow &row = reg.rows.at(r);
        tableReport->setItem(r, 0, new RegisterCell(row.invoiceNo));
        tableReport->setItem(r, 1, new RegisterCell(purchaseRegisterDate(row.date)));
        tableReport->setItem(r, 2, new RegisterCell(row.supplierName));
        tableReport->setItem(r, 3, new RegisterCell(row.gstin));
        tableReport->setItem(r, 4, new RegisterCell(row.taxable));
        tableReport->setItem(r, 5, new RegisterCell(row.cgst));
        tableReport->setItem(r, 6, new RegisterCell(row.sgst));
        tableReport->setItem(r, 7, new RegisterCell(row.igst));
        tableReport->setItem(r, 8, new RegisterCell(row.gst));
        tableReport->setItem(r, 9, new RegisterCell(row.grandTotal));
    }
    // Unblocked before the emit below, which would otherwise be swallowed and leave the view
    // unaware of the new cells. With no rows there is nothing to announce, and the last row index
    // would be -1.
    model->blockSignals(false);
    if (!reg.rows.isEmpty())
        emit model->dataChanged(model->index(0, 0), model->index(reg.rows.size() - 1, model->columnCount() - 1));
    tableReport->setUpdatesEnabled(true);

    lblBillCount->setText(QString::number(tableReport->rowCount()));
    // The cards show the register's own sums and do not add up the table's formatted texts.
    txtTotalTaxable->setText(amountText(reg.taxable));
    txtTotalCGST->setText(amountText(reg.cgst));
    txtTotalSGST->setText(amountText(reg.sgst));
    txtTotalIGST->setText(amountText(reg.igst));
    txtTotalTax->setText(amountText(reg.gst));
    txtGrossGrand->setText(amountText(reg.grandTotal));
    // All three values go into one arg() call, so a supplier name that contains something like
    // "%1" is shown as it is and not filled in.
    lblFilterSummary->setText(
        QStringLiteral("Showing purchases from %1 to %2  •  %3")
            .arg(from.toString(QStringLiteral("dd MMM yyyy")), to.toString(QStringLiteral("dd MMM yyyy")),
                 supplierId > 0 ? cmbSuppFilter->currentText() : QStringLiteral("All Suppliers")));
    // Makes the newest bill the current row, so View Details works at once; an empty table is left
    // without a current row.
    if (tableReport->rowCount() > 0)
        tableReport->selectRow(0);
}

// Opens the popup for the row that was double-clicked; the column does not matter. A row outside
// the table or without a cell in column 0 is ignored.
void PurchaseReport::showBillItemsDetails(int row, int)
{
    if (row < 0 || row >= tableReport->rowCount())
        return;
    if (const QTableWidgetItem *item = tableReport->item(row, 0))
        openBillItemsDialog(item->text());
}

void PurchaseReport::on_btnViewDetails_clicked()
{
    // currentRow() is -1 when no row is current, as after a report without bills; the user is then
    // asked to choose one.
    const int row = tableReport->currentRow();
    if (row < 0) {
        Prompts::warning(this, QStringLiteral("Selection Required"),
                         QStringLiteral("Please select a purchase bill from the list first."));
        return;
    }
    if (const QTableWidgetItem *item = tableReport->item(row, 0))
        openBillItemsDialog(item->text());
}

// Builds the popup for one bill, loads its lines and runs it. The dialog is a local variable and
// the parent of its widgets, so they go with it when the method returns on any path.
void PurchaseReport::openBillItemsDialog(const QString &billNo)
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Purchase Bill Details - ") + billNo);
    dialog.resize(980, 580);
    dialog.setMinimumSize(760, 480);
    dialog.setStyleSheet(QString::fromLatin1(kDialogStyle));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(22, 20, 22, 20);
    layout->setSpacing(12);
    layout->addWidget(namedLabel(QStringLiteral("popupTitle"), QStringLiteral("Purchased Items"), &dialog));
    layout->addWidget(namedLabel(QStringLiteral("popupSubtitle"), QStringLiteral("Purchase Bill: %1").arg(billNo), &dialog));
    auto *items = new QTableWidget(&dialog);
    items->setObjectName(QStringLiteral("tableBillItems"));
    configureTable(items,
                   {QStringLiteral("S.No"), QStringLiteral("Product Name"), QStringLiteral("HSN Code"),
                    QStringLiteral("Qty"), QStringLiteral("Buy Rate (₹)"), QStringLiteral("Taxable (₹)"),
                    QStringLiteral("GST Rate"), QStringLiteral("GST (₹)"), QStringLiteral("Tax Type"),
                    QStringLiteral("Line Total (₹)")},
                   1, 40);
    layout->addWidget(items, 1);

    QList<PurchaseBillLine> lines;
    QString error;
    // The lines are read before the dialog is shown. On failure only the message appears and the
    // popup never opens; a bill without lines does open it, with an empty table and a total of
    // zero.
    if (!loadPurchaseBillLines(billNo, &lines, &error)) {
        Prompts::critical(&dialog, QStringLiteral("Details Error"),
                          QStringLiteral("Bill items load nahi ho paye.\n\n") + error);
        return;
    }
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QFont strong = boldCellFont();
    qint64 itemsTotal = 0; // the line totals as shown, in paise
    // Rows are set before the cells, as setItem only accepts places that exist. The indexes below
    // follow the headers given to configureTable above.
    items->setRowCount(lines.size());
    for (int r = 0; r < lines.size(); ++r) {
        const PurchaseBillLine &line = lines.at(r);
        // A running number from 1 by position in the list, not a stored value.
        items->setItem(r, 0, textCell(QString::number(r + 1), Qt::AlignCenter));
        items->setItem(r, 1, textCell(line.productName));
        items->setItem(r, 2, textCell(line.hsn, Qt::AlignCenter));
        items->setItem(r, 3, textCell(quantityText(line.qty), right));
        items->setItem(r, 4, textCell(amountText(line.rate), right));
        items->setItem(r, 5, textCell(amountText(line.taxable), right));
        items->setItem(r, 6, textCell(QString::number(line.gstRate, 'f', 2) + QLatin1Char('%'), Qt::AlignCenter));
        items->setItem(r, 7, textCell(amountText(line.gst), right));
        items->setItem(r, 8, textCell(line.taxType, Qt::AlignCenter));
        // The delegate of the register is not used here, so alignment and font are set on each
        // item; a single bill has few enough lines for that.
        QTableWidgetItem *total = textCell(amountText(line.total), right);
        total->setFont(strong);
        items->setItem(r, 9, total);
        // Added as whole paise, so the footer agrees with the column to the paisa: 100.10 and
        // 200.20 give 10010 + 20020 = 30030, which is 300.30.
        itemsTotal += toPaise(line.total);
    }

    auto *footer = new QFrame(&dialog);
    // QLabel derives from QFrame, so this rule reaches the two labels in the footer as well. That
    // is why each of them sets border:none in its own sheet; without it each would be drawn in a
    // box.
    footer->setStyleSheet(QStringLiteral("QFrame {background-color:white;border:1px solid #dbe3ee;border-radius:8px;}"));
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(14, 10, 14, 10);
    QLabel *count = namedLabel(QStringLiteral("lblItemCount"), QStringLiteral("Items: %1").arg(lines.size()), footer);
    count->setStyleSheet(QStringLiteral("color:#64748b;font-weight:600;border:none;"));
    footerLayout->addWidget(count);
    footerLayout->addStretch();
    QLabel *total = namedLabel(QStringLiteral("lblItemsTotal"),
                              QStringLiteral("Items Total: ₹ %1").arg(paiseText(itemsTotal)), footer);
    total->setStyleSheet(QStringLiteral("color:#0f172a;font-size:14px;font-weight:700;border:none;"));
    footerLayout->addWidget(total);
    layout->addWidget(footer);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto *close = new QPushButton(QStringLiteral("Close"), &dialog);
    close->setMinimumWidth(100);
    // Ends the dialog, after which the method returns and the table stays as it was; nothing
    // depends on the dialog's result.
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttonRow->addWidget(close);
    layout->addLayout(buttonRow);

    // Runs while the local dialog is still in scope; all widgets and cells have to be in place by
    // now, as nothing is added afterwards.
    Prompts::execDialog(&dialog);
}

// Hands over the table as it stands and runs no query, so filters changed since the last Generate
// Report do not affect the file. The settings carry the texts for an empty table, a failure and a
// success.
void PurchaseReport::on_btnExport_clicked()
{
    CsvExportSettings settings;
    settings.emptyTitle = QStringLiteral("Empty Report");
    settings.emptyText = QStringLiteral("There is no purchase data available to export.");
    settings.caption = QStringLiteral("Export Purchase Report");
    settings.proposedName = QStringLiteral("Purchase_Report.csv");
    // Counted from 0 in the order of setupTable; the columns before them, bill number to GSTIN,
    // are left out as text.
    settings.numberColumns = {4, 5, 6, 7, 8, 9}; // taxable value to grand total
    settings.failureText = QStringLiteral("File create nahi ho payi.\n\nPlease check file permissions.");
    settings.successText = QStringLiteral("Purchase Report successfully exported to CSV.");
    exportCsv(this, tableReport, settings);
}
