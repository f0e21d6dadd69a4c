#include "startupsupport.h"

#include "app/bookupkeep.h"
#include "app/startup.h"
#include "bookfile/bookpages.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTimer>

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QApplication *application()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

bool onOwnConnection(const QString &path, const std::function<bool(QSqlDatabase)> &work)
{
    const QString name = QStringLiteral("tst_own_connection");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

int runProgram(const QString &path)
{
    const int code = runApplication(*application(), path);
    appDatabase().close();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return code;
}

// A book of the program with some sales in it, closed again.
QByteArray bookWithSales()
{
    QByteArray data;
    {
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                "SELECT 'INV-2026-' || i, 1, i * 10.5, '2026-04-01', 'Cash' FROM n");
        db.close();
        data = fileBytes(db.path());
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return data;
}

// The first page of a table's rows, as SQLite numbers it, read from the file.
int rootPage(const QString &path, const QString &table)
{
    int page = 0;
    onOwnConnection(path, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        if (runQuery(q, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table}) && q.next())
            page = q.value(0).toInt();
        return true;
    });
    return page;
}

bool scramblePage(const QString &path, int page, int from)
{
    QFile f(path);
    if (page < 1 || !f.open(QIODevice::ReadWrite))
        return false;
    // The header's page size, 1 standing for 65536.
    const QByteArray header = f.read(18);
    if (header.size() < 18)
        return false;
    const int stored = (quint8(header.at(16)) << 8) | quint8(header.at(17));
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    if (from < 0 || from >= pageSize || !f.seek(qint64(page - 1) * pageSize + from))
        return false;
    const QByteArray noise(int(pageSize - from), char(0x5a));
    return f.write(noise) == noise.size() && f.flush();
}

// Runs the program on `path` until the upkeep after the window is done;
// its exit code.
int startAndWaitForUpkeep(const QString &path)
{
    LogCapture pagesLog;
    // Runs once the window and its upkeep are made, before the upkeep begins.
    QTimer::singleShot(0, application(), [] {
        BookUpkeep *upkeep = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!upkeep)
                upkeep = top->findChild<BookUpkeep *>();
        }
        if (!upkeep || upkeep->isFinished()) {
            QCoreApplication::quit();
            return;
        }
        QObject::connect(upkeep, &BookUpkeep::finished, application(), &QCoreApplication::quit,
                         Qt::QueuedConnection);
    });
    return runProgram(path);
}

// Runs the program on `path` and closes its window at once; its exit code.
// With everyPage, each page of the window is shown once before it closes.
int startAndClose(const QString &path, bool everyPage)
{
    LogCapture pagesLog; // the pages of a new book say what they miss
    // Once the window is up, as a user would close it: a timer that fires
    // while the books are prepared (before the window) would be lost.
    QTimer quitter;
    QObject::connect(&quitter, &QTimer::timeout, application(), [everyPage] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->inherits("QMainWindow") || !widget->isVisible())
                continue;
            if (everyPage) {
                if (auto *stack = widget->findChild<QStackedWidget *>()) {
                    for (int i = 0; i < stack->count(); ++i) {
                        stack->setCurrentIndex(i);
                        QCoreApplication::processEvents();
                    }
                }
            }
            QCoreApplication::quit();
        }
    });
    quitter.start(0);
    return runProgram(path);
}


// The first value a statement gives on a connection of its own.
QVariant scalarOf(const QString &path, const QString &sql)
{
    QVariant value;
    onOwnConnection(path, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            value = q.value(0);
        return true;
    });
    return value;
}

// Each row a statement gives on a connection of its own, its values joined.
QStringList rowsOf(const QString &path, const QString &sql)
{
    QStringList rows;
    onOwnConnection(path, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        if (q.exec(sql)) {
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return true;
    });
    return rows;
}

bool runOn(const QString &path, const QStringList &statements)
{
    return onOwnConnection(path, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        for (const QString &sql : statements) {
            if (!q.exec(sql)) {
                qWarning() << sql << q.lastError().text();
                return false;
            }
        }
        return true;
    });
}

bool damageDefinition(const QString &path, const QString &name, const QString &from, const QString &to)
{
    return onOwnConnection(path, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("PRAGMA writable_schema = ON"))
               && runQuery(q, QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, ?, ?) WHERE name = ?"),
                           {from, to, name})
               && q.numRowsAffected() == 1;
    });
}

QByteArray bookWithManySales()
{
    QByteArray data;
    {
        TestDatabase db;
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                "SELECT 'INV-2026-' || i, i % 37, i * 10.5, '2026-04-' || (10 + i % 19), 'Cash' FROM n");
        db.exec("CREATE TABLE shop_notes (id INTEGER PRIMARY KEY, note TEXT)");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                "INSERT INTO shop_notes (id, note) SELECT i, 'Note of the day ' || i FROM n");
        db.close();
        data = fileBytes(db.path());
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return data;
}

QHash<QString, quint32> rootsOf(const QString &path)
{
    QHash<QString, quint32> roots{{QStringLiteral("sqlite_master"), 1}};
    onOwnConnection(path, [&roots](QSqlDatabase db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE rootpage > 0"));
        while (q.next())
            roots.insert(q.value(0).toString(), q.value(1).toUInt());
        return true;
    });
    return roots;
}

// Every page of the tree of `owner` of that kind, in the file's order.
QList<quint32> pagesOf(const QString &path, const QString &owner, BookPages::Kind kind)
{
    BookPages pages;
    if (!pages.open(path))
        return {};
    pages.readTrees(rootsOf(path));
    QList<quint32> found;
    for (quint32 page = 1; page <= pages.pageCount(); ++page) {
        if (pages.ownerOf(page) == owner && pages.kindOf(page) == kind)
            found << page;
    }
    return found;
}
