/*
 * Works out a month's attendance, the advances a member still owes and the resulting pay.
 * aggregateAttendance and fetchPendingAdvance read the database and hand back figures;
 * computeSalary takes such figures from its caller and does arithmetic only. Joining and
 * attendance dates pass through one tolerant parser. No state is kept between calls, and a failed
 * query is logged, returned as false and described in the optional error text.
 */
#include "salarycomputation.h"

#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"

#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// Text in this form sorts in date order ("2024-03-09" before "2024-03-10"), which is what lets the
// attendance statement compare days with >= and <=.
const QString kStoredDate = QStringLiteral("yyyy-MM-dd");

const QString kPeriodAttendanceSql = QStringLiteral(
    R"(SELECT attendance_date, LOWER(TRIM(COALESCE(status,''))) FROM staff_attendance WHERE staff_id=? AND attendance_date>=? AND attendance_date<=?)");

// The settled ones are left out here too, so the member's unsettled
// advances alone are read, in the same order.
const QString kPendingAdvanceSql = QStringLiteral(
    R"(SELECT amount, paid_recovered, LOWER(TRIM(COALESCE(status,''))) FROM staff_advances WHERE staff_id=? AND LOWER(TRIM(COALESCE(status,''))) NOT IN ('paid','closed','cancelled') ORDER BY id ASC)");

// Repeats the three words of the statement above, so the two lists must change together. It still
// matters after the query: SQL TRIM takes off spaces only, while trimmed() also removes tabs and
// line breaks, so "paid" with a trailing line break is caught here.
bool isSettledAdvance(const QString &status)
{
    const QString s = status.trimmed().toLower();
    return s == QLatin1String("paid") || s == QLatin1String("closed")
           || s == QLatin1String("cancelled");
}

} // namespace

namespace Salary {

QDate parseFlexibleDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
    // The first form that fits wins, so the order decides ambiguous text: "03/04/2024" is read as
    // 3 April because day-first stands before month-first, while "03/25/2024" fails there and
    // becomes 25 March.
    static const QStringList dateForms = {
        QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("MM/dd/yyyy"), QStringLiteral("yyyy/MM/dd"), QStringLiteral("dd.MM.yyyy"),
        QStringLiteral("yyyy.MM.dd"),
    };
    static const QStringList dateTimeForms = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("dd-MM-yyyy HH:mm:ss"),
        QStringLiteral("dd/MM/yyyy HH:mm:ss"),
    };
    for (const QString &form : dateForms) {
        const QDate date = QDate::fromString(trimmed, form);
        if (date.isValid())
            return date;
    }
    for (const QString &form : dateTimeForms) {
        const QDateTime moment = QDateTime::fromString(trimmed, form);
        if (moment.isValid())
            return moment.date();
    }
    // Last resort for ISO text such as "2024-03-05T10:30:00"; text that fits nothing gives an
    // invalid date, which callers must test for.
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    return iso.isValid() ? iso.date() : QDate();
}

bool readAdjustment(const QString &text, double *value)
{
    double amount = 0;
    if (text.trimmed().isEmpty()) {
        // What the live view shows for an emptied field.
        if (value)
            *value = 0;
        return true;
    }
    // The top itself is still accepted. On failure *value keeps what it held, since the amount is
    // read into a local first.
    if (!readAmount(text, &amount, AmountRules{true, false}) || amount > kAdjustmentTop)
        return false;
    if (value)
        *value = amount;
    return true;
}

} // namespace Salary

// Starts from the whole period and takes off absences, so days without an entry count as payable:
// 30 days with 2 absent and 1 half day give 27.5.
double AttendanceTotals::payableDays() const
{
    return std::max(0.0, periodDays - (absentDays + 0.5 * halfDays));
}

// Built on paidDays, which counts saved entries only, so here unmarked days lower the result: 24
// paid of 30 give 80. A period below one day gives 0 and avoids the division.
double AttendanceTotals::attendanceRate() const
{
    if (periodDays < 1)
        return 0;
    return std::clamp(paidDays / periodDays * 100.0, 0.0, 100.0);
}

// The codes follow the sheet's button ids, but an unknown or empty word gives 0 here instead of
// counting as present.
int attendanceClass(const QString &status)
{
    const QString s = status.trimmed().toLower();
    if (s == QLatin1String("present") || s == QLatin1String("p"))
        return 1;
    if (s == QLatin1String("absent") || s == QLatin1String("a"))
        return 2;
    if (s == QLatin1String("half-day") || s == QLatin1String("half day")
        || s == QLatin1String("halfday") || s == QLatin1String("half") || s == QLatin1String("h"))
        return 3;
    if (s == QLatin1String("paid leave") || s == QLatin1String("paidleave")
        || s == QLatin1String("leave") || s == QLatin1String("pl"))
        return 4;
    return 0;
}

QDate salaryPeriodStart(const QDate &monthDate, const QString &joinText)
{
    const QDate first(monthDate.year(), monthDate.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const QDate joined = Salary::parseFlexibleDate(joinText);
    // Only a joining date inside the month moves the start. An earlier, unreadable or later one
    // gives the first of the month, so a later one has to be ruled out with joiningAfterMonth.
    if (joined.isValid() && joined > first && joined <= last)
        return joined;
    return first;
}

QDate joiningAfterMonth(const QDate &monthDate, const QString &joinText)
{
    if (!monthDate.isValid())
        return QDate();
    const QDate first(monthDate.year(), monthDate.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const QDate joined = Salary::parseFlexibleDate(joinText);
    return joined.isValid() && joined > last ? joined : QDate();
}

bool aggregateAttendance(int staffId, const QDate &monthDate, const QString &joinText,
                         double baseSalary, AttendanceTotals *totals, QString *error)
{
    *totals = AttendanceTotals();
    // No member, no month or not yet joined is an answer, not an error: the totals stay at their
    // defaults and no query runs.
    if (staffId < 1 || !monthDate.isValid() || joiningAfterMonth(monthDate, joinText).isValid())
        return true;
    const QDate first(monthDate.year(), monthDate.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const QDate start = salaryPeriodStart(monthDate, joinText);
    const double base = positivePart(baseSalary);

    // Both ends count, hence the 1: joining on 12 March gives 19 + 1 = 20 days.
    totals->periodDays = int(start.daysTo(last)) + 1;
    const double exactRate = totals->periodDays >= 1 ? base / totals->periodDays : 0.0;
    // The rounded rate is stored but not used for the deduction: 25,000 over 30 days rounds to
    // 833.33, and three of those would make 2,499.99.
    totals->perDaySalary = roundToPaise(exactRate);

    QSqlQuery q(appDatabase());
    QString text;
    if (!runQuery(q, kPeriodAttendanceSql,
                  {staffId, start.toString(kStoredDate), last.toString(kStoredDate)}, &text)) {
        qWarning().noquote() << "SalaryStatement attendance query failed:" << text;
        if (error)
            *error = text;
        return false;
    }
    while (q.next()) {
        const QDate day = Salary::parseFlexibleDate(q.value(0).toString());
        // The statement compares text, so a value can sort inside the range and still be no date;
        // such rows are skipped.
        if (!day.isValid() || day < start || day > last)
            continue;
        switch (attendanceClass(q.value(1).toString())) {
        case 1: ++totals->presentDays; break;
        case 2: ++totals->absentDays; break;
        case 3: ++totals->halfDays; break;
        case 4: ++totals->paidLeaveDays; break;
        // This continues the while loop, not just the switch, so a row with an unknown status is
        // left out of savedEntries as well.
        default: continue;
        }
        ++totals->savedEntries;
    }
    totals->paidDays = totals->presentDays + totals->paidLeaveDays + 0.5 * totals->halfDays;
    if (base > 0) {
        // From the exact rate, so three absences of a 25,000 salary cost 2,500.00.
        const double cut = (totals->absentDays + 0.5 * totals->halfDays) * exactRate;
        // The clamp keeps the deduction between 0 and the base salary, whatever number of absences
        // was counted.
        totals->attendanceDeduction = roundToPaise(std::clamp(cut, 0.0, base));
    }
    return true;
}

QString pendingAdvanceQuery()
{
    return kPendingAdvanceSql;
}

bool fetchPendingAdvance(int staffId, double *pending, QString *error)
{
    *pending = 0;
    if (staffId < 1)
        return true;
    QSqlQuery q(appDatabase());
    QString text;
    if (!runQuery(q, kPendingAdvanceSql, {staffId}, &text)) {
        qWarning().noquote() << "SalaryStatement pending advance query failed:" << text;
        if (error)
            *error = text;
        return false;
    }
    // Summed in whole paise, so adding many advances gathers no floating-point error; rupees
    // return only at the end.
    qint64 sum = 0;
    while (q.next()) {
        if (isSettledAdvance(q.value(2).toString()))
            continue;
        const qint64 amount = std::max<qint64>(storedPaise(q.value(0)), 0);
        const qint64 recovered = std::max<qint64>(storedPaise(q.value(1)), 0);
        // Each advance is floored at 0 by itself, so one recovered beyond its amount does not
        // lower the others: 1,000 with 1,200 recovered plus an untouched 500 leave 500, not 300.
        sum += std::max<qint64>(amount - recovered, 0);
    }
    *pending = rupeesOf(sum);
    return true;
}

SalaryBreakdown computeSalary(const SalaryFigures &f)
{
    const auto paise = [](double amount) { return toPaise(positivePart(amount)); };
    const qint64 base = paise(f.baseSalary);
    const qint64 bonus = paise(f.bonus);
    const qint64 cut = paise(f.attendanceCut);
    const qint64 other = paise(f.otherDeductions);
    const qint64 pending = paise(f.pendingAdvance);
    // Never recover more than the salary leaves: above it the net is 0 and the
    // rest would be booked against the advances without being paid.
    const qint64 leaves = std::max<qint64>(base + bonus - cut - other, 0);
    // The smallest of the three wins. With base 25,000, bonus 1,000, cut 2,500 and other 500 the
    // salary leaves 23,000; entering 24,000 against 30,000 pending recovers 23,000, so the net is
    // 0 and 7,000 stays owed.
    const qint64 recovery = std::min({paise(f.enteredRecovery), pending, leaves});
    SalaryBreakdown out;
    out.recovery = rupeesOf(recovery);
    out.gross = rupeesOf(base + bonus);
    out.net = rupeesOf(leaves - recovery);
    out.balanceAfter = rupeesOf(pending - recovery);
    return out;
}
