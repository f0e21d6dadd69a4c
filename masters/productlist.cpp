#include "productlist.h"

#include "core/prompts.h"
#include "core/pagewidgets.h"
#include "core/schema.h"
#include "masters/producttables.h"
#include "core/sortableitem.h"

#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

namespace {
const auto kCounts = QLatin1String(
    "SELECT COUNT(*),"
    " COALESCE(SUM(CASE WHEN LOWER(COALESCE(status, 'Active')) = 'active' THEN 1 ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN COALESCE(opening_stock, 0) <= 0 THEN 1 ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN COALESCE(opening_stock, 0) > 0 AND COALESCE(min_stock_alert, 0) > 0"
    " AND opening_stock <= min_stock_alert THEN 1 ELSE 0 END), 0)"
    " FROM %1 WHERE TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");
QTableWidgetItem *readOnlyCell(QTableWidgetItem *item, Qt::Alignment alignment)
{
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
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
    ProductCounts counts;
    // The table name goes into the statement text: only the product tables.
    const QString name = table == kNonGstProductTable ? kNonGstProductTable : kGstProductTable;
    QSqlQuery q(appDatabase());
    if (!q.prepare(QString(kCounts).arg(name))) {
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

void setupProductTable(QTableWidget *table, const QStringList &headers, const QString &styleSheet)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(false);
    table->verticalHeader()->setVisible(false);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(false);
    for (int c = 0; c < headers.size(); ++c)
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Widths fit the rows near the view, never every row of many years.
    header->setResizeContentsPrecision(kSizedListRows);
    // The name takes the spare width but stays readable beside long brands
    // and categories on a small screen.
    keepSpareWidthColumn(table, 2, 240);
    table->setSortingEnabled(true);
    table->sortByColumn(0, Qt::DescendingOrder);
    table->setStyleSheet(styleSheet);
}

QTableWidgetItem *productTextCell(const QString &text, Qt::Alignment alignment)
{
    return readOnlyCell(new QTableWidgetItem(text), alignment);
}

QTableWidgetItem *productNumberCell(const QString &text, double value, Qt::Alignment alignment)
{
    return readOnlyCell(new SortableItem(text, value), alignment);
}

void emphasiseCell(QTableWidgetItem *item, const QColor &colour, bool bold)
{
    item->setForeground(colour);
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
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

int productIdOfRow(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = row >= 0 ? table->item(row, 0) : nullptr;
    bool ok = false;
    const int id = item ? item->text().toInt(&ok, 10) : 0;
    return ok && id > 0 ? id : 0;
}

int productIdToEdit(QWidget *page, const QTableWidget *table)
{
    const int row = table->currentRow();
    if (row < 0) {
        Prompts::information(page, QStringLiteral("Edit Product"),
                             QStringLiteral("Please select a product first."));
        return 0;
    }
    return productIdOfRow(table, row);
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
