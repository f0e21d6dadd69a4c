#ifndef PAGEINDEXES_H
#define PAGEINDEXES_H

#include "core/bookindexes.h"
#include "core/numberedcodes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The pages' own indexes, each declared once in the registry. A statement
// is served by an expression or partial index only when it says the
// index's expression or condition word for word: the pages build theirs
// from the same pieces below.
QList<BookIndex> pageIndexes();

// Codes numbered after a prefix, read by number from their indexes.
extern const NumberedCodes kPurchaseVoucherCodes;
extern const NumberedCodes kGstProductCodes;
extern const NumberedCodes kNonGstProductCodes;

// A text as the lists compare it: printable ASCII trimmed, missing or blank
// as the missing text; any other text has no key (NULL).
QString plainTextKeySql(const QString &column, const QString &missing);
// A figure as the lists compare it: a number as a double, nothing as 0; a
// text has no key.
QString storedFigureKeySql(const QString &column);

// A date that does not begin as "yyyy-MM-dd".
QString otherDateFormsSql(const QString &column);

// Whether a sales line stores its split into taxable value and GST, as the
// product-wise summary groups the lines; prefix is the lines' alias and a
// dot, or empty.
QString lineSplitTestSql(const QString &prefix);
// Whether a sales line holds an amount stored as a text or as bytes, whose
// paise the product-wise summary reads apart from the lines' index.
QString lineOddAmountsSql(const QString &prefix);

// The product names a line's rate cannot be looked up by as they are.
QString oddProductNamesSql();

// The customers the directory cannot search in the database: id is the id
// column, texts the searched ones ("NULL" for a column the book lacks).
QString directoryOddRowsSql(const QString &id, const QStringList &texts);

// The product lists' business type and their sort key of a column.
QString productListBusinessKeySql();
QString productListSortSql(const QString &column, bool number);

// The stock statement's name key and its condition of the count's index.
QString stockNameKeySql();
QString stockFiguresConditionSql();

// A picker's list: its table, its index and the rows it lists.
struct PickerIndex
{
    QLatin1String table;
    QLatin1String nameColumn;
    QLatin1String status;  // the status a listed row has; empty: any
    bool named;            // ids below 1 and blank names left out
    QLatin1String index;
    QLatin1String indexColumns;
    bool byBusinessType = false; // the list of one business type
};

extern const PickerIndex kPurchasablePicker;
extern const PickerIndex kReturnablePicker;
extern const PickerIndex kCustomerPicker;
extern const PickerIndex kEveryCustomerPicker;
extern const PickerIndex kSupplierPicker;
extern const PickerIndex kGstSalePicker;
extern const PickerIndex kNonGstSalePicker;

// A sale picker's business type as its index holds it.
QString pickerBusinessTypeSql();
// Whether a row is listed; empty when every row is.
QString pickerListedSql(const PickerIndex &picker);
// Whether an entry's name is plain printable ASCII.
QString pickerPlainNameSql(const PickerIndex &picker);
// The rows of the list's index of widths.
QString pickerWidthsSql(const PickerIndex &picker);

#endif // PAGEINDEXES_H
