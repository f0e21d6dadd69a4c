#include "pickersources.h"

#include "books/pageindexes.h"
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
    const PickerIndex &list; // the table, its index and the rows listed
    QLatin1String order;
    QLatin1String after;   // the rows after the key bound as :name, :id; empty: by position only
    QLatin1String columns; // id, name, then the extra's
    bool extra;
    QLatin1String bound = QLatin1String(); // a condition on the value bound as :business_type; empty: none
};

const PickerSql kPurchasable{kPurchasablePicker, QLatin1String("product_name COLLATE NOCASE, id"),
                             QLatin1String("(product_name, id) > (:name COLLATE NOCASE, :id)"),
                             QLatin1String("id, product_name"), false};

const PickerSql kReturnable{kReturnablePicker, QLatin1String("product_name, id"),
                            QLatin1String("(product_name, id) > (:name, :id)"),
                            QLatin1String("id, product_name, tax_type"), true};

const PickerSql kCustomers{kCustomerPicker, QLatin1String("name, id"), QLatin1String("(name, id) > (:name, :id)"),
                           QLatin1String("id, name"), false};

// Few suppliers, and names that may be missing: no reading on after a
// name. Every supplier is listed.
const PickerSql kSuppliers{kSupplierPicker, QLatin1String("name COLLATE NOCASE, id"), QLatin1String(),
                           QLatin1String("id, name"), false};

// The sale dialogs' customers, every one as stored, by name: names may be
// missing, so pages by position only, as the suppliers'.
const PickerSql kEveryCustomer{kEveryCustomerPicker, QLatin1String("name, id"), QLatin1String(),
                               QLatin1String("id, name"), false};

// The sale dialogs' products, each table's own; names are required, so
// a page reads on after the entry before it.
const auto kSaleProductType = QLatin1String("TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");

const PickerSql kGstSaleProducts{kGstSalePicker, QLatin1String("product_name, id"),
                                 QLatin1String("(product_name, id) > (:name, :id)"), QLatin1String("id, product_name"),
                                 false, kSaleProductType};

const PickerSql kNonGstSaleProducts{kNonGstSalePicker, QLatin1String("product_name, id"),
                                    QLatin1String("(product_name, id) > (:name, :id)"),
                                    QLatin1String("id, product_name"), false, kSaleProductType};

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
// and tests nothing per row.
QString listedCondition(const PickerSql &sql)
{
    return pickerListedSql(sql.list);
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
    const QString rows = QStringLiteral("SELECT %1 FROM %2").arg(sql.columns, sql.list.table) + where;
    const QString order = QStringLiteral(" ORDER BY %1 LIMIT :limit").arg(sql.order);
    PickerStatements statements{QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2").arg(sql.list.table, sql.list.index)
                                    + where,
                                QStringLiteral("SELECT COUNT(*) FROM %1").arg(sql.list.table) + where,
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
    return sql.list.named ? name.toString().trimmed() : name.toString();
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
    return pickerPlainNameSql(sql.list);
}

// The rows of the list's index of widths.
QString widthsCondition(const PickerSql &sql)
{
    return pickerWidthsSql(sql.list);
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
    const QString rows = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(sql.list.nameColumn, sql.list.table, condition);
    // Read from the list's index of plain names and lengths.
    return rows + QStringLiteral(" AND %1 = 0 UNION ALL ").arg(plainName(sql)) + rows
        + QStringLiteral(" AND %1 = 1 AND length(%2) > :chars").arg(plainName(sql), sql.list.nameColumn);
}

QStringList pickerStatements(PickerList list)
{
    const PickerStatements statements = statementsOf(pickerSql(list));
    QStringList out{statements.count, statements.page};
    if (!statements.onward.isEmpty())
        out << statements.onward;
    return out;
}

