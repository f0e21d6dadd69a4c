/*
 * Reads saved salary vouchers and turns stored dates into display text. loadSalaryHistory takes
 * the filter texts, has salaryHistoryQuery assemble a matching statement, binds the values and
 * copies each record into a row with its amounts in paise.
 */
#include "salaryhistoryrecords.h"

#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

const QString kAllMonths = QStringLiteral("All Months");

namespace {

// The loader reads these columns by position, so a change here must be made there too. The
// voucher's own name and designation come before the staff table's, and blank ones count as
// missing. The left join keeps vouchers whose employee is no longer in the staff table. WHERE 1=1
// lets each filter start with AND.
const QString kHistorySelect = QStringLiteral(
    R"(SELECT sv.id, sv.staff_id, COALESCE(NULLIF(TRIM(sv.staff_name),''), NULLIF(TRIM(sm.name),''), 'Unknown Staff'), COALESCE(NULLIF(TRIM(sv.designation),''), NULLIF(TRIM(sm.designation),''), ''), COALESCE(sv.salary_month,''), COALESCE(sv.salary_year,''), sv.base_salary, COALESCE(sv.present_days,0), COALESCE(sv.absent_days,0), COALESCE(sv.half_days,0), COALESCE(sv.paid_leave_days,0), sv.attendance_deductions, sv.advance_deduction, sv.bonus, sv.other_deductions, sv.net_paid, COALESCE(sv.processed_date,'') FROM staff_salary_vouchers sv LEFT JOIN staff_master sm ON sv.staff_id = sm.id WHERE 1=1 )");

const QString kByMonth = QStringLiteral("AND sv.salary_month = :salary_month ");
// The cast lets a year stored as a number or as text match the bound text.
const QString kByYear = QStringLiteral("AND CAST(sv.salary_year AS TEXT) = :salary_year ");
// Latest first, with months by calendar and not by alphabet: December 12 comes before April 4. An
// unknown month counts as 0 and ends its year; within a month the higher id leads.
const QString kOrder = QStringLiteral(
    R"(ORDER BY CAST(sv.salary_year AS INTEGER) DESC, CASE sv.salary_month WHEN 'January' THEN 1 WHEN 'February' THEN 2 WHEN 'March' THEN 3 WHEN 'April' THEN 4 WHEN 'May' THEN 5 WHEN 'June' THEN 6 WHEN 'July' THEN 7 WHEN 'August' THEN 8 WHEN 'September' THEN 9 WHEN 'October' THEN 10 WHEN 'November' THEN 11 WHEN 'December' THEN 12 ELSE 0 END DESC, sv.id DESC)");

} // namespace

QString salaryHistoryQuery(bool byMonth, bool byYear)
{
    return kHistorySelect + (byMonth ? kByMonth : QString()) + (byYear ? kByYear : QString())
           + kOrder;
}

bool loadSalaryHistory(const QString &month, const QString &year, QList<SalaryHistoryRow> *rows,
                       QString *error)
{
    rows->clear();
    const QString m = month.trimmed();
    const QString y = year.trimmed();
    const bool byMonth = m != kAllMonths;
    const bool byYear = !y.isEmpty();
    QSqlQuery q(appDatabase());
    // The records are read once from first to last, so the driver need not keep them for going
    // back.
    q.setForwardOnly(true);
    bool ok = prepareQuery(q, salaryHistoryQuery(byMonth, byYear), error);
    if (ok) {
        // Only placeholders present in the assembled statement are bound.
        if (byMonth)
            q.bindValue(QStringLiteral(":salary_month"), m);
        if (byYear)
            q.bindValue(QStringLiteral(":salary_year"), y);
        ok = q.exec();
        if (!ok)
            *error = q.lastError().text();
    }
    if (!ok) {
        qWarning().noquote() << "SalaryHistory data fetch error:" << *error;
        return false;
    }
    while (q.next()) {
        SalaryHistoryRow r;
        r.id = q.value(0).toLongLong();
        r.staffId = q.value(1).toInt();
        r.staffName = q.value(2).toString().trimmed();
        r.designation = q.value(3).toString().trimmed();
        r.month = q.value(4).toString().trimmed();
        r.year = q.value(5).toString().trimmed();
        r.baseSalaryPaise = storedPaise(q.value(6));
        r.presentDays = q.value(7).toInt();
        r.absentDays = q.value(8).toInt();
        r.halfDays = q.value(9).toInt();
        r.paidLeaveDays = q.value(10).toInt();
        r.attendanceDeductionsPaise = storedPaise(q.value(11));
        r.advanceDeductionPaise = storedPaise(q.value(12));
        r.bonusPaise = storedPaise(q.value(13));
        r.otherDeductionsPaise = storedPaise(q.value(14));
        r.netPaidPaise = storedPaise(q.value(15));
        r.processedDate = q.value(16).toString();
        rows->append(r);
    }
    return true;
}

// Tries the date forms, then the date-time forms, and the first that fits the whole text wins.
// "2025-03-31 10:15:00" fails as a plain date, fits the first date-time form and shows as
// 31-03-2025.
QString formatDisplayDate(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return QStringLiteral("-");
    static const QStringList dateForms = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd-MM-yyyy"),
                                          QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy/MM/dd")};
    static const QStringList dateTimeForms = {QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                              QStringLiteral("dd-MM-yyyy HH:mm:ss"),
                                              QStringLiteral("dd/MM/yyyy HH:mm:ss")};
    const QString shown = QStringLiteral("dd-MM-yyyy");
    for (const QString &form : dateForms) {
        const QDate date = QDate::fromString(text, form);
        if (date.isValid())
            return date.toString(shown);
    }
    for (const QString &form : dateTimeForms) {
        const QDateTime moment = QDateTime::fromString(text, form);
        if (moment.isValid())
            return moment.date().toString(shown);
    }
    // A text in no known form is shown as stored, so nothing is hidden.
    return text;
}
