#include "startup.h"

#include "app/bookboxes.h"
#include "app/bookpreparation.h"
#include "app/bookupkeep.h"
#include "app/mainwindow.h"
#include "bookfile/booklock.h"
#include "bookfile/booklog.h"
#include "bookfile/bookmend.h"
#include "bookfile/bookopen.h"
#include "bookfile/databasefiles.h"
#include "bookfile/savedvouchers.h"
#include "books/coretables.h"
#include "books/indexregistry.h"
#include "core/filewriter.h"
#include "core/bookindexes.h"
#include "core/prompts.h"
#include "core/schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <optional>


static void initResourcesOutsideNamespace()
{
    Q_INIT_RESOURCE(resources);
}

void initOrviqResources()
{
    initResourcesOutsideNamespace();
}

bool openDefaultDatabase(const QString &path, QString *failureText, QString *failureTitle)
{
    const BookOpening opening = openBook(path);
    if (opening.opened())
        return true;
    const BookBox box = openingBox(path, opening);
    if (failureTitle)
        *failureTitle = box.title;
    if (failureText)
        *failureText = box.text;
    return false;
}

QStringList createCoreTables(QSqlDatabase db)
{
    return createAllCoreTables(db);
}

bool prepareBookIndexes(QSqlDatabase db, QString *error)
{
    BookIndexes::declare(indexRegistry());
    BookIndexes::declareFormerParts(formerDerivedParts());
    return BookIndexes::carryOut(db, BookIndexes::plan(db), error);
}

void createCoreIndexes(QSqlDatabase db)
{
    QString error;
    if (!prepareBookIndexes(db, &error))
        qWarning() << "Book indexes:" << error;
}

void substituteFonts()
{
    // DejaVu Sans (fonts-dejavu-core) has the rupee sign, so "₹" prints.
    const QString segoe = QStringLiteral("Segoe UI");
    if (!QFont::substitutes(segoe).contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive))
        QFont::insertSubstitution(segoe, QStringLiteral("DejaVu Sans"));
}

QSize windowSizeWithin(const QSize &wanted, const QSize &minimum, const QSize &available, int titleBar)
{
    const QSize room(available.width(), available.height() - titleBar);
    return wanted.boundedTo(room).expandedTo(minimum);
}

namespace {

// Says, with a wait cursor and the share done, that the books are being
// prepared; shown only where that takes a while.
class PreparingWindow
{
public:
    explicit PreparingWindow(bool shown)
    {
        if (!shown)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_window.reset(new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint));
        m_window->setWindowTitle(QStringLiteral("Orvi-Q"));
        auto *layout = new QVBoxLayout(m_window.get());
        auto *text = new QLabel(QStringLiteral("Preparing the books for their first use..."), m_window.get());
        text->setTextFormat(Qt::PlainText);
        m_bar = new QProgressBar(m_window.get());
        m_bar->setRange(0, 100);
        layout->addWidget(text);
        layout->addWidget(m_bar);
        m_window->resize(420, m_window->sizeHint().height());
        m_window->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~PreparingWindow()
    {
        if (m_window)
            QApplication::restoreOverrideCursor();
    }
    bool shown() const { return bool(m_window); }
    PreparingWindow(const PreparingWindow &) = delete;
    PreparingWindow &operator=(const PreparingWindow &) = delete;

    void step(int done, int total)
    {
        if (!m_window)
            return;
        const int percent = total > 0 ? done * 100 / total : 100;
        if (percent == m_bar->value())
            return;
        m_bar->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    std::unique_ptr<QWidget> m_window;
    QProgressBar *m_bar = nullptr;
};

} // namespace

namespace {

// Opens the book and checks it; where the check finds damage outside the
// rows the book is mended from them and opened anew. False with the box to
// show.
bool openCheckedBooks(const QString &path, bool existingFile, BookBox *box)
{
    BookOpening opening = openBook(path);
    if (opening.opened())
        opening = checkOpenedBook(appDatabase(), existingFile);
    if (opening.opened())
        return true;
    *box = openingBox(path, opening);
    if (opening.outcome != BookOpening::Outcome::Damaged || !databaseAvailable())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BookMend mend = mendBookFromRows(path);
    QApplication::restoreOverrideCursor();
    if (!mend.mended()) {
        *box = notMendedBox(path, opening.findings, mend);
        return false;
    }
    qWarning().noquote() << QStringLiteral("Start-up: the books were damaged outside their rows and were mended "
                                           "from them, every row proven there; the file as it was is kept as %1: %2")
                                .arg(QDir::toNativeSeparators(mend.keptFile),
                                     opening.findings.mid(0, 5).join(QStringLiteral("; ")));
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    opening = openBook(path);
    if (opening.opened())
        opening = checkOpenedBook(appDatabase(), existingFile);
    if (!opening.opened()) {
        *box = openingBox(path, opening);
        return false;
    }
    const BookBox mended = booksMendedBox(mend, false);
    Prompts::information(nullptr, mended.title, mended.text, mended.details);
    return true;
}

// Keeps the event loop turning, input held back, until the window is on
// screen.
void waitUntilShown(QWidget *window)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    } while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 3000);
}

} // namespace

int runApplication(QApplication &app, const QString &databasePath)
{
    initOrviqResources();
    substituteFonts();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/new/prefix1/logo.ico")));

    // A book that nothing can be saved to is refused now, never found out at
    // the first save.
    const auto refuseUnwritable = [&databasePath] {
        const QString why = bookNotWritableReason(databasePath);
        if (why.isEmpty())
            return false;
        Prompts::critical(nullptr, QStringLiteral("Database Not Writable"),
                          QStringLiteral("Orvi-Q cannot save to the database, so it will not open it.\n\nPath:\n")
                              + QDir::toNativeSeparators(databasePath) + QStringLiteral("\n\n") + why);
        return true;
    };
    // Two copies on one file would draw the same document numbers: the
    // second one leaves before it touches the database. The lock is held on
    // the file itself, so the file is made (empty, as SQLite would) first.
    if (!QFileInfo::exists(databasePath)) {
        if (refuseUnwritable())
            return -1;
        QFile create(databasePath);
        create.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    // Only a plain file is a book: SQLite would wait on a FIFO for ever.
    if (!QFileInfo(databasePath).isFile()) {
        Prompts::critical(nullptr, QStringLiteral("Database Connection Error"),
                          databaseOpenFailureText(databasePath, QStringLiteral("It is not a plain file.")));
        return -1;
    }
    BookLock lock;
    QString lockFailure;
    switch (lock.take(databasePath, &lockFailure)) {
    case BookLock::Outcome::Taken:
        break;
    case BookLock::Outcome::HeldElsewhere:
        Prompts::critical(nullptr, QStringLiteral("Orvi-Q Already Running"),
                          QStringLiteral("Orvi-Q is already running with this database.\n\nDatabase file:\n")
                              + QDir::toNativeSeparators(databasePath));
        return -1;
    case BookLock::Outcome::Failed:
        Prompts::critical(nullptr, QStringLiteral("Database Not Locked"),
                          QStringLiteral("Orvi-Q could not lock the database file, so it cannot make sure that "
                                         "no other copy of Orvi-Q uses it, and will not open it.\n\nPath:\n")
                              + QDir::toNativeSeparators(databasePath) + QStringLiteral("\n\nError:\n")
                              + lockFailure);
        return -1;
    }
    BookLock::setCurrent(&lock);
    if (refuseUnwritable())
        return -1;

    // What a backup, restore, delete-all or mend killed midway left behind,
    // before anything needs the room it takes.
    removeAbandonedCopies(databasePath);
    const bool existingFile = QFileInfo(databasePath).size() > 0;
    BookBox refused;
    if (!openCheckedBooks(databasePath, existingFile, &refused)) {
        appDatabase().close();
        Prompts::critical(nullptr, refused.title, refused.text, refused.details);
        return -1;
    }

    // From here on, where each write goes is noted until it ends.
    FileWriter::setWritesNote(writesNotePath(databasePath));
    struct WritesNoted
    {
        ~WritesNoted() { FileWriter::setWritesNote(QString()); }
    } writesNoted;

    QSqlDatabase db = appDatabase();
    // What is saved from here on is what a damaged file could cost: a
    // damaged file's message names it.
    const VoucherMarks saved = noteVoucherMarks(db);
    // Every table, column and index before the window, so the window takes
    // clicks from the moment it shows; where that takes a while (a first
    // start on years of books) a small window says so until the main window
    // is on screen.
    std::optional<PreparingWindow> preparing;
    preparing.emplace(preparationTakesTime(db));
    const BookPreparation prepared
        = prepareBooks(db, databasePath, [&preparing](int done, int total) { preparing->step(done, total); });
    // A log held for want of room on the disk is told as it begins, from
    // the event loop.
    setWhenLogHeldForRoom([](const QString &log) {
        const BookBox box = logHeldBox(log, false);
        Prompts::warning(nullptr, box.title, box.text);
    });
    // The book keeps a write-ahead log once its preparation is done, so a
    // refused preparation leaves every byte of it; a book that keeps one
    // already keeps it.
    const bool logged = (prepared.outcome == BookPreparation::Outcome::Prepared || keepsWriteAheadLog(db))
                        && useWriteAheadLog(db);
    // For the rest of the run no page or posting makes a table, column or
    // index.
    struct SchemaStepsClosed
    {
        SchemaStepsClosed() { closeSchemaSteps(true); }
        ~SchemaStepsClosed() { closeSchemaSteps(false); }
    } schemaStepsClosed;
    if (prepared.outcome != BookPreparation::Outcome::Prepared) {
        // The box that ends preparing stands alone on the screen.
        preparing.reset();
        Prompts::warning(nullptr, prepared.title, prepared.text);
    }

    MainWindow window;
    // Opened whole on a laptop screen even where it is not maximised, so the
    // status bar is never under the taskbar.
    if (const QScreen *screen = window.screen()) {
        window.resize(windowSizeWithin(window.size(), window.minimumSize(), screen->availableSize(),
                                       window.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    }
    window.showMaximized();
    if (preparing && preparing->shown())
        waitUntilShown(&window);
    preparing.reset();
    // The file's check comes after the window, on a connection of its own;
    // a book without its log would hold every save back while it reads.
    auto upkeep = std::make_unique<BookUpkeep>(&window, databasePath);
    upkeep->setEarlierFailures(prepared.failures);
    upkeep->setSavedSince(saved);
    upkeep->setFileChecked(logged);
    upkeep->start();
    // A window closed while it was being shown asked to quit before the
    // event loop ran, which nothing would answer.
    const int code = window.isVisible() ? app.exec() : 0;
    // The check is stopped and its connection closed before the book's,
    // which takes the log into the file as the last one.
    upkeep.reset();
    // Where the disk still has no room for the log, it stays beside the
    // book at the close, and the user is told so.
    setWhenLogHeldForRoom({});
    if (!writeBackLog(appDatabase()) && logHeldForRoom(appDatabase())) {
        const BookBox box = logHeldBox(logFileOf(appDatabase()), true);
        Prompts::warning(nullptr, box.title, box.text);
    }
    // SQLite's locks of the file go with any descriptor of it closed: the
    // book's lock is given up after its connection.
    appDatabase().close();
    return code;
}
