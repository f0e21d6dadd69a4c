/*
 * Runs offendingLines over short code samples, then scanTree over the real source tree, which must
 * yield no findings. Qt Test calls literal() once for each row of literal_data(), and a row passes
 * when lines are reported exactly where the row expects refusal. The tree check shares no state
 * with the samples.
 */
#include "latin1literals.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// A Latin-1 literal reads its bytes one character each, so a rupee sign in
// one prints as "â¹". The program's own sources must hold none.

using Latin1Literals::offendingLines;

class Latin1LiteralsTest : public QObject
{
    Q_OBJECT

private slots:
    void literal_data();
    void literal();
    void sourcesHoldOnlyAsciiLatin1Literals();
};

void Latin1LiteralsTest::literal_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("refused");

    QTest::newRow("ascii") << QStringLiteral("auto a = QLatin1String(\"Amount (Rs)\");") << false;
    QTest::newRow("escaped rupee") << QStringLiteral("auto a = QLatin1String(\"Amt (\\u20B9)\");") << true;
    QTest::newRow("typed rupee") << QStringLiteral("auto a = QLatin1String(\"Amt (\u20B9)\");") << true;
    QTest::newRow("in a later piece")
        << QStringLiteral("const auto k = QLatin1String(\n    \"<th>Date</th>\"\n    \"<th>CGST (\\u20B9)</th>\");")
        << true;
    QTest::newRow("named") << QStringLiteral("const QLatin1String kHead(\"\\u2022 x\");") << true;
    QTest::newRow("view in braces") << QStringLiteral("QLatin1StringView{\"\\u00e9\"}") << true;
    QTest::newRow("high byte escape") << QStringLiteral("QLatin1String(\"caf\\xE9\")") << true;
    // Octal 351 is 3*64 + 5*8 + 1 = 233, the same byte as \xE9 and above the ASCII limit of 127.
    QTest::newRow("high octal escape") << QStringLiteral("QLatin1String(\"caf\\351\")") << true;
    QTest::newRow("low escapes") << QStringLiteral("QLatin1String(\"a\\tb\\x41\\n\\0\")") << false;
    QTest::newRow("character") << QStringLiteral("s.replace(QLatin1Char('\\u2022'), u' ');") << true;
    QTest::newRow("ascii character") << QStringLiteral("s.join(QLatin1Char('\\n'));") << false;
    // The inner quotes don't end a raw string, only )" does, so the rupee sign after the first of
    // them still counts.
    QTest::newRow("raw string") << QStringLiteral("QLatin1String(R\"(td { content: \"\u20B9\"; })\")") << true;
    QTest::newRow("suffix") << QStringLiteral("auto a = \"\\u20B9 \"_L1;") << true;
    QTest::newRow("string literal") << QStringLiteral("auto a = QStringLiteral(\"\\u20B9 \");") << false;
    QTest::newRow("utf-16") << QStringLiteral("QString a = u\"\\u20B9 \"_s;") << false;
    QTest::newRow("escaped backslash") << QStringLiteral("QLatin1String(\"C:\\\\u2022abcd\")") << false;
    QTest::newRow("quote inside") << QStringLiteral("QLatin1String(\"say \\\"hi\\\"\") + u\"\\u20B9\"") << false;
}

void Latin1LiteralsTest::literal()
{
    QFETCH(QString, code);
    QFETCH(bool, refused);
    // Only whether anything was reported is compared, not which lines.
    QCOMPARE(!offendingLines(code).isEmpty(), refused);
}

void Latin1LiteralsTest::sourcesHoldOnlyAsciiLatin1Literals()
{
    // This file sits in tests/ of the source tree.
    const QDir root = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    // Stops here if the path from __FILE__ doesn't lead to the source root.
    QVERIFY2(QFileInfo::exists(root.filePath(QStringLiteral("CMakeLists.txt"))), qPrintable(root.path()));

    QStringList found;
    int files = 0;
    QString error;
    QVERIFY2(Latin1Literals::scanTree(root.path(), &found, &files, &error), qPrintable(error));
    // A scan that read few or no files would also find nothing, and so pass.
    QVERIFY(files > 100);
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("a Latin-1 literal holds more than ASCII (use QStringLiteral or u\"\"): ")
                        + found.join(QStringLiteral(", "))));
}

QTEST_MAIN(Latin1LiteralsTest)
#include "tst_latin1literals.moc"
