#ifndef FINANCIALYEAR_H
#define FINANCIALYEAR_H

#include <QDate>
#include <QStringList>

// The start year of the financial year (1 April to 31 March) that holds the day.
int financialYearOf(const QDate &day);

// 1 April of that year and 31 March after it.
QDate financialYearStart(const QDate &day);
QDate financialYearEnd(const QDate &day);

// "January" to "December", as the pages list the months (whatever the
// machine's language).
const QStringList &monthNames();

// The month ("yyyy-MM") of a stored date as an SQL expression on its column.
QString monthOfSql(const QString &column);

#endif // FINANCIALYEAR_H
