#include "productpickers.h"

#include "core/preparedquery.h"
#include "core/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// A name counts when something is left of it once trimmed as QString
// trims: these are the characters it takes off.
#define ORVIQ_BLANKS \
    "' ' || char(9, 10, 11, 12, 13, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, " \
    "8201, 8202, 8232, 8233, 8239, 8287, 12288)"
// "+id": the rowid is no way into the list. The statements repeat each
// index's condition word for word, so SQLite reads from the index alone and
// tests nothing per row.
#define ORVIQ_NAMED "+id > 0 AND TRIM(product_name, " ORVIQ_BLANKS ") <> ''"

struct PickerSql
{
    const char *condition;
    const char *order;
    const char *after; // the rows after the key bound as :name, :id
    const char *columns;
    bool taxType; // the third column
    const char *index;
};

const PickerSql kPurchasable{
    "COALESCE(status, 'Active') = 'Active' AND " ORVIQ_NAMED,
    "product_name COLLATE NOCASE, id",
    "(product_name, id) > (:name COLLATE NOCASE, :id)",
    "id, product_name",
    false,
    "CREATE INDEX IF NOT EXISTS idx_product_master_purchase_picker ON product_master("
    "product_name COLLATE NOCASE, id) WHERE COALESCE(status, 'Active') = 'Active' AND " ORVIQ_NAMED};

const PickerSql kReturnable{
    "status = 'Active' AND " ORVIQ_NAMED,
    "product_name, id",
    "(product_name, id) > (:name, :id)",
    "id, product_name, tax_type",
    true,
    "CREATE INDEX IF NOT EXISTS idx_product_master_return_picker ON product_master(product_name, id) "
    "WHERE status = 'Active' AND " ORVIQ_NAMED};

#undef ORVIQ_NAMED
#undef ORVIQ_BLANKS

// The count, a page from a position, and the page after an entry.
struct PickerStatements
{
    QString count;
    QString page;
    QString onward;
};

PickerStatements statementsOf(const PickerSql &sql)
{
    const QString rows = QStringLiteral("SELECT %1 FROM product_master WHERE %2")
                             .arg(QLatin1String(sql.columns), QLatin1String(sql.condition));
    const QString order = QStringLiteral(" ORDER BY %1 LIMIT :limit").arg(QLatin1String(sql.order));
    return {QStringLiteral("SELECT COUNT(*) FROM product_master WHERE %1").arg(QLatin1String(sql.condition)),
            rows + order + QStringLiteral(" OFFSET :offset"),
            rows + QStringLiteral(" AND ") + QLatin1String(sql.after) + order};
}

class ProductPickerSource : public ComboListSource
{
public:
    explicit ProductPickerSource(const PickerSql &sql)
        : m_sql(statementsOf(sql))
        , m_taxType(sql.taxType)
    {
    }

    bool count(int *entries, QString *error) override
    {
        *entries = 0;
        if (!available(error))
            return false;
        QSqlQuery q(appDatabase());
        if (!runQuery(q, m_sql.count, {}, error) || !q.next()) {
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
            if (m_taxType)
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

    const PickerStatements m_sql;
    const bool m_taxType;
};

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
    const PickerStatements sql = statementsOf(kPurchasable);
    return {sql.count, sql.page, sql.onward};
}

QStringList returnPickerStatements()
{
    const PickerStatements sql = statementsOf(kReturnable);
    return {sql.count, sql.page, sql.onward};
}

bool createProductPickerIndexes(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    for (const PickerSql *picker : {&kPurchasable, &kReturnable}) {
        if (!q.exec(QLatin1String(picker->index))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}
