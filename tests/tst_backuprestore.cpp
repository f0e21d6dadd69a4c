/*
 * Exercises backup, restore and delete-all on real SQLite files in temporary folders, first
 * through the functions themselves and then through the buttons of the BackupRestore page. Each
 * test gets a new book with one customer from init(), takes the bytes, rows or folder listing it
 * cares about, runs an operation and compares them afterwards. A refused or failed operation has
 * to leave the active file as it was and the connection usable, while a successful restore or
 * delete leaves the connection closed. Page tests queue the chosen path and the answers before the
 * click, because the click runs the dialogs to their end. The clock, the prompt handler and the
 * reported free space are shared by the whole process, so a test that changes them must not let
 * the change reach the next one.
 */
#include "app/backuprestore.h"
#include "core/clock.h"
#include "core/diskspace.h"
#include "bookfile/databasefiles.h"
#include "app/startup.h"
#include "books/coretables.h"
#include "bookfile/booklog.h"
#include "core/schema.h"
#include "support/smalldisk.h"
#include "support/startupsupport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>


namespace {

// A file that cannot be opened gives the same empty array as an empty file. Where that could make
// a comparison pass for nothing, check first that the reference bytes are not empty, as
// backupRefusesTheActiveFile does.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing cuts an existing file to nothing first, so the data replaces the old
// content. A short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Counts over a connection of its own, so the answer comes from the file at path and works while
// the program's connection is closed. The result is -1 when the file cannot be opened or has no
// customers table, which keeps those cases apart from an empty table.
int customersIn(const QString &path)
{
    const QString name = QStringLiteral("tst_reader");
    int n = -1;
    {
        // The inner braces end the life of the database handle and its queries before
        // removeDatabase() is called; Qt warns that the connection is still in use if one of them
        // is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM customers")) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

// Every table's rows of the file, as text, read on a connection of its own:
// a copy of the books holds the same.
QString rowsIn(const QString &path)
{
    const QString name = QStringLiteral("tst_rows");
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery tables(db);
            // The stored definitions go into the text as well as the rows, so a copy that lost an
            // index or changed a column differs even when its data is the same.
            tables.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'index') "
                                       "ORDER BY name"));
            QStringList names;
            while (tables.next()) {
                out << tables.value(1).toString();
                // Indexes contribute their definition alone; the tables are noted here to have
                // their rows read below.
                if (tables.value(1).toString().startsWith(QLatin1String("CREATE TABLE")))
                    names << tables.value(0).toString();
            }
            for (const QString &table : names) {
                QSqlQuery q(db);
                // Without a fixed order SQLite may return the rows of two equal files differently,
                // and the comparison would fail for no reason.
                q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
                while (q.next()) {
                    QStringList row;
                    for (int c = 0; c < q.record().count(); ++c)
                        row << q.value(c).toString();
                    // A row of a table t with the values 1 and Asha becomes "t:1|Asha". The table
                    // name in front keeps equal rows of two tables apart.
                    out << table + QLatin1Char(':') + row.join(QLatin1Char('|'));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out.join(QLatin1Char('\n'));
}

// The bytes of a healthy SQLite file made by these statements.
QByteArray sqliteFile(const QStringList &statements)
{
    // The folder is deleted when dir goes out of scope, which is after the return expression has
    // read the file into memory.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.db"));
    const QString name = QStringLiteral("tst_maker");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            for (const QString &sql : statements) {
                // A statement that fails is reported and passed over, and the file is returned
                // without its effect. Look for this warning when a made file is refused for an
                // unexpected reason.
                if (!q.exec(sql))
                    qWarning() << "tst_maker:" << sql;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return bytes(path);
}

// The two constants are one moment in two forms: 2 January 2025, 03:04:05 is 20250102_030405. The
// tests build the expected names of safety copies and backups from the stamp, so a change to one
// needs the same change to the other.
const QDateTime kFixedTime(QDate(2025, 1, 2), QTime(3, 4, 5));
const QString kStamp = QStringLiteral("20250102_030405");

// Keeps every request, so the default button of a confirmation can be seen.
class AnsweringNo : public Prompts::Handler
{
public:
    // The object is the prompt handler for as long as it lives. The destructor sets no handler at
    // all instead of putting an earlier one back, so do not nest it inside the scope of another
    // handler that is still needed.
    AnsweringNo(const QString &path) : m_path(path) { Prompts::setHandler(this); }
    ~AnsweringNo() override { Prompts::setHandler(nullptr); }
    int answer(const Prompts::Request &r) override
    {
        requests << r;
        return QMessageBox::No;
    }
    QString answerPath(const Prompts::Request &r) override
    {
        // Every file dialog gets the same path, whether it opens or saves; the request is kept in
        // the same list as the questions, so it counts in their positions.
        requests << r;
        return m_path;
    }
    QList<Prompts::Request> requests;

private:
    QString m_path;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each test and around each data row. A slot ending in _data fills the table for the test of the
// same name, which reads its row with QFETCH.
class BackupRestoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // File operations on real files.
    void backupIntoMissingFolderHoldsEveryRow();
    void backupOfALoggedBookHoldsEveryRow();
    void backupToAFullDiskSaysSo();
    void backupRefusesTheActiveFile_data();
    void backupRefusesTheActiveFile();
    void backupReplacesAnEarlierFileOnlyWhenComplete();
    void backupStoppedByAFullDiskLeavesNothing();
    void restoreRefusesInvalidFiles_data();
    void restoreRefusesInvalidFiles();
    void restoreReplacesDatabaseAndKeepsSafetyCopy();
    void restoreOfWalDatabaseKeepsEveryRow();
    void secondRestoreInSameSecondKeepsWorking();
    void failedRestoreCopyKeepsDatabase();
    void deleteAllKeepsSafetyCopy();
    void deleteAllStopsWithoutSafetyCopy();

    // The page.
    void statusCardShowsTheActiveFile();
    void backupThroughPage();
    void backupOfActiveFileThroughPage();
    void restoreThroughPage_data();
    void restoreThroughPage();
    void confirmationsDefaultToNo();
    void deleteAllThroughPage();
    void failedDeleteThroughPageKeepsWorking();
    void failingWriterChangesNothing_data();
    void failingWriterChangesNothing();
    void backupRefusesDamagedBooks();

private:
    QString dbPath() const { return m_db->path(); }
    QString inTemp(const QString &name) const { return m_work.filePath(name); }
    // An open handle does not prove that the file behind it can be read, so a query has to succeed
    // as well. It reads customers, a table that each test's book has.
    bool connectionWorks() const
    {
        return appDatabase().isOpen()
               && m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM customers")).isValid();
    }
    // A failing QVERIFY returns from this helper alone. The test is marked as failed, but the
    // caller goes on to its next line.
    void addCustomer(const QString &name)
    {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO customers (name) VALUES (?)"), {name}));
    }

    // The book is renewed for each test, while m_work is one folder for the whole run that
    // cleanup() empties. Files of the active book lie in m_db->dir(), and the files a user would
    // choose lie in m_work.
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_work;
};

// After this the book holds exactly one customer, and the counts in the tests build on it: one
// more addCustomer() makes 2, two more make 3.
void BackupRestoreTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    addCustomer(QStringLiteral("Asha"));
    Clock::reset();
}

// The fixed time is taken back even when a test stopped early at a failed check, since cleanup()
// still runs then.
void BackupRestoreTest::cleanup()
{
    Clock::reset();
    m_db.reset();
    QDir(m_work.path()).removeRecursively();
    // The removal takes the folder itself along with its content, and QTemporaryDir does not make
    // it again. The next test would have nowhere to write its files.
    QDir().mkpath(m_work.path());
}

void BackupRestoreTest::backupIntoMissingFolderHoldsEveryRow()
{
    // Neither new nor deeper exists yet, so the copy has to create both levels before it can
    // write.
    const QString target = inTemp(QStringLiteral("new/deeper/backup.db"));
    QVERIFY(copyDatabaseTo(target));
    QCOMPARE(customersIn(target), 1);
    // Two files can hold the same book and still differ in their bytes, so the definitions and
    // rows are compared.
    QCOMPARE(rowsIn(target), rowsIn(dbPath()));
    // Nothing else is left beside it, and the program keeps its connection.
    QCOMPARE(QDir(inTemp("new/deeper")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"backup.db"});
    QVERIFY(connectionWorks());
}

// Four ways to name one and the same file. Comparing the paths as text would recognise the first
// row and miss the others, which need the path cleaned or its links followed.
void BackupRestoreTest::backupRefusesTheActiveFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("same path") << "same";
    QTest::newRow("other spelling") << "spelling";
    QTest::newRow("symbolic link to the file") << "filelink";
    QTest::newRow("through a linked folder") << "folderlink";
}

void BackupRestoreTest::backupRefusesTheActiveFile()
{
    QFETCH(QString, how);
    QString target = dbPath();
    if (how == "spelling") {
        // For a folder /a and a file b.db this gives /a/./b.db, a different text for the same
        // file.
        target = m_db->dir() + "/./" + QFileInfo(dbPath()).fileName();
    } else if (how == "filelink") {
        target = inTemp("link.db");
        QVERIFY(QFile::link(dbPath(), target));
    } else if (how == "folderlink") {
        QVERIFY(QFile::link(m_db->dir(), inTemp("folder")));
        target = inTemp("folder/") + QFileInfo(dbPath()).fileName();
    }
    const QByteArray before = bytes(dbPath());
    // Guards the comparison below: if the file could not be read, both sides would be empty and
    // equal.
    QVERIFY(!before.isEmpty());

    QVERIFY(!copyDatabaseTo(target));
    QCOMPARE(bytes(dbPath()), before);
    // A copy that is renamed over its target replaces the directory entry. This and the last check
    // show that neither the book nor the link to it was exchanged for something else on the way to
    // the refusal.
    QVERIFY(!QFileInfo(dbPath()).isSymLink());
    QVERIFY(connectionWorks());
    if (how == "filelink")
        QVERIFY(QFileInfo(target).isSymLink());
}

void BackupRestoreTest::backupReplacesAnEarlierFileOnlyWhenComplete()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit");
#endif
    const QString target = inTemp(QStringLiteral("backups/orvi_backup.db"));
    QVERIFY(QDir().mkpath(inTemp("backups")));
    QVERIFY(writeBytes(target, "the backup of last week"));
    // Make the database bigger than the writes allowed below.
    QVERIFY(m_db->exec("CREATE TABLE filler (data BLOB)"));
    // The blob alone takes 200000 bytes, four times the 50000 bytes a file may grow to below, so
    // the copy fails part of the way through.
    QVERIFY(m_db->exec("INSERT INTO filler VALUES (zeroblob(200000))"));

    {
        // The limit lives in a scope of its own because the second copy further down must be able
        // to write the whole file.
        FileSizeLimit limit(50000);
        QVERIFY(limit.active());
        QVERIFY(!copyDatabaseTo(target));
    }
    QCOMPARE(bytes(target), QByteArray("the backup of last week"));
    // The folder lists the old backup and nothing more, so the unfinished copy has been removed
    // too. Hidden files are included, as a temporary may have a name with a leading dot.
    QCOMPARE(QDir(inTemp("backups")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"orvi_backup.db"});

    // The same target succeeds once there is room, which shows that an existing file is no
    // obstacle in itself.
    QVERIFY(copyDatabaseTo(target));
    QCOMPARE(rowsIn(target), rowsIn(dbPath()));
}

void BackupRestoreTest::backupOfALoggedBookHoldsEveryRow()
{
    // The book in write-ahead mode, its latest sales in the log only: a
    // reader of its own holds an earlier view, so no checkpoint can take
    // them into the file before the copy.
    QVERIFY(useWriteAheadLog(appDatabase()));
    const QString name = QStringLiteral("tst_long_read");
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        reader.setDatabaseName(dbPath());
        QVERIFY(reader.open());
        // SQLite starts this transaction without a view of the data; the view is fixed by the
        // first read. The SELECT below and its next() are therefore needed before the two
        // customers are added.
        QVERIFY(reader.transaction());
        QSqlQuery held(reader);
        QVERIFY(held.exec("SELECT COUNT(*) FROM customers") && held.next());
        addCustomer(QStringLiteral("Bala"));
        addCustomer(QStringLiteral("Chetan"));
        // Proves the setup: if the log were empty, the test would pass without having tried a book
        // whose latest rows are outside the main file.
        QVERIFY(QFileInfo(dbPath() + "-wal").size() > 0);

        const QString target = inTemp("backup.db");
        QString reason;
        QVERIFY2(copyDatabaseTo(target, &reason), qPrintable(reason));
        // Asha, Bala and Chetan. The last two are in the log, so a plain copy of the main file
        // would lack them.
        QCOMPARE(customersIn(target), 3);
        // A backup has to be complete as a single file, because a user who moves it elsewhere
        // would not take a log along.
        QVERIFY(!QFile::exists(target + "-wal"));
        // The query is finished before the rollback, and all handles leave the scope before the
        // connection is removed, in the same order of release as in the helpers above.
        held.finish();
        reader.rollback();
        reader.close();
    }
    QSqlDatabase::removeDatabase(name);
    QVERIFY(connectionWorks());
}

void BackupRestoreTest::backupToAFullDiskSaysSo()
{
    QVERIFY(m_db->exec("CREATE TABLE filler (data BLOB)"));
    QVERIFY(m_db->exec("INSERT INTO filler VALUES (zeroblob(200000))"));
    ScriptedPrompts prompts;
    BackupRestore page;
    const QString target = inTemp("chosen/backup.db");
    // The book takes more than 200000 bytes because of the blob, so 100000 free bytes cannot hold
    // a copy.
    prompts.paths << target;
    // Less room on the disk than the books take.
    setFreeBytesForTest(100000);
    page.findChild<QPushButton *>("btnBackup")->click();
    // Done right after the click and before the checks, since a failing check would leave the
    // function and let the pretended 100000 bytes reach later tests.
    setFreeBytesForTest(-1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Backup Failed"));
    QVERIFY2(prompts.last().text.startsWith("Backup could not be created: the disk of the selected folder is full."),
             qPrintable(prompts.last().text));
    QVERIFY(!QFile::exists(target));
    // A folder that does not exist lists as empty too, so this holds whether or not the folder was
    // created before the refusal.
    QCOMPARE(QDir(inTemp("chosen")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(connectionWorks());
}

// A backup stopped by a full disk leaves nothing in the folder it wrote
// to: neither its temporary, nor SQLite's journal beside it, nor its lock.
void BackupRestoreTest::backupStoppedByAFullDiskLeavesNothing()
{
    if (!SmallDisk::available())
        QSKIP("Qt's SQLite driver carries an SQLite of its own");
    QVERIFY(m_db->exec("CREATE TABLE filler (data BLOB)"));
    // The blob is about four times the 102400 bytes the small disk allows, so the copy must run
    // out of room after it has begun.
    QVERIFY(m_db->exec("INSERT INTO filler VALUES (zeroblob(400000))"));
    const QString folder = inTemp("pen-drive");
    QVERIFY(QDir().mkpath(folder));
    QString reason;
    {
        // The books' connection writes through the small disk from here on.
        appDatabase().close();
        // The disk is set up while the books' connection is closed, and the connection is opened
        // afterwards so that its writes pass through it. It is closed again before the disk goes
        // out of scope.
        SmallDisk disk(folder, 100 * 1024);
        // A disk that cannot tell its free bytes: the copy is begun, and
        // stopped midway.
        setFreeBytesForTest([] { return qint64(-1); }, folder);
        QVERIFY(appDatabase().open());
        QVERIFY(!copyDatabaseTo(folder + QStringLiteral("/backup.db"), &reason));
        // Without a refused write the copy would have failed for another reason, for example
        // before it wrote anything, and the empty folder would prove nothing.
        QVERIFY(disk.refusals() > 0);
        appDatabase().close();
    }
    QVERIFY(appDatabase().open());
    QVERIFY2(reason.contains(QLatin1String("database or disk is full")), qPrintable(reason));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    QVERIFY(connectionWorks());
}

// The kind is either one word for a file built in its own way, or a table and a column separated
// by a space. The reason is the beginning of the expected message, because what follows can depend
// on the file.
void BackupRestoreTest::restoreRefusesInvalidFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // what the refusal says
    QTest::newRow("text file") << "text" << "The file is not an SQLite database: it does not begin as one.";
    QTest::newRow("empty file") << "empty" << "The file is empty.";
    QTest::newRow("header and junk") << "header" << "The file's header is damaged";
    // 12288 is the 3 * 4096 bytes that the test leaves of the good file.
    QTest::newRow("truncated database") << "truncated" << "The file is cut short: it holds 12288 of the";
    QTest::newRow("damaged database") << "damaged" << "The database failed its integrity check:";
    QTest::newRow("another program's database") << "foreign" << "The file does not hold the Orvi-Q tables: it lacks";
    QTest::newRow("books without one core table")
        << "partial" << "The file does not hold the Orvi-Q tables: it lacks invoice_items_history.";
    // Indexes read the sales total, so SQLite cannot take the schema; no
    // index reads the supplier's email.
    QTest::newRow("books whose sales total lost a letter")
        << "sales_ledgers total_amount" << "The table sales_ledgers lacks the column total_amount,";
    QTest::newRow("books whose supplier email lost a letter")
        << "suppliers email" << "The table suppliers lacks the column email,";
}

void BackupRestoreTest::restoreRefusesInvalidFiles()
{
    QFETCH(QString, kind);
    const QString source = inTemp("chosen.db");
    const QString good = inTemp("good.db");
    // The recursive query counts from 1 to 300 and adds that many customers. The file needs this
    // size so that a cut after three pages loses data and a page near the end can be damaged.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO customers (name) SELECT 'Customer ' || i || ' with a longer name' FROM n"));
    QVERIFY(copyDatabaseTo(good));
    // Each bad file made from this one is refused for the change made to it, since the unchanged
    // file is accepted.
    QVERIFY(isValidDatabaseBackup(good));
    const QByteArray goodBytes = bytes(good);
    QVERIFY(goodBytes.size() > 8 * 4096);

    // Stays empty for the kind "empty", which no branch below handles.
    QByteArray data;
    if (kind == "text")
        data = "Customer list, not a database\n";
    else if (kind == "header")
        data = QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'x');
    else if (kind == "truncated")
        data = goodBytes.left(3 * 4096);
    else if (kind == "foreign")
        data = sqliteFile({"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)",
                           "INSERT INTO notes (body) VALUES ('shopping list')"});
    else if (kind == "partial") {
        // Every core table but the sale lines, as a healthy SQLite file.
        QStringList statements;
        for (const QString &table : coreTableNames()) {
            if (table != QLatin1String("invoice_items_history"))
                statements << QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY)").arg(table);
        }
        // The file is sound as SQLite and lacks one table, so the refusal has to come from the
        // check of the tables and not from the integrity check.
        data = sqliteFile(statements);
    } else if (kind == "damaged") {
        data = goodBytes;
        // Overwrites the last page but one and leaves the header alone, so the file still opens as
        // a database. In a file of 10 pages, 40960 bytes, these are the bytes 32768 to 36863.
        for (int i = 0; i < 4096; ++i)
            data[data.size() - 2 * 4096 + i] = char(0x5a);
    } else if (kind.contains(' ')) {
        // A letter of a column changed in the table's stored definition.
        const QString table = kind.section(' ', 0, 0);
        const QString column = kind.section(' ', 1, 1);
        const QString changed = inTemp("changed.db");
        QVERIFY(writeBytes(changed, goodBytes));
        // The last letter is exchanged and the length kept: total_amount becomes total_amounx, and
        // email becomes emaix.
        QVERIFY(damageDefinition(changed, table, column, column.chopped(1) + 'x'));
        data = bytes(changed);
    }
    QVERIFY(writeBytes(source, data));
    const QByteArray before = bytes(dbPath());
    // The check may open a connection of its own to look into the file. The names are compared
    // afterwards to show that none is left registered.
    const QStringList connections = QSqlDatabase::connectionNames();

    QFETCH(QString, reason);
    QString found;
    QVERIFY(!checkDatabaseFile(source, true, &found));
    QVERIFY2(found.startsWith(reason), qPrintable(found));
    QString refused;
    QVERIFY(!restoreDatabaseFrom(source, &refused));
    // The restore has to give the same reason as the check, so that the user reads one explanation
    // whichever of the two refused.
    QCOMPARE(refused, found);
    QCOMPARE(bytes(dbPath()), before);
    QVERIFY(connectionWorks());
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    // The refusal comes before a safety copy is made, so a wrong choice of file leaves nothing
    // behind beside the book.
    QCOMPARE(QDir(m_db->dir()).entryList({"*.before_restore_*"}, QDir::Files), QStringList());
    QCOMPARE(bytes(source), data); // the check only reads
}

void BackupRestoreTest::restoreReplacesDatabaseAndKeepsSafetyCopy()
{
    const QString backup = inTemp("backup.db");
    QVERIFY(copyDatabaseTo(backup));
    // Added after the backup, so the active file and the backup differ: two customers against one.
    // Otherwise a restore that did nothing could pass.
    addCustomer(QStringLiteral("Bala"));
    const QByteArray current = bytes(dbPath());
    // With the clock fixed, the name of the safety copy can be written down below.
    Clock::setNow(kFixedTime);

    QVERIFY(restoreDatabaseFrom(backup));
    const QString safety = dbPath() + ".before_restore_" + kStamp + ".db";
    QCOMPARE(bytes(safety), current);
    QCOMPARE(bytes(dbPath()), bytes(backup));
    QVERIFY(!QFile::exists(dbPath() + "-wal"));
    QVERIFY(!QFile::exists(dbPath() + "-shm"));
    // The user restarts; until then every connection stays closed.
    QVERIFY(!appDatabase().isOpen());
    // Both counts use connections of their own, which work although the program's connection is
    // closed.
    QCOMPARE(customersIn(dbPath()), 1);
    QCOMPARE(customersIn(safety), 2);
}

void BackupRestoreTest::restoreOfWalDatabaseKeepsEveryRow()
{
    const QString backup = inTemp("backup.db");
    QVERIFY(copyDatabaseTo(backup));
    QCOMPARE(m_db->scalar("PRAGMA journal_mode=WAL").toString(), QStringLiteral("wal"));
    addCustomer(QStringLiteral("Bala"));
    addCustomer(QStringLiteral("Chetan"));
    QVERIFY(QFile::exists(dbPath() + "-wal"));
    Clock::setNow(kFixedTime);

    QVERIFY(restoreDatabaseFrom(backup));
    QVERIFY(!QFile::exists(dbPath() + "-wal"));
    QVERIFY(!QFile::exists(dbPath() + "-shm"));
    // The safety copy must hold the rows that were in the log. It is counted and not compared by
    // bytes, because taking in the log changes the main file.
    QCOMPARE(customersIn(dbPath() + ".before_restore_" + kStamp + ".db"), 3);
    QCOMPARE(customersIn(dbPath()), 1);
}

// The customers tell the files apart: the first backup has 1, the second has 2 and the book has 3
// when the restores begin.
void BackupRestoreTest::secondRestoreInSameSecondKeepsWorking()
{
    const QString first = inTemp("first.db");
    const QString second = inTemp("second.db");
    QVERIFY(copyDatabaseTo(first));
    addCustomer(QStringLiteral("Bala"));
    QVERIFY(copyDatabaseTo(second));
    addCustomer(QStringLiteral("Chetan"));
    const QByteArray original = bytes(dbPath());
    Clock::setNow(kFixedTime);

    QVERIFY(restoreDatabaseFrom(first));
    QVERIFY(!appDatabase().isOpen());
    // The clock still stands at the same second, so the safety copy would need the name the first
    // restore has used. The restore stops there, and the earlier copy with all 3 customers is
    // kept.
    QVERIFY(!restoreDatabaseFrom(second));

    // The file is the first restore's, its safety copy untouched, and the
    // program can read the data again without a restart.
    QCOMPARE(bytes(dbPath()), bytes(first));
    QCOMPARE(bytes(dbPath() + ".before_restore_" + kStamp + ".db"), original);
    // The first restore left the connection closed; the failed second one opens it again on the
    // file that is in place.
    QVERIFY(appDatabase().isOpen());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customers").toInt(), 1);
}

void BackupRestoreTest::failedRestoreCopyKeepsDatabase()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit");
#endif
    // A backup far bigger than the current file.
    QVERIFY(m_db->exec("CREATE TABLE filler (data BLOB)"));
    QVERIFY(m_db->exec("INSERT INTO filler VALUES (zeroblob(400000))"));
    const QString backup = inTemp("big.db");
    QVERIFY(copyDatabaseTo(backup));
    QVERIFY(m_db->exec("DROP TABLE filler"));
    // Dropping the table leaves its pages in the file as free ones. VACUUM gives them back and
    // makes the book smaller than its backup.
    QVERIFY(m_db->exec("VACUUM"));
    addCustomer(QStringLiteral("Bala"));
    const QByteArray current = bytes(dbPath());
    // The limit below has to lie between the two sizes, or the test would not stop at the step it
    // is about.
    QVERIFY(current.size() + 8192 < bytes(backup).size());
    Clock::setNow(kFixedTime);

    {
        // The safety copy has the size of the current file and fits with 8192 bytes to spare; the
        // backup carries the 400000-byte blob and does not fit. So the failure falls after the
        // safety copy is complete.
        FileSizeLimit limit(current.size() + 8192);
        QVERIFY(limit.active());
        QVERIFY(!restoreDatabaseFrom(backup));
    }
    QCOMPARE(bytes(dbPath()), current);
    QCOMPARE(bytes(dbPath() + ".before_restore_" + kStamp + ".db"), current);
    QVERIFY(appDatabase().isOpen());
    // Asha and Bala: the book from before the restore, read through the reopened connection.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customers").toInt(), 2);
}

void BackupRestoreTest::deleteAllKeepsSafetyCopy()
{
    const QByteArray current = bytes(dbPath());
    Clock::setNow(kFixedTime);
    QVERIFY(deleteActiveDatabase());
    // The size is 0 for a file that has been emptied and also for one that does not exist.
    QCOMPARE(QFileInfo(dbPath()).size(), 0); // a new book to the next start
    QVERIFY(!QFile::exists(dbPath() + "-wal"));
    QVERIFY(!QFile::exists(dbPath() + "-shm"));
    QCOMPARE(bytes(dbPath() + ".before_delete_all_" + kStamp + ".db"), current);
    QVERIFY(!appDatabase().isOpen());
    // A second delete finds no file and changes nothing.
    QVERIFY(!deleteActiveDatabase());
    QVERIFY(!appDatabase().isOpen());
}

void BackupRestoreTest::deleteAllStopsWithoutSafetyCopy()
{
    const QByteArray current = bytes(dbPath());
    Clock::setNow(kFixedTime);
    const QString safety = dbPath() + ".before_delete_all_" + kStamp + ".db";
    // Takes the very name the delete will want for its safety copy at the fixed time. With that
    // name in use the book must not be deleted.
    QVERIFY(writeBytes(safety, "an earlier safety copy"));

    QVERIFY(!deleteActiveDatabase());
    QCOMPARE(bytes(dbPath()), current);
    // The file under that name may be the last copy of an earlier book, so it must not be
    // overwritten.
    QCOMPARE(bytes(safety), QByteArray("an earlier safety copy"));
    QVERIFY(connectionWorks());
}

void BackupRestoreTest::statusCardShowsTheActiveFile()
{
    // In place before the page is made, so that the last check can tell that showing the page asks
    // the user nothing.
    ScriptedPrompts prompts;
    BackupRestore page;
    QCOMPARE(page.objectName(), QStringLiteral("BackupRestore"));
    const QFileInfo info(dbPath());
    QCOMPARE(page.findChild<QLabel *>("dbPathLabel")->text(),
             "Active database: " + QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath())));
    QCOMPARE(page.findChild<QLabel *>("statusIcon")->text(), QStringLiteral("\u2713"));
    QCOMPARE(page.findChild<QLabel *>("statusTitle")->text(), QStringLiteral("Database Ready"));
    // The size is divided by 1024 and given one decimal: 20480 bytes are shown as 20.0 KB. Both
    // values go in with one arg() call, so text from the first cannot be taken for a place marker
    // of the second.
    QCOMPARE(page.findChild<QLabel *>("statusText")->text(),
             QStringLiteral("Connected database file found \u2022 %1 KB \u2022 Modified %2")
                 .arg(QString::number(info.size() / 1024.0, 'f', 1),
                      info.lastModified().toString("dd MMM yyyy, hh:mm:ss")));
    QVERIFY(prompts.seen.isEmpty());
}

void BackupRestoreTest::backupThroughPage()
{
    ScriptedPrompts prompts;
    BackupRestore page;
    Clock::setNow(kFixedTime);

    // Cancelled: nothing but the dialog.
    page.findChild<QPushButton *>("btnBackup")->click();
    // No path has been queued yet, which the page sees as a cancelled dialog.
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::SaveFile);
    QCOMPARE(prompts.last().title, QStringLiteral("Save Orvi-Q Database Backup"));
    // The suggested name takes its time from the clock at the click, so setting the clock after
    // the page was made is early enough.
    QCOMPARE(prompts.last().directory, QDir::homePath() + "/orvi_backup_" + kStamp + ".db");

    const QString target = inTemp("chosen/backup.db");
    prompts.paths << target;
    // Forgets the requests seen so far and keeps the queued path, so the counts below belong to
    // the second click.
    prompts.clear();
    page.findChild<QPushButton *>("btnBackup")->click();
    QCOMPARE(prompts.count(Prompts::Kind::SaveFile), 1);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Information);
    QCOMPARE(prompts.last().title, QStringLiteral("Backup Successful"));
    QCOMPARE(prompts.last().text, "Database backup created successfully.\n\nSaved to:\n"
                                      + QDir::toNativeSeparators(target));
    QCOMPARE(rowsIn(target), rowsIn(dbPath()));
}

void BackupRestoreTest::backupOfActiveFileThroughPage()
{
    ScriptedPrompts prompts;
    BackupRestore page;
    const QByteArray before = bytes(dbPath());
    // The user picks a link in another folder that leads to the active file. The page must refuse
    // it as it would the file itself.
    QVERIFY(QFile::link(dbPath(), inTemp("shortcut.db")));
    prompts.paths << inTemp("shortcut.db");
    page.findChild<QPushButton *>("btnBackup")->click();
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Backup Failed"));
    QCOMPARE(prompts.last().text, QStringLiteral("Backup could not be created.\n\nPlease check the "
                                                 "selected folder permissions."));
    QCOMPARE(bytes(dbPath()), before);
}

// The titles are the complete sequence of dialogs for a row, in order. A dialog too many, too few
// or in the wrong place fails the test.
void BackupRestoreTest::restoreThroughPage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<Prompts::Button>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("replaced");

    using B = QList<Prompts::Button>;
    // Given also to rows that should be refused before any question. If the refusal came too late,
    // the waiting answers would let the restore go on, and the titles and the file would show it.
    const B yesYes{QMessageBox::Yes, QMessageBox::Yes};
    QTest::newRow("cancelled") << "" << B{} << QStringList{"Select Orvi-Q Backup"} << false;
    QTest::newRow("missing file") << "missing" << B{}
                                  << QStringList{"Select Orvi-Q Backup", "Restore Failed"} << false;
    QTest::newRow("active database") << "active" << yesYes
                                     << QStringList{"Select Orvi-Q Backup", "Invalid Backup"} << false;
    QTest::newRow("not a database") << "text" << yesYes
                                    << QStringList{"Select Orvi-Q Backup", "Invalid Backup"} << false;
    QTest::newRow("another program's database")
        << "foreign" << yesYes << QStringList{"Select Orvi-Q Backup", "Invalid Backup"} << false;
    QTest::newRow("no at first") << "backup" << B{QMessageBox::No}
                                 << QStringList{"Select Orvi-Q Backup", "Confirm Restore"} << false;
    QTest::newRow("no at second")
        << "backup" << B{QMessageBox::Yes, QMessageBox::No}
        << QStringList{"Select Orvi-Q Backup", "Confirm Restore", "Final Restore Confirmation"} << false;
    QTest::newRow("restored") << "backup" << yesYes
                              << QStringList{"Select Orvi-Q Backup", "Confirm Restore",
                                             "Final Restore Confirmation", "Restore Successful"}
                              << true;
}

void BackupRestoreTest::restoreThroughPage()
{
    QFETCH(QString, source);
    QFETCH(QList<Prompts::Button>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, replaced);

    const QString backup = inTemp("backup.db");
    QVERIFY(copyDatabaseTo(backup));
    // Makes the book differ from its backup, so the comparisons at the end can tell a replaced
    // file from one left alone.
    addCustomer(QStringLiteral("Bala"));
    QVERIFY(writeBytes(inTemp("notes.db"), "not a database"));
    const QByteArray before = bytes(dbPath());

    ScriptedPrompts prompts;
    BackupRestore page;
    if (source == "missing")
        prompts.paths << inTemp("gone.db");
    else if (source == "active")
        prompts.paths << dbPath();
    else if (source == "text")
        prompts.paths << inTemp("notes.db");
    else if (source == "backup")
        prompts.paths << backup;
    else if (source == "foreign") {
        QVERIFY(writeBytes(inTemp("other.db"),
                           sqliteFile({"CREATE TABLE photos (id INTEGER PRIMARY KEY, file TEXT)"})));
        prompts.paths << inTemp("other.db");
    }
    prompts.buttons = answers;

    page.findChild<QPushButton *>("btnRestore")->click();
    QStringList seen;
    for (const auto &s : prompts.seen)
        seen << s.title;
    QCOMPARE(seen, titles);
    if (source == "missing")
        QCOMPARE(prompts.last().text, QStringLiteral("Selected backup file does not exist."));
    if (source == "active")
        QCOMPARE(prompts.last().text, QStringLiteral("You selected the active database itself.\n\n"
                                                     "Please select a previously created backup."));
    if (source == "text" || source == "foreign") {
        QCOMPARE(prompts.last().kind, Prompts::Kind::Warning);
        // The file from the other program has none of the core tables, so the message has to name
        // them all, in the order of coreTableNames().
        QCOMPARE(prompts.last().text,
                 QStringLiteral("The selected file is not a valid Orvi-Q database backup.\n\nReason:\n")
                     + (source == "text" ? QStringLiteral("The file is not an SQLite database: it does not begin "
                                                          "as one.")
                                         : QStringLiteral("The file does not hold the Orvi-Q tables: it lacks ")
                                               + coreTableNames().join(QStringLiteral(", ")) + QLatin1Char('.')));
    }

    if (replaced) {
        QCOMPARE(bytes(dbPath()), bytes(backup));
        const QFileInfo info(dbPath());
        // The page shows the size of the restored file without being opened again, so it refreshes
        // its status after a restore.
        QVERIFY(page.findChild<QLabel *>("statusText")->text().contains(
            QString::number(info.size() / 1024.0, 'f', 1) + " KB"));
    } else {
        QCOMPARE(bytes(dbPath()), before);
        QVERIFY(connectionWorks());
    }
}

// An accidental Enter key must not replace or delete the books, so the question of each flow has
// to offer No as its default.
void BackupRestoreTest::confirmationsDefaultToNo()
{
    const QString backup = inTemp("backup.db");
    QVERIFY(copyDatabaseTo(backup));
    AnsweringNo handler(backup);
    BackupRestore page;

    page.findChild<QPushButton *>("btnRestore")->click();
    page.findChild<QPushButton *>("btnDeleteAll")->click();
    // Request 0 is the file dialog, 1 the restore question and 2 the delete question. Answering No
    // ends each flow at its first question, so the second confirmations do not appear.
    QCOMPARE(handler.requests.size(), 3);
    for (int i : {1, 2}) {
        const Prompts::Request &r = handler.requests.at(i);
        QCOMPARE(r.buttons, Prompts::Buttons(QMessageBox::Yes | QMessageBox::No));
        QCOMPARE(r.defaultButton, QMessageBox::No);
        QCOMPARE(r.parent, &page);
    }
    QCOMPARE(handler.requests.at(1).title, QStringLiteral("Confirm Restore"));
    QCOMPARE(handler.requests.at(2).title, QStringLiteral("DELETE ALL DATA"));
    QVERIFY(connectionWorks());
}

void BackupRestoreTest::deleteAllThroughPage()
{
    ScriptedPrompts prompts;
    BackupRestore page;
    const QString pathText = page.findChild<QLabel *>("dbPathLabel")->text();
    prompts.buttons = {QMessageBox::Yes, QMessageBox::Yes};
    page.findChild<QPushButton *>("btnDeleteAll")->click();

    // Two questions and the final message. No file dialog is shown, so the first entry is already
    // a warning.
    QCOMPARE(prompts.seen.size(), 3);
    QCOMPARE(prompts.seen.at(0).kind, Prompts::Kind::Warning);
    QCOMPARE(prompts.seen.at(0).title, QStringLiteral("DELETE ALL DATA"));
    QCOMPARE(prompts.seen.at(1).kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.seen.at(1).title, QStringLiteral("FINAL CONFIRMATION"));
    QCOMPARE(prompts.last().title, QStringLiteral("All Data Deleted"));
    QCOMPARE(QFileInfo(dbPath()).size(), 0); // a new book to the next start
    QCOMPARE(page.findChild<QLabel *>("statusIcon")->text(), QStringLiteral("!"));
    // The page treats the emptied file as not found, although the path label keeps naming where it
    // is expected.
    QCOMPARE(page.findChild<QLabel *>("statusTitle")->text(),
             QStringLiteral("Database File Not Found"));
    QCOMPARE(page.findChild<QLabel *>("dbPathLabel")->text(), pathText);

    // With the file gone, another delete stops before any question.
    prompts.clear();
    page.findChild<QPushButton *>("btnDeleteAll")->click();
    // One prompt, the failure itself: there is nothing to confirm when there is no book to delete.
    QCOMPARE(prompts.seen.size(), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Delete Failed"));
    QCOMPARE(prompts.last().text, "Active database file was not found.\n\nExpected file:\n"
                                      + QDir::toNativeSeparators(dbPath()));
}

void BackupRestoreTest::failedDeleteThroughPageKeepsWorking()
{
    Clock::setNow(kFixedTime);
    // Occupies the name of the safety copy, as in deleteAllStopsWithoutSafetyCopy, to make the
    // delete fail after both confirmations.
    QVERIFY(writeBytes(dbPath() + ".before_delete_all_" + kStamp + ".db", "earlier"));
    ScriptedPrompts prompts;
    BackupRestore page;
    prompts.buttons = {QMessageBox::Yes, QMessageBox::Yes};
    page.findChild<QPushButton *>("btnDeleteAll")->click();
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    QCOMPARE(prompts.last().title, QStringLiteral("Delete Failed"));
    QCOMPARE(prompts.last().text, QStringLiteral("The database could not be deleted.\n\nThe operation "
                                                 "stops if the safety backup cannot be created."));
    // The delete may close the connection before it fails, so the page has to leave it working
    // again and its status unchanged.
    QVERIFY(connectionWorks());
    QCOMPARE(page.findChild<QLabel *>("statusTitle")->text(), QStringLiteral("Database Ready"));
}

// Each row names an operation, the step of file writing that fails and how many files are let
// through first. A restore writes two files, the safety copy and then the restored book, so its
// rows use 0 or 1; the other operations have their failure in the first.
void BackupRestoreTest::failingWriterChangesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("passFiles"); // restore: 0 fails the safety copy, 1 the restore
    QTest::addColumn<QString>("reason");

    const QString full = QStringLiteral("No space left on device");
    const QString damaged = QStringLiteral("The database failed its integrity check:");
    // The column holds plain numbers, so the steps are turned into int here and back into a step
    // in the test.
    const int write = FailingFileDevice::Write;
    const int damage = FailingFileDevice::Damage;
    const int rename = FailingFileDevice::Rename;
    QTest::newRow("backup, not put on the disk") << "backup" << int(FailingFileDevice::Sync) << 0 << full;
    QTest::newRow("backup, copy cannot take its place") << "backup" << rename << 0 << full;
    QTest::newRow("restore, safety copy fails") << "restore" << write << 0 << full;
    QTest::newRow("restore, safety copy damaged") << "restore" << damage << 0 << damaged;
    QTest::newRow("restore, copy cannot take its place") << "restore" << rename << 1 << full;
    QTest::newRow("restore, copy damaged on its way") << "restore" << damage << 1 << damaged;
    QTest::newRow("delete all, safety copy fails") << "delete" << write << 0 << full;
    QTest::newRow("delete all, safety copy damaged") << "delete" << damage << 0 << damaged;
}

void BackupRestoreTest::failingWriterChangesNothing()
{
    QFETCH(QString, action);
    QFETCH(int, step);
    QFETCH(int, passFiles);
    QFETCH(QString, reason);

    const QString backup = inTemp("backup.db");
    QVERIFY(copyDatabaseTo(backup));
    addCustomer(QStringLiteral("Bala"));
    const QByteArray books = bytes(dbPath());
    const QByteArray backupBytes = bytes(backup);
    QVERIFY(books.size() > 8192);
    // Taken before the operation, so a temporary file left beside the book shows up as an extra
    // name.
    const QStringList besideBooks = QDir(m_db->dir()).entryList(QDir::Files | QDir::Hidden);

    ScriptedPrompts prompts;
    BackupRestore page;
    // Created after the backup above has been written, so that the prepared files are whole and
    // the failure strikes the operation under test.
    FailingFileDevice device{FailingFileDevice::Step(step)};
    device.passFiles = passFiles;
    // For the backup row this path already holds a good backup, so the failed attempt has to keep
    // the old file. The delete asks for no path, and the backup does not reach the two Yes
    // answers.
    prompts.paths << backup;
    prompts.buttons = {QMessageBox::Yes, QMessageBox::Yes};
    const char *button = action == "backup" ? "btnBackup"
                         : action == "restore" ? "btnRestore"
                                               : "btnDeleteAll";
    page.findChild<QPushButton *>(button)->click();

    // Shows that the chosen step was reached. Without it, an operation that failed earlier for
    // some other reason would pass as well.
    QVERIFY(device.failures > 0);
    QCOMPARE(prompts.last().kind, Prompts::Kind::Critical);
    const QString failed = action == "backup" ? "Backup Failed"
                           : action == "restore" ? "Restore Failed"
                                                 : "Delete Failed";
    QCOMPARE(prompts.last().title, failed);
    QVERIFY2(prompts.last().text.contains("\n\nReason:\n" + reason), qPrintable(prompts.last().text));
    QCOMPARE(prompts.count(Prompts::Kind::Information), 0);

    // The books, the backup and what lies beside the books are as they were,
    // but for a safety copy that was itself written whole.
    QCOMPARE(bytes(dbPath()), books);
    QCOMPARE(bytes(backup), backupBytes);
    QStringList now = QDir(m_db->dir()).entryList(QDir::Files | QDir::Hidden);
    // Here the safety copy was let through and the failure came with the second file. The copy
    // stays as a full copy of the books and is taken off the list before the folder is compared.
    if (action == "restore" && passFiles == 1) {
        const QStringList safety = QDir(m_db->dir()).entryList({"*.before_restore_*"}, QDir::Files);
        QCOMPARE(safety.size(), 1);
        QCOMPARE(bytes(m_db->dir() + "/" + safety.first()), books);
        now.removeAll(safety.first());
    }
    QCOMPARE(now, besideBooks);
    QVERIFY(connectionWorks());
    // Asha and Bala; the backup has one customer, so a count of 1 would mean that it had taken the
    // book's place.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM customers").toInt(), 2);
}

void BackupRestoreTest::backupRefusesDamagedBooks()
{
    // Enough customers to spread the table over several pages.
    QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO customers (name) SELECT 'Customer ' || i || ' with a longer name' FROM n"));
    const QString backup = inTemp("backup.db");
    QVERIFY(copyDatabaseTo(backup));
    const QByteArray earlier = bytes(backup);

    // A page of the customers scrambled under the running program.
    const int page = m_db->scalar("SELECT rootpage FROM sqlite_master WHERE name = 'customers'").toInt();
    // Page 1 carries the file header and the table definitions. Damaging it would keep the file
    // from being recognised as a database, which is another case.
    QVERIFY(page > 1);
    // Closed while the file is changed, so that the reopened connection reads the damaged page
    // from the disk and not from memory it held before.
    appDatabase().close();
    QByteArray data = bytes(dbPath());
    // SQLite counts pages from 1, so a root page of 5 starts at byte 16384 and ends at byte 20479.
    for (int i = 0; i < 4096; ++i)
        data[(page - 1) * 4096 + i] = char(0x5a);
    QVERIFY(writeBytes(dbPath(), data));
    // This succeeds because opening does not read the pages of the tables; the damage is found by
    // the backup's own check.
    QVERIFY(appDatabase().open());

    ScriptedPrompts prompts;
    BackupRestore pageWidget;
    // The target is the good backup from before. Writing damaged books over it would cost the user
    // the last sound copy.
    prompts.paths << backup;
    pageWidget.findChild<QPushButton *>("btnBackup")->click();
    QCOMPARE(prompts.last().title, QStringLiteral("Backup Failed"));
    QVERIFY2(prompts.last().text.contains("Reason:\nThe active database is damaged:\n"),
             qPrintable(prompts.last().text));
    QCOMPARE(bytes(backup), earlier);
    // The damaged file is left alone too, with no attempt to repair or replace it.
    QCOMPARE(bytes(dbPath()), data);
}

// The page is a widget, so the tests need the application object that this macro creates. The moc
// file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(BackupRestoreTest)
#include "tst_backuprestore.moc"
