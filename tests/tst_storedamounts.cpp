/*
 * Checks that converting a stored amount to paise gives the same whole number through the C++
 * functions and through the SQL expressions they are paired with. The data-driven test stores a
 * literal in a REAL, a TEXT and an untyped column, reads each back both ways and compares with the
 * expected paise. Two further tests cover sums: unreadable rows must add nothing, and rounding
 * must happen per row. Qt Test runs init() and cleanup() around each data row, so the tests start
 * from an empty table and share only m_db.
 */
#include "books/money.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <limits>

// A stored amount is read into paise by one rule, in C++ and in SQL alike,
// whatever another program stored in the column.
class StoredAmountsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneReading_data();
    void oneReading();
    void oddRowLeavesTheOthersCounted();
    void paiseSumsAreWhole();

private:
    // Owned here: created in init(), deleted and reset to null in cleanup().
    TestDatabase *m_db = nullptr;
};

void StoredAmountsTest::init()
{
    m_db = new TestDatabase(false);
    QVERIFY(m_db->exec("CREATE TABLE amounts (id INTEGER PRIMARY KEY, real_amount REAL, text_amount TEXT, "
                       "any_amount)"));
}

void StoredAmountsTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void StoredAmountsTest::oneReading_data()
{
    // The value as SQL writes it into a column of no type, so it is stored as
    // written; the paise it reads as.
    QTest::addColumn<QString>("literal");
    QTest::addColumn<qint64>("paise");
    QTest::newRow("real") << "470.4" << 47040LL;
    QTest::newRow("integer") << "12" << 1200LL;
    QTest::newRow("negative") << "-42.5" << -4250LL;
    // The nearest double to 1.005 lies just under it, so plain rounding of 100.4999... would give
    // 100; the expected 101 needs a rule that rounds by the decimal value.
    QTest::newRow("a hair below its half") << "1.005" << 101LL;
    QTest::newRow("sub-paisa down") << "0.004" << 0LL;
    QTest::newRow("sub-paisa half") << "412.345" << 41235LL;
    // Halves round away from zero, so -0.5 paise becomes -1, not 0.
    QTest::newRow("negative half") << "-0.005" << -1LL;
    QTest::newRow("infinity") << "9e999" << 0LL;
    QTest::newRow("negative infinity") << "-9e999" << 0LL;
    QTest::newRow("too large to hold") << "2e11" << 0LL;
    QTest::newRow("largest held") << "99999999999.99" << 9999999999999LL;
    // Infinity times zero is NaN, which SQLite stores as NULL.
    QTest::newRow("NaN is stored as nothing") << "(0.0 * 9e999)" << 0LL;
    QTest::newRow("nothing") << "NULL" << 0LL;
    QTest::newRow("blob") << "x'3132'" << 0LL;
    QTest::newRow("text number") << "'150'" << 15000LL;
    QTest::newRow("text with blanks") << "' 50.25 '" << 5025LL;
    QTest::newRow("text with an em space") << "char(8195) || '50'" << 5000LL;
    QTest::newRow("text with a tab and a no-break space") << "char(9) || '7.5' || char(160)" << 750LL;
    QTest::newRow("text minus sign") << "char(8722) || '20'" << -2000LL;
    QTest::newRow("text exponent") << "'1e3'" << 100000LL;
    QTest::newRow("text half") << "'2.675'" << 268LL;
    QTest::newRow("text inf") << "'inf'" << 0LL;
    QTest::newRow("text infinity") << "'1e999'" << 0LL;
    QTest::newRow("text no number") << "'12abc'" << 0LL;
    QTest::newRow("text grouped") << "'1,200'" << 0LL;
    QTest::newRow("text blank") << "'  '" << 0LL;
    QTest::newRow("text hex") << "'0x10'" << 0LL;
}

void StoredAmountsTest::oneReading()
{
    QFETCH(QString, literal);
    QFETCH(qint64, paise);
    // The literal goes in unquoted so SQLite evaluates expressions such as char(9) || '7.5'. The
    // fixed id 1 relies on the table being new for each data row.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO amounts (id, real_amount, text_amount, any_amount) "
                                      "VALUES (1, %1, %1, %1)")
                           .arg(literal)));
    for (const char *column : {"real_amount", "text_amount", "any_amount"}) {
        const QString name = QLatin1String(column);
        // A REAL column holds a text number as the number; a TEXT column
        // holds any number as text: each is read alike.
        const QVariant stored = m_db->scalar(QStringLiteral("SELECT %1 FROM amounts").arg(name));
        QCOMPARE(storedPaise(stored), paise);
        const QVariant sql = m_db->scalar(QStringLiteral("SELECT %1 FROM amounts").arg(storedPaiseSql(name)));
        QCOMPARE(sql.toLongLong(), paise);
        // toLongLong() turns NULL into 0 and would accept a real, so the type is checked
        // separately: even an unreadable value must yield an integer 0.
        const QVariant typeName = m_db->scalar(QStringLiteral("SELECT typeof(%1) FROM amounts")
                                                   .arg(storedPaiseSql(name)));
        QCOMPARE(typeName.toString(), QStringLiteral("integer"));
        QCOMPARE(toPaise(storedNumber(stored)), paise);
        // A stored number's paise alone: the same, and nothing for any other value.
        const QVariant number = m_db->scalar(QStringLiteral("SELECT %1 FROM amounts").arg(storedNumberPaiseSql(name)));
        // Column affinity decides this, not the literal: '150' becomes a double in real_amount but
        // stays text in the other two, where the result must be NULL.
        const int type = stored.typeId();
        if (type == QMetaType::LongLong || type == QMetaType::Double)
            QCOMPARE(number.toLongLong(), paise);
        else
            QVERIFY(number.isNull());
    }
}

void StoredAmountsTest::oddRowLeavesTheOthersCounted()
{
    for (const char *odd : {"9e999", "-9e999", "'inf'", "'12abc'", "x'00'", "(0.0 * 9e999)"}) {
        // Without this, rows from the previous pass would be added and the second sum would be
        // 30000.
        QVERIFY(m_db->exec("DELETE FROM amounts"));
        QVERIFY(m_db->exec("INSERT INTO amounts (real_amount) VALUES (50), (100)"));
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO amounts (real_amount) VALUES (%1)").arg(QLatin1String(odd))));
        const QVariant sum = m_db->scalar(QStringLiteral("SELECT %1 FROM amounts").arg(storedPaiseSumSql("real_amount")));
        QVERIFY2(sum.isValid(), odd);
        QCOMPARE(sum.toLongLong(), 15000LL);
    }
}

void StoredAmountsTest::paiseSumsAreWhole()
{
    // 412.345 less 612.35 plus 200 is no binary remainder: 41235 - 61235 + 20000.
    QVERIFY(m_db->exec("INSERT INTO amounts (real_amount) VALUES (412.345), (-612.35), (200)"));
    // Adding first would leave about -0.005, which rounds to -1 paisa; rounding each row first
    // gives exactly 0.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT %1 FROM amounts").arg(storedPaiseSumSql("real_amount"))).toLongLong(),
             0LL);
    qint64 paise = 0;
    for (const QVariant &v : m_db->column("SELECT real_amount FROM amounts ORDER BY id"))
        paise += storedPaise(v);
    QCOMPARE(paise, 0LL);
}

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(StoredAmountsTest)
#include "tst_storedamounts.moc"
