/*
 * Checks DbTransaction on an SQLite database: commit keeps rows, while an explicit rollback,
 * leaving the scope or a failed commit removes them. Each test opens a guard on the shared
 * connection, writes through insertRow and counts the rows of table t once the guard has ended.
 * init builds the database and cleanup deletes it around each test, so no row or open transaction
 * carries over.
 */
#include "core/transaction.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

// The guard every posting relies on to leave nothing half-written.
class TransactionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commitKeepsTheRows();
    void leavingTheScopeRollsBack();
    void explicitRollbackEndsIt();
    void failedCommitRollsBackAndSaysWhy();
    void closedConnectionNeverBegins();
    void transactionSqliteEndedItselfLogsNothing();
    void immediateTakesTheWriteLockAtOnce_data();
    void immediateTakesTheWriteLockAtOnce();

private:
    bool insertRow(const QString &name) const;

    TestDatabase *m_db = nullptr;
};

void TransactionTest::init()
{
    m_db = new TestDatabase(false);
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE t (name TEXT)")));
}

void TransactionTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// Returns the result instead of asserting it, so that a test can also expect an insert to be
// refused.
bool TransactionTest::insertRow(const QString &name) const
{
    return m_db->exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {name});
}

void TransactionTest::commitKeepsTheRows()
{
    DbTransaction tx(m_db->db());
    QVERIFY(tx.begun());
    QVERIFY(insertRow(QStringLiteral("a")));
    QString error;
    QVERIFY(tx.commit(&error));
    QVERIFY(error.isEmpty());
    QVERIFY(!tx.commit(&error)); // nothing left open
    QCOMPARE(m_db->count(QStringLiteral("t")), 1);
}

void TransactionTest::leavingTheScopeRollsBack()
{
    {
        // The inner block destroys the guard without a commit before the rows are counted, so the
        // rollback can only come from its destructor.
        DbTransaction tx(m_db->db());
        QVERIFY(tx.begun());
        QVERIFY(insertRow(QStringLiteral("a")));
    }
    QCOMPARE(m_db->count(QStringLiteral("t")), 0);
    // The connection takes a new transaction afterwards.
    DbTransaction next(m_db->db());
    QVERIFY(next.begun());
}

void TransactionTest::explicitRollbackEndsIt()
{
    DbTransaction tx(m_db->db());
    QVERIFY(insertRow(QStringLiteral("a")));
    tx.rollback();
    QCOMPARE(m_db->count(QStringLiteral("t")), 0);
    QVERIFY(!tx.commit());
    QVERIFY(insertRow(QStringLiteral("b"))); // outside any transaction now
    // Only "b" is left: "a" went with the rollback, and "b" was stored by itself.
    QCOMPARE(m_db->count(QStringLiteral("t")), 1);
}

void TransactionTest::failedCommitRollsBackAndSaysWhy()
{
    // A deferred foreign key fails only at commit.
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA foreign_keys = ON")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE c (pid INTEGER REFERENCES p(id) "
                                      "DEFERRABLE INITIALLY DEFERRED)")));
    DbTransaction tx(m_db->db());
    QVERIFY(tx.begun());
    QVERIFY(insertRow(QStringLiteral("a")));
    // Table p is empty, so 7 has no parent row. The deferred key accepts the insert now and makes
    // the commit fail.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO c (pid) VALUES (7)")));
    QString error;
    QVERIFY(!tx.commit(&error));
    QVERIFY(!error.isEmpty());
    // SQLite keeps the transaction open when a commit fails on a deferred key, so these rows
    // disappear only if the guard itself rolls back.
    QCOMPARE(m_db->count(QStringLiteral("t")), 0);
    QCOMPARE(m_db->count(QStringLiteral("c")), 0);
}

void TransactionTest::transactionSqliteEndedItselfLogsNothing()
{
    // SQLite ends the whole transaction itself on some errors (a full disk
    // among them); a trigger's RAISE(ROLLBACK) does the same on purpose.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER t_refused BEFORE INSERT ON t WHEN NEW.name = 'no' "
                                      "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END")));
    LogCapture log;
    {
        DbTransaction tx(m_db->db(), DbTransaction::Immediate);
        QVERIFY(tx.begun());
        QVERIFY(insertRow(QStringLiteral("a")));
        // The trigger ends the whole transaction, "a" included, so the guard leaves the block with
        // nothing left to roll back and must not log that as a failure.
        QVERIFY(!insertRow(QStringLiteral("no")));
    }
    QCOMPARE(m_db->count(QStringLiteral("t")), 0);
    QVERIFY2(log.lines.filter(QStringLiteral("rollback failed")).isEmpty(), qPrintable(log.lines.join('\n')));
    DbTransaction next(m_db->db());
    QVERIFY(next.begun());
}

void TransactionTest::closedConnectionNeverBegins()
{
    // Copies of a QSqlDatabase share one connection, so closing this one closes the connection of
    // m_db too.
    QSqlDatabase db = m_db->db();
    db.close();
    DbTransaction tx(db);
    QVERIFY(!tx.begun());
    QVERIFY(!tx.commit());
    QVERIFY(!db.isOpen());
}

void TransactionTest::immediateTakesTheWriteLockAtOnce_data()
{
    QTest::addColumn<bool>("immediate");
    QTest::addColumn<bool>("commit");
    QTest::newRow("deferred") << false << true;
    QTest::newRow("immediate, committed") << true << true;
    QTest::newRow("immediate, scope left") << true << false;
}

void TransactionTest::immediateTakesTheWriteLockAtOnce()
{
    QFETCH(bool, immediate);
    QFETCH(bool, commit);
    // A second writer on the same file that does not wait for a lock.
    const QString name = QStringLiteral("tst_other_writer");
    {
        // removeDatabase needs every handle and query on the connection to be gone; the
        // surrounding block ends them first.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // With no waiting time a locked database is refused at once, which turns BEGIN IMMEDIATE
        // into a probe for the write lock. The option has to be set before open().
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        other.setDatabaseName(m_db->path());
        QVERIFY(other.open());
        QSqlQuery q(other);
        {
            DbTransaction tx(m_db->db(), immediate ? DbTransaction::Immediate : DbTransaction::Deferred);
            QVERIFY(tx.begun());
            // Nothing written yet: only an immediate begin keeps the other out.
            QCOMPARE(q.exec(QStringLiteral("BEGIN IMMEDIATE")), !immediate);
            // After a deferred begin the second writer has just obtained the lock and must give it
            // back, or the insert below would be blocked.
            if (!immediate)
                QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            QVERIFY(insertRow(QStringLiteral("a")));
            if (commit)
                QVERIFY(tx.commit());
        }
        QCOMPARE(m_db->count(QStringLiteral("t")), commit ? 1 : 0);
        // However the guard ended, the write lock has to be free again for the second writer.
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QTEST_MAIN(TransactionTest)
#include "tst_transaction.moc"
