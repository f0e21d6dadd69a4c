#ifndef STARTUP_H
#define STARTUP_H

#include "books/coretables.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QApplication;

// Registers the embedded icon and banner (the library is static).
void initOrviqResources();

// "orviq_core.db" in the executable's folder.
QString databaseFilePath();

// The lock file held beside the database while the program runs.
QString databaseLockPath(const QString &databasePath);

// Opens `path` as the default connection and reads its schema once; on
// failure (a file that is not an SQLite database included) the connection is
// closed again and the message that the critical box shows is filled.
bool openDefaultDatabase(const QString &path, QString *failureText);
QString databaseOpenFailureText(const QString &path, const QString &driverError);

// The eight shared tables (their names: coreTableNames() of books/coretables),
// then the indexes that later joins and filters use.
void createCoreTables(QSqlDatabase db);
void createCoreIndexes(QSqlDatabase db);

// The style sheets and report HTML name "Segoe UI"; where it is missing a
// font that has the rupee sign stands in for it.
void substituteFonts();

// Takes the database's lock file, opens the database, builds the window and
// runs the event loop; -1 when another copy holds the lock or the database
// cannot be opened, with nothing written.
int runApplication(QApplication &app, const QString &databasePath);

#endif // STARTUP_H
