#include "core/schema.h"
#include "support/testsupport.h"

#include <QtTest>

// The mark of the book by which a page knows that nothing was written since
// it last read.
class BookChangeMarkTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bookChangeMarkFollowsEveryWrite_data();
    void bookChangeMarkFollowsEveryWrite();
    void unreadableBookHasNoMark();

private:
    TestDatabase *m_db = nullptr;
};

void BookChangeMarkTest::init()
{
    m_db = new TestDatabase(false);
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE lines (amount REAL)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE other_lines (amount REAL)")));
}

void BookChangeMarkTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void BookChangeMarkTest::bookChangeMarkFollowsEveryWrite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("through"); // "here", "elsewhere", or "reopened" after running it here
    QTest::addColumn<bool>("same");

    QTest::newRow("nothing") << QString() << "here" << true;
    QTest::newRow("a read") << "SELECT COUNT(*) FROM lines" << "here" << true;
    QTest::newRow("an update of no row") << "UPDATE other_lines SET amount = 1" << "here" << true;
    QTest::newRow("a row added") << "INSERT INTO other_lines VALUES (1)" << "here" << false;
    QTest::newRow("rows changed") << "UPDATE lines SET amount = 2" << "here" << false;
    QTest::newRow("rows removed") << "DELETE FROM lines" << "here" << false;
    QTest::newRow("an index made") << "CREATE INDEX other_lines_amount ON other_lines (amount)" << "here" << false;
    QTest::newRow("a row added elsewhere") << "INSERT INTO other_lines VALUES (1)" << "elsewhere" << false;
    QTest::newRow("a table made elsewhere") << "CREATE TABLE more (a)" << "elsewhere" << false;
    QTest::newRow("the connection opened again") << QString() << "reopened" << false;
}

// A mark read again after a write (here, through another connection, or
// from a file opened anew) differs; after none it is the same.
void BookChangeMarkTest::bookChangeMarkFollowsEveryWrite()
{
    QFETCH(QString, sql);
    QFETCH(QString, through);
    QFETCH(bool, same);

    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines VALUES (5)")));
    const QString before = bookChangeMark();
    QVERIFY(!before.isEmpty());
    QCOMPARE(bookChangeMark(), before);
    if (through == QLatin1String("elsewhere")) {
        QVERIFY(m_db->execElsewhere(sql));
    } else if (!sql.isEmpty()) {
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    }
    if (through == QLatin1String("reopened")) {
        QSqlDatabase db = m_db->db();
        db.close();
        QVERIFY(db.open());
        // As many rows written through it as through the one before.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines VALUES (5)")));
    }
    const QString after = bookChangeMark();
    QVERIFY(!after.isEmpty());
    QCOMPARE(after == before, same);
}

void BookChangeMarkTest::unreadableBookHasNoMark()
{
    m_db->close();
    QCOMPARE(bookChangeMark(), QString());
}

QTEST_MAIN(BookChangeMarkTest)
#include "tst_bookchangemark.moc"
