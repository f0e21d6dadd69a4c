#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

// A Latin-1 literal reads its bytes one character each, so a rupee sign in
// one prints as "â¹". The program's own sources must hold none.

namespace {

// One string or character literal, raw strings included.
const char kPiece[] =
    "(?:u8)?R\"(?<d%1>[^()\\\\\\s]{0,16})\\((?s:.*?)\\)\\k<d%1>\"|(?:u8)?\"(?:[^\"\\\\\\n]|\\\\.)*\"";
const char kUses[] = "\\bQLatin1String(?:View)?\\s*(?:[A-Za-z_]\\w*\\s*)?[({]\\s*(%1)"
                     "|\\bQLatin1Char\\s*[({]\\s*('(?:[^'\\\\\\n]|\\\\.)*')"
                     "|(%2)_L1\\b";
const char kEscape[] = "\\\\(?:(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8})|x([0-9A-Fa-f]+)|([0-7]{1,3})|.)";

QRegularExpression latin1Uses()
{
    const QString piece = QString::fromUtf8(kPiece);
    const QString pieces = QStringLiteral("(?:%1\\s*)+").arg(piece.arg(1));
    const QString suffixed = QStringLiteral("(?:%1\\s*)+").arg(piece.arg(2));
    return QRegularExpression(QString::fromUtf8(kUses).arg(pieces, suffixed));
}

// A character beyond ASCII, typed or escaped.
bool beyondAscii(const QString &literal)
{
    for (const QChar c : literal) {
        if (c.unicode() > 0x7F)
            return true;
    }
    // Escapes read in turn, so an escaped backslash is never taken for one.
    static const QRegularExpression escape(QString::fromUtf8(kEscape));
    auto it = escape.globalMatch(literal);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.hasCaptured(1))
            return true;
        if (m.hasCaptured(2) && m.captured(2).toUInt(nullptr, 16) > 0x7F)
            return true;
        if (m.hasCaptured(3) && m.captured(3).toUInt(nullptr, 8) > 0x7F)
            return true;
    }
    return false;
}

// The lines (1-based) of the Latin-1 literals in the text that hold more than ASCII.
QList<int> offendingLines(const QString &text)
{
    static const QRegularExpression uses = latin1Uses();
    QList<int> lines;
    auto it = uses.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        for (int group : {1, 3, 4}) {
            if (m.hasCaptured(group) && beyondAscii(m.captured(group))) {
                lines << text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1;
                break;
            }
        }
    }
    return lines;
}

} // namespace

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
    QTest::newRow("high octal escape") << QStringLiteral("QLatin1String(\"caf\\351\")") << true;
    QTest::newRow("low escapes") << QStringLiteral("QLatin1String(\"a\\tb\\x41\\n\\0\")") << false;
    QTest::newRow("character") << QStringLiteral("s.replace(QLatin1Char('\\u2022'), u' ');") << true;
    QTest::newRow("ascii character") << QStringLiteral("s.join(QLatin1Char('\\n'));") << false;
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
    QCOMPARE(!offendingLines(code).isEmpty(), refused);
}

void Latin1LiteralsTest::sourcesHoldOnlyAsciiLatin1Literals()
{
    // This file sits in tests/ of the source tree.
    const QDir root = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    QVERIFY2(QFileInfo::exists(root.filePath(QStringLiteral("CMakeLists.txt"))), qPrintable(root.path()));

    QStringList found;
    int files = 0;
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // Build trees and hidden folders hold no sources of the program.
        const QStringList parts = relative.split(QLatin1Char('/'));
        bool skip = false;
        QDir dir = root;
        for (int i = 0; i + 1 < parts.size() && !skip; ++i) {
            dir.cd(parts.at(i));
            skip = parts.at(i).startsWith(QLatin1Char('.'))
                   || QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")));
        }
        if (skip)
            continue;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        ++files;
        for (int line : offendingLines(QString::fromUtf8(file.readAll())))
            found << QStringLiteral("%1:%2").arg(relative).arg(line);
    }
    QVERIFY(files > 100);
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("a Latin-1 literal holds more than ASCII (use QStringLiteral or u\"\"): ")
                        + found.join(QStringLiteral(", "))));
}

QTEST_MAIN(Latin1LiteralsTest)
#include "tst_latin1literals.moc"
