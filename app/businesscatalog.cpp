/*
 * Creates the two suggestion tables in the open database, and does nothing when no database is
 * open.
 */
#include "businesscatalog.h"

#include "app/schema.h"

#include <QSqlQuery>

namespace {
// One value stands once per business type and entry type. SQLite compares this text with regard to
// case, so "Soap" and "soap" are two entries.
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
} // namespace

void ensureCatalogTables()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return;
    QSqlQuery q(db);
    q.exec(kCreateCatalog);
    q.exec(kCreateUnits);
}
