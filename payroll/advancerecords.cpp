/*
 * Reads and adds salary advances as plain functions over appDatabase(). The statements are
 * templates: amountPaise and recoveredPaise supply the SQL that turns stored amounts into whole
 * paise, and the same fragments serve the register, the unpaid total and the single member's
 * total, so the three agree on what is outstanding. The recovered part depends on whether the
 * table has its column, which is asked whenever such a statement is built. issueAdvance is the
 * only writer and runs in a transaction of its own.
 */
#include "advancerecords.h"

#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kStoredDate = QStringLiteral("yyyy-MM-dd");

const QString kActiveStaffSql = QStringLiteral(
    R"(SELECT id, name FROM staff_master WHERE status = 'Active' ORDER BY name COLLATE NOCASE ASC)");

// %1 is an advance's paise, %2 the paise recovered of it: the column's, or
// 0 without it.
const QString kRegisterSql = QStringLiteral(
    R"(SELECT sa.id, COALESCE(sm.name,'Unknown Staff'), %1, MAX(%1 - %2, 0), sa.issue_date, COALESCE(sa.remarks,'') FROM staff_advances sa LEFT JOIN staff_master sm ON sa.staff_id = sm.id WHERE COALESCE(sa.status,'Unpaid') = 'Unpaid' ORDER BY sa.id DESC)");

const QString kActiveCountSql = QStringLiteral(
    R"(SELECT COUNT(*) FROM staff_master WHERE status='Active')");

// The floor of 0 applies to each advance before the sum, so one recovered beyond its amount does
// not lower the others: 1000 paise with 1200 recovered and 500 with 200 give 0 + 300 = 300.
const QString kUnpaidSql = QStringLiteral(
    R"(SELECT COUNT(*), COALESCE(SUM(MAX(%1 - %2, 0)),0) FROM staff_advances WHERE COALESCE(status,'Unpaid')='Unpaid')");

// The dates compare as text, which yyyy-MM-dd keeps in calendar order. Status is not tested, so
// advances already settled still count as issued.
const QString kMonthIssuedSql = QStringLiteral(
    R"(SELECT %1 FROM staff_advances WHERE issue_date >= ? AND issue_date < ?)");

// An 'Unpaid' advance is never settled: the second test changes no answer
// and reads the member's unsettled advances alone.
const QString kStaffUnpaidSql = QStringLiteral(
    R"(SELECT COALESCE(SUM(MAX(%1 - %2, 0)),0) FROM staff_advances WHERE staff_id = ? AND status = 'Unpaid' AND LOWER(TRIM(COALESCE(status,''))) NOT IN ('paid','closed','cancelled'))");

const QString kInsertSql = QStringLiteral(
    R"(INSERT INTO staff_advances (staff_id, amount, issue_date, remarks, status) VALUES (?, ?, ?, ?, 'Unpaid'))");

// An advance's paise as SQL.
QString amountPaise(const QString &prefix = QString())
{
    return storedPaiseSql(prefix + QStringLiteral("amount"));
}

// The paise recovered of an advance as SQL: the column's when the table
// has it, else nothing recovered.
QString recoveredPaise(const QString &prefix = QString())
{
    // Naming a missing column would make SQLite refuse the whole statement, so the test is made
    // while the text is built and not within it.
    return columnExists(QStringLiteral("staff_advances"), QStringLiteral("paid_recovered"))
               ? storedPaiseSql(prefix + QStringLiteral("paid_recovered"))
               : QStringLiteral("0");
}

QString monthIssuedQuery()
{
    return kMonthIssuedSql.arg(storedPaiseSumSql(QStringLiteral("amount")));
}

} // namespace

bool loadAdvanceStaff(QList<AdvanceStaffChoice> *staff, QString *error)
{
    staff->clear();
    QSqlQuery q(appDatabase());
    if (!q.exec(kActiveStaffSql)) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        staff->append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return true;
}

QString advanceRegisterQuery()
{
    const QString prefix = QStringLiteral("sa.");
    return kRegisterSql.arg(amountPaise(prefix), recoveredPaise(prefix));
}

QStringList advanceFigureQueries()
{
    const QString recovered = recoveredPaise();
    return {kUnpaidSql.arg(amountPaise(), recovered), monthIssuedQuery(),
            kStaffUnpaidSql.arg(amountPaise(), recovered)};
}

bool loadAdvanceRegister(QList<AdvanceRegisterRow> *rows, QString *error)
{
    rows->clear();
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(advanceRegisterQuery())) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        // The numbers follow the column order of kRegisterSql; a column added in the middle there
        // shifts them here.
        AdvanceRegisterRow row;
        row.id = q.value(0).toLongLong();
        row.staffName = q.value(1).toString();
        row.amountPaise = q.value(2).toLongLong();
        row.outstandingPaise = q.value(3).toLongLong();
        row.issueDate = q.value(4).toString();
        row.remarks = q.value(5).toString();
        rows->append(row);
    }
    return true;
}

AdvanceFigures readAdvanceFigures(const QDate &today)
{
    AdvanceFigures f;
    QSqlDatabase db = appDatabase();
    QSqlQuery active(db);
    if (active.exec(kActiveCountSql) && active.next())
        f.activeStaff = active.value(0).toInt();
    QSqlQuery unpaid(db);
    if (unpaid.exec(kUnpaidSql.arg(amountPaise(), recoveredPaise())) && unpaid.next()) {
        f.unpaidEntries = unpaid.value(0).toInt();
        f.outstandingPaise = unpaid.value(1).toLongLong();
    }
    // This month in local time, bounded above, so next month's advances wait
    // for their month.
    const QDate first(today.year(), today.month(), 1);
    // addMonths carries over the year's end: a day in December gives 1 December up to, but not
    // including, 1 January of the next year.
    QSqlQuery month(db);
    if (runQuery(month, monthIssuedQuery(),
                 {first.toString(kStoredDate), first.addMonths(1).toString(kStoredDate)})
        && month.next())
        f.monthIssuedPaise = month.value(0).toLongLong();
    return f;
}

// A member without advances gives 0 through COALESCE, and a failed query gives 0 as well, so the
// result alone does not tell the two apart.
qint64 staffUnpaidAdvancePaise(int staffId)
{
    QSqlQuery q(appDatabase());
    if (runQuery(q, kStaffUnpaidSql.arg(amountPaise(), recoveredPaise()), {staffId}) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

bool readAdvanceAmount(const QString &text, double *amount)
{
    return readAmount(text, amount, AmountRules{false, false});
}

QString advanceRemarks(const QString &typed)
{
    const QString remarks = typed.trimmed();
    return remarks.isEmpty() ? QStringLiteral("Advance Salary") : remarks;
}

bool issueAdvance(int staffId, double amount, const QDate &issued, const QString &remarks,
                  AdvanceSaveFailure *failure, QString *error)
{
    *failure = AdvanceSaveFailure::None;
    // On this path *error keeps what it held, so the caller has to go by *failure.
    if (!databaseAvailable()) {
        *failure = AdvanceSaveFailure::NoDatabase;
        return false;
    }
    // An immediate transaction asks for SQLite's write lock at the start, so a database busy
    // elsewhere shows up as Begin and not as a failed insert.
    DbTransaction transaction(appDatabase(), DbTransaction::Immediate,
                              QStringLiteral("StaffAdvances"));
    if (!transaction.begun()) {
        *failure = AdvanceSaveFailure::Begin;
        *error = transaction.beginError();
        return false;
    }
    QSqlQuery q(appDatabase());
    // The values fill the question marks by position, in the order of kInsertSql; 'Unpaid' is
    // fixed in the statement itself. Rounding here covers amounts that did not come through
    // readAdvanceAmount.
    if (!runQuery(q, kInsertSql,
                  {staffId, roundToPaise(amount), issued.toString(kStoredDate),
                   advanceRemarks(remarks)},
                  error)) {
        *failure = AdvanceSaveFailure::Write;
        return false;
    }
    if (!transaction.commit(error)) {
        *failure = AdvanceSaveFailure::Commit;
        return false;
    }
    return true;
}
