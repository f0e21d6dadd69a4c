/*
 * Loads, checks and saves products of the GST and the non-GST table, and reads the product values
 * other pages fill in. Each public load or save passes a ProductKind to one shared routine, which
 * picks its statements and texts by it. A save trims the record, checks the required fields, tests
 * the code, writes the row and only then adds the category and brand to the catalog. Loads and
 * saves show nothing themselves: they return a title, a text and a message kind to the caller. The
 * smaller readers further down each run a statement of their own.
 */
#include "productrecords.h"

#include "books/money.h"
#include "masters/businesscatalog.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "masters/producttables.h"
#include "masters/productvocabulary.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The loader reads these values by column name, so their order is free, but it needs every column
// listed here.
const auto kLoadGst = QLatin1String(
    "SELECT product_code, product_name, brand, category, uom, hsn_code, gst_rate, tax_type, "
    "purchase_price, sale_price, mrp, opening_stock, min_stock_alert, status, business_type "
    "FROM product_master WHERE id = :id LIMIT 1");

const auto kLoadNonGst = QLatin1String(
    "SELECT product_code, product_name, category, brand, uom, purchase_price, sale_price, mrp, "
    "opening_stock, min_stock_alert, status, business_type "
    "FROM product_master_nongst WHERE id = :id LIMIT 1");

const auto kInsertGst = QLatin1String(
    "INSERT INTO product_master (product_code, product_name, brand, category, uom, hsn_code, "
    "gst_rate, tax_type, purchase_price, sale_price, mrp, opening_stock, min_stock_alert, status, "
    "business_type) VALUES (:product_code, :product_name, :brand, :category, :uom, :hsn_code, "
    ":gst_rate, :tax_type, :purchase_price, :sale_price, :mrp, :opening_stock, :min_stock_alert, "
    ":status, :business_type)");

// The code is not among the columns set, so an edit keeps the stored one. The row is matched by id
// and trimmed business type together; when either differs, no row changes and the save reports
// that. The business type stands here twice, once to be written and once to be matched, under two
// names.
const auto kUpdateGst = QLatin1String(
    "UPDATE product_master SET product_name = :product_name, brand = :brand, "
    "category = :category, uom = :uom, hsn_code = :hsn_code, gst_rate = :gst_rate, "
    "tax_type = :tax_type, purchase_price = :purchase_price, sale_price = :sale_price, mrp = :mrp, "
    "opening_stock = :opening_stock, min_stock_alert = :min_stock_alert, status = :status, "
    "business_type = :business_type "
    "WHERE id = :id AND TRIM(COALESCE(business_type, '')) = TRIM(:business_type_match)");

const auto kInsertNonGst = QLatin1String(
    "INSERT INTO product_master_nongst (product_code, product_name, category, brand, uom, "
    "purchase_price, sale_price, mrp, opening_stock, min_stock_alert, status, business_type) "
    "VALUES (:product_code, :product_name, :category, :brand, :uom, :purchase_price, :sale_price, "
    ":mrp, :opening_stock, :min_stock_alert, :status, :business_type)");

// The business type only selects the row and is not rewritten, so one placeholder serves, unlike
// in the GST update.
const auto kUpdateNonGst = QLatin1String(
    "UPDATE product_master_nongst SET product_name = :product_name, category = :category, "
    "brand = :brand, uom = :uom, purchase_price = :purchase_price, sale_price = :sale_price, "
    "mrp = :mrp, opening_stock = :opening_stock, min_stock_alert = :min_stock_alert, "
    "status = :status "
    "WHERE id = :id AND TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");

// Everything that differs between the GST and the non-GST products.
struct ProductKind
{
    // Chooses between the statements and decides whether HSN code, GST rate and tax type are read
    // and bound.
    bool gst;
    QString table;
    // Stands before the product's own business type in the refusal to edit; otherBusinessEnd
    // closes that message after the current one.
    QString otherBusinessIntro;
    QString otherBusinessEnd;
    QString duplicateText;
    QString updateFailedText;
    // Shown when the update ran without an error but matched no row.
    QString notLinkedText;
    QString updatedText;
    QString saveFailedText;
    QString addedText;
};

// Built on the first call and shared from then on, so the returned reference stays valid.
const ProductKind &gstKind()
{
    static const ProductKind k{
        true,
        kGstProductTable,
        QStringLiteral("This product is linked with:\n\n"),
        QStringLiteral("\n\nThe product cannot be edited from this business."),
        QStringLiteral("This Product Code already exists."),
        QStringLiteral("Unable to update product.\n\n"),
        QStringLiteral("The product could not be updated because it is not linked with the current "
                       "Company Profile."),
        QStringLiteral("Product has been updated successfully.\n\nBusiness Type: "),
        QStringLiteral("Unable to save product.\n\n"),
        QStringLiteral("Product has been added successfully.\n\nBusiness Type: ")};
    return k;
}

const ProductKind &nonGstKind()
{
    static const ProductKind k{
        false,
        kNonGstProductTable,
        QStringLiteral("This product belongs to:\n\n"),
        QStringLiteral("\n\nThis product cannot be edited here."),
        QStringLiteral("Product Code / SKU already exists."),
        QStringLiteral("Unable to update Non-GST product.\n\n"),
        QStringLiteral("The product could not be updated.\n\nIt may belong to another Business "
                       "Profile."),
        QStringLiteral("Non-GST product updated successfully.\n\nBusiness Type: "),
        QStringLiteral("Unable to save Non-GST product.\n\n"),
        QStringLiteral("Non-GST product added successfully.\n\nBusiness Type: ")};
    return k;
}

// Leaves ok at its default; loadProduct sets it only after every test has passed.
ProductLoadResult refusedLoad(Prompts::Kind kind, const QString &title, const QString &text)
{
    ProductLoadResult r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    return r;
}

// The code goes back with every outcome of a save, since the save may have replaced the one it was
// given.
ProductSaveResult outcome(ProductSaveResult::Outcome o, Prompts::Kind kind, const QString &title,
                          const QString &text, const QString &code = QString())
{
    ProductSaveResult r;
    r.outcome = o;
    r.kind = kind;
    r.title = title;
    r.text = text;
    r.code = code;
    return r;
}

// Reads the row first and tests its business type afterwards, so the refusal can name the business
// the product belongs to. The record reaches the caller only on success.
ProductLoadResult loadProduct(const ProductKind &kind, int productId, const QString &businessType)
{
    const QSqlDatabase db = appDatabase();
    QSqlQuery q(db);
    if (!q.prepare(kind.gst ? kLoadGst : kLoadNonGst)) {
        return refusedLoad(Prompts::Kind::Critical, QStringLiteral("Database Error"),
                           QStringLiteral("Unable to load product.\n\n") + q.lastError().text());
    }
    q.bindValue(QStringLiteral(":id"), productId);
    if (!q.exec()) {
        return refusedLoad(Prompts::Kind::Critical, QStringLiteral("Database Error"),
                           QStringLiteral("Unable to load product.\n\n") + q.lastError().text());
    }
    if (!q.next()) {
        return refusedLoad(Prompts::Kind::Warning, QStringLiteral("Product Not Found"),
                           QStringLiteral("The selected product no longer exists."));
    }

    ProductRecord p;
    const auto text = [&q](const char *column) { return q.value(column).toString(); };
    // Prices and stocks as the lists read them, a value that is no number as 0.
    const auto number = [&q](const char *column) { return storedNumber(q.value(column)); };
    p.code = text("product_code");
    p.name = text("product_name");
    p.brand = text("brand");
    p.category = text("category");
    p.uom = text("uom");
    if (kind.gst) {
        p.hsnCode = text("hsn_code");
        const QVariant rate = q.value("gst_rate");
        // A NULL rate stays an empty QVariant, which the caller can tell from a rate of 0; a
        // stored 18 becomes 18.0.
        p.gstRate = rate.isNull() ? QVariant() : QVariant(rate.toDouble());
        p.taxType = text("tax_type");
    }
    p.purchasePrice = number("purchase_price");
    p.salePrice = number("sale_price");
    p.mrp = number("mrp");
    p.openingStock = number("opening_stock");
    p.minStockAlert = number("min_stock_alert");
    p.status = text("status");
    p.businessType = text("business_type");

    const QString stored = p.businessType.trimmed();
    // A product without a business type may be loaded from any business. Otherwise both sides are
    // compared trimmed and without letter case: " Grocery " matches "grocery", while "Pharmacy" is
    // refused.
    if (!stored.isEmpty() && stored.compare(businessType.trimmed(), Qt::CaseInsensitive) != 0) {
        return refusedLoad(Prompts::Kind::Warning,
                           QStringLiteral("Product Belongs To Another Business"),
                           kind.otherBusinessIntro + stored
                               + QStringLiteral("\n\nCurrent Company Profile:\n") + businessType
                               + kind.otherBusinessEnd);
    }
    ProductLoadResult r;
    r.ok = true;
    r.product = p;
    return r;
}

// Failed is kept apart from Free so that a database error is not mistaken for an unused code.
enum class CodeTest { Free, Taken, Failed };

// Whether another product of the table already carries the code, letter
// case ignored.
CodeTest testCode(const ProductKind &kind, const QString &code, int productId, QString *error)
{
    QSqlQuery q(appDatabase());
    QString sql = QStringLiteral("SELECT id FROM %1 WHERE LOWER(product_code) = LOWER(:code)")
                      .arg(kind.table);
    // When editing, the product's own row is left out; otherwise its unchanged code would count as
    // taken.
    if (productId > 0)
        sql += QStringLiteral(" AND id <> :id");
    sql += QStringLiteral(" LIMIT 1");
    if (q.prepare(sql)) {
        q.bindValue(QStringLiteral(":code"), code);
        if (productId > 0)
            q.bindValue(QStringLiteral(":id"), productId);
        // A failed run falls through to the same error handling as a failed prepare.
        if (q.exec())
            return q.next() ? CodeTest::Taken : CodeTest::Free;
    }
    *error = q.lastError().text();
    return CodeTest::Failed;
}

// Binds the names that all four insert and update statements have in common. Code, id and business
// type are bound by saveProduct, because their use differs between adding and editing.
void bindCommon(QSqlQuery &q, const ProductRecord &p)
{
    q.bindValue(QStringLiteral(":product_name"), p.name);
    q.bindValue(QStringLiteral(":brand"), p.brand);
    q.bindValue(QStringLiteral(":category"), p.category);
    q.bindValue(QStringLiteral(":uom"), p.uom);
    q.bindValue(QStringLiteral(":purchase_price"), p.purchasePrice);
    q.bindValue(QStringLiteral(":sale_price"), p.salePrice);
    q.bindValue(QStringLiteral(":mrp"), p.mrp);
    q.bindValue(QStringLiteral(":opening_stock"), p.openingStock);
    q.bindValue(QStringLiteral(":min_stock_alert"), p.minStockAlert);
    q.bindValue(QStringLiteral(":status"), p.status);
}

// Only for the GST statements; the non-GST ones have none of these placeholders.
void bindGst(QSqlQuery &q, const ProductRecord &p)
{
    q.bindValue(QStringLiteral(":hsn_code"), p.hsnCode);
    // An empty rate is written as 0, so a product loaded with a NULL rate and saved with it still
    // empty has 0 from then on.
    q.bindValue(QStringLiteral(":gst_rate"), p.gstRate.isNull() ? 0.0 : p.gstRate.toDouble());
    q.bindValue(QStringLiteral(":tax_type"), p.taxType);
}

// The category and brand join the catalog after the product is written; a
// failure there does not undo the product.
void recordCatalogEntries(const ProductKind &kind, const ProductRecord &p)
{
    const auto add = [&](CatalogEntryType type, const QString &value) {
        // Category and brand are optional, and a blank one makes no catalog entry.
        if (value.isEmpty())
            return;
        QString error;
        // A failure is logged for non-GST products only; in both cases the save still counts as
        // done.
        if (!addCatalogEntry(p.businessType, type, value, &error) && !kind.gst)
            qWarning().noquote() << "NonGstProductMaster: Catalog save failed:" << error;
    };
    ensureCatalogTables();
    add(CatalogEntryType::Category, p.category);
    add(CatalogEntryType::Brand, p.brand);
}

// The record is taken by value, so trimming and a replaced code do not reach the caller's copy;
// the final code comes back in the result. An id of 0 or less means a new product.
ProductSaveResult saveProduct(const ProductKind &kind, ProductRecord p, int productId)
{
    p.businessType = p.businessType.trimmed();
    p.code = p.code.trimmed();
    p.name = p.name.trimmed();
    p.brand = p.brand.trimmed();
    p.category = p.category.trimmed();
    p.uom = p.uom.trimmed();
    p.hsnCode = p.hsnCode.trimmed();
    const bool adding = productId <= 0;
    const auto warning = Prompts::Kind::Warning;
    const auto critical = Prompts::Kind::Critical;

    // The checks stop at the first failure. A missing code or name has its own outcome, so the
    // caller can tell which field is meant.
    if (p.businessType.isEmpty()) {
        return outcome(ProductSaveResult::NotSaved, warning,
                       QStringLiteral("Company Profile Required"),
                       QStringLiteral("Business Type is not configured in Company Profile."), p.code);
    }
    if (p.code.isEmpty()) {
        return outcome(ProductSaveResult::CodeRequired, warning, QStringLiteral("Validation"),
                       QStringLiteral("Product Code is required."), p.code);
    }
    if (p.name.isEmpty()) {
        return outcome(ProductSaveResult::NameRequired, warning, QStringLiteral("Validation"),
                       QStringLiteral("Product Name is required."), p.code);
    }

    QString error;
    CodeTest test = testCode(kind, p.code, productId, &error);
    // An edit with a taken code is refused rather than renumbered, because the product already has
    // a code of its own.
    if (test == CodeTest::Taken && !adding) {
        return outcome(ProductSaveResult::DuplicateCode, warning,
                       QStringLiteral("Duplicate Product Code"), kind.duplicateText, p.code);
    }
    if (test == CodeTest::Taken) {
        // A new product whose code is taken gets the next code for the table instead of a refusal.
        // The new code is tested once, and if that is taken too the save gives up rather than
        // looping.
        p.code = nextProductCode(kind.table);
        test = testCode(kind, p.code, 0, &error);
        if (test == CodeTest::Taken) {
            return outcome(ProductSaveResult::NotSaved, warning,
                           QStringLiteral("Product Code Conflict"),
                           QStringLiteral("A unique Product Code could not be generated. Please "
                                          "click Save again."),
                           p.code);
        }
    }
    // Catches a failure of either test, the first one or the one on the replaced code.
    if (test == CodeTest::Failed) {
        return outcome(ProductSaveResult::NotSaved, critical, QStringLiteral("Database Error"),
                       error, p.code);
    }

    QSqlQuery q(appDatabase());
    bool ok = false;
    if (adding) {
        // A failed prepare is remembered in ok and reported further down together with a failed
        // run, after the binding.
        ok = prepareQuery(q, kind.gst ? kInsertGst : kInsertNonGst);
        q.bindValue(QStringLiteral(":product_code"), p.code);
        q.bindValue(QStringLiteral(":business_type"), p.businessType);
    } else {
        ok = prepareQuery(q, kind.gst ? kUpdateGst : kUpdateNonGst);
        q.bindValue(QStringLiteral(":id"), productId);
        q.bindValue(QStringLiteral(":business_type"), p.businessType);
        // Only the GST update has this second name for the business type.
        if (kind.gst)
            q.bindValue(QStringLiteral(":business_type_match"), p.businessType);
    }
    bindCommon(q, p);
    if (kind.gst)
        bindGst(q, p);

    if (!ok || !q.exec()) {
        return adding ? outcome(ProductSaveResult::NotSaved, critical, QStringLiteral("Save Failed"),
                                kind.saveFailedText + q.lastError().text(), p.code)
                      : outcome(ProductSaveResult::NotSaved, critical, QStringLiteral("Update Failed"),
                                kind.updateFailedText + q.lastError().text(), p.code);
    }
    // An update that matches nothing is no SQL error, so the row count has to tell: the product is
    // gone or has another business type. SQLite counts a matched row even when its values stay the
    // same, so saving without changes still passes.
    if (!adding && q.numRowsAffected() < 1) {
        return outcome(ProductSaveResult::NotSaved, warning, QStringLiteral("Update Not Completed"),
                       kind.notLinkedText, p.code);
    }

    // Reached only once the product row is written, so a refused or failed save adds nothing to
    // the catalog.
    recordCatalogEntries(kind, p);
    return adding ? outcome(ProductSaveResult::Saved, Prompts::Kind::Information,
                            QStringLiteral("Product Added"), kind.addedText + p.businessType, p.code)
                  : outcome(ProductSaveResult::Saved, Prompts::Kind::Information,
                            QStringLiteral("Product Updated"), kind.updatedText + p.businessType,
                            p.code);
}

} // namespace

ProductLoadResult loadGstProduct(int productId, const QString &businessType)
{
    return loadProduct(gstKind(), productId, businessType);
}

ProductLoadResult loadNonGstProduct(int productId, const QString &businessType)
{
    return loadProduct(nonGstKind(), productId, businessType);
}

ProductSaveResult saveGstProduct(const ProductRecord &product, int productId)
{
    return saveProduct(gstKind(), product, productId);
}

ProductSaveResult saveNonGstProduct(const ProductRecord &product, int productId)
{
    return saveProduct(nonGstKind(), product, productId);
}

// Fills the catalog of a business type with the built-in categories and brands, but only while it
// has no entries. With a blank type, a closed database or a failed query it does nothing and
// reports nothing.
void seedNonGstCatalog(const QString &businessType)
{
    const QString type = businessType.trimmed();
    QSqlDatabase db = appDatabase();
    if (type.isEmpty() || !db.isValid() || !db.isOpen())
        return;
    QSqlQuery create(db);
    if (!create.exec(catalogTableSql()))
        return;
    QSqlQuery count(db);
    // One entry of either sort is enough to stop the filling, so calling this again does not bring
    // back built-in entries missing from a catalog in use.
    if (!runNamedQuery(count,
                  QStringLiteral("SELECT COUNT(*) FROM business_product_catalog "
                                 "WHERE TRIM(business_type) = TRIM(:business_type)"),
                  {{QStringLiteral(":business_type"), type}})
        || !count.next() || count.value(0).toLongLong() > 0)
        return;

    // Some twenty rows: one commit for all of them.
    DbTransaction transaction(db);
    // The results are not looked at, so an entry that cannot be added does not stop the ones after
    // it.
    for (const QString &value : builtInNonGstCategories(type))
        addCatalogEntry(type, CatalogEntryType::Category, value.trimmed());
    for (const QString &value : builtInNonGstBrands(type))
        addCatalogEntry(type, CatalogEntryType::Brand, value.trimmed());
    transaction.commit();
}

// The three lists run side by side: the same position in each belongs to the same product. Blanks
// and repeated values stay in, and a failed query gives empty lists, just as a business without
// products does.
ProductTexts nonGstProductTexts(const QString &businessType)
{
    ProductTexts texts;
    QSqlQuery q(appDatabase());
    if (!q.prepare(QStringLiteral(
            "SELECT product_name, category, brand FROM product_master_nongst "
            "WHERE TRIM(COALESCE(business_type, '')) = TRIM(:business_type) "
            "ORDER BY product_name COLLATE NOCASE")))
        return texts;
    q.bindValue(QStringLiteral(":business_type"), businessType);
    if (!q.exec())
        return texts;
    while (q.next()) {
        // A NULL becomes an empty string rather than being skipped, which keeps the lists equally
        // long.
        texts.names << q.value(0).toString();
        texts.categories << q.value(1).toString();
        texts.brands << q.value(2).toString();
    }
    return texts;
}

namespace {

// Selects by id alone, so inactive products and those of other business types are read as well.
// COALESCE replaces only a NULL tax type; a blank one is handled after reading.
const auto kEntryProductSql = QLatin1String(
    "SELECT product_name, brand, category, uom, hsn_code, purchase_price, gst_rate, "
    "COALESCE(tax_type, 'Exclusive') FROM product_master WHERE id = :id");

} // namespace

// Clears out before anything else, so after a failure it holds defaults and no values of an
// earlier product. errorText may be null.
bool readEntryProduct(int productId, EntryProduct *out, QString *errorText)
{
    *out = EntryProduct();
    if (!databaseAvailable()) {
        if (errorText)
            *errorText = QStringLiteral("Database connection is not available.");
        return false;
    }
    QSqlQuery q(appDatabase());
    // An id that is not found also ends here. The query itself then succeeded, so errorText is
    // empty and only the false result tells.
    if (!runNamedQuery(q, kEntryProductSql, {{QStringLiteral(":id"), productId}}) || !q.next()) {
        if (errorText)
            *errorText = q.lastError().text();
        return false;
    }
    out->id = productId;
    out->name = q.value(0).toString().trimmed();
    out->brand = q.value(1).toString();
    out->category = q.value(2).toString();
    out->uom = q.value(3).toString().trimmed();
    out->hsnCode = q.value(4).toString();
    out->purchasePrice = storedNumber(q.value(5));
    out->gstRate = storedNumber(q.value(6));
    // The rate is kept as text beside the number, because a missing rate gives an empty text while
    // the number alone cannot tell it from a rate of 0.
    out->gstRateText = q.value(6).toString().trimmed();
    out->taxType = q.value(7).toString().trimmed();
    // Covers a tax type of nothing but blanks, which COALESCE lets through: "  " is trimmed to ""
    // and becomes "Exclusive".
    if (out->taxType.isEmpty())
        out->taxType = QStringLiteral("Exclusive");
    return true;
}

namespace {

// The product must be active and of the given business type, compared trimmed. A NULL business
// type matches no row, not even a product without one, since a comparison with NULL is not true.
const auto kGstSaleDefaultsSql = QLatin1String(
    "SELECT category, sale_price, gst_rate, tax_type FROM product_master WHERE id = :id "
    "AND status = 'Active' AND TRIM(COALESCE(business_type, '')) = TRIM(:business_type)");
const auto kNonGstSaleDefaultsSql = QLatin1String(
    "SELECT category, sale_price FROM product_master_nongst WHERE id = :id "
    "AND status = 'Active' AND TRIM(COALESCE(business_type,'')) = TRIM(:business_type) LIMIT 1");

} // namespace

// False covers an id below 1, a closed database, a failed query and a product that is inactive or
// of another business type; the caller cannot tell these apart. out is reset in each case.
bool readSaleProductDefaults(const QString &table, int productId, const QVariant &businessType,
                             SaleProductDefaults *out)
{
    *out = SaleProductDefaults();
    if (productId < 1 || !databaseAvailable())
        return false;
    // The table name only chooses between two fixed statements and does not enter the SQL; any
    // name other than the non-GST table's reads GST products.
    const bool nonGst = table == kNonGstProductTable;
    QSqlQuery q(appDatabase());
    if (!runNamedQuery(q, nonGst ? kNonGstSaleDefaultsSql : kGstSaleDefaultsSql,
                  {{QStringLiteral(":id"), productId},
                   {QStringLiteral(":business_type"), businessType}})
        || !q.next())
        return false;
    out->category = q.value(0).toString();
    out->salePrice = storedNumber(q.value(1));
    // For non-GST products the rate and tax type keep their defaults, as that statement does not
    // select them. A blank GST tax type stays blank here, unlike in readEntryProduct.
    if (!nonGst) {
        out->gstRate = storedNumber(q.value(2));
        out->taxType = q.value(3).toString().trimmed();
    }
    return true;
}

namespace {

// Has no business type condition, in line with the return picker, which lists the active GST
// products of every business type.
const auto kReturnProductDetailsSql = QLatin1String(
    "SELECT hsn_code, sale_price, gst_rate FROM product_master WHERE id = :id "
    "AND status = 'Active' LIMIT 1");

} // namespace

// A product set to another status after it was picked is no longer found here, and the result is
// false with out at its defaults.
bool readReturnProductDetails(int productId, ReturnProductDetails *out)
{
    *out = ReturnProductDetails();
    if (productId < 1 || !databaseAvailable())
        return false;
    QSqlQuery q(appDatabase());
    if (!runNamedQuery(q, kReturnProductDetailsSql, {{QStringLiteral(":id"), productId}}) || !q.next())
        return false;
    out->hsnCode = q.value(0).toString().trimmed();
    out->salePrice = storedNumber(q.value(1));
    // Handed over as text only, so a missing rate arrives as an empty string instead of 0.
    out->gstRateText = q.value(2).toString().trimmed();
    return true;
}
