/*
 * Shows product sales as a page with two revenue cards, a tax scope filter and a sortable table.
 * Each show or refresh reads a whole summary into m_summary, and showGroups passes its groups to
 * the model, which keeps those in scope and puts them in the header's order. A click on a header
 * reorders the model's rows in place, without another read. Changing the scope refills the table
 * from m_summary unless the last read failed. Hiding the page drops both the summary and the rows,
 * so the next show starts from a fresh read.
 */
#include "productwisereport.h"

#include "analytics/productsales.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "core/pagewidgets.h"
#include "core/reporttablemodel.h"
#include "analytics/reportwidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// The # selectors match object names, so a name set in buildUi has to agree with the one here; a
// mismatch raises no error, the widget just loses its look.
const QString kPageStyle = QStringLiteral(
    "QWidget#ProductWiseReport { background:#f8fafc; }"
    "QFrame#headerFrame, QFrame#filterFrame, QFrame#tableFrame { background:#ffffff; border:1px solid #e5e7eb; border-radius:14px; }"
    "QFrame#gstCard { background:#ffffff; border:1px solid #dbeafe; border-radius:14px; }"
    "QFrame#nonGstCard { background:#ffffff; border:1px solid #ccfbf1; border-radius:14px; }"
    "QLabel { font-family:'Segoe UI'; }"
    "QLabel#lblTitle { font-size:22px; font-weight:700; color:#0f172a; }"
    "QLabel#lblSubtitle { font-size:12px; color:#64748b; }"
    "QLabel#lblFilterTitle { font-size:12px; font-weight:600; color:#334155; }"
    "QLabel#lblCardTitle { font-size:12px; font-weight:600; color:#64748b; }"
    "QLabel#lblGstRevenue, QLabel#lblNonGstRevenue { font-size:20px; font-weight:700; color:#0f172a; }"
    "QLabel#lblTableTitle { font-size:15px; font-weight:700; color:#0f172a; }"
    "QLabel#lblTableSubtitle { font-size:11px; color:#64748b; }"
    "QComboBox#cmbTaxScope { background:#ffffff; border:1px solid #cbd5e1; border-radius:8px; padding:8px 12px; "
    "min-height:20px; color:#1e293b; font-size:12px; }"
    "QComboBox#cmbTaxScope:hover { border-color:#94a3b8; }"
    "QComboBox#cmbTaxScope:focus { border-color:#3b82f6; }"
    "QComboBox#cmbTaxScope::drop-down { border:none; width:28px; }"
    "QPushButton#btnLoadReport { background:#2563eb; color:#ffffff; border:none; border-radius:8px; padding:9px 18px; "
    "min-height:20px; font-size:12px; font-weight:600; }"
    "QPushButton#btnLoadReport:hover { background:#1d4ed8; }"
    "QPushButton#btnLoadReport:pressed { background:#1e40af; }");

const QString kTableStyle = QStringLiteral(
    "QTableView { background:#ffffff; border:1px solid #e5e7eb; border-radius:10px; gridline-color:transparent; "
    "outline:0; selection-background-color:#eff6ff; selection-color:#111827; font-family:'Segoe UI'; font-size:13px; }"
    "QTableView::item { padding:9px 8px; border-bottom:1px solid #f1f5f9; }"
    "QTableView::item:selected { background:#eff6ff; color:#111827; }"
    "QHeaderView::section { background:#f8fafc; color:#475569; font-family:'Segoe UI'; font-size:12px; "
    "font-weight:600; border:none; border-bottom:1px solid #e2e8f0; padding:11px 8px; }");

// The order is relied on: the header texts are listed in it, and data() takes every column after
// ColQty as an amount in paise. ColumnCount has to stay last.
enum ProductColumn { ColScope, ColName, ColQty, ColNet, ColTax, ColGross, ColumnCount };

// A square badge with one centred character. It is made without a parent and gets one from the
// layout it is added to.
QLabel *icon(const char *name, const QString &text, int size, int points, const QString &style)
{
    QLabel *label = namedLabel(name, text, nullptr, style);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(QStringLiteral("Segoe UI"), points, QFont::Bold));
    return label;
}

// Text colours of the scope and gross columns, picked by the row's gst flag.
const QColor kGstColour(0x03, 0x69, 0xa1);    // #0369a1
const QColor kNonGstColour(0x0f, 0x76, 0x6e); // #0f766e

} // namespace

// The listed rows, every one held: a header sort is a stable sort of the
// order shown, so the new column decides, the columns sorted before it break
// its ties, then the summary's order.
class ProductRowsModel : public QAbstractTableModel
{
public:
    // The two fonts are made once here because data() hands them out for each cell painted.
    explicit ProductRowsModel(QObject *parent)
        : QAbstractTableModel(parent)
        , m_plain(QStringLiteral("Segoe UI"), 9)
        , m_strong(m_plain)
    {
        m_strong.setWeight(QFont::DemiBold);
    }

    // Every row of the summary in scope, sorted by column.
    void load(const QVector<ProductSalesGroup> &groups, int scope, int column, Qt::SortOrder order)
    {
        // The new rows are built and sorted in locals first, so views see the old list intact
        // until the reset below.
        QVector<Row> rows;
        rows.reserve(groups.size());
        QHash<double, int> gstLabels; // the few rates of a book, each written once
        // Index 0 is the Non-GST label, which is why a row starting with labelRank 0 needs no
        // lookup when its gst flag is off.
        QStringList labels = {QStringLiteral("Non-GST")};
        for (const ProductSalesGroup &g : groups) {
            if (!groupInScope(g, scope))
                continue;
            // Until the labels are sorted, labelRank holds an index into labels, not yet a place
            // in text order.
            Row row{g, QString(), 0};
            if (g.gst) {
                auto found = gstLabels.constFind(g.rate);
                // A rate met for the first time gets the next index, taken before the append, so
                // the index and the label's position agree.
                if (found == gstLabels.constEnd()) {
                    found = gstLabels.insert(g.rate, int(labels.size()));
                    labels.append(g.label());
                }
                row.labelRank = *found;
            }
            rows.append(std::move(row));
        }
        // The labels' places in their text order: the first column sorts by
        // place, as by text.
        QVector<int> byText(labels.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::sort(byText.begin(), byText.end(), [&labels](int a, int b) { return labels.at(a) < labels.at(b); });
        // The inverse of byText. With labels Non-GST, GST (12%), GST (5%), byText is 1, 2, 0 and
        // place becomes 2, 0, 1: Non-GST sorts last, and 12% comes before 5% because the labels
        // compare as text.
        QVector<int> place(labels.size());
        for (int i = 0; i < byText.size(); ++i) {
            // Different rates can be written as the same label. They then share the place of the
            // first one, so the scope column treats their rows as ties instead of splitting them
            // by an unseen difference.
            const bool same = i > 0 && labels.at(byText.at(i)) == labels.at(byText.at(i - 1));
            place[byText.at(i)] = same ? place.at(byText.at(i - 1)) : i;
        }
        // The label has to be fetched first: the second line overwrites the index it is found by.
        for (Row &row : rows) {
            row.label = labels.at(row.labelRank);
            row.labelRank = place.at(row.labelRank);
        }
        // Only places are sorted here; the rows themselves move once, in the loop below.
        const QVector<int> sorted = sortedRows(rows, column, order);
        // A reset drops the view's selection and its persistent indexes, so showGroups selects a
        // row again afterwards.
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(rows.size());
        // Each place occurs exactly once in sorted, so no row is moved from twice.
        for (const int r : sorted)
            m_rows.append(std::move(rows[r]));
        endResetModel();
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        // clear() alone may keep the allocated room; squeeze gives it back while the page is
        // hidden.
        m_rows.squeeze();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(ColumnCount);
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return QVariant();
        const Row &row = m_rows.at(index.row());
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
            switch (column) {
            case ColScope:
                return row.label;
            case ColName:
                return row.group.name;
            case ColQty:
                return quantityText(row.group.qty);
            default:
                // Amounts stay whole paise in the rows and become rupees only on the way out, so
                // sorting never compares rounded or formatted values.
                return formatCurrency(rupeesOf(paiseOf(row, column)));
            }
        // Gives bare numbers for quantity and the amounts, and nothing for the two text columns.
        // The sort in this class compares the rows directly and does not ask for this role.
        case ReportTableModel::SortRole:
            return column == ColQty ? QVariant(row.group.qty)
                   : column > ColQty ? QVariant(rupeesOf(paiseOf(row, column)))
                                     : QVariant();
        case Qt::TextAlignmentRole:
            return int(column == ColName ? Qt::AlignLeft | Qt::AlignVCenter
                       : column == ColScope || column == ColQty ? Qt::AlignCenter
                                                                : Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            switch (column) {
            case ColName:
                return QColor(0x1e, 0x29, 0x3b); // #1e293b
            case ColQty:
            case ColNet:
                return QColor(0x33, 0x41, 0x55); // #334155
            case ColTax:
                return QColor(0x64, 0x74, 0x8b); // #64748b
            // Reached by the scope and gross columns, which share the colour of the row's kind.
            default:
                return row.group.gst ? kGstColour : kNonGstColour;
            }
        case Qt::FontRole:
            if (column == ColName)
                return m_plain;
            if (column == ColScope || column == ColGross)
                return m_strong;
            // Quantity, net and tax leave the font to the view.
            return QVariant();
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        // Listed in the order of ProductColumn. value() returns an empty text for a section
        // outside the list, where at() would assert.
        static const QStringList headers = {QStringLiteral("Category Scope"),
                                            QStringLiteral("Product Name / Description"),
                                            QStringLiteral("Total Sold Qty"), QStringLiteral("Net Taxable (\u20B9)"),
                                            QStringLiteral("Tax Pool (\u20B9)"),
                                            QStringLiteral("Gross Revenue (\u20B9)")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headers.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // The view calls this when the header's sort changes. Unlike load() it announces a layout
    // change, not a reset, so the selected product stays selected at its new row.
    void sort(int column, Qt::SortOrder order) override
    {
        // Column -1 means no sort column in Qt; fewer than two rows have nothing to reorder.
        if (column < 0 || column >= ColumnCount || m_rows.size() < 2)
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QVector<int> sorted = sortedRows(m_rows, column, order);
        QVector<Row> rows;
        rows.reserve(m_rows.size());
        // Maps an old row to its new one, the inverse of sorted. If sorted is 2, 0, 1, old row 2
        // is now first, and newRowOf is 1, 2, 0.
        QVector<int> newRowOf(m_rows.size());
        for (int i = 0; i < sorted.size(); ++i) {
            rows.append(std::move(m_rows[sorted.at(i)]));
            newRowOf[sorted.at(i)] = i;
        }
        m_rows = std::move(rows);
        // These indexes still carry the old row numbers, which is what newRowOf is looked up by.
        // They must be replaced before layoutChanged, or the selection would point at whichever
        // product now sits in the old row.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &old : before)
            after << index(newRowOf.at(old.row()), old.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    struct Row
    {
        ProductSalesGroup group;
        QString label;
        int labelRank; // the label's place among the listed ones in text order
    };

    // Meant for the three amount columns: any column other than net or tax yields the gross, so
    // callers sort out the scope, name and quantity columns first.
    static qint64 paiseOf(const Row &row, int column)
    {
        switch (column) {
        case ColNet:
            return row.group.net;
        case ColTax:
            return row.group.tax;
        default:
            return row.group.gross();
        }
    }

    // The rows' places in a stable sort by column, as a list's own: texts
    // with letter case counting, figures by value.
    static QVector<int> sortedRows(const QVector<Row> &rows, int column, Qt::SortOrder order)
    {
        // A strict comparison, as std::stable_sort requires: equal rows are less in neither
        // direction. Amounts are compared as whole paise, so equal sums tie exactly.
        auto less = [&rows, column](int a, int b) {
            const Row &x = rows.at(a);
            const Row &y = rows.at(b);
            switch (column) {
            case ColScope:
                return x.labelRank < y.labelRank;
            case ColName:
                return x.group.name < y.group.name;
            case ColQty:
                return x.group.qty < y.group.qty;
            default:
                return paiseOf(x, column) < paiseOf(y, column);
            }
        };
        // Returns places and leaves the rows alone, so that load() can move them into a new list
        // and sort() can also derive where each one went.
        QVector<int> places(rows.size());
        std::iota(places.begin(), places.end(), 0);
        // Descending swaps the arguments instead of reversing an ascending result, which keeps
        // ties in their earlier order. For A 5, B 5, C 9 it gives C, A, B; a reversal would give
        // C, B, A.
        if (order == Qt::AscendingOrder)
            std::stable_sort(places.begin(), places.end(), less);
        else
            std::stable_sort(places.begin(), places.end(), [&less](int a, int b) { return less(b, a); });
        return places;
    }

    // Has to be declared before m_strong, which is copied from it in the constructor; members are
    // initialised in declaration order.
    QFont m_plain;
    QFont m_strong;
    QVector<Row> m_rows; // in the order shown
};

ProductWiseReport::ProductWiseReport(QWidget *parent)
    : QWidget(parent)
{
    // buildUi creates the widgets that setupTable and the connections use. Connecting last also
    // matters: filling the empty combo box moves its index from -1 to 0, which would otherwise
    // start a read during construction.
    buildUi();
    setupTable();
    // After a failed read there are no rows to pick from, so choosing another scope tries the read
    // again.
    connect(cmbTaxScope, &QComboBox::currentIndexChanged, this, [this] {
        // The filter only hides rows: it picks from the rows last read.
        if (m_summary.ok)
            showGroups();
        else
            fetchProductWiseSalesLog();
    });
    connect(btnLoadReport, &QPushButton::clicked, this, &ProductWiseReport::fetchProductWiseSalesLog);
}

// Nothing is deleted by hand: the model is a child of the page, and the widgets become its
// descendants through the layouts.
ProductWiseReport::~ProductWiseReport() = default;

void ProductWiseReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fetchProductWiseSalesLog();
}

void ProductWiseReport::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the sales again: a hidden page holds no rows.
    m_summary = ProductSalesSummary();
    // The cards keep their last figures until showGroups runs on the next show.
    m_model->clear();
}

// Lays out header, filter, cards and table from top to bottom. Widgets are made without a parent;
// a layout gives them one once it is attached, directly or through an outer layout, to a widget.
void ProductWiseReport::buildUi()
{
    // A name set before this is kept, but the page's background rule matches only the name given
    // here.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ProductWiseReport"));
    setWindowTitle(QStringLiteral("Product Wise Sales Report"));
    resize(1200, 760);
    setStyleSheet(kPageStyle);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(14);
    verticalLayout->setContentsMargins(18, 18, 18, 18);

    QFrame *headerFrame = reportCard(QStringLiteral("headerFrame"), nullptr, 82);
    auto *headerLayout = new QHBoxLayout(headerFrame);
    headerLayout->setContentsMargins(20, 14, 20, 14);
    headerLayout->addWidget(icon("lblReportIcon", QStringLiteral("\u25A4"), 48, 20,
                                 QStringLiteral("background:#eff6ff; color:#2563eb; border-radius:12px;")));
    auto *titleLayout = new QVBoxLayout;
    titleLayout->setSpacing(3);
    titleLayout->addWidget(namedLabel(QStringLiteral("lblTitle"),
                                      QStringLiteral("Product Wise Sales Report"), nullptr));
    titleLayout->addWidget(namedLabel(QStringLiteral("lblSubtitle"), QStringLiteral(
        "Analyse product-wise sales, taxable value and revenue performance"), nullptr));
    headerLayout->addLayout(titleLayout);
    headerLayout->addStretch();
    verticalLayout->addWidget(headerFrame);

    QFrame *filterFrame = reportCard(QStringLiteral("filterFrame"), nullptr, 70);
    auto *filterLayout = new QHBoxLayout(filterFrame);
    filterLayout->setContentsMargins(18, 12, 18, 12);
    filterLayout->addWidget(icon("lblFilterIcon", QStringLiteral("\u2261"), 34, 15,
                                 QStringLiteral("background:#f1f5f9; color:#475569; border-radius:8px;")));
    filterLayout->addWidget(namedLabel(QStringLiteral("lblFilterTitle"), QStringLiteral("Tax Scope"), nullptr));
    cmbTaxScope = new QComboBox;
    cmbTaxScope->setObjectName(QStringLiteral("cmbTaxScope"));
    cmbTaxScope->setMinimumSize(190, 38);
    // The index is passed on as the scope, so the entries must follow TaxScope: 0 all, 1 GST, 2
    // Non-GST.
    cmbTaxScope->addItems({QStringLiteral("All Products"), QStringLiteral("GST Products"),
                           QStringLiteral("Non-GST Products")});
    filterLayout->addWidget(cmbTaxScope);
    filterLayout->addStretch();
    btnLoadReport = new QPushButton(QStringLiteral("\u21BB  Refresh Report"));
    btnLoadReport->setObjectName(QStringLiteral("btnLoadReport"));
    btnLoadReport->setMinimumSize(140, 38);
    filterLayout->addWidget(btnLoadReport);
    verticalLayout->addWidget(filterFrame);

    auto *summaryLayout = new QHBoxLayout;
    summaryLayout->setSpacing(14);
    // The labels come from the caller because the value labels are kept as members and rewritten
    // after each read.
    auto addCard = [summaryLayout](const char *cardName, const char *iconName, const QString &letter,
                                   const QString &iconStyle, QLabel *title, QLabel *value) {
        QFrame *cardFrame = reportCard(cardName, nullptr, 105);
        auto *row = new QHBoxLayout(cardFrame);
        row->setContentsMargins(16, 14, 16, 14);
        row->addWidget(icon(iconName, letter, 48, 17, iconStyle));
        auto *text = new QVBoxLayout;
        text->setSpacing(4);
        text->addWidget(title);
        value->setMinimumHeight(30);
        text->addWidget(value);
        row->addLayout(text);
        summaryLayout->addWidget(cardFrame);
    };
    lblGstRevenue = namedLabel(QStringLiteral("lblGstRevenue"), formatCurrency(0), nullptr);
    lblNonGstRevenue = namedLabel(QStringLiteral("lblNonGstRevenue"), formatCurrency(0), nullptr);
    addCard("gstCard", "lblGstIcon", QStringLiteral("G"),
            QStringLiteral("background:#eff6ff; color:#2563eb; border-radius:10px;"),
            namedLabel(QStringLiteral("lblCardTitle"),
                       QStringLiteral("GST GROSS REVENUE"), nullptr), lblGstRevenue);
    // This title's object name has no rule in kPageStyle, so it brings its own style, with the
    // same size, weight and colour as the GST card's title.
    addCard("nonGstCard", "lblNonGstIcon", QStringLiteral("N"),
            QStringLiteral("background:#f0fdfa; color:#0f766e; border-radius:10px;"),
            namedLabel(QStringLiteral("lblNonGstCardTitle"),
                       QStringLiteral("NON-GST GROSS REVENUE"), nullptr,
                       QStringLiteral("color:#64748b; font-family:'Segoe UI'; font-size:12px; font-weight:600;")),
            lblNonGstRevenue);
    verticalLayout->addLayout(summaryLayout);

    QFrame *tableFrame = reportCard(QStringLiteral("tableFrame"), nullptr);
    auto *tableFrameLayout = new QVBoxLayout(tableFrame);
    tableFrameLayout->setSpacing(10);
    tableFrameLayout->setContentsMargins(14, 14, 14, 14);
    auto *tableHeaderLayout = new QHBoxLayout;
    tableHeaderLayout->addWidget(icon("lblTableIcon", QStringLiteral("\u25A4"), 32, 13,
                                      QStringLiteral("background:#f1f5f9; color:#475569; border-radius:8px;")));
    auto *tableTitleLayout = new QVBoxLayout;
    tableTitleLayout->setSpacing(2);
    tableTitleLayout->addWidget(namedLabel(QStringLiteral("lblTableTitle"),
                                           QStringLiteral("Product Sales Details"), nullptr));
    tableTitleLayout->addWidget(namedLabel(QStringLiteral("lblTableSubtitle"),
                                           QStringLiteral("Product-wise quantity and revenue breakdown"),
                                           nullptr));
    tableHeaderLayout->addLayout(tableTitleLayout);
    tableHeaderLayout->addStretch();
    tableFrameLayout->addLayout(tableHeaderLayout);
    tableProductSales = new QTableView;
    tableProductSales->setObjectName(QStringLiteral("tableProductSales"));
    tableProductSales->setMinimumHeight(260);
    tableFrameLayout->addWidget(tableProductSales);
    // The stretch of 1 gives the table the page's spare height.
    verticalLayout->addWidget(tableFrame, 1);
}

void ProductWiseReport::setupTable()
{
    m_model = new ProductRowsModel(this);
    // The model comes first: the header has no sections until then, and setting the resize mode of
    // a single section needs that section to exist.
    tableProductSales->setModel(m_model);

    QHeaderView *header = tableProductSales->horizontalHeader();
    header->setMinimumSectionSize(80);
    for (int c = 0; c < ColumnCount; ++c)
        header->setSectionResizeMode(c, c == ColName ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // Years of sales lines: fitted columns are measured on the rows near the view.
    header->setResizeContentsPrecision(kSizedListRows);
    tableProductSales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableProductSales->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableProductSales->setSelectionMode(QAbstractItemView::SingleSelection);
    tableProductSales->setAlternatingRowColors(false);
    tableProductSales->verticalHeader()->setVisible(false);
    // Until the user picks a column: the first column, highest first.
    header->setSortIndicator(ColScope, Qt::DescendingOrder);
    // Enabling sorting sorts at once by the current indicator, so the indicator is set before it.
    // The model is still empty here and returns straight away.
    tableProductSales->setSortingEnabled(true);
    tableProductSales->setShowGrid(false);
    tableProductSales->setFocusPolicy(Qt::NoFocus);
    tableProductSales->setStyleSheet(kTableStyle);
}

// The summary is replaced whole, even by a failed one. The chosen scope and the header's sort are
// not touched, so a refresh keeps both.
void ProductWiseReport::fetchProductWiseSalesLog()
{
    m_summary = readProductSales();
    showGroups();
}

void ProductWiseReport::showGroups()
{
    // A failed read empties the table and zeroes the cards, so figures from an earlier read are
    // not taken for current ones.
    if (!m_summary.ok) {
        m_model->clear();
        lblGstRevenue->setText(formatCurrency(0));
        lblNonGstRevenue->setText(formatCurrency(0));
        return;
    }
    // The rows go in once in the header's order, as switching sorting off
    // and on around the fill would; the columns are then measured once.
    const QHeaderView *header = tableProductSales->horizontalHeader();
    // With the starting sort, scope descending, Non-GST rows come first, then for example GST (5%)
    // before GST (12%), as the labels compare as text. Within a label the summary's order stands.
    m_model->load(m_summary.groups, cmbTaxScope->currentIndex(), header->sortIndicatorSection(),
                  header->sortIndicatorOrder());
    // The cards show the totals of the whole summary; the scope narrows the table alone.
    lblGstRevenue->setText(formatCurrency(rupeesOf(m_summary.gstTotal)));
    lblNonGstRevenue->setText(formatCurrency(rupeesOf(m_summary.nonGstTotal)));
    if (m_model->rowCount() > 0)
        tableProductSales->selectRow(0);
}
