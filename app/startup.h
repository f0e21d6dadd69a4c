#ifndef STARTUP_H
#define STARTUP_H

#include <QSqlDatabase>
#include <QString>

class QApplication;

// Registers the embedded icon and banner (the library is static).
void initOrviqResources();

// "orviq_core.db" in the executable's folder.
QString databaseFilePath();

// Opens `path` as the default connection; on failure fills the message that
// the critical box shows.
bool openDefaultDatabase(const QString &path, QString *failureText);
QString databaseOpenFailureText(const QString &path, const QString &driverError);

// The eight shared tables, then the indexes that later joins and filters use.
void createCoreTables(QSqlDatabase db);
void createCoreIndexes(QSqlDatabase db);

// Opens the database, builds the window and runs the event loop; -1 when the
// database cannot be opened.
int runApplication(QApplication &app, const QString &databasePath);

#endif // STARTUP_H
