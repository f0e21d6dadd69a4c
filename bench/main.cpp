// Times pages and queries on generated books of many years.
// Usage: orviq_bench [case-name-substring]
#include "bench.h"

#include "app/startup.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {
std::vector<BenchCase> &cases()
{
    static std::vector<BenchCase> all;
    return all;
}
QString g_current;
} // namespace

BenchRegistrar::BenchRegistrar(const QString &name, std::function<void()> run)
{
    cases().push_back({name, std::move(run)});
}

void reportTiming(const QString &what, qint64 milliseconds)
{
    QTextStream(stdout) << g_current << ": " << what << " " << milliseconds << " ms" << Qt::endl;
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    initOrviqResources();
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    for (const BenchCase &c : cases()) {
        if (!filter.isEmpty() && !c.name.contains(filter))
            continue;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orviq_core.db"));
        QString failure;
        if (!openDefaultDatabase(path, &failure)) {
            QTextStream(stderr) << failure << Qt::endl;
            return 1;
        }
        createCoreTables(QSqlDatabase::database());
        createCoreIndexes(QSqlDatabase::database());
        g_current = c.name;
        c.run();
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }
    return 0;
}
