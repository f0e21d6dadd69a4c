// The first start on a new book: a book that is merely empty is nothing
// amiss, so the window opens without a line in the log, while a profile that
// is there and cannot be read is still told.

#include "app/bookpreparation.h"
#include "app/mainwindow.h"
#include "books/companyprofilestore.h"
#include "masters/producttables.h"
#include "support/testsupport.h"

#include <QtTest>

class QuietStartTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyBookOpensWithoutALogLine();
    void unreadableProfileIsStillTold();
};

namespace {

// The program's own lines: the toolkit's word about the session it runs in
// (no runtime folder under a bare test runner) is no line of the program.
QStringList programLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            out << line;
    }
    return out;
}

} // namespace

void QuietStartTest::emptyBookOpensWithoutALogLine()
{
    TestDatabase db(false);
    ScriptedPrompts prompts;
    LogCapture log;
    QCOMPARE(prepareBooks(db.db(), db.path()).outcome, BookPreparation::Outcome::Prepared);
    {
        MainWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(100);
    }
    QVERIFY2(programLines(log.lines).isEmpty(), qPrintable(log.lines.join(QLatin1Char('\n'))));
    QVERIFY(prompts.seen.isEmpty());
}

void QuietStartTest::unreadableProfileIsStillTold()
{
    TestDatabase db;
    // Another program's profile without the column the product pages read.
    QVERIFY(db.exec("CREATE TABLE company_profile (id INTEGER PRIMARY KEY, company_name TEXT)"));
    QVERIFY(db.exec("INSERT INTO company_profile (id, company_name) VALUES (1, 'Sharma Traders')"));
    LogCapture log;
    QCOMPARE(currentBusinessType(), QString());
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().startsWith(QLatin1String("ProductMaster: Unable to fetch Company Profile business type: "
                                                        "no such column: business_type")),
             qPrintable(log.lines.first()));

    // Its business type is missing: the product pages say so.
    log.lines.clear();
    linkUnassignedProducts(kGstProductTable);
    QVERIFY(log.lines.contains(QStringLiteral("ProductMaster: Company Profile business type is empty.")));
}

QTEST_MAIN(QuietStartTest)
#include "tst_quietstart.moc"
