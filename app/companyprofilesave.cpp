/*
 * Stores the company profile and hands the outcome back as a ready message instead of showing it.
 * The save cleans the input, refuses it without a company name or business type, brings tables and
 * columns up to date, and only then picks an update or an insert for row id 1. Products are linked
 * last, once the profile is written, so that step cannot undo the save. No state is kept between
 * calls; the functions work on the connection appDatabase() returns.
 */
#include "companyprofilesave.h"

#include "core/schema.h"
#include "core/transaction.h"
#include "masters/businesscatalog.h"
#include "masters/producttables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const auto kCountProfile = QLatin1String("SELECT COUNT(*) FROM company_profile WHERE id = 1");

const auto kUpdateProfile = QLatin1String(
    "UPDATE company_profile SET company_name = :company_name, owner_name = :owner_name, "
    "gstin = :gstin, phone = :phone, email = :email, address = :address, "
    "business_type = :business_type, tax_system = :tax_system, "
    "currency_symbol = :currency_symbol WHERE id = 1");

// Takes the same nine placeholders as the update, so one block of bindings serves both. A new
// column has to go into both statements and into the bindings.
const auto kInsertProfile = QLatin1String(
    "INSERT INTO company_profile (id, company_name, owner_name, gstin, phone, email, address, "
    "business_type, tax_system, currency_symbol) VALUES (1, :company_name, :owner_name, "
    ":gstin, :phone, :email, :address, :business_type, :tax_system, :currency_symbol)");

} // namespace

void ensureCompanyProfileTables()
{
    // The order of the two conditions matters: the profile table is seen to even when the schema
    // steps are closed, and only the catalog tables are then passed over.
    if (!ensureCompanyProfileTable() || schemaStepsClosed())
        return;
    QSqlQuery q(appDatabase());
    if (!q.exec(catalogTableSql()))
        qWarning() << "CompanyProfile: Failed to create business_product_catalog:"
                   << q.lastError().text();
    // Tried even if the catalog table failed, since that failure is only logged.
    if (!q.exec(categoryUnitsTableSql()))
        qWarning() << "CompanyProfile: Failed to create business_category_units:"
                   << q.lastError().text();
}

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

ProfileSaveResult saveCompanyProfile(const CompanyProfileRecord &input)
{
    // Starts as not ok and Critical, so the database failures below need to fill in only title and
    // text.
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
    // Upper-cased as well as trimmed: " 27ab " becomes "27AB".
    r.gstin = input.gstin.trimmed().toUpper();
    r.phone = input.phone.trimmed();
    r.email = input.email.trimmed();
    r.address = input.address.trimmed();
    r.businessType = input.businessType.trimmed();
    r.taxSystem = input.taxSystem.trimmed();
    r.currencySymbol = input.currencySymbol.trimmed();
    // Set before the checks so that a refusal also hands back the trimmed values; set again once
    // the currency symbol is filled in.
    result.saved = r;

    // Tested after trimming, so a name made of blanks only is refused too.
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
    if (r.currencySymbol.isEmpty())
        r.currencySymbol = defaultCurrencySymbol();
    result.saved = r;

    // Placed after the checks, so refused input changes no table, and before the statements are
    // prepared, since those name columns that an older table may still lack.
    ensureCompanyProfileTables();
    ensureProductBusinessTypeColumns();

    QSqlQuery check(db);
    if (!check.prepare(kCountProfile) || !check.exec()) {
        result.title = QStringLiteral("Database Error");
        result.text = QStringLiteral("Unable to check company profile.\n\n")
                      + check.lastError().text();
        return result;
    }
    // A count of 0 leads to the insert, 1 to the update. The query is finished first so that its
    // read does not stay open into the transaction.
    const bool exists = check.next() && check.value(0).toLongLong() > 0;
    check.finish();

    DbTransaction transaction(db);
    // A failed start does not stop the save: the write runs on its own, and the commit below is
    // skipped.
    if (!transaction.begun())
        qWarning() << "CompanyProfile: Transaction could not start:" << transaction.beginError();

    QSqlQuery write(db);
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
    if (!ok) {
        const QString error = write.lastError().text();
        transaction.rollback();
        result.title = QStringLiteral("Save Failed");
        result.text = QStringLiteral("Company profile could not be saved.\n\n") + error;
        return result;
    }
    QString commitError;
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
    // Linking reports through its log text only; the result is the same whether or not it
    // succeeds.
    for (const auto &target : linkTargets) {
        if (tableExists(db, target.table))
            linkUnassignedProducts(target.table, target.failureLogText);
    }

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
