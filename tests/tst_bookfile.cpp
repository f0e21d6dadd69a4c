// The book's file at start and close: a refused preparation leaves every
// byte and names the folder it lacks room in, damage outside the rows is
// mended from them, a book that cannot be written is refused with the
// reason, the small window stays until the main window shows, and a close
// stops the file's check at once.
#include "app/bookupkeep.h"
#include "app/startup.h"
#include "core/diskspace.h"
#include "core/schema.h"
#include "support/startupsupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QStringList filesBeside(const QString &path)
{
    QStringList names = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// A book of the program's tables holding `sales` sales and no index, as a
// book from elsewhere comes to its first start.
QByteArray rawBook(int sales)
{
    QByteArray data;
    {
        TestDatabase db;
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, "
                               "payment_method) SELECT 'INV-2026-' || i, i % 97, i * 10.5, '2026-04-01', 'Cash' "
                               "FROM n")
                    .arg(sales));
        for (const QVariant &index : db.column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
            db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(index.toString()));
        db.close();
        data = fileBytes(db.path());
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return data;
}

} // namespace

class BookFileTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedPreparationChangesNothing_data();
    void refusedPreparationChangesNothing();
    void damagedIndexMendedBeforeTheWindow();
    void unwritableBookRefusedAtStart_data();
    void unwritableBookRefusedAtStart();
    void preparingWindowStaysUntilTheWindowShows();
    void closeStopsTheFileCheck_data();
    void closeStopsTheFileCheck();
    void windowClosedWhileShownEndsTheProgram();
    void everyPageLetsTheLogBeWrittenBack();
};

void BookFileTest::refusedPreparationChangesNothing_data()
{
    QTest::addColumn<QString>("lacking");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<QString>("freeText");
    QTest::newRow("no room beside the books") << "books" << qint64(64 * 1024) << "0 MB are free";
    QTest::newRow("nothing free beside the books") << "books" << qint64(0) << "0 MB are free";
    QTest::newRow("no room in the temporary folder") << "temporary" << qint64(64 * 1024) << "0 MB are free";
}

// A first start refused for want of room leaves every byte of the book as
// it was (its journal's mode too) and names the folder that lacks room and
// the room it has.
void BookFileTest::refusedPreparationChangesNothing()
{
    QFETCH(QString, lacking);
    QFETCH(qint64, free);
    QFETCH(QString, freeText);
    QTemporaryDir dir;
    QTemporaryDir sorting;
    const QString path = dir.filePath("orviq_core.db");
    // Sorted in memory, a small book's indexes need no room in the
    // temporary folder.
    QVERIFY(writeFile(path, rawBook(lacking == "books" ? 2000 : 120000)));
    const QByteArray before = fileBytes(path);
    const QByteArray tmpBefore = qgetenv("SQLITE_TMPDIR");
    qputenv("SQLITE_TMPDIR", QFile::encodeName(sorting.path()));
    QCOMPARE(sqliteTemporaryFolder(), QFileInfo(sorting.path()).absoluteFilePath());
    const QString folder = lacking == "books" ? dir.path() : sorting.path();
    setFreeBytesForTest(1024 * 1024 * 1024);
    setFreeBytesForTest(free, folder);
    ScriptedPrompts prompts;
    // Every page shown: none writes to the book.
    const int code = startAndClose(path, true);
    setFreeBytesForTest(-1);
    qputenv("SQLITE_TMPDIR", tmpBefore);
    QCOMPARE(code, 0);
    QCOMPARE(prompts.count(Prompts::Kind::Warning), 1);
    QCOMPARE(prompts.seen.first().title, QStringLiteral("Not Enough Disk Space"));
    const QString text = prompts.seen.first().text;
    QVERIFY2(text.contains(QStringLiteral("Nothing was changed.")), qPrintable(text));
    QVERIFY2(text.contains(freeText + QStringLiteral(" there")), qPrintable(text));
    // The folder that lacks room, not the book's file in it.
    const QString lackingFolder = lacking == "books" ? QFileInfo(path).absolutePath()
                                                     : QFileInfo(sorting.path()).absoluteFilePath();
    QVERIFY2(text.contains(QDir::toNativeSeparators(lackingFolder) + QStringLiteral("\n\n")), qPrintable(text));
    QVERIFY2(!text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(lacking == "books" ? QStringLiteral("beside the books")
                                            : QStringLiteral("in the temporary folder")),
             qPrintable(text));
    QVERIFY(fileBytes(path) == before);
    QCOMPARE(filesBeside(path), QStringList{"orviq_core.db"});
}

// An index whose page is scrambled is made again from the rows before the
// window: every row is there, and the window opens.
void BookFileTest::damagedIndexMendedBeforeTheWindow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0);
    const int page = rootPage(path, "idx_sales_ledgers_date");
    QVERIFY(page > 1);
    QVERIFY(scramblePage(path, page));
    QVERIFY(scalarOf(path, "PRAGMA quick_check").toString() != QStringLiteral("ok"));

    prompts.clear();
    QCOMPARE(startAndClose(path), 0);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
    QVERIFY(prompts.sawTitle(QStringLiteral("Books Mended")));
    QVERIFY2(prompts.last().text.contains(QStringLiteral("nothing saved was lost")), qPrintable(prompts.last().text));
    QCOMPARE(scalarOf(path, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 400);
    QCOMPARE(scalarOf(path, "SELECT SUM(total_amount) FROM sales_ledgers").toDouble(), 400 * 401 / 2 * 10.5);
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_sales_ledgers_date'").toInt(), 1);
    // Beside it, only the file as it was.
    const QStringList beside = filesBeside(path);
    QCOMPARE(beside.size(), 2);
    QCOMPARE(beside.first(), QStringLiteral("orviq_core.db"));
    QVERIFY2(prompts.last().text.contains(beside.last()), qPrintable(prompts.last().text));
}

void BookFileTest::unwritableBookRefusedAtStart_data()
{
    QTest::addColumn<QString>("unwritable");
    QTest::newRow("the file read-only") << "file";
    QTest::newRow("the folder read-only, the file writable") << "folder";
}

// A book that nothing could be saved to is refused at start with its path
// and what to change, never found out at the first save.
void BookFileTest::unwritableBookRefusedAtStart()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, unwritable);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    const QByteArray before = fileBytes(path);
    // Root writes anywhere: the program then runs as another user, to whom
    // the folder (and in the first case the file) belongs not.
    const bool root = ::geteuid() == 0;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray file = QFile::encodeName(path);
    QVERIFY(::chmod(folder.constData(), root || unwritable == "file" ? 0755 : 0555) == 0);
    if (unwritable == "file")
        QVERIFY(::chmod(file.constData(), root ? 0644 : 0444) == 0);
    else if (root)
        QVERIFY(::chown(file.constData(), 65534, 65534) == 0);
    if (root)
        QVERIFY(::seteuid(65534) == 0);
    ScriptedPrompts prompts;
    const int code = runApplication(*application(), path);
    if (root)
        QVERIFY(::seteuid(0) == 0);
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    ::chmod(folder.constData(), 0700);
    ::chmod(file.constData(), 0644);
    QCOMPARE(code, -1);
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Database Not Writable"));
    const QString text = prompts.last().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(unwritable == "file" ? QStringLiteral("The file cannot be written by this user")
                                                : QStringLiteral("The folder of the file cannot be written")),
             qPrintable(text));
    QVERIFY(fileBytes(path) == before);
#else
    QSKIP("file modes of a POSIX system");
#endif
}

namespace {

// The top-level windows' showing and hiding, in order.
class WindowLog : public QObject
{
public:
    WindowLog() { qApp->installEventFilter(this); }
    ~WindowLog() override { qApp->removeEventFilter(this); }

    QStringList events;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            const QString kind = widget->inherits("QMainWindow")      ? QStringLiteral("main")
                                 : widget->findChild<QProgressBar *>() ? QStringLiteral("preparing")
                                                                       : QString();
            if (!kind.isEmpty())
                events << kind + (event->type() == QEvent::Show ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
        }
        return false;
    }
};

} // namespace

// A first start that prepares the books shows a small window throughout:
// it goes only once the main window is on screen.
void BookFileTest::preparingWindowStaysUntilTheWindowShows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, rawBook(2000)));
    ScriptedPrompts prompts;
    WindowLog log;
    QCOMPARE(startAndClose(path), 0);
    QVERIFY2(log.events.size() >= 3, qPrintable(log.events.join(", ")));
    QCOMPARE(log.events.mid(0, 3), (QStringList{"preparing shown", "main shown", "preparing hidden"}));
}

void BookFileTest::closeStopsTheFileCheck_data()
{
    QTest::addColumn<int>("pauseMs"); // before the check's statement begins
    QTest::newRow("while the check reads") << 0;
    // SQLite forgets an interrupt that comes before a statement starts.
    QTest::newRow("before the check's statement begins") << 500;
}

// Closing the window while the whole file is checked stops the check
// wherever it is: the program ends without waiting for it.
void BookFileTest::closeStopsTheFileCheck()
{
    QFETCH(int, pauseMs);
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, rawBook(250000)));
    ScriptedPrompts prompts;
    QCOMPARE(startAndClose(path), 0); // prepared once
    LogCapture log;
    // Closed as soon as the check has begun.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, application(), [pauseMs] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<QMainWindow *>(top);
            if (window && window->isVisible()
                && window->statusBar()->currentMessage() == QStringLiteral("Checking the books' file...")) {
                QTimer::singleShot(pauseMs > 0 ? 100 : 50, window, &QWidget::close);
            }
        }
    });
    closer.start(0);
    BookUpkeep::setCheckPauseForTest(pauseMs);
    const int code = runProgram(path);
    BookUpkeep::setCheckPauseForTest(0);
    closer.stop();
    QCOMPARE(code, 0);
    QVERIFY2(!log.lines.filter(QStringLiteral("the file's check was stopped")).isEmpty(),
             qPrintable(log.lines.join('\n')));
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
}

// The main window closed while start-up waits for it to show, after the
// small window of a first start, ends the program as any close does.
void BookFileTest::windowClosedWhileShownEndsTheProgram()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, rawBook(2000)));
    ScriptedPrompts prompts;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, application(), [&closer] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("QMainWindow") && top->isVisible()) {
                closer.stop();
                top->close();
            }
        }
    });
    closer.start(0);
    // Where the close is lost the event loop runs on: this ends it, as a
    // failure.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, application(), [] { QCoreApplication::exit(7); });
    watchdog.start(20000);
    const int code = runProgram(path);
    watchdog.stop();
    closer.stop();
    QCOMPARE(code, 0);
    QCOMPARE(prompts.count(Prompts::Kind::Critical), 0);
    QVERIFY(scalarOf(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_sales_ledgers_date'").toInt() == 1);
}

// With every page shown, as a day's work shows them, no page holds a read
// open that keeps a save in the log: the file alone holds it.
void BookFileTest::everyPageLetsTheLogBeWrittenBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithSales()));
    ScriptedPrompts prompts;
    qint64 logAfterSave = -1;
    QTimer worker;
    QObject::connect(&worker, &QTimer::timeout, application(), [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->inherits("QMainWindow") || !top->isVisible())
                continue;
            worker.stop();
            if (auto *stack = top->findChild<QStackedWidget *>()) {
                for (int i = 0; i < stack->count(); ++i) {
                    stack->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                }
            }
            QSqlQuery q(appDatabase());
            q.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                   "VALUES ('INV-2026-9999', 1, 10, '2026-04-09', 'Cash')");
            QElapsedTimer waited;
            waited.start();
            while (QFileInfo(path + "-wal").size() > 0 && waited.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            logAfterSave = QFileInfo(path + "-wal").size();
            QCoreApplication::quit();
        }
    });
    worker.start(0);
    const int code = runProgram(path);
    QCOMPARE(code, 0);
    QCOMPARE(logAfterSave, qint64(0));
    QCOMPARE(scalarOf(path, "SELECT COUNT(*) FROM sales_ledgers").toInt(), 401);
}

QTEST_MAIN(BookFileTest)
#include "tst_bookfile.moc"
