#include "partyrecords.h"

#include "app/schema.h"
#include "masters/money.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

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

const char *const kSupplierInsertSql = R"(
INSERT INTO suppliers (name, phone, gstin, opening_bal, address)
VALUES (:name, :phone, :gstin, :opening_bal, :address)
)";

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

// A plain number: "." as decimal point, no grouping. Not-a-number and
// infinity would poison every total the balance later enters, so they count as
// not converted.
bool parseBalance(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Empty when no row of the table has this name (ASCII case ignored), else the
// failure to report.
PartySaveResult checkDuplicate(const char *sql, const QString &name, const QString &prepareText,
                               const QString &execText, const QString &duplicateTitle,
                               const QString &duplicateText, bool *clear)
{
    *clear = false;
    QSqlQuery query(appDatabase());
    if (!query.prepare(QString::fromLatin1(sql)))
        return databaseFailure(prepareText + query.lastError().text());
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec())
        return databaseFailure(execText + query.lastError().text());
    if (query.next())
        return refused(duplicateTitle, duplicateText);
    *clear = true;
    return {};
}

} // namespace

PartySaveResult saveNewCustomer(const NewCustomer &input)
{
    const QString name = input.name.trimmed();
    const QString phone = input.phone.trimmed();
    const QString gstin = input.gstin.trimmed().toUpper();
    const QString state = input.state.trimmed();
    const QString address = input.address.trimmed();

    if (name.isEmpty())
        return refused(QStringLiteral("Validation Error"), QStringLiteral("Customer Name cannot be empty."));
    double balance = 0.0;
    if (!parseBalance(input.openingBalance, &balance))
        return refused(QStringLiteral("Validation Error"),
                       QStringLiteral("Please enter a valid opening balance."));
    if (!isValidGstin(gstin))
        return refused(QStringLiteral("Invalid GSTIN"),
                       QStringLiteral("Please enter a valid 15-character GSTIN."));

    bool clear = false;
    PartySaveResult dup = checkDuplicate(
        kCustomerDuplicateSql, name, QStringLiteral("Unable to validate customer:\n\n"),
        QStringLiteral("Duplicate customer check failed:\n\n"), QStringLiteral("Duplicate Customer"),
        QStringLiteral("A customer with this name already exists."), &clear);
    if (!clear)
        return dup;

    QSqlQuery query(appDatabase());
    if (!query.prepare(QString::fromLatin1(kCustomerInsertSql)))
        return databaseFailure(QStringLiteral("Customer insert prepare failed:\n\n")
                               + query.lastError().text());
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":customer_type"), input.customerType);
    query.bindValue(QStringLiteral(":phone"), phone);
    query.bindValue(QStringLiteral(":gstin"), gstin);
    query.bindValue(QStringLiteral(":state"), state);
    query.bindValue(QStringLiteral(":address"), address);
    query.bindValue(QStringLiteral(":opening_balance"), balance);
    if (!query.exec()) {
        const QString error = query.lastError().text();
        qDebug() << "Customer Insert Error:" << error;
        return databaseFailure(QStringLiteral("Customer could not be saved.\n\nActual Error:\n") + error);
    }

    PartySaveResult r;
    r.ok = true;
    r.id = query.lastInsertId().toLongLong();
    return r;
}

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
    if (phone.isEmpty())
        return refused(QStringLiteral("Validation Error"), QStringLiteral("Phone Number is required."));
    double balance = 0.0;
    if (!parseBalance(input.openingBalance, &balance))
        return refused(QStringLiteral("Validation Error"),
                       QStringLiteral("Please enter a valid opening balance."));
    if (!isValidGstin(gstin))
        return refused(QStringLiteral("Invalid GSTIN"),
                       QStringLiteral("Please enter a valid 15-character GSTIN."));

    bool clear = false;
    PartySaveResult dup = checkDuplicate(
        kSupplierDuplicateSql, name, QStringLiteral("Unable to validate supplier:\n\n"),
        QStringLiteral("Duplicate supplier check failed:\n\n"), QStringLiteral("Duplicate Supplier"),
        QStringLiteral("A supplier with this name already exists."), &clear);
    if (!clear)
        return dup;

    QSqlQuery query(appDatabase());
    if (!query.prepare(QString::fromLatin1(kSupplierInsertSql)))
        return databaseFailure(QStringLiteral("Supplier insert prepare failed:\n\n")
                               + query.lastError().text());
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":phone"), phone);
    query.bindValue(QStringLiteral(":gstin"), gstin);
    query.bindValue(QStringLiteral(":opening_bal"), balance);
    query.bindValue(QStringLiteral(":address"), supplierAddressText(input.address, input.state));
    if (!query.exec()) {
        const QString error = query.lastError().text();
        qDebug() << "Supplier Insert Error:" << error;
        return databaseFailure(QStringLiteral("Supplier could not be saved.\n\nActual Error:\n") + error);
    }

    PartySaveResult r;
    r.ok = true;
    r.id = query.lastInsertId().toLongLong();
    return r;
}
