/*
 * Exercises BookIndexes on a small book with one table of three lines. A plan weighs the declared
 * indexes and former parts against the schema it finds, and carrying it out makes, replaces or
 * drops what differs. The declarations are set by static calls and shared by the whole process, so
 * init sets them before a test and cleanup takes them back. Tests add leftovers or another
 * program's parts, call prepare and compare the schema and rows that result.
 */
#include "core/bookindexes.h"
#include "support/testsupport.h"

#include <QFile>
#include <QtTest>

namespace {

// The schema shows the index under the name in its SQL, idx_lines_kind; lines_by_kind is only the
// name of the declaration. What it follows names the table and columns it is built on.
BookIndex kindIndexFigure()
{
    BookIndex f;
    f.name = QStringLiteral("lines_by_kind");
    f.follows = {QStringLiteral("lines(kind, amount)")};
    f.sql = QStringLiteral("CREATE INDEX idx_lines_kind ON lines(kind, amount)");
    return f;
}

// What an earlier build derived from the lines: a table of totals kept by
// a trigger, an index of it, and its notes.
const QStringList kEarlierBuild = {
    QStringLiteral("CREATE TABLE line_totals (kind TEXT PRIMARY KEY, lines INTEGER, paise INTEGER)"),
    QStringLiteral("CREATE INDEX idx_line_totals_paise ON line_totals(paise)"),
    QStringLiteral("CREATE TRIGGER line_totals_added AFTER INSERT ON lines BEGIN "
                   "INSERT OR REPLACE INTO line_totals VALUES (NEW.kind, 1, 0); END"),
    QStringLiteral("CREATE TABLE kept_figures (name TEXT PRIMARY KEY, version INTEGER, hash TEXT, parts TEXT)"),
    QStringLiteral("INSERT INTO kept_figures VALUES ('line_totals', 3, 'x', 'line_totals line_totals_added')"),
    QStringLiteral("CREATE INDEX idx_lines_amount ON lines(amount)"),
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Type and name are joined and sorted, so indexes come before tables and tables before triggers,
// the order the expected lists must keep. SQLite's own entries are left out, such as the automatic
// index behind the TEXT primary key of line_totals.
QStringList schemaNames(TestDatabase *db)
{
    QStringList names;
    for (const QVariant &v : db->column("SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                                        "ORDER BY type, name"))
        names << v.toString();
    return names;
}

// The plan is worked out afresh from the schema at each call, so a second call sees what the first
// one made.
bool prepare(QSqlDatabase db, QString *error = nullptr)
{
    return BookIndexes::carryOut(db, BookIndexes::plan(db), error);
}

} // namespace

// The book's declared indexes, and what earlier builds derived from the
// rows dropped.
class BookIndexesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void indexMadeOnceThenHeld();
    void indexNotAsDeclaredMadeAnew();
    void earlierBuildsDerivedPartsDropped();
    void anotherProgramsPartsKept_data();
    void anotherProgramsPartsKept();
    void formerNamesDefinedOtherwiseKept();
    void notesDropOnlyFormerTables();
    void failedWriteLeavesTheFileAsItWas();
    void indexWithoutItsColumnsNotMade();

private:
    TestDatabase *m_db = nullptr;
};

// The former parts give a name together with the definition it had. Only two tables and one index
// are declared so; the trigger and the index on line_totals are not, and must go along with what
// they belong to.
void BookIndexesTest::init()
{
    m_db = new TestDatabase(false);
    QVERIFY(m_db->exec("CREATE TABLE lines (id INTEGER PRIMARY KEY, kind TEXT, amount REAL)"));
    QVERIFY(m_db->exec("INSERT INTO lines (kind, amount) VALUES ('a', 1.5), ('b', 2.25), ('a', 3)"));
    BookIndexes::declare({kindIndexFigure()});
    BookIndexes::declareFormerParts(
        {{QStringLiteral("line_totals"), {kEarlierBuild.at(0)}},
         {QStringLiteral("kept_figures"), {kEarlierBuild.at(3)}},
         {QStringLiteral("idx_lines_amount"), {kEarlierBuild.at(5)}}});
}

// The declarations outlive the database, so they are emptied here, lest a later test start with an
// index it never declared.
void BookIndexesTest::cleanup()
{
    BookIndexes::declare({});
    BookIndexes::declareFormerParts({});
    delete m_db;
    m_db = nullptr;
}

void BookIndexesTest::indexMadeOnceThenHeld()
{
    QVERIFY(!BookIndexes::plan(m_db->db()).nothingToDo());
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(schemaNames(m_db), (QStringList{"index idx_lines_kind", "table lines"}));
    // A later start finds it as declared and writes nothing.
    QVERIFY(BookIndexes::plan(m_db->db()).nothingToDo());
    // Bytes are compared as well as the plan: an index dropped and made again would leave the same
    // names in the schema.
    const QByteArray before = fileBytes(m_db->path());
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(fileBytes(m_db->path()), before);
}

void BookIndexesTest::indexNotAsDeclaredMadeAnew()
{
    // It has the right name but lacks the amount column, so a check by name alone would let it
    // stand.
    QVERIFY(m_db->exec("CREATE INDEX idx_lines_kind ON lines(kind)"));
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(m_db->scalar("SELECT sql FROM sqlite_master WHERE name = 'idx_lines_kind'").toString(),
             QStringLiteral("CREATE INDEX idx_lines_kind ON lines(kind, amount)"));
}

void BookIndexesTest::earlierBuildsDerivedPartsDropped()
{
    for (const QString &sql : kEarlierBuild)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(schemaNames(m_db), (QStringList{"index idx_lines_kind", "table lines"}));
    // The lines are as they were, and take rows without their old trigger.
    QCOMPARE(m_db->count("lines"), 3);
    // Had the trigger on lines outlived line_totals, this insert would fail for want of that
    // table.
    QVERIFY(m_db->exec("INSERT INTO lines (kind, amount) VALUES ('c', 4)"));
}

void BookIndexesTest::anotherProgramsPartsKept_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("kept");
    QTest::newRow("its own trigger on the lines")
        << "CREATE TRIGGER audit_lines AFTER INSERT ON lines BEGIN UPDATE lines SET amount = amount WHERE 0; END"
        << true;
    QTest::newRow("its own table") << "CREATE TABLE notes (text TEXT)" << true;
    // A former name counts only with its former definition: here the name belongs to a table, in
    // the next row to an index on other columns.
    QTest::newRow("its table under a former index's name") << "CREATE TABLE idx_lines_amount (x)" << true;
    QTest::newRow("its index under a former index's name, its own way")
        << "CREATE INDEX idx_lines_amount ON lines(kind, amount DESC)" << true;
    // The one part of another program that goes: once line_totals is dropped, this trigger would
    // make every delete from lines fail.
    QTest::newRow("its trigger writing to a derived table")
        << "CREATE TRIGGER feeds_totals AFTER DELETE ON lines BEGIN DELETE FROM line_totals; END" << false;
}

void BookIndexesTest::anotherProgramsPartsKept()
{
    QFETCH(QString, sql);
    QFETCH(bool, kept);
    QVERIFY(m_db->exec(kEarlierBuild.first()));
    QVERIFY(m_db->exec(sql));
    // The third word of the statement is the part's name: "CREATE TABLE notes (text TEXT)" gives
    // "notes".
    const QString name = sql.section(QLatin1Char(' '), 2, 2);
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = ?", {name}).toInt(), kept ? 1 : 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'line_totals'").toInt(), 0);
    // The delete would fire feeds_totals if it were still there, and fail on the dropped table.
    QVERIFY(m_db->exec("DELETE FROM lines WHERE kind = 'b'"));
}

// Parts under the names of an earlier build's, defined otherwise, are
// another program's: kept with their rows, and notes of another program's
// naming the lines are no notes of the program's.
void BookIndexesTest::formerNamesDefinedOtherwiseKept()
{
    // Both tables bear former names but have other columns, and the notes even list lines and the
    // declared index.
    const QStringList others{
        QStringLiteral("CREATE TABLE line_totals (kind TEXT, total REAL)"),
        QStringLiteral("INSERT INTO line_totals VALUES ('a', 4.5)"),
        QStringLiteral("CREATE TRIGGER line_totals_added AFTER INSERT ON lines BEGIN "
                       "INSERT INTO line_totals VALUES (NEW.kind, NEW.amount); END"),
        QStringLiteral("CREATE TABLE kept_figures (name, parts)"),
        QStringLiteral("INSERT INTO kept_figures VALUES ('all', 'lines idx_lines_kind line_totals')"),
    };
    for (const QString &sql : others)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(schemaNames(m_db), (QStringList{"index idx_lines_kind", "table kept_figures", "table line_totals",
                                             "table lines", "trigger line_totals_added"}));
    QCOMPARE(m_db->count("line_totals"), 1);
    QCOMPARE(m_db->count("kept_figures"), 1);
    QVERIFY(m_db->exec("INSERT INTO lines (kind, amount) VALUES ('c', 4)"));
    // One row was there before; the second comes from the kept trigger, which fired on the insert
    // above.
    QCOMPARE(m_db->count("line_totals"), 2);
}

// The notes name the parts the program derived: a table under any other
// name stays whatever they list, the program's own or another's.
void BookIndexesTest::notesDropOnlyFormerTables()
{
    for (const QString &sql : kEarlierBuild)
        QVERIFY2(m_db->exec(sql), qPrintable(sql));
    QVERIFY(m_db->exec("CREATE TABLE notes (text TEXT)"));
    QVERIFY(m_db->exec("INSERT INTO notes VALUES ('theirs')"));
    // The list is parted by spaces, so it now reads "line_totals line_totals_added lines notes",
    // with two tables that were never declared as former parts.
    QVERIFY(m_db->exec("UPDATE kept_figures SET parts = parts || ' lines notes'"));
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(schemaNames(m_db), (QStringList{"index idx_lines_kind", "table lines", "table notes"}));
    QCOMPARE(m_db->count("lines"), 3);
    QCOMPARE(m_db->count("notes"), 1);
}

void BookIndexesTest::failedWriteLeavesTheFileAsItWas()
{
    for (const QString &sql : kEarlierBuild)
        QVERIFY(m_db->exec(sql));
    // An index that cannot be made: the drops before it are not kept either.
    BookIndex unique;
    unique.name = QStringLiteral("unique_kinds");
    unique.follows = {QStringLiteral("lines(kind)")};
    // The lines hold kind 'a' twice, so SQLite refuses a unique index on it.
    unique.sql = QStringLiteral("CREATE UNIQUE INDEX idx_lines_unique_kind ON lines(kind)");
    BookIndexes::declare({kindIndexFigure(), unique});
    const QStringList before = schemaNames(m_db);
    QString error;
    QVERIFY(!prepare(m_db->db(), &error));
    QVERIFY2(error.contains(QLatin1String("UNIQUE")), qPrintable(error));
    // Equal lists mean that the earlier build's parts are all back and that idx_lines_kind,
    // declared beside the failing index, was not kept either.
    QCOMPARE(schemaNames(m_db), before);
}

void BookIndexesTest::indexWithoutItsColumnsNotMade()
{
    BookIndex later;
    later.name = QStringLiteral("lines_by_date");
    later.follows = {QStringLiteral("lines(date)")};
    later.sql = QStringLiteral("CREATE INDEX idx_lines_date ON lines(date)");
    BookIndexes::declare({kindIndexFigure(), later});
    // A column the table lacks is no failure: that index is passed over, while the other one is
    // still made.
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(schemaNames(m_db), (QStringList{"index idx_lines_kind", "table lines"}));
    // Made once the table has the column.
    QVERIFY(m_db->exec("ALTER TABLE lines ADD COLUMN date TEXT"));
    QVERIFY(prepare(m_db->db()));
    QCOMPARE(schemaNames(m_db), (QStringList{"index idx_lines_date", "index idx_lines_kind", "table lines"}));
}

// Nothing here shows a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(BookIndexesTest)
#include "tst_bookindexes.moc"
