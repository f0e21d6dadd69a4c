// Every box that tells of the book's file (damaged, not mended, mended, no
// room, a full disk) fits a 1366 x 768 laptop screen with its button on it:
// however much a check found, the findings lie in the box's details.
#include "app/bookboxes.h"
#include "app/startup.h"
#include "bookfile/bookpages.h"
#include "core/prompts.h"
#include "support/startupsupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QRect kLaptop(0, 0, 1366, 768);

// A book in a folder as deep as a user's documents: its path is the longest
// line of a box.
const QString kDeepBook = QStringLiteral(
    "/home/chandrasekhar/Documents/Orvi-Q Business Books/Financial Year 2025-26/"
    "Sri Lakshmi Narasimha Traders and Commission Agent/orviq_core.db");

// Keeps each box's details, which ScriptedPrompts does not.
class KeptPrompts : public ScriptedPrompts
{
public:
    int answer(const Prompts::Request &request) override
    {
        requests << request;
        return ScriptedPrompts::answer(request);
    }
    QList<Prompts::Request> requests;
};

// SQLite's own findings on the file, a line each, without its headings.
QStringList quickCheckLines(const QString &path)
{
    QStringList lines;
    for (const QString &row : rowsOf(path, QStringLiteral("PRAGMA quick_check(1000000)"))) {
        for (const QString &line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("*** in database")) && line != QLatin1String("ok"))
                lines << line;
        }
    }
    return lines;
}

// Findings as SQLite words them, on pages of the sales.
QStringList findingsOnSales(int count)
{
    QStringList findings;
    for (int i = 0; i < count; ++i)
        findings << QStringLiteral("Tree 4 page %1 cell %2: 2nd reference to page %3").arg(40 + i).arg(i % 90).arg(
                        9000 + i);
    return findings;
}

// Entries as the index mend names them, with the longest names a shop types.
QStringList entriesOfSales(int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("Sale item INV-2026-%1 Premium Basmati Rice Extra Long Grain 25 Kg Bag XL "
                                  "of 2026-04-%2 \u20b9 9,99,99,99,999.99")
                       .arg(i + 1, 5, 10, QLatin1Char('0'))
                       .arg(10 + i % 19);
    return entries;
}

// The button that shows the details.
QPushButton *detailsButton(QMessageBox *box)
{
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

// What of the box lies off the laptop's screen; empty where nothing does.
QString offScreen(QMessageBox *box)
{
    QStringList off;
    const QSize hint = box->sizeHint();
    if (hint.width() > kLaptop.width() || hint.height() > kLaptop.height())
        off << QStringLiteral("size hint %1 x %2").arg(hint.width()).arg(hint.height());
    const QRect frame = box->frameGeometry();
    if (!kLaptop.contains(frame))
        off << QStringLiteral("box at %1,%2 %3 x %4")
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height());
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    const QRect button = ok ? QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()) : QRect();
    if (!ok || !ok->isVisible() || !kLaptop.contains(button))
        off << QStringLiteral("OK button at %1,%2 %3 x %4")
                   .arg(button.x())
                   .arg(button.y())
                   .arg(button.width())
                   .arg(button.height());
    return off.join(QStringLiteral("; "));
}

} // namespace

class BookBoxesTest : public QObject
{
    Q_OBJECT

public:
    // Under the offscreen platform the screen is a 1366 x 768 laptop's: a
    // message box sizes itself by the screen it is on.
    static void initMain();

private slots:
    void initTestCase();
    void everyBoxFitsALaptopScreen_data();
    void everyBoxFitsALaptopScreen();

private:
    QTemporaryDir m_dir;
    // The damaged refusal of a book with forty pages of its sales
    // overwritten, and SQLite's own findings on it.
    Prompts::Request m_refusal;
    QStringList m_refusalFindings;
};

void BookBoxesTest::initMain()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    static QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("laptop.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

void BookBoxesTest::initTestCase()
{
    substituteFonts();
    // Where the box stands on the screen is the screen's to tell.
    if (QGuiApplication::primaryScreen()->geometry() != kLaptop)
        QSKIP("the screen is not a 1366 x 768 one: run under the offscreen platform");

    const QString path = m_dir.filePath("orviq_core.db");
    QVERIFY(writeFile(path, bookWithManySales()));
    KeptPrompts prompts;
    QCOMPARE(startAndClose(path), 0); // prepared once, as a day's work leaves it
    const QList<quint32> leaves = pagesOf(path, "sales_ledgers", BookPages::Kind::TableLeaf);
    QVERIFY2(leaves.size() >= 60, qPrintable(QString::number(leaves.size())));
    for (int i = 0; i < 40; ++i)
        QVERIFY(scramblePage(path, int(leaves.at(10 + i))));
    m_refusalFindings = quickCheckLines(path);
    QVERIFY(m_refusalFindings.size() >= 40);

    prompts.requests.clear();
    QCOMPARE(startAndClose(path), -1);
    QCOMPARE(prompts.requests.size(), 1);
    m_refusal = prompts.requests.first();
    QCOMPARE(m_refusal.kind, Prompts::Kind::Critical);
    QCOMPARE(m_refusal.title, QStringLiteral("Database Damaged"));
}

void BookBoxesTest::everyBoxFitsALaptopScreen_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QStringList>("findings"); // the long part, empty where none
    QTest::addColumn<int>("inText");           // the most of them the text may show
    QTest::addColumn<int>("held");             // the most the details hold, -1 for all

    QTest::newRow("damaged, forty pages of sales overwritten")
        << m_refusal.title << m_refusal.text << m_refusal.details << m_refusalFindings << 1 << 300;

    const QStringList findings = findingsOnSales(3000);
    // A damaged definition comes first: SQLite's words quote the whole of it.
    BookOpening unread;
    unread.outcome = BookOpening::Outcome::Damaged;
    unread.findings = findings;
    unread.findings.prepend(QStringLiteral("malformed database schema (idx_sales_ledgers_date) - ")
                            + QStringLiteral("CREATE INDEX idx_sales_ledgers_date ON sales_ledgers (date, id) ")
                                  .repeated(16));
    const BookBox opened = openingBox(kDeepBook, unread);
    QTest::newRow("damaged at the open, 3000 findings, the first a thousand characters")
        << opened.title << opened.text << opened.details << unread.findings << 1 << 300;

    BookMend rows;
    rows.outcome = BookMend::Outcome::RowsDamaged;
    rows.cause = BookMend::Cause::DamageOnRows;
    rows.table = QStringLiteral("sales_ledgers");
    rows.page = 40;
    rows.finding = findings.first();
    const BookBox notMended = notMendedBox(kDeepBook, findings, rows);
    QTest::newRow("not mended, 3000 findings, rows damaged")
        << notMended.title << notMended.text << notMended.details << findings << 1 << 300;

    BookMend noRoom;
    noRoom.outcome = BookMend::Outcome::NoRoom;
    noRoom.cause = BookMend::Cause::NoRoom;
    noRoom.folder = QFileInfo(kDeepBook).absolutePath();
    noRoom.roomNeeded = 900LL * 1024 * 1024;
    noRoom.roomFree = 12LL * 1024 * 1024;
    const BookBox room = notMendedBox(kDeepBook, findings, noRoom);
    QTest::newRow("not mended, 3000 findings, no room")
        << room.title << room.text << room.details << findings << 0 << 300;

    BookMend made;
    made.outcome = BookMend::Outcome::Mended;
    made.keptFile = kDeepBook + QStringLiteral(".before_mend_20260409_101500.db");
    made.findings = findings;
    for (int i = 0; i < 40; ++i)
        made.damagedIndexes << QStringLiteral("idx_sales_ledgers_customer_date_%1").arg(i);
    made.freeListDamaged = true;
    const BookBox mended = booksMendedBox(made, true);
    QTest::newRow("mended, 3000 findings, forty indexes")
        << mended.title << mended.text << mended.details << findings << 0 << 300;

    BookMend indexes;
    indexes.outcome = BookMend::Outcome::Mended;
    indexes.keptFile = made.keptFile;
    indexes.tables = QStringList{QStringLiteral("sales_ledgers"), QStringLiteral("invoice_items_history")};
    indexes.entries = entriesOfSales(500);
    indexes.damagedIndexes = QStringList{QStringLiteral("idx_sales_ledgers_date")};
    const BookBox entries = indexesMendedBox(indexes);
    QTest::newRow("indexes mended, 500 entries")
        << entries.title << entries.text << entries.details << indexes.entries << 5 << -1;

    BookOpening full;
    full.outcome = BookOpening::Outcome::DiskFull;
    full.folder = QFileInfo(kDeepBook).absolutePath();
    full.roomFree = 16 * 1024;
    full.error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("disk I/O error"),
                           QSqlError::StatementError, QStringLiteral("4874"));
    const BookBox disk = openingBox(kDeepBook, full);
    QTest::newRow("disk full at the open") << disk.title << disk.text << disk.details << QStringList() << 0 << 0;
}

void BookBoxesTest::everyBoxFitsALaptopScreen()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, details);
    QFETCH(QStringList, findings);
    QFETCH(int, inText);
    QFETCH(int, held);

    // The long part in the details: the text shows a few of it at most, the
    // details all of it or the first few hundred and the count of the rest.
    const QStringList textLines = text.split(QLatin1Char('\n'));
    int shown = 0;
    for (const QString &finding : findings)
        shown += textLines.count(finding);
    QVERIFY2(shown <= inText, qPrintable(QStringLiteral("%1 of them in the text:\n").arg(shown) + text));
    if (!findings.isEmpty()) {
        const QStringList detailLines = details.split(QLatin1Char('\n'));
        if (held < 0)
            held = int(findings.size());
        for (int i = 0; i < held && i < findings.size(); ++i)
            QVERIFY2(detailLines.contains(findings.at(i)), qPrintable(findings.at(i)));
        if (findings.size() > held)
            QVERIFY2(detailLines.last() == QStringLiteral("... and %1 more findings").arg(findings.size() - held),
                     qPrintable(detailLines.last()));
    }

    const std::unique_ptr<QMessageBox> box = Prompts::messageBox(Prompts::Kind::Critical, nullptr, title, text,
                                                                 QMessageBox::Ok, QMessageBox::NoButton, details);
    QCOMPARE(box->detailedText(), details);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    box->adjustSize();
    QApplication::processEvents();
    QString off = offScreen(box.get());
    QVERIFY2(off.isEmpty(), qPrintable(off));
    if (details.isEmpty())
        return;
    // The details shown, the box and its button still on the screen.
    QPushButton *more = detailsButton(box.get());
    QVERIFY(more);
    more->click();
    box->adjustSize();
    QApplication::processEvents();
    off = offScreen(box.get());
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("details shown: ") + off));
}

QTEST_MAIN(BookBoxesTest)
#include "tst_bookboxes.moc"
