#ifndef ATTENDANCERECORDS_H
#define ATTENDANCERECORDS_H

// The daily attendance sheet, its history and the manual entry on
// staff_attendance, without widgets.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The stored word of a sheet button: 2 "Absent", 3 "Half-Day",
// 4 "Paid Leave", any other id "Present".
QString attendanceStatusForId(int id);
// The button a saved word selects (exact words; anything else is 1).
int attendanceIdForStatus(const QString &status);

// One active member and what is saved for the day (trimmed, empty for none).
struct AttendanceSheetRow
{
    int staffId = 0;
    QString name;
    QString designation;
    QByteArray photo;
    QString savedStatus;
};

// The sheet's statement (:date, :status), the history's first days (or the
// days read on below :after) and the count of its days, for the bench.
QString attendanceSheetQuery();
QString attendanceHistoryQuery(bool readOn = false);
QString attendanceDayCountQuery();

enum class SheetLoadFailure { None, Prepare, Execute };

// The active members (status exactly "Active"), by name without regard to
// case, each with the day's saved status, in one query.
bool loadAttendanceSheetRows(const QDate &day, QList<AttendanceSheetRow> *rows,
                             SheetLoadFailure *failure, QString *error);

// One sheet row to save; valid false for a row the sheet could not read.
struct AttendanceMark
{
    int staffId = 0;
    QString status;
    bool valid = true;
};

enum class SheetSaveFailure { None, Begin, Row, Commit };

// Writes every mark for the day in one transaction, all or none. On a Row
// failure *error is the reason, else the connection's text.
bool saveAttendanceDay(const QDate &day, const QList<AttendanceMark> &marks,
                       SheetSaveFailure *failure, QString *error);

// The upsert of one member's day (inside the caller's transaction).
bool upsertAttendance(int staffId, const QString &day, const QString &status,
                      QString *error = nullptr);

struct AttendanceHistoryRow
{
    QString date; // as stored
    int total = 0;
    int present = 0;
    int absent = 0;
    int halfDay = 0;
    int paidLeave = 0;

    bool operator==(const AttendanceHistoryRow &o) const
    {
        return total == o.total && present == o.present && absent == o.absent && halfDay == o.halfDay
               && paidLeave == o.paidLeave && date == o.date;
    }
};

// The saved days, newest date text first (a day without a date last), each
// with its counts, read a few days at a time from the date and status index:
// the days read on follow the last one read, so joined they are the whole
// history in its order.
class AttendanceHistoryReader
{
public:
    // Appends up to `days` more days; false (with the driver's text) when
    // the history could not be read.
    bool readDays(int days, QList<AttendanceHistoryRow> *rows, QString *error);
    bool atEnd() const { return m_atEnd; }

private:
    QVariant m_after; // the last day read, as stored
    bool m_started = false;
    bool m_datedDone = false;
    bool m_atEnd = false;
};

// How many days the history holds, without reading them.
bool countAttendanceDays(qint64 *days, QString *error);

struct ActiveStaffChoice
{
    int id = 0;
    QString name;        // trimmed
    QString designation; // trimmed
};

// The active members for the manual entry, by name without regard to case.
bool loadActiveStaffChoices(QList<ActiveStaffChoice> *choices, QString *error);

enum class ManualSaveFailure { None, Begin, Prepare, Execute, Commit };

// One member's status for one day in its own transaction.
bool saveManualAttendance(int staffId, const QDate &day, const QString &status,
                          ManualSaveFailure *failure, QString *error);

#endif // ATTENDANCERECORDS_H
