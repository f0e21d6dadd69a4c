#include "pickersources.h"

#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/searchpattern.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

struct PickerSql
{
    QLatin1String table;
    QLatin1String nameColumn;
    QLatin1String status;  // the status a listed row has; empty: any
    bool named;            // ids below 1 and blank names left out, names trimmed
    QLatin1String order;
    QLatin1String after;   // the rows after the key bound as :name, :id; empty: by position only
    QLatin1String columns; // id, name, then the extra's
    bool extra;
    QLatin1String index;
    QLatin1String indexColumns;
    QLatin1String bound = QLatin1String(); // a condition on the value bound as :business_type; empty: none
};

const PickerSql kPurchasable{
    QLatin1String("product_master"),
    QLatin1String("product_name"),
    QLatin1String("COALESCE(status, 'Active') = 'Active'"),
    true,
    QLatin1String("product_name COLLATE NOCASE, id"),
    QLatin1String("(product_name, id) > (:name COLLATE NOCASE, :id)"),
    QLatin1String("id, product_name"),
    false,
    QLatin1String("idx_product_master_purchase_picker"),
    QLatin1String("product_name COLLATE NOCASE, id")};

const PickerSql kReturnable{
    QLatin1String("product_master"),
    QLatin1String("product_name"),
    QLatin1String("status = 'Active'"),
    true,
    QLatin1String("product_name, id"),
    QLatin1String("(product_name, id) > (:name, :id)"),
    QLatin1String("id, product_name, tax_type"),
    true,
    QLatin1String("idx_product_master_return_picker"),
    QLatin1String("product_name, id")};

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
    QLatin1String("name, id")};

// Few suppliers, and names that may be missing: no reading on after a
// name. Every supplier is listed; the condition, true of every row, only
// keeps the index to this list, so the plans of the other statements on
// suppliers stay as they were.
const PickerSql kSuppliers{
    QLatin1String("suppliers"),
    QLatin1String("name"),
    QLatin1String("+id IS NOT NULL"),
    false,
    QLatin1String("name COLLATE NOCASE, id"),
    QLatin1String(),
    QLatin1String("id, name"),
    false,
    QLatin1String("idx_suppliers_picker"),
    QLatin1String("name COLLATE NOCASE, id")};

// The sale dialogs' customers, every one as stored, by name: names may be
// missing, so pages by position only, as the suppliers'; the customers'
// statements elsewhere keep their plans for the same reason.
const PickerSql kEveryCustomer{
    QLatin1String("customers"),
    QLatin1String("name"),
    QLatin1String("+id IS NOT NULL"),
    false,
    QLatin1String("name, id"),
    QLatin1String(),
    QLatin1String("id, name"),
    false,
    QLatin1String("idx_customers_every_picker"),
    QLatin1String("name, id")};

// The sale dialogs' products, each table's own; names are required, so
// a page reads on after the entry before it. "+id": as the customers'.
const auto kSaleProductTypeColumn = QLatin1String("TRIM(COALESCE(business_type, ''))");
const auto kSaleProductType = QLatin1String("TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");

const PickerSql kGstSaleProducts{
    QLatin1String("product_master"),
    QLatin1String("product_name"),
    QLatin1String("status = 'Active' AND +id IS NOT NULL"),
    false,
    QLatin1String("product_name, id"),
    QLatin1String("(product_name, id) > (:name, :id)"),
    QLatin1String("id, product_name"),
    false,
    QLatin1String("idx_product_master_sale_picker"),
    QLatin1String("TRIM(COALESCE(business_type, '')), product_name, id"),
    kSaleProductType};

const PickerSql kNonGstSaleProducts{
    QLatin1String("product_master_nongst"),
    QLatin1String("product_name"),
    QLatin1String("status = 'Active' AND +id IS NOT NULL"),
    false,
    QLatin1String("product_name, id"),
    QLatin1String("(product_name, id) > (:name, :id)"),
    QLatin1String("id, product_name"),
    false,
    QLatin1String("idx_product_master_nongst_sale_picker"),
    QLatin1String("TRIM(COALESCE(business_type, '')), product_name, id"),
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

// Whether a row is listed; empty when every row is. The statements repeat
// the index's condition word for word, so SQLite reads from the index alone
// and tests nothing per row; "+id": the rowid is no way into the list.
QString listedCondition(const PickerSql &sql)
{
    QStringList terms;
    if (!sql.status.isEmpty())
        terms << QString(sql.status);
    if (sql.named)
        terms << QStringLiteral("+id > 0 AND TRIM(%1, %2) <> ''").arg(sql.nameColumn, sqlTrimmedBlanks());
    return terms.join(QLatin1String(" AND "));
}

// The count, a page from a position, and the page after an entry. The
// count names the list's index: another index of the table's rows alike
// (the stock statement's, of every active product) would read each row.
// Where the list's index cannot serve it, the rows are counted as SQLite
// plans.
struct PickerStatements
{
    QString count;
    QString anyCount;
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
    PickerStatements statements{QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2").arg(sql.table, sql.index)
                                    + where,
                                QStringLiteral("SELECT COUNT(*) FROM %1").arg(sql.table) + where,
                                rows + order + QStringLiteral(" OFFSET :offset"), QString()};
    if (!sql.after.isEmpty())
        statements.onward = rows + (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
            + sql.after + order;
    return statements;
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
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if ((!runNamedQuery(q, m_sql.count, m_bound) && !runNamedQuery(q, m_sql.anyCount, m_bound, error))
            || !q.next()) {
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
}
