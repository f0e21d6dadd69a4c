#ifndef PICKERSOURCES_H
#define PICKERSOURCES_H

#include "core/combolistmodel.h"

#include <QStringList>

#include <memory>

class QSqlDatabase;

// The long lists of the entry pages' pickers, read a page at a time from an
// index in the order shown; an entry's data is the row's id.
enum class PickerList {
    // The purchase page's products: GST products whose status is Active or
    // unset, by name with letter case ignored.
    PurchasableProducts,
    // The products a sales return may name: every active GST product, by
    // name, each entry's extra its tax type trimmed.
    ReturnProducts,
    // The customers a sales return may be for: every customer, by name.
    Customers,
    // The sale dialogs' customers: every customer as stored (names
    // untrimmed, any id), by name.
    EveryCustomer,
    // The purchase page's suppliers: every supplier as stored (names
    // untrimmed, any id), by name with letter case ignored.
    Suppliers,
    // The sale dialogs' products: the active GST, or non-GST, products of
    // the business type bound (blanks around either ignored), as stored
    // (names untrimmed, any id), by name.
    GstSaleProducts,
    NonGstSaleProducts,
};
// Products and the sales return's customers are listed by their names trimmed; ids below 1
// and names that trim to nothing are left out.

// `businessType`: the value the sale products' lists are for.
std::unique_ptr<ComboListSource> pickerSource(PickerList list, const QVariant &businessType = QVariant());

// The texts of the list's entries that could be wider than an entry of
// `plainChars` printable ASCII characters: those of more characters, and
// those holding anything else. False with the reason when unread.
bool readPickerTextsBeyond(PickerList list, const QVariant &businessType, int plainChars, QStringList *out,
                           QString *error);
// The statement it runs (:chars, and :business_type for the sale products).
QString pickerTextsBeyondStatement(PickerList list);

// The statements a source runs: the count through the list's index, a page
// from a position (:limit, :offset), and, where a list reads on after an
// entry, the page after it (:name, :id, :limit); the sale products' also
// bind :business_type.
QStringList pickerStatements(PickerList list);

#endif // PICKERSOURCES_H
