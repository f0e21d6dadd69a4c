#include "outstandingdues.h"

#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr double kDueThreshold = 0.000001;

const char kCustomerDuesSql[] = R"(SELECT id, COALESCE(name, ''), COALESCE(phone, ''), COALESCE(opening_balance, 0)
    FROM customers WHERE COALESCE(opening_balance, 0) > 0 ORDER BY opening_balance DESC, name COLLATE NOCASE ASC)";

const char kCustomerDuesOrderIndexSql[] = "CREATE INDEX IF NOT EXISTS idx_customers_due_order "
                                          "ON customers(opening_balance DESC, name COLLATE NOCASE)";

const char kSupplierDuesSql[] = R"(SELECT id, COALESCE(name, ''), COALESCE(phone, ''), COALESCE(opening_bal, 0)
    FROM suppliers WHERE COALESCE(opening_bal, 0) > 0 ORDER BY opening_bal DESC, name COLLATE NOCASE ASC)";

OutstandingSide readSide(const char *sql, const QString &unnamed, const char *logText)
{
    OutstandingSide side;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(sql)) || !q.exec()) {
        qWarning() << logText << q.lastError().text();
        return side;
    }
    side.ok = true;
    while (q.next()) {
        OutstandingParty p;
        p.id = q.value(0).toInt();
        p.name = q.value(1).toString().trimmed();
        if (p.name.isEmpty())
            p.name = unnamed;
        p.phone = q.value(2).toString().trimmed();
        if (p.phone.isEmpty())
            p.phone = QStringLiteral("Not available");
        p.due = q.value(3).toDouble();
        if (!(p.due > kDueThreshold))
            continue;
        side.total += p.due;
        side.parties.append(p);
    }
    return side;
}

} // namespace

void ensureCustomerDuesOrderIndex()
{
    if (!databaseAvailable())
        return;
    QSqlQuery q(appDatabase());
    if (!q.exec(QString::fromLatin1(kCustomerDuesOrderIndexSql)))
        qWarning() << "Customer dues index error:" << q.lastError().text();
}

OutstandingDues loadOutstandingDues()
{
    OutstandingDues dues;
    if (!databaseAvailable())
        return dues;
    dues.connected = true;
    dues.customers = readSide(kCustomerDuesSql, QStringLiteral("Unnamed Customer"), "Outstanding customer query error:");
    dues.suppliers = readSide(kSupplierDuesSql, QStringLiteral("Unnamed Supplier"), "Outstanding supplier query error:");
    return dues;
}
