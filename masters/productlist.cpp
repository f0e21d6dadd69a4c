#include "productlist.h"

#include "books/money.h"
#include "core/cellsizedelegate.h"
#include "core/prompts.h"
#include "core/pagewidgets.h"
#include "core/schema.h"
#include "core/wrappedheader.h"
#include "masters/producttables.h"
#include "masters/productlistmodel.h"

#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

namespace {
// The product name's least width: some fifteen characters.
constexpr int kNameLeastWidth = 120;

// The cards count as stockState() colours the rows: the stock and its alert
// read as the list reads them, also where the columns hold text. Each is
// read once a product ("OFFSET 0" keeps the read from being folded into the
// sums, which would read it again for each test).
QString countsSql(const QString &table)
{
    return QStringLiteral(
               "SELECT COUNT(*),"
               " COALESCE(SUM(CASE WHEN LOWER(COALESCE(status, 'Active')) = 'active' THEN 1 ELSE 0 END), 0),"
               " COALESCE(SUM(CASE WHEN stock <= 0 THEN 1 ELSE 0 END), 0),"
               " COALESCE(SUM(CASE WHEN stock > 0 AND alert > 0 AND stock <= alert THEN 1 ELSE 0 END), 0)"
               " FROM (SELECT status, %2 AS stock, %3 AS alert FROM %1"
               " WHERE TRIM(COALESCE(business_type, '')) = TRIM(:business_type) LIMIT -1 OFFSET 0)")
        .arg(table, storedNumberSql(QStringLiteral("opening_stock")),
             storedNumberSql(QStringLiteral("min_stock_alert")));
}

ProductCounts readCounts(const QString &sql, const QString &businessType)
{
    ProductCounts counts;
    QSqlQuery q(appDatabase());
    if (!q.prepare(sql)) {
        counts.failure = ProductCounts::Prepare;
        counts.error = q.lastError().text();
        return counts;
    }
    q.bindValue(QStringLiteral(":business_type"), businessType);
    if (!q.exec() || !q.next()) {
        counts.failure = ProductCounts::Query;
        counts.error = q.lastError().text();
        return counts;
    }
    counts.total = q.value(0).toLongLong();
    counts.active = q.value(1).toLongLong();
    counts.outOfStock = q.value(2).toLongLong();
    counts.lowStock = q.value(3).toLongLong();
    return counts;
}

// The table name goes into the statement text: only the product tables.
QString productTableName(const QString &table)
{
    return table == kNonGstProductTable ? kNonGstProductTable : kGstProductTable;
}

} // namespace

StockState stockState(double stock, double minStockAlert)
{
    if (stock <= 0)
        return StockState::OutOfStock;
    if (minStockAlert > 0 && stock <= minStockAlert)
        return StockState::Low;
    return StockState::Fine;
}

bool isActiveStatus(const QString &status)
{
    return status.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0;
}

ProductCounts productCounts(const QString &table, const QString &businessType)
{
    return readCounts(countsSql(productTableName(table)), businessType);
}

void setupProductTable(QTableView *table, QAbstractItemModel *model, const QString &styleSheet)
{
    // Captions of two words on two lines, so the rates stay in view on a
    // laptop screen.
    WrappedHeader::install(table);
    table->setModel(model);
    // Fitted columns are measured on the rows near the view several times
    // while a filled list is laid out; each cell is shaped once.
    table->setItemDelegate(new CellSizeDelegate(table));
    const int columns = model->columnCount();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(false);
    table->verticalHeader()->setVisible(false);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(false);
    for (int c = 0; c < columns; ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Widths fit the rows near the view, never every row of many years.
    header->setResizeContentsPrecision(kSizedListRows);
    // The name takes the spare width; on a laptop screen it yields before
    // the rates and the stock do, down to a width that still reads.
    keepSpareWidthColumn(table, 2, kNameLeastWidth);
    table->setSortingEnabled(true);
    table->sortByColumn(0, Qt::DescendingOrder);
    table->setStyleSheet(styleSheet);
}

void showProductCounts(const QString &table, const QString &businessType,
                       const QList<QLabel *> &cards, const QString &logContext)
{
    if (!databaseAvailable() || cards.size() != 4)
        return;
    if (businessType.isEmpty()) {
        for (QLabel *label : cards)
            label->setText(QStringLiteral("0"));
        return;
    }
    const ProductCounts counts = productCounts(table, businessType);
    if (counts.failure != ProductCounts::None) {
        qWarning().noquote() << logContext
                                    + (counts.failure == ProductCounts::Prepare
                                           ? QStringLiteral(" prepare failed:")
                                           : QStringLiteral(" query failed:"))
                             << counts.error;
        return;
    }
    const qint64 values[] = {counts.total, counts.active, counts.outOfStock, counts.lowStock};
    for (int i = 0; i < 4; ++i)
        cards.at(i)->setText(QString::number(values[i]));
}

int productIdToEdit(QWidget *page, const QTableView *table, const ProductListModel *model)
{
    const QModelIndex current = table->currentIndex();
    if (!current.isValid()) {
        Prompts::information(page, QStringLiteral("Edit Product"),
                             QStringLiteral("Please select a product first."));
        return 0;
    }
    return int(model->productIdAt(current.row()));
}

bool readyForProductDialog(QWidget *page, const QString &table, QString *businessType,
                           QString *companyName)
{
    if (!databaseAvailable()) {
        Prompts::critical(page, QStringLiteral("Database Error"),
                          QStringLiteral("Database connection is not available."));
        return false;
    }
    *businessType = productBusinessType(table);
    *companyName = currentCompanyName();
    if (businessType->isEmpty()) {
        Prompts::warning(page, QStringLiteral("Company Profile Required"),
                         QStringLiteral("Please set the Business Type in Company Profile first."));
        return false;
    }
    ensureBusinessTypeColumn(table);
    linkUnassignedProducts(table);
    return true;
}
