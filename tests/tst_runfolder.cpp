// Where the program runs from: the run command starts it in the user's home
// folder, so a save dialog that proposes a bare file name opens there, and
// the books are found beside the program whatever the working folder.

#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Two of the tests run copies of the real shell scripts through bash inside a temporary tree; the
// third calls databaseFilePath() in this very process.
class RunFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void runCommandStartsInTheHomeFolder();
    void setupBuildsWhatItsCommandNeeds_data();
    void setupBuildsWhatItsCommandNeeds();
    void booksStayBesideTheProgram();
};

namespace {

// Gives false when the file can't be opened, takes fewer bytes than given, or refuses its new
// permissions. The execute bits are added to those the file already has, so it stays readable.
bool writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable
           || file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace

void RunFolderTest::runCommandStartsInTheHomeFolder()
{
    // This file sits in tests/ of the source tree.
    const QDir root(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    const QString script = root.filePath(QStringLiteral("scripts/run.sh"));
    QVERIFY2(QFileInfo::exists(script), qPrintable(script));

    // A tree like the source tree, its program a stand-in that says where it
    // was started and with what.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir base(tmp.path());
    QVERIFY(base.mkpath(QStringLiteral("tree/scripts")));
    QVERIFY(base.mkpath(QStringLiteral("tree/build")));
    // The spaces are deliberate: a script that used this path unquoted would split it into several
    // words.
    QVERIFY(base.mkpath(QStringLiteral("home of the user")));
    QFile source(script);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(writeFile(base.filePath(QStringLiteral("tree/scripts/run.sh")), source.readAll(), true));
    // Quoting "$@" keeps "an argument" on one line; had the run script split it on the way, two
    // lines would come out.
    QVERIFY(writeFile(base.filePath(QStringLiteral("tree/build/orviq")),
                      "#!/bin/sh\npwd -P\nprintf '%s\\n' \"$@\"\n", true));

    // pwd -P prints a path with symbolic links resolved, so the expected one is resolved too.
    // canonicalFilePath() gives an empty string for a path that doesn't exist, hence the folder is
    // made earlier.
    const QString home = QFileInfo(base.filePath(QStringLiteral("home of the user"))).canonicalFilePath();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    QProcess run;
    run.setProcessEnvironment(env);
    // The setup script calls it from the top of the tree.
    run.setWorkingDirectory(base.filePath(QStringLiteral("tree")));
    run.start(QStringLiteral("bash"), {QStringLiteral("scripts/run.sh"), QStringLiteral("an argument")});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    // Skipping empty parts drops the empty string that follows the last newline.
    const QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({home, QStringLiteral("an argument")}));
}

void RunFolderTest::setupBuildsWhatItsCommandNeeds_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("steps"); // the build tools' calls, then whether the program started
    const QString configure = QStringLiteral("cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo");
    // The window needs the program alone: not the bench and the test programs.
    QTest::newRow("run") << "run" << 0
                         << QStringList{configure, "cmake --build build -j N --target orviq", "program started"};
    // An empty command stands for no argument at all, and must give the same steps as "run".
    QTest::newRow("no command runs") << "" << 0
                                     << QStringList{configure, "cmake --build build -j N --target orviq",
                                                    "program started"};
    QTest::newRow("test") << "test" << 0
                          << QStringList{configure, "cmake --build build -j N",
                                         "ctest --output-on-failure -j N"};
    // Exit code 2 and an empty list: the script has to turn the word down before it configures or
    // builds.
    QTest::newRow("unknown command builds nothing") << "tests" << 2 << QStringList{};
}

// The setup script in a tree like the source tree, the build tools and the
// package query stand-ins that write down how they were called.
void RunFolderTest::setupBuildsWhatItsCommandNeeds()
{
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    QFETCH(QStringList, steps);
    const QDir root(QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("..")));
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir base(tmp.path());
    for (const char *folder : {"tree/scripts", "tree/build", "tools", "home"})
        QVERIFY(base.mkpath(QLatin1String(folder)));
    for (const char *script : {"scripts/setup.sh", "scripts/run.sh"}) {
        QFile source(root.filePath(QLatin1String(script)));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(writeFile(base.filePath(QStringLiteral("tree/") + QLatin1String(script)), source.readAll(), true));
    }
    const QString log = base.filePath(QStringLiteral("steps.log"));
    // Gives the same "installed" answer whatever package is asked about.
    QVERIFY(writeFile(base.filePath(QStringLiteral("tools/dpkg-query")), "#!/bin/sh\nprintf 'install ok installed'\n",
                      true));
    // Appending keeps the calls of the separate processes in the order they were made; the log's
    // path reaches them through STEPS.
    QVERIFY(writeFile(base.filePath(QStringLiteral("tools/cmake")), "#!/bin/sh\necho \"cmake $*\" >> \"$STEPS\"\n",
                      true));
    QVERIFY(writeFile(base.filePath(QStringLiteral("tools/ctest")), "#!/bin/sh\necho \"ctest $*\" >> \"$STEPS\"\n",
                      true));
    QVERIFY(writeFile(base.filePath(QStringLiteral("tree/build/orviq")),
                      "#!/bin/sh\necho 'program started' >> \"$STEPS\"\n", true));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), base.filePath(QStringLiteral("tools")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("HOME"), base.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("STEPS"), log);
    QProcess setup;
    setup.setProcessEnvironment(env);
    setup.setWorkingDirectory(base.filePath(QStringLiteral("tree")));
    QStringList arguments{QStringLiteral("scripts/setup.sh")};
    // An empty string in the list would reach the script as an empty first argument, not as a
    // missing one.
    if (!command.isEmpty())
        arguments << command;
    setup.start(QStringLiteral("bash"), arguments);
    QVERIFY(setup.waitForFinished(30000));
    QCOMPARE(setup.exitStatus(), QProcess::NormalExit);
    QVERIFY2(setup.exitCode() == exitCode, setup.readAllStandardError().constData());

    QFile written(log);
    QStringList lines;
    if (written.open(QIODevice::ReadOnly))
        lines = QString::fromLocal8Bit(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression jobs(QStringLiteral("-j [0-9]+"));
    // The job count may differ between machines, so "-j 8" becomes "-j N" before the comparison.
    lines.replaceInStrings(jobs, QStringLiteral("-j N"));
    QCOMPARE(lines, steps);
}

void RunFolderTest::booksStayBesideTheProgram()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString path = databaseFilePath();
    // The old folder is restored ahead of the comparisons, since a failed QCOMPARE leaves the
    // function at once and the temporary folder is removed on the way out.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(path, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orviq_core.db")));
    QVERIFY(QFileInfo(path).isAbsolute());
}

QTEST_MAIN(RunFolderTest)
#include "tst_runfolder.moc"
