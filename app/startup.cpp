#include "startup.h"

#include "app/databasefiles.h"
#include "app/booklock.h"
#include "app/bookpreparation.h"
#include "app/bookupkeep.h"
#include "app/derivedparts.h"
#include "app/mainwindow.h"
#include "app/savedvouchers.h"
#include "books/coretables.h"
#include "books/indexregistry.h"
#include "core/filewriter.h"
#include "core/bookindexes.h"
#include "core/prompts.h"
#include "core/booklog.h"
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

namespace {

const char *const kSchemaProbeSql = R"(
SELECT COUNT(*) FROM sqlite_master
)";

const char *const kTableCountSql = R"(
SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'
)";

} // namespace

QString databaseFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orviq_core.db"));
}

QString databaseOpenFailureText(const QString &path, const QString &driverError)
{
    return QStringLiteral("Database file open nahi ho payi.\n\nPath:\n")
           + QDir::toNativeSeparators(path) + QStringLiteral("\n\nError:\n") + driverError;
}


QString writesNotePath(const QString &databasePath)
{
    const QFileInfo book(databasePath);
    return book.absoluteDir().filePath(QLatin1Char('.') + book.fileName() + QStringLiteral(".orviq-writes"));
}

QStringList removeAbandonedCopies(const QString &databasePath)
{
    // Beside the books as they were reached and as they are, in the folder
    // the backups are proposed in, and wherever a write was going on when
    // the program last ended.
    const QString canonical = QFileInfo(databasePath).canonicalFilePath();
    QStringList folders{QFileInfo(databasePath).absolutePath(), QDir::homePath()};
    if (!canonical.isEmpty())
        folders << QFileInfo(canonical).absolutePath();
    const QString note = writesNotePath(databasePath);
    folders << FileWriter::notedFolders(note);
    folders.removeDuplicates();
    QStringList removed;
    for (const QString &folder : std::as_const(folders)) {
        for (const QString &name : FileWriter::removeAbandonedTemporaries(folder))
            removed << QDir(folder).filePath(name);
    }
    QFile::remove(note);
    if (!removed.isEmpty())
        qInfo().noquote() << QStringLiteral("Start-up: removed what an interrupted copy left: %1")
                                 .arg(removed.join(QStringLiteral(", ")));
    return removed;
}

QString damagedBookText(const QString &path, const QString &problems)
{
    return QStringLiteral("The database file is damaged, so Orvi-Q will not use it:\n")
           + QDir::toNativeSeparators(path)
           + QStringLiteral("\n\nRestore the latest backup: copy it in place of this "
                            "file (keep the damaged file aside), then start Orvi-Q "
                            "again.\n\nProblem found:\n")
           + problems;
}

namespace {

// Opens the default connection and reads its schema; the driver's error and
// SQLite's code when that fails (the connection closed again).
bool openAndProbe(const QString &path, QString *error, QString *code)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    // A posting waits, rather than fails, while start-up's check of the whole
    // file reads it on a connection of its own.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open()) {
        *error = db.lastError().text();
        *code = db.lastError().nativeErrorCode();
        return false;
    }
    // SQLite opens any file lazily; reading the schema is what tells a
    // damaged file (or someone else's bytes) from the books, and it writes
    // nothing.
    QSqlQuery probe(db);
    if (probe.exec(QString::fromLatin1(kSchemaProbeSql)) && probe.next())
        return true;
    *error = probe.lastError().text();
    *code = probe.lastError().nativeErrorCode();
    probe.finish();
    db.close();
    return false;
}

} // namespace

bool openDefaultDatabase(const QString &path, QString *failureText, QString *failureTitle)
{
    QString error;
    QString code;
    const QString corrupt = QStringLiteral("11");
    bool opened = openAndProbe(path, &error, &code);
    // SQLITE_CORRUPT: a schema that cannot be read. Where only the
    // program's own former parts are damaged they are taken out; start-up
    // makes its own indexes again.
    if (!opened && code == corrupt) {
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        declareBookParts();
        QStringList setAside;
        QString refusal;
        if (setAsideDamagedDerivedParts(path, &setAside, &refusal)) {
            opened = openAndProbe(path, &error, &code);
            if (opened)
                qWarning().noquote() << QStringLiteral("Start-up: damaged parts derived from the rows taken out of "
                                                       "the book, to be made again: %1")
                                            .arg(setAside.join(QStringLiteral(", ")));
        } else if (!refusal.isEmpty()) {
            error = refusal;
        }
    }
    // A core table without a column every book has had is damaged: given an
    // empty column in its place, every figure of it would read nothing.
    if (opened) {
        const QStringList lost = lostCoreColumns(appDatabase());
        if (lost.isEmpty())
            return true;
        appDatabase().close();
        error = lost.join(QLatin1Char('\n'));
        code = corrupt;
    }
    if (code == corrupt) {
        if (failureTitle)
            *failureTitle = QStringLiteral("Database Damaged");
        if (failureText)
            *failureText = damagedBookText(path, error);
        return false;
    }
    if (failureTitle)
        *failureTitle = QStringLiteral("Database Connection Error");
    if (failureText)
        *failureText = databaseOpenFailureText(path, error);
    return false;
}

bool checkOpenedBooks(QSqlDatabase db, const QString &path, bool existingFile, QString *title,
                      QString *text, QString *damage)
{
    // A new or empty file has nothing to check: it becomes a new book.
    if (existingFile) {
        QString problems;
        if (!quickCheck(db, &problems)) {
            *title = QStringLiteral("Database Damaged");
            *text = damagedBookText(path, problems);
            if (damage)
                *damage = problems;
            return false;
        }
    }
    QSqlQuery q(db);
    const bool hasTables = q.exec(QString::fromLatin1(kTableCountSql)) && q.next()
                           && q.value(0).toLongLong() > 0;
    q.finish();
    // Another program's tables are never taken for the books, nor added to.
    if (hasTables && coreTableCount(db) == 0) {
        *title = QStringLiteral("Database Connection Error");
        *text = databaseOpenFailureText(
            path, QStringLiteral("The file holds another program's tables and none of the Orvi-Q "
                                 "tables."));
        return false;
    }
    return true;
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

const QString kDamagedTitle = QStringLiteral("Database Damaged");

// Opens the book and checks it; where the check finds damage outside the
// rows the book is made again from them and opened anew. False with the
// box to show.
bool openCheckedBooks(const QString &path, bool existingFile, QString *title, QString *text)
{
    if (!openDefaultDatabase(path, text, title))
        return false;
    QString damage;
    if (checkOpenedBooks(appDatabase(), path, existingFile, title, text, &damage))
        return true;
    if (*title != kDamagedTitle)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BookMend mend = rebuildActiveBookFromRows();
    QApplication::restoreOverrideCursor();
    if (mend.outcome != BookMend::Outcome::Mended) {
        *text = notMendedText(path, damage, mend);
        return false;
    }
    qWarning().noquote() << QStringLiteral("Start-up: the books were damaged outside their rows and were made "
                                           "again from them, every row proven there; the file as it was is kept "
                                           "as %1: %2")
                                .arg(QDir::toNativeSeparators(mend.keptFile), damage);
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    if (!openDefaultDatabase(path, text, title))
        return false;
    if (!checkOpenedBooks(appDatabase(), path, existingFile, title, text))
        return false;
    Prompts::information(nullptr, QStringLiteral("Books Mended"), booksMendedText(mend, false));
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
    QString failure;
    QString title;
    if (!openCheckedBooks(databasePath, existingFile, &title, &failure)) {
        appDatabase().close();
        Prompts::critical(nullptr, title, failure);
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
        Prompts::warning(nullptr, logHeldTitle(), logHeldText(log, false));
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
    if (prepared.outcome != BookPreparation::Outcome::Prepared)
        Prompts::warning(nullptr, prepared.title, prepared.text);

    MainWindow window;
    // Opened whole on a laptop screen even where it is not maximised, so the
    // status bar is never under the taskbar.
    if (const QScreen *screen = window.screen()) {
        window.resize(windowSizeWithin(window.size(), window.minimumSize(), screen->availableSize(),
                                       window.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    }
    window.showMaximized();
    if (preparing->shown())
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
    if (!writeBackLog(appDatabase()) && logHeldForRoom(appDatabase()))
        Prompts::warning(nullptr, logHeldTitle(), logHeldText(logFileOf(appDatabase()), true));
    // SQLite's locks of the file go with any descriptor of it closed: the
    // book's lock is given up after its connection.
    appDatabase().close();
    return code;
}
