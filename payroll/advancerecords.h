#ifndef ADVANCERECORDS_H
#define ADVANCERECORDS_H

// Salary advances on staff_advances, without widgets: the unpaid register,
// its figures and the issue of one advance. An advance counts with what is
// still outstanding of it: its amount less what salary releases have
// recovered (paid_recovered, 0 while the table lacks the column), each
// stored amount read into paise by the one rule (an odd one counts 0).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct AdvanceStaffChoice
{
    int id = 0;
    QString name; // trimmed
};

// The members whose status is exactly 'Active', by name without regard to case.
bool loadAdvanceStaff(QList<AdvanceStaffChoice> *staff, QString *error);

struct AdvanceRegisterRow
{
    qint64 id = 0;
    QString staffName; // "Unknown Staff" for an advance of no member
    qint64 amountPaise = 0;      // as issued
    qint64 outstandingPaise = 0; // amount less what salaries recovered, not below 0
    QString issueDate; // as stored
    QString remarks;
};

// The unpaid advances (a NULL status counts as unpaid), newest id first.
bool loadAdvanceRegister(QList<AdvanceRegisterRow> *rows, QString *error);

// The register's statement, for the bench.
QString advanceRegisterQuery();

struct AdvanceFigures
{
    int activeStaff = 0;
    int unpaidEntries = 0;
    qint64 outstandingPaise = 0; // of the unpaid entries
    qint64 monthIssuedPaise = 0; // every advance dated in the month of today
};

// The page's four figures; a figure whose query fails is 0.
AdvanceFigures readAdvanceFigures(const QDate &today);

// The paise one member still owes on advances whose status is exactly 'Unpaid'.
qint64 staffUnpaidAdvancePaise(int staffId);

// The statements of the figures above as run (the unpaid entries, the
// month's issue, one member's unpaid total), for checks of how each is read.
QStringList advanceFigureQueries();

// A typed advance amount: a plain amount above 0 below the amount limit,
// rounded to paise.
bool readAdvanceAmount(const QString &text, double *amount);

// The remarks stored for an advance: trimmed, "Advance Salary" when empty.
QString advanceRemarks(const QString &typed);

enum class AdvanceSaveFailure { None, NoDatabase, Begin, Write, Commit };

// Inserts one 'Unpaid' advance in its own transaction. *error holds the
// driver's text of the failing step.
bool issueAdvance(int staffId, double amount, const QDate &issued, const QString &remarks,
                  AdvanceSaveFailure *failure, QString *error);

#endif // ADVANCERECORDS_H
