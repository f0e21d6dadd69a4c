#ifndef ORVIQ_BENCH_H
#define ORVIQ_BENCH_H

// How to add a case:
//   static BenchRegistrar myCase(QStringLiteral("my-page"), [] {
//       const PageTimes t = timePage([] { return new MyPage; },
//                                    clickButton("btnRefresh"));
//       BenchTable::pageRow(QStringLiteral("My page"), t, timeSql(kMyPageSql));
//       BenchTable::row(QStringLiteral("My page"), QStringLiteral("post a voucher"), postMs, sqlMs);
//   });
// Each case runs on its own copy of the ten-year book (bench/tenyearbook.h),
// or of the twenty-year book on the second run of `--scale 2`,
// opened as the default connection after start-up's table and index steps,
// with the clock fixed to the book's last day. `orviq_bench` runs every case
// and prints one table; `orviq_bench NAME` runs the cases whose name holds NAME.

#include "core/prompts.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QVariantList>

#include <functional>

class QAbstractItemModel;
class QSqlQuery;

class QWidget;

struct BenchCase
{
    QString name;
    std::function<void()> run;
    bool emptyBook = false;
};

// Registers a case at start-up; each case gets a fresh copy of the book, or
// an empty book when emptyBook is set.
struct BenchRegistrar
{
    BenchRegistrar(const QString &name, std::function<void()> run, bool emptyBook = false);
};

// Milliseconds of one page: built and first shown, refreshed, and shown
// again after being hidden (a later visit). A negative figure was not timed.
struct PageTimes
{
    double firstShow = -1;
    double refresh = -1;
    double laterVisit = -1;
};

// Builds the page (make), shows it and lets events run: first show. Then
// refresh (when given) and a hide/show: later visit. The page is deleted.
PageTimes timePage(const std::function<QWidget *()> &make,
                   const std::function<void(QWidget *)> &refresh = {});

// A refresh step for timePage: clicks the page's button of that object name.
std::function<void(QWidget *)> clickButton(const char *objectName);

// Milliseconds of a statement run directly on the book and every value of
// every row read; the best of three runs. Values bind to "?" in order, or to
// the named placeholders in the order they first appear.
double timeSql(const QString &sql, const QVariantList &values = {});

// Milliseconds a callable takes (events processed after it).
double timeMs(const std::function<void()> &work);

// The process's resident memory in MB (VmRSS); negative when unknown.
double residentMb();

// A list read to its end, then checksums to compare builds: the ids (column
// 0) in their order, and every cell's text, colour, font and alignment, of
// every row or only of the first cellRows rows. Each 12 hex digits.
struct ListDigest
{
    int rows = 0;
    QByteArray ids;
    QByteArray cells;
};
ListDigest readListDigest(QAbstractItemModel *model, int cellRows = -1);

// Prepares a generator's statement or stops the bench with the reason: a
// book missing its rows would only give figures that look too good.
void prepareOrStop(QSqlQuery &q, const QString &sql);

// The running program as start-up leaves it: the main window built, themed
// and shown, every page in it built. A page's first show there is only the
// visit (timePage also counts building the page and the process's first
// window and style sheet, which the program does at start-up).
class RunningProgram
{
public:
    RunningProgram();
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // The window's page of that class.
    template<typename Page>
    Page *page() const
    {
        return m_window->findChild<Page *>();
    }
    // Milliseconds of making the page current, as a click in the sidebar
    // does, with events processed.
    double visit(QWidget *page);
    // Milliseconds of leaving the current page (hidden, events processed),
    // apart from showing the next one; the next visit then only shows it.
    double leave(QWidget *page);
    // Every page of the window, in sidebar-registry order.
    QList<QWidget *> pages() const;
    QMainWindow *window() const { return m_window; }

private:
    QMainWindow *m_window = nullptr;
};

// Closes every box with OK and every dialog with Cancel, as a person
// looking round the pages would.
class LookingRound : public Prompts::Handler
{
public:
    int answer(const Prompts::Request &request) override;
    QString answerPath(const Prompts::Request &) override { return QString(); }
};

// The generated book of the bench's current scale as it was before the
// program first opened it (its rows only); cases copy it, never write it.
QString rawBookPath();

namespace BenchTable {
// One line of the table: the page or action, what was timed, its time and
// the time of its main SQL (ratio = pageMs / sqlMs).
void row(const QString &page, const QString &what, double pageMs, double sqlMs = -1);
// A line giving megabytes in place of a time.
void memoryRow(const QString &page, const QString &what, double mb);
// A line giving another figure in place of a time, with its unit.
void valueRow(const QString &page, const QString &what, double value, const QString &unit);
// A page's first show, refresh and later visit against its main SQL (ratio
// of the first show).
void pageRow(const QString &page, const PageTimes &times, double sqlMs = -1);
// The same for another step than the page's show (first and second round).
void pageRow(const QString &page, const QString &what, const PageTimes &times);
} // namespace BenchTable

#endif // ORVIQ_BENCH_H
