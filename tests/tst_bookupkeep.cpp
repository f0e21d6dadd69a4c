#include "app/bookupkeep.h"
#include "app/startup.h"
#include "core/clock.h"
#include "core/keptfigures.h"
#include "sales/gstsaleposting.h"
#include "salesfixture.h"
#include "support/testsupport.h"

#include <QFile>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

using namespace SalesFixture;

namespace {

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

    void preparesTheBookWithProgress();
    void preparationThatCannotBeWrittenChangesNothing_data();
    void preparationThatCannotBeWrittenChangesNothing();
    void damageOnlyTheWholeCheckFinds();
    void anotherProgramsWriteComparedElsewhere();

private:
    // Runs the upkeep behind a window to its end; the status bar's messages.
    QStringList runUpkeep();
    bool postSale();

    TestDatabase *m_db = nullptr;
    QMainWindow *m_window = nullptr;
    int m_customer = 0;
    int m_product = 0;
};

void BookUpkeepTest::init()
{
    // As start-up leaves the book before the window: the shared tables only.
    m_db = new TestDatabase(false);
    createCoreTables(m_db->db());
    Clock::setNow(QDateTime(QDate(2026, 4, 9), QTime(10, 0)));
    m_customer = addCustomer(QStringLiteral("Asha Stores"));
    Product soap;
    soap.stock = 100.0;
    m_product = addProduct(soap);
    for (int i = 1; i <= 300; ++i)
        QVERIFY(addSale(QStringLiteral("INV-2026-%1").arg(i, 4, 10, QLatin1Char('0')), m_customer, 59.0 + i,
                        QStringLiteral("2026-04-01"))
                > 0);
    m_window = new QMainWindow;
    m_window->show();
}

void BookUpkeepTest::cleanup()
{
    BookUpkeep::setFreeBytesForTest(-1);
    delete m_window;
    m_window = nullptr;
    Clock::reset();
    delete m_db;
    m_db = nullptr;
}

QStringList BookUpkeepTest::runUpkeep()
{
    QStringList messages;
    connect(m_window->statusBar(), &QStatusBar::messageChanged, this, [&messages](const QString &text) {
        if (!text.isEmpty())
            messages << text;
    });
    BookUpkeep upkeep(m_window, m_db->path());
    upkeep.start();
    [&upkeep] { QTRY_VERIFY_WITH_TIMEOUT(upkeep.isFinished(), 60000); }();
    disconnect(m_window->statusBar(), nullptr, this, nullptr);
    return messages;
}

bool BookUpkeepTest::postSale()
{
    return postGstSale(soapSale(m_customer, m_product, QDate(2026, 4, 9))).ok();
}

void BookUpkeepTest::preparesTheBookWithProgress()
{
    ScriptedPrompts prompts;
    const QStringList messages = runUpkeep();
    QVERIFY2(prompts.seen.isEmpty(), qPrintable(prompts.last().title + QLatin1Char(' ') + prompts.last().text));
    QVERIFY2(messages.filter(QStringLiteral("Preparing the books")).size() >= 1, qPrintable(messages.join('|')));
    QVERIFY2(messages.contains(QStringLiteral("Checking the books' file...")), qPrintable(messages.join('|')));
    QVERIFY(m_window->statusBar()->isHidden());
    QVERIFY(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'kept_figures'")).toInt()
            == 1);
    // A later start finds nothing to do and writes nothing.
    const QByteArray before = fileBytes(m_db->path());
    runUpkeep();
    QCOMPARE(fileBytes(m_db->path()), before);
    QVERIFY(postSale());
}

void BookUpkeepTest::preparationThatCannotBeWrittenChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::newRow("too little room to begin") << "room" << "Not Enough Disk Space";
    QTest::newRow("a write fails on the way") << "write" << "Books Not Prepared";
}

void BookUpkeepTest::preparationThatCannotBeWrittenChangesNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    const QByteArray before = fileBytes(m_db->path());
    if (how == QLatin1String("room")) {
        BookUpkeep::setFreeBytesForTest(512 * 1024);
    } else {
        // The disk fills as the file grows by its first page.
        const qint64 pages = m_db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        QVERIFY(m_db->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    }
    ScriptedPrompts prompts;
    runUpkeep();
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().title, title);
    QVERIFY2(prompts.last().text.contains(QStringLiteral(" MB of free space beside the books")),
             qPrintable(prompts.last().text));
    QVERIFY(prompts.last().text.contains(QStringLiteral("Nothing was changed")));
    QCOMPARE(fileBytes(m_db->path()), before);

    // Entries are saved while there is space.
    QVERIFY(m_db->exec(QStringLiteral("PRAGMA max_page_count = 1073741823")));
    QVERIFY(postSale());
    QCOMPARE(m_db->count(QStringLiteral("sales_ledgers")), qint64(301));
}

void BookUpkeepTest::damageOnlyTheWholeCheckFinds()
{
    QVERIFY(m_db->exec(QStringLiteral("CREATE INDEX idx_damage_sales_total ON sales_ledgers(total_amount)")));
    const int root = m_db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                 "WHERE name = 'idx_damage_sales_total'")).toInt();
    const int pageSize = m_db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
    m_db->close();
    {
        // The last byte of an index page is the row id of its last entry.
        QFile f(m_db->path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(qint64(root) * pageSize - 1));
        char byte = 0;
        QVERIFY(f.getChar(&byte));
        QVERIFY(f.seek(qint64(root) * pageSize - 1));
        QVERIFY(f.putChar(char(byte ^ 0x40)));
    }
    QString error;
    QVERIFY(openDefaultDatabase(m_db->path(), &error));
    QCOMPARE(m_db->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));

    ScriptedPrompts prompts;
    runUpkeep();
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Damaged"));
    QVERIFY2(prompts.last().text.contains(QStringLiteral("missing from index idx_damage_sales_total")),
             qPrintable(prompts.last().text));
    QVERIFY(prompts.last().text.contains(QStringLiteral("Restore the latest backup")));
    QVERIFY(!m_window->isVisible());
}

// After the start-up's upkeep, another program's commit makes the kept
// figures doubtful: the page asking reads the rows at once, and the figure
// is compared on a connection of its own, the window free, and made good.
void BookUpkeepTest::anotherProgramsWriteComparedElsewhere()
{
    ScriptedPrompts prompts;
    BookUpkeep upkeep(m_window, m_db->path());
    upkeep.start();
    QTRY_VERIFY_WITH_TIMEOUT(upkeep.isFinished(), 60000);
    const QString figure = QStringLiteral("sales_month_totals");
    QVERIFY(KeptFigures::ready(figure));
    QVERIFY(m_db->execElsewhere(QStringLiteral("UPDATE sales_month_totals SET paise = paise + 200")));
    QVERIFY(!KeptFigures::ready(figure));
    QVERIFY(!KeptFigures::ready(figure));
    QTRY_VERIFY_WITH_TIMEOUT(KeptFigures::ready(figure), 60000);
    QCOMPARE(KeptFigures::compare(m_db->db(), *KeptFigures::find(figure)), KeptFigures::Agreement::Agrees);
    QVERIFY(m_window->statusBar()->isHidden());
    QVERIFY(prompts.seen.isEmpty());
}

QTEST_MAIN(BookUpkeepTest)
#include "tst_bookupkeep.moc"
