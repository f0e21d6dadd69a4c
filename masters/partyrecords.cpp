/*
 * Checks and saves new customers and suppliers, and reads back the supplier and customer details
 * that entry pages need. A save trims the typed text, tests the required fields, then the balance
 * and GSTIN, and hands over to one shared routine that looks for a duplicate name before it
 * inserts. That routine learns the table's statements from a small descriptor and its values from
 * a callback, so the two kinds of party differ only in those. Saves report through
 * PartySaveResult, while the readers return a bool and leave their output empty or at its defaults
 * when they cannot read. Every statement runs on the connection appDatabase() gives.
 */
#include "partyrecords.h"

#include "core/preparedquery.h"
#include "core/schema.h"
#include "books/money.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace {

// One match is enough to refuse the name, hence LIMIT 1. SQLite's built-in LOWER folds only ASCII
// letters, so "RAVI" matches "Ravi" but "É" does not match "é".
const char *const kCustomerDuplicateSql = R"(
SELECT id FROM customers WHERE LOWER(name) = LOWER(:name) LIMIT 1
)";

const char *const kCustomerInsertSql = R"(
INSERT INTO customers (name, customer_type, phone, gstin, state, address, opening_balance)
VALUES (:name, :customer_type, :phone, :gstin, :state, :address, :opening_balance)
)";

const char *const kSupplierDuplicateSql = R"(
SELECT id FROM suppliers WHERE LOWER(name) = LOWER(:name) LIMIT 1
)";

// No state is written here, which is why saveNewSupplier folds it into the address. The balance
// column is opening_bal, not opening_balance as for customers, so the placeholder bound must
// differ too.
const char *const kSupplierInsertSql = R"(
INSERT INTO suppliers (name, phone, gstin, opening_bal, address)
VALUES (:name, :phone, :gstin, :opening_bal, :address)
)";

// Leaves ok and databaseError false and id 0, which marks the result as bad input rather than a
// failed database call.
PartySaveResult refused(const QString &title, const QString &text)
{
    PartySaveResult r;
    r.title = title;
    r.text = text;
    return r;
}

PartySaveResult databaseFailure(const QString &text)
{
    PartySaveResult r = refused(QStringLiteral("Database Error"), text);
    r.databaseError = true;
    return r;
}

// The strict amount reader: "." as decimal point, no grouping, nothing of
// ₹ 100 crore or more, rounded to paise. A balance may be 0 or, for an
// advance, negative.
bool parseBalance(const QString &text, double *value)
{
    return readAmount(text, value, AmountRules{true, true});
}

// The checks every party passes after its required fields: a balance that
// converts and a valid GSTIN. False with the refusal to report.
bool checkBalanceAndGstin(const QString &balanceText, const QString &gstin, double *balance,
                          PartySaveResult *refusal)
{
    // The balance is tested first, so when both values are bad only the balance is reported.
    // *balance may already be set when the GSTIN is refused; it counts only when this returns
    // true.
    if (!parseBalance(balanceText, balance)) {
        *refusal = refused(QStringLiteral("Validation Error"),
                           QStringLiteral("Please enter a valid opening balance."));
        return false;
    }
    // Expects the GSTIN already trimmed and in capitals, as both callers pass it. Whether an empty
    // one passes is decided by isValidGstin alone.
    if (!isValidGstin(gstin)) {
        *refusal = refused(QStringLiteral("Invalid GSTIN"),
                           QStringLiteral("Please enter a valid 15-character GSTIN."));
        return false;
    }
    return true;
}

// What differs between writing a customer and a supplier.
struct PartyTable
{
    // Kept in lower case for use inside sentences; insertNewParty derives the capitalised form for
    // titles.
    QString noun; // "customer" / "supplier"
    const char *duplicateSql;
    // Must contain :name as well as each placeholder that the matching bindRest fills.
    const char *insertSql;
    const char *logLabel;
};

// Inserts the party unless a row of its table has this name (ASCII case
// ignored); bindRest binds every value but the name.
PartySaveResult insertNewParty(const PartyTable &t, const QString &name,
                               const std::function<void(QSqlQuery &)> &bindRest)
{
    // "customer" splits into "c" and "ustomer" and becomes "Customer".
    const QString capitalNoun = t.noun.left(1).toUpper() + t.noun.mid(1);
    QSqlQuery duplicate(appDatabase());
    if (!duplicate.prepare(QString::fromLatin1(t.duplicateSql)))
        return databaseFailure(QStringLiteral("Unable to validate %1:\n\n").arg(t.noun)
                               + duplicate.lastError().text());
    duplicate.bindValue(QStringLiteral(":name"), name);
    if (!duplicate.exec())
        return databaseFailure(QStringLiteral("Duplicate %1 check failed:\n\n").arg(t.noun)
                               + duplicate.lastError().text());
    // A duplicate is a refusal, not a database error, and returns before the insert is even
    // prepared.
    if (duplicate.next())
        return refused(QStringLiteral("Duplicate ") + capitalNoun,
                       QStringLiteral("A %1 with this name already exists.").arg(t.noun));

    QSqlQuery query(appDatabase());
    if (!query.prepare(QString::fromLatin1(t.insertSql)))
        return databaseFailure(capitalNoun + QStringLiteral(" insert prepare failed:\n\n")
                               + query.lastError().text());
    query.bindValue(QStringLiteral(":name"), name);
    // Runs after prepare, because the values bind to the placeholders of the prepared statement.
    bindRest(query);
    if (!query.exec()) {
        const QString error = query.lastError().text();
        qDebug() << t.logLabel << error;
        return databaseFailure(capitalNoun + QStringLiteral(" could not be saved.\n\nActual Error:\n")
                               + error);
    }

    PartySaveResult r;
    r.ok = true;
    // The new row's id is taken from the query that inserted it.
    r.id = query.lastInsertId().toLongLong();
    return r;
}

} // namespace

PartySaveResult saveNewCustomer(const NewCustomer &input)
{
    // Trimming comes before the checks, so a name of blanks counts as empty, and the text compared
    // with stored names is the same text that gets inserted.
    const QString name = input.name.trimmed();
    const QString phone = input.phone.trimmed();
    // Capitals are applied before validation, so a GSTIN typed in lower case is both checked and
    // stored in upper case.
    const QString gstin = input.gstin.trimmed().toUpper();
    const QString state = input.state.trimmed();
    const QString address = input.address.trimmed();

    if (name.isEmpty())
        return refused(QStringLiteral("Validation Error"), QStringLiteral("Customer Name cannot be empty."));
    double balance = 0.0;
    PartySaveResult refusal;
    if (!checkBalanceAndGstin(input.openingBalance, gstin, &balance, &refusal))
        return refusal;

    // The lambda refers to the locals above; insertNewParty calls it before returning, while they
    // still exist.
    return insertNewParty({QStringLiteral("customer"), kCustomerDuplicateSql, kCustomerInsertSql,
                           "Customer Insert Error:"},
                          name, [&](QSqlQuery &query) {
                              query.bindValue(QStringLiteral(":customer_type"), input.customerType);
                              query.bindValue(QStringLiteral(":phone"), phone);
                              query.bindValue(QStringLiteral(":gstin"), gstin);
                              query.bindValue(QStringLiteral(":state"), state);
                              query.bindValue(QStringLiteral(":address"), address);
                              query.bindValue(QStringLiteral(":opening_balance"), balance);
                          });
}

// Both parts are trimmed before they are tested: " 12 Main Road " with "Kerala " gives "12 Main
// Road, State: Kerala". The comma is added only when both parts have text.
QString supplierAddressText(const QString &address, const QString &state)
{
    QString text = address.trimmed();
    const QString trimmedState = state.trimmed();
    if (!trimmedState.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QStringLiteral("State: ") + trimmedState;
    }
    return text;
}

PartySaveResult saveNewSupplier(const NewSupplier &input)
{
    const QString name = input.name.trimmed();
    const QString phone = input.phone.trimmed();
    const QString gstin = input.gstin.trimmed().toUpper();

    if (name.isEmpty())
        return refused(QStringLiteral("Validation Error"),
                       QStringLiteral("Supplier / Firm Name cannot be empty."));
    // A phone number is required for a supplier but not for a customer. The first failing check,
    // in the order name, phone, balance, GSTIN, is the one reported.
    if (phone.isEmpty())
        return refused(QStringLiteral("Validation Error"), QStringLiteral("Phone Number is required."));
    double balance = 0.0;
    PartySaveResult refusal;
    if (!checkBalanceAndGstin(input.openingBalance, gstin, &balance, &refusal))
        return refusal;

    return insertNewParty({QStringLiteral("supplier"), kSupplierDuplicateSql, kSupplierInsertSql,
                           "Supplier Insert Error:"},
                          name, [&](QSqlQuery &query) {
                              query.bindValue(QStringLiteral(":phone"), phone);
                              query.bindValue(QStringLiteral(":gstin"), gstin);
                              query.bindValue(QStringLiteral(":opening_bal"), balance);
                              query.bindValue(QStringLiteral(":address"),
                                              supplierAddressText(input.address, input.state));
                          });
}

namespace {

const auto kSupplierChoicesSql =
    QLatin1String("SELECT id, name FROM suppliers ORDER BY name COLLATE NOCASE ASC");
const auto kSupplierEntryFactsSql =
    QLatin1String("SELECT opening_bal, gstin FROM suppliers WHERE id = :id");

} // namespace

// The list is cleared before anything can fail, so no entries of an earlier call survive a
// failure. errorText may be null, and is left untouched on success.
bool listSupplierChoices(QList<PartyChoice> *out, QString *errorText)
{
    out->clear();
    if (!databaseAvailable()) {
        if (errorText)
            *errorText = QStringLiteral("Database connection is not available.");
        return false;
    }
    QSqlQuery q(appDatabase());
    // Read once front to back: no copy of every row kept by the query.
    q.setForwardOnly(true);
    if (!q.exec(kSupplierChoicesSql)) {
        if (errorText)
            *errorText = q.lastError().text();
        return false;
    }
    while (q.next())
        out->append({q.value(0).toInt(), q.value(1).toString()});
    return true;
}

bool readSupplierEntryFacts(int supplierId, SupplierEntryFacts *out)
{
    *out = SupplierEntryFacts();
    // An id below 1 means no supplier is chosen, so the database is not asked.
    if (supplierId < 1 || !databaseAvailable())
        return false;
    QSqlQuery q(appDatabase());
    // next() is reached only when the query ran. An id without a row also returns false, leaving
    // the balance 0 and the GSTIN empty.
    if (!runNamedQuery(q, kSupplierEntryFactsSql, {{QStringLiteral(":id"), supplierId}}) || !q.next())
        return false;
    out->balance = storedNumber(q.value(0));
    out->gstin = q.value(1).toString().trimmed();
    return true;
}

namespace {

// Sorts by the name column's own collation, while the statement after it ignores ASCII letter case
// whatever that collation is.
const auto kCustomerChoicesSql = QLatin1String("SELECT id, name FROM customers ORDER BY name ASC");
const auto kCustomerChoicesNoCaseSql =
    QLatin1String("SELECT id, name FROM customers ORDER BY name COLLATE NOCASE ASC");

} // namespace

bool listCustomerChoices(QList<PartyChoice> *out, QString *errorText, ChoiceOrder order)
{
    out->clear();
    if (!databaseAvailable()) {
        if (errorText)
            *errorText = QStringLiteral("Database connection is not available.");
        return false;
    }
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    // The order only chooses between two fixed statements. Both select id and name in the same
    // positions, so the loop below serves either.
    if (!q.exec(order == ChoiceOrder::ByName ? kCustomerChoicesSql : kCustomerChoicesNoCaseSql)) {
        if (errorText)
            *errorText = q.lastError().text();
        return false;
    }
    while (q.next())
        out->append({q.value(0).toInt(), q.value(1).toString()});
    return true;
}
