#include "productlist.h"

#include "core/cellsizedelegate.h"
#include "core/prompts.h"
#include "core/pagewidgets.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "masters/producttables.h"
#include "masters/productlistmodel.h"

#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

namespace {
const auto kCounts = QLatin1String(
    "SELECT COUNT(*),"
    " COALESCE(SUM(CASE WHEN LOWER(COALESCE(status, 'Active')) = 'active' THEN 1 ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN COALESCE(opening_stock, 0) <= 0 THEN 1 ELSE 0 END), 0),"
    " COALESCE(SUM(CASE WHEN COALESCE(opening_stock, 0) > 0 AND COALESCE(min_stock_alert, 0) > 0"
    " AND opening_stock <= min_stock_alert THEN 1 ELSE 0 END), 0)"
    " FROM %1 WHERE TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");

// The card figures kept by the file for each product table and business
// type, whatever writes a product, so a show does not test every product.
// Each product adds its own 0 or 1 to each figure: whole numbers, so the
// kept figures are the counts exactly. Columns take no affinity: the key is
// what the trimmed business type gives, as the count compares it.
const QString kKeptTable = QStringLiteral("product_card_counts");
const QString kKeptTableSql = QStringLiteral(
    "CREATE TABLE product_card_counts (product_table, business_key, total, active, out_of_stock, low_stock, "
    "PRIMARY KEY (product_table, business_key))");
const auto kKeptSql = QLatin1String(
    "SELECT COALESCE(SUM(total), 0), COALESCE(SUM(active), 0), COALESCE(SUM(out_of_stock), 0), "
    "COALESCE(SUM(low_stock), 0) FROM product_card_counts "
    "WHERE product_table = '%1' AND business_key = TRIM(:business_type)");
const auto kFillSql = QLatin1String(
    "INSERT INTO product_card_counts SELECT '%1', TRIM(COALESCE(business_type, '')), COUNT(*),"
    " SUM(CASE WHEN LOWER(COALESCE(status, 'Active')) = 'active' THEN 1 ELSE 0 END),"
    " SUM(CASE WHEN COALESCE(opening_stock, 0) <= 0 THEN 1 ELSE 0 END),"
    " SUM(CASE WHEN COALESCE(opening_stock, 0) > 0 AND COALESCE(min_stock_alert, 0) > 0"
    " AND opening_stock <= min_stock_alert THEN 1 ELSE 0 END)"
    " FROM %1 GROUP BY TRIM(COALESCE(business_type, ''))");
// One product's share added (%2 = +) or taken back (%2 = -); %3 is NEW or OLD.
const auto kShareSql = QLatin1String(R"(
  INSERT INTO product_card_counts VALUES ('%1', TRIM(COALESCE(%3.business_type, '')), 0, 0, 0, 0)
    ON CONFLICT (product_table, business_key) DO NOTHING;
  UPDATE product_card_counts SET total = total %2 1,
    active = active %2 (CASE WHEN LOWER(COALESCE(%3.status, 'Active')) = 'active' THEN 1 ELSE 0 END),
    out_of_stock = out_of_stock %2 (CASE WHEN COALESCE(%3.opening_stock, 0) <= 0 THEN 1 ELSE 0 END),
    low_stock = low_stock %2 (CASE WHEN COALESCE(%3.opening_stock, 0) > 0 AND COALESCE(%3.min_stock_alert, 0) > 0
                                    AND %3.opening_stock <= %3.min_stock_alert THEN 1 ELSE 0 END)
  WHERE product_table = '%1' AND business_key = TRIM(COALESCE(%3.business_type, ''));)");

// A REPLACE deletes the products a write takes the id or code of without
// their delete trigger. So before a product is written, the products holding
// its id or code are noted with their shares; after it, the shares of those
// gone are taken back. A write that fails or is ignored leaves its note for
// the next write to clear.
const QString kNotedTable = QStringLiteral("product_card_replaced");
const QString kNotedTableSql =
    QStringLiteral("CREATE TABLE product_card_replaced (id, business_key, active, out_of_stock, low_stock)");
// %1 is the table, %2 a condition on the products to note.
const auto kNoteSql = QLatin1String(R"(
  DELETE FROM product_card_replaced;
  INSERT INTO product_card_replaced SELECT id, TRIM(COALESCE(business_type, '')),
    CASE WHEN LOWER(COALESCE(status, 'Active')) = 'active' THEN 1 ELSE 0 END,
    CASE WHEN COALESCE(opening_stock, 0) <= 0 THEN 1 ELSE 0 END,
    CASE WHEN COALESCE(opening_stock, 0) > 0 AND COALESCE(min_stock_alert, 0) > 0
      AND opening_stock <= min_stock_alert THEN 1 ELSE 0 END
  FROM %1 WHERE %2;)");
const auto kTakeBackSql = QLatin1String(R"(
  DELETE FROM product_card_replaced WHERE id IS NOT NEW.id AND id IN (SELECT id FROM %1);
  UPDATE product_card_counts SET
    total = total - (SELECT COUNT(*) FROM product_card_replaced AS r
                     WHERE r.business_key = product_card_counts.business_key),
    active = active - (SELECT SUM(r.active) FROM product_card_replaced AS r
                       WHERE r.business_key = product_card_counts.business_key),
    out_of_stock = out_of_stock - (SELECT SUM(r.out_of_stock) FROM product_card_replaced AS r
                                   WHERE r.business_key = product_card_counts.business_key),
    low_stock = low_stock - (SELECT SUM(r.low_stock) FROM product_card_replaced AS r
                             WHERE r.business_key = product_card_counts.business_key)
  WHERE product_table = '%1' AND business_key IN (SELECT business_key FROM product_card_replaced);
  DELETE FROM product_card_replaced;)");

const QStringList kProductTables = {kGstProductTable, kNonGstProductTable};

// Added, changed and removed, then the notes before an insert and before and
// after a change of id or code.
QStringList keptTriggers(const QString &table)
{
    return {table + QStringLiteral("_card_counts_added"),         table + QStringLiteral("_card_counts_changed"),
            table + QStringLiteral("_card_counts_removed"),       table + QStringLiteral("_card_counts_adding"),
            table + QStringLiteral("_card_counts_rekeying"),      table + QStringLiteral("_card_counts_rekeyed")};
}

// The kept tables and the triggers of both product tables.
KeptParts keptParts()
{
    KeptParts parts{{kKeptTable, kNotedTable}, {}, QString(), {}};
    for (const QString &table : kProductTables)
        parts.triggers << keptTriggers(table);
    return parts;
}

bool keptCountsWhole(const QSqlDatabase &db)
{
    return keptPartsWhole(db, keptParts());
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
    if (keptCountsWhole(appDatabase()))
        return readCounts(QString(kKeptSql).arg(productTableName(table)), businessType);
    return countEveryProduct(table, businessType);
}

ProductCounts countEveryProduct(const QString &table, const QString &businessType)
{
    return readCounts(QString(kCounts).arg(productTableName(table)), businessType);
}

void ensureProductCardCounts()
{
    const QSqlDatabase db = appDatabase();
    if (!databaseAvailable() || !tableExists(db, kGstProductTable) || !tableExists(db, kNonGstProductTable))
        return;
    const KeptParts parts = keptParts();
    const SchemaParts schema(db, {parts});
    if (!schema.read() || schema.holds(0))
        return;
    // Table, triggers and the first counts go in together or not at all; a
    // part found missing makes them anew.
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Product card counts"));
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const QString &table : kProductTables)
        for (const QString &trigger : keptTriggers(table))
            statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kKeptTable) << kKeptTableSql
               << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kNotedTable) << kNotedTableSql;
    for (const QString &table : kProductTables) {
        const QStringList triggers = keptTriggers(table);
        const QString added = QString(kShareSql).arg(table, QStringLiteral("+"), QStringLiteral("NEW"));
        const QString removed = QString(kShareSql).arg(table, QStringLiteral("-"), QStringLiteral("OLD"));
        const QString takeBack = QString(kTakeBackSql).arg(table);
        // A table without codes is written over by id only.
        const bool coded = columnExists(table, QStringLiteral("product_code"));
        const QString keys = coded ? QStringLiteral("id, product_code") : QStringLiteral("id");
        const QString taken = coded ? QStringLiteral("(id = NEW.id OR product_code = NEW.product_code)")
                                    : QStringLiteral("id = NEW.id");
        statements << QString(kFillSql).arg(table)
                   << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN%3%4\nEND")
                          .arg(triggers.at(0), table, takeBack, added)
                   << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF business_type, status, opening_stock, "
                                     "min_stock_alert ON %2 BEGIN%3%4\nEND")
                          .arg(triggers.at(1), table, removed, added)
                   << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN%3\nEND")
                          .arg(triggers.at(2), table, removed)
                   << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN%3\nEND")
                          .arg(triggers.at(3), table, QString(kNoteSql).arg(table, taken))
                   << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 BEGIN%4\nEND")
                          .arg(triggers.at(4), keys, table,
                               QString(kNoteSql).arg(table, taken + QStringLiteral(" AND id <> OLD.id")))
                   << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN%4\nEND")
                          .arg(triggers.at(5), keys, table, takeBack);
    }
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Product card counts error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}

void setupProductTable(QTableView *table, QAbstractItemModel *model, const QString &styleSheet)
{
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
    // The name takes the spare width but stays readable beside long brands
    // and categories on a small screen.
    keepSpareWidthColumn(table, 2, 240);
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
