/*
 * Runs kept figures, that is stored totals and indexes declared beside the table they follow,
 * against a database of thirty lines. Two figures serve as samples: totals per kind led by
 * triggers, and a plain index. startUp() plans, carries out and checks; the tests spoil or outdate
 * the database around it, then ask ready(), compare() or sqlite_master what is left. Declarations
 * are held by KeptFigures and not by the test object, so init() sets them and cleanup() has to
 * take them back.
 */
#include "core/keptfigures.h"
#include "support/testsupport.h"

#include <QFile>
#include <QtTest>

namespace {

// Lines of two kinds and their kept totals by kind, in paise, with an index
// of the lines by kind beside them.
KeptFigure totalsFigure()
{
    KeptFigure f;
    f.name = QStringLiteral("line_totals");
    f.version = 1;
    f.follows = {QStringLiteral("lines(kind, amount)")};
    f.tables = {QStringLiteral("CREATE TABLE line_totals (kind TEXT PRIMARY KEY, lines INTEGER NOT NULL, "
                               "paise INTEGER NOT NULL)")};
    // Each line is rounded to whole paise before adding, and fill, triggers and check must share
    // that expression or they drift apart. ROUND comes before CAST because CAST cuts off: 0.29 *
    // 100 comes out a hair under 29 and would be stored as 28.
    f.fill = {QStringLiteral("INSERT INTO line_totals SELECT kind, COUNT(*), SUM(CAST(ROUND(amount * 100) AS INTEGER)) "
                             "FROM lines GROUP BY kind")};
    // The first line of a kind inserts its row, a later one adds to it: cash at 1 line and 1125
    // paise becomes 2 and 2350 after a line of 12.25. Removing the last line of a kind drops its
    // row, since GROUP BY in the check gives none for a kind without lines and a row of 0 would
    // count as a difference.
    f.triggers = {
        QStringLiteral("CREATE TRIGGER line_totals_added AFTER INSERT ON lines BEGIN "
                       "INSERT INTO line_totals VALUES (NEW.kind, 1, CAST(ROUND(NEW.amount * 100) AS INTEGER)) "
                       "ON CONFLICT (kind) DO UPDATE SET lines = lines + 1, paise = paise + excluded.paise; END"),
        QStringLiteral("CREATE TRIGGER line_totals_removed AFTER DELETE ON lines BEGIN "
                       "UPDATE line_totals SET lines = lines - 1, paise = paise - CAST(ROUND(OLD.amount * 100) AS INTEGER) "
                       "WHERE kind IS OLD.kind; DELETE FROM line_totals WHERE kind IS OLD.kind AND lines = 0; END"),
    };
    // The kept rows first, then the same worked out from the lines; both are ordered by kind so
    // that row meets row.
    f.check = {QStringLiteral("SELECT kind, lines, paise FROM line_totals ORDER BY kind"),
               QStringLiteral("SELECT kind, COUNT(*), SUM(CAST(ROUND(amount * 100) AS INTEGER)) FROM lines "
                              "GROUP BY kind ORDER BY kind")};
    return f;
}

// Has no table, triggers or check: SQLite itself keeps an index in step with its rows, so only the
// CREATE text is left to hold it to.
KeptFigure kindIndexFigure()
{
    KeptFigure f;
    f.name = QStringLiteral("lines_by_kind");
    f.follows = {QStringLiteral("lines(kind, amount)")};
    f.indexes = {QStringLiteral("CREATE INDEX idx_lines_kind ON lines(kind, amount)")};
    return f;
}

// The order counts: a plan names figures by their position here, 0 for the totals and 1 for the
// index.
QList<KeptFigure> figures()
{
    return {totalsFigure(), kindIndexFigure()};
}

// As start-up does it: the plan carried out, then each figure compared.
bool startUp(QSqlDatabase db, QString *error = nullptr)
{
    KeptFigures::forgetAll();
    const KeptPlan plan = KeptFigures::plan(db);
    if (!KeptFigures::carryOut(db, plan, error))
        return false;
    // Reached only once the plan went through; after a failure nothing is checked or marked.
    for (const QString &name : KeptFigures::unchecked(db))
        KeptFigures::checkAndMark(db, name);
    return true;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class KeptFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void madeOnceThenHeld();
    void damageFromElsewhereMadeGood_data();
    void damageFromElsewhereMadeGood();
    void otherConnectionsWritesComparedBeforeReading();
    void failedWriteLeavesTheFileAsItWas();
    void formerAndUndeclaredPartsDropped();
    void formerTablesTriggersDroppedWhereOthersKept();
    void figureWithoutItsColumnsIsNotMade();
    void indexesOfATableMadeLater();
    void anotherProgramsTableUnderAPartsNameKept();

private:
    TestDatabase *m_db = nullptr;
};

void KeptFiguresTest::init()
{
    m_db = new TestDatabase(false);
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE lines (id INTEGER PRIMARY KEY, kind TEXT, amount REAL)")));
    for (int i = 0; i < 30; ++i)
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines (kind, amount) VALUES (?, ?)"),
                           {i % 3 ? QStringLiteral("cash") : QStringLiteral("credit"), 10.25 + i}));
    KeptFigures::declare(figures());
    KeptFigures::declareFormerParts({});
}

void KeptFiguresTest::cleanup()
{
    KeptFigures::declare({});
    KeptFigures::declareFormerParts({});
    KeptFigures::setUndeclaredTriggersDropped(true);
    delete m_db;
    m_db = nullptr;
}

void KeptFiguresTest::madeOnceThenHeld()
{
    KeptPlan plan = KeptFigures::plan(m_db->db());
    QVERIFY(plan.read);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(plan.make, (QList<int>{0, 1}));
    QVERIFY(plan.bytesNeeded > 0);
    QVERIFY(startUp(m_db->db()));
    QVERIFY(KeptFigures::ready(QStringLiteral("line_totals")));
    QVERIFY(!KeptFigures::ready(QStringLiteral("lines_by_kind"))); // indexes are never read in place of rows
    // The credit lines are i = 0, 3 and so on to 27: ten times 1025 paise plus 100 * 135, that is
    // 23750.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT paise FROM line_totals WHERE kind = 'credit'")).toLongLong(),
             qint64(10 * 1025 + 100 * (0 + 3 + 6 + 9 + 12 + 15 + 18 + 21 + 24 + 27)));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM kept_figures")).toInt(), 2);

    // A later start finds everything as declared and writes nothing.
    plan = KeptFigures::plan(m_db->db());
    QVERIFY(plan.nothingToDo());
    QCOMPARE(plan.whole, (QList<int>{0, 1}));

    // A new version is made anew.
    QList<KeptFigure> next = figures();
    // Only the number changes, not the SQL, so the version alone is enough to have a figure made
    // again; the index is left out of the plan.
    next[0].version = 2;
    KeptFigures::declare(next);
    plan = KeptFigures::plan(m_db->db());
    QCOMPARE(plan.make, QList<int>{0});
}

void KeptFiguresTest::damageFromElsewhereMadeGood_data()
{
    QTest::addColumn<QStringList>("elsewhere");
    QTest::newRow("a byte of a kept total")
        << QStringList{QStringLiteral("UPDATE line_totals SET paise = paise - 200 WHERE kind = 'cash'")};
    QTest::newRow("a row added to the kept table")
        << QStringList{QStringLiteral("INSERT INTO line_totals VALUES ('upi', 1, 100000)")};
    // Kept credit goes from 10 lines to 11 and from 23750 to 25075 paise, though the lines are the
    // same as before.
    QTest::newRow("INSERT OR REPLACE of an unchanged line")
        << QStringList{QStringLiteral("INSERT OR REPLACE INTO lines SELECT * FROM lines WHERE id = 4")};
    // The kind stays credit and 13.25 becomes 1010.5. The insert trigger adds 101050 to 23750,
    // giving 124800, while the rows give 123475.
    QTest::newRow("INSERT OR REPLACE moving a line")
        << QStringList{QStringLiteral("INSERT OR REPLACE INTO lines VALUES (4, 'credit', 1010.5)")};
    QTest::newRow("a trigger body changed")
        << QStringList{QStringLiteral("DROP TRIGGER line_totals_added"),
                       QStringLiteral("CREATE TRIGGER line_totals_added AFTER INSERT ON lines BEGIN "
                                      "UPDATE line_totals SET lines = lines + 1 WHERE kind IS NEW.kind; END"),
                       QStringLiteral("INSERT INTO lines (kind, amount) VALUES ('cash', 5)")};
    QTest::newRow("a trigger dropped")
        << QStringList{QStringLiteral("DROP TRIGGER line_totals_added"),
                       QStringLiteral("INSERT INTO lines (kind, amount) VALUES ('cash', 5)")};
    QTest::newRow("an older version noted")
        << QStringList{QStringLiteral("UPDATE kept_figures SET version = 0 WHERE name = 'line_totals'"),
                       QStringLiteral("UPDATE line_totals SET lines = 99")};
    // Sets the paise of every kind to 0 at each new line. Making the totals again is not enough,
    // since the next line would undo them, so the trigger has to go.
    QTest::newRow("a foreign trigger")
        << QStringList{QStringLiteral("CREATE TRIGGER their_own AFTER INSERT ON lines BEGIN "
                                      "UPDATE line_totals SET paise = 0; END"),
                       QStringLiteral("INSERT INTO lines (kind, amount) VALUES ('cash', 5)")};
    // The triggers sit on lines and survive this drop, and would fail the next insert for want of
    // their table.
    QTest::newRow("the kept table dropped") << QStringList{QStringLiteral("DROP TABLE line_totals")};
}

void KeptFiguresTest::damageFromElsewhereMadeGood()
{
    QFETCH(QStringList, elsewhere);
    QVERIFY(startUp(m_db->db()));
    // Another program between two runs.
    for (const QString &sql : std::as_const(elsewhere))
        QVERIFY2(m_db->execElsewhere(sql), qPrintable(sql));
    QVERIFY(startUp(m_db->db()));
    QVERIFY(KeptFigures::ready(QStringLiteral("line_totals")));
    const KeptFigure figure = totalsFigure();
    QCOMPARE(KeptFigures::compare(m_db->db(), figure), KeptFigures::Agreement::Agrees);
    QCOMPARE(m_db->column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name")),
             (QVariantList{QStringLiteral("line_totals_added"), QStringLiteral("line_totals_removed")}));
    // The triggers follow the next line again.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines (kind, amount) VALUES ('cash', 7.5)")));
    QCOMPARE(KeptFigures::compare(m_db->db(), figure), KeptFigures::Agreement::Agrees);
}

void KeptFiguresTest::otherConnectionsWritesComparedBeforeReading()
{
    QVERIFY(startUp(m_db->db()));
    // Already ready before the other write, so the second call below must not rest on this answer.
    QVERIFY(KeptFigures::ready(QStringLiteral("line_totals")));
    // SQLite fires no delete trigger for the row a REPLACE takes away.
    QVERIFY(m_db->execElsewhere(QStringLiteral("INSERT OR REPLACE INTO lines VALUES (2, 'cash', 500)")));
    LogCapture log;
    // ready() does more than ask: it finds the difference, logs it once, puts the figure right and
    // only then returns true.
    QVERIFY(KeptFigures::ready(QStringLiteral("line_totals")));
    QCOMPARE(KeptFigures::compare(m_db->db(), totalsFigure()), KeptFigures::Agreement::Agrees);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().contains(QStringLiteral("line_totals disagreed with its rows")),
             qPrintable(log.lines.first()));
}

void KeptFiguresTest::failedWriteLeavesTheFileAsItWas()
{
    const QByteArray before = fileBytes(m_db->path());
    // A disk with no room: the file may not grow by a page.
    const qint64 pages = m_db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    // The limit is the present size, so a new table, which needs a page of its own, cannot be
    // made.
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    QString error;
    QVERIFY(!startUp(m_db->db(), &error));
    QVERIFY2(error.contains(QStringLiteral("full"), Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(fileBytes(m_db->path()), before);
    QVERIFY(!KeptFigures::ready(QStringLiteral("line_totals")));
    // Lines are still written while there is room.
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
    // Would fail if a trigger had been left behind without the table it writes to.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines (kind, amount) VALUES ('cash', 1)")));
}

void KeptFiguresTest::formerAndUndeclaredPartsDropped()
{
    QVERIFY(startUp(m_db->db()));
    // An earlier build's kept table and index, one no longer declared, and
    // the program's own table that no build kept.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE old_month_totals (month, paise)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE INDEX idx_lines_amount ON lines(amount)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY)")));
    KeptFigures::declareFormerParts({QStringLiteral("old_month_totals"), QStringLiteral("idx_lines_amount")});
    KeptFigures::declare({totalsFigure()});
    QVERIFY(startUp(m_db->db()));
    const QVariantList names = m_db->column(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite%' "
                       "ORDER BY name"));
    // Both indexes are gone, idx_lines_kind as no longer declared and idx_lines_amount as a former
    // part, while customers, named in neither list, stays.
    QCOMPARE(names, (QVariantList{QStringLiteral("customers"), QStringLiteral("kept_figures"),
                                  QStringLiteral("line_totals"), QStringLiteral("lines")}));
    QCOMPARE(m_db->column(QStringLiteral("SELECT name FROM kept_figures")),
             QVariantList{QStringLiteral("line_totals")});
}

// As start-up runs beside figures made by their own steps: their triggers
// stay, while those of an earlier build's table go with it, named or not, so
// the lines are still written.
void KeptFiguresTest::formerTablesTriggersDroppedWhereOthersKept()
{
    QVERIFY(startUp(m_db->db()));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE old_month_totals (month, paise)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE own_step_counts (lines)")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER old_month_totals_added AFTER INSERT ON lines BEGIN "
                                      "INSERT INTO old_month_totals VALUES (1, 1); END")));
    // Its name is not among the former parts and its body spells the table in other letter case,
    // so it has to be found by the table it writes to, case aside.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER lines_removed_old AFTER DELETE ON lines BEGIN "
                                      "UPDATE Old_Month_Totals SET paise = paise - 1; END")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER own_step_counts_added AFTER INSERT ON lines BEGIN "
                                      "INSERT INTO own_step_counts VALUES (1); END")));
    KeptFigures::declareFormerParts({QStringLiteral("old_month_totals"), QStringLiteral("old_month_totals_added")});
    // With this off, an undeclared trigger stays unless it belongs to a former part, which is how
    // own_step_counts_added is spared.
    KeptFigures::setUndeclaredTriggersDropped(false);
    QString error;
    QVERIFY2(startUp(m_db->db(), &error), qPrintable(error));
    QCOMPARE(m_db->column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name")),
             (QVariantList{QStringLiteral("line_totals_added"), QStringLiteral("line_totals_removed"),
                           QStringLiteral("own_step_counts_added")}));
    // With their table gone, old_month_totals_added would fail this insert and lines_removed_old
    // the delete after it, if either were left.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines (kind, amount) VALUES ('cash', 1)")));
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM lines WHERE id = 1")));
    QCOMPARE(m_db->count(QStringLiteral("own_step_counts")), qint64(1));
}

void KeptFiguresTest::figureWithoutItsColumnsIsNotMade()
{
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE lines")));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE lines (id INTEGER PRIMARY KEY, kind TEXT)")));
    // A trigger left by an earlier run would fail every line written.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE line_totals (kind TEXT PRIMARY KEY, lines INTEGER, paise INTEGER)")));
    // SQLite takes this trigger although lines has no amount; NEW.amount is looked up only when a
    // line is written.
    QVERIFY(m_db->exec(totalsFigure().triggers.first()));
    QString error;
    QVERIFY2(startUp(m_db->db(), &error), qPrintable(error));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")).toInt(), 0);
    QVERIFY(!KeptFigures::ready(QStringLiteral("line_totals")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO lines (kind) VALUES ('cash')")));
    // The index needs amount as well, so it is not made; group_concat over no rows is NULL and
    // reads as an empty string.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%'")).toString(), QString());
}

void KeptFiguresTest::indexesOfATableMadeLater()
{
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE lines")));
    QVERIFY(startUp(m_db->db()));
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE lines (id INTEGER PRIMARY KEY, kind TEXT, amount REAL)")));
    KeptFigures::makeIndexesOn(m_db->db(), QStringLiteral("lines"));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'idx_lines_kind'")).toString(),
             kindIndexFigure().indexes.first());
    // The next start notes the index and makes the totals.
    const KeptPlan plan = KeptFigures::plan(m_db->db());
    // The index counts as whole though no start made it, as it stands just as declared; the totals
    // at position 0 are still to be made.
    QCOMPARE(plan.make, QList<int>{0});
    QCOMPARE(plan.whole, QList<int>{1});
}

// A table of another program under the name of a declared index is not
// the figure's to drop: the preparation fails whole and the table keeps
// its rows.
void KeptFiguresTest::anotherProgramsTableUnderAPartsNameKept()
{
    // Tables and indexes share one set of names in SQLite, so the index cannot be made while this
    // table stands.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TABLE idx_lines_kind (note TEXT)")));
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO idx_lines_kind VALUES ('theirs')")));
    QString error;
    QVERIFY(!startUp(m_db->db(), &error));
    QVERIFY2(error.contains(QStringLiteral("idx_lines_kind")), qPrintable(error));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT note FROM idx_lines_kind")).toString(), QStringLiteral("theirs"));
    // The totals come first and have no clash of their own, yet they are not ready either: one
    // part that cannot be made fails the whole plan.
    QVERIFY(!KeptFigures::ready(QStringLiteral("line_totals")));
}

QTEST_MAIN(KeptFiguresTest)
#include "tst_keptfigures.moc"
