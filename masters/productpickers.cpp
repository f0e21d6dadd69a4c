/*
 * Builds the statements for two lists of product_master entries, reads them a page at a time, and
 * keeps the size of each list in a small table maintained by triggers. One PickerSql constant
 * describes a list, and its queries, its partial index and the trigger conditions are all derived
 * from that constant, so they agree on which products belong. A source takes its count from the
 * kept table when that is whole and counts the products otherwise, so the kept table speeds things
 * up but is not required. Both set-up functions need product_master: the index creation fails
 * without it, while the counts are simply not made.
 */
#include "productpickers.h"

#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A name counts when something is left of it once trimmed as QString
// trims: these are the characters it takes off.
const auto kBlanks = QLatin1String(
    "' ' || char(9, 10, 11, 12, 13, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, "
    "8201, 8202, 8232, 8233, 8239, 8287, 12288)");

// The SQL fragments of one list. The order, the key test and the index columns must name the same
// columns under the same collation: otherwise SQLite has to sort every page, and continuing after
// a key can skip or repeat products.
struct PickerSql
{
    QLatin1String name;   // its row of the kept counts
    QLatin1String status; // the status a listed product has; %1 names the row
    QLatin1String order;
    // Compares name and id as one pair, so products of the same name are told apart by id. After
    // ('Salt', 7) come ('Salt', 9) and ('Sugar', 2), but not ('Salt', 3).
    QLatin1String after;  // the rows after the key bound as :name, :id
    QLatin1String columns;
    // Must be true only when columns names a third column, as read() then takes value 2 of the
    // row.
    bool taxType;         // the third column
    QLatin1String index;
    QLatin1String indexColumns;
};

// A NULL status counts as Active here, any other text does not. The key test carries COLLATE
// NOCASE too, because it has to step through the names exactly as the order and the index do.
const PickerSql kPurchasable{
    QLatin1String("purchase"),
    QLatin1String("COALESCE(%1status, 'Active') = 'Active'"),
    QLatin1String("product_name COLLATE NOCASE, id"),
    QLatin1String("(product_name, id) > (:name COLLATE NOCASE, :id)"),
    QLatin1String("id, product_name"),
    false,
    QLatin1String("idx_product_master_purchase_picker"),
    QLatin1String("product_name COLLATE NOCASE, id")};

// Without COALESCE a NULL status makes the condition NULL, so such a product is not listed.
// tax_type is not in the index and is looked up in the product's own row.
const PickerSql kReturnable{
    QLatin1String("return"),
    QLatin1String("%1status = 'Active'"),
    QLatin1String("product_name, id"),
    QLatin1String("(product_name, id) > (:name, :id)"),
    QLatin1String("id, product_name, tax_type"),
    true,
    QLatin1String("idx_product_master_return_picker"),
    QLatin1String("product_name, id")};

// Whether the product of `row` ("NEW.", "OLD.", none for the table's own)
// is listed. The statements repeat the index's condition word for word, so
// SQLite reads from the index alone and tests nothing per row; "+id": the
// rowid is no way into the list.
QString listedCondition(const PickerSql &sql, const QString &row = QString())
{
    // For the return picker, no row gives "status = 'Active' AND +id > 0 AND TRIM(product_name,
    // ...) <> ''", and "NEW." gives "NEW.status = 'Active' AND NEW.id > 0 AND
    // TRIM(NEW.product_name, ...) <> ''". A NULL name fails the last test and is left out.
    return QStringLiteral("%1 AND %2id > 0 AND TRIM(%3product_name, %4) <> ''")
        .arg(QString(sql.status).arg(row), row.isEmpty() ? QStringLiteral("+") : row, row, kBlanks);
}

// The count, a page from a position, and the page after an entry.
struct PickerStatements
{
    QString count;
    QString page;
    // Seeks to the key instead of stepping over all earlier rows as an offset does, and products
    // added before the key do not shift it.
    QString onward;
};

// The count and both page forms share one condition, so the count matches the rows that paging
// yields as long as the table does not change. The key test has to stand before ORDER BY, so the
// order is kept apart from the rows.
PickerStatements statementsOf(const PickerSql &sql)
{
    const QString condition = listedCondition(sql);
    const QString rows = QStringLiteral("SELECT %1 FROM product_master WHERE %2").arg(sql.columns, condition);
    const QString order = QStringLiteral(" ORDER BY %1 LIMIT :limit").arg(sql.order);
    return {QStringLiteral("SELECT COUNT(*) FROM product_master WHERE %1").arg(condition),
            rows + order + QStringLiteral(" OFFSET :offset"), rows + QStringLiteral(" AND ") + sql.after + order};
}

// How many products each picker lists, kept by the file whatever writes a
// product, so reaching a picker does not count them.
const QString kKeptTable = QStringLiteral("product_picker_counts");
// The creation below takes these by position: 0 for insert, 1 for update, 2 for delete.
const QStringList kKeptTriggers = {QStringLiteral("product_master_picker_counts_added"),
                                   QStringLiteral("product_master_picker_counts_changed"),
                                   QStringLiteral("product_master_picker_counts_removed")};
const auto kKeptSql = QLatin1String("SELECT entries FROM product_picker_counts WHERE picker = :picker");

// The table and its triggers are there, and a count for each picker.
bool keptCountsWhole(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' OR type = 'trigger') "
                                  "AND name IN (?, ?, ?, ?)")))
        return false;
    q.addBindValue(kKeptTable);
    for (const QString &trigger : kKeptTriggers)
        q.addBindValue(trigger);
    // Three triggers and the table make 4, one for each placeholder above. Another trigger in the
    // list needs another placeholder.
    if (!q.exec() || !q.next() || q.value(0).toInt() != kKeptTriggers.size() + 1)
        return false;
    // Only reached once the table is known to exist. A missing, negative or non-integer count
    // brings the result below 2, and the counts are then not used.
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM product_picker_counts WHERE picker IN ('%1', '%2') "
                                 "AND typeof(entries) = 'integer' AND entries >= 0")
                      .arg(kPurchasable.name, kReturnable.name))
        && q.next() && q.value(0).toInt() == 2;
}

// The kept count of a picker; false when the counts are not whole.
bool readKeptCount(const QSqlDatabase &db, const PickerSql &sql, int *entries)
{
    // Tested at every read, so a trigger that disappears while the program runs sends the source
    // back to counting. On failure entries is left as it was.
    if (!keptCountsWhole(db))
        return false;
    QSqlQuery q(db);
    if (!runNamedQuery(q, kKeptSql, {{QStringLiteral(":picker"), QString(sql.name)}}) || !q.next())
        return false;
    *entries = q.value(0).toInt();
    return true;
}

class ProductPickerSource : public ComboListSource
{
public:
    explicit ProductPickerSource(const PickerSql &sql)
        : m_picker(sql)
        , m_sql(statementsOf(sql))
    {
    }

    bool count(int *entries, QString *error) override
    {
        *entries = 0;
        if (!available(error))
            return false;
        const QSqlDatabase db = appDatabase();
        if (readKeptCount(db, m_picker, entries))
            return true;
        QSqlQuery q(db);
        if (!runQuery(q, m_sql.count, {}, error) || !q.next()) {
            // A message already set by runQuery is kept; the query's own text only fills an empty
            // one.
            if (error && error->isEmpty())
                *error = q.lastError().text();
            return false;
        }
        *entries = q.value(0).toInt();
        return true;
    }

    // Past the end of the list this returns true with out empty; false means the database was not
    // available or the query failed.
    bool read(int first, int limit, const QVariant &after, QList<ComboEntry> *out, QString *error) override
    {
        out->clear();
        if (!available(error))
            return false;
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        // A key has two parts, name and id. Anything else, such as an invalid QVariant, gives a
        // list of another size, and the page is read by position from first.
        const QVariantList key = after.toList();
        const bool onward = key.size() == 2;
        QVariantMap values{{QStringLiteral(":limit"), limit}};
        if (onward) {
            values.insert(QStringLiteral(":name"), key.at(0));
            values.insert(QStringLiteral(":id"), key.at(1));
        } else {
            values.insert(QStringLiteral(":offset"), first);
        }
        if (!runNamedQuery(q, onward ? m_sql.onward : m_sql.page, values, error))
            return false;
        while (q.next()) {
            const QVariant name = q.value(1);
            ComboEntry entry;
            entry.text = name.toString().trimmed();
            entry.data = q.value(0).toInt();
            if (m_picker.taxType)
                entry.extra = q.value(2).toString().trimmed();
            // The key holds the name as stored, not the trimmed text: the table is ordered by the
            // stored name, and a trimmed " Salt" would continue from a different place.
            entry.key = QVariantList{name, q.value(0)};
            out->append(entry);
        }
        return true;
    }

private:
    static bool available(QString *error)
    {
        if (databaseAvailable())
            return true;
        if (error)
            *error = QStringLiteral("Database connection is not available.");
        return false;
    }

    // Held by reference, so the descriptor must outlive the source, as the constants above do.
    const PickerSql &m_picker;
    const PickerStatements m_sql;
};

QStringList statementList(const PickerSql &sql)
{
    const PickerStatements statements = statementsOf(sql);
    return {statements.count, statements.page, statements.onward};
}

} // namespace

std::unique_ptr<ComboListSource> purchasableProductSource()
{
    return std::make_unique<ProductPickerSource>(kPurchasable);
}

std::unique_ptr<ComboListSource> returnProductSource()
{
    return std::make_unique<ProductPickerSource>(kReturnable);
}

QStringList purchasablePickerStatements()
{
    return statementList(kPurchasable);
}

QStringList returnPickerStatements()
{
    return statementList(kReturnable);
}

bool createProductPickerIndexes(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    for (const PickerSql *picker : {&kPurchasable, &kReturnable}) {
        // IF NOT EXISTS goes by name alone: an index already there under this name keeps its old
        // condition, so changing a picker's condition or columns also calls for a new index name.
        if (!q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON product_master(%2) WHERE %3")
                        .arg(picker->index, picker->indexColumns, listedCondition(*picker)))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

void ensureProductPickerCounts()
{
    const QSqlDatabase db = appDatabase();
    if (!databaseAvailable() || !tableExists(db, QStringLiteral("product_master")) || keptCountsWhole(db))
        return;
    // Table, triggers and the first counts go in together or not at all; a
    // part found missing makes them anew.
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Product picker counts"));
    // Without the write lock nothing is changed, and the sources go on counting for themselves.
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const QString &trigger : kKeptTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kKeptTable)
               << QStringLiteral("CREATE TABLE %1 (picker TEXT PRIMARY KEY, entries INTEGER NOT NULL)")
                      .arg(kKeptTable);
    // One product's share of each picker added (+) or taken back (-).
    const auto shares = [](const QString &row, const QString &sign) {
        QString sql;
        for (const PickerSql *picker : {&kPurchasable, &kReturnable})
            sql += QStringLiteral("\n  UPDATE product_picker_counts SET entries = entries %1 1 "
                                  "WHERE picker = '%2' AND %3;")
                       .arg(sign, picker->name, listedCondition(*picker, row));
        return sql;
    };
    // An update takes back the old row's share and then adds the new one's. Renaming a listed
    // product gives -1 and +1, so no change; setting its status from Active to something else
    // gives only -1.
    const QString added = shares(QStringLiteral("NEW."), QStringLiteral("+"));
    const QString removed = shares(QStringLiteral("OLD."), QStringLiteral("-"));
    for (const PickerSql *picker : {&kPurchasable, &kReturnable})
        statements << QStringLiteral("INSERT INTO %1 SELECT '%2', COUNT(*) FROM product_master WHERE %3")
                          .arg(kKeptTable, picker->name, listedCondition(*picker));
    // The condition reads only id, product_name and status, so updates of other columns, such as
    // prices, leave this trigger alone.
    statements << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON product_master BEGIN%2\nEND")
                      .arg(kKeptTriggers.at(0), added)
               << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF id, product_name, status ON product_master "
                                 "BEGIN%2%3\nEND")
                      .arg(kKeptTriggers.at(1), removed, added)
               << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON product_master BEGIN%2\nEND")
                      .arg(kKeptTriggers.at(2), removed);
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Product picker counts error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}
