#ifndef PRODUCTRECORDS_H
#define PRODUCTRECORDS_H

#include "core/prompts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One product row as the product dialogs read and write it. The GST fields
// (hsnCode, gstRate, taxType) are not used for non-GST products. Prices and
// stocks are read as storedNumber reads them, as the lists show them.
struct ProductRecord
{
    QString code;
    QString name;
    QString brand;
    QString category;
    QString uom;
    QString hsnCode;
    QVariant gstRate; // null when the row holds none
    QString taxType = QStringLiteral("Exclusive");
    double purchasePrice = 0;
    double salePrice = 0;
    double mrp = 0;
    double openingStock = 0;
    double minStockAlert = 0;
    QString status = QStringLiteral("Active");
    QString businessType;
};

// The outcome of reading a product for editing, with the message to show
// when it cannot be edited.
struct ProductLoadResult
{
    bool ok = false;
    ProductRecord product;
    Prompts::Kind kind = Prompts::Kind::Warning;
    QString title;
    QString text;
};

// The outcome of a save. On success the message is the information to show;
// code is the code written (a new product may have been given a fresher one).
struct ProductSaveResult
{
    enum Outcome { Saved, CodeRequired, NameRequired, DuplicateCode, NotSaved };

    Outcome outcome = NotSaved;
    bool ok() const { return outcome == Saved; }
    Prompts::Kind kind = Prompts::Kind::Warning;
    QString title;
    QString text;
    QString code;
};

// Reads a product of product_master / product_master_nongst for editing by
// the business type given; a product of another business is refused.
ProductLoadResult loadGstProduct(int productId, const QString &businessType);
ProductLoadResult loadNonGstProduct(int productId, const QString &businessType);

// Inserts (productId <= 0) or updates one product of the business type and
// records its category and brand in the business catalog. A new product's
// code is drawn afresh when the given one is taken.
ProductSaveResult saveGstProduct(const ProductRecord &product, int productId);
ProductSaveResult saveNonGstProduct(const ProductRecord &product, int productId);

// Fills the catalog of a business type that holds no entry at all with the
// built-in non-GST categories and brands of that type.
void seedNonGstCatalog(const QString &businessType);

// The names, categories and brands the business's non-GST products use, in
// name order (without regard to case), as stored.
struct ProductTexts
{
    QStringList names;
    QStringList categories;
    QStringList brands;
};
ProductTexts nonGstProductTexts(const QString &businessType);

// What a sale dialog fills in when a product is picked (the price read as
// storedNumber reads it); false when the product is not an active one of the
// business type.
struct SaleProductDefaults
{
    QString category;
    double salePrice = 0.0;
    double gstRate = 0.0;  // GST products only
    QString taxType;       // GST products only, trimmed
};
bool readSaleProductDefaults(const QString &table, int productId, const QVariant &businessType,
                             SaleProductDefaults *out);

// One GST product as an entry page needs it, read once when it is picked
// (the price read as storedNumber reads it).
struct EntryProduct
{
    int id = 0;
    QString name;
    QString brand;
    QString category;
    QString uom;
    QString hsnCode;
    double purchasePrice = 0.0;
    double gstRate = 0.0;
    QString gstRateText;             // as stored, for a rate that is no plain number
    QString taxType;                 // trimmed; "Exclusive" when none
};
bool readEntryProduct(int productId, EntryProduct *out, QString *errorText = nullptr);

// What a sales return fills in when a product is picked (the price read as
// storedNumber reads it); false when the product is not an active one.
struct ReturnProductDetails
{
    QString hsnCode;     // trimmed
    double salePrice = 0.0;
    QString gstRateText; // as stored, trimmed
};
bool readReturnProductDetails(int productId, ReturnProductDetails *out);

#endif // PRODUCTRECORDS_H
