#ifndef PRODUCTTABLES_H
#define PRODUCTTABLES_H

#include "books/companyprofilestore.h"
#include <QString>

class QWidget;

// The two product tables: product_master (GST products) and
// product_master_nongst (products sold without GST). Every product belongs to
// one business type; pages list only those of the company's current type.

inline const QString kGstProductTable = QStringLiteral("product_master");
inline const QString kNonGstProductTable = QStringLiteral("product_master_nongst");

// Creates product_master (and the catalog tables), adds the columns an older
// file lacks, the business-type column, the indexes, and links unassigned
// products once. A failed create shows "Database Error" over messageParent.
// True when the table is usable.
bool ensureGstProductTable(QWidget *messageParent = nullptr);
bool ensureNonGstProductTable(QWidget *messageParent = nullptr);

// Adds business_type to one of the two product tables when it is missing.
// False when the database is not open, the table is not a product table or
// the column could not be added.
bool ensureBusinessTypeColumn(const QString &table);

// Gives products without a business type the company's type, but only while
// no product of the table carries one (an old file from before business
// types); once any product has a type, blank products stay unassigned.
// A failed update is logged under failureLogText when the caller gives one.
void linkUnassignedProducts(const QString &table, const QString &failureLogText = QString());

// currentBusinessType, a failed read logged under the table's page.
QString productBusinessType(const QString &table);

// The next free "ITM-" code of the table (codes are counted per table).
QString nextProductCode(const QString &table);

#endif // PRODUCTTABLES_H
