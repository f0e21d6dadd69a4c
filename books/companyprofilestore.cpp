/*
 * Makes and upgrades the company_profile table and reads the company's record from it over the
 * connection that appDatabase() gives. ensureCompanyProfileTable is the one step here that changes
 * the book; the readers create nothing and cope with a table that is absent or lacks its later
 * columns, so they can run before it. loadCompanyProfile tells a missing record from a failed
 * read, while currentBusinessType and currentCompanyName share readProfileText, which turns both
 * into an empty text. No record is cached, so a read sees what the table holds at that moment.
 */
#include "companyprofilestore.h"

#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kLogContext = QStringLiteral("CompanyProfile:");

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

// loadCompanyProfile takes the values by position (0 to 8), so the order of these columns and its
// value() calls must change together. The shorter SELECT below has the same first six in the same
// order, which lets both share that code.
const auto kSelectProfile = QLatin1String(
    "SELECT company_name, owner_name, gstin, phone, email, address, business_type, "
    "tax_system, currency_symbol FROM company_profile WHERE id = 1 LIMIT 1");
// The columns every company_profile has had from the start.
const auto kSelectProfileBase = QLatin1String(
    "SELECT company_name, owner_name, gstin, phone, email, address "
    "FROM company_profile WHERE id = 1 LIMIT 1");

void logNotOpen()
{
    qWarning() << "CompanyProfile: Database is not open.";
}

} // namespace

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

// Both this text and the default tax system are, letter for letter, the first entry of their lists
// above; a changed spelling has to be made in both places.
QString defaultBusinessType() { return QStringLiteral("Trading"); }
QString defaultTaxSystem() { return QStringLiteral("GST"); }
QString defaultCurrencySymbol() { return QStringLiteral("\u20B9"); }

bool ensureCompanyProfileTable()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        logNotOpen();
        return false;
    }
    // Once schema steps are closed the table is no longer created or altered, so success then
    // means just that it is already there, with or without its later columns.
    if (schemaStepsClosed())
        return tableExists(db, QStringLiteral("company_profile"));
    QSqlQuery q(db);
    if (!q.exec(kCreateProfile)) {
        qWarning() << "CompanyProfile: Failed to create company_profile:" << q.lastError().text();
        return false;
    }
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so an older one gets its three
    // later columns here. On a table just created they are already present.
    const QString table = QStringLiteral("company_profile");
    ensureColumn(table, QStringLiteral("business_type"), QStringLiteral("TEXT"), kLogContext);
    ensureColumn(table, QStringLiteral("tax_system"), QStringLiteral("TEXT"), kLogContext);
    ensureColumn(table, QStringLiteral("currency_symbol"), QStringLiteral("TEXT"), kLogContext);

    return true;
}

// The record is written on Loaded alone; after Missing or Failed it still holds what the caller
// put there. A null record is allowed and makes this a plain check of whether the row can be read.
ProfileLoad loadCompanyProfile(CompanyProfileRecord *record, ProfileLog log)
{
    const bool logged = log == ProfileLog::Logged;
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        if (logged)
            logNotOpen();
        return ProfileLoad::Failed;
    }
    // A new book has no profile yet: no failure to log.
    const QString table = QStringLiteral("company_profile");
    if (!tableExists(db, table))
        return ProfileLoad::Missing;
    // A SELECT naming a column that the table lacks fails as a whole, so the full one is used only
    // when all three are there. A table with business_type and tax_system but no currency_symbol
    // is read by the shorter one, and all three fields stay empty.
    const bool later = columnExists(table, QStringLiteral("business_type"))
                       && columnExists(table, QStringLiteral("tax_system"))
                       && columnExists(table, QStringLiteral("currency_symbol"));
    QSqlQuery q(db);
    if (!q.prepare(later ? kSelectProfile : kSelectProfileBase) || !q.exec()) {
        if (logged)
            qWarning() << "CompanyProfile: Failed to load profile:" << q.lastError().text();
        return ProfileLoad::Failed;
    }
    if (!q.next())
        return ProfileLoad::Missing;
    // The record is reset first, so that the later fields come out empty after the shorter SELECT
    // instead of keeping values from an earlier load.
    if (record) {
        *record = CompanyProfileRecord();
        record->companyName = q.value(0).toString();
        record->ownerName = q.value(1).toString();
        record->gstin = q.value(2).toString();
        record->phone = q.value(3).toString();
        record->email = q.value(4).toString();
        record->address = q.value(5).toString();
        if (later) {
            record->businessType = q.value(6).toString();
            record->taxSystem = q.value(7).toString();
            record->currencySymbol = q.value(8).toString();
        }
    }
    return ProfileLoad::Loaded;
}

namespace {

const char *const kGstProfileReadContext =
    "ProductMaster: Unable to fetch Company Profile business type:";

const auto kSelectBusinessType =
    QLatin1String("SELECT business_type FROM company_profile WHERE id = 1 LIMIT 1");
const auto kSelectCompanyName =
    QLatin1String("SELECT company_name FROM company_profile WHERE id = 1 LIMIT 1");

// failureContext: what a failed read is logged under; empty logs nothing.
// Only the GST product page's read logs a closed connection as well.
QString readProfileText(const QLatin1String &sql, const QString &failureContext)
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        if (failureContext == QLatin1String(kGstProfileReadContext))
            qWarning().noquote() << "ProductMaster: Database unavailable while reading profile.";
        return QString();
    }
    QSqlQuery q(db);
    // The table is looked up only after the query has failed, so a read that succeeds costs a
    // single statement.
    if (!q.exec(sql)) {
        // A new book has no profile yet, so no business type and no name:
        // only a failed read of a profile that is there is logged.
        if (!failureContext.isEmpty() && tableExists(db, QStringLiteral("company_profile")))
            qWarning().noquote() << failureContext << q.lastError().text();
        return QString();
    }
    if (!q.next())
        return QString();
    // A NULL column reads as an empty text, so the caller cannot tell it from a missing row or a
    // failed read.
    return q.value(0).toString().trimmed();
}

} // namespace

// An empty context is replaced here, so a failed read of the business type never goes unlogged for
// want of one; currentCompanyName passes the empty text on and stays silent.
QString currentBusinessType(const QString &failureContext)
{
    return readProfileText(kSelectBusinessType,
                           failureContext.isEmpty() ? QLatin1String(kGstProfileReadContext)
                                                    : failureContext);
}

QString currentCompanyName(const QString &failureContext)
{
    return readProfileText(kSelectCompanyName, failureContext);
}

bool companyProfileExists()
{
    const QSqlDatabase db = appDatabase();
    if (!tableExists(db, QStringLiteral("company_profile")))
        return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1 FROM company_profile WHERE id = 1")) && q.next();
}

// The row with the lowest id is taken, whatever that id is, unlike the other readers, which ask
// for id 1. The caller's row changes only on success, and a null row just asks whether there is
// one.
bool readFirstCompanyProfileRow(QSqlRecord *row)
{
    if (!databaseAvailable() || !tableExists(appDatabase(), QStringLiteral("company_profile")))
        return false;
    QSqlQuery q(appDatabase());
    if (!q.exec(QStringLiteral("SELECT * FROM company_profile ORDER BY id ASC LIMIT 1")) || !q.next())
        return false;
    if (row)
        *row = q.record();
    return true;
}

// This text differs from the GST page's context, so a read under it logs a failed query but passes
// over a closed connection in silence.
QString nonGstProfileReadContext()
{
    return QStringLiteral("NonGstProductMaster: Unable to read Company Profile:");
}
