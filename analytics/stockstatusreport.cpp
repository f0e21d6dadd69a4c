#include "stockstatusreport.h"

#include "analytics/stockstatement.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "core/databasesortedmodel.h"
#include "core/pagewidgets.h"
#include "core/reporttablemodel.h"
#include "core/sortedrowsmodel.h"
#include "analytics/reportwidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

const QString kPageStyle = QStringLiteral(
    "QWidget#StockStatusReport { background:#f6f8fc; }"
    "QFrame#headerCard, QFrame#filterCard, QFrame#summaryCard, QFrame#tableCard { background:#ffffff; "
    "border:1px solid #e5e7eb; border-radius:12px; }"
    "QLabel#lblTitle { font-size:24px; font-weight:700; color:#111827; }"
    "QLabel#lblSubtitle { font-size:13px; color:#64748b; }"
    "QLabel#lblTotalUniqueProducts, QLabel#lblTotalStockValuation { font-size:25px; font-weight:700; color:#111827; }"
    "QLabel#lblTotalCaption, QLabel#lblValuationCaption { font-size:12px; font-weight:600; color:#64748b; }"
    "QLabel#lblCurrentFilter { font-size:12px; color:#64748b; }"
    "QLabel#lblFilterTitle { font-size:13px; font-weight:600; color:#334155; }"
    "QComboBox#cmbStockFilter { background:#ffffff; border:1px solid #cbd5e1; border-radius:9px; min-height:40px; "
    "padding:0 12px; color:#334155; font-size:13px; }"
    "QComboBox#cmbStockFilter:focus { border-color:#2563eb; }"
    "QComboBox#cmbStockFilter QAbstractItemView { selection-background-color:#eff6ff; selection-color:#1e3a8a; }"
    "QPushButton#btnRefresh { background:#2563eb; color:#ffffff; border:none; border-radius:9px; min-height:40px; "
    "padding:0 20px; font-weight:600; }"
    "QPushButton#btnRefresh:hover { background:#1d4ed8; }"
    "QLabel#lblProductsIcon { border-radius:21px; color:#2563eb; background:#eff6ff; font-size:18px; }"
    "QLabel#lblValueIcon { border-radius:21px; color:#059669; background:#ecfdf5; font-size:18px; }");

const QString kTableStyle = QStringLiteral(
    "QTableView { background:#ffffff; border:1px solid #e2e8f0; border-radius:10px; gridline-color:#eef2f7; "
    "selection-background-color:#eaf2ff; selection-color:#172033; outline:0; font-size:13px; }"
    "QTableView::item { padding:8px; border-bottom:1px solid #f1f5f9; }"
    "QTableView::item:selected { background:#eaf2ff; color:#172033; }"
    "QHeaderView::section { background:#f8fafc; color:#475569; border:none; border-bottom:1px solid #e2e8f0; "
    "padding:11px 8px; font-weight:600; font-size:12px; }");

enum StockColumn { ColId, ColName, ColBrand, ColCategory, ColStock, ColUnit, ColRate, ColValue, ColumnCount };

} // namespace

// The statement's rows as they were read: a cell's text, colour and the value
// it sorts by are made when the view asks, so a list of every product costs
// one row each and no cell objects.
class StockStatusModel : public DatabaseSortedModel<SortedRowsModel>
{
public:
    explicit StockStatusModel(QObject *parent)
        : DatabaseSortedModel<SortedRowsModel>({QStringLiteral("ID"), QStringLiteral("Product Name"), QStringLiteral("Brand"),
                           QStringLiteral("Category"), QStringLiteral("Available Stock"), QStringLiteral("Unit"),
                           QStringLiteral("Buy Rate"), QStringLiteral("Valuation")},
                          parent)
    {
    }

    static constexpr int kPageRows = 256;

    // more: the rows are the first of the filter's in the id order asked
    // for, the rest read as the view scrolls to them.
    void setRows(QVector<StockStatusRow> rows, QStringList texts, const QFont &bold, bool more = false,
                 int filter = AllProducts, StockOrder order = ByIdDescending)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_texts = std::move(texts);
        m_bold = bold;
        m_more = more && !m_rows.isEmpty();
        m_filter = filter;
        m_read = {StockKey::Id, order == ByIdAscending, order == ByIdAscending};
        // Read by name, the rows are shown in the last sort made in memory.
        m_shownAsRead = order != ByName;
        m_namesApart = false;
        rowsReplaced(int(m_rows.size()));
        endResetModel();
    }

    // The first rows of the filter's by name as the list sorts names (a
    // whole statement read by name and sorted in memory), their names apart,
    // with the row after them when more; the rest are read as the view
    // scrolls, on while the names read stay apart.
    void setRowsByName(QVector<StockStatusRow> rows, QStringList texts, const QFont &bold, bool more, int filter,
                       Qt::SortOrder order)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_texts = std::move(texts);
        m_bold = bold;
        m_more = more && !m_rows.isEmpty();
        if (m_more)
            m_rows.removeLast();
        m_filter = filter;
        m_read = {StockKey::Name, order == Qt::AscendingOrder, true};
        // Further sorts by name, stock or rate are made in memory, as from
        // the whole statement: rows alike stand as it would read them.
        m_shownAsRead = false;
        m_namesApart = m_more;
        rowsInOrder(int(m_rows.size()), ColName, order);
        endResetModel();
    }

    void clear() { setRows({}, {}, m_bold); }

    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && m_more; }

    void fetchMore(const QModelIndex &parent) override
    {
        if (canFetchMore(parent))
            readMore(kPageRows);
    }

    // A sort by id, and one by name, stock or rate from rows shown in an id
    // order or already by that column, is read again from the database in
    // the order a stable sort of the rows shown gives (keys alike in that id
    // order). Any other sort is made in memory over every row: the rest are
    // read first, so rows it leaves equal keep the order of the whole list.
    void sort(int column, Qt::SortOrder order) override
    {
        // Read by name in this order: a stable sort leaves them as they are.
        if (m_namesApart && column == lastSortColumn() && order == lastSortOrder())
            return;
        StockRowOrder byKey;
        if (!m_rows.isEmpty() && databaseOrder(column, order, &byKey) && sortFromDatabase(column, order, byKey))
            return;
        if (m_more)
            readMore(-1);
        SortedRowsModel::sort(column, order);
        m_shownAsRead = false;
    }

protected:
    QVariant cell(int storedRow, int column, int role) const override
    {
        const StockStatusRow &row = m_rows.at(storedRow);
        switch (role) {
        case Qt::DisplayRole:
            return text(row, column);
        case ReportTableModel::SortRole:
            if (column == ColId)
                return row.id;
            return isFigure(column) ? QVariant(figureOf(row, column)) : QVariant();
        case Qt::TextAlignmentRole:
            switch (column) {
            case ColId:
            case ColUnit:
            case ColStock:
                return int(Qt::AlignCenter);
            case ColRate:
            case ColValue:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        case Qt::ForegroundRole:
            if (column == ColStock)
                return row.stock <= 0 ? kOut : row.stock < kLowStockThreshold ? kLow : kAvailable;
            if (column == ColValue)
                return kValue;
            return QVariant();
        case Qt::FontRole:
            return column == ColStock || column == ColValue ? QVariant(m_bold) : QVariant();
        default:
            return QVariant();
        }
    }

    // Figures by value, words by their shown text.
    bool lessThan(int a, int b, int column) const override
    {
        const StockStatusRow &left = m_rows.at(a);
        const StockStatusRow &right = m_rows.at(b);
        if (isFigure(column))
            return figureOf(left, column) < figureOf(right, column);
        return textLess(text(left, column), text(right, column));
    }

private:
    static bool isFigure(int column)
    {
        return column == ColId || column == ColStock || column == ColRate || column == ColValue;
    }

    static double figureOf(const StockStatusRow &row, int column)
    {
        switch (column) {
        case ColId:
            return row.id;
        case ColStock:
            return row.stock;
        case ColRate:
            return row.buyRate;
        default:
            return row.value;
        }
    }

    QString text(const StockStatusRow &row, int column) const
    {
        switch (column) {
        case ColId:
            return QString::number(row.id);
        case ColName:
            return row.name;
        case ColBrand:
            return m_texts.at(row.brand);
        case ColCategory:
            return m_texts.at(row.category);
        case ColStock:
            return row.stock <= 0 ? QStringLiteral("OUT OF STOCK (0)") : quantityText(row.stock);
        case ColUnit:
            return m_texts.at(row.unit);
        case ColRate:
            return formatCurrency(row.buyRate);
        case ColValue:
            return formatCurrency(row.value);
        default:
            return QString();
        }
    }

    static inline const QColor kOut{0xdc, 0x26, 0x26};
    static inline const QColor kLow{0xd9, 0x77, 0x06};
    static inline const QColor kAvailable{0x05, 0x96, 0x69};
    static inline const QColor kValue{0x1e, 0x40, 0xaf};

    // The order of the database that a stable sort by column gives from the
    // rows as shown, if there is one and the database keeps to the list's
    // comparison of the column.
    bool databaseOrder(int column, Qt::SortOrder order, StockRowOrder *byKey) const
    {
        const bool ascending = order == Qt::AscendingOrder;
        StockKey key;
        switch (column) {
        case ColId:
            *byKey = {StockKey::Id, ascending, ascending};
            return true; // ids are unique: no rows alike to keep in order
        case ColName:
            key = StockKey::Name;
            break;
        case ColStock:
            key = StockKey::Stock;
            break;
        case ColRate:
            key = StockKey::BuyRate;
            break;
        default:
            return false;
        }
        if (!m_shownAsRead || (m_read.key != StockKey::Id && m_read.key != key))
            return false;
        *byKey = {key, ascending, m_read.idAscending};
        return stockKeyOrderable(key);
    }

    // The first rows of the order, as many as are shown and on until the
    // rows the view holds (selection, current cell) are among them; the
    // view's rows stay on their products.
    bool sortFromDatabase(int column, Qt::SortOrder order, const StockRowOrder &byKey)
    {
        QStringList texts = m_texts; // grows only: the places of the rows held stay
        Resort<StockStatusRow, int> resort;
        resort.pageRows = kPageRows;
        resort.shownKey = [this](int row) { return m_rows.at(storedRow(row)).id; };
        resort.keyOf = [](const StockStatusRow &row) { return row.id; };
        resort.readOn = [this, &byKey, &texts](QVector<StockStatusRow> *rows, int count, bool *ended) {
            const qsizetype before = rows->size();
            const StockStatusRow last = rows->isEmpty() ? StockStatusRow() : rows->constLast();
            if (!readStockRows(m_filter, byKey, rows->isEmpty() ? nullptr : &last, count, rows, &texts))
                return false;
            *ended = rows->size() - before < count;
            return true;
        };
        resort.append = [this, &texts](QVector<StockStatusRow> tail) {
            m_texts = texts;
            const int added = int(tail.size());
            m_rows += tail;
            rowsAppended(added);
        };
        resort.take = [this, &byKey, &texts, column, order](QVector<StockStatusRow> rows, bool ended) {
            m_texts = std::move(texts);
            m_rows = std::move(rows);
            rowsInOrder(int(m_rows.size()), column, order);
            readShown(byKey, !ended);
        };
        return showResorted(resort);
    }

    void readShown(const StockRowOrder &order, bool more)
    {
        m_read = order;
        m_shownAsRead = true;
        m_namesApart = false;
        m_more = more && !m_rows.isEmpty();
    }

    void readMore(int limit)
    {
        QVector<StockStatusRow> rows;
        const StockStatusRow last = m_rows.constLast();
        // Read by name: one row more, to see that the last shown has a name of its own.
        const int wanted = m_namesApart && limit >= 0 ? limit + 1 : limit;
        if (!readStockRows(m_filter, m_read, &last, wanted, &rows, &m_texts)) {
            m_more = false;
            m_namesApart = false;
            return;
        }
        if (m_namesApart && !stockNamesApart(&last, rows)) {
            readRestAsWhole();
            return;
        }
        if (m_namesApart) {
            m_more = limit >= 0 && rows.size() > limit;
            if (m_more)
                rows.removeLast();
            m_namesApart = m_more;
        } else {
            m_more = limit >= 0 && rows.size() == limit;
        }
        if (rows.isEmpty())
            return;
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
        m_rows += rows;
        rowsAppended(int(rows.size()));
        endInsertRows();
    }

    // Names alike ahead: the rest as the whole statement read by name and
    // sorted in memory lists them, after the rows shown (which, their names
    // apart, are its first rows). Read once more should a product have come
    // or gone in between.
    void readRestAsWhole()
    {
        m_more = false;
        m_namesApart = false;
        StockStatement whole = readStockStatement(m_filter, ByName);
        if (whole.state != StockStatement::Loaded)
            return;
        const bool ascending = m_read.ascending;
        QVector<int> sorted(whole.rows.size());
        std::iota(sorted.begin(), sorted.end(), 0);
        std::stable_sort(sorted.begin(), sorted.end(), [&whole, ascending](int a, int b) {
            const QString &x = whole.rows.at(a).name;
            const QString &y = whole.rows.at(b).name;
            return ascending ? textLess(x, y) : textLess(y, x);
        });
        const int shown = int(m_rows.size());
        bool same = sorted.size() >= shown;
        for (int r = 0; same && r < shown; ++r)
            same = whole.rows.at(sorted.at(r)).id == m_rows.at(r).id;
        QVector<StockStatusRow> rows;
        rows.reserve(sorted.size());
        for (int i : std::as_const(sorted))
            rows << whole.rows.at(i);
        if (!same) {
            const Qt::SortOrder order = lastSortOrder();
            beginResetModel();
            m_rows = std::move(rows);
            m_texts = std::move(whole.texts);
            rowsInOrder(int(m_rows.size()), ColName, order);
            endResetModel();
            return;
        }
        if (rows.size() == shown)
            return;
        // Their brands, categories and units as places in the list's texts.
        QHash<QString, int> places;
        for (int i = 0; i < m_texts.size(); ++i)
            places.insert(m_texts.at(i), i);
        const auto place = [this, &places, &whole](int wholePlace) {
            const QString &text = whole.texts.at(wholePlace);
            const auto found = places.constFind(text);
            if (found != places.cend())
                return found.value();
            m_texts.append(text);
            return *places.insert(text, int(m_texts.size()) - 1);
        };
        rows.remove(0, shown);
        for (StockStatusRow &row : rows) {
            row.brand = place(row.brand);
            row.category = place(row.category);
            row.unit = place(row.unit);
        }
        beginInsertRows(QModelIndex(), shown, shown + int(rows.size()) - 1);
        m_rows += rows;
        rowsAppended(int(rows.size()));
        endInsertRows();
    }

    QVector<StockStatusRow> m_rows;
    QStringList m_texts;
    QFont m_bold;
    bool m_more = false;
    // Read by name with the names read apart; see readMore.
    bool m_namesApart = false;
    int m_filter = AllProducts;
    // The order the rows were read in, paged on in it while there are more.
    StockRowOrder m_read;
    // Whether they are shown in that order, not sorted since in memory.
    bool m_shownAsRead = true;
};

StockStatusReport::StockStatusReport(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
    setupTable();
    connect(cmbStockFilter, &QComboBox::currentIndexChanged, this, &StockStatusReport::loadStockStatusStatement);
    connect(btnRefresh, &QPushButton::clicked, this, &StockStatusReport::loadStockStatusStatement);
    // The first read waits for the first show: the page is built at start-up.
}

StockStatusReport::~StockStatusReport() = default;

void StockStatusReport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadStockStatusStatement();
}

void StockStatusReport::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Every show reads the statement again: a hidden page holds no rows.
    m_model->clear();
}

void StockStatusReport::buildUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("StockStatusReport"));
    setWindowTitle(QStringLiteral("Stock Status Report"));
    resize(1200, 760);
    setStyleSheet(kPageStyle);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(14);
    mainLayout->setContentsMargins(20, 20, 20, 20);

    QFrame *headerCard = reportCard(QStringLiteral("headerCard"), nullptr, 86);
    auto *headerLayout = new QHBoxLayout(headerCard);
    headerLayout->setContentsMargins(20, 16, 20, 16);
    auto *titleLayout = new QVBoxLayout;
    titleLayout->setSpacing(2);
    titleLayout->addWidget(namedLabel(QStringLiteral("lblTitle"),
                                      QStringLiteral("Stock Status Report"), nullptr));
    titleLayout->addWidget(namedLabel(QStringLiteral("lblSubtitle"), QStringLiteral(
        "Monitor available stock, purchase cost and current inventory valuation"), nullptr));
    headerLayout->addLayout(titleLayout);
    headerLayout->addStretch();
    mainLayout->addWidget(headerCard);

    QFrame *filterCard = reportCard(QStringLiteral("filterCard"), nullptr, 70);
    auto *filterLayout = new QHBoxLayout(filterCard);
    filterLayout->setContentsMargins(16, 12, 16, 12);
    filterLayout->addWidget(namedLabel(QStringLiteral("lblFilterTitle"),
                                       QStringLiteral("Stock Filter"), nullptr));
    cmbStockFilter = new QComboBox;
    cmbStockFilter->setObjectName(QStringLiteral("cmbStockFilter"));
    cmbStockFilter->setMinimumSize(190, 40);
    cmbStockFilter->addItems({QStringLiteral("All Products"), QStringLiteral("In Stock"),
                              QStringLiteral("Out of Stock"), QStringLiteral("Low Stock")});
    filterLayout->addWidget(cmbStockFilter);
    lblCurrentFilter = namedLabel(QStringLiteral("lblCurrentFilter"), stockFilterCaption(AllProducts), nullptr);
    filterLayout->addWidget(lblCurrentFilter);
    filterLayout->addStretch();
    btnRefresh = new QPushButton(QStringLiteral("Refresh"));
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setMinimumSize(115, 40);
    filterLayout->addWidget(btnRefresh);
    mainLayout->addWidget(filterCard);

    QFrame *summaryCard = reportCard(QStringLiteral("summaryCard"), nullptr, 118);
    auto *summaryLayout = new QHBoxLayout(summaryCard);
    summaryLayout->setContentsMargins(16, 16, 16, 16);
    auto addFigure = [summaryLayout](const char *iconName, const QString &icon, QLabel *value,
                                     const char *captionName, const QString &caption) {
        auto *row = new QHBoxLayout;
        QLabel *iconLabel = namedLabel(iconName, icon, nullptr);
        iconLabel->setFixedSize(42, 42);
        iconLabel->setAlignment(Qt::AlignCenter);
        row->addWidget(iconLabel);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(value);
        text->addWidget(namedLabel(captionName, caption, nullptr));
        row->addLayout(text);
        summaryLayout->addLayout(row);
    };
    lblTotalUniqueProducts = namedLabel(QStringLiteral("lblTotalUniqueProducts"),
                                        QStringLiteral("0 Items"), nullptr);
    lblTotalStockValuation = namedLabel(QStringLiteral("lblTotalStockValuation"), formatCurrency(0), nullptr);
    addFigure("lblProductsIcon", QStringLiteral("#"), lblTotalUniqueProducts, "lblTotalCaption",
              QStringLiteral("Products in Report"));
    summaryLayout->addStretch();
    addFigure("lblValueIcon", QStringLiteral("\u20B9"), lblTotalStockValuation, "lblValuationCaption",
              QStringLiteral("Total Stock Valuation"));
    mainLayout->addWidget(summaryCard);

    QFrame *tableCard = reportCard(QStringLiteral("tableCard"), nullptr);
    auto *tableCardLayout = new QVBoxLayout(tableCard);
    tableCardLayout->setSpacing(10);
    tableCardLayout->setContentsMargins(16, 14, 16, 16);
    auto *tableTitleLayout = new QVBoxLayout;
    tableTitleLayout->setSpacing(2);
    QLabel *tableTitle = namedLabel(QStringLiteral("lblTableTitle"),
                                    QStringLiteral("Inventory Stock Statement"), nullptr);
    tableTitle->setStyleSheet(QStringLiteral("color:#111827; font-size:17px; font-weight:700;"));
    QLabel *tableSubtitle = namedLabel(QStringLiteral("lblTableSubtitle"), QStringLiteral(
        "Stock valuation is calculated using available quantity \u00D7 purchase rate"), nullptr);
    tableSubtitle->setStyleSheet(QStringLiteral("color:#64748b; font-size:12px;"));
    tableTitleLayout->addWidget(tableTitle);
    tableTitleLayout->addWidget(tableSubtitle);
    tableCardLayout->addLayout(tableTitleLayout);
    tableStock = new QTableView;
    tableStock->setObjectName(QStringLiteral("tableStock"));
    tableStock->setMinimumHeight(260);
    tableCardLayout->addWidget(tableStock);
    mainLayout->addWidget(tableCard, 1);
}

void StockStatusReport::setupTable()
{
    m_model = new StockStatusModel(this);
    tableStock->setModel(m_model);

    tableStock->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableStock->setSelectionMode(QAbstractItemView::SingleSelection);
    tableStock->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableStock->setFocusPolicy(Qt::StrongFocus);
    tableStock->setAlternatingRowColors(false);
    // Until the user picks a column: the first column, highest first.
    tableStock->horizontalHeader()->setSortIndicator(ColId, Qt::DescendingOrder);
    tableStock->setSortingEnabled(true);
    tableStock->verticalHeader()->setVisible(false);
    tableStock->verticalHeader()->setDefaultSectionSize(44);
    QHeaderView *header = tableStock->horizontalHeader();
    header->setStretchLastSection(false);
    for (int c = 0; c < ColumnCount; ++c)
        header->setSectionResizeMode(c, c == ColName ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // Thousands of products: fitted columns are measured on the rows near the view.
    header->setResizeContentsPrecision(kSizedListRows);
    tableStock->setStyleSheet(kTableStyle);
}

void StockStatusReport::loadStockStatusStatement()
{
    const int filter = cmbStockFilter->currentIndex();
    // Listed by id (as until the user picks a column), the rows are read in
    // that order, without the sort by name; ids are unique, so the list's
    // order is the same. Under any other column, rows it leaves equal keep
    // the order by name.
    const QHeaderView *header = tableStock->horizontalHeader();
    StockOrder order = ByName;
    if (header->sortIndicatorSection() == ColId)
        order = header->sortIndicatorOrder() == Qt::DescendingOrder ? ByIdDescending : ByIdAscending;
    // In an id order the first page of rows is read, the count and total
    // from the whole statement's figures; the rest as the list scrolls.
    // Sorted by name, so are the first rows by name while their names are
    // apart (names alike stand as the whole statement's sort left them).
    StockStatement statement;
    bool byName = false;
    if (order == ByName && header->sortIndicatorSection() == ColName) {
        statement = readStockStatementByName(filter, header->sortIndicatorOrder() == Qt::AscendingOrder,
                                             StockStatusModel::kPageRows);
        byName = statement.state == StockStatement::Loaded && stockNamesApart(nullptr, statement.rows);
        if (statement.state == StockStatement::Unavailable)
            return; // the page keeps what it showed
    }
    if (!byName)
        statement = order == ByName ? readStockStatement(filter, order)
                                    : readStockStatementStart(filter, order, StockStatusModel::kPageRows);
    if (statement.state == StockStatement::Unavailable)
        return; // the page keeps what it showed

    const QSignalBlocker blocker(tableStock);
    tableStock->setSortingEnabled(false);
    m_model->clear();
    if (statement.state == StockStatement::Failed) {
        tableStock->setSortingEnabled(true);
        lblTotalUniqueProducts->setText(QStringLiteral("0 Items"));
        lblTotalStockValuation->setText(formatCurrency(0));
        return;
    }

    // The bold of the list's own font, as dressed by its sheet when shown.
    QFont bold = tableStock->font();
    bold.setWeight(QFont::Bold);
    const int count = statement.count;
    if (byName)
        m_model->setRowsByName(std::move(statement.rows), std::move(statement.texts), bold, statement.more, filter,
                               header->sortIndicatorOrder());
    else
        m_model->setRows(std::move(statement.rows), std::move(statement.texts), bold, statement.more, filter, order);
    tableStock->setSortingEnabled(true);
    lblTotalUniqueProducts->setText(QStringLiteral("%1 Items").arg(count));
    lblTotalStockValuation->setText(formatCurrency(statement.total));
    lblCurrentFilter->setText(stockFilterCaption(filter));
}
