/*
 * Times the program's start on a book and what follows it: the window alone, the first and later
 * starts, the file's check after the window, and sales saved or the book closed while that check
 * reads. startUpToTheWindow() opens and prepares the book and returns a window that the caller
 * owns; upkeepAfterTheWindow() then turns the event loop until the check is over. Callers delete
 * the window and call closeSchemaSteps(false) before the next start, which closes the default
 * connection first. RunningProgram and LookingRound serve cases that walk through the pages. A
 * figure of -1 stands for a step that could not be timed.
 */
#include "bench.h"

#include "app/bookpreparation.h"
#include "bookfile/bookopen.h"
#include "app/bookupkeep.h"
#include "bookfile/savedvouchers.h"
#include "bookfile/databasefiles.h"
#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "app/startup.h"
#include "core/filewriter.h"
#include "bookfile/booklog.h"
#include "core/schema.h"
#include "books/paymentmethods.h"
#include "books/documentprefixes.h"
#include "sales/gstsaleposting.h"
#include "sales/salesposting.h"
#include "tenyearbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

RunningProgram::RunningProgram()
    : m_window(new MainWindow)
{
    m_window->show();
    // Handles the events queued by the show, so that a first visit() is not charged for them.
    QApplication::processEvents();
}

RunningProgram::~RunningProgram()
{
    delete m_window;
    QApplication::processEvents();
}

// Times the switch to a page, or gives -1 for a null page or one that is not directly in a stack
// of this window. Switching to the page already current does nothing, so that time means little.
double RunningProgram::visit(QWidget *page)
{
    // Pages are built inside the window's page stack.
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    if (!stack || stack->window() != m_window)
        return -1;
    return timeMs([stack, page] { stack->setCurrentWidget(page); });
}

// Times the hiding of the current page. The stack still counts it as current afterwards, so
// visit() brings it back only once another page has been shown in between.
double RunningProgram::leave(QWidget *page)
{
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    if (!stack || stack->window() != m_window || stack->currentWidget() != page)
        return -1;
    return timeMs([page] { page->hide(); });
}

// Dialogs are dismissed and other prompts get Ok, so that no run waits for a person.
int LookingRound::answer(const Prompts::Request &request)
{
    return request.kind == Prompts::Kind::Dialog ? int(QDialog::Rejected) : int(QMessageBox::Ok);
}

// Finds the page stack by its size: the first one holding as many widgets as the registry has
// pages. The pages come in stack order, and the list is empty when no stack matches.
QList<QWidget *> RunningProgram::pages() const
{
    QList<QWidget *> pages;
    for (QStackedWidget *stack : m_window->findChildren<QStackedWidget *>()) {
        if (stack->count() != pageRegistry().size())
            continue;
        for (int i = 0; i < stack->count(); ++i)
            pages.append(stack->widget(i));
        break;
    }
    return pages;
}

// The time covers building the window and show() itself, not the events the show leaves queued or
// the deletion.
static void timeMainWindow(const QString &what)
{
    MainWindow *window = nullptr;
    BenchTable::row(QStringLiteral("Main window"), what, timeMs([&window] {
                        window = new MainWindow;
                        window->show();
                    }));
    delete window;
}

static BenchRegistrar mainWindowCase(QStringLiteral("main-window"), [] {
    timeMainWindow(QStringLiteral("on screen (ten-year book)"));
});

static BenchRegistrar mainWindowEmptyCase(
    QStringLiteral("main-window-empty"), [] { timeMainWindow(QStringLiteral("on screen (empty book)")); },
    true);

// The inner block ends the local QSqlDatabase before removeDatabase(), since Qt warns of a
// connection still in use while a copy of it lives.
static void closeBook()
{
    {
        QSqlDatabase db = appDatabase();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// A file that cannot be opened yields the digest of no bytes, not an empty array.
static QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return hash.result();
}

// The process's CPU time, all its threads, in milliseconds.
static double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time together: 1 s and 250,000 µs make 1250 ms.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Start-up on the book as the program does it, up to the window on screen:
// opened, checked when the file was there already, its log made a
// write-ahead log, every table, column and index prepared.
static MainWindow *startUpToTheWindow(const QString &path, bool withCheck, double *ms, VoucherMarks *saved = nullptr,
                                      BookPreparation *preparation = nullptr)
{
    closeBook();
    MainWindow *window = nullptr;
    bool opened = false;
    *ms = timeMs([&] {
        QString failure;
        // The check runs only on a book that opened and only when asked for; either failure leaves
        // the window null and the time at -1.
        opened = openDefaultDatabase(path, &failure) && (!withCheck || checkOpenedBook(appDatabase(), true).opened());
        if (!opened)
            return;
        // The marks are taken before prepareBooks() works on the book.
        if (saved)
            *saved = noteVoucherMarks(appDatabase());
        const BookPreparation prepared = prepareBooks(appDatabase(), path);
        // A preparation that falls short is only logged, and the start goes on to the window.
        if (prepared.outcome != BookPreparation::Outcome::Prepared)
            qWarning().noquote() << "start-up:" << prepared.title << prepared.text;
        useWriteAheadLog(appDatabase());
        if (preparation)
            *preparation = prepared;
        // Set before the window is built and only when the book opened; callers set it back to
        // false once the window is gone.
        closeSchemaSteps(true);
        window = new MainWindow;
        window->show();
    });
    if (!opened)
        *ms = -1;
    return window;
}

// The upkeep that follows the window, to its end: wall time, and the
// process's CPU time meanwhile.
static double upkeepAfterTheWindow(MainWindow *window, const QString &path, double *cpuMs = nullptr)
{
    if (!window)
        return -1;
    LookingRound answers;
    BookUpkeep upkeep(window, path);
    const double cpuBefore = processCpuMs();
    const double ms = timeMs([&upkeep] {
        upkeep.start();
        // The check needs the event loop to turn. Waiting for events, up to 50 ms at a time, keeps
        // this loop from spinning and adding its own CPU time to the figure.
        while (!upkeep.isFinished())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    });
    if (cpuMs)
        *cpuMs = processCpuMs() - cpuBefore;
    return ms;
}

// Taken in turns with and without the check, so that a busy machine weighs
// on both alike.
static void timeStartup(const QString &path, bool withCheck)
{
    double ms = -1;
    MainWindow *window = startUpToTheWindow(path, withCheck, &ms);
    BenchTable::row(QStringLiteral("Start-up"),
                    withCheck ? QStringLiteral("opened, checked, window on screen")
                              : QStringLiteral("opened, window on screen, no check"),
                    ms);
    if (withCheck) {
        double cpu = -1;
        BenchTable::row(QStringLiteral("Start-up"), QStringLiteral("the file's check after the window"),
                        upkeepAfterTheWindow(window, path, &cpu));
        BenchTable::row(QStringLiteral("Start-up"), QStringLiteral("the file's check after the window, CPU time"),
                        cpu);
    }
    // The window goes before the next start closes the connection it was built on.
    delete window;
    closeSchemaSteps(false);
}

static double megabytesOf(const QString &path)
{
    // A missing file counts as 0, which is why the ratios below test their divisor.
    return double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

// The first start of a book that holds its rows only, then a later start of
// the same file: the window, what follows it, and the file's size before and
// after.
static BenchRegistrar firstStartCase(QStringLiteral("first-start"), [] {
    const QString book = appDatabase().databaseName();
    closeBook();
    // The case works on a copy of the raw book, so the raw book stays as it was for other runs.
    const QString path = book + QStringLiteral(".first");
    QString failure;
    if (!FileWriter::copyFile(rawBookPath(), path, &failure)) {
        BenchTable::row(QStringLiteral("First start"), QStringLiteral("copy FAILED: ") + failure, -1);
        return;
    }
    const double before = megabytesOf(path);
    BenchTable::memoryRow(QStringLiteral("First start"), QStringLiteral("the raw book before its first start"),
                          before);
    double firstWindow = -1;
    BookPreparation prepared;
    MainWindow *window = startUpToTheWindow(path, true, &firstWindow, nullptr, &prepared);
    BenchTable::row(QStringLiteral("First start"), QStringLiteral("opened, checked, prepared, window on screen"),
                    firstWindow);
    BenchTable::row(QStringLiteral("First start"), QStringLiteral("the file's check after the window"),
                    upkeepAfterTheWindow(window, path));
    delete window;
    closeSchemaSteps(false);
    // Closing the last connection lets SQLite bring the write-ahead log into the book, so the size
    // and the digest below take in what the first start wrote.
    closeBook();
    const double after = megabytesOf(path);
    BenchTable::memoryRow(QStringLiteral("First start"), QStringLiteral("the book after its first start"), after);
    BenchTable::valueRow(QStringLiteral("First start"), QStringLiteral("the book after over the raw book"),
                         before > 0 ? after / before : -1, QStringLiteral("times"));
    const double asked = double(prepared.roomNeeded) / (1024.0 * 1024.0);
    BenchTable::memoryRow(QStringLiteral("First start"), QStringLiteral("free space asked for beside the book"), asked);
    // A book grown from 100 to 300 MB with 250 MB asked for gives 1.25; below 1, the room asked
    // for was less than the growth.
    BenchTable::valueRow(QStringLiteral("First start"), QStringLiteral("free space asked for over what the book grew"),
                         after > before ? asked / (after - before) : -1, QStringLiteral("times"));
    BenchTable::memoryRow(QStringLiteral("First start"), QStringLiteral("free space asked for in the sorting folder"),
                          double(prepared.sortRoomNeeded) / (1024.0 * 1024.0));
    // Taken while the book is closed, and compared with the digest after the later start to show
    // whether that start changed the file.
    const QByteArray afterFirst = fileDigest(path);
    double laterWindow = -1;
    window = startUpToTheWindow(path, true, &laterWindow);
    BenchTable::row(QStringLiteral("Later start"), QStringLiteral("opened, checked, window on screen"), laterWindow);
    double cpu = -1;
    BenchTable::row(QStringLiteral("Later start"), QStringLiteral("the file's check after the window"),
                    upkeepAfterTheWindow(window, path, &cpu));
    BenchTable::row(QStringLiteral("Later start"), QStringLiteral("the file's check after the window, CPU time"),
                    cpu);
    delete window;
    closeSchemaSteps(false);
    closeBook();
    BenchTable::valueRow(QStringLiteral("Later start"), QStringLiteral("the book's bytes as the first start left them"),
                         fileDigest(path) == afterFirst ? 1 : 0, QStringLiteral("(1: the same)"));
    BenchTable::valueRow(QStringLiteral("First start"), QStringLiteral("window on screen, first over later start"),
                         laterWindow > 0 && firstWindow > 0 ? firstWindow / laterWindow : -1, QStringLiteral("times"));
    QFile::remove(path);
    // The case's book is open again for the bench to close.
    openDefaultDatabase(book, &failure);
});

// A sale saved while the file's check after the window reads the whole
// book on its own connection.
static BenchRegistrar saveDuringCheckCase(QStringLiteral("save-during-check"), [] {
    const QString path = appDatabase().databaseName();
    double ms = -1;
    MainWindow *window = startUpToTheWindow(path, true, &ms);
    // Opening stock is raised ahead of at most 21 sales of 3 pieces, 63 in all: up to 20 during
    // the check and one after it.
    QSqlQuery(appDatabase()).exec(QStringLiteral("UPDATE product_master SET opening_stock = 500 WHERE id = 2"));
    GstSaleRequest request;
    request.customerId = 17;
    request.productId = 2;
    request.quantityText = QStringLiteral("3");
    request.rateText = QStringLiteral("120.50");
    request.invoiceDate = TenYearBook::lastDay();
    request.paymentMode = kPaymentCredit;
    request.slabText = QStringLiteral("GST 18%");
    request.businessType = TenYearBook::businessType();
    const auto post = [&request] {
        // Each sale needs a number of its own. It is drawn before the clock starts, so the figure
        // covers the posting alone.
        request.invoiceNo = drawSalesDocumentNumber(kInvoicePrefix).number;
        GstSaleResult result;
        const double ms = timeMs([&] { result = postGstSale(request); });
        return result.ok() ? ms : -1.0;
    };
    {
        LookingRound answers;
        BookUpkeep upkeep(window, path);
        upkeep.start();
        // The check begins once the event loop turns.
        QApplication::processEvents();
        std::vector<double> during;
        // At most 20 sales are posted, with the event loop turned after each so that the check
        // moves on between them.
        while (!upkeep.isFinished() && during.size() < 20) {
            during.push_back(post());
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // The check may outlast the 20 sales; waiting for its end makes the sale after this block
        // one without a check beside it.
        while (!upkeep.isFinished())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // In rising order the slowest sale comes last, and a failed one, at -1, comes first.
        std::sort(during.begin(), during.end());
        BenchTable::row(QStringLiteral("Save during the check"),
                        QStringLiteral("one-line credit sale while the file is checked (slowest of %1)")
                            .arg(during.size()),
                        during.empty() ? -1 : during.back());
    }
    BenchTable::row(QStringLiteral("Save during the check"), QStringLiteral("the same sale after the check"), post());
    // SQLite keeps the write-ahead log in a file named after the book with -wal added.
    BenchTable::valueRow(QStringLiteral("Save during the check"), QStringLiteral("the log beside the book after them"),
                         double(QFileInfo(path + QStringLiteral("-wal")).size()) / 1024.0, QStringLiteral("KB"));
    {
        // A close while the check reads: the time until it has let go.
        LookingRound answers;
        // Held by pointer so that reset() can destroy it inside the timed call.
        auto upkeep = std::make_unique<BookUpkeep>(window, path);
        upkeep->start();
        QElapsedTimer reading;
        reading.start();
        while (reading.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // A check already over after 300 ms leaves nothing to let go of, so the row then gets -1
        // instead of a time.
        const bool stillReading = !upkeep->isFinished();
        const double ms = timeMs([&upkeep] { upkeep.reset(); });
        BenchTable::row(QStringLiteral("Close during the check"),
                        QStringLiteral("until the check has let go of the book"), stillReading ? ms : -1);
    }
    // Both upkeep objects were given this window and are gone by now, so it can be deleted.
    delete window;
    closeSchemaSteps(false);
});

static BenchRegistrar startupCase(QStringLiteral("start-up"), [] {
    const QString path = appDatabase().databaseName();
    for (int turn = 0; turn < 3; ++turn) {
        timeStartup(path, false);
        timeStartup(path, true);
    }
    // The last turn above left the book open, and the check runs on that connection with no window
    // beside it.
    for (int turn = 0; turn < 3; ++turn)
        BenchTable::row(QStringLiteral("Start-up"), QStringLiteral("integrity check alone"),
                        timeMs([] { checkBook(appDatabase(), CheckDepth::Quick); }));
});
