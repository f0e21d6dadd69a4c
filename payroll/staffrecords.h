#ifndef STAFFRECORDS_H
#define STAFFRECORDS_H

// Registration and directory work on staff_master, without widgets.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The designations offered at registration, in order.
extern const QStringList kStaffDesignations;

// What the registration form holds (texts as typed).
struct StaffRegistration
{
    QString name;
    QString phone;
    QString aadhar;
    QString designation;
    QString salaryText;
    QDate joinDate;
    QByteArray photo; // PNG bytes, empty for none
};

// The first failed check's text, empty when the form may be registered; then
// *salary holds the salary read (0 for an empty field, rounded to paise).
QString checkStaffRegistration(const StaffRegistration &form, double *salary);

enum class StaffWriteFailure { None, Prepare, Execute };

// Inserts one "Active" staff_master row (a photo-less member gets NULL).
bool insertStaffMember(const StaffRegistration &form, double salary, StaffWriteFailure *failure,
                       QString *error);

// A monthly salary typed into the registration or the directory edit: a
// plain amount of 0 or more below the amount limit, rounded to paise.
bool readStaffSalary(const QString &text, double *salary);

// One directory row as stored.
struct StaffDirectoryRow
{
    int id = 0;
    QString name;
    QString phone;
    QString designation;
    qint64 salaryPaise = 0; // by the one rule: an odd one counts 0
    QString status;
    QByteArray photo;
};

struct StaffSummary
{
    int total = 0;
    int active = 0;
    int left = 0;
    qint64 payrollPaise = 0; // the active members' salaries
};

// A member counts as active on the directory when the trimmed status reads
// "Active" in any case.
bool isActiveStaffStatus(const QString &status);

// The register newest first, narrowed by a plain search text (name, phone or
// designation) and a status ("All Staff" or empty for every member). One query.
bool loadStaffDirectory(const QString &search, const QString &statusFilter,
                        QList<StaffDirectoryRow> *rows, QString *error);

// The directory's statement: :search (a plain-text LIKE pattern) and
// :status are bound when asked for.
QString staffDirectoryQuery(bool bySearch, bool byStatus);

// The figures of rows that are the whole register.
StaffSummary tallyStaff(const QList<StaffDirectoryRow> &rows);

// The figures of the whole register by one query; zeros when it fails.
StaffSummary readStaffSummary();

struct StaffProfileEdit
{
    int id = 0;
    QString name;
    QString phone;
    double salary = 0;
    QString status;
};

// Updates name, phone, salary and status of one member.
bool updateStaffProfile(const StaffProfileEdit &edit, StaffWriteFailure *failure, QString *error);

#endif // STAFFRECORDS_H
