// A mend never loses a row: a book damaged outside its rows is made again
// from them with every row proven there and the file before kept and
// named; damage that hides rows leaves the book refused, every byte as it
// was.
#include "app/startup.h"
#include "bookfile/bookmend.h"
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

// A page of the tree of `owner` of that kind, from the middle of its pages.
quint32 pageOf(const QString &path, const QString &owner, BookPages::Kind kind)
{
    const QList<quint32> found = pagesOf(path, owner, kind);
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

// A page's bytes and its count of cells, and where its cell pointers begin.
struct PageBytes
{
    QByteArray bytes;
    int cells = 0;
    int pointers = 0;

    int twoBytes(int at) const { return (quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)); }
    int cell(int i) const { return twoBytes(pointers + 2 * i); }
};

PageBytes readPage(const QString &path, quint32 page)
{
    PageBytes read;
    QFile f(path);
    if (page <= 1 || !f.open(QIODevice::ReadOnly) || !f.seek(qint64(page - 1) * 4096))
        return read;
    read.bytes = f.read(4096);
    if (read.bytes.size() != 4096)
        return PageBytes{};
    const bool interior = quint8(read.bytes.at(0)) == 0x05 || quint8(read.bytes.at(0)) == 0x02;
    read.pointers = interior ? 12 : 8;
    read.cells = read.twoBytes(3);
    return read;
}

// Every cell pointer of the page set past the page's end, as a disk that
// wrote stray bytes there leaves it: one finding of SQLite's check for each
// cell. The page's count of cells.
int pointCellsOutside(const QString &path, quint32 page)
{
    PageBytes read = readPage(path, page);
    for (int i = 0; i < read.cells; ++i) {
        read.bytes[read.pointers + 2 * i] = char(0xff);
        read.bytes[read.pointers + 2 * i + 1] = char(0xff);
    }
    return read.cells > 0 && changeBytes(path, qint64(page - 1) * 4096, read.bytes) ? read.cells : 0;
}

// The page the last cell of an interior page points to: what the interior
// page forgets when its count of cells is lowered by one.
quint32 childOfLastCell(const QString &path, quint32 page)
{
    const PageBytes read = readPage(path, page);
    if (read.cells == 0)
        return 0;
    const int cell = read.cell(read.cells - 1);
    if (cell + 4 > read.bytes.size())
        return 0;
    quint32 child = 0;
    for (int i = 0; i < 4; ++i)
        child = (child << 8) | quint8(read.bytes.at(cell + i));
    return child;
}

// The row ids a table page holds, all of them.
QList<qint64> rowIdsOf(const QString &path, quint32 page)
{
    BookPages pages;
    return pages.open(path) ? pages.rowIdsOn(page, 100000) : QList<qint64>();
}

// The list of free pages lost from the header (its first page and count
// zero): every free page is then one no tree reaches.
bool loseFreeList(const QString &path)
{
    return changeBytes(path, 32, QByteArray(8, 0));
}

// What a mend must keep: each table's count of rows, and the sum of its
// amounts where it has some; tables whose names match an `except` pattern
// (as LIKE) left out.
QStringList figuresOf(const QString &path, const QStringList &except = {})
{
    QStringList figures;
    onOwnConnection(path, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        QString sql = QStringLiteral("SELECT name, EXISTS (SELECT 1 FROM pragma_table_info(name) WHERE name = "
                                     "'total_amount') FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                     "'sqlite_%' AND sql NOT LIKE 'CREATE VIRTUAL%'");
        for (const QString &pattern : except)
            sql += QStringLiteral(" AND name NOT LIKE '%1'").arg(pattern);
        if (!q.exec(sql + QStringLiteral(" ORDER BY name")))
            return false;
        QList<QPair<QString, bool>> tables;
        while (q.next())
            tables.append({q.value(0).toString(), q.value(1).toBool()});
        for (const auto &[table, amounts] : std::as_const(tables)) {
            const QString name = quotedIdentifier(table);
            if (!q.exec(amounts ? QStringLiteral("SELECT COUNT(*) || '|' || TOTAL(total_amount) FROM %1").arg(name)
                                : QStringLiteral("SELECT COUNT(*) FROM %1").arg(name))
                || !q.next()) {
                figures.clear();
                return false;
            }
            figures << table + QLatin1Char('|') + q.value(0).toString();
        }
        return true;
    });
    return figures;
}

// A book's purchase lines: five thousand, enough for their table to have an
// interior page and its index by invoice thirty leaves.
const QString kManyPurchaseLines = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
    "INSERT INTO purchase_items_history (invoice_no, product_id, product_name, hsn, qty, rate, total_amount, "
    "taxable_amount, gst_amount, gst_rate, tax_type) "
    "SELECT 'PUR-2026-' || (1 + i / 3), 1 + i % 50, 'Basmati rice 25 kg bag ' || (i % 50), '1006', 1 + i % 9, "
    "100 + i % 40, (1 + i % 9) * (100 + i % 40) * 1.05, (1 + i % 9) * (100 + i % 40), "
    "(1 + i % 9) * (100 + i % 40) * 0.05, 5, 'Exclusive' FROM n");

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

// A step of the mend made to fail while it lives.
struct FailingStep
{
    explicit FailingStep(BookMend::Step step) { failMendStepForTest(step); }
    ~FailingStep() { failMendStepForTest(BookMend::Step::None); }
    FailingStep(const FailingStep &) = delete;
    FailingStep &operator=(const FailingStep &) = delete;
};

// Starts the program on the damaged book at path: refused with one box of
// damage saying each of `says` and none of `neverSays`, the file as it was
// and nothing left beside it.
void startRefused(const QString &path, ScriptedPrompts &prompts, const QStringList &says,
                  const QStringList &neverSays = {})
{
    const QByteArray damaged = fileBytes(path);
    prompts.clear();
    QCOMPARE(startAndClose(path), -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Damaged"));
    const QString text = prompts.last().text;
    QVERIFY2(text.contains(QStringLiteral("nothing was changed")), qPrintable(text));
    for (const QString &words : says)
        QVERIFY2(text.contains(words), qPrintable(text));
    for (const QString &words : neverSays)
        QVERIFY2(!text.contains(words), qPrintable(text));
    QVERIFY(fileBytes(path) == damaged);
    QCOMPARE(filesBeside(path), QStringList{"orviq_core.db"});
}

} // namespace

class BookMendTest : public QObject
{
    Q_OBJECT

private slots:
    void damageBeforeTheWindow_data();
    void damageBeforeTheWindow();
    void mendWeighsEveryFindingAndPart_data();
    void mendWeighsEveryFindingAndPart();
    void failedStepChangesNothing_data();
    void failedStepChangesNothing();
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

void BookMendTest::mendWeighsEveryFindingAndPart_data()
{
    QTest::addColumn<QStringList>("made");       // statements run on the book after its first start
    QTest::addColumn<QStringList>("pointersOut"); // indexes twelve of whose leaves point every cell outside
    QTest::addColumn<QString>("forgotten");      // a table whose interior page forgets its last cell
    QTest::addColumn<QStringList>("sibling");    // run before that, %1 and %2 the forgotten leaf's first and last id
    QTest::addColumn<QString>("garbled");        // an index a leaf of which has a header of garbage
    QTest::addColumn<bool>("freeListLost");      // the header's list of free pages emptied
    QTest::addColumn<int>("unreachedAfter");     // at least that many findings before the first page never used
    QTest::addColumn<QStringList>("says");       // what the box says; empty where mended
    QTest::addColumn<QStringList>("neverSays");
    QTest::addColumn<QStringList>("gone");       // names (LIKE) not in the book once mended

    const QString purchaseIndex = QStringLiteral("idx_purchase_items_history_invoice_no");
    const QStringList hiddenPurchases{QStringLiteral("entries of the table purchase_items_history are hidden")};
    QTest::newRow("over a thousand findings, a purchase line leaf unreached last")
        << QStringList{kManyPurchaseLines} << QStringList{purchaseIndex} << "purchase_items_history"
        << QStringList() << "" << false << 1000 << hiddenPurchases << QStringList() << QStringList();
    QTest::newRow("over a thousand findings on two tables' indexes, a purchase line leaf unreached last")
        << QStringList{kManyPurchaseLines}
        << QStringList{purchaseIndex, "idx_sales_ledgers_date", "idx_sales_ledgers_method_total"}
        << "purchase_items_history" << QStringList() << "" << false << 1000 << hiddenPurchases
        << QStringList{"cannot be read whole", "payment_records", "company_profile"} << QStringList();
    QTest::newRow("the former search words beside a damaged index")
        << QStringList{"CREATE VIRTUAL TABLE product_master_search_words USING fts5(words, tokenize = 'trigram')",
                       "CREATE TABLE product_master_search_words_replaced (id)",
                       "INSERT INTO product_master_search_words (rowid, words) VALUES (1, 'basmati rice'), "
                       "(2, 'toor dal'), (3, 'sunflower oil')",
                       "INSERT INTO product_master_search_words_replaced (id) VALUES (2), (3)"}
        << QStringList() << "" << QStringList() << "idx_sales_ledgers_date" << false << 0 << QStringList()
        << QStringList() << QStringList{"product_master_search_words%"};
    QTest::newRow("another program's virtual table beside a damaged index")
        << QStringList{"CREATE VIRTUAL TABLE shop_words USING fts5(w)",
                       "INSERT INTO shop_words (w) VALUES ('diwali stock'), ('holi colours')"}
        << QStringList() << "" << QStringList() << "idx_sales_ledgers_date" << false << 0
        << QStringList{"The table shop_words is a virtual table, which Orvi-Q cannot make again"} << QStringList()
        << QStringList();
    QTest::newRow("an unreached leaf either of two like tables lacks")
        << QStringList() << QStringList() << "shop_notes"
        << QStringList{"CREATE TABLE shop_notes_kept (id INTEGER PRIMARY KEY, note TEXT)",
                       "INSERT INTO shop_notes_kept SELECT id, note FROM shop_notes WHERE id NOT BETWEEN %1 AND %2"}
        << "" << false << 0 << QStringList{"Orvi-Q cannot tell whose"}
        << QStringList{" or ", "shop_notes"} << QStringList();
    QTest::newRow("a dropped table's leaf off a lost list of free pages")
        << QStringList{"PRAGMA secure_delete = OFF", "CREATE TABLE shop_drafts (id INTEGER PRIMARY KEY, note TEXT)",
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO shop_drafts (id, note) SELECT i, 'Draft of the day ' || i FROM n",
                       "DROP TABLE shop_drafts"}
        << QStringList() << "" << QStringList() << "" << true << 0 << QStringList{"Orvi-Q cannot tell whose"}
        << QStringList{" or "} << QStringList();
}

void BookMendTest::mendWeighsEveryFindingAndPart()
{
    QFETCH(QStringList, made);
    QFETCH(QStringList, pointersOut);
    QFETCH(QString, forgotten);
    QFETCH(QStringList, sibling);
    QFETCH(QString, garbled);
    QFETCH(bool, freeListLost);
    QFETCH(int, unreachedAfter);
    QFETCH(QStringList, says);
    QFETCH(QStringList, neverSays);
    QFETCH(QStringList, gone);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithManySales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    QVERIFY(runOn(path, made));

    // The pages to damage, found while every tree is whole.
    quint32 interior = 0;
    if (!forgotten.isEmpty()) {
        interior = pageOf(path, forgotten, BookPages::Kind::TableInterior);
        QVERIFY(interior > 1);
    }
    if (!sibling.isEmpty()) {
        QList<qint64> ids = rowIdsOf(path, childOfLastCell(path, interior));
        QVERIFY(!ids.isEmpty());
        std::sort(ids.begin(), ids.end());
        for (QString &sql : sibling)
            sql = sql.arg(ids.first()).arg(ids.last());
        QVERIFY(runOn(path, sibling));
    }
    QList<quint32> leaves;
    for (const QString &index : std::as_const(pointersOut)) {
        const QList<quint32> all = pagesOf(path, index, BookPages::Kind::IndexLeaf);
        QVERIFY2(all.size() >= 12, qPrintable(index));
        leaves += all.mid(0, 12);
    }
    const quint32 garbledPage = garbled.isEmpty() ? 0 : pageOf(path, garbled, BookPages::Kind::IndexLeaf);
    QVERIFY(garbled.isEmpty() || garbledPage > 1);
    const QStringList figures = figuresOf(path, gone);
    QVERIFY(!figures.isEmpty());

    for (const quint32 leaf : std::as_const(leaves))
        QVERIFY(pointCellsOutside(path, leaf) > 0);
    if (interior > 0)
        QVERIFY(lowerCellCount(path, interior, 1, true));
    if (garbledPage > 0)
        QVERIFY(changeBytes(path, qint64(garbledPage - 1) * 4096, QByteArray(8, char(0x5a))));
    if (freeListLost)
        QVERIFY(loseFreeList(path));
    // SQLite gives its findings as lines, under a heading.
    QStringList findings = rowsOf(path, "PRAGMA quick_check(100000)").join('\n').split('\n');
    QVERIFY(!findings.isEmpty());
    QCOMPARE(findings.takeFirst(), QStringLiteral("*** in database main ***"));
    QVERIFY(!findings.isEmpty());
    if (unreachedAfter > 0) {
        // A check that stops at that many findings never reaches the page
        // whose rows are hidden.
        QVERIFY2(findings.size() > unreachedAfter, qPrintable(QString::number(findings.size())));
        const qsizetype unreached = findings.indexOf(QRegularExpression("^Page \\d+ is never used$"));
        QVERIFY2(unreached >= unreachedAfter, qPrintable(QString::number(unreached)));
    }
    const QByteArray damaged = fileBytes(path);

    if (!says.isEmpty()) {
        startRefused(path, prompts, says, neverSays);
        return;
    }
    prompts.clear();
    QCOMPARE(startAndClose(path), 0);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Books Mended"));
    QCOMPARE(scalarOf(path, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QCOMPARE(figuresOf(path), figures);
    for (const QString &pattern : std::as_const(gone))
        QCOMPARE(rowsOf(path, QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%1'").arg(pattern)),
                 QStringList());
    const QStringList beside = filesBeside(path);
    QCOMPARE(beside.size(), 2);
    QVERIFY2(beside.last().startsWith("orviq_core.db.before_mend_"), qPrintable(beside.join(", ")));
    QVERIFY(fileBytes(dir.filePath(beside.last())) == damaged);
}

// A step of the mend that cannot be done leaves the book as it was, nothing
// beside it, and the box names the step.
void BookMendTest::failedStepChangesNothing_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("words");
    const auto row = [](BookMend::Step step, const char *words) {
        QTest::newRow(words) << int(step) << QString::fromLatin1(words);
    };
    row(BookMend::Step::CloseBooks, "closing the books");
    row(BookMend::Step::KeepBook, "keeping the books as they were");
    row(BookMend::Step::ReadLayout, "reading the books' layout");
    row(BookMend::Step::CheckBook, "checking the books' file");
    row(BookMend::Step::ReadPages, "reading the file's pages");
    row(BookMend::Step::CopyRows, "copying the entries");
    row(BookMend::Step::ProveIndex, "reading an index to prove that every entry is kept");
    row(BookMend::Step::CheckNewFile, "checking the new file");
    row(BookMend::Step::PutInPlace, "putting the new file in the books' place");
}

void BookMendTest::failedStepChangesNothing()
{
    QFETCH(int, step);
    QFETCH(QString, words);
    // The book with a damaged index, made once for every row.
    static QByteArray damagedBook;
    if (damagedBook.isEmpty()) {
        QTemporaryDir made;
        const QString path = bookWithADamagedIndex(made);
        QVERIFY(!path.isEmpty());
        damagedBook = fileBytes(path);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, damagedBook));
    const FailingStep failing{BookMend::Step(step)};
    ScriptedPrompts prompts;
    startRefused(path, prompts, {QStringLiteral("The step \"%1\"").arg(words), QStringLiteral("could not be done")});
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
