/*
 * Keeps the single company profile in the database: creates and extends its table, reads it,
 * writes it, and supplies the choices and defaults that go with it. A save runs the two ensure
 * functions itself, so it also works on a database that has no profile table yet, while a load
 * creates nothing and needs the table to be there. Loading answers with a status and saving with a
 * message to show; schema trouble is only logged. The profile is tied to row id 1 throughout, and
 * the functions share no state but the database connection.
 */
#include "companyprofilestore.h"

#include "app/businesscatalog.h"
#include "app/schema.h"
#include "app/transaction.h"
#include "masters/producttables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kLogContext = QStringLiteral("CompanyProfile:");

// IF NOT EXISTS leaves a table that is already there as it is, whatever its columns;
// ensureCompanyProfileTables() therefore adds the later ones separately. A column added here needs
// the same step there to reach existing databases.
const auto kCreateProfile = QLatin1String(R"(CREATE TABLE IF NOT EXISTS company_profile (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    company_name TEXT,
    owner_name TEXT,
    gstin TEXT,
    phone TEXT,
    email TEXT,
    address TEXT,
    business_type TEXT,
    tax_system TEXT,
    currency_symbol TEXT))");

// The order of these columns is a contract with loadCompanyProfile(), which reads them by position
// from 0 (company_name) to 8 (currency_symbol).
const auto kSelectProfile = QLatin1String(
    "SELECT company_name, owner_name, gstin, phone, email, address, business_type, "
    "tax_system, currency_symbol FROM company_profile WHERE id = 1 LIMIT 1");

// With id as the primary key the count is either 0 or 1, and it decides between the two statements
// below.
const auto kCountProfile = QLatin1String("SELECT COUNT(*) FROM company_profile WHERE id = 1");

const auto kUpdateProfile = QLatin1String(
    "UPDATE company_profile SET company_name = :company_name, owner_name = :owner_name, "
    "gstin = :gstin, phone = :phone, email = :email, address = :address, "
    "business_type = :business_type, tax_system = :tax_system, "
    "currency_symbol = :currency_symbol WHERE id = 1");

// The id is given as a literal 1 in spite of AUTOINCREMENT, because the select, count and update
// look for that row alone.
const auto kInsertProfile = QLatin1String(
    "INSERT INTO company_profile (id, company_name, owner_name, gstin, phone, email, address, "
    "business_type, tax_system, currency_symbol) VALUES (1, :company_name, :owner_name, "
    ":gstin, :phone, :email, :address, :business_type, :tax_system, :currency_symbol)");

void logNotOpen()
{
    qWarning() << "CompanyProfile: Database is not open.";
}

} // namespace

// These texts are what a profile stores as its business type, not codes for it. Rewording one
// leaves rows saved earlier with the old text, and the save does not compare its input with this
// list.
QStringList companyBusinessTypes()
{
    return {QStringLiteral("Trading"),
            QStringLiteral("Retailer"),
            QStringLiteral("Wholesaler"),
            QStringLiteral("Distributor"),
            QStringLiteral("Software Reseller"),
            QStringLiteral("Software Manufacturer"),
            QStringLiteral("IT / Software Services"),
            QStringLiteral("Service Provider"),
            QStringLiteral("Product Manufacturer"),
            QStringLiteral("Manufacturing"),
            QStringLiteral("Fertilizer & Agro"),
            QStringLiteral("Agriculture / Seeds"),
            QStringLiteral("Grocery / Retail"),
            QStringLiteral("Hardware & Electrical"),
            QStringLiteral("Pharmacy / Medical"),
            QStringLiteral("Electronics"),
            QStringLiteral("Mobile & Computer"),
            QStringLiteral("Garments / Fashion"),
            QStringLiteral("Footwear"),
            QStringLiteral("Furniture & Home"),
            QStringLiteral("Automobile / Auto Parts"),
            QStringLiteral("Stationery / Books"),
            QStringLiteral("Restaurant / Food"),
            QStringLiteral("Bakery / Confectionery"),
            QStringLiteral("Beauty / Cosmetics"),
            QStringLiteral("Construction / Building"),
            QStringLiteral("Other")};
}

QStringList companyTaxSystems()
{
    return {QStringLiteral("GST"), QStringLiteral("Non-GST"), QStringLiteral("GST + Non-GST")};
}

// Both this and the default tax system repeat the first entry of their list word for word; a
// change to either list has to be carried over here.
QString defaultBusinessType() { return QStringLiteral("Trading"); }
QString defaultTaxSystem() { return QStringLiteral("GST"); }
// The rupee sign, written as an escape so that it does not depend on the encoding of the source.
// The save puts it in when the symbol is left blank.
QString defaultCurrencySymbol() { return QStringLiteral("\u20B9"); }

// Works from the profile table outwards: without it there is nothing to add columns to, so a
// failure there ends the function, while a failure with a catalog table is logged and the next one
// still tried.
void ensureCompanyProfileTables()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        logNotOpen();
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(kCreateProfile)) {
        qWarning() << "CompanyProfile: Failed to create company_profile:" << q.lastError().text();
        return;
    }
    const QString table = QStringLiteral("company_profile");
    // These three columns are in the CREATE statement as well, so the calls matter for a table
    // made before it had them.
    ensureColumn(table, QStringLiteral("business_type"), QStringLiteral("TEXT"), kLogContext);
    ensureColumn(table, QStringLiteral("tax_system"), QStringLiteral("TEXT"), kLogContext);
    ensureColumn(table, QStringLiteral("currency_symbol"), QStringLiteral("TEXT"), kLogContext);

    if (!q.exec(catalogTableSql()))
        qWarning() << "CompanyProfile: Failed to create business_product_catalog:"
                   << q.lastError().text();
    if (!q.exec(categoryUnitsTableSql()))
        qWarning() << "CompanyProfile: Failed to create business_category_units:"
                   << q.lastError().text();
}

// Returns without a log line when the database is closed, unlike the function above, which logs
// it.
void ensureProductBusinessTypeColumns()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return;
    for (const QString &table : {kGstProductTable, kNonGstProductTable}) {
        if (tableExists(db, table))
            ensureBusinessTypeColumn(table);
    }
}

// Keeps two outcomes apart: Missing means the query ran and found no row, Failed that the database
// was closed or the query could not run. The record is written only on Loaded, so a caller's
// earlier values survive the other two.
ProfileLoad loadCompanyProfile(CompanyProfileRecord *record)
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        logNotOpen();
        return ProfileLoad::Failed;
    }
    QSqlQuery q(db);
    if (!q.prepare(kSelectProfile) || !q.exec()) {
        qWarning() << "CompanyProfile: Failed to load profile:" << q.lastError().text();
        return ProfileLoad::Failed;
    }
    if (!q.next())
        return ProfileLoad::Missing;
    // A null record is allowed and turns the call into a test of whether the profile exists.
    if (record) {
        record->companyName = q.value(0).toString();
        record->ownerName = q.value(1).toString();
        record->gstin = q.value(2).toString();
        record->phone = q.value(3).toString();
        record->email = q.value(4).toString();
        record->address = q.value(5).toString();
        record->businessType = q.value(6).toString();
        record->taxSystem = q.value(7).toString();
        record->currencySymbol = q.value(8).toString();
    }
    return ProfileLoad::Loaded;
}

// Each step returns at its first failure with a message already filled in. The order is
// connection, required fields, tables, lookup, write, commit, links; input refused for a missing
// field has touched nothing in the database.
ProfileSaveResult saveCompanyProfile(const CompanyProfileRecord &input)
{
    ProfileSaveResult result;
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        result.title = QStringLiteral("Database Error");
        result.text = QStringLiteral("Database connection is not available.");
        return result;
    }

    CompanyProfileRecord r;
    r.companyName = input.companyName.trimmed();
    r.ownerName = input.ownerName.trimmed();
    r.gstin = input.gstin.trimmed().toUpper();
    r.phone = input.phone.trimmed();
    r.email = input.email.trimmed();
    r.address = input.address.trimmed();
    r.businessType = input.businessType.trimmed();
    r.taxSystem = input.taxSystem.trimmed();
    r.currencySymbol = input.currencySymbol.trimmed();
    // This first copy serves the refusals below, which return before the currency default is
    // applied.
    result.saved = r;

    if (r.companyName.isEmpty()) {
        result.kind = ProfileSaveResult::Kind::Warning;
        result.title = QStringLiteral("Required Field");
        result.text = QStringLiteral("Please enter Company / Business Name.");
        result.focus = ProfileSaveResult::Field::CompanyName;
        return result;
    }
    if (r.businessType.isEmpty()) {
        result.kind = ProfileSaveResult::Kind::Warning;
        result.title = QStringLiteral("Required Field");
        result.text = QStringLiteral("Please select Business Type.");
        result.focus = ProfileSaveResult::Field::BusinessType;
        return result;
    }
    // Unlike the two required fields, a blank symbol is filled in rather than refused: "  " is
    // trimmed to nothing and stored as the default.
    if (r.currencySymbol.isEmpty())
        r.currencySymbol = defaultCurrencySymbol();
    result.saved = r;

    ensureCompanyProfileTables();
    ensureProductBusinessTypeColumns();

    QSqlQuery check(db);
    if (!check.prepare(kCountProfile) || !check.exec()) {
        result.title = QStringLiteral("Database Error");
        result.text = QStringLiteral("Unable to check company profile.\n\n")
                      + check.lastError().text();
        return result;
    }
    // No row from the count is treated like a count of 0 and leads to the insert.
    const bool exists = check.next() && check.value(0).toLongLong() > 0;
    check.finish();

    DbTransaction transaction(db);
    if (!transaction.begun())
        qWarning() << "CompanyProfile: Transaction could not start:" << transaction.beginError();

    QSqlQuery write(db);
    // Whichever statement is chosen, the bindings below fit, as both use the same placeholder
    // names.
    bool ok = write.prepare(exists ? kUpdateProfile : kInsertProfile);
    if (ok) {
        write.bindValue(QStringLiteral(":company_name"), r.companyName);
        write.bindValue(QStringLiteral(":owner_name"), r.ownerName);
        write.bindValue(QStringLiteral(":gstin"), r.gstin);
        write.bindValue(QStringLiteral(":phone"), r.phone);
        write.bindValue(QStringLiteral(":email"), r.email);
        write.bindValue(QStringLiteral(":address"), r.address);
        write.bindValue(QStringLiteral(":business_type"), r.businessType);
        write.bindValue(QStringLiteral(":tax_system"), r.taxSystem);
        write.bindValue(QStringLiteral(":currency_symbol"), r.currencySymbol);
        ok = write.exec();
    }
    // Covers a failed prepare as well as a failed exec, since ok carries the outcome of either.
    if (!ok) {
        const QString error = write.lastError().text();
        transaction.rollback();
        result.title = QStringLiteral("Save Failed");
        result.text = QStringLiteral("Company profile could not be saved.\n\n") + error;
        return result;
    }
    QString commitError;
    // Without a begun transaction there is nothing to commit, and the write has already run by
    // itself.
    if (transaction.begun() && !transaction.commit(&commitError)) {
        result.title = QStringLiteral("Database Error");
        result.text = QStringLiteral("Company profile could not be committed.\n\n") + commitError;
        return result;
    }

    // A missing product table is left for the product pages to create.
    const struct
    {
        QString table;
        QString failureLogText;
    } linkTargets[] = {
        {kGstProductTable, QStringLiteral("CompanyProfile: Failed to link GST products:")},
        {kNonGstProductTable, QStringLiteral("CompanyProfile: Failed to link Non-GST products:")},
    };
    // Comes after the commit, so trouble with the products leaves the stored profile alone. Each
    // table is handled separately, and one that does not exist is passed over.
    for (const auto &target : linkTargets) {
        if (tableExists(db, target.table))
            linkUnassignedProducts(target.table, target.failureLogText);
    }

    // The only place where ok becomes true; the earlier returns leave it false, so callers can
    // rely on it without looking at the kind.
    result.ok = true;
    result.kind = ProfileSaveResult::Kind::Information;
    result.title = QStringLiteral("Profile Saved");
    result.text = QStringLiteral("Company profile saved successfully.\n\nBusiness Type: ")
                  + r.businessType + QStringLiteral("\nTax System: ") + r.taxSystem
                  + QStringLiteral("\nCurrency: ") + r.currencySymbol
                  + QStringLiteral("\n\nBusiness-specific product catalog is ready. to this "
                                   "business type.");
    return result;
}
