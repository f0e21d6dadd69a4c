#include "productwisereport.h"

#include "analytics/productsales.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "core/databasesortedmodel.h"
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

namespace {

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

enum ProductColumn { ColScope, ColName, ColQty, ColNet, ColTax, ColGross, ColumnCount };

QLabel *icon(const char *name, const QString &text, int size, int points, const QString &style)
{
    QLabel *label = namedLabel(name, text, nullptr, style);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(QStringLiteral("Segoe UI"), points, QFont::Bold));
    return label;
}

const QColor kGstColour(0x03, 0x69, 0xa1);    // #0369a1
const QColor kNonGstColour(0x0f, 0x76, 0x6e); // #0f766e

} // namespace

// The listed rows: the file's kept rows read a page at a time as the view
// scrolls to them and sorted by the database, or (a file keeping none) the
// summary's rows held whole and sorted here. Either way a header sort is
// stable from the order shown: the new column decides, the columns sorted
// before it since the last read break its ties, then the summary's order.
class ProductRowsModel : public DatabaseSortedModel<QAbstractTableModel>
{
public:
    static constexpr int kPageRows = 256;

    explicit ProductRowsModel(QObject *parent)
        : DatabaseSortedModel<QAbstractTableModel>(parent)
        , m_plain(QStringLiteral("Segoe UI"), 9)
        , m_strong(m_plain)
    {
        m_strong.setWeight(QFont::DemiBold);
    }

    // The first page of kept rows in scope, sorted by column alone.
    bool loadKept(int scope, int column, Qt::SortOrder order)
    {
        const QList<ProductSalesSortKey> keys = {keyOf(column, order)};
        QVector<Row> rows;
        bool ended = false;
        if (!readKept(keys, scope, 0, kPageRows, &rows, &ended))
            return false;
        beginResetModel();
        m_kept = true;
        m_scope = scope;
        m_keys = keys;
        m_rows = std::move(rows);
        m_ended = ended;
        endResetModel();
        return true;
    }

    // Every row of the summary in scope, sorted by column alone.
    void loadWhole(const QVector<ProductSalesGroup> &groups, int scope, int column, Qt::SortOrder order)
    {
        QVector<Row> rows;
        rows.reserve(groups.size());
        QHash<double, QString> gstLabels; // the few rates of a book, each written once
        const QString nonGst = QStringLiteral("Non-GST");
        for (const ProductSalesGroup &g : groups) {
            if (!groupInScope(g, scope))
                continue;
            Row row{g, nonGst};
            if (g.gst) {
                auto found = gstLabels.constFind(g.rate);
                if (found == gstLabels.constEnd())
                    found = gstLabels.insert(g.rate, g.label());
                row.label = *found;
            }
            rows.append(row);
        }
        const ProductSalesSortKey key = keyOf(column, order);
        sortRows(&rows, key);
        beginResetModel();
        m_kept = false;
        m_scope = scope;
        m_keys = {key};
        m_rows = std::move(rows);
        m_ended = true;
        endResetModel();
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        m_rows.squeeze();
        m_kept = false;
        m_ended = true;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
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
                return formatCurrency(figure(row, column));
            }
        case ReportTableModel::SortRole:
            return column >= ColQty ? QVariant(figure(row, column)) : QVariant();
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
            default:
                return row.group.gst ? kGstColour : kNonGstColour;
            }
        case Qt::FontRole:
            if (column == ColName)
                return m_plain;
            if (column == ColScope || column == ColGross)
                return m_strong;
            return QVariant();
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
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

    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_kept && !m_ended;
    }

    void fetchMore(const QModelIndex &parent) override
    {
        if (!canFetchMore(parent))
            return;
        QVector<Row> rows;
        bool ended = false;
        if (!readKept(m_keys, m_scope, int(m_rows.size()), kPageRows, &rows, &ended)) {
            m_ended = true;
            return;
        }
        m_ended = ended;
        if (rows.isEmpty())
            return;
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
        m_rows += rows;
        endInsertRows();
    }

    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= ColumnCount)
            return;
        const ProductSalesSortKey key = keyOf(column, order);
        QList<ProductSalesSortKey> keys = m_keys;
        keys.erase(std::remove_if(keys.begin(), keys.end(),
                                  [&key](const ProductSalesSortKey &k) { return k.field == key.field; }),
                   keys.end());
        keys.prepend(key);
        if (m_rows.isEmpty()) {
            m_keys = keys;
            return;
        }
        // Kept rows are read again in the new order, as many as were shown
        // and on until the rows held by the view are among them; rows held
        // whole are sorted here.
        Resort<Row, QString> resort;
        resort.pageRows = kPageRows;
        resort.shownKey = [this](int row) { return identity(m_rows.at(row)); };
        resort.keyOf = &ProductRowsModel::identity;
        if (m_kept) {
            resort.readOn = [this, &keys](QVector<Row> *rows, int count, bool *ended) {
                return readKept(keys, m_scope, int(rows->size()), count, rows, ended);
            };
        } else {
            resort.readOn = [this, &key](QVector<Row> *rows, int, bool *ended) {
                *rows = m_rows;
                sortRows(rows, key);
                *ended = m_ended;
                return true;
            };
        }
        resort.append = [this](QVector<Row> tail) { m_rows += tail; };
        resort.take = [this, &keys](QVector<Row> rows, bool ended) {
            m_keys = keys;
            m_rows = std::move(rows);
            m_ended = ended;
        };
        showResorted(resort);
    }

private:
    struct Row
    {
        ProductSalesGroup group;
        QString label;
    };

    // One row per name and label.
    static QString identity(const Row &row) { return row.label + QChar(0) + row.group.name; }

    static double figure(const Row &row, int column)
    {
        switch (column) {
        case ColQty:
            return row.group.qty;
        case ColNet:
            return row.group.net;
        case ColTax:
            return row.group.tax;
        default:
            return row.group.gross;
        }
    }

    static ProductSalesSortKey keyOf(int column, Qt::SortOrder order)
    {
        static const ProductSalesField fields[] = {ProductSalesField::Scope, ProductSalesField::Name,
                                                   ProductSalesField::Qty,   ProductSalesField::Net,
                                                   ProductSalesField::Tax,   ProductSalesField::Gross};
        return {fields[std::clamp(column, 0, int(ColumnCount) - 1)], order == Qt::AscendingOrder};
    }

    // A stable sort as a list's own: texts with letter case counting,
    // figures by value.
    static void sortRows(QVector<Row> *rows, const ProductSalesSortKey &key)
    {
        const int column = int(key.field);
        auto less = [column](const Row &a, const Row &b) {
            if (column == ColScope)
                return a.label < b.label;
            if (column == ColName)
                return a.group.name < b.group.name;
            return figure(a, column) < figure(b, column);
        };
        if (key.ascending)
            std::stable_sort(rows->begin(), rows->end(), less);
        else
            std::stable_sort(rows->begin(), rows->end(), [&less](const Row &a, const Row &b) { return less(b, a); });
    }

    static bool readKept(const QList<ProductSalesSortKey> &keys, int scope, int offset, int count, QVector<Row> *rows,
                         bool *ended)
    {
        QVector<ProductSalesGroup> groups;
        if (!readKeptProductRows(keys, scope, offset, count, &groups))
            return false;
        *ended = groups.size() < count;
        const QString nonGst = QStringLiteral("Non-GST");
        QString lastLabel;
        double lastRate = 0;
        for (const ProductSalesGroup &g : std::as_const(groups)) {
            if (g.gst && (lastLabel.isEmpty() || g.rate != lastRate)) {
                lastLabel = g.label();
                lastRate = g.rate;
            }
            rows->append({g, g.gst ? lastLabel : nonGst});
        }
        return true;
    }

    QFont m_plain;
    QFont m_strong;
    QVector<Row> m_rows; // in the order shown
    bool m_kept = false;
    bool m_ended = true;
    int m_scope = AllScopes;
    // The columns sorted since the last read, the last one first.
    QList<ProductSalesSortKey> m_keys;
};

namespace {

} // namespace

ProductWiseReport::ProductWiseReport(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
    setupTable();
    connect(cmbTaxScope, &QComboBox::currentIndexChanged, this, [this] {
        // The filter only hides rows: it picks from the rows last read.
        if (m_summary.ok)
            showGroups();
        else
            fetchProductWiseSalesLog();
    });
    connect(btnLoadReport, &QPushButton::clicked, this, &ProductWiseReport::fetchProductWiseSalesLog);
}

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
    m_kept = false;
    m_model->clear();
}

void ProductWiseReport::buildUi()
{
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
    verticalLayout->addWidget(tableFrame, 1);
}

void ProductWiseReport::setupTable()
{
    m_model = new ProductRowsModel(this);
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
    tableProductSales->setSortingEnabled(true);
    tableProductSales->setShowGrid(false);
    tableProductSales->setFocusPolicy(Qt::NoFocus);
    tableProductSales->setStyleSheet(kTableStyle);
}

void ProductWiseReport::fetchProductWiseSalesLog()
{
    m_summary = ProductSalesSummary();
    m_kept = refreshKeptProductRows();
    if (m_kept) {
        m_summary.ok = readKeptProductCards(&m_summary.gstTotal, &m_summary.nonGstTotal);
        m_kept = m_summary.ok;
    }
    if (!m_kept)
        m_summary = readProductSales();
    showGroups();
}

void ProductWiseReport::showGroups()
{
    const int scope = cmbTaxScope->currentIndex();
    const QHeaderView *header = tableProductSales->horizontalHeader();
    if (m_summary.ok && m_kept
        && !m_model->loadKept(scope, header->sortIndicatorSection(), header->sortIndicatorOrder())) {
        m_summary = readProductSales();
        m_kept = false;
    }
    if (!m_summary.ok) {
        m_model->clear();
        lblGstRevenue->setText(formatCurrency(0));
        lblNonGstRevenue->setText(formatCurrency(0));
        return;
    }
    // The rows go in once in the header's order, as switching sorting off
    // and on around the fill would; the columns are then measured once.
    if (!m_kept)
        m_model->loadWhole(m_summary.groups, scope, header->sortIndicatorSection(), header->sortIndicatorOrder());
    lblGstRevenue->setText(formatCurrency(m_summary.gstTotal));
    lblNonGstRevenue->setText(formatCurrency(m_summary.nonGstTotal));
    if (m_model->rowCount() > 0)
        tableProductSales->selectRow(0);
}
