#ifndef KEPTFIGURES_H
#define KEPTFIGURES_H

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// The indexes the book keeps on its rows, each declared once with the
// statement it serves, and nothing else derived from the rows: start-up
// makes, in one transaction, each declared index that is missing or not
// stored as declared, and drops what earlier builds derived from the rows
// (tables kept by triggers, their triggers, indexes no statement reads).
// Another program's own parts are left alone.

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
    bool hasTables() const { return !tables.isEmpty(); }
};

struct KeptPlan
{
    bool read = false;  // false when the schema or the notes could not be read
    QList<int> make;    // figures to make anew, by their place in the list
    QStringList drop;   // DROP statements of what earlier builds derived
    qint64 bytesNeeded = 0;

    bool nothingToDo() const { return make.isEmpty() && drop.isEmpty(); }
};

namespace KeptFigures {

// The figures of the program, declared once; set by start-up before anything
// asks whether a figure is ready.
void declare(const QList<KeptFigure> &figures);
const QList<KeptFigure> &declared();
const KeptFigure *find(const QString &name);

// Names of tables, indexes and triggers earlier builds derived from the
// rows: dropped where the book holds them as what they were made as, with
// every trigger that reads or writes such a table.
void declareFormerParts(const QStringList &names);

// What start-up has to do to bring the book to the declarations; it writes
// nothing.
KeptPlan plan(const QSqlDatabase &db);

// Carries out the plan in one transaction: the drops, then every index to
// make. On failure nothing is left of it and error holds the reason. step
// is called before each statement with the statements done and their
// number. carryOutWithin joins a transaction the caller holds open.
bool carryOut(QSqlDatabase db, const KeptPlan &plan, QString *error,
              const std::function<void(int done, int total)> &step = {});
bool carryOutWithin(QSqlDatabase db, const KeptPlan &plan, QString *error,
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
