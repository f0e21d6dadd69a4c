/*
 * Walks a source tree for .cpp and .h files and matches a regular expression against the text of
 * each, with no C++ parsing. scanTree picks the files and hands their text to offendingLines,
 * which finds the Latin-1 uses and passes each captured literal to beyondAscii. The two larger
 * patterns are assembled from shared pieces once and kept in function statics.
 */
#include "latin1literals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Latin1Literals {

namespace {

// One string or character literal, raw strings included.
const char kPiece[] =
    "(?:u8)?R\"(?<d%1>[^()\\\\\\s]{0,16})\\((?s:.*?)\\)\\k<d%1>\"|(?:u8)?\"(?:[^\"\\\\\\n]|\\\\.)*\"";
// Group numbers matter to offendingLines: 1 is the QLatin1String argument, 3 the QLatin1Char one,
// 4 the text before _L1. Groups 2 and 5 are the raw-string delimiters inside the inserted pieces.
const char kUses[] = "\\bQLatin1String(?:View)?\\s*(?:[A-Za-z_]\\w*\\s*)?[({]\\s*(%1)"
                     "|\\bQLatin1Char\\s*[({]\\s*('(?:[^'\\\\\\n]|\\\\.)*')"
                     "|(%2)_L1\\b";
const char kEscape[] = "\\\\(?:(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8})|x([0-9A-Fa-f]+)|([0-7]{1,3})|.)";

QRegularExpression latin1Uses()
{
    const QString piece = QString::fromUtf8(kPiece);
    const QString pieces = QStringLiteral("(?:%1\\s*)+").arg(piece.arg(1));
    // The piece goes in twice, so its delimiter group is numbered d1 and d2; a pattern may not
    // repeat a group name.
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
        // \xE2 is 226 and counts, \x41 is 65 and passes; octal \303 is 195 and counts below.
        if (m.hasCaptured(2) && m.captured(2).toUInt(nullptr, 16) > 0x7F)
            return true;
        if (m.hasCaptured(3) && m.captured(3).toUInt(nullptr, 8) > 0x7F)
            return true;
    }
    return false;
}

} // namespace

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

bool scanTree(const QString &root, QStringList *found, int *files, QString *error)
{
    const QDir top(root);
    *files = 0;
    QDirIterator it(top.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = top.relativeFilePath(path);
        // Build trees and hidden folders hold no sources of the program.
        const QStringList parts = relative.split(QLatin1Char('/'));
        bool skip = false;
        QDir dir = top;
        // Stops short of the last part, the file name, and never tests the root itself for a
        // CMakeCache.txt.
        for (int i = 0; i + 1 < parts.size() && !skip; ++i) {
            dir.cd(parts.at(i));
            skip = parts.at(i).startsWith(QLatin1Char('.'))
                   || QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")));
        }
        if (skip)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        // Skipped files are not counted, so main can tell an empty scan from a clean one.
        ++*files;
        for (int line : offendingLines(QString::fromUtf8(file.readAll())))
            *found << QStringLiteral("%1:%2").arg(relative).arg(line);
    }
    return true;
}

} // namespace Latin1Literals
