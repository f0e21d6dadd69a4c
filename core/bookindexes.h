#ifndef BOOKINDEXES_H
#define BOOKINDEXES_H

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// The indexes the book keeps on its rows, each declared once with the
// statement it serves, and nothing else derived from the rows: start-up
// makes, in one transaction, each declared index that is missing or not
// stored as declared, and drops the former parts derived from the rows
// (tables kept by triggers, their triggers, indexes no statement reads).
// Another program's own parts are left alone, whatever their names.

struct BookIndex
{
    QString name;
    // "table(column, column)": the rows the index holds. It is made only
    // where each table and column is there.
    QStringList follows;
    // The CREATE INDEX statement as SQLite stores it (no IF NOT EXISTS).
    QString sql;
};

// An entry of a book's schema as sqlite_master holds it.
struct SchemaPart
{
    QString type;  // "table", "index" or "trigger"
    QString name;
    QString table; // an index's or trigger's table
    QString sql;   // its stored definition
};

struct IndexPlan
{
    bool read = false;  // false when the schema could not be read
    QList<int> make;    // indexes to make anew, by their place in the list
    QStringList drop;   // DROP statements of the derived parts
    qint64 bytesNeeded = 0;      // what the indexes to make take on the disk
    qint64 largestIndexBytes = 0; // the largest of them

    bool nothingToDo() const { return make.isEmpty() && drop.isEmpty(); }
};

namespace BookIndexes {

// The indexes of the program, declared once; set by start-up.
void declare(const QList<BookIndex> &indexes);
const QList<BookIndex> &declared();

// The former tables and indexes derived from the rows, by name in lower
// case, with every definition the program gave each (formerParts goes by
// them).
void declareFormerParts(const QHash<QString, QStringList> &definitions);

// The parts of a book that it records as the program's own former parts,
// by name in lower case: a table or index whose stored definition is one
// the program gave that name, or whose name the former notes list (a table
// only under a name the program gave a former table: no note drops a table
// the program keeps, nor another program's); a trigger the notes list or
// whose text names a table so found. No declared index is among them. The
// notes are read from db; false where they could not be read. Start-up's
// plan and the mending of a damaged schema both go by this alone.
bool formerParts(const QSqlDatabase &db, const QList<SchemaPart> &parts, QSet<QString> *former);

// A declared index stored as declared: the program's own, made again at
// start-up where it goes.
bool storedAsDeclared(const SchemaPart &part);

// What start-up has to do to bring the book to the declarations; it writes
// nothing.
IndexPlan plan(const QSqlDatabase &db);

// Carries out the plan in one transaction: the drops, then every index to
// make. On failure nothing is left of it and error holds the reason. step
// is called before each statement with the statements done and their
// number. carryOutWithin joins a transaction the caller holds open.
bool carryOut(QSqlDatabase db, const IndexPlan &plan, QString *error,
              const std::function<void(int done, int total)> &step = {});
bool carryOutWithin(QSqlDatabase db, const IndexPlan &plan, QString *error,
                    const std::function<void(int done, int total)> &step = {});

} // namespace BookIndexes

#endif // BOOKINDEXES_H
