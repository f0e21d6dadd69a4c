// The book's file alone holds every save: the log is written back into it
// after each commit, a read that holds part of it back only delays that,
// another program's save is written back too, and a disk with little room
// keeps taking saves; where it has no room for the file to grow the file
// alone stays whole and the log keeps the latest saves, which is said.
#include "bookfile/databasefiles.h"
#include "app/startup.h"
#include "sales/salesposting.h"
#include "bookfile/booklog.h"
#include "core/diskspace.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "support/smalldisk.h"
#include "support/startupsupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

qint64 logBytes(const QString &book)
{
    return QFileInfo(book + QStringLiteral("-wal")).size();
}

struct Copy
{
    int sales = -1;
    // What the copy's integrity check says ("ok" where whole).
    QString check;
};

// A copy of the book file alone, as a file manager or a pen-drive backup
// copies it, opened where no log of the book lies; withLog, the log copied
// beside it.
Copy copyOf(const QString &book, bool withLog = false)
{
    Copy out;
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("copy.db"));
    if (!QFile::copy(book, copy))
        return out;
    if (withLog && QFile::exists(book + QStringLiteral("-wal"))
        && !QFile::copy(book + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return out;
    onOwnConnection(copy, [&out](QSqlDatabase db) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
            out.check = q.value(0).toString();
        else
            out.check = q.lastError().text();
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM sales_ledgers")) && q.next())
            out.sales = q.value(0).toInt();
        return true;
    });
    return out;
}

int salesInCopyOf(const QString &book)
{
    return copyOf(book).sales;
}

// One sale with its line, in one transaction, as a posting saves it.
bool saveSale(QSqlDatabase db, int number, QString *error = nullptr)
{
    DbTransaction save(db, DbTransaction::Immediate, QStringLiteral("Test sale"));
    QSqlQuery q(db);
    const QString invoice = QStringLiteral("INV-2026-%1").arg(number, 5, 10, QLatin1Char('0'));
    const bool ok = save.begun()
                    && q.prepare(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, "
                                                "date, payment_method) VALUES (?, 1, 118.0, '2026-04-09', 'Cash')"))
                    && (q.addBindValue(invoice), q.exec())
                    && q.prepare(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, qty, "
                                                "rate, total_amount) VALUES (?, 'Soap bar, 125 g', 2, 50, 118.0)"))
                    && (q.addBindValue(invoice), q.exec());
    QString commitError;
    if (ok && save.commit(&commitError))
        return true;
    if (error)
        *error = ok ? commitError : (save.begun() ? q.lastError().text() : save.beginError());
    return false;
}

struct Filled
{
    // Saves reported done, and of them those the file took before its log
    // was last held.
    int done = 0;
    int writtenBack = 0;
    int refused = 0;
};

// Saves until the disk has refused several in a row, as a shop goes on
// posting on a full disk, numbered on from `first`.
Filled saveUntilFull(QSqlDatabase db, const QString &book, int first)
{
    Filled out;
    int inARow = 0;
    for (int number = first; inARow < 5 && number < first + 5000; ++number) {
        if (!saveSale(db, number)) {
            ++out.refused;
            ++inARow;
            continue;
        }
        inARow = 0;
        ++out.done;
        if (logBytes(book) == 0)
            out.writtenBack = out.done;
    }
    return out;
}

// Saves on a disk with `room` bytes free until it fills while the log holds
// saves the file has not taken. Whether a disk fills there or at a save the
// log itself has no room for depends on the pages each sale touches: after
// the latter the room left is set a kilobyte beyond the last, and the saves
// go on.
Filled fillWhileLogged(SmallDisk &disk, QSqlDatabase db, const QString &book, qint64 room, int first = 1)
{
    Filled out;
    for (qint64 free = room; free < room + 64 * 1024 && out.writtenBack == out.done; free += 1024) {
        disk.setRoom(disk.used() + free);
        const Filled more = saveUntilFull(db, book, first + out.done + out.refused);
        out.writtenBack = out.done + more.writtenBack;
        out.done += more.done;
        out.refused += more.refused;
    }
    return out;
}

} // namespace

class BookLogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileAloneHoldsEverySave_data();
    void fileAloneHoldsEverySave();
    void smallDiskKeepsSaving();
    void fullDiskLeavesTheFileWhole_data();
    void fullDiskLeavesTheFileWhole();
    void anotherProgramsSaveIsWrittenBack();
    void fullDiskToldWhileRunningAndAtClose();

private:
    TestDatabase *m_db = nullptr;
};

void BookLogTest::init()
{
    m_db = new TestDatabase;
    QString error;
    QVERIFY2(ensureInvoiceItemsTable(&error), qPrintable(error));
    QVERIFY(useWriteAheadLog(m_db->db()));
}

void BookLogTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void BookLogTest::fileAloneHoldsEverySave_data()
{
    QTest::addColumn<QString>("save");
    QTest::newRow("a posting in one transaction") << "posting";
    QTest::newRow("a single statement") << "statement";
    QTest::newRow("while another connection reads") << "read elsewhere";
    QTest::newRow("while a statement of the book's own connection reads") << "read here";
}

void BookLogTest::fileAloneHoldsEverySave()
{
    QFETCH(QString, save);
    const QString book = m_db->path();
    QVERIFY(saveSale(m_db->db(), 1));
    QCOMPARE(logBytes(book), qint64(0));
    QCOMPARE(salesInCopyOf(book), 1);

    const QString readerName = QStringLiteral("tst_reader");
    QSqlQuery ownRead(m_db->db());
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), readerName);
        reader.setDatabaseName(book);
        QVERIFY(reader.open());
        QSqlQuery reading(reader);
        if (save == "read elsewhere") {
            // A long read begun before the save, as the file's check reads.
            QVERIFY(reader.transaction());
            QVERIFY(reading.exec("SELECT id FROM sales_ledgers") && reading.next());
        } else if (save == "read here") {
            ownRead.setForwardOnly(true);
            QVERIFY(ownRead.exec("SELECT id FROM sales_ledgers UNION ALL SELECT 0") && ownRead.next());
        }

        if (save == "statement")
            QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date) "
                               "VALUES ('INV-2026-00002', 1, 59.0, '2026-04-09')"));
        else
            QVERIFY(saveSale(m_db->db(), 2));

        if (save.startsWith(QLatin1String("read"))) {
            // The read holds the save's pages in the log; no save waits.
            QVERIFY(logBytes(book) > 0);
            reading.finish();
            reader.rollback();
            ownRead.finish();
        }
        // Written back once nothing holds it, with no save after it.
        QTRY_COMPARE_WITH_TIMEOUT(logBytes(book), qint64(0), 5000);
        reader.close();
    }
    QSqlDatabase::removeDatabase(readerName);
    QCOMPARE(salesInCopyOf(book), 2);
}

// On a disk with little room the log's space is used again save after
// save: saves go on until the book itself cannot grow, and each refusal
// says the disk is full.
void BookLogTest::smallDiskKeepsSaving()
{
    if (!SmallDisk::available())
        QSKIP("Qt's SQLite driver carries an SQLite of its own");
    const QString book = m_db->path();
    m_db->close();
    {
        SmallDisk disk(m_db->dir(), 512 * 1024);
        QString failure;
        QVERIFY2(openDefaultDatabase(book, &failure), qPrintable(failure));
        QVERIFY(useWriteAheadLog(appDatabase()));
        for (int i = 1; i <= 400; ++i) {
            QString error;
            QVERIFY2(saveSale(appDatabase(), i, &error),
                     qPrintable(QStringLiteral("sale %1 refused: %2 (%3 bytes used)").arg(i).arg(error).arg(disk.used())));
        }
        QCOMPARE(disk.refusals(), 0);
        QCOMPARE(logBytes(book), qint64(0));

        // The disk full: refused with the reason, nothing of it kept.
        disk.setRoom(disk.used());
        QString error;
        QVERIFY(!saveSale(appDatabase(), 401, &error));
        QVERIFY2(error.contains(QLatin1String("database or disk is full")), qPrintable(error));
        QCOMPARE(m_db->count(QStringLiteral("sales_ledgers")), qint64(400));
        // Room again: the next save is taken.
        disk.setRoom(disk.used() + 64 * 1024);
        QVERIFY2(saveSale(appDatabase(), 401, &error), qPrintable(error));
        appDatabase().close();
    }
    QCOMPARE(salesInCopyOf(book), 401);
}

void BookLogTest::fullDiskLeavesTheFileWhole_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("freeTold");
    QTest::addColumn<bool>("roomAgain");
    QTest::newRow("60 KB free") << qint64(60 * 1024) << true << false;
    QTest::newRow("100 KB free") << qint64(100 * 1024) << true << false;
    // The reservation alone finds the disk full.
    QTest::newRow("60 KB free, the disk tells not how much") << qint64(60 * 1024) << false << false;
    QTest::newRow("60 KB free, then room again") << qint64(60 * 1024) << true << true;
}

// Saves on a disk with little room until it is full, then a close: the
// file alone is a whole book with every save up to the last written back,
// the file with its log holds every save reported done, and the held log
// is told once. Room again: written back with no save after it.
void BookLogTest::fullDiskLeavesTheFileWhole()
{
    QFETCH(qint64, room);
    QFETCH(bool, freeTold);
    QFETCH(bool, roomAgain);
    if (!SmallDisk::available())
        QSKIP("Qt's SQLite driver carries an SQLite of its own");
    const QString book = m_db->path();
    m_db->close();
    QStringList told;
    setWhenLogHeldForRoom([&told](const QString &log) { told << log; });
    Filled filled;
    {
        SmallDisk disk(m_db->dir(), room);
        if (!freeTold)
            setFreeBytesForTest([] { return qint64(-1); }, m_db->dir());
        QString failure;
        QVERIFY2(openDefaultDatabase(book, &failure), qPrintable(failure));
        QVERIFY(useWriteAheadLog(appDatabase()));
        filled = fillWhileLogged(disk, appDatabase(), book, room);
        QVERIFY2(filled.writtenBack < filled.done,
                 qPrintable(QStringLiteral("%1 saves, all written back").arg(filled.done)));
        QVERIFY(logHeldForRoom(appDatabase()));
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.first(), QFileInfo(book).absoluteFilePath() + QStringLiteral("-wal"));
        // Refused saves and later tries hold it still, and say nothing more.
        QVERIFY(!saveSale(appDatabase(), 9001));
        QVERIFY(!writeBackLog(appDatabase()));
        QCoreApplication::processEvents();
        QCOMPARE(told.size(), 1);
        if (roomAgain) {
            disk.setRoom(disk.used() + 1024 * 1024);
            QTRY_COMPARE_WITH_TIMEOUT(logBytes(book), qint64(0), 5000);
            QVERIFY(!logHeldForRoom(appDatabase()));
            filled.writtenBack = filled.done;
        }
        appDatabase().close();
    }
    setWhenLogHeldForRoom({});
    QCOMPARE(told.size(), 1);
    const Copy alone = copyOf(book);
    QCOMPARE(alone.check, QStringLiteral("ok"));
    QCOMPARE(alone.sales, filled.writtenBack);
    const Copy withLog = copyOf(book, true);
    QCOMPARE(withLog.check, QStringLiteral("ok"));
    QCOMPARE(withLog.sales, filled.done);
    // Held, the log stays beside the book at the close; written back, the
    // close leaves nothing beside it.
    QCOMPARE(logBytes(book) > 0, !roomAgain);
    QCOMPARE(QFile::exists(book + QStringLiteral("-shm")), !roomAgain);
}

// Another program's save, found in the log, is written back with no save
// of this connection after it.
void BookLogTest::anotherProgramsSaveIsWrittenBack()
{
    const QString book = m_db->path();
    QVERIFY(saveSale(m_db->db(), 1));
    QVERIFY(m_db->execElsewhere("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date) "
                                "VALUES ('INV-2026-00002', 1, 59.0, '2026-04-09')"));
    QVERIFY(logBytes(book) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(logBytes(book), qint64(0), 5000);
    QCOMPARE(salesInCopyOf(book), 2);
}

// The whole program on a disk that fills: the held log is told as it begins
// and again at the close, which leaves it beside the book.
void BookLogTest::fullDiskToldWhileRunningAndAtClose()
{
    if (!SmallDisk::available())
        QSKIP("Qt's SQLite driver carries an SQLite of its own");
    m_db->close(); // the program opens a book of its own
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0); // prepared once, with room
    prompts.clear();
    const qint64 salesBefore = scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toLongLong();
    Filled filled;
    int toldWhileRunning = -1;
    {
        LogCapture pagesLog;
        SmallDisk disk(dir.path(), 64 * 1024 * 1024);
        // Once the file's check after the window is over: its read would
        // hold the log back.
        bool checking = false;
        QElapsedTimer running;
        running.start();
        QTimer worker;
        QObject::connect(&worker, &QTimer::timeout, application(), [&] {
            QMainWindow *window = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->inherits("QMainWindow") && top->isVisible())
                    window = qobject_cast<QMainWindow *>(top);
            }
            if (running.elapsed() > 60000) {
                QCoreApplication::quit();
                return;
            }
            if (!window)
                return;
            if (window->statusBar()->currentMessage() == QStringLiteral("Checking the books' file...")) {
                checking = true;
                return;
            }
            if (!checking)
                return;
            worker.stop();
            filled = fillWhileLogged(disk, appDatabase(), path, 60 * 1024, 10000);
            QElapsedTimer waited;
            waited.start();
            while (prompts.count(Prompts::Kind::Warning) == 0 && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            toldWhileRunning = prompts.count(Prompts::Kind::Warning);
            QCoreApplication::quit();
        });
        worker.start(0);
        const int code = runProgram(path);
        QCOMPARE(code, 0);
    }
    QVERIFY(filled.writtenBack < filled.done);
    QCOMPARE(toldWhileRunning, 1);
    QCOMPARE(prompts.seen.size(), 2);
    const QString log = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath() + QStringLiteral("-wal"));
    for (const ScriptedPrompts::Seen &seen : std::as_const(prompts.seen)) {
        QCOMPARE(seen.kind, Prompts::Kind::Warning);
        QCOMPARE(seen.title, QStringLiteral("Disk Full"));
        QVERIFY2(seen.text.contains(log), qPrintable(seen.text));
    }
    QVERIFY2(prompts.seen.at(1).text.startsWith(QStringLiteral("The disk is still full")),
             qPrintable(prompts.seen.at(1).text));
    const Copy alone = copyOf(path);
    QCOMPARE(alone.check, QStringLiteral("ok"));
    QCOMPARE(alone.sales, salesBefore + filled.writtenBack);
    QCOMPARE(copyOf(path, true).sales, salesBefore + filled.done);
}

QTEST_MAIN(BookLogTest)
#include "tst_booklog.moc"
