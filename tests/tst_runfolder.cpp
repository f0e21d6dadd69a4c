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
#include <QTemporaryDir>
#include <QtTest>

class RunFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void runCommandStartsInTheHomeFolder();
    void booksStayBesideTheProgram();
};

namespace {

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
    QVERIFY(base.mkpath(QStringLiteral("home of the user")));
    QFile source(script);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(writeFile(base.filePath(QStringLiteral("tree/scripts/run.sh")), source.readAll(), true));
    QVERIFY(writeFile(base.filePath(QStringLiteral("tree/build/orviq")),
                      "#!/bin/sh\npwd -P\nprintf '%s\\n' \"$@\"\n", true));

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
    const QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({home, QStringLiteral("an argument")}));
}

void RunFolderTest::booksStayBesideTheProgram()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString path = databaseFilePath();
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(path, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orviq_core.db")));
    QVERIFY(QFileInfo(path).isAbsolute());
}

QTEST_MAIN(RunFolderTest)
#include "tst_runfolder.moc"
