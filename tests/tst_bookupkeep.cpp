/*
 * Runs the start-up upkeep behind a real window on a real SQLite file, damages that file in chosen
 * ways, and checks what the user is told and what the file holds afterwards. init() builds a book
 * of 300 sales, the tests save more and damage a page or a row, and runUpkeep() then drives
 * BookUpkeep to its end and collects the status bar's messages. The damage helpers close the
 * shared connection, write to the file directly and open it again. Four outcomes are covered:
 * nothing to mend, an index mended in place, the whole book remade, and damage that needs a
 * backup.
 */
#include "app/bookupkeep.h"
#include "bookfile/savedvouchers.h"
#include "app/startup.h"
#include "books/coretables.h"
#include "books/money.h"
#include "core/clock.h"
#include "sales/gstsaleposting.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QtTest>

using namespace SalesFixture;

namespace {

// A file that can't be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// What start-up does once the window is shown.
class BookUpkeepTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checksTheFileAndNothingElse();
    void earlierFailuresToldOnce();
    void indexDisagreeingMadeAgainAndTold_data();
    void indexDisagreeingMadeAgainAndTold();
    void scrambledIndexMadeAgainFromTheRows();
    void damageNoMendMakesGoodNamesWhatWasSaved();

private:
    // Runs the upkeep behind a window to its end; the status bar's messages.
    QStringList runUpkeep(const VoucherMarks &saved = {}, const QStringList &earlier = {});
    bool postSale();
    // Scrambles the page of the file (1-based) under the program, which
    // reads the file again.
    void damagePage(int page, bool wholePage);
    void changeRow(const QByteArray &row, const QByteArray &from, const QByteArray &to);

    TestDatabase *m_db = nullptr;
    QMainWindow *m_window = nullptr;
    // The row ids of the customer and product made by init(); postSale() sells the one to the
    // other, so it can't run before them.
    int m_customer = 0;
    int m_product = 0;
};

void BookUpkeepTest::init()
{
    // As start-up leaves the book before the window.
    m_db = new TestDatabase(false);
    createCoreTables(m_db->db());
    addAllMissingCoreColumns(m_db->db());
    createCoreIndexes(m_db->db());
    // The fixed time ends up in the name of the copy kept before a mend: 2026-04-09 10:00:00
    // becomes 20260409_100000.
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(10, 0)));
    m_customer = addCustomer(QStringLiteral("Asha Stores"));
    Product soap;
    soap.stock = 100.0;
    m_product = addProduct(soap);
    // Totals are 59 plus the number, so each sale can be told by its amount: INV-2026-0042 totals
    // 101.00 and INV-2026-0150 totals 209.00, which the data rows below rely on.
    for (int i = 1; i <= 300; ++i)
        QVERIFY(addSale(QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0')), m_customer, 59.0 + i,
                        QStringLiteral("2026-04-01"))
                > 0);
    m_window = new QMainWindow;
    m_window->show();
}

void BookUpkeepTest::cleanup()
{
    delete m_window;
    // init() can stop at a failed sale before it makes a new window; the null left here keeps the
    // next cleanup from deleting the old one twice.
    m_window = nullptr;
    Clock::reset();
    delete m_db;
    m_db = nullptr;
}

QStringList BookUpkeepTest::runUpkeep(const VoucherMarks &saved, const QStringList &earlier)
{
    QStringList messages;
    // The lambda holds a reference to the local list, so the connection must not outlive this
    // call. Empty texts are the bar being cleared and are left out.
    connect(m_window->statusBar(), &QStatusBar::messageChanged, this, [&messages](const QString &text) {
        if (!text.isEmpty())
            messages << text;
    });
    BookUpkeep upkeep(m_window, m_db->path());
    upkeep.setSavedSince(saved);
    upkeep.setEarlierFailures(earlier);
    upkeep.start();
    // QTRY_VERIFY leaves its function with a bare return on failure, which a function returning a
    // list can't have, hence the lambda. It runs the event loop while it waits; on a timeout only
    // the lambda is left, so the disconnect below still happens.
    [&upkeep] { QTRY_VERIFY_WITH_TIMEOUT(upkeep.isFinished(), 60000); }();
    disconnect(m_window->statusBar(), nullptr, this, nullptr);
    return messages;
}

// Also called after a run, to show that the books still take new entries.
bool BookUpkeepTest::postSale()
{
    return postGstSale(soapSale(m_customer, m_product, QDate(2026, 4, 9))).ok();
}

// Changes the stored text `from` of the row holding `row`, on its table's
// own page and not on an index's, under the program.
void BookUpkeepTest::changeRow(const QByteArray &row, const QByteArray &from, const QByteArray &to)
{
    // Asked while the connection is open; the file offsets below depend on it.
    const int pageSize = m_db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
    m_db->close();
    {
        QFile f(m_db->path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        qsizetype at = -1;
        // The same text can stand in an index as well, so each match is judged by the kind byte at
        // the start of its page. Page 0 has that byte after the 100-byte file header. With pages
        // of 4096, a match at 10000 is on page 2, whose kind byte is at 8192.
        for (qsizetype found = bytes.indexOf(row); found >= 0; found = bytes.indexOf(row, found + 1)) {
            const qsizetype page = found / pageSize;
            const char kind = bytes.at(page * pageSize + (page == 0 ? 100 : 0));
            if (kind == 0x0d) { // a leaf of a table's rows
                // Searched from the row's match onward, so a date shared by all the sales is taken
                // from this row. When `from` is the row's own text, it is found at the same place.
                at = bytes.indexOf(from, found);
                break;
            }
        }
        QVERIFY(at >= 0 && at < bytes.size());
        QVERIFY(f.seek(at));
        // Written over the old bytes, so `to` must be as long as `from`; another length would run
        // into the next column or leave part of the old text.
        QCOMPARE(f.write(to), qint64(to.size()));
    }
    QString error;
    QVERIFY2(openDefaultDatabase(m_db->path(), &error), qPrintable(error));
}

// With wholePage the page is filled with one byte; otherwise a single bit of its last byte is
// flipped and the page keeps its structure.
void BookUpkeepTest::damagePage(int page, bool wholePage)
{
    const int pageSize = m_db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
    m_db->close();
    {
        // The inner block closes the file, and so flushes the write, before the database is opened
        // again.
        QFile f(m_db->path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (wholePage) {
            QVERIFY(f.seek(qint64(page - 1) * pageSize));
            // 0x5a is none of the kind bytes SQLite gives its tree pages (2, 5, 10 and 13), so the
            // page can't be read as part of a table or index.
            QVERIFY(f.write(QByteArray(pageSize, char(0x5a))) == pageSize);
        } else {
            // The last byte of an index page is the row id of its last entry.
            QVERIFY(f.seek(qint64(page) * pageSize - 1));
            char byte = 0;
            QVERIFY(f.getChar(&byte));
            // Reading the byte moved the position past it, so it has to be set back before
            // writing.
            QVERIFY(f.seek(qint64(page) * pageSize - 1));
            // The exclusive-or flips one bit, so the byte differs whatever it held: 0x01 becomes
            // 0x41.
            QVERIFY(f.putChar(char(byte ^ 0x40)));
        }
    }
    QString error;
    QVERIFY2(openDefaultDatabase(m_db->path(), &error), qPrintable(error));
}

void BookUpkeepTest::checksTheFileAndNothingElse()
{
    ScriptedPrompts prompts;
    const QByteArray before = fileBytes(m_db->path());
    const QStringList messages = runUpkeep();
    QVERIFY2(prompts.seen.isEmpty(), qPrintable(prompts.last().title + QLatin1Char(' ') + prompts.last().text));
    QCOMPARE(messages, QStringList{QStringLiteral("Checking the books' file...")});
    QVERIFY(m_window->statusBar()->isHidden());
    // Byte for byte, so even a write that left every row the same would show.
    QCOMPARE(fileBytes(m_db->path()), before);
    QVERIFY(postSale());
}

void BookUpkeepTest::earlierFailuresToldOnce()
{
    ScriptedPrompts prompts;
    runUpkeep({}, {QStringLiteral("The column paid_amount could not be added to purchase_ledgers: Cannot add a "
                                  "column to a view")});
    // The file itself is sound here, so the one prompt can come only from the failure handed in.
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.last().title, QStringLiteral("Start-up Incomplete"));
    QVERIFY(prompts.last().text.contains(QStringLiteral("paid_amount could not be added to purchase_ledgers")));
}

void BookUpkeepTest::indexDisagreeingMadeAgainAndTold_data()
{
    QTest::addColumn<QString>("row");  // the row whose bytes change; empty: an index entry's row number
    QTest::addColumn<QString>("from"); // its stored text, changed to
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("told"); // the entry named, as stored
    QTest::newRow("an index entry's row number changed") << "" << "" << "" << "Sale INV-2026-0001 of 2026-04-01";
    // Sale 157 exists already with a total of 216.00, so the amount 209.00 (59 + 150) shows that
    // the altered row is the one named.
    QTest::newRow("a sale's invoice number changed in its row")
        << "INV-2026-0150" << "INV-2026-0150" << "INV-2026-0157" << "Sale INV-2026-0157 of 2026-04-01 ₹ 209.00";
    QTest::newRow("a sale's date changed in its row")
        << "INV-2026-0042" << "2026-04-01" << "2026-04-07" << "Sale INV-2026-0042 of 2026-04-07 ₹ 101.00";
}

// An index that disagrees with its table's rows is made again from the
// rows, which are kept as stored; the user is told which entries, with the
// file as it was kept beside the books.
void BookUpkeepTest::indexDisagreeingMadeAgainAndTold()
{
    QFETCH(QString, row);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, told);
    QVERIFY(m_db->exec(QStringLiteral("CREATE INDEX idx_damage_sales_total ON sales_ledgers(total_amount)")));
    // The marks are taken before the sale is posted, so that sale counts as saved since the start.
    const VoucherMarks saved = noteVoucherMarks(m_db->db());
    // Saved after the start, before the damage is found.
    QVERIFY(postSale());
    if (row.isEmpty()) {
        const int root = m_db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                     "WHERE name = 'idx_damage_sales_total'")).toInt();
        damagePage(root, false);
    } else {
        changeRow(row.toLatin1(), from.toLatin1(), to.toLatin1());
    }
    // quick_check does not compare indexes with their tables, while integrity_check does. The pair
    // proves that the damage is a disagreement only, with the pages still well formed.
    QCOMPARE(m_db->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    QVERIFY(m_db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QStringLiteral("ok"));
    const QByteArray damaged = fileBytes(m_db->path());

    ScriptedPrompts prompts;
    const QStringList messages = runUpkeep(saved);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Books Mended"));
    const QString text = prompts.last().text;
    QVERIFY2(text.contains(told), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("kept as they are stored")), qPrintable(text));
    const QString kept = m_db->path() + QStringLiteral(".before_mend_20260409_100000.db");
    QVERIFY2(text.contains(QDir::toNativeSeparators(kept)), qPrintable(text));
    // The kept copy must be the file as damaged, taken before the mend changed anything.
    QVERIFY(fileBytes(kept) == damaged);
    QVERIFY(m_window->isVisible());
    QVERIFY2(messages.contains(QStringLiteral("Mending an index of the books...")), qPrintable(messages.join('|')));
    QCOMPARE(m_db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The 300 sales of init() and the one posted above.
    QCOMPARE(m_db->count(QStringLiteral("sales_ledgers")), qint64(301));
    QVERIFY(postSale());
}

// An index page scrambled whole defeats a mend in place: the books are
// made again from their rows, every row kept, the sale saved after the start
// among them, and the program closes to start again on them.
void BookUpkeepTest::scrambledIndexMadeAgainFromTheRows()
{
    QVERIFY(m_db->exec(QStringLiteral("CREATE INDEX idx_damage_sales_total ON sales_ledgers(total_amount)")));
    const VoucherMarks saved = noteVoucherMarks(m_db->db());
    QVERIFY(postSale());
    const int root = m_db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                 "WHERE name = 'idx_damage_sales_total'")).toInt();
    damagePage(root, true);
    // Proves the premise of the test: SQLite's own rebuild of the index fails on such a page.
    QVERIFY(m_db->exec(QStringLiteral("REINDEX idx_damage_sales_total")) == false);

    ScriptedPrompts prompts;
    LogCapture log;
    const QStringList messages = runUpkeep(saved);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
    QCOMPARE(prompts.last().title, QStringLiteral("Books Mended"));
    QVERIFY2(prompts.last().text.contains(QStringLiteral("start it again")), qPrintable(prompts.last().text));
    QVERIFY(messages.contains(QStringLiteral("Making the books again from their entries...")));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(log.lines.filter(QStringLiteral("made again from them")).size(), 1);
    // The file alone, opened anew.
    const QString path = m_db->path();
    m_db->close();
    QString error;
    QVERIFY2(openDefaultDatabase(path, &error), qPrintable(error));
    QCOMPARE(m_db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(m_db->count(QStringLiteral("sales_ledgers")), qint64(301));
    // The index was made by this test alone, so finding it shows that the remade book also carries
    // over indexes beyond the usual ones.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_damage_sales_total'"))
                 .toInt(),
             1);
    QVERIFY(postSale());
}

void BookUpkeepTest::damageNoMendMakesGoodNamesWhatWasSaved()
{
    const VoucherMarks saved = noteVoucherMarks(m_db->db());
    QVERIFY(postSale());
    // A second kind of voucher after the marks, so the message has to list receipts as well as
    // sales.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO payment_records (party_type, party_id, amount, date, "
                                      "receipt_no, customer_id) VALUES ('Customer', ?, 250.5, '2026-04-09', "
                                      "'REC-0007', ?)"),
                       {m_customer, m_customer}));
    // Posting picks the invoice number and the total, so both are read back for the expected text,
    // and before the damage, while the book can still be read.
    const QString sale = m_db->scalar(QStringLiteral("SELECT invoice_no FROM sales_ledgers ORDER BY id DESC "
                                                     "LIMIT 1")).toString();
    const double total = m_db->scalar(QStringLiteral("SELECT total_amount FROM sales_ledgers ORDER BY id DESC "
                                                     "LIMIT 1")).toDouble();
    // A page of the customers scrambled: no index is to blame.
    const int root = m_db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'customers'"))
                         .toInt();
    damagePage(root, true);

    ScriptedPrompts prompts;
    runUpkeep(saved);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Damaged"));
    const QString text = prompts.last().text;
    QVERIFY2(text.contains(QStringLiteral("Restore the latest backup")), qPrintable(text));
    // Compared as one run of text, so the order counts too: the sale first, then the receipt, with
    // 250.5 shown to two decimals.
    QVERIFY2(text.contains(QStringLiteral("Saved since Orvi-Q was started (enter them again after the restore):\n"
                                          "Sale %1 %2\nReceipt REC-0007 ₹ 250.50")
                               .arg(sale, formatCurrency(total))),
             qPrintable(text));
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(BookUpkeepTest)
#include "tst_bookupkeep.moc"
