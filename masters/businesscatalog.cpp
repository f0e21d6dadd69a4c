/*
 * Keeps the suggestion lists of each business type in two database tables, which are filled from
 * the built-in catalogue and then read and edited entry by entry. Seeding creates the tables
 * first; reading, adding and removing expect them to exist and fail at prepare otherwise. The
 * functions share the connection from appDatabase() and give up when it is not open.
 */
#include "businesscatalog.h"

#include "masters/builtincatalog.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// The key compares exact text, so one name may be stored both as category and as brand, and values
// differing in case are separate rows.
const auto kCreateCatalog = QLatin1String(R"(CREATE TABLE IF NOT EXISTS business_product_catalog (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    business_type TEXT NOT NULL,
    entry_type TEXT NOT NULL,
    entry_value TEXT NOT NULL,
    UNIQUE(business_type, entry_type, entry_value)))");

const auto kCreateUnits = QLatin1String(R"(CREATE TABLE IF NOT EXISTS business_category_units (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    business_type TEXT NOT NULL,
    category TEXT NOT NULL,
    unit_value TEXT NOT NULL,
    UNIQUE(business_type, category, unit_value)))");

// A seed row already there writes nothing: an ignored insert still moves the
// table's id sequence, which would change the file at every visit.
const auto kInsertEntry = QLatin1String(
    "INSERT INTO business_product_catalog (business_type, entry_type, entry_value) "
    "SELECT :business_type, :entry_type, :entry_value WHERE NOT EXISTS (SELECT 1 FROM business_product_catalog "
    "WHERE business_type = :business_type AND entry_type = :entry_type AND entry_value = :entry_value)");

// The same guard for units. Each placeholder occurs twice, and one bindValue by name fills both
// places.
const auto kInsertUnit = QLatin1String(
    "INSERT INTO business_category_units (business_type, category, unit_value) "
    "SELECT :business_type, :category, :unit_value WHERE NOT EXISTS (SELECT 1 FROM business_category_units "
    "WHERE business_type = :business_type AND category = :category AND unit_value = :unit_value)");

// Stored and given business types are both trimmed, but their case has to agree. NOCASE folds
// ASCII letters alone when sorting.
const auto kSelectEntries = QLatin1String(
    "SELECT entry_value FROM business_product_catalog "
    "WHERE TRIM(business_type) = TRIM(:business_type) AND entry_type = :entry_type "
    "ORDER BY entry_value COLLATE NOCASE");

// Compares trimmed, unlike the exact test in kInsertEntry, so one call removes "Seeds" and "Seeds
// " together if both are stored.
const auto kDeleteEntry = QLatin1String(
    "DELETE FROM business_product_catalog "
    "WHERE TRIM(business_type) = TRIM(:business_type) AND entry_type = :entry_type "
    "AND TRIM(entry_value) = TRIM(:value)");
} // namespace

void ensureCatalogTables()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen() || schemaStepsClosed())
        return;
    QSqlQuery q(db);
    q.exec(kCreateCatalog);
    q.exec(kCreateUnits);
}

QString catalogTableSql()
{
    return kCreateCatalog;
}

QString categoryUnitsTableSql()
{
    return kCreateUnits;
}

void seedBusinessCatalog(const QString &businessType)
{
    if (businessType.trimmed().isEmpty())
        return;
    // Must come before the statements are prepared, because SQLite compiles them against existing
    // tables and prepare fails when one is missing.
    ensureCatalogTables();
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return;

    // The lookup ignores case and outer spaces, but the rows below store the business type as
    // given.
    const BuiltInCatalog catalog = builtInCatalog(businessType);

    // About a hundred and fifty rows: one commit instead of one per row keeps
    // picking a business type quick.
    DbTransaction transaction(db);

    QSqlQuery entry(db);
    // One prepared statement serves all entries, with new values bound for each. The result of
    // exec is not looked at, so a failed row does not stop the next.
    if (entry.prepare(kInsertEntry)) {
        const auto insertAll = [&](const QStringList &values, const QString &type) {
            for (const QString &value : values) {
                entry.bindValue(QStringLiteral(":business_type"), businessType);
                entry.bindValue(QStringLiteral(":entry_type"), type);
                entry.bindValue(QStringLiteral(":entry_value"), value.trimmed());
                entry.exec();
            }
        };
        insertAll(catalog.categories, catalogEntryTypeText(CatalogEntryType::Category));
        insertAll(catalog.brands, catalogEntryTypeText(CatalogEntryType::Brand));
    }

    QSqlQuery unit(db);
    if (unit.prepare(kInsertUnit)) {
        // Every category is paired with its own units. "service provider" gives 8 categories times
        // 12 units, 96 rows, beside 8 categories and 3 brands in the other table: 107 in all.
        for (const QString &category : catalog.categories) {
            for (const QString &value : builtInUnits(businessType, category)) {
                unit.bindValue(QStringLiteral(":business_type"), businessType);
                unit.bindValue(QStringLiteral(":category"), category.trimmed());
                unit.bindValue(QStringLiteral(":unit_value"), value.trimmed());
                unit.exec();
            }
        }
    }

    // Reached even when one of the two prepares failed, so the other half is still kept.
    transaction.commit();
}

// These words are stored in entry_type and filter reads and deletes; changing one would hide the
// rows already saved under it.
QString catalogEntryTypeText(CatalogEntryType type)
{
    return type == CatalogEntryType::Category ? QStringLiteral("category")
                                              : QStringLiteral("brand");
}

QStringList catalogEntries(const QString &businessType, CatalogEntryType type)
{
    QStringList out;
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return out;
    QSqlQuery q(db);
    // A missing table shows up here, and the caller gets the same empty list as for a business
    // without entries.
    if (!q.prepare(kSelectEntries))
        return out;
    q.bindValue(QStringLiteral(":business_type"), businessType);
    q.bindValue(QStringLiteral(":entry_type"), catalogEntryTypeText(type));
    if (!q.exec())
        return out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

bool addCatalogEntry(const QString &businessType, CatalogEntryType type, const QString &value,
                     QString *error)
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        if (error)
            error->clear();
        return false;
    }
    QSqlQuery q(db);
    bool ok = q.prepare(kInsertEntry);
    if (ok) {
        q.bindValue(QStringLiteral(":business_type"), businessType);
        q.bindValue(QStringLiteral(":entry_type"), catalogEntryTypeText(type));
        q.bindValue(QStringLiteral(":entry_value"), value);
        // A duplicate counts as success: the inner SELECT yields no row, nothing is inserted and
        // exec still returns true. The error text is left untouched then.
        ok = q.exec();
    }
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

// A built-in entry removed here returns at the next seedBusinessCatalog for that type, because
// seeding inserts whatever is missing.
void removeCatalogEntry(const QString &businessType, CatalogEntryType type,
                        const QString &value)
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return;
    QSqlQuery q(db);
    if (!q.prepare(kDeleteEntry))
        return;
    q.bindValue(QStringLiteral(":business_type"), businessType);
    q.bindValue(QStringLiteral(":entry_type"), catalogEntryTypeText(type));
    q.bindValue(QStringLiteral(":value"), value);
    q.exec();
}
