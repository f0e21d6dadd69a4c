// Times pages, postings and their queries on a generated ten-year book.
// Usage: orviq_bench [--scale 2] [case-name-substring ...]
// Prints one Markdown table on stdout; progress goes to stderr. With
// --scale 2 every case runs on the ten-year book and then on the
// twenty-year book, and the table gives the twenty-year figures with the
// ten-year ones beside them.
// ORVIQ_BENCH_BOOK=path keeps the generated book in that file (the
// twenty-year book in path.20y); with ORVIQ_BENCH_REUSE=1 a kept book that
// is already there is used again instead of being built; with
// ORVIQ_BENCH_REUSE=2 it is first brought up to date, in place, with what
// this build's start-up adds to a book. ORVIQ_BENCH_STEPS=1 writes each timed
// step's thread CPU time, run-queue wait, page faults, switches and read calls
// beside its wall-clock time on the error stream. ORVIQ_BENCH_CALLGRIND=1,
// under valgrind --tool=callgrind, has callgrind count each timed step on its
// own (one dump per step, named after the case, book and step) and writes on
// the error stream which step gave each figure of the table;
// bench/count_steps.py runs it and puts the counts side by side.
// ORVIQ_BENCH_PLANS=1 notes every statement the cases run on the book and,
// at the end, writes on the error stream each index of the book that no
// statement's query plan uses (triggers' statements are not seen).
#include "bench.h"
#include "tenyearbook.h"

#include "app/bookpreparation.h"
#include "app/startup.h"
#include "core/clock.h"
#include "core/filewriter.h"
#include "core/preparedquery.h"
#include "bookfile/booklog.h"
#include "core/schema.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <set>

#ifdef ORVIQ_SHARED_SQLITE
#include "core/connectionrows.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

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
    QString unit; // empty for milliseconds
};

// The rows of each scale, in the order the cases gave them.
std::map<int, std::vector<TableRow>> &tableRows()
{
    static std::map<int, std::vector<TableRow>> rows;
    return rows;
}

std::vector<TableRow> &currentRows()
{
    return tableRows()[TenYearBook::scale()];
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

QString ratioCell(double first, double sql)
{
    return first >= 0 && sql > 0 ? QString::number(first / sql, 'f', 1) : QStringLiteral("–");
}

void printTable()
{
    QTextStream out(stdout);
    out << "| case | page | what | first show / time ms | refresh ms | later visit ms | SQL ms | ratio |\n"
        << "|---|---|---|---:|---:|---:|---:|---:|\n";
    for (const TableRow &r : tableRows()[1]) {
        const QString unit = r.unit.isEmpty() ? QString() : QLatin1Char(' ') + r.unit;
        out << "| " << r.caseName << " | " << r.page << " | " << r.what << " | " << cell(r.first) << unit << " | "
            << cell(r.refresh) << " | " << cell(r.later) << " | " << cell(r.sql) << " | "
            << (r.unit.isEmpty() ? ratioCell(r.first, r.sql) : QStringLiteral("–")) << " |\n";
    }
    out.flush();
}

// The twenty-year rows with the ten-year figure of the same row (the same
// place in the same case) in brackets, and the twenty-year first show over
// the ten-year one.
void printScaledTable(int scale)
{
    QTextStream out(stdout);
    out << "| case | page | what | first show / time ms | refresh ms | later visit ms | SQL ms | " << scale
        << "x / 1x |\n"
        << "|---|---|---|---:|---:|---:|---:|---:|\n";
    const std::vector<TableRow> &base = tableRows()[1];
    std::map<QString, int> seen; // rows of a case so far
    for (const TableRow &r : tableRows()[scale]) {
        const int place = seen[r.caseName]++;
        const TableRow *ten = nullptr;
        int inCase = 0;
        for (const TableRow &b : base) {
            if (b.caseName == r.caseName && inCase++ == place) {
                ten = &b;
                break;
            }
        }
        const auto both = [ten](double now, double TableRow::*field) {
            QString text = cell(now);
            if (ten && ten->*field >= 0)
                text += QStringLiteral(" (") + cell(ten->*field) + QLatin1Char(')');
            return text;
        };
        const QString unit = r.unit.isEmpty() ? QString() : QLatin1Char(' ') + r.unit;
        const QString growth = ten && ten->first > 0 && r.first >= 0 ? QString::number(r.first / ten->first, 'f', 2)
                                                                     : QStringLiteral("–");
        out << "| " << r.caseName << " | " << r.page << " | " << r.what << " | " << both(r.first, &TableRow::first)
            << unit << " | " << both(r.refresh, &TableRow::refresh) << " | " << both(r.later, &TableRow::later)
            << " | " << both(r.sql, &TableRow::sql) << " | " << growth << " |\n";
    }
    out.flush();
}

// Named placeholders (":name") of a statement, each once, in the order they
// first appear; none when it uses "?".
QStringList namedPlaceholders(const QString &sql)
{
    QStringList names;
    if (sql.contains(QLatin1Char('?')))
        return names;
    static const QRegularExpression pattern(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    for (auto it = pattern.globalMatch(sql); it.hasNext();) {
        const QString name = QLatin1Char(':') + it.next().captured(1);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace

BenchRegistrar::BenchRegistrar(const QString &name, std::function<void()> run, bool emptyBook)
{
    cases().push_back({name, std::move(run), emptyBook});
}

namespace {

// What the thread did in a step beside the clock: CPU time, time spent
// ready to run while another task had the CPU, page faults and switches.
struct ThreadCounters
{
    qint64 cpuNs = 0;
    qint64 waitNs = 0;
    long minorFaults = 0;
    long majorFaults = 0;
    long blockedSwitches = 0;
    long preemptions = 0;
    long long readCalls = 0;
    long long readBytes = 0;
};

ThreadCounters threadCounters()
{
    ThreadCounters c;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    c.cpuNs = qint64(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
    // Run time, then time waiting on a run queue (nanoseconds).
    if (FILE *f = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long run = 0;
        long long wait = 0;
        if (std::fscanf(f, "%lld %lld", &run, &wait) == 2)
            c.waitNs = wait;
        std::fclose(f);
    }
    // Read calls and bytes (the database file's pages among them).
    if (FILE *f = std::fopen("/proc/thread-self/io", "r")) {
        char key[32];
        long long value = 0;
        while (std::fscanf(f, "%31s %lld", key, &value) == 2) {
            if (!std::strcmp(key, "rchar:"))
                c.readBytes = value;
            else if (!std::strcmp(key, "syscr:"))
                c.readCalls = value;
        }
        std::fclose(f);
    }
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    c.minorFaults = usage.ru_minflt;
    c.majorFaults = usage.ru_majflt;
    c.blockedSwitches = usage.ru_nvcsw;
    c.preemptions = usage.ru_nivcsw;
    return c;
}

int g_step = 0;

bool countingSteps()
{
    static const bool on = qEnvironmentVariableIntValue("ORVIQ_BENCH_CALLGRIND") == 1;
    return on;
}

// A step counted by callgrind: its time (how a table figure finds it) and the
// name of its dump. Steps of the current case not yet behind a figure.
struct CountedStep
{
    double ms;
    QByteArray dump;
};
std::vector<CountedStep> g_counted;
int g_countedSoFar = 0; // in the current case
int g_countDepth = 0;

// Only the outermost of nested steps is counted.
void beginCountedStep()
{
    if (!countingSteps() || g_countDepth++ > 0)
        return;
    CALLGRIND_ZERO_STATS;
}

void endCountedStep(double ms)
{
    if (!countingSteps() || --g_countDepth > 0)
        return;
    QByteArray dump = QStringLiteral("step %1 %2y %3")
                          .arg(g_current)
                          .arg(10 * TenYearBook::scale())
                          .arg(g_countedSoFar++)
                          .toUtf8();
    CALLGRIND_DUMP_STATS_AT(dump.constData());
    g_counted.push_back({ms, std::move(dump)});
}

// Names on the error stream the step that gave a figure of a row ("-" when
// the figure is not one step's time): case, years, the row's place in its
// case, page, what, column and dump, tab-separated.
void noteCountedFigure(int place, const QString &page, const QString &what, const char *column, double ms)
{
    if (!countingSteps() || ms < 0)
        return;
    QByteArray dump("-");
    const auto found = std::find_if(g_counted.begin(), g_counted.end(),
                                    [ms](const CountedStep &step) { return step.ms == ms; });
    if (found != g_counted.end()) {
        dump = found->dump;
        g_counted.erase(found);
    }
    std::fprintf(stderr, "counted\t%s\t%d\t%d\t%s\t%s\t%s\t%s\n", qPrintable(g_current),
                 10 * TenYearBook::scale(), place, qPrintable(page), qPrintable(what), column, dump.constData());
}

// A line of the table, its figures' steps named when counting.
void addRow(const TableRow &r)
{
    std::vector<TableRow> &rows = currentRows();
    if (countingSteps() && r.unit.isEmpty()) {
        const int place = int(std::count_if(rows.begin(), rows.end(),
                                            [&r](const TableRow &o) { return o.caseName == r.caseName; }));
        noteCountedFigure(place, r.page, r.what, "first", r.first);
        noteCountedFigure(place, r.page, r.what, "refresh", r.refresh);
        noteCountedFigure(place, r.page, r.what, "later", r.later);
        noteCountedFigure(place, r.page, r.what, "sql", r.sql);
    }
    rows.push_back(r);
}

} // namespace

double timeMs(const std::function<void()> &work)
{
    static const bool steps = qEnvironmentVariableIntValue("ORVIQ_BENCH_STEPS") == 1;
    const ThreadCounters before = steps ? threadCounters() : ThreadCounters();
    beginCountedStep();
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    const double ms = elapsedMs(timer);
    endCountedStep(ms);
    if (steps) {
        const ThreadCounters after = threadCounters();
        std::fprintf(stderr,
                     "step %s %dy %d: wall %.3f ms, cpu %.3f ms, run-queue wait %.3f ms, faults %ld minor %ld major, "
                     "switches %ld blocked %ld preempted, reads %lld (%lld KB)\n",
                     qPrintable(g_current), 10 * TenYearBook::scale(), g_step++, ms,
                     double(after.cpuNs - before.cpuNs) / 1e6, double(after.waitNs - before.waitNs) / 1e6,
                     after.minorFaults - before.minorFaults, after.majorFaults - before.majorFaults,
                     after.blockedSwitches - before.blockedSwitches, after.preemptions - before.preemptions,
                     after.readCalls - before.readCalls, (after.readBytes - before.readBytes) / 1024);
    }
    return ms;
}

ListDigest readListDigest(QAbstractItemModel *model, int cellRows)
{
    while (model->canFetchMore({}))
        model->fetchMore({});
    QCryptographicHash ids(QCryptographicHash::Sha1);
    QCryptographicHash cells(QCryptographicHash::Sha1);
    ListDigest digest;
    digest.rows = model->rowCount();
    for (int r = 0; r < digest.rows; ++r) {
        ids.addData(model->index(r, 0).data().toString().toUtf8() + ',');
        for (int c = 0; (cellRows < 0 || r < cellRows) && c < model->columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::ForegroundRole), int(Qt::FontRole),
                             int(Qt::TextAlignmentRole)})
                cells.addData(model->index(r, c).data(role).toString().toUtf8() + '|');
    }
    digest.ids = ids.result().toHex().left(12);
    digest.cells = cells.result().toHex().left(12);
    return digest;
}

void prepareOrStop(QSqlQuery &q, const QString &sql)
{
    QString error;
    if (!prepareQuery(q, sql, &error))
        qFatal("Generator statement failed: %s", qPrintable(error));
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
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
    const QStringList names = namedPlaceholders(sql);
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        beginCountedStep();
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            err() << "SQL failed in " << g_current << ": " << sql << Qt::endl;
            endCountedStep(-1);
            return -1;
        }
        for (int i = 0; i < values.size(); ++i) {
            if (i < names.size())
                q.bindValue(names.at(i), values.at(i));
            else
                q.bindValue(i, values.at(i));
        }
        if (!q.exec()) {
            err() << "SQL failed in " << g_current << ": " << sql << Qt::endl;
            endCountedStep(-1);
            return -1;
        }
        while (q.next()) {
            const QSqlRecord r = q.record();
            for (int c = 0; c < r.count(); ++c)
                (void)r.value(c);
        }
        const double ms = elapsedMs(timer);
        endCountedStep(ms);
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

namespace BenchTable {

void row(const QString &page, const QString &what, double pageMs, double sqlMs)
{
    addRow({g_current, page, what, pageMs, -1, -1, sqlMs, QString()});
    err() << g_current << ": " << page << " / " << what << " " << cell(pageMs) << " ms" << Qt::endl;
}

void memoryRow(const QString &page, const QString &what, double mb)
{
    valueRow(page, what, mb, QStringLiteral("MB"));
}

void valueRow(const QString &page, const QString &what, double value, const QString &unit)
{
    addRow({g_current, page, what, value, -1, -1, -1, unit});
    err() << g_current << ": " << page << " / " << what << " " << cell(value) << " " << unit << Qt::endl;
}

void pageRow(const QString &page, const PageTimes &times, double sqlMs)
{
    addRow({g_current, page, QStringLiteral("show"), times.firstShow, times.refresh, times.laterVisit, sqlMs,
            QString()});
    err() << g_current << ": " << page << " first show " << cell(times.firstShow) << " ms, refresh "
          << cell(times.refresh) << " ms, later visit " << cell(times.laterVisit) << " ms" << Qt::endl;
}

void pageRow(const QString &page, const QString &what, const PageTimes &times)
{
    addRow({g_current, page, what, times.firstShow, times.refresh, times.laterVisit, -1, QString()});
    err() << g_current << ": " << page << " / " << what << " " << cell(times.firstShow) << " ms, second round "
          << cell(times.laterVisit) << " ms" << Qt::endl;
}

} // namespace BenchTable

namespace {

std::set<QByteArray> &plannedStatements()
{
    static std::set<QByteArray> seen;
    return seen;
}

// With ORVIQ_BENCH_PLANS, every statement the book's connection runs from
// here on is kept for the plan check at the end.
void notePlannedStatements()
{
#ifdef ORVIQ_SHARED_SQLITE
    if (!qEnvironmentVariableIntValue("ORVIQ_BENCH_PLANS"))
        return;
    sqlite3_trace_v2(
        bookConnection(), SQLITE_TRACE_STMT,
        [](unsigned, void *, void *statement, void *) -> int {
            if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))
                plannedStatements().insert(QByteArray(sql));
            return 0;
        },
        nullptr);
#endif
}

// The indexes of the book at path that no kept statement's plan names.
void reportUnplannedIndexes(const QString &path)
{
#ifdef ORVIQ_SHARED_SQLITE
    if (!qEnvironmentVariableIntValue("ORVIQ_BENCH_PLANS"))
        return;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        err() << "plans: the book could not be opened" << Qt::endl;
        sqlite3_close(db);
        return;
    }
    static const QRegularExpression usesIndex(QStringLiteral("INDEX (\\w+)"));
    std::set<QString> used;
    for (const QByteArray &sql : plannedStatements()) {
        sqlite3_stmt *plan = nullptr;
        const QByteArray explain = "EXPLAIN QUERY PLAN " + sql;
        if (sqlite3_prepare_v2(db, explain.constData(), int(explain.size()), &plan, nullptr) == SQLITE_OK) {
            while (sqlite3_step(plan) == SQLITE_ROW) {
                const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
                auto it = usesIndex.globalMatch(detail);
                while (it.hasNext())
                    used.insert(it.next().captured(1));
            }
        }
        sqlite3_finalize(plan);
    }
    sqlite3_stmt *indexes = nullptr;
    const char *list = "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY 2, 1";
    if (sqlite3_prepare_v2(db, list, -1, &indexes, nullptr) == SQLITE_OK) {
        while (sqlite3_step(indexes) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(indexes, 0)));
            if (used.find(name) == used.end())
                err() << "plans: no statement uses " << name << " on "
                      << reinterpret_cast<const char *>(sqlite3_column_text(indexes, 1)) << Qt::endl;
        }
    }
    sqlite3_finalize(indexes);
    sqlite3_close(db);
    err() << "plans: " << plannedStatements().size() << " statements, " << used.size() << " indexes used" << Qt::endl;
#else
    Q_UNUSED(path);
#endif
}

// Opens the book as the default connection, as start-up leaves the file:
// its log a write-ahead log, every table, column and index prepared.
bool openAsStartUpLeavesIt(const QString &path)
{
    QString failure;
    if (!openDefaultDatabase(path, &failure)) {
        err() << failure << Qt::endl;
        return false;
    }
    useWriteAheadLog(QSqlDatabase::database());
    const BookPreparation prepared = prepareBooks(QSqlDatabase::database(), path);
    if (prepared.outcome != BookPreparation::Outcome::Prepared) {
        err() << prepared.title << ": " << prepared.text << Qt::endl;
        return false;
    }
    notePlannedStatements();
    return true;
}

// A kept book gets what start-up adds to a book once (its tables and
// indexes), so no case pays that one-time cost.
bool bringUpToDate(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    if (!openAsStartUpLeavesIt(path))
        return false;
    closeDefaultConnection();
    err() << "kept book " << path << " brought up to date in " << timer.elapsed() << " ms" << Qt::endl;
    return true;
}

// The prepared book of each scale built in this run.
std::map<int, QString> &built()
{
    static std::map<int, QString> books;
    return books;
}

std::map<int, QString> &rawBooks()
{
    static std::map<int, QString> raw;
    return raw;
}

// The generated book of the scale, built once per run (or kept from an
// earlier run when asked) and then prepared as the program's first start
// prepares it; the book as built stays beside it (".raw"). Empty after a
// failure, which is reported.
QString bookOfScale(const QTemporaryDir &dir, int scale)
{
    const auto found = built().find(scale);
    if (found != built().end())
        return found->second;
    const QString kept = qEnvironmentVariable("ORVIQ_BENCH_BOOK");
    QString path = kept.isEmpty() ? dir.filePath(QStringLiteral("book%1.db").arg(scale)) : kept;
    if (!kept.isEmpty() && scale != 1)
        path += QStringLiteral(".%1y").arg(10 * scale);
    const QString raw = path + QStringLiteral(".raw");
    const int reuseMode = qEnvironmentVariableIntValue("ORVIQ_BENCH_REUSE");
    const bool reuse = reuseMode >= 1 && QFile::exists(path) && QFile::exists(raw);
    if (!reuse) {
        QElapsedTimer timer;
        timer.start();
        QString failure;
        if (!TenYearBook::build(raw, &failure)) {
            err() << "The book could not be built: " << failure << Qt::endl;
            return QString();
        }
        err() << 10 * scale << "-year book built in " << timer.elapsed() << " ms" << Qt::endl;
        timer.restart();
        if (!FileWriter::copyFile(raw, path, &failure) || !bringUpToDate(path)) {
            err() << "The book could not be prepared: " << failure << Qt::endl;
            return QString();
        }
    } else if (reuseMode == 2 && !bringUpToDate(path)) {
        return QString();
    }
    rawBooks()[scale] = raw;
    built()[scale] = path;
    return path;
}

// Runs one case at the bench's current scale on a copy of its book; false
// when the book could not be made or opened.
bool runCase(const BenchCase &c, const QTemporaryDir &dir, int index)
{
    const QString path = dir.filePath(QStringLiteral("case%1.db").arg(index));
    if (!c.emptyBook) {
        const QString book = bookOfScale(dir, TenYearBook::scale());
        if (book.isEmpty())
            return false;
        // On the disk before anything is timed: a copy the system is still
        // writing out would slow the case's first steps on a slow disk.
        QString failure;
        if (!FileWriter::copyFile(book, path, &failure)) {
            err() << "The book could not be copied to " << path << ": " << failure << Qt::endl;
            return false;
        }
    }
    if (!openAsStartUpLeavesIt(path))
        return false;
    Clock::setNow(QDateTime(TenYearBook::lastDay(), QTime(18, 0)));
    g_current = c.name;
    g_step = 0;
    g_counted.clear();
    g_countedSoFar = 0;
    c.run();
    Clock::reset();
    closeDefaultConnection();
    QFile::remove(path);
    return true;
}

} // namespace

QString rawBookPath()
{
    return rawBooks()[TenYearBook::scale()];
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    initOrviqResources();
    QStringList filters;
    int scale = 1;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--scale") && i + 1 < args.size())
            scale = std::max(1, args.at(++i).toInt());
        else
            filters << args.at(i);
    }

    QTemporaryDir dir;
    int index = 0;
    for (const BenchCase &c : cases()) {
        if (!filters.isEmpty()
            && std::none_of(filters.cbegin(), filters.cend(), [&c](const QString &f) { return c.name.contains(f); }))
            continue;
        // The ten-year figures first, then (when asked) the same case on the
        // larger book, so both runs see the machine alike.
        for (int s = 1; s <= scale; s += std::max(1, scale - 1)) {
            TenYearBook::setScale(s);
            if (!runCase(c, dir, ++index))
                return 1;
        }
    }
    if (!built().empty())
        reportUnplannedIndexes(built().begin()->second);
    if (scale > 1)
        printScaledTable(scale);
    else
        printTable();
    return 0;
}
