// Times pages, postings and their queries on a generated ten-year book.
// Usage: orviq_bench [case-name-substring]
// Prints one Markdown table on stdout; progress goes to stderr.
// ORVIQ_BENCH_BOOK=path keeps the generated book in that file.
#include "bench.h"
#include "tenyearbook.h"

#include "app/startup.h"
#include "core/clock.h"
#include "core/schema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<BenchCase> &cases()
{
    static std::vector<BenchCase> all;
    return all;
}

struct TableRow
{
    QString caseName;
    QString page;
    QString what;
    double first = -1;
    double refresh = -1;
    double later = -1;
    double sql = -1;
};

std::vector<TableRow> &tableRows()
{
    static std::vector<TableRow> rows;
    return rows;
}

QString g_current;

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QString cell(double ms)
{
    return ms < 0 ? QStringLiteral("–") : QString::number(ms, 'f', 1);
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

void closeDefaultConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

void printTable()
{
    QTextStream out(stdout);
    out << "| case | page | what | first show / time ms | refresh ms | later visit ms | SQL ms | ratio |\n"
        << "|---|---|---|---:|---:|---:|---:|---:|\n";
    for (const TableRow &r : tableRows()) {
        const QString ratio = r.first >= 0 && r.sql > 0 ? QString::number(r.first / r.sql, 'f', 1)
                                                        : QStringLiteral("–");
        out << "| " << r.caseName << " | " << r.page << " | " << r.what << " | " << cell(r.first) << " | "
            << cell(r.refresh) << " | " << cell(r.later) << " | " << cell(r.sql) << " | " << ratio << " |\n";
    }
    out.flush();
}

} // namespace

BenchRegistrar::BenchRegistrar(const QString &name, std::function<void()> run, bool emptyBook)
{
    cases().push_back({name, std::move(run), emptyBook});
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return elapsedMs(timer);
}

PageTimes timePage(const std::function<QWidget *()> &make, const std::function<void(QWidget *)> &refresh)
{
    PageTimes t;
    QWidget *page = nullptr;
    t.firstShow = timeMs([&] {
        page = make();
        page->resize(1400, 900);
        page->show();
    });
    if (refresh)
        t.refresh = timeMs([&] { refresh(page); });
    page->hide();
    QApplication::processEvents();
    t.laterVisit = timeMs([&] { page->show(); });
    delete page;
    QApplication::processEvents();
    return t;
}

std::function<void(QWidget *)> clickButton(const char *objectName)
{
    return [objectName](QWidget *page) {
        if (auto *b = page->findChild<QAbstractButton *>(QLatin1String(objectName)))
            b->click();
        else
            err() << "No button " << objectName << " in " << g_current << Qt::endl;
    };
}

double timeSql(const QString &sql, const QVariantList &values)
{
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        q.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec()) {
            err() << "SQL failed in " << g_current << ": " << sql << Qt::endl;
            return -1;
        }
        while (q.next()) {
            const QSqlRecord r = q.record();
            for (int c = 0; c < r.count(); ++c)
                (void)r.value(c);
        }
        const double ms = elapsedMs(timer);
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

namespace BenchTable {

void row(const QString &page, const QString &what, double pageMs, double sqlMs)
{
    tableRows().push_back({g_current, page, what, pageMs, -1, -1, sqlMs});
    err() << g_current << ": " << page << " / " << what << " " << cell(pageMs) << " ms" << Qt::endl;
}

void pageRow(const QString &page, const PageTimes &times, double sqlMs)
{
    tableRows().push_back({g_current, page, QStringLiteral("show"), times.firstShow, times.refresh,
                           times.laterVisit, sqlMs});
    err() << g_current << ": " << page << " first show " << cell(times.firstShow) << " ms, refresh "
          << cell(times.refresh) << " ms, later visit " << cell(times.laterVisit) << " ms" << Qt::endl;
}

} // namespace BenchTable

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    initOrviqResources();
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    QTemporaryDir dir;
    // ORVIQ_BENCH_BOOK names a file to keep the book in, for looking at it afterwards.
    const QString kept = qEnvironmentVariable("ORVIQ_BENCH_BOOK");
    const QString bookPath = kept.isEmpty() ? dir.filePath(QStringLiteral("tenyearbook.db")) : kept;
    bool bookBuilt = false;

    int index = 0;
    for (const BenchCase &c : cases()) {
        if (!filter.isEmpty() && !c.name.contains(filter))
            continue;
        const QString path = dir.filePath(QStringLiteral("case%1.db").arg(++index));
        if (!c.emptyBook) {
            if (!bookBuilt) {
                QElapsedTimer timer;
                timer.start();
                QString failure;
                if (!TenYearBook::build(bookPath, &failure)) {
                    err() << "The ten-year book could not be built: " << failure << Qt::endl;
                    return 1;
                }
                bookBuilt = true;
                err() << "ten-year book built in " << timer.elapsed() << " ms" << Qt::endl;
            }
            if (!QFile::copy(bookPath, path)) {
                err() << "The book could not be copied to " << path << Qt::endl;
                return 1;
            }
        }
        QString failure;
        if (!openDefaultDatabase(path, &failure)) {
            err() << failure << Qt::endl;
            return 1;
        }
        // As start-up leaves the file.
        createCoreTables(QSqlDatabase::database());
        createCoreIndexes(QSqlDatabase::database());
        Clock::setNow(QDateTime(TenYearBook::lastDay(), QTime(18, 0)));
        g_current = c.name;
        c.run();
        Clock::reset();
        closeDefaultConnection();
        QFile::remove(path);
    }
    printTable();
    return 0;
}
