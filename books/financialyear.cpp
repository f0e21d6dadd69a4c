/*
 * Derives the bounds of April-to-March financial years, and supplies month names and an SQL month
 * expression.
 */
#include "financialyear.h"

int financialYearOf(const QDate &day)
{
    // January to March belong to the year begun the April before: 2024-03-31 gives 2023,
    // 2024-04-01 gives 2024.
    return day.month() >= 4 ? day.year() : day.year() - 1;
}

QDate financialYearStart(const QDate &day)
{
    return QDate(financialYearOf(day), 4, 1);
}

QDate financialYearEnd(const QDate &day)
{
    return QDate(financialYearOf(day) + 1, 3, 31);
}

const QStringList &monthNames()
{
    static const QStringList names = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December"),
    };
    return names;
}

QString monthOfSql(const QString &column)
{
    // Relies on dates stored year first: "2024-04-15" gives "2024-04".
    return QStringLiteral("substr(%1, 1, 7)").arg(column);
}
