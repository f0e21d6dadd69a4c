/*
 * Stores and reads daily attendance, one status per member and day. Both ways of saving, a whole
 * day's sheet and a single manual entry, use the same upsert inside a transaction, so saving again
 * replaces the status and does not add a row. The history is read in pages:
 * AttendanceHistoryReader remembers the last day it gave and continues below it, readHistoryDays
 * folds the counts per status into one row a day, and rows without a date come at the very end.
 * countAttendanceDays counts by the same grouping, with the undated rows as one day.
 */
#include "attendancerecords.h"

#include "core/schema.h"
#include "core/transaction.h"
#include "payroll/stafftables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The day's status comes in the same query as the staff list, so a status
// that cannot be read never shows (and is never saved) as "Present".
const QString kSheetSql = QStringLiteral(
    R"(SELECT s.id, s.name, s.designation, s.photo, a.status FROM staff_master s LEFT JOIN staff_attendance a ON a.attendance_date = :date AND a.staff_id = s.id WHERE s.status = :status ORDER BY s.name COLLATE NOCASE ASC)");

// ON CONFLICT needs a unique index or key on (attendance_date, staff_id); without one SQLite
// rejects the statement.
const QString kUpsertSql = QStringLiteral(
    R"(INSERT INTO staff_attendance (attendance_date, staff_id, status) VALUES (:date, :staff_id, :status) ON CONFLICT(attendance_date, staff_id) DO UPDATE SET status = excluded.status)");

// Each day's rows counted per stored status, read from the date and status
// index backwards (newest date text first) without sorting; the day's
// counts are added up from its few status rows. Counting each status in
// one pass of CASE tests costs more than twice as much on years of days.
// Days after the first ones are read on below the last day read; a day
// without a date sorts last and is read on its own.
const QString kHistorySql = QStringLiteral(
    R"(SELECT attendance_date, status, COUNT(*) FROM staff_attendance WHERE attendance_date IS NOT NULL GROUP BY attendance_date, status ORDER BY attendance_date DESC, status DESC)");
// The comparison is never true for a NULL date, so undated rows stay out here without a test of
// their own.
const QString kHistoryAfterSql = QStringLiteral(
    R"(SELECT attendance_date, status, COUNT(*) FROM staff_attendance WHERE attendance_date < :after GROUP BY attendance_date, status ORDER BY attendance_date DESC, status DESC)");
const QString kUndatedSql = QStringLiteral(
    R"(SELECT NULL, status, COUNT(*) FROM staff_attendance WHERE attendance_date IS NULL GROUP BY status)");

// The days are counted by stepping from each day to the next one in the
// date index (one search a day), not by reading every member's row.
const QString kDayCountSql = QStringLiteral(
    R"(WITH RECURSIVE day(d) AS (SELECT MAX(attendance_date) FROM staff_attendance UNION ALL SELECT (SELECT MAX(attendance_date) FROM staff_attendance WHERE attendance_date < day.d) FROM day WHERE day.d IS NOT NULL) SELECT (SELECT COUNT(d) FROM day) + EXISTS (SELECT 1 FROM staff_attendance WHERE attendance_date IS NULL))");

const QString kActiveStaffSql = QStringLiteral(
    R"(SELECT id, name, designation FROM staff_master WHERE status = 'Active' ORDER BY name COLLATE NOCASE ASC)");

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// One helper for the failure kinds of the sheet load, the sheet save and the manual save. Either
// pointer may be null; success calls it too, which resets a kind and text left from before.
template<typename Failure>
void setFailure(Failure *failure, Failure kind, QString *error, const QString &text)
{
    if (failure)
        *failure = kind;
    if (error)
        *error = text;
}

} // namespace

QString attendanceSheetQuery()
{
    return kSheetSql;
}

QString attendanceHistoryQuery(bool readOn)
{
    return readOn ? kHistoryAfterSql : kHistorySql;
}

// The recursion starts at the latest day, steps to the next earlier one and ends with a NULL row,
// which COUNT(d) passes over. Undated rows add 1 together: three days and five undated rows give 3
// + 1 = 4, the number of rows the full history has.
QString attendanceDayCountQuery()
{
    return kDayCountSql;
}

// An id other than 2, 3 or 4 gives the present status, as 1 does.
QString attendanceStatusForId(int id)
{
    switch (id) {
    case 2:
        return kAttendanceAbsent;
    case 3:
        return kAttendanceHalfDay;
    case 4:
        return kAttendancePaidLeave;
    default:
        return kAttendancePresent;
    }
}

int attendanceIdForStatus(const QString &status)
{
    if (status == kAttendanceAbsent)
        return 2;
    if (status == kAttendanceHalfDay)
        return 3;
    if (status == kAttendancePaidLeave)
        return 4;
    return 1;
}

// Members without a row for the day stay in the list with an empty savedStatus, which a caller has
// to tell apart from a saved one.
bool loadAttendanceSheetRows(const QDate &day, QList<AttendanceSheetRow> *rows,
                             SheetLoadFailure *failure, QString *error)
{
    rows->clear();
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(kSheetSql)) {
        setFailure(failure, SheetLoadFailure::Prepare, error, q.lastError().text());
        return false;
    }
    q.bindValue(QStringLiteral(":date"), day.toString(kDateFormat));
    q.bindValue(QStringLiteral(":status"), kStaffActive);
    if (!q.exec()) {
        setFailure(failure, SheetLoadFailure::Execute, error, q.lastError().text());
        return false;
    }
    while (q.next()) {
        AttendanceSheetRow row;
        row.staffId = q.value(0).toInt();
        row.name = q.value(1).toString().trimmed();
        row.designation = q.value(2).toString().trimmed();
        row.photo = q.value(3).toByteArray();
        row.savedStatus = q.value(4).toString().trimmed();
        rows->append(row);
    }
    // next() returns false both at the end and on a read error. Without this test a sheet cut
    // short would pass for the full staff list.
    if (q.lastError().isValid()) {
        rows->clear();
        setFailure(failure, SheetLoadFailure::Execute, error, q.lastError().text());
        return false;
    }
    setFailure(failure, SheetLoadFailure::None, error, QString());
    return true;
}

bool upsertAttendance(int staffId, const QString &day, const QString &status, QString *error)
{
    QSqlDatabase db = appDatabase();
    // No error text is set on this path; saveAttendanceDay puts in a sentence of its own when the
    // reason comes back empty.
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    if (!q.prepare(kUpsertSql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":date"), day);
    q.bindValue(QStringLiteral(":staff_id"), staffId);
    q.bindValue(QStringLiteral(":status"), status);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

// Saves all marks or none: the first one that is invalid, has an id below 1 or fails to write
// rolls back those written before it. An empty list writes nothing and can still succeed.
bool saveAttendanceDay(const QDate &day, const QList<AttendanceMark> &marks,
                       SheetSaveFailure *failure, QString *error)
{
    DbTransaction transaction(appDatabase(), QStringLiteral("StaffAttendance"));
    if (!transaction.begun()) {
        setFailure(failure, SheetSaveFailure::Begin, error, transaction.beginError());
        return false;
    }
    const QString dayText = day.toString(kDateFormat);
    // An empty reason means the mark went through. The status goes to its id and back to text, so
    // what is stored is one of the four known words, and a text outside them is stored as present.
    for (const AttendanceMark &mark : marks) {
        QString reason;
        if (!mark.valid)
            reason = QStringLiteral("Invalid attendance row detected.");
        else if (mark.staffId < 1)
            reason = QStringLiteral("Invalid staff ID detected.");
        else if (!upsertAttendance(mark.staffId, dayText, attendanceStatusForId(
                                       attendanceIdForStatus(mark.status)), &reason)
                 && reason.isEmpty())
            reason = QStringLiteral("Unable to save attendance record.");
        if (!reason.isEmpty()) {
            transaction.rollback();
            setFailure(failure, SheetSaveFailure::Row, error, reason);
            return false;
        }
    }
    QString commitError;
    if (!transaction.commit(&commitError)) {
        setFailure(failure, SheetSaveFailure::Commit, error, commitError);
        return false;
    }
    setFailure(failure, SheetSaveFailure::None, error, QString());
    return true;
}

namespace {

// Whether two stored dates are one day as GROUP BY sees them: numbers by
// value, texts and blobs by their bytes, never a number and a text.
bool sameStoredValue(const QVariant &a, const QVariant &b)
{
    // NULL dates form one group in GROUP BY, so two of them match, and a NULL matches nothing
    // else.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    const bool aBlob = a.typeId() == QMetaType::QByteArray;
    const bool bBlob = b.typeId() == QMetaType::QByteArray;
    if (aText || bText)
        return aText && bText && a.toString() == b.toString();
    if (aBlob || bBlob)
        return aBlob && bBlob && a.toByteArray() == b.toByteArray();
    // Neither is text or blob by now, so 5 and 5.0 are one day, as they are to GROUP BY.
    return a.toDouble() == b.toDouble();
}

// A status counts under its word only when it is that exact text.
bool isStatus(const QVariant &status, const QString &word)
{
    return status.typeId() == QMetaType::QString && status.toString() == word;
}

} // namespace

namespace {

// Adds the query's status counts to rows, a day per run of equal dates,
// stopping before a day past `days` new ones. *ended: the rows ran out.
void readHistoryDays(QSqlQuery &q, int days, QList<AttendanceHistoryRow> *rows,
                     QVariant *lastDay, bool *ended)
{
    int added = 0;
    QVariant day;
    *ended = false;
    while (true) {
        if (!q.next()) {
            *ended = true;
            return;
        }
        const QVariant date = q.value(0);
        // day is still null before the first row, and a NULL date would match it. Testing added ==
        // 0 opens a row for the first date in either case, so rows->last() below is a day of this
        // call.
        if (added == 0 || !sameStoredValue(date, day)) {
            // The first row past the limit is fetched but not counted, and *lastDay still names
            // the day before it, so a query for dates below *lastDay brings it again.
            if (added == days)
                return;
            ++added;
            day = date;
            *lastDay = date;
            AttendanceHistoryRow row;
            row.date = date.toString();
            rows->append(row);
        }
        AttendanceHistoryRow &row = rows->last();
        const QVariant status = q.value(1);
        const int count = q.value(2).toInt();
        // The total takes in a status outside the four words too: 5 present and 2 of another
        // status give total 7 and present 5, so the four counts need not add up to the total.
        row.total += count;
        if (isStatus(status, kAttendancePresent))
            row.present += count;
        else if (isStatus(status, kAttendanceAbsent))
            row.absent += count;
        else if (isStatus(status, kAttendanceHalfDay))
            row.halfDay += count;
        else if (isStatus(status, kAttendancePaidLeave))
            row.paidLeave += count;
    }
}

} // namespace

// Appends up to `days` history rows. With 8 dated days and 4 asked for each time, the first call
// gives 4 and the second the other 4, finding that the rows ran out; that leaves no room for
// undated rows, so a third call reads them and sets m_atEnd.
bool AttendanceHistoryReader::readDays(int days, QList<AttendanceHistoryRow> *rows, QString *error)
{
    const qsizetype before = rows->size();
    if (!m_datedDone && days > 0) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!q.prepare(m_started ? kHistoryAfterSql : kHistorySql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        if (m_started)
            q.bindValue(QStringLiteral(":after"), m_after);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        bool ended = false;
        readHistoryDays(q, days, rows, &m_after, &ended);
        // readHistoryDays takes a failed read for the end of the rows, so the error is tested
        // before `ended` is believed. The rows this call added are taken off again, as the last
        // day may be half counted.
        if (q.lastError().isValid()) {
            rows->resize(before);
            if (error)
                *error = q.lastError().text();
            return false;
        }
        m_started = true;
        m_datedDone = ended;
    }
    if (m_datedDone && rows->size() - before < days) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!q.exec(kUndatedSql)) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        QVariant undated;
        bool ended = false;
        readHistoryDays(q, 1, rows, &undated, &ended);
        m_atEnd = true;
    }
    return true;
}

bool countAttendanceDays(qint64 *days, QString *error)
{
    *days = 0;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(attendanceDayCountQuery()) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    *days = q.value(0).toLongLong();
    return true;
}

bool loadActiveStaffChoices(QList<ActiveStaffChoice> *choices, QString *error)
{
    choices->clear();
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(kActiveStaffSql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next())
        choices->append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                         q.value(2).toString().trimmed()});
    return true;
}

// The status is stored as passed, without the mapping saveAttendanceDay does, so callers have to
// pass one of the known words; any other counts in the history's total alone. Preparing and
// running are separate steps here, each with its own failure kind.
bool saveManualAttendance(int staffId, const QDate &day, const QString &status,
                          ManualSaveFailure *failure, QString *error)
{
    DbTransaction transaction(appDatabase(), QStringLiteral("Manual attendance"));
    if (!transaction.begun()) {
        setFailure(failure, ManualSaveFailure::Begin, error, transaction.beginError());
        return false;
    }
    QSqlQuery q(appDatabase());
    if (!q.prepare(kUpsertSql)) {
        setFailure(failure, ManualSaveFailure::Prepare, error, q.lastError().text());
        return false;
    }
    q.bindValue(QStringLiteral(":date"), day.toString(kDateFormat));
    q.bindValue(QStringLiteral(":staff_id"), staffId);
    q.bindValue(QStringLiteral(":status"), status);
    if (!q.exec()) {
        setFailure(failure, ManualSaveFailure::Execute, error, q.lastError().text());
        return false;
    }
    QString commitError;
    if (!transaction.commit(&commitError)) {
        setFailure(failure, ManualSaveFailure::Commit, error, commitError);
        return false;
    }
    setFailure(failure, ManualSaveFailure::None, error, QString());
    return true;
}
