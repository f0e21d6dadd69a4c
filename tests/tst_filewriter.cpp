/*
 * Runs FileWriter against real files and checks three things after each call: the result, the
 * reported reason and what is left in the folder. Each test makes its own temporary folder and
 * lays down its starting files with plainWrite, which goes round FileWriter. Failures come from a
 * device or a file size limit placed under the writer, or from a producer or check passed in as a
 * lambda. Devices and the writes note are settings of FileWriter itself, not of one call, so a
 * test has to take them back before the next one runs. Qt Test calls a "_data" slot first and then
 * runs its partner once per row.
 */
#include "core/filewriter.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that can't be opened reads as empty, just like a file of no bytes. Where that difference
// matters the tests also look at filesIn or QFile::exists.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly cuts an existing file to nothing first, so the same call can create a file or reset
// one to known bytes. It succeeds when the file opens and write() accepts the full count.
bool plainWrite(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// More than one piece of the copy, with no two pieces alike.
QByteArray content(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts each later run. Byte 0 is 0, while
    // byte 256 is (1792 + 1) & 0xff = 1, so a piece written twice or in the wrong place shows up
    // in the comparison.
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xff);
    return data;
}

// Temporaries start with a dot, so without QDir::Hidden a leftover would go unnoticed. QDir sorts
// by name by default, which is why the expected lists in the tests are written alphabetically.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Sweeps the folder for abandoned temporaries while its own write is on.
class SweepingDevice : public FileWriter::Device
{
public:
    // Takes effect as soon as it is built and until it is destroyed. Keep it in the scope of the
    // one write it watches, since FileWriter holds a bare pointer to it.
    explicit SweepingDevice(const QString &folder)
        : m_folder(folder)
    {
        FileWriter::setDevice(this);
    }
    ~SweepingDevice() override { FileWriter::setDevice(nullptr); }

    bool write(QFile &file, const char *data, qint64 size, QString *error) override
    {
        // write() may be called for several pieces of one file; the sweep runs at the first. By
        // then the temporary exists and its writer is still at work, which is the state the test
        // needs.
        if (!swept) {
            swept = true;
            writing = QFileInfo(file.fileName()).fileName();
            removed = FileWriter::removeAbandonedTemporaries(m_folder);
        }
        // The data still goes through the normal write, so the test can also check that the sweep
        // did no harm to the file being written.
        return Device::write(file, data, size, error);
    }

    bool swept = false;
    // Name of the temporary without its folder, and below it the names the sweep reported as
    // removed. Both are read after the write has ended, when the temporary itself is gone.
    QString writing;
    QStringList removed;

private:
    QString m_folder;
};

// The lock a writer leaves when it is killed: its content names a process
// that has ended.
} // namespace

class FileWriterTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests through the meta-object, so each has to be a private slot, and a
    // data slot has to bear its test's name with "_data" added.
    void writesAndCopiesWhole_data();
    void writesAndCopiesWhole();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void checkSeesTheWholeFileBeforeItIsInPlace();
    void unreadableSourceNamesTheReason();
    void keepsThePermissionsOfTheFileItReplaces();
    void abandonedTemporariesGo_data();
    void abandonedTemporariesGo();
    void sideFilesOfAStoppedWriteGo_data();
    void sideFilesOfAStoppedWriteGo();
    void folderNotedWhileWriting_data();
    void folderNotedWhileWriting();
};

void FileWriterTest::writesAndCopiesWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("empty, new") << 0 << false;
    QTest::newRow("small, replacing") << 100 << true;
    // 307217 bytes: the odd 17 make the last piece a partial one, whatever round piece size the
    // copy uses.
    QTest::newRow("many pieces, replacing") << 300 * 1024 + 17 << true;
}

void FileWriterTest::writesAndCopiesWhole()
{
    QFETCH(int, size);
    QFETCH(bool, earlierFile);
    QTemporaryDir dir;
    const QByteArray data = content(size);
    const QString source = dir.filePath("source.bin");
    QVERIFY(plainWrite(source, data));

    // Both ways of writing run in the same folder under different names, so the listing at the end
    // covers leftovers of either.
    for (const bool copy : {false, true}) {
        const QString target = dir.filePath(copy ? "copied.bin" : "written.bin");
        if (earlierFile)
            QVERIFY(plainWrite(target, "an earlier file"));
        // Starts with text in it to show that a successful call clears the reason rather than
        // leaving an old one for the caller to display.
        QString error = "left from before";
        const bool ok = copy ? FileWriter::copyFile(source, target, &error)
                             : FileWriter::writeFile(target, data, &error);
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(bytes(target), data);
    }
    // No temporary or lock may remain. For the empty row this is also the proof that the files
    // exist, because bytes() gives the same result for a missing file.
    QCOMPARE(filesIn(dir.path()), (QStringList{"copied.bin", "source.bin", "written.bin"}));
}

void FileWriterTest::failureKeepsTheOldFile_data()
{
    QTest::addColumn<int>("step"); // -1: no injected failure, -2: the system's size limit
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("size");

    const QString full = QStringLiteral("No space left on device");
    QTest::newRow("write refused") << int(FailingFileDevice::Write) << "" << full << 150 * 1024;
    // The placeholders are not filled in here: how many bytes got through is up to the device and
    // the writer, so the test compares just the fixed start and end of this message.
    QTest::newRow("short write reported whole")
        << int(FailingFileDevice::SilentShort) << "" << "Only %1 of %2 bytes reached the disk." << 150 * 1024;
    QTest::newRow("flush fails") << int(FailingFileDevice::Flush) << "" << full << 150 * 1024;
    QTest::newRow("sync fails") << int(FailingFileDevice::Sync) << "" << "Input/output error" << 150 * 1024;
    QTest::newRow("rename fails") << int(FailingFileDevice::Rename) << "" << full << 150 * 1024;
    // The refusal is injected at the open step and the folder's real permissions stay as they are,
    // so the row gives the same result for a user whom permissions don't stop.
    QTest::newRow("read-only folder")
        << int(FailingFileDevice::Open) << "" << "Permission denied" << 150 * 1024;
    // The one row with a folder part: "gone/" is not created, so there is no earlier file to keep
    // and the test checks that no target appears.
    QTest::newRow("missing folder") << -1 << "gone/" << "No such file or directory" << 150 * 1024;
    // The system refuses a small file half-way, as a full disk does.
    QTest::newRow("small file over the size limit") << -2 << "" << "File too large" << 10000;
}

void FileWriterTest::failureKeepsTheOldFile()
{
    QFETCH(int, step);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QByteArray data = content(size);
    const QString source = dir.filePath("source.bin");
    // Written before the loop, so neither the failing device nor the size limit is in place yet.
    // With the limit of 4096 on, the source of 10000 bytes could not be laid down.
    QVERIFY(plainWrite(source, data));

    for (const bool copy : {false, true}) {
        const QString target = dir.filePath(folder + "books.bin");
        const QByteArray earlier("last week's file");
        if (folder.isEmpty())
            QVERIFY(plainWrite(target, earlier));
        // Made anew in each pass, so the failure count of the write can't pass for one of the
        // copy. It stays null for steps -1 and -2, where the system itself has to refuse.
        std::unique_ptr<FailingFileDevice> device;
        if (step >= 0)
            device = std::make_unique<FailingFileDevice>(FailingFileDevice::Step(step), reason);

        std::unique_ptr<FileSizeLimit> limit;
        // 4096 is below the 10000 bytes of this row, so the write begins and is then cut off.
        // Where the limit can't be set the row is skipped, as the write would simply succeed.
        if (step == -2) {
            limit = std::make_unique<FileSizeLimit>(4096);
            if (!limit->active())
                QSKIP("no file size limit here");
        }

        QString error;
        const bool ok = copy ? FileWriter::copyFile(source, target, &error)
                             : FileWriter::writeFile(target, data, &error);
        // Lifted right after the call, so that it doesn't also bear on what the checks and the
        // next pass write.
        limit.reset();
        QVERIFY(!ok);
        // Shows that the injected step was really reached; otherwise the call might have failed
        // for some other reason.
        if (device)
            QVERIFY(device->failures > 0);
        if (reason.contains("%1"))
            QVERIFY2(error.startsWith("Only ") && error.endsWith(" bytes reached the disk."),
                     qPrintable(error));
        else
            QCOMPARE(error, reason);
        QVERIFY(error != QLatin1String("Unknown error"));
        // With an earlier file, that file must hold its old bytes and have no new neighbours.
        // Without one, nothing may stand at the target's path.
        if (folder.isEmpty()) {
            QCOMPARE(bytes(target), earlier);
            QCOMPARE(filesIn(dir.path()), (QStringList{"books.bin", "source.bin"}));
        } else {
            QVERIFY(!QFile::exists(target));
            QCOMPARE(filesIn(dir.path()), QStringList{"source.bin"});
        }
    }
}

void FileWriterTest::checkSeesTheWholeFileBeforeItIsInPlace()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("report.csv");
    QVERIFY(plainWrite(target, "old"));
    const QByteArray data = content(70000);

    QByteArray seen;
    QString seenPath;
    // Reads the file while the check is running, since the refused temporary is gone once
    // writeFile returns. What it puts in *why has to reach the caller's error unchanged.
    const auto refuse = [&](const QString &path, QString *why) {
        seenPath = path;
        seen = bytes(path);
        *why = QStringLiteral("The copy failed its check.");
        return false;
    };
    QString error;
    QVERIFY(!FileWriter::writeFile(target, data, &error, refuse));
    QCOMPARE(error, QStringLiteral("The copy failed its check."));
    QCOMPARE(seen, data);
    // The checked file is not the target but lies in the same folder. That keeps the final step a
    // rename within one file system, which replaces the old file in one go.
    QVERIFY(seenPath != target);
    QCOMPARE(QFileInfo(seenPath).absolutePath(), QFileInfo(target).absolutePath());
    QCOMPARE(bytes(target), QByteArray("old"));
    QCOMPARE(filesIn(dir.path()), QStringList{"report.csv"});

    const auto accept = [](const QString &, QString *) { return true; };
    QVERIFY(FileWriter::writeFile(target, data, &error, accept));
    QCOMPARE(bytes(target), data);
}

void FileWriterTest::unreadableSourceNamesTheReason()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("backup.db");
    QVERIFY(plainWrite(target, "kept"));
    QString error;
    // The source fails before there is anything to put in place, so the target has to come through
    // with its bytes and without a temporary beside it.
    QVERIFY(!FileWriter::copyFile(dir.filePath("missing.db"), target, &error));
    QCOMPARE(error, QStringLiteral("No such file or directory"));
    QCOMPARE(bytes(target), QByteArray("kept"));
    QCOMPARE(filesIn(dir.path()), QStringList{"backup.db"});
}

void FileWriterTest::keepsThePermissionsOfTheFileItReplaces()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("shared.csv");
    QVERIFY(plainWrite(target, "old"));
    const QFile::Permissions chosen = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                      | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(target, chosen));
    QVERIFY(FileWriter::writeFile(target, "new"));
    QCOMPARE(bytes(target), QByteArray("new"));
    // Qt reports the current user's rights beside the owner's, so ReadUser and WriteUser come back
    // although they were not set. They are masked out before the comparison.
    QCOMPARE(QFileInfo(target).permissions() & ~(QFile::ReadUser | QFile::WriteUser), chosen);
}

void FileWriterTest::abandonedTemporariesGo_data()
{
    QTest::addColumn<QString>("name");   // beside the books
    QTest::addColumn<QString>("writer"); // "live", "dead" (its lock left) or "none" (no lock)
    QTest::addColumn<bool>("kept");
    // Has no name because the writer picks its own; the test takes a separate branch for it.
    QTest::newRow("temporary of a live writer") << "" << "live" << true;
    QTest::newRow("temporary of a dead writer") << ".orviq_core.db.orviq-0k3j2h1g0f9e8.part" << "dead" << false;
    // The writer's mark alone tells its own, its lock there or not.
    QTest::newRow("marked, without its writer's lock") << ".orviq_core.db.orviq-0k3j2h1g0f9e8.part" << "none" << false;
    QTest::newRow("journal SQLite left beside a killed backup") << ".backup.db.orviq-0k3j2h1g0f9e8.part-journal"
                                                                << "none" << false;
    QTest::newRow("log SQLite left beside a killed copy") << ".backup.db.orviq-0k3j2h1g0f9e8.part-wal" << "none"
                                                          << false;
    // From here on the rows are near misses, each off in one detail such as the dot, the tag, its
    // letters or the ending. They must stay even where a dead writer's lock lies beside them.
    QTest::newRow("user's file: a copy of a journal") << ".backup.db.orviq-0k3j2h1g0f9e8.part-journal.bak"
                                                      << "none" << true;
    QTest::newRow("user's file: not hidden") << "orviq_core.db.orviq-0k3j2h1g0f9e8.part" << "dead" << true;
    QTest::newRow("user's file: no tag") << ".orviq_core.db.part" << "none" << true;
    QTest::newRow("user's file: a word for a tag") << ".notes.backup.part" << "none" << true;
    QTest::newRow("user's file: capitals") << ".orviq_core.db.orviq-0K3J2H1G0F9E8.part" << "dead" << true;
    QTest::newRow("user's file: another ending") << ".orviq_core.db.orviq-0k3j2h1g0f9e8.partial" << "dead" << true;
    QTest::newRow("user's file: a copy of one") << ".orviq_core.db.orviq-0k3j2h1g0f9e8.part.bak" << "dead" << true;
    // Named like an unmarked temporary, with or without a lock beside them.
    QTest::newRow("user's file: dated notes") << ".notes.txt.20240101.part" << "none" << true;
    QTest::newRow("user's file: a draft") << ".thesis.draft2024.part" << "dead" << true;
    QTest::newRow("user's file: a history") << ".bash_history.12345678.part" << "dead" << true;
    QTest::newRow("user's file: an unmarked tag") << ".orviq_core.db.0k3j2h1g0f9e8.part" << "dead" << true;
}

void FileWriterTest::abandonedTemporariesGo()
{
    QFETCH(QString, name);
    QFETCH(QString, writer);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString books = dir.filePath("orviq_core.db");
    QVERIFY(plainWrite(books, "the books"));

    if (writer == "live") {
        // Another copy of the program starts while this one writes a backup.
        const QByteArray data = content(100000);
        // Built after the books were laid down and destroyed on return, so it sees the one write
        // below. The sweep inside it runs over the same folder that holds the live temporary.
        SweepingDevice device(dir.path());
        QString error;
        QVERIFY2(FileWriter::writeFile(books, data, &error), qPrintable(error));
        QVERIFY(device.swept);
        QVERIFY(device.writing.startsWith(".orviq_core.db.orviq-"));
        QCOMPARE(device.removed, QStringList());
        QCOMPARE(bytes(books), data);
        QCOMPARE(filesIn(dir.path()), QStringList{"orviq_core.db"});
        return;
    }

    const QString path = dir.filePath(name);
    QVERIFY(plainWrite(path, content(5000)));
    if (writer == "dead") {
        // Empty content would mean that no such lock could be made, and the row would then test a
        // file without a dead writer.
        const QByteArray lock = lockOfAnEndedProcess(path + ".lock");
        QVERIFY(!lock.isEmpty());
        QVERIFY(plainWrite(path + ".lock", lock));
    }
    const QStringList removed = FileWriter::removeAbandonedTemporaries(dir.path());
    // The sweep reports bare file names without the folder, and just those it deleted.
    QCOMPARE(removed, kept ? QStringList() : QStringList{name});
    QCOMPARE(QFile::exists(path), kept);
    QStringList left{"orviq_core.db"};
    if (kept)
        left << name;
    // A lock beside a user's file is left alone with it, while the lock of a removed temporary has
    // to go too: for that row just the books remain.
    if (kept && writer == "dead")
        left << name + ".lock";
    // Both lists go through the same sort, because QDir ignores case in its order and
    // QStringList::sort does not.
    left.sort();
    QStringList found = filesIn(dir.path());
    found.sort();
    QCOMPARE(found, left);
    QCOMPARE(bytes(books), QByteArray("the books"));
}

void FileWriterTest::sideFilesOfAStoppedWriteGo_data()
{
    QTest::addColumn<bool>("produced"); // the producer ends well, the check refuses
    QTest::newRow("the producer fails") << false;
    QTest::newRow("the check refuses the file") << true;
}

// What SQLite leaves beside a temporary it was writing when it stopped (a
// full disk, a refused check) goes with the temporary.
void FileWriterTest::sideFilesOfAStoppedWriteGo()
{
    QFETCH(bool, produced);
    QTemporaryDir dir;
    const QString target = dir.filePath("backup.db");
    // Plays SQLite by leaving its three side files next to the temporary path it is given. Its
    // return value decides whether the write stops here or goes on to the check that refuses.
    const auto produce = [produced](const QString &temporary, QString *error) {
        for (const char *side : {"-journal", "-wal", "-shm"})
            plainWrite(temporary + QLatin1String(side), "left by SQLite");
        if (!produced)
            *error = QStringLiteral("database or disk is full");
        return produced;
    };
    const auto refuse = [](const QString &, QString *error) {
        *error = QStringLiteral("The database failed its integrity check.");
        return false;
    };
    QString error;
    QVERIFY(!FileWriter::produceFile(target, produce, &error, refuse));
    QVERIFY(!error.isEmpty());
    // The folder was empty at the start, so nothing at all may be left: no target, temporary, lock
    // or side file.
    QCOMPARE(filesIn(dir.path()), QStringList());
}

void FileWriterTest::folderNotedWhileWriting_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("a write that ends well") << false;
    QTest::newRow("a write that fails") << true;
}

// While a write goes on, its folder is noted beside the books, so that a
// start after a kill cleans it; the note goes when the write ends.
void FileWriterTest::folderNotedWhileWriting()
{
    QFETCH(bool, fails);
    // Two folders, so that the note can't be mistaken for a file of the write: it lies beside the
    // books while the backup goes to the other folder.
    QTemporaryDir books;
    QTemporaryDir drive;
    const QString note = books.filePath(".orviq_core.db.orviq-writes");
    FileWriter::setWritesNote(note);
    QStringList noted;
    const auto produce = [&](const QString &temporary, QString *error) {
        // The note has to be read from inside the producer, the moment when the write is under
        // way. After produceFile returns it is expected to be gone.
        noted = FileWriter::notedFolders(note);
        if (fails) {
            *error = QStringLiteral("No space left on device");
            return false;
        }
        return plainWrite(temporary, "a backup");
    };
    QString error;
    const bool written = FileWriter::produceFile(drive.filePath("backup.db"), produce, &error);
    // Taken back before the first check, since a failed check returns from the test at once and
    // the setting would stay on for later writes.
    FileWriter::setWritesNote(QString());
    QCOMPARE(written, !fails);
    QCOMPARE(noted, QStringList{QFileInfo(drive.path()).absoluteFilePath()});
    QVERIFY(!QFile::exists(note));
    QCOMPARE(filesIn(books.path()), QStringList());
}

// The test class is declared in this source file, so the output of moc has to be included by hand
// after it; without that the program doesn't link.
QTEST_MAIN(FileWriterTest)
#include "tst_filewriter.moc"
