#ifndef STARTUP_H
#define STARTUP_H

#include "bookfile/databasefiles.h"
#include "books/coretables.h"

#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QApplication;

// Registers the embedded icon and banner (the library is static).
void initOrviqResources();

// Opens `path` as the default connection and reads its schema once; on
// failure the connection is closed again and the critical box's text and
// title are filled ("Database Damaged" for a damaged book).
bool openDefaultDatabase(const QString &path, QString *failureText, QString *failureTitle = nullptr);

// Brings the book's indexes to their declarations and drops what earlier
// builds derived from the rows, in one transaction, on the tables the book
// holds now; false with the reason when the book could not be written,
// which leaves it as it was. (Start-up does the same, with every table of
// the program, in prepareBooks of app/bookpreparation.)
bool prepareBookIndexes(QSqlDatabase db, QString *error = nullptr);

// The eight shared tables (their names: coreTableNames() of books/coretables),
// then the declared indexes on the tables there (tests, the bench). Each
// gives one line per failed step, with its reason.
QStringList createCoreTables(QSqlDatabase db);
void createCoreIndexes(QSqlDatabase db);

// The style sheets and report HTML name "Segoe UI"; where it is missing a
// font that has the rupee sign stands in for it.
void substituteFonts();

// The main window's opening size on a screen whose free area (less the
// taskbar) is `available` and whose title bar takes `titleBar`: the size it
// wants as far as the screen holds it, never under its minimum.
QSize windowSizeWithin(const QSize &wanted, const QSize &minimum, const QSize &available, int titleBar);

// Takes the database's lock, refuses a book that cannot be saved to, opens
// the database (a book damaged outside its rows is made again from them),
// builds the window and runs the event loop; -1 when another copy holds the
// lock or the database cannot be opened or written, with nothing written.
int runApplication(QApplication &app, const QString &databasePath);

#endif // STARTUP_H
