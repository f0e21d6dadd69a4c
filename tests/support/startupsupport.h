#ifndef STARTUPSUPPORT_H
#define STARTUPSUPPORT_H

#include "bookfile/bookpages.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QApplication;

// The program's start on a book file, as the tests of start-up run it.

QByteArray fileBytes(const QString &path);
bool writeFile(const QString &path, const QByteArray &data);
QApplication *application();

// Runs work on a connection of its own to the file at path, removed again;
// false where the file does not open or work fails.
bool onOwnConnection(const QString &path, const std::function<bool(QSqlDatabase)> &work);

// Runs the program on `path` until it ends, its book closed again; its exit
// code.
int runProgram(const QString &path);

// A book of the program with some sales in it, closed again.
QByteArray bookWithSales();

// Six thousand sales, and as many rows of another program's table with no
// index (shop_notes), for each table to have pages between its first and
// its rows; closed again.
QByteArray bookWithManySales();

// The page numbers of each tree of the file's, read from its bytes.
QHash<QString, quint32> rootsOf(const QString &path);
// Every page of the tree of `owner` of that kind, in the file's order.
QList<quint32> pagesOf(const QString &path, const QString &owner, BookPages::Kind kind);

// The first page of a table's rows, as SQLite numbers it, read from the file.
int rootPage(const QString &path, const QString &table);

// Writes over a page of the closed file (1-based, as SQLite numbers its
// pages) from byte `from` of the page to its end, as a failing disk leaves
// it.
bool scramblePage(const QString &path, int page, int from = 0);

// Runs the program on `path` until the upkeep after the window is done;
// its exit code.
int startAndWaitForUpkeep(const QString &path);

// Runs the program on `path` and closes its window at once; its exit code.
// With everyPage, each page of the window is shown once before it closes.
int startAndClose(const QString &path, bool everyPage = false);

// The first value a statement gives on a connection of its own.
QVariant scalarOf(const QString &path, const QString &sql);
// Each row it gives, its values joined by "|".
QStringList rowsOf(const QString &path, const QString &sql);

// Runs the statements on the book at `path`, on a connection of its own;
// false (the failing statement logged) where one fails.
bool runOn(const QString &path, const QStringList &statements);

// Changes the stored definition of a part of the book, as a damaged disk or
// another program would; false when the schema could not be written.
bool damageDefinition(const QString &path, const QString &name, const QString &from, const QString &to);

#endif // STARTUPSUPPORT_H
