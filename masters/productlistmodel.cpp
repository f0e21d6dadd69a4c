/*
 * Feeds a product table view with rows read from the database in pages and sorted there, not in
 * memory. load() stores a query and replaces the rows, fetchMore() adds the next page at the
 * offset of the rows held, and sort() reads the rows again under new keys. All three read through
 * readRows(), which orders the stored query by a key list. The offsets fit together because m_keys
 * changes along with m_rows once rows are loaded. m_loaded and m_ended decide whether the view may
 * ask for more.
 */
#include "productlistmodel.h"

#include "books/pageindexes.h"
#include "books/money.h"
#include "books/quantitytext.h"
#include "core/schema.h"
#include "masters/productlist.h"

#include <QBrush>
#include <QDebug>
#include <QFont>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Tells sortExpression() which fields to order by value. As text, "10" would sort before "9". HSN
// falls under the default and sorts as text, although its codes may look like numbers.
bool isNumberField(ProductField field)
{
    switch (field) {
    case ProductField::Id:
    case ProductField::GstRate:
    case ProductField::Buy:
    case ProductField::Sell:
    case ProductField::Stock:
        return true;
    default:
        return false;
    }
}

// The stored column of a field; both product tables name them alike.
QString storedColumn(ProductField field)
{
    // Just fixed column names come back, because they go into the ORDER BY text, where a bound
    // value cannot stand for a column.
    switch (field) {
    case ProductField::Id:
        return QStringLiteral("id");
    case ProductField::Code:
        return QStringLiteral("product_code");
    case ProductField::Name:
        return QStringLiteral("product_name");
    case ProductField::Brand:
        return QStringLiteral("brand");
    case ProductField::Category:
        return QStringLiteral("category");
    case ProductField::Hsn:
        return QStringLiteral("hsn_code");
    case ProductField::GstRate:
        return QStringLiteral("gst_rate");
    case ProductField::TaxType:
        return QStringLiteral("tax_type");
    case ProductField::Uom:
        return QStringLiteral("uom");
    case ProductField::Buy:
        return QStringLiteral("purchase_price");
    case ProductField::Sell:
        return QStringLiteral("sale_price");
    case ProductField::Stock:
        return QStringLiteral("opening_stock");
    case ProductField::Status:
        return QStringLiteral("status");
    }
    // Reached for a value outside the enum; a real column name keeps the ORDER BY valid.
    return QStringLiteral("id");
}

// What the database sorts a column by, as the list's cells compare: a
// figure by the number it is read and shown as (a text such as "12.5" by
// its number; a missing or non-number value reads as 0),
// a text by its characters with letter case counting (a missing one empty).
QString sortExpression(ProductField field)
{
    const QString column = storedColumn(field);
    // The id goes in bare, without a conversion around it, so its order is that of the column
    // itself.
    if (field == ProductField::Id)
        return column;
    return productListSortSql(column, isNumberField(field));
}

// An emphasised cell keeps the list's font and changes only its weight.
QFont weightFont(bool bold)
{
    QFont font;
    font.setBold(bold);
    return font;
}

} // namespace

QString productListBusinessKey()
{
    return productListBusinessKeySql();
}

ProductListModel::ProductListModel(const QVector<ProductColumn> &columns,
                                   const ProductListColours &colours, QObject *parent)
    : DatabaseSortedModel<QAbstractTableModel>(parent)
    , m_columns(columns)
    , m_colours(colours)
{
}

QString ProductListModel::pageSql(const QString &rowsSql) const
{
    return pageSqlFor(rowsSql, m_keys);
}

// Turns the keys into an ORDER BY, the first key deciding first. Name ascending then Stock
// descending gives the name expression ASC, the stock expression DESC, then "id DESC". An empty
// list gives just "id DESC". The closing id matters for paging: if ties had no fixed order, two
// reads at different offsets could repeat or miss a row.
QString ProductListModel::pageSqlFor(const QString &rowsSql, const QList<SortKey> &keys)
{
    QStringList order;
    bool unique = false;
    for (const SortKey &key : keys) {
        order << sortExpression(key.field)
                + (key.order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        // The id is taken to settle every tie, so keys after it could change nothing and are left
        // out.
        unique = key.field == ProductField::Id;
        if (unique)
            break;
    }
    // Rows equal under every sorted column stand as read: newest first.
    if (!unique)
        order << QStringLiteral("id DESC");
    return rowsSql + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "))
        + QStringLiteral(" LIMIT :page_rows OFFSET :page_offset");
}

// Appends to *rows and does not empty it, so sort() can extend one list over several reads. *ended
// is written on success alone, and after a failure *rows may already hold part of the page, so
// callers must go by the result first.
ProductListModel::Failure ProductListModel::readRows(const QList<SortKey> &keys, int offset,
                                                     int count, QVector<ProductListRow> *rows,
                                                     bool *ended, QString *error) const
{
    const QString sql = pageSqlFor(m_query.sql, keys);

    QSqlQuery q(appDatabase());
    // The rows are walked once from top to bottom, so the query need not keep those already
    // passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return Failure::Prepare;
    }
    // Values are bound by name, so the map's order does not matter. A query's own values must
    // leave :page_rows and :page_offset alone, as these are bound below.
    for (auto it = m_query.values.cbegin(); it != m_query.values.cend(); ++it)
        q.bindValue(it.key(), it.value());
    q.bindValue(QStringLiteral(":page_rows"), count);
    q.bindValue(QStringLiteral(":page_offset"), offset);
    if (!q.exec()) {
        *error = q.lastError().text();
        return Failure::Execute;
    }
    // Fewer rows than asked for means the end. With exactly 256 products the first page is full
    // and *ended stays false; the next read finds 0 rows, and 0 < 256 sets it.
    int read = 0;
    while (q.next()) {
        rows->append(m_query.readRow(q));
        ++read;
    }
    // next() returns false at the end and also on an error. Without this test a read that broke
    // off would pass for the end of the list.
    if (q.lastError().isValid()) {
        *error = q.lastError().text();
        return Failure::Execute;
    }
    *ended = read < count;
    return Failure::None;
}

// Reads into local variables first and touches the model after success, so a failure leaves rows,
// keys and query as they were. Only the newest sort key is kept: after sorting by Name and then
// Stock, a reload orders by Stock and then by id descending.
ProductListModel::Failure ProductListModel::load(const ProductListQuery &query, int minRows,
                                                 QString *error)
{
    const ProductListQuery before = m_query;
    m_query = query;
    // A reload shows the rows as read, then in the last order asked for.
    QList<SortKey> keys = m_keys.mid(0, 1);
    QVector<ProductListRow> rows;
    bool ended = false;
    // A minRows of 600 reads 600 rows in one go, while 0 or 100 still reads a full page of 256.
    const int wanted = std::max(int(kPageRows), minRows);
    QString reason;
    const Failure failure = readRows(keys, 0, wanted, &rows, &ended, &reason);
    if (failure != Failure::None) {
        // readRows() takes its statement from m_query, so the new query had to be in place before
        // the read. The old one goes back because the rows still shown, and any further pages of
        // them, belong to it.
        m_query = before;
        if (error)
            *error = reason;
        return failure;
    }
    beginResetModel();
    m_keys = keys;
    m_rows = std::move(rows);
    m_loaded = true;
    m_ended = ended;
    endResetModel();
    return Failure::None;
}

// With m_loaded false and m_ended true the view cannot fetch again from the old query, and a
// header click just notes its key until the next load().
void ProductListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_loaded = false;
    m_ended = true;
    endResetModel();
}

// Also gives 0 for a row whose stored id is 0 or less, so callers have a single value to test for
// "no product".
qint64 ProductListModel::productIdAt(int viewRow) const
{
    return viewRow < 0 || viewRow >= m_rows.size() || m_rows.at(viewRow).id <= 0
        ? 0
        : m_rows.at(viewRow).id;
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProductListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return m_columns.at(section).header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Cells are never marked editable, even though data() answers the edit role.
Qt::ItemFlags ProductListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool ProductListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_loaded && !m_ended;
}

// Continues in the order of m_keys, the same order the rows held were read in; another order would
// make the offset point at the wrong rows.
void ProductListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QVector<ProductListRow> rows;
    bool ended = false;
    QString error;
    if (readRows(m_keys, int(m_rows.size()), kPageRows, &rows, &ended, &error) != Failure::None) {
        qWarning().noquote() << "Product list: more rows could not be read:" << error;
        // Stops the view from asking again, and failing again, at each scroll. A successful load()
        // or sort sets the flag anew.
        m_ended = true;
        return;
    }
    m_ended = ended;
    if (rows.isEmpty())
        return;
    // The last row is inclusive: with 256 rows held and 100 read, rows 256 to 355 are announced.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows += rows;
    endInsertRows();
}

void ProductListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // A stable sort from the order shown: the newly sorted column decides
    // first, the columns sorted before it break its ties.
    QList<SortKey> keys = m_keys;
    const ProductField field = m_columns.at(column).field;
    // The column's older key is dropped so that a field stands in the list once. From Stock, Name,
    // a click on Name gives Name, Stock.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [field](const SortKey &key) { return key.field == field; }),
               keys.end());
    keys.prepend({field, order});
    // Before the first load there is nothing to read again. This is how the first sort set by
    // setupProductTable() reaches load() without a query being run.
    if (!m_loaded) {
        m_keys = keys;
        return;
    }

    // The rows shown are read again in the new order, as many as are shown
    // and on until the selected products are among them.
    Resort<ProductListRow, qint64> resort;
    resort.pageRows = kPageRows;
    resort.shownKey = [this](int row) { return m_rows.at(row).id; };
    resort.keyOf = [](const ProductListRow &row) { return row.id; };
    // Continues after the rows already gathered and reads with the new keys, while m_keys still
    // holds the old ones. The lambda refers to the local keys, so it must not outlive this call.
    resort.readOn = [this, &keys](QVector<ProductListRow> *rows, int count, bool *ended) {
        QString error;
        if (readRows(keys, int(rows->size()), count, rows, ended, &error) == Failure::None)
            return true;
        qWarning().noquote() << "Product list: the sorted rows could not be read:" << error;
        return false;
    };
    resort.append = [this](QVector<ProductListRow> tail) { m_rows += tail; };
    // Keys and rows change together here, so a later fetchMore() continues in the order of the
    // rows it extends.
    resort.take = [this, &keys](QVector<ProductListRow> rows, bool ended) {
        m_keys = keys;
        m_rows = std::move(rows);
        m_ended = ended;
    };
    showResorted(resort);
}

QString ProductListModel::cellText(const ProductListRow &row, ProductField field) const
{
    switch (field) {
    case ProductField::Id:
        return QString::number(row.id);
    case ProductField::Code:
        return row.code;
    case ProductField::Name:
        return row.name;
    case ProductField::Brand:
        return row.brand;
    case ProductField::Category:
        return row.category;
    case ProductField::Hsn:
        return row.hsn;
    case ProductField::GstRate:
        return QString::number(row.gstRate, 'f', 2);
    case ProductField::TaxType:
        return row.taxType;
    case ProductField::Uom:
        return row.uom;
    case ProductField::Buy:
        return formatRupees(row.buy);
    case ProductField::Sell:
        return formatRupees(row.sell);
    case ProductField::Stock:
        return quantityText(row.stock);
    case ProductField::Status:
        return row.status;
    }
    return QString();
}

// Text, alignment, colour and font come from the row and the column's field, not from the column's
// number, so pages may arrange their columns freely.
QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return QVariant();
    const ProductListRow &row = m_rows.at(index.row());
    const ProductColumn &shownColumn = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(row, shownColumn.field);
    case Qt::TextAlignmentRole:
        return int(shownColumn.alignment | Qt::AlignVCenter);
    // Both roles share one branch, so colour and weight follow the same decision. A stock of 3
    // with an alert of 5 is Low: the low-stock colour, in bold.
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        QColor colour;
        bool bold = false;
        if (shownColumn.field == ProductField::Stock) {
            switch (stockState(row.stock, row.minStockAlert)) {
            case StockState::OutOfStock:
                colour = m_colours.outOfStock;
                bold = true;
                break;
            case StockState::Low:
                colour = m_colours.lowStock;
                bold = true;
                break;
            case StockState::Fine:
                colour = m_colours.fineStock;
                bold = m_colours.fineStockBold;
                break;
            }
        } else if (shownColumn.field == ProductField::Status) {
            const bool active = isActiveStatus(row.status);
            colour = active ? m_colours.active : m_colours.inactive;
            bold = active || m_colours.inactiveBold;
        } else {
            // An empty value leaves the cell to the view's own font and colour.
            return QVariant();
        }
        if (role == Qt::ForegroundRole)
            return QBrush(colour);
        return weightFont(bold);
    }
    default:
        return QVariant();
    }
}

