#ifndef BUSINESSCATALOG_H
#define BUSINESSCATALOG_H

#include <QString>
#include <QStringList>

// Suggestion lists per business type: categories and brands in
// business_product_catalog, units per category in business_category_units.

// Creates both tables when missing; results ignored, nothing logged.
void ensureCatalogTables();

// The two CREATE TABLE IF NOT EXISTS statements, for a page that logs its
// own failures.
QString catalogTableSql();
QString categoryUnitsTableSql();

// Puts the built-in categories, brands and category units of the business
// type into the two tables, adding only what is missing, in one transaction.
// A blank type does nothing; a closed connection is not opened.
void seedBusinessCatalog(const QString &businessType);

// The entry type stored for the editor's two lists.
enum class CatalogEntryType { Category, Brand };
QString catalogEntryTypeText(CatalogEntryType type);

// The entries of one type for a business type (compared trimmed), each
// trimmed, sorted without regard to case. Empty when the query fails.
QStringList catalogEntries(const QString &businessType, CatalogEntryType type);

// Adds one entry (INSERT OR IGNORE, so an exact duplicate is no error).
// False with the driver's text when the insert fails or the connection is
// not usable (then the error text is empty).
bool addCatalogEntry(const QString &businessType, CatalogEntryType type, const QString &value,
                     QString *error = nullptr);

// Removes one entry of the business type, both compared trimmed.
void removeCatalogEntry(const QString &businessType, CatalogEntryType type,
                        const QString &value);

#endif // BUSINESSCATALOG_H
