// The book's file alone holds every save: the log is written back into it
// after each commit, a read that holds part of it back only delays that, and
// a disk with little room keeps taking saves.
#include "app/startup.h"
#include "sales/salesposting.h"
#include "core/booklog.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "support/smalldisk.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

qint64 logBytes(const QString &book)
{
    return QFileInfo(book + QStringLiteral("-wal")).size();
}

// The sales in a copy of the book file alone, as a file manager or a
// pen-drive backup copies it, opened where no log of the book lies.
int salesInCopyOf(const QString &book)
{
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(QStringLiteral("copy.db"));
    if (!QFile::copy(book, copy))
        return -1;
    const QString name = QStringLiteral("tst_copy");
    int sales = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM sales_ledgers")) && q.next())
                sales = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return sales;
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

QTEST_MAIN(BookLogTest)
#include "tst_booklog.moc"
