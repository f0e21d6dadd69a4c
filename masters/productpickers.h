#ifndef PRODUCTPICKERS_H
#define PRODUCTPICKERS_H

#include "core/combolistmodel.h"

#include <QStringList>

#include <memory>

class QSqlDatabase;

// The product lists of the entry pages' pickers, read a page at a time from
// an index in the order shown. An entry's text is the product's name
// trimmed, its data the product's id; ids below 1 and names that trim to
// nothing are left out.

// The purchase page's products: GST products whose status is Active or
// unset, by name with letter case ignored.
std::unique_ptr<ComboListSource> purchasableProductSource();

// The products a sales return may name: every active GST product, by name,
// each entry's extra its tax type trimmed.
std::unique_ptr<ComboListSource> returnProductSource();

// The statements the sources run: the count, a page from a position
// (:limit, :offset), and the page after an entry (:name, :id, :limit).
QStringList purchasablePickerStatements();
QStringList returnPickerStatements();

// Makes the indexes the pickers read from; false with the failure.
bool createProductPickerIndexes(const QSqlDatabase &db, QString *error);

// Makes the file keep how many products each picker lists, once at
// start-up; a source counts the products itself while any part is missing.
void ensureProductPickerCounts();

#endif // PRODUCTPICKERS_H
