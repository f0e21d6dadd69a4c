#include "salarycomputation.h"

#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString kStoredDate = QStringLiteral("yyyy-MM-dd");

const QString kPeriodAttendanceSql = QStringLiteral(
    R"(SELECT attendance_date, LOWER(TRIM(COALESCE(status,''))) FROM staff_attendance WHERE staff_id=? AND attendance_date>=? AND attendance_date<=?)");

// The settled ones are left out here too, so the member's unsettled
// advances alone are read, in the same order.
const QString kPendingAdvanceSql = QStringLiteral(
    R"(SELECT COALESCE(amount,0), COALESCE(paid_recovered,0), LOWER(TRIM(COALESCE(status,''))) FROM staff_advances WHERE staff_id=? AND LOWER(TRIM(COALESCE(status,''))) NOT IN ('paid','closed','cancelled') ORDER BY id ASC)");

bool isSettledAdvance(const QString &status)
{
    const QString s = status.trimmed().toLower();
    return s == QLatin1String("paid") || s == QLatin1String("closed")
           || s == QLatin1String("cancelled");
}

} // namespace

namespace Salary {

QString formatCurrency(double amount)
{
    const QString fixed = QString::number(std::fabs(amount), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString digits = point < 0 ? fixed : fixed.left(point);
    const QString fraction = point < 0 ? QString() : fixed.mid(point);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    QStringList groups;
    qsizetype first = digits.size() % 3;
    if (first == 0)
        first = 3;
    groups << digits.left(first);
    for (qsizetype i = first; i < digits.size(); i += 3)
        groups << digits.mid(i, 3);
    const QString sign = amount < 0 ? QStringLiteral("-\u20B9 ") : QStringLiteral("\u20B9 ");
    return sign + groups.join(QLatin1Char(',')) + fraction;
}

double parseCurrency(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char(',')).remove(QChar(0x20B9));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain.trimmed(), &ok);
    // "inf" and "nan" would read as numbers and poison every total after them.
    return ok && std::isfinite(value) ? value : 0.0;
}

QDate parseFlexibleDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QDate();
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
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    return iso.isValid() ? iso.date() : QDate();
}

QString plainAmount(double amount)
{
    return QString::number(roundToPaise(amount), 'f', 2);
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
    if (!readAmount(text, &amount, AmountRules{true, false}) || amount > kAdjustmentTop)
        return false;
    if (value)
        *value = amount;
    return true;
}

} // namespace Salary

double AttendanceTotals::payableDays() const
{
    return std::max(0.0, periodDays - (absentDays + 0.5 * halfDays));
}

double AttendanceTotals::attendanceRate() const
{
    if (periodDays < 1)
        return 0;
    return std::clamp(paidDays / periodDays * 100.0, 0.0, 100.0);
}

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
    if (staffId < 1 || !monthDate.isValid() || joiningAfterMonth(monthDate, joinText).isValid())
        return true;
    const QDate first(monthDate.year(), monthDate.month(), 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const QDate start = salaryPeriodStart(monthDate, joinText);
    const double base = positivePart(baseSalary);

    totals->periodDays = int(start.daysTo(last)) + 1;
    const double exactRate = totals->periodDays >= 1 ? base / totals->periodDays : 0.0;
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
        if (!day.isValid() || day < start || day > last)
            continue;
        switch (attendanceClass(q.value(1).toString())) {
        case 1: ++totals->presentDays; break;
        case 2: ++totals->absentDays; break;
        case 3: ++totals->halfDays; break;
        case 4: ++totals->paidLeaveDays; break;
        default: continue;
        }
        ++totals->savedEntries;
    }
    totals->paidDays = totals->presentDays + totals->paidLeaveDays + 0.5 * totals->halfDays;
    if (base > 0) {
        // From the exact rate, so three absences of a 25,000 salary cost 2,500.00.
        const double cut = (totals->absentDays + 0.5 * totals->halfDays) * exactRate;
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
    double sum = 0;
    while (q.next()) {
        if (isSettledAdvance(q.value(2).toString()))
            continue;
        sum += positivePart(positivePart(q.value(0).toDouble()) - positivePart(q.value(1).toDouble()));
    }
    *pending = roundToPaise(positivePart(sum));
    return true;
}

SalaryBreakdown computeSalary(const SalaryFigures &f)
{
    SalaryBreakdown out;
    const double base = roundToPaise(positivePart(f.baseSalary));
    const double bonus = roundToPaise(positivePart(f.bonus));
    const double cut = roundToPaise(positivePart(f.attendanceCut));
    const double other = roundToPaise(positivePart(f.otherDeductions));
    const double pending = roundToPaise(positivePart(f.pendingAdvance));
    // Never recover more than the salary leaves: above it the net is 0 and the
    // rest would be booked against the advances without being paid.
    const double leaves = positivePart(base + bonus - cut - other);
    out.recovery = roundToPaise(std::min({positivePart(f.enteredRecovery), pending, leaves}));
    out.gross = roundToPaise(base + bonus);
    out.net = roundToPaise(positivePart(base + bonus - cut - other - out.recovery));
    out.balanceAfter = roundToPaise(positivePart(pending - out.recovery));
    return out;
}
