#ifndef COMPANYHEADER_H
#define COMPANYHEADER_H

#include <QString>

// The business's identity above a printed report, read afresh from the one
// company record on every call, silently: a page always has something to
// show, whatever the state of the file.

// What the record holds, each text trimmed (NULL and missing read empty),
// with how the read went. The statements' own headers build on this.
struct CompanyDetails
{
    enum class Status {
        Loaded,
        NoDatabase, // connection closed or invalid
        NoTable,    // company_profile was never made
        NotFound,   // no row id 1, or the read failed
    };
    Status status = Status::NoDatabase;
    QString companyName;
    QString ownerName;
    QString gstin; // as stored, trimmed
    QString phone;
    QString email;
    QString address;
    QString businessType;
    QString taxSystem;

    bool loaded() const { return status == Status::Loaded; }

    // The value of one of the record's columns by its stored name
    // ("company_name", "owner_name", "gstin", "phone", "email", "address",
    // "business_type", "tax_system"); any other name gives an empty text.
    // The name only picks a field: it never reaches SQL.
    QString value(const QString &column) const;
};

CompanyDetails loadCompanyDetails();

// The report header with its fallbacks: the name "Orvi-Q" when none, the
// GSTIN in display form ("URD" when none); the other four may be empty.
struct CompanyHeader
{
    QString companyName = QStringLiteral("Orvi-Q");
    QString ownerName;
    QString gstin = QStringLiteral("URD");
    QString phone;
    QString email;
    QString address;
};

CompanyHeader loadCompanyHeader();

// The tax-summary form of the header: no owner, the GSTIN in comparable form
// (blanks and hyphens removed) and empty when none, so the page can leave
// its GSTIN part out; the document shows "URD" for it.
CompanyHeader loadCompanyHeaderWithPlainGstin();

// The one-field form of the sales registers: the named column's trimmed
// text, empty for an unknown name or a record that cannot be read.
QString loadCompanyValue(const QString &column);

#endif // COMPANYHEADER_H
