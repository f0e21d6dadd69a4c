#ifndef COMPANYPROFILESAVE_H
#define COMPANYPROFILESAVE_H

#include "books/companyprofilestore.h"

// company_profile with its later columns, then the two catalog tables.
// Failures go to the debug log only.
void ensureCompanyProfileTables();

// Adds business_type to the product tables that exist already.
void ensureProductBusinessTypeColumns();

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

#endif // COMPANYPROFILESAVE_H
