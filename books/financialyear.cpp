#include "financialyear.h"

int financialYearOf(const QDate &day)
{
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
