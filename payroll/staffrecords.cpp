/*
 * Checks staff form input and reads and writes the staff_master table. A registration goes through
 * checkStaffRegistration, which also parses the salary, and then to insertStaffMember; the
 * directory is read by loadStaffDirectory and changed by updateStaffProfile. The functions keep no
 * state between calls and report problems through return values and output pointers. Salaries are
 * written as rupee amounts but read back as whole paise, so that totals add up exactly.
 */
#include "staffrecords.h"

#include "books/money.h"
#include "core/schema.h"
#include "core/searchpattern.h"
#include "payroll/stafftables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

const QStringList kStaffDesignations = {
    QStringLiteral("Teacher"), QStringLiteral("Accountant"), QStringLiteral("Clerk"),
    QStringLiteral("Manager"), QStringLiteral("Receptionist"), QStringLiteral("Peon"),
    QStringLiteral("Driver"), QStringLiteral("Security"), QStringLiteral("Other"),
};

namespace {

const QString kInsertStaffSql = QStringLiteral(
    R"(INSERT INTO staff_master (name, phone, aadhar, designation, salary, join_date, status, photo) VALUES (:name, :phone, :aadhar, :designation, :salary, :join_date, :status, :photo))");

// WHERE 1=1 lets staffDirectoryQuery append each condition with AND, whether or not another came
// before. loadStaffDirectory reads the columns by position, so their order matters.
const QString kDirectorySql = QStringLiteral(
    R"(SELECT id, name, phone, designation, salary, status, photo FROM staff_master WHERE 1=1)");

// %1 is a member's salary in paise.
const QString kSummarySql = QStringLiteral(
    R"(SELECT COUNT(*), SUM(CASE WHEN status='Active' THEN 1 ELSE 0 END), SUM(CASE WHEN status!='Active' THEN 1 ELSE 0 END), SUM(CASE WHEN status='Active' THEN %1 ELSE 0 END) FROM staff_master)");

// Aadhaar number, designation, joining date and photo are not listed, so an edit leaves them as
// stored.
const QString kUpdateStaffSql = QStringLiteral(
    R"(UPDATE staff_master SET name=:name, phone=:phone, salary=:salary, status=:status WHERE id=:id)");

// Accepts ASCII 0 to 9 only, not the digits of other scripts. Empty text passes, which is what
// makes phone and Aadhaar optional in checkStaffRegistration.
bool digitsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Also used on success, with None and an empty text, so values left from an earlier call are
// cleared. Either pointer may be null.
void fail(StaffWriteFailure *failure, StaffWriteFailure kind, QString *error, const QString &text)
{
    if (failure)
        *failure = kind;
    if (error)
        *error = text;
}

} // namespace

// Registration and the directory's edit both parse through here, so they accept the same amounts.
bool readStaffSalary(const QString &text, double *salary)
{
    return readAmount(text.trimmed(), salary, AmountRules{true, false});
}

// Returns the message for the first problem found, or an empty string when the form is valid.
// *salary is written only in the valid case, and a blank salary counts as 0.
QString checkStaffRegistration(const StaffRegistration &form, double *salary)
{
    const QString phone = form.phone.trimmed();
    const QString aadhar = form.aadhar.trimmed();
    const QString salaryText = form.salaryText.trimmed();
    if (form.name.trimmed().isEmpty())
        return QStringLiteral("Staff name is required.");
    // Digits are tested before length, so "98765-4321", which has ten characters, is told about
    // the dash rather than passing the length test.
    if (!digitsOnly(phone))
        return QStringLiteral("Phone number must contain digits only.");
    if (!phone.isEmpty() && phone.size() != 10)
        return QStringLiteral("Please enter a valid 10 digit phone number.");
    if (!digitsOnly(aadhar))
        return QStringLiteral("Aadhaar number must contain digits only.");
    if (!aadhar.isEmpty() && aadhar.size() != 12)
        return QStringLiteral("Aadhaar number should contain 12 digits.");
    double amount = 0;
    if (!salaryText.isEmpty() && !readStaffSalary(salaryText, &amount))
        return QStringLiteral("Please enter a valid salary amount.");
    if (form.designation.trimmed().isEmpty())
        return QStringLiteral("Please select a designation.");
    if (salary)
        *salary = amount;
    return QString();
}

// Does no checking of its own; the caller is expected to run checkStaffRegistration first and pass
// on the salary it gave. New members start as kStaffActive.
bool insertStaffMember(const StaffRegistration &form, double salary, StaffWriteFailure *failure,
                       QString *error)
{
    QSqlQuery q(appDatabase());
    if (!q.prepare(kInsertStaffSql)) {
        fail(failure, StaffWriteFailure::Prepare, error, q.lastError().text());
        return false;
    }
    q.bindValue(QStringLiteral(":name"), form.name.trimmed());
    q.bindValue(QStringLiteral(":phone"), form.phone.trimmed());
    q.bindValue(QStringLiteral(":aadhar"), form.aadhar.trimmed());
    q.bindValue(QStringLiteral(":designation"), form.designation.trimmed());
    q.bindValue(QStringLiteral(":salary"), salary);
    q.bindValue(QStringLiteral(":join_date"), form.joinDate.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":status"), kStaffActive);
    // A missing photo is stored as a typed NULL rather than as an empty blob.
    q.bindValue(QStringLiteral(":photo"),
                form.photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray))
                                     : QVariant(form.photo));
    if (!q.exec()) {
        fail(failure, StaffWriteFailure::Execute, error, q.lastError().text());
        return false;
    }
    fail(failure, StaffWriteFailure::None, error, QString());
    return true;
}

bool isActiveStaffStatus(const QString &status)
{
    // Surrounding spaces and letter case are ignored, so " active " counts as active.
    return status.trimmed().compare(kStaffActive, Qt::CaseInsensitive) == 0;
}

QString staffDirectoryQuery(bool bySearch, bool byStatus)
{
    QString sql = kDirectorySql;
    // The parentheses keep the three ORs together; without them the status condition would bind to
    // the designation test alone and matches by name or phone would ignore it.
    if (bySearch) {
        const QString like = QStringLiteral(" LIKE :search") + likeEscapeClause();
        sql += QStringLiteral(" AND (name") + like + QStringLiteral(" OR phone") + like
            + QStringLiteral(" OR designation") + like + QLatin1Char(')');
    }
    if (byStatus)
        sql += QStringLiteral(" AND status = :status");
    return sql + QStringLiteral(" ORDER BY id DESC");
}

bool loadStaffDirectory(const QString &search, const QString &statusFilter,
                        QList<StaffDirectoryRow> *rows, QString *error)
{
    // Emptied first, so a failed query never leaves the caller with rows from an earlier one.
    rows->clear();
    const QString text = search.trimmed();
    const QString status = statusFilter.trimmed();
    const bool bySearch = !text.isEmpty();
    const bool byStatus = !status.isEmpty() && status != QLatin1String("All Staff");

    QSqlQuery q(appDatabase());
    // Rows are read once from first to last, so the driver need not keep earlier ones, photos
    // included, in memory.
    q.setForwardOnly(true);
    if (!q.prepare(staffDirectoryQuery(bySearch, byStatus))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // The same two flags shaped the query text, so a value is bound only when its placeholder
    // exists. likeContainsPattern belongs with the escape clause added in staffDirectoryQuery.
    if (bySearch)
        q.bindValue(QStringLiteral(":search"), likeContainsPattern(text));
    if (byStatus)
        q.bindValue(QStringLiteral(":status"), status);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        StaffDirectoryRow row;
        row.id = q.value(0).toInt();
        row.name = q.value(1).toString();
        row.phone = q.value(2).toString();
        row.designation = q.value(3).toString();
        row.salaryPaise = storedPaise(q.value(4));
        row.status = q.value(5).toString();
        row.photo = q.value(6).toByteArray();
        rows->append(row);
    }
    return true;
}

// Counts rows already loaded, sparing a query; the figures cover all staff only when the list was
// read without filters. Salaries of members who left stay out of the payroll.
StaffSummary tallyStaff(const QList<StaffDirectoryRow> &rows)
{
    StaffSummary s;
    s.total = int(rows.size());
    for (const StaffDirectoryRow &row : rows) {
        if (isActiveStaffStatus(row.status)) {
            ++s.active;
            s.payrollPaise += row.salaryPaise;
        } else {
            ++s.left;
        }
    }
    return s;
}

StaffSummary readStaffSummary()
{
    StaffSummary s;
    QSqlQuery q(appDatabase());
    if (!q.exec(kSummarySql.arg(storedPaiseSql(QStringLiteral("salary")))) || !q.next())
        return s;
    // On an empty table COUNT still yields a row with 0, while the sums are NULL, which the
    // conversions turn into 0.
    s.total = q.value(0).toInt();
    s.active = q.value(1).toInt();
    s.left = q.value(2).toInt();
    s.payrollPaise = q.value(3).toLongLong();
    return s;
}

// Finds the member by id and overwrites all four fields, so the caller must fill in unchanged
// values as well. Prepare and Execute failures are kept apart so that the page can title its
// message accordingly.
bool updateStaffProfile(const StaffProfileEdit &edit, StaffWriteFailure *failure, QString *error)
{
    QSqlQuery q(appDatabase());
    if (!q.prepare(kUpdateStaffSql)) {
        fail(failure, StaffWriteFailure::Prepare, error, q.lastError().text());
        return false;
    }
    q.bindValue(QStringLiteral(":name"), edit.name.trimmed());
    q.bindValue(QStringLiteral(":phone"), edit.phone.trimmed());
    q.bindValue(QStringLiteral(":salary"), edit.salary);
    q.bindValue(QStringLiteral(":status"), edit.status);
    q.bindValue(QStringLiteral(":id"), edit.id);
    if (!q.exec()) {
        fail(failure, StaffWriteFailure::Execute, error, q.lastError().text());
        return false;
    }
    fail(failure, StaffWriteFailure::None, error, QString());
    return true;
}
