// A mend never loses a row: a book damaged outside its rows is made again
// from them with every row proven there and the file before kept and
// named; damage that hides rows leaves the book refused, every byte as it
// was.
#include "app/startup.h"
#include "bookfile/bookpages.h"
#include "core/diskspace.h"
#include "core/schema.h"
#include "support/smalldisk.h"
#include "support/startupsupport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList filesBeside(const QString &path)
{
    QStringList names = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// Enough sales, and rows of another program's table with no index, for
// each table to have pages between its first and its rows.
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

// A page of the tree of `owner` of that kind, from the middle of its pages.
quint32 pageOf(const QString &path, const QString &owner, BookPages::Kind kind)
{
    BookPages pages;
    if (!pages.open(path))
        return 0;
    pages.readTrees(rootsOf(path));
    QList<quint32> found;
    for (quint32 page = 1; page <= pages.pageCount(); ++page) {
        if (pages.ownerOf(page) == owner && pages.kindOf(page) == kind)
            found << page;
    }
    return found.isEmpty() ? 0 : found.at(found.size() / 2);
}

bool changeBytes(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek(at) && f.write(bytes) == bytes.size();
}

// The page's count of cells lowered: the cells stay, unreached. With
// agreeing, its count of free bytes made to agree, so the page itself looks
// whole to SQLite's check.
bool lowerCellCount(const QString &path, quint32 page, int by, bool agreeing)
{
    QFile f(path);
    const qint64 start = qint64(page - 1) * 4096;
    if (!f.open(QIODevice::ReadWrite) || !f.seek(start))
        return false;
    const QByteArray bytes = f.read(4096);
    const auto twoBytes = [&bytes](int at) { return (quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)); };
    const bool interior = quint8(bytes.at(0)) == 0x05 || quint8(bytes.at(0)) == 0x02;
    const int pointers = interior ? 12 : 8;
    const int cells = twoBytes(3);
    QByteArray count(2, 0);
    count[0] = char((cells - by) >> 8);
    count[1] = char((cells - by) & 0xff);
    if (!f.seek(start + 3) || f.write(count) != 2)
        return false;
    if (agreeing) {
        // The dropped cells' bytes become fragments of the page: each runs
        // to the next cell above it, or to the page's end.
        int freed = 0;
        for (int i = cells - by; i < cells; ++i) {
            const int cell = twoBytes(pointers + 2 * i);
            int next = 4096;
            for (int j = 0; j < cells; ++j) {
                const int other = twoBytes(pointers + 2 * j);
                if (other > cell && other < next)
                    next = other;
            }
            freed += next - cell;
        }
        const int fragments = quint8(bytes.at(7)) + freed;
        if (fragments > 255 || !f.seek(start + 7) || !f.putChar(char(fragments)))
            return false;
    }
    return true;
}

// The book of many sales as a day's work leaves it (started and closed
// once), with a leaf of its sales' index by date damaged.
QString bookWithADamagedIndex(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("orviq_core.db");
    ScriptedPrompts prompts;
    if (!writeFile(path, bookWithManySales()) || startAndClose(path) != 0)
        return QString();
    const quint32 page = pageOf(path, "idx_sales_ledgers_date", BookPages::Kind::IndexLeaf);
    if (page <= 1 || !changeBytes(path, qint64(page - 1) * 4096, QByteArray(8, char(0x5a))))
        return QString();
    return path;
}

} // namespace

class BookMendTest : public QObject
{
    Q_OBJECT

private slots:
    void damageBeforeTheWindow_data();
    void damageBeforeTheWindow();
    void noRoomToMendSaysFreeingRoomMends();
    void killedMendOnATightDiskMendedNextStart();
};

void BookMendTest::damageBeforeTheWindow_data()
{
    QTest::addColumn<QString>("owner");      // the tree damaged
    QTest::addColumn<int>("kind");           // BookPages::Kind of the page damaged
    QTest::addColumn<QString>("damage");     // "lower", "lower agreeing", "garble"
    QTest::addColumn<bool>("analyzed");      // the planner's figures in the book
    QTest::addColumn<QString>("refusedFor"); // the table named, empty where mended
    const int tableLeaf = int(BookPages::Kind::TableLeaf);
    const int tableInterior = int(BookPages::Kind::TableInterior);
    const int indexLeaf = int(BookPages::Kind::IndexLeaf);
    QTest::newRow("a table leaf's cells fewer, the table indexed")
        << "sales_ledgers" << tableLeaf << "lower" << false << "sales_ledgers";
    QTest::newRow("a table leaf's cells fewer, the table without index")
        << "shop_notes" << tableLeaf << "lower" << false << "shop_notes";
    QTest::newRow("a table interior page's cells fewer, the table indexed")
        << "sales_ledgers" << tableInterior << "lower" << false << "sales_ledgers";
    QTest::newRow("a table interior page's cells fewer, the table without index")
        << "shop_notes" << tableInterior << "lower" << false << "shop_notes";
    QTest::newRow("a table interior page's cells fewer, its free bytes agreeing")
        << "shop_notes" << tableInterior << "lower agreeing" << false << "shop_notes";
    QTest::newRow("a table leaf's cells fewer without a trace, an index damaged")
        << "sales_ledgers" << tableLeaf << "lower agreeing, index" << false << "sales_ledgers";
    QTest::newRow("an index leaf's header garbage")
        << "idx_sales_ledgers_date" << indexLeaf << "garble" << false << "";
    QTest::newRow("an index leaf's header garbage, the planner's figures kept")
        << "idx_sales_ledgers_date" << indexLeaf << "garble" << true << "";
}

void BookMendTest::damageBeforeTheWindow()
{
    QFETCH(QString, owner);
    QFETCH(int, kind);
    QFETCH(QString, damage);
    QFETCH(bool, analyzed);
    QFETCH(QString, refusedFor);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithManySales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0); // prepared once, as a day's work leaves it
    if (analyzed)
        rowsOf(path, "ANALYZE");
    const QString figuresSql = QStringLiteral("SELECT tbl, idx, stat FROM sqlite_stat1 ORDER BY tbl, idx");
    const QVariant sum = scalarOf(path, "SELECT SUM(total_amount) FROM sales_ledgers");
    const QStringList figures = analyzed ? rowsOf(path, figuresSql) : QStringList();
    QCOMPARE(figures.isEmpty(), !analyzed);

    const quint32 page = pageOf(path, owner, BookPages::Kind(kind));
    QVERIFY(page > 1);
    if (damage.startsWith("lower")) {
        QVERIFY(lowerCellCount(path, page, kind == int(BookPages::Kind::TableLeaf) ? 3 : 1,
                               damage.startsWith("lower agreeing")));
    } else {
        QVERIFY(changeBytes(path, qint64(page - 1) * 4096, QByteArray(8, char(0x5a))));
    }
    if (damage.endsWith("index")) {
        const quint32 index = pageOf(path, "idx_sales_ledgers_date", BookPages::Kind::IndexLeaf);
        QVERIFY(index > 1);
        QVERIFY(changeBytes(path, qint64(index - 1) * 4096, QByteArray(8, char(0x5a))));
    }
    QVERIFY(scalarOf(path, "PRAGMA quick_check").toString() != QStringLiteral("ok"));
    const QByteArray damaged = fileBytes(path);

    prompts.clear();
    if (!refusedFor.isEmpty()) {
        QCOMPARE(startAndClose(path), -1);
        QCOMPARE(prompts.seen.size(), 1);
        QCOMPARE(prompts.last().title, QStringLiteral("Database Damaged"));
        const QString text = prompts.last().text;
        QVERIFY2(text.contains(QStringLiteral("table ") + refusedFor), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("nothing was changed")), qPrintable(text));
        QVERIFY(fileBytes(path) == damaged);
        QCOMPARE(filesBeside(path), QStringList{"orviq_core.db"});
        return;
    }
    QCOMPARE(startAndClose(path), 0);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
    QVERIFY(prompts.sawTitle(QStringLiteral("Books Mended")));
    QCOMPARE(scalarOf(path, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 6000);
    QCOMPARE(scalarOf(path, "SELECT SUM(total_amount) FROM sales_ledgers"), sum);
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM shop_notes").toInt(), 6000);
    // The file as it was, beside the book and named in the box.
    const QStringList beside = filesBeside(path).filter(QRegularExpression("^orviq_core\\.db\\.before_mend_\\d{8}_\\d{6}\\.db$"));
    QCOMPARE(beside.size(), 1);
    const QString kept = dir.filePath(beside.first());
    QVERIFY(fileBytes(kept) == damaged);
    QCOMPARE(prompts.seen.size(), 1);
    QVERIFY2(prompts.last().text.contains(QDir::toNativeSeparators(kept)), qPrintable(prompts.last().text));
    QVERIFY2(prompts.last().text.contains(QStringLiteral("nothing saved was lost")), qPrintable(prompts.last().text));
    if (analyzed)
        QCOMPARE(rowsOf(path, figuresSql), figures);
}

// A mend the disk has no room for says first that freeing room lets the
// books be mended with nothing lost, and names the folder; nothing changes.
void BookMendTest::noRoomToMendSaysFreeingRoomMends()
{
    QTemporaryDir dir;
    const QString path = bookWithADamagedIndex(dir);
    QVERIFY(!path.isEmpty());
    ScriptedPrompts prompts;
    const QByteArray damaged = fileBytes(path);

    prompts.clear();
    setFreeBytesForTest(0, dir.path());
    const int code = startAndClose(path);
    setFreeBytesForTest(-1);
    QCOMPARE(code, -1);
    QCOMPARE(prompts.seen.size(), 1);
    const QString text = prompts.last().text;
    QVERIFY2(text.startsWith(QStringLiteral("Part of the books' file outside their entries is damaged. Orvi-Q can "
                                            "mend the books with nothing lost once there is room")),
             qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + QLatin1Char('\n')),
             qPrintable(text));
    QVERIFY(fileBytes(path) == damaged);
    QCOMPARE(filesBeside(path), QStringList{"orviq_core.db"});

    // Room again: mended, nothing lost.
    prompts.clear();
    QCOMPARE(startAndClose(path), 0);
    QVERIFY(prompts.sawTitle(QStringLiteral("Books Mended")));
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 6000);
}

// A mend killed while it wrote the new file leaves its temporary beside the
// book, on a disk with room for little more than the book: the next start
// removes it before it counts the room, and mends.
void BookMendTest::killedMendOnATightDiskMendedNextStart()
{
    if (!SmallDisk::available())
        QSKIP("Qt's SQLite driver carries an SQLite of its own");
    QTemporaryDir dir;
    const QString path = bookWithADamagedIndex(dir);
    QVERIFY(!path.isEmpty());
    ScriptedPrompts prompts;
    const qint64 size = QFileInfo(path).size();
    {
        // Room for the new file beside the book, less what the killed mend
        // left there.
        SmallDisk disk(dir.path(), size + 5 * 1024 * 1024);
        const QString left = dir.filePath(".orviq_core.db.orviq-00000000009zx.part");
        QVERIFY(writeFile(left, fileBytes(path)));
        QVERIFY(writeFile(left + "-journal", QByteArray(4096, 'j')));
        prompts.clear();
        QCOMPARE(startAndClose(path), 0);
    }
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
    QVERIFY(prompts.sawTitle(QStringLiteral("Books Mended")));
    QCOMPARE(scalarOf(path, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 6000);
    const QStringList beside = filesBeside(path);
    QCOMPARE(beside.size(), 2);
    QVERIFY2(beside.last().startsWith("orviq_core.db.before_mend_"), qPrintable(beside.join(", ")));
}

QTEST_MAIN(BookMendTest)
#include "tst_bookmend.moc"
