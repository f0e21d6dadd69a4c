#ifndef KEPTFIGURES_H
#define KEPTFIGURES_H

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// What the book keeps beside its rows: indexes its readers use, and a few
// small tables filled from the rows and kept true by triggers inside each
// writer's own transaction. The rows are the truth; these are derived.
//
// Every part is declared once, as a KeptFigure with a version. The book notes
// in kept_figures the version and a hash of the SQL of each figure it holds.
// Start-up makes anew, in one transaction, each figure that is missing,
// noted otherwise or not stored as declared, and drops every trigger no
// figure declares and every former table or index that no figure names. A figure with tables is read only after it has been compared
// with its rows in this run; until then its readers read the rows.

// Two statements, each giving one row per kind: the kind's columns, then a
// count and a sum in paise, in the same order. The figure agrees with its
// rows when both give the same rows.
struct KeptCheck
{
    QString kept;
    QString rows;
};

struct KeptFigure
{
    QString name;
    int version = 1;
    // "table(column, column)": the rows the figure reads. It is made only
    // where each table and column is there.
    QStringList follows;
    // CREATE statements as SQLite stores them (no IF NOT EXISTS), and the
    // statements that fill the tables from the rows.
    QStringList tables;
    QStringList indexes;
    QStringList fill;
    QStringList triggers;
    KeptCheck check;

    // The names of the tables, indexes and triggers the statements create.
    QStringList objectNames() const;
    QString hash() const;
    bool hasTables() const { return !tables.isEmpty(); }
};

struct KeptPlan
{
    bool read = false;  // false when the schema or the notes could not be read
    QList<int> make;    // figures to make anew, by their place in the list
    QList<int> whole;   // figures held as declared
    QStringList drop;   // DROP statements for parts no figure declares
    qint64 bytesNeeded = 0;

    bool nothingToDo() const { return make.isEmpty() && drop.isEmpty() && notes.isEmpty(); }
    QStringList notes;  // figures held whole whose note is missing or differs
};

namespace KeptFigures {

// The figures of the program, declared once; set by start-up before anything
// asks whether a figure is ready.
void declare(const QList<KeptFigure> &figures);
const QList<KeptFigure> &declared();
const KeptFigure *find(const QString &name);

// Names of tables, indexes and triggers the program may find in a book that
// no figure keeps: dropped where found, when no figure declares them; so is
// every trigger that names such a table, as it would fail each write once
// the table is gone.
void declareFormerParts(const QStringList &names);

// Whether triggers no figure declares are dropped (true unless set).
void setUndeclaredTriggersDropped(bool dropped);

// What start-up has to do to bring the book to the declarations; it writes
// nothing.
KeptPlan plan(const QSqlDatabase &db);

// Carries out the plan in one transaction: the drops, every figure to make
// (dropped, created, filled) and the notes. On failure nothing is left of
// it and error holds the reason. step is called before each statement with
// the statements done and their number.
bool carryOut(QSqlDatabase db, const KeptPlan &plan, QString *error,
              const std::function<void(int done, int total)> &step = {});

// Makes the figure anew in a transaction of its own (after a disagreement).
bool makeAnew(QSqlDatabase db, const KeptFigure &figure, QString *error);

enum class Agreement { Agrees, Disagrees, Unread };
// Compares a figure's tables with its rows.
Agreement compare(const QSqlDatabase &db, const KeptFigure &figure, QString *detail = nullptr);

// Compares the figure with its rows, makes it anew where they disagree (one
// line to the log) and marks it ready when they agree. False when it is not
// to be read in this run.
bool checkAndMark(QSqlDatabase db, const QString &name);

// The book's PRAGMA data_version on db: it changes when another connection
// commits.
qint64 dataVersion(const QSqlDatabase &db);
// Marks the figure ready as compared with its rows when db's data_version
// was version (read before the comparison began, on another connection): a
// commit of another connection since then has it compared again.
void markReadyAsOf(const QString &name, qint64 version);

// Whether the figure's tables may be read in place of its rows: compared with
// them in this run and nothing committed by another connection since (then
// it is compared again first). Figures of indexes alone are never "ready".
bool ready(const QString &name);
// Where set, a figure another connection's commit has made doubtful is not
// compared on the spot: ready() answers no, so its readers read the rows,
// and hands its name to recheck, which compares it elsewhere and marks it
// ready as of the data version it compared. Unset, ready() compares it.
void setRecheckElsewhere(const std::function<void(const QString &name)> &recheck);
// The figures marked ready are forgotten (a book closed or replaced).
void forgetAll();

// Table-made figures whose lines table exists, not yet compared in this run.
QStringList unchecked(const QSqlDatabase &db);

// The figure's parts are all in the schema as declared.
bool held(const QSqlDatabase &db, const KeptFigure &figure);

// Makes the declared indexes on that table that are not there yet (a page
// making its table after start-up); the next start notes them.
void makeIndexesOn(QSqlDatabase db, const QString &table);

} // namespace KeptFigures

#endif // KEPTFIGURES_H
