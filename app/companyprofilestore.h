#ifndef COMPANYPROFILESTORE_H
#define COMPANYPROFILESTORE_H

#include <QString>
#include <QStringList>

// The one company record (company_profile row id 1) and its upkeep, apart
// from the page so that it can be driven without widgets.

struct CompanyProfileRecord
{
    QString companyName;
    QString ownerName;
    QString gstin;
    QString phone;
    QString email;
    QString address;
    QString businessType;
    QString taxSystem;
    QString currencySymbol;
};

// The choices of the profile, in the order the combos show them.
QStringList companyBusinessTypes();
QStringList companyTaxSystems();
QString defaultBusinessType(); // "Trading"
QString defaultTaxSystem();    // "GST"
QString defaultCurrencySymbol();

// company_profile with its later columns, then the two catalog tables.
// Failures go to the debug log only.
void ensureCompanyProfileTables();

// Adds business_type to the product tables that exist already.
void ensureProductBusinessTypeColumns();

enum class ProfileLoad { Loaded, Missing, Failed };
// Row id 1 as stored (texts as they are; NULL reads empty).
ProfileLoad loadCompanyProfile(CompanyProfileRecord *record);

struct ProfileSaveResult
{
    enum class Field { None, CompanyName, BusinessType };
    enum class Kind { Information, Warning, Critical };

    bool ok = false;
    Kind kind = Kind::Critical;
    QString title;
    QString text;
    Field focus = Field::None; // the field to put the cursor in after a refusal
    CompanyProfileRecord saved; // the values as written (trimmed, currency filled in)
};

// Trims and checks the input, writes row id 1 in a transaction, then links
// the products that have no business type yet (only while no product of
// that table has one). The result carries the
// message to show.
ProfileSaveResult saveCompanyProfile(const CompanyProfileRecord &input);

#endif // COMPANYPROFILESTORE_H
