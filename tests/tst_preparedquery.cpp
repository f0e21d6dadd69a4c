/*
 * Runs the query helpers against a small database and checks both their results and the reasons
 * they give for failing. Statements that fail to prepare, statements that fail only when run, and
 * values bound by order or by name each have a test. The last test checks when
 * bookHoldsIndexLeading accepts an index, which takes both an index made in the database and a
 * matching entry in the list given to BookIndexes::declare. That list outlives a test, so the test
 * that changes it puts it back.
 */
#include "core/bookindexes.h"
#include "core/preparedquery.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QtTest>

// A statement that cannot be prepared reports why, not what a later run
// of the unprepared statement would say.
class PreparedQueryTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every row, so each row starts with a new database and
    // an empty table t.
    void init();
    void cleanup();

    void failedPrepareGivesItsOwnReason_data();
    void failedPrepareGivesItsOwnReason();
    void failedRunGivesTheRunsReason();
    void runBindsValuesInOrderOrByName();
    void heldIndexOfLeadingKeys_data();
    void heldIndexOfLeadingKeys();

private:
    TestDatabase *m_db = nullptr;
};

void PreparedQueryTest::init()
{
    m_db = new TestDatabase(false);
    // The NOT NULL on name gives failedRunGivesTheRunsReason a statement that prepares well and
    // fails only when run.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)")));
}

void PreparedQueryTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void PreparedQueryTest::failedPrepareGivesItsOwnReason_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("reason");
    // Both statements name something the database lacks, so SQLite refuses them while preparing,
    // before a value is bound.
    QTest::newRow("missing table") << QStringLiteral("SELECT name FROM staff_attendance WHERE id=?")
                                   << QStringLiteral("no such table: staff_attendance");
    QTest::newRow("renamed column") << QStringLiteral("UPDATE t SET title=? WHERE id=?")
                                    << QStringLiteral("no such column: title");
}

void PreparedQueryTest::failedPrepareGivesItsOwnReason()
{
    QFETCH(QString, sql);
    QFETCH(QString, reason);

    QSqlQuery prepared(m_db->db());
    QString error;
    QVERIFY(!prepareQuery(prepared, sql, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The text handed out through the pointer and the one the query object keeps must be the same,
    // so callers may read either.
    QCOMPARE(prepared.lastError().text(), error);

    QSqlQuery run(m_db->db());
    error.clear();
    // Two values are passed although no parameters exist after the failed prepare; going on to
    // bind and run them would replace the real reason with a complaint about their number.
    QVERIFY(!runQuery(run, sql, {1, 2}, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!error.contains(QStringLiteral("Parameter count mismatch")));
    QCOMPARE(run.lastError().text(), error);
}

void PreparedQueryTest::failedRunGivesTheRunsReason()
{
    QSqlQuery q(m_db->db());
    QString error;
    // An empty QVariant is bound as NULL, which breaks the rule on name at run time.
    QVERIFY(!runQuery(q, QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)"), {1, QVariant()},
                      &error));
    QVERIFY2(error.contains(QStringLiteral("NOT NULL")), qPrintable(error));
    QCOMPARE(m_db->count(QStringLiteral("t")), 0);
}

void PreparedQueryTest::runBindsValuesInOrderOrByName()
{
    QSqlQuery insert(m_db->db());
    QString error;
    QVERIFY2(runQuery(insert, QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)"),
                      {7, QStringLiteral("Asha")}, &error),
             qPrintable(error));
    // A run that succeeds leaves the error text empty.
    QVERIFY(error.isEmpty());

    QSqlQuery read(m_db->db());
    // The error pointer may be left out. The query stands before its first row afterwards, hence
    // the next() that follows.
    QVERIFY(runQuery(read, QStringLiteral("SELECT name FROM t WHERE id=?"), {7}));
    QVERIFY(read.next());
    QCOMPARE(read.value(0).toString(), QStringLiteral("Asha"));

    QSqlQuery rename(m_db->db());
    // The values are listed with :id first while the statement uses :name first, so binding them
    // by position would put 7 into the name.
    QVERIFY(runNamedQuery(rename, QStringLiteral("UPDATE t SET name=:name WHERE id=:id"),
                          {{QStringLiteral(":id"), 7}, {QStringLiteral(":name"), QStringLiteral("Ravi")}}));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT name FROM t WHERE id=7")).toString(),
             QStringLiteral("Ravi"));

    QSqlQuery missing(m_db->db());
    error.clear();
    // The named form must also report the reason of the failed prepare.
    QVERIFY(!runNamedQuery(missing, QStringLiteral("UPDATE t SET title=:title WHERE id=:id"),
                           {{QStringLiteral(":id"), 7}, {QStringLiteral(":title"), 1}}, &error));
    QVERIFY2(error.contains(QStringLiteral("no such column: title")), qPrintable(error));
}

void PreparedQueryTest::heldIndexOfLeadingKeys_data()
{
    QTest::addColumn<QString>("made"); // the indexes the book holds
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("leading");
    QTest::addColumn<bool>("held");
    const QString declared = QStringLiteral("CREATE INDEX idx_t_name ON t(name COLLATE NOCASE, id)");
    QTest::newRow("as declared, its first key") << declared << "t" << "name COLLATE NOCASE" << true;
    QTest::newRow("as declared, every key") << declared << "t" << "name COLLATE NOCASE, id" << true;
    // An empty text makes no index: the declaration alone is not enough.
    QTest::newRow("not made") << QString() << "t" << "name COLLATE NOCASE" << false;
    // The name matches the declared index, but without NOCASE its order differs, so the name alone
    // must not count.
    QTest::newRow("made otherwise under its name")
        << "CREATE INDEX idx_t_name ON t(name, id)" << "t" << "name COLLATE NOCASE" << false;
    QTest::newRow("an index not declared") << "CREATE INDEX idx_t_other ON t(name COLLATE NOCASE, id)" << "t"
                                           << "name COLLATE NOCASE" << false;
    // id is a key of the index but not its first, so the index does not give that order.
    QTest::newRow("keys in another order") << declared << "t" << "id" << false;
    // "name COLLATE NOCASE, i" is the beginning of the declared text, yet "i" is not a whole key;
    // a plain comparison of beginnings would accept it.
    QTest::newRow("a key cut short") << declared << "t" << "name COLLATE NOCASE, i" << false;
    QTest::newRow("another table") << declared << "u" << "name COLLATE NOCASE" << false;
    // This index is declared and made alike, and is still refused: rows with an id of 0 or less
    // are not in it.
    QTest::newRow("an index of some rows") << "CREATE INDEX idx_t_some ON t(name COLLATE NOCASE) WHERE id > 0"
                                           << "t" << "name COLLATE NOCASE" << false;
}

// A statement is read a page at a time only where the book holds an index
// the program declares in the statement's order: the index as declared,
// its keys beginning with the statement's, word for word.
void PreparedQueryTest::heldIndexOfLeadingKeys()
{
    QFETCH(QString, made);
    QFETCH(QString, table);
    QFETCH(QString, leading);
    QFETCH(bool, held);
    // The declared list is shared by the whole program, so it is kept here and put back below.
    const QList<BookIndex> before = BookIndexes::declared();
    BookIndexes::declare({{QStringLiteral("idx_t_name"), {QStringLiteral("t(name, id)")},
                           QStringLiteral("CREATE INDEX idx_t_name ON t(name COLLATE NOCASE, id)")},
                          {QStringLiteral("idx_t_some"), {QStringLiteral("t(name, id)")},
                           QStringLiteral("CREATE INDEX idx_t_some ON t(name COLLATE NOCASE) WHERE id > 0")}});
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE u (id INTEGER PRIMARY KEY, name TEXT)")));
    if (!made.isEmpty())
        QVERIFY(m_db->exec(made));
    const bool found = bookHoldsIndexLeading(table, leading);
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once.
    BookIndexes::declare(before);
    QCOMPARE(found, held);
}

QTEST_MAIN(PreparedQueryTest)
#include "tst_preparedquery.moc"
