#ifndef COMPANYPROFILESTORE_H
#define COMPANYPROFILESTORE_H

#include <QSqlRecord>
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

// company_profile with its later columns; false when it could not be made.
// Failures go to the debug log only.
bool ensureCompanyProfileTable();

enum class ProfileLoad { Loaded, Missing, Failed };
// Whether a failed read is written to the debug log. Report headers read the
// record silently and fall back to their own texts.
enum class ProfileLog { Logged, Silent };
// Row id 1 as stored (texts as they are; NULL reads empty). A file whose
// table still lacks the later columns (business type, tax system, currency)
// is read with those left empty.
ProfileLoad loadCompanyProfile(CompanyProfileRecord *record,
                               ProfileLog log = ProfileLog::Logged);

// The trimmed business type / company name of row id 1, empty when none.
// A failed read of the business type is logged under failureContext, by
// default the GST product page's text (which alone also logs a closed
// connection).
QString currentBusinessType(const QString &failureContext = QString());
// The company name is read silently unless a page gives its own context.
QString currentCompanyName(const QString &failureContext = QString());

// Whether the book holds the company record (row id 1): false on a new book,
// and when it cannot be told.
bool companyProfileExists();

// The first company_profile row with whatever columns the file has (older
// files name some of them differently); false, silently, when there is none
// or it cannot be read.
bool readFirstCompanyProfileRow(QSqlRecord *row);

// The non-GST product page's context for a failed read of the business type.
QString nonGstProfileReadContext();

#endif // COMPANYPROFILESTORE_H
