#include "pickersources.h"

#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/searchpattern.h"
#include "core/transaction.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

struct PickerSql
{
    QLatin1String table;
    QLatin1String nameColumn;
    QLatin1String status;  // the status a listed row has, %1 naming the row; empty: any
    bool named;            // ids below 1 and blank names left out, names trimmed
    QLatin1String order;
    QLatin1String after;   // the rows after the key bound as :name, :id; empty: by position only
    QLatin1String columns; // id, name, then the extra's
    bool extra;
    QLatin1String index;
    QLatin1String indexColumns;
    QLatin1String kept;    // the list's row of the kept counts; empty: counted each time
    QLatin1String bound = QLatin1String(); // a condition on the value bound as :business_type; empty: none
};

const PickerSql kPurchasable{
    QLatin1String("product_master"),
    QLatin1String("product_name"),
    QLatin1String("COALESCE(%1status, 'Active') = 'Active'"),
    true,
    QLatin1String("product_name COLLATE NOCASE, id"),
    QLatin1String("(product_name, id) > (:name COLLATE NOCASE, :id)"),
    QLatin1String("id, product_name"),
    false,
    QLatin1String("idx_product_master_purchase_picker"),
    QLatin1String("product_name COLLATE NOCASE, id"),
    QLatin1String("purchase")};

const PickerSql kReturnable{
    QLatin1String("product_master"),
    QLatin1String("product_name"),
    QLatin1String("%1status = 'Active'"),
    true,
    QLatin1String("product_name, id"),
    QLatin1String("(product_name, id) > (:name, :id)"),
    QLatin1String("id, product_name, tax_type"),
    true,
    QLatin1String("idx_product_master_return_picker"),
    QLatin1String("product_name, id"),
    QLatin1String("return")};

const PickerSql kCustomers{
    QLatin1String("customers"),
    QLatin1String("name"),
    QLatin1String(),
    true,
    QLatin1String("name, id"),
    QLatin1String("(name, id) > (:name, :id)"),
    QLatin1String("id, name"),
    false,
    QLatin1String("idx_customers_picker"),
    QLatin1String("name, id"),
    QLatin1String("customer")};

// Few suppliers, and names that may be missing: no reading on after a
// name, and no kept count. Every supplier is listed; the condition, true of
// every row, only keeps the index to this list, so the plans of the other
// statements on suppliers stay as they were.
const PickerSql kSuppliers{
    QLatin1String("suppliers"),
    QLatin1String("name"),
    QLatin1String("+%1id IS NOT NULL"),
    false,
    QLatin1String("name COLLATE NOCASE, id"),
    QLatin1String(),
    QLatin1String("id, name"),
    false,
    QLatin1String("idx_suppliers_picker"),
    QLatin1String("name COLLATE NOCASE, id"),
    QLatin1String()};

// The sale dialogs' customers, every one as stored, by name: names may be
// missing, so pages by position only, as the suppliers'; the customers'
// statements elsewhere keep their plans for the same reason.
const PickerSql kEveryCustomer{
    QLatin1String("customers"),
    QLatin1String("name"),
    QLatin1String("+%1id IS NOT NULL"),
    false,
    QLatin1String("name, id"),
    QLatin1String(),
    QLatin1String("id, name"),
    false,
    QLatin1String("idx_customers_every_picker"),
    QLatin1String("name, id"),
    QLatin1String()};

// The sale dialogs' products, each table's own; names are required, so
// a page reads on after the entry before it. "+id": as the customers'.
const auto kSaleProductTypeColumn = QLatin1String("TRIM(COALESCE(business_type, ''))");
const auto kSaleProductType = QLatin1String("TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");

const PickerSql kGstSaleProducts{
    QLatin1String("product_master"),
    QLatin1String("product_name"),
    QLatin1String("%1status = 'Active' AND +%1id IS NOT NULL"),
    false,
    QLatin1String("product_name, id"),
    QLatin1String("(product_name, id) > (:name, :id)"),
    QLatin1String("id, product_name"),
    false,
    QLatin1String("idx_product_master_sale_picker"),
    QLatin1String("TRIM(COALESCE(business_type, '')), product_name, id"),
    QLatin1String(),
    kSaleProductType};

const PickerSql kNonGstSaleProducts{
    QLatin1String("product_master_nongst"),
    QLatin1String("product_name"),
    QLatin1String("%1status = 'Active' AND +%1id IS NOT NULL"),
    false,
    QLatin1String("product_name, id"),
    QLatin1String("(product_name, id) > (:name, :id)"),
    QLatin1String("id, product_name"),
    false,
    QLatin1String("idx_product_master_nongst_sale_picker"),
    QLatin1String("TRIM(COALESCE(business_type, '')), product_name, id"),
    QLatin1String(),
    kSaleProductType};

const PickerSql &pickerSql(PickerList list)
{
    switch (list) {
    case PickerList::PurchasableProducts:
        return kPurchasable;
    case PickerList::ReturnProducts:
        return kReturnable;
    case PickerList::Customers:
        return kCustomers;
    case PickerList::EveryCustomer:
        return kEveryCustomer;
    case PickerList::GstSaleProducts:
        return kGstSaleProducts;
    case PickerList::NonGstSaleProducts:
        return kNonGstSaleProducts;
    case PickerList::Suppliers:
        break;
    }
    return kSuppliers;
}

// Whether the row `row` ("NEW.", "OLD.", none for the table's own) is
// listed; empty when every row is. The statements repeat the index's
// condition word for word, so SQLite reads from the index alone and tests
// nothing per row; "+id": the rowid is no way into the list.
QString listedCondition(const PickerSql &sql, const QString &row = QString())
{
    QStringList terms;
    if (!sql.status.isEmpty())
        terms << QString(sql.status).arg(row);
    if (sql.named)
        terms << QStringLiteral("%1id > 0 AND TRIM(%2%3, %4) <> ''")
                     .arg(row.isEmpty() ? QStringLiteral("+") : row, row, sql.nameColumn, sqlTrimmedBlanks());
    return terms.join(QLatin1String(" AND "));
}

// The count, a page from a position, and the page after an entry.
struct PickerStatements
{
    QString count;
    QString page;
    QString onward;
};

// The rows of the list: listed, and of the value bound.
QString listCondition(const PickerSql &sql)
{
    QString condition = listedCondition(sql);
    if (!sql.bound.isEmpty())
        condition += (condition.isEmpty() ? QString() : QStringLiteral(" AND ")) + sql.bound;
    return condition;
}

PickerStatements statementsOf(const PickerSql &sql)
{
    const QString condition = listCondition(sql);
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    const QString rows = QStringLiteral("SELECT %1 FROM %2").arg(sql.columns, sql.table) + where;
    const QString order = QStringLiteral(" ORDER BY %1 LIMIT :limit").arg(sql.order);
    PickerStatements statements{QStringLiteral("SELECT COUNT(*) FROM %1").arg(sql.table) + where,
                                rows + order + QStringLiteral(" OFFSET :offset"), QString()};
    if (!sql.after.isEmpty())
        statements.onward = rows + (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
            + sql.after + order;
    return statements;
}

// How many rows the lists of products and customers hold, kept by the file
// whatever writes a row, so reaching a picker does not count them.
struct KeptTable
{
    QLatin1String table;
    QLatin1String triggers; // the triggers' names begin so
    QLatin1String updateOf; // the columns a listed row is told by
    QList<const PickerSql *> lists;
};

const KeptTable kKeptTables[] = {
    {QLatin1String("product_master"), QLatin1String("product_master_picker_counts"),
     QLatin1String("id, product_name, status"), {&kPurchasable, &kReturnable}},
    {QLatin1String("customers"), QLatin1String("customers_picker_counts"), QLatin1String("id, name"), {&kCustomers}},
};
const QStringList kTriggerEnds = {QStringLiteral("_added"), QStringLiteral("_changed"), QStringLiteral("_removed")};
const QString kKeptTable = QStringLiteral("picker_counts");
const auto kKeptSql = QLatin1String("SELECT entries FROM picker_counts WHERE picker = :picker");

// The kept table and the triggers of each table it counts.
KeptParts keptParts()
{
    KeptParts parts{{kKeptTable}, {}, QString(), {}};
    for (const KeptTable &kept : kKeptTables)
        for (const QString &end : kTriggerEnds)
            parts.triggers << kept.triggers + end;
    return parts;
}

// The table and its triggers are there, and a count for each list.
bool keptCountsWhole(const QSqlDatabase &db)
{
    if (!keptPartsWhole(db, keptParts()))
        return false;
    QSqlQuery q(db);
    QStringList lists;
    for (const KeptTable &kept : kKeptTables)
        for (const PickerSql *list : kept.lists)
            lists << QStringLiteral("'%1'").arg(list->kept);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM picker_counts WHERE picker IN (%1) "
                                 "AND typeof(entries) = 'integer' AND entries >= 0")
                      .arg(lists.join(QLatin1String(", "))))
        && q.next() && q.value(0).toInt() == lists.size();
}

// The kept count of a list; false when it keeps none or they are not whole.
bool readKeptCount(const QSqlDatabase &db, const PickerSql &sql, int *entries)
{
    if (sql.kept.isEmpty() || !keptCountsWhole(db))
        return false;
    QSqlQuery q(db);
    if (!runNamedQuery(q, kKeptSql, {{QStringLiteral(":picker"), QString(sql.kept)}}) || !q.next())
        return false;
    *entries = q.value(0).toInt();
    return true;
}

// How many entries the sale dialogs' lists hold, kept by the file for each
// business type (every customer in one group) beside the list's total, so
// opening a dialog does not count them: a count from the list's index reads
// each product's row.
struct GroupKept
{
    QLatin1String table;
    const PickerSql *list;
    QLatin1String picker;   // the groups' rows; the total's is "<picker> total"
    QLatin1String group;    // the group of the row %1 ("NEW.", "OLD.", none for the table's own)
    QLatin1String asked;    // the group of the list read, of the value bound
    QLatin1String updateOf; // the columns a listed row and its group are told by
};

const auto kSaleProductGroup = QLatin1String("TRIM(COALESCE(%1business_type, ''))");
const GroupKept kGroupKept[] = {
    {QLatin1String("customers"), &kEveryCustomer, QLatin1String("every customer"), QLatin1String("''"),
     QLatin1String("''"), QLatin1String("id")},
    {QLatin1String("product_master"), &kGstSaleProducts, QLatin1String("GST sale"), kSaleProductGroup,
     QLatin1String("TRIM(:business_type)"), QLatin1String("id, status, business_type")},
    {QLatin1String("product_master_nongst"), &kNonGstSaleProducts, QLatin1String("non-GST sale"),
     kSaleProductGroup, QLatin1String("TRIM(:business_type)"), QLatin1String("id, status, business_type")},
};
const QString kGroupKeptTable = QStringLiteral("sale_list_counts");
// The group column has no type: a group is kept as the text its expression
// gives and compared by its bytes, as the list's index compares it.
const QString kGroupKeptTableSql =
    QStringLiteral("CREATE TABLE sale_list_counts (picker TEXT NOT NULL, group_key NOT NULL, "
                   "entries INTEGER NOT NULL, PRIMARY KEY (picker, group_key))");

QString totalOf(const GroupKept &kept)
{
    return QString(kept.picker) + QStringLiteral(" total");
}

// The group of the row `row` ("NEW.", "OLD.", none for the table's own).
QString groupOf(const GroupKept &kept, const QString &row)
{
    return kept.group.contains(QLatin1String("%1")) ? QString(kept.group).arg(row) : QString(kept.group);
}

const GroupKept *groupKeptOf(const PickerSql &sql)
{
    for (const GroupKept &kept : kGroupKept) {
        if (kept.list == &sql)
            return &kept;
    }
    return nullptr;
}

// One row's share of its group's count and of the total added (+) or taken
// back (-). A group not counted yet gets its row first. No statement of a
// trigger may meet a conflict: the writing statement's own handling of
// conflicts would take it over.
QString groupShare(const GroupKept &kept, const QString &row, const QString &sign)
{
    const QString group = groupOf(kept, row);
    const QString listed = listedCondition(*kept.list, row);
    QString sql;
    if (sign == QLatin1String("+"))
        sql += QStringLiteral("\n  INSERT INTO sale_list_counts SELECT '%1', %2, 0 WHERE %3 AND NOT EXISTS "
                              "(SELECT 1 FROM sale_list_counts WHERE picker = '%1' AND group_key = %2);")
                   .arg(kept.picker, group, listed);
    sql += QStringLiteral("\n  UPDATE sale_list_counts SET entries = entries %1 1 WHERE %2 AND "
                          "(picker = '%3' AND group_key = %4 OR picker = '%5' AND group_key = '');")
               .arg(sign, listed, kept.picker, group, totalOf(kept));
    return sql;
}

// The triggers of each counted table: added, changed, removed.
QStringList groupTriggers(const GroupKept &kept)
{
    return {kept.table + QStringLiteral("_sale_list_counts_added"),
            kept.table + QStringLiteral("_sale_list_counts_changed"),
            kept.table + QStringLiteral("_sale_list_counts_removed")};
}

QStringList groupTriggerSql(const GroupKept &kept)
{
    const QStringList names = groupTriggers(kept);
    const QString added = groupShare(kept, QStringLiteral("NEW."), QStringLiteral("+"));
    const QString removed = groupShare(kept, QStringLiteral("OLD."), QStringLiteral("-"));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN%3\nEND").arg(names.at(0), kept.table, added),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN%4%5\nEND")
                .arg(names.at(1), kept.updateOf, kept.table, removed, added),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN%3\nEND").arg(names.at(2), kept.table, removed)};
}

// The table and the triggers, each stored as this build makes it.
KeptParts groupKeptParts()
{
    KeptParts parts{{kGroupKeptTable}, {}, QString(), {}};
    parts.tableSql = {kGroupKeptTableSql};
    for (const GroupKept &kept : kGroupKept) {
        parts.triggers << groupTriggers(kept);
        parts.triggerSql << groupTriggerSql(kept);
    }
    return parts;
}

// Whether the list's kept counts can be read: each a count, and its groups'
// counts adding up to its total (a group's row gone shows so).
QString groupCountsSound(const GroupKept &kept)
{
    return QStringLiteral("(NOT EXISTS (SELECT 1 FROM sale_list_counts WHERE picker IN ('%1', '%2') "
                          "AND (typeof(entries) <> 'integer' OR entries < 0)) "
                          "AND (SELECT COALESCE(SUM(entries), 0) FROM sale_list_counts WHERE picker = '%1') = "
                          "(SELECT entries FROM sale_list_counts WHERE picker = '%2' AND group_key = ''))")
        .arg(kept.picker, totalOf(kept));
}

// The parts are all there and every list's counts can be read.
bool groupKeptCountsWhole(const QSqlDatabase &db)
{
    if (!keptPartsWhole(db, groupKeptParts()))
        return false;
    QStringList sound;
    for (const GroupKept &kept : kGroupKept)
        sound << groupCountsSound(kept);
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT ") + sound.join(QLatin1String(" AND "))) && q.next()
        && q.value(0).toBool();
}

// The kept count of a sale list for the value bound, no entries when its
// group has no row; false while a part is missing or the counts are unsound.
bool readGroupKeptCount(const QSqlDatabase &db, const PickerSql &sql, const QVariantMap &bound, int *entries)
{
    const GroupKept *kept = groupKeptOf(sql);
    if (!kept || !keptPartsWhole(db, groupKeptParts()))
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!runNamedQuery(q,
                       QStringLiteral("SELECT COALESCE((SELECT entries FROM sale_list_counts WHERE picker = '%1' "
                                      "AND group_key = %2), 0), %3")
                           .arg(kept->picker, kept->asked, groupCountsSound(*kept)),
                       bound)
        || !q.next() || !q.value(1).toBool())
        return false;
    *entries = q.value(0).toInt();
    return true;
}

// The values a list's statements bind besides the page's.
QVariantMap boundValues(const PickerSql &sql, const QVariant &businessType)
{
    if (sql.bound.isEmpty())
        return {};
    return {{QStringLiteral(":business_type"), businessType}};
}

// An entry's text as the list shows it.
QString entryText(const PickerSql &sql, const QVariant &name)
{
    return sql.named ? name.toString().trimmed() : name.toString();
}

class PickerSource : public ComboListSource
{
public:
    PickerSource(const PickerSql &sql, const QVariant &businessType)
        : m_list(sql)
        , m_sql(statementsOf(sql))
        , m_bound(boundValues(sql, businessType))
    {
    }

    bool count(int *entries, QString *error) override
    {
        *entries = 0;
        if (!available(error))
            return false;
        const QSqlDatabase db = appDatabase();
        if (readKeptCount(db, m_list, entries) || readGroupKeptCount(db, m_list, m_bound, entries))
            return true;
        QSqlQuery q(db);
        if (!runNamedQuery(q, m_sql.count, m_bound, error) || !q.next()) {
            if (error && error->isEmpty())
                *error = q.lastError().text();
            return false;
        }
        *entries = q.value(0).toInt();
        return true;
    }

    bool read(int first, int limit, const QVariant &after, QList<ComboEntry> *out, QString *error) override
    {
        out->clear();
        if (!available(error))
            return false;
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        const QVariantList key = after.toList();
        // Nothing is after a missing name: from the position then.
        const bool onward = key.size() == 2 && !key.at(0).isNull() && !m_sql.onward.isEmpty();
        QVariantMap values = m_bound;
        values.insert(QStringLiteral(":limit"), limit);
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
            entry.text = entryText(m_list, name);
            entry.data = q.value(0).toInt();
            if (m_list.extra)
                entry.extra = q.value(2).toString().trimmed();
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

    const PickerSql &m_list;
    const PickerStatements m_sql;
    const QVariantMap m_bound;
};

// Whether an entry's name is plain: text of printable ASCII alone, as many
// characters as bytes (nothing hidden after a NUL).
QString plainName(const PickerSql &sql)
{
    return QStringLiteral("(typeof(%1) = 'text' AND %1 NOT GLOB '*[^ -~]*' AND length(CAST(%1 AS BLOB)) = length(%1))")
        .arg(sql.nameColumn);
}

// The rows of the list's index of widths: the listed ones, with a
// condition true of every row that keeps other statements to their own
// indexes.
QString widthsCondition(const PickerSql &sql)
{
    return listedCondition(sql) + QStringLiteral(" AND typeof(id) IS NOT NULL");
}

// The index of the list's names that are not plain, and of plain ones by length.
bool createWidthIndexOf(QSqlQuery &q, const PickerSql &sql, QString *error)
{
    QString columns = QStringLiteral("%1, length(%2)").arg(plainName(sql), sql.nameColumn);
    // The sale products' business type first, as in the list's own index.
    if (!sql.bound.isEmpty())
        columns.prepend(kSaleProductTypeColumn + QStringLiteral(", "));
    if (q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_widths ON %2(%3) WHERE %4")
                   .arg(sql.index, sql.table, columns, widthsCondition(sql))))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool createIndexOf(QSqlQuery &q, const PickerSql &sql, QString *error)
{
    const QString condition = listedCondition(sql);
    if (q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)").arg(sql.index, sql.table, sql.indexColumns)
               + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition)))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// Table, triggers and the first counts go in together or not at all; a
// part found missing makes them anew.
void makeKeptCounts(const QSqlDatabase &db)
{
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Picker counts"));
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const KeptTable &kept : kKeptTables)
        for (const QString &end : kTriggerEnds)
            statements << QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(kept.triggers, end);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kKeptTable)
               << QStringLiteral("CREATE TABLE %1 (picker TEXT PRIMARY KEY, entries INTEGER NOT NULL)")
                      .arg(kKeptTable);
    for (const KeptTable &kept : kKeptTables) {
        // One row's share of each list added (+) or taken back (-).
        const auto shares = [&kept](const QString &row, const QString &sign) {
            QString sql;
            for (const PickerSql *list : kept.lists)
                sql += QStringLiteral("\n  UPDATE picker_counts SET entries = entries %1 1 WHERE picker = '%2' AND %3;")
                           .arg(sign, list->kept, listedCondition(*list, row));
            return sql;
        };
        const QString added = shares(QStringLiteral("NEW."), QStringLiteral("+"));
        const QString removed = shares(QStringLiteral("OLD."), QStringLiteral("-"));
        for (const PickerSql *list : kept.lists)
            statements << QStringLiteral("INSERT INTO %1 SELECT '%2', COUNT(*) FROM %3 WHERE %4")
                              .arg(kKeptTable, list->kept, kept.table, listedCondition(*list));
        statements << QStringLiteral("CREATE TRIGGER %1%2 AFTER INSERT ON %3 BEGIN%4\nEND")
                          .arg(kept.triggers, kTriggerEnds.at(0), kept.table, added)
                   << QStringLiteral("CREATE TRIGGER %1%2 AFTER UPDATE OF %3 ON %4 BEGIN%5%6\nEND")
                          .arg(kept.triggers, kTriggerEnds.at(1), kept.updateOf, kept.table, removed, added)
                   << QStringLiteral("CREATE TRIGGER %1%2 AFTER DELETE ON %3 BEGIN%4\nEND")
                          .arg(kept.triggers, kTriggerEnds.at(2), kept.table, removed);
    }
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Picker counts error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}

// Made from the rows: table, triggers and counts together or not at all.
void makeGroupKeptCounts(const QSqlDatabase &db)
{
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Sale list counts"));
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const GroupKept &kept : kGroupKept)
        for (const QString &trigger : groupTriggers(kept))
            statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kGroupKeptTable) << kGroupKeptTableSql;
    for (const GroupKept &kept : kGroupKept) {
        const QString listed = listedCondition(*kept.list);
        statements << QStringLiteral("INSERT INTO %1 SELECT '%2', %3, COUNT(*) FROM %4 WHERE %5 GROUP BY 2")
                          .arg(kGroupKeptTable, kept.picker, groupOf(kept, QString()), kept.table, listed)
                   << QStringLiteral("INSERT INTO %1 SELECT '%2', '', COUNT(*) FROM %3 WHERE %4")
                          .arg(kGroupKeptTable, totalOf(kept), kept.table, listed)
                   << groupTriggerSql(kept);
    }
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Sale list counts error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}

} // namespace

std::unique_ptr<ComboListSource> pickerSource(PickerList list, const QVariant &businessType)
{
    return std::make_unique<PickerSource>(pickerSql(list), businessType);
}

bool readPickerTextsBeyond(PickerList list, const QVariant &businessType, int plainChars, QStringList *out,
                           QString *error)
{
    out->clear();
    if (!databaseAvailable()) {
        if (error)
            *error = QStringLiteral("Database connection is not available.");
        return false;
    }
    const PickerSql &sql = pickerSql(list);
    const QString statement = pickerTextsBeyondStatement(list);
    QVariantMap values = boundValues(sql, businessType);
    values.insert(QStringLiteral(":chars"), plainChars);
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!runNamedQuery(q, statement, values, error))
        return false;
    while (q.next())
        out->append(entryText(sql, q.value(0)));
    return true;
}

QString pickerTextsBeyondStatement(PickerList list)
{
    const PickerSql &sql = pickerSql(list);
    QString condition = widthsCondition(sql);
    if (!sql.bound.isEmpty())
        condition += QStringLiteral(" AND ") + sql.bound;
    const QString rows = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(sql.nameColumn, sql.table, condition);
    // Read from the list's index of plain names and lengths.
    return rows + QStringLiteral(" AND %1 = 0 UNION ALL ").arg(plainName(sql)) + rows
        + QStringLiteral(" AND %1 = 1 AND length(%2) > :chars").arg(plainName(sql), sql.nameColumn);
}

QStringList pickerStatements(PickerList list)
{
    const PickerStatements statements = statementsOf(pickerSql(list));
    QStringList out{statements.count, statements.page};
    if (!statements.onward.isEmpty())
        out << statements.onward;
    return out;
}

bool createProductPickerIndexes(const QSqlDatabase &db, const QString &table, QString *error)
{
    QSqlQuery q(db);
    if (table == kNonGstSaleProducts.table)
        return createIndexOf(q, kNonGstSaleProducts, error) && createWidthIndexOf(q, kNonGstSaleProducts, error);
    return createIndexOf(q, kPurchasable, error) && createIndexOf(q, kReturnable, error)
        && createIndexOf(q, kGstSaleProducts, error) && createWidthIndexOf(q, kGstSaleProducts, error);
}

void ensurePickerSources()
{
    const QSqlDatabase db = appDatabase();
    if (!databaseAvailable())
        return;
    QSqlQuery q(db);
    QString error;
    for (const PickerSql *list : {&kCustomers, &kEveryCustomer, &kSuppliers}) {
        if (tableExists(db, list->table) && !createIndexOf(q, *list, &error))
            qWarning() << "Picker index error:" << error;
    }
    for (const PickerSql *list : {&kEveryCustomer, &kSuppliers}) {
        if (tableExists(db, list->table) && !createWidthIndexOf(q, *list, &error))
            qWarning() << "Picker index error:" << error;
    }
    const auto allExist = [&db](const auto &kept) {
        return std::all_of(std::begin(kept), std::end(kept),
                           [&db](const auto &one) { return tableExists(db, one.table); });
    };
    if (allExist(kKeptTables) && !keptCountsWhole(db))
        makeKeptCounts(db);
    if (allExist(kGroupKept) && !groupKeptCountsWhole(db))
        makeGroupKeptCounts(db);
}
