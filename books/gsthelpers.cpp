#include "gsthelpers.h"

#include "core/schema.h"

#include <QSqlQuery>
#include <cmath>

QString formatAmount(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) < 0.005)
        amount = 0.0;
    return QString::number(amount, 'f', 2);
}

QString normalizeGstin(const QString &gstin)
{
    QString out = gstin.trimmed().toUpper();
    out.remove(QLatin1Char(' '));
    out.remove(QLatin1Char('-'));
    return out;
}

QString businessGstin()
{
    const QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return QString();
    if (!tableExists(db, QStringLiteral("company_profile"))
        || !columnExists(QStringLiteral("company_profile"), QStringLiteral("gstin")))
        return QString();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COALESCE(gstin,'') FROM company_profile ORDER BY id ASC LIMIT 1"))
        || !q.next())
        return QString();
    return normalizeGstin(q.value(0).toString());
}

bool isInterStateSupply(const QString &partyGstin, const QString &ownGstin)
{
    const QString party = normalizeGstin(partyGstin);
    const QString own = normalizeGstin(ownGstin);
    if (party.size() < 2 || own.size() < 2)
        return false;
    return party.left(2) != own.left(2);
}

bool isInterStateSupply(const QString &partyGstin)
{
    return isInterStateSupply(partyGstin, businessGstin());
}
