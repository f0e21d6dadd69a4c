#ifndef BUSINESSCATALOG_H
#define BUSINESSCATALOG_H

// Suggestion lists per business type: categories and brands in
// business_product_catalog, units per category in business_category_units.

// Creates both tables when missing; results ignored, nothing logged.
void ensureCatalogTables();

#endif // BUSINESSCATALOG_H
