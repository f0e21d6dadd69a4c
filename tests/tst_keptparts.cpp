/*
 * Checks two questions asked of a book before its kept figures are trusted: whether a figure's
 * tables, indexes and triggers are there as declared (SchemaParts and keptPartsWhole()), and
 * whether anything was written since a mark was taken (bookChangeMark()). init() builds a tiny
 * book with one kept count on "lines", and the data rows then drop, replace or write something and
 * state the answer expected. The count table is left without a row, so its triggers update
 * nothing: the schema and the mark are what is tested, not the count.
 */
#include "core/schema.h"
#include "support/testsupport.h"

#include <QtTest>

// Lets a KeptParts be a column of a test data table. It has to stand outside any namespace and
// before the first addColumn<KeptParts>().
Q_DECLARE_METATYPE(KeptParts)

namespace {

// A kept count of the rows of "lines", with an index, kept by two triggers
// on it.
const QString kCountTable = QStringLiteral("CREATE TABLE lines_count (n INTEGER)");
// SQLite keeps the text of a CREATE statement in its schema, so the table and trigger strings here
// serve both to make the parts in init() and to ask for them as stored.
const QString kCountIndex = QStringLiteral("CREATE INDEX lines_count_n ON lines_count (n)");
const QString kAdded = QStringLiteral(
    "CREATE TRIGGER lines_count_added AFTER INSERT ON lines BEGIN UPDATE lines_count SET n = n + 1; END");
const QString kRemoved = QStringLiteral(
    "CREATE TRIGGER lines_count_removed AFTER DELETE ON lines BEGIN UPDATE lines_count SET n = n - 1; END");

// With sql left empty the triggers are asked for by name and table alone; with it, their stored
// text has to match too. When given, it follows the order of the trigger names.
KeptParts countParts(const QStringList &sql = {})
{
    return {{QStringLiteral("lines_count")},
            {QStringLiteral("lines_count_added"), QStringLiteral("lines_count_removed")},
            QStringLiteral("lines"),
            sql};
}

// Takes the parts by value and changes that copy, so a row can add a demand to countParts()
// without touching another row's.
KeptParts withIndex(KeptParts parts)
{
    parts.indexes = QStringList{QStringLiteral("lines_count_n")};
    return parts;
}

KeptParts withTableSql(KeptParts parts, const QString &sql)
{
    parts.tableSql = QStringList{sql};
    return parts;
}

} // namespace

// Whether a kept figure's table and triggers are all in the book, as the
// readers of kept figures ask before trusting them.
class KeptPartsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeOnlyWithEveryPart_data();
    void wholeOnlyWithEveryPart();
    void figuresReadTogether();
    void unreadableSchemaHoldsNothing();
    void bookChangeMarkFollowsEveryWrite_data();
    void bookChangeMarkFollowsEveryWrite();
    void unreadableBookHasNoMark();

private:
    // Owned by the test from init() to cleanup(), which deletes it and sets it back to null.
    TestDatabase *m_db = nullptr;
};

void KeptPartsTest::init()
{
    m_db = new TestDatabase(false);
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE lines (amount REAL)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE other_lines (amount REAL)")));
    QVERIFY(m_db->exec(kCountTable));
    QVERIFY(m_db->exec(kCountIndex));
    QVERIFY(m_db->exec(kAdded));
    QVERIFY(m_db->exec(kRemoved));
}

void KeptPartsTest::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void KeptPartsTest::wholeOnlyWithEveryPart_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<KeptParts>("parts");
    // The two answers are separate because a book can hold some of the parts: then both are false.
    // They are never both true in these rows.
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("none");

    // replace() works in place, hence the copy of kRemoved. The trigger keeps its name and table
    // and differs only in taking off 2 instead of 1, which a check by name cannot see.
    const QString otherRemoved = QString(kRemoved).replace(QStringLiteral("n - 1"), QStringLiteral("n - 2"));
    const QStringList replaceRemoved = {QStringLiteral("DROP TRIGGER lines_count_removed"), otherRemoved};

    QTest::newRow("all there") << QStringList() << countParts() << true << false;
    QTest::newRow("all there, as stored") << QStringList() << countParts({kAdded, kRemoved}) << true << false;
    QTest::newRow("table missing") << QStringList{QStringLiteral("DROP TABLE lines_count")} << countParts() << false
                                   << false;
    QTest::newRow("a trigger missing") << QStringList{QStringLiteral("DROP TRIGGER lines_count_added")}
                                       << countParts() << false << false;
    QTest::newRow("a trigger with other SQL") << replaceRemoved << countParts({kAdded, kRemoved}) << false << false;
    QTest::newRow("a trigger with other SQL, names asked") << replaceRemoved << countParts() << true << false;
    QTest::newRow("a trigger on another table")
        << QStringList{QStringLiteral("DROP TRIGGER lines_count_removed"),
                       QString(kRemoved).replace(QStringLiteral("ON lines"), QStringLiteral("ON other_lines"))}
        << countParts() << false << false;
    KeptParts anyTable = countParts();
    anyTable.triggersOn.clear();
    QTest::newRow("a trigger on another table, any table asked")
        << QStringList{QStringLiteral("DROP TRIGGER lines_count_removed"),
                       QString(kRemoved).replace(QStringLiteral("ON lines"), QStringLiteral("ON other_lines"))}
        << anyTable << true << false;
    // Names are the schema's own: another case is another name.
    KeptParts otherCase = countParts();
    otherCase.tables = QStringList{QStringLiteral("Lines_Count")};
    QTest::newRow("a name in another case") << QStringList() << otherCase << false << false;

    // The order lets mid() pick what stays: mid(1) leaves the "added" trigger, mid(0, 2) leaves
    // the table with its index. Dropping the table takes its index along but not the triggers,
    // which are on "lines", so they need statements of their own.
    const QStringList dropAll{QStringLiteral("DROP TRIGGER lines_count_added"),
                              QStringLiteral("DROP TRIGGER lines_count_removed"),
                              QStringLiteral("DROP TABLE lines_count")};
    QTest::newRow("none there") << dropAll << withIndex(countParts()) << false << true;
    QTest::newRow("only a trigger left") << dropAll.mid(1) << countParts() << false << false;
    QTest::newRow("only the table left") << dropAll.mid(0, 2) << withIndex(countParts()) << false << false;

    QTest::newRow("with its index") << QStringList() << withIndex(countParts()) << true << false;
    QTest::newRow("its index missing") << QStringList{QStringLiteral("DROP INDEX lines_count_n")}
                                       << withIndex(countParts()) << false << false;
    // Tables and indexes stand in the same schema list, so a check by name alone would accept the
    // index as a table.
    KeptParts indexAsTable = countParts();
    indexAsTable.tables << QStringLiteral("lines_count_n");
    QTest::newRow("an index asked as a table") << QStringList() << indexAsTable << false << false;

    // Another table of that name; the triggers stay, being on "lines".
    const QStringList otherTable{QStringLiteral("DROP TABLE lines_count"),
                                 QStringLiteral("CREATE TABLE lines_count (n INTEGER, m INTEGER)")};
    QTest::newRow("the table as stored") << QStringList() << withTableSql(countParts(), kCountTable) << true << false;
    QTest::newRow("the table with other SQL") << otherTable << withTableSql(countParts(), kCountTable) << false
                                              << false;
    QTest::newRow("the table with other SQL, names asked") << otherTable << countParts() << true << false;
}

void KeptPartsTest::wholeOnlyWithEveryPart()
{
    QFETCH(QStringList, changes);
    QFETCH(KeptParts, parts);
    QFETCH(bool, whole);
    QFETCH(bool, none);

    for (const QString &sql : std::as_const(changes))
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    // Asked alone, and beside another figure as one reading for several.
    QCOMPARE(keptPartsWhole(m_db->db(), parts), whole);
    const SchemaParts alone(m_db->db(), {parts});
    QVERIFY(alone.read());
    QCOMPARE(alone.holds(0), whole);
    QCOMPARE(alone.holdsNone(0), none);
    // Put ahead of the figure under test so that its answer comes from position 1. No row changes
    // the table other_lines itself, so position 0 has to read whole in each of them, whatever
    // happens to its neighbour.
    const KeptParts plainTable{{QStringLiteral("other_lines")}, {}, QString(), {}};
    const SchemaParts schema(m_db->db(), {plainTable, parts});
    QVERIFY(schema.read());
    QVERIFY(schema.holds(0));
    QVERIFY(!schema.holdsNone(0));
    QCOMPARE(schema.holds(1), whole);
    QCOMPARE(schema.holdsNone(1), none);
}

// One reading of the schema answers for several figures, each on its own.
void KeptPartsTest::figuresReadTogether()
{
    const KeptParts count = countParts();
    // Asked for on both sides of the count, so an answer carried over from one position to the
    // next would show.
    const KeptParts missing{{QStringLiteral("lines_sum")}, {QStringLiteral("lines_sum_added")}, QStringLiteral("lines"), {}};
    const SchemaParts schema(m_db->db(), {missing, count, missing});
    QVERIFY(schema.read());
    QVERIFY(!schema.holds(0));
    QVERIFY(schema.holds(1));
    QVERIFY(!schema.holds(2));
}

void KeptPartsTest::unreadableSchemaHoldsNothing()
{
    const KeptParts count = countParts();
    // Copies of a QSqlDatabase share one connection, so closing this one closes the book of m_db
    // as well.
    QSqlDatabase closed = m_db->db();
    closed.close();
    const SchemaParts schema(closed, {count});
    QVERIFY(!schema.read());
    QVERIFY(!schema.holds(0));
    // A schema that could not be read must not pass for one without the parts; read() is what
    // tells the two apart.
    QVERIFY(!schema.holdsNone(0));
    QVERIFY(!keptPartsWhole(closed, count));
}

void KeptPartsTest::bookChangeMarkFollowsEveryWrite_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("through"); // "here", "elsewhere", or "reopened" after running it here
    QTest::addColumn<bool>("same");

    QTest::newRow("nothing") << QString() << "here" << true;
    QTest::newRow("a read") << "SELECT COUNT(*) FROM lines" << "here" << true;
    // other_lines is empty here, so the statement runs and changes no row: the mark follows what
    // was changed, not what was executed.
    QTest::newRow("an update of no row") << "UPDATE other_lines SET amount = 1" << "here" << true;
    QTest::newRow("a row added") << "INSERT INTO other_lines VALUES (1)" << "here" << false;
    QTest::newRow("rows changed") << "UPDATE lines SET amount = 2" << "here" << false;
    QTest::newRow("rows removed") << "DELETE FROM lines" << "here" << false;
    // Changes the schema and no row, so a mark made from a count of changed rows alone would miss
    // it.
    QTest::newRow("an index made") << "CREATE INDEX other_lines_amount ON other_lines (amount)" << "here" << false;
    QTest::newRow("a row added elsewhere") << "INSERT INTO other_lines VALUES (1)" << "elsewhere" << false;
    QTest::newRow("a table made elsewhere") << "CREATE TABLE more (a)" << "elsewhere" << false;
    QTest::newRow("the connection opened again") << QString() << "reopened" << false;
}

// A mark read again after a write (here, through another connection, or
// from a file opened anew) differs; after none it is the same.
void KeptPartsTest::bookChangeMarkFollowsEveryWrite()
{
    QFETCH(QString, sql);
    QFETCH(QString, through);
    QFETCH(bool, same);

    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines VALUES (5)")));
    const QString before = bookChangeMark();
    QVERIFY(!before.isEmpty());
    // Taking the mark must not itself move it.
    QCOMPARE(bookChangeMark(), before);
    if (through == QLatin1String("elsewhere")) {
        QVERIFY(m_db->execElsewhere(sql));
    } else if (!sql.isEmpty()) {
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    }
    if (through == QLatin1String("reopened")) {
        // SQLite counts changed rows for each connection from zero. One insert before and one
        // after reopening give equal counts, so a mark resting on that count alone would read the
        // same although "lines" now has a second row.
        QSqlDatabase db = m_db->db();
        db.close();
        QVERIFY(db.open());
        // As many rows written through it as through the one before.
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines VALUES (5)")));
    }
    const QString after = bookChangeMark();
    // An empty mark is what an unreadable book gives, and it would otherwise pass as one that
    // differs.
    QVERIFY(!after.isEmpty());
    QCOMPARE(after == before, same);
}

void KeptPartsTest::unreadableBookHasNoMark()
{
    m_db->close();
    QCOMPARE(bookChangeMark(), QString());
}

QTEST_MAIN(KeptPartsTest)
#include "tst_keptparts.moc"
