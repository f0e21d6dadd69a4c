/*
 * Reads the company record into trimmed texts and shapes them into the headers that reports print.
 * Everything goes through loadCompanyDetails, which checks the connection, the table and the
 * record in that order and stops at the first that fails. The two header loaders start from
 * defaults and overlay what was read, so a failed read leaves those defaults standing.
 */
#include "companyheader.h"

#include "books/companyprofilestore.h"
#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/schema.h"

// Matches exactly and with case, so "GSTIN" finds nothing. After a failed read the fields are
// still empty, and so is each result.
QString CompanyDetails::value(const QString &column) const
{
    if (column == QLatin1String("company_name"))
        return companyName;
    if (column == QLatin1String("owner_name"))
        return ownerName;
    if (column == QLatin1String("gstin"))
        return gstin;
    if (column == QLatin1String("phone"))
        return phone;
    if (column == QLatin1String("email"))
        return email;
    if (column == QLatin1String("address"))
        return address;
    if (column == QLatin1String("business_type"))
        return businessType;
    if (column == QLatin1String("tax_system"))
        return taxSystem;
    return QString();
}

CompanyDetails loadCompanyDetails()
{
    CompanyDetails details;
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        details.status = CompanyDetails::Status::NoDatabase;
        return details;
    }
    // Looked up separately so that a missing table is reported as NoTable rather than NotFound.
    if (!tableExists(db, QStringLiteral("company_profile"))) {
        details.status = CompanyDetails::Status::NoTable;
        return details;
    }
    CompanyProfileRecord record;
    // Any outcome other than Loaded ends as NotFound, with the text fields left empty.
    if (loadCompanyProfile(&record, ProfileLog::Silent) != ProfileLoad::Loaded) {
        details.status = CompanyDetails::Status::NotFound;
        return details;
    }
    details.status = CompanyDetails::Status::Loaded;
    details.companyName = record.companyName.trimmed();
    details.ownerName = record.ownerName.trimmed();
    details.gstin = record.gstin.trimmed();
    details.phone = record.phone.trimmed();
    details.email = record.email.trimmed();
    details.address = record.address.trimmed();
    details.businessType = record.businessType.trimmed();
    details.taxSystem = record.taxSystem.trimmed();
    return details;
}

CompanyHeader loadCompanyHeader()
{
    CompanyHeader header;
    const CompanyDetails details = loadCompanyDetails();
    if (!details.loaded())
        return header;
    // A name of blanks only was trimmed to empty, so it keeps the default too.
    if (!details.companyName.isEmpty())
        header.companyName = details.companyName;
    header.ownerName = details.ownerName;
    if (!details.gstin.isEmpty())
        header.gstin = displayGstin(details.gstin);
    header.phone = details.phone;
    header.email = details.email;
    header.address = details.address;
    return header;
}

CompanyHeader loadCompanyHeaderWithPlainGstin()
{
    CompanyHeader header;
    // Drops the struct's default GSTIN before the read, so that the early return also hands back
    // an empty one.
    header.gstin.clear();
    const CompanyDetails details = loadCompanyDetails();
    if (!details.loaded())
        return header;
    if (!details.companyName.isEmpty())
        header.companyName = details.companyName;
    header.gstin = normalizeGstin(details.gstin);
    header.phone = details.phone;
    header.email = details.email;
    header.address = details.address;
    return header;
}

QString loadCompanyValue(const QString &column)
{
    // Reads the whole record for one field; a caller needing several can load the details once and
    // call value() on them.
    return loadCompanyDetails().value(column);
}
