#include "sheetcells.h"

#include <QRegularExpression>

namespace {

bool isFormulaStart(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-')
           || c == QLatin1Char('@');
}

// NUL, the other C0 controls, DEL and the C1 controls; not a tab, a line
// feed or a carriage return.
bool isDroppedControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && c != QLatin1Char('\n')
           && c != QLatin1Char('\r');
}

// What a spreadsheet may pass over before a formula: any blank, and the
// control and format characters that show nothing.
bool passedOver(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// The length of a character reference to a blank at from ("&nbsp;",
// "&#160;", "&#xA0;"); 0 when none is there.
int blankReferenceAt(const QString &text, int from)
{
    static const QRegularExpression reference(
        QStringLiteral("&(nbsp|#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6});"));
    const QRegularExpressionMatch m =
        reference.match(text, from, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return 0;
    const QString name = m.captured(1);
    uint code = 0xA0;
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
        code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        if (!ok || code > 0xFFFF)
            return 0;
    }
    return passedOver(QChar(char16_t(code))) ? int(m.capturedLength()) : 0;
}

// The lower-case name of a tag ("<td class='x'>" gives "td", "</TD>" gives "td").
QString tagName(const QString &tag)
{
    int start = 1;
    if (start < tag.size() && tag.at(start) == QLatin1Char('/'))
        ++start;
    int end = start;
    while (end < tag.size() && (tag.at(end).isLetterOrNumber() || tag.at(end) == QLatin1Char(':')))
        ++end;
    return tag.mid(start, end - start).toLower();
}

bool isInlineTag(const QString &name)
{
    static const QStringList inlineTags = {
        QStringLiteral("b"),     QStringLiteral("i"),      QStringLiteral("u"),
        QStringLiteral("span"),  QStringLiteral("font"),   QStringLiteral("strong"),
        QStringLiteral("em"),    QStringLiteral("small"),  QStringLiteral("big"),
        QStringLiteral("sup"),   QStringLiteral("sub"),    QStringLiteral("a")};
    return inlineTags.contains(name);
}

// A cell's opening tag with the text number format added to its style.
QString withTextFormat(QString tag)
{
    static const QRegularExpression style(
        QStringLiteral("\\sstyle\\s*=\\s*(['\"])"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = style.match(tag);
    if (m.hasMatch()) {
        const QChar quote = m.captured(1).at(0);
        const int close = int(tag.indexOf(quote, m.capturedEnd()));
        if (close >= 0) {
            // The format's own quotes are the other kind than the attribute's.
            QString format = quote == QLatin1Char('\'') ? QStringLiteral("mso-number-format:\"\\@\"")
                                                        : QStringLiteral("mso-number-format:'\\@'");
            const QString declarations = tag.mid(m.capturedEnd(), close - m.capturedEnd()).trimmed();
            if (!declarations.isEmpty() && !declarations.endsWith(QLatin1Char(';')))
                format.prepend(QLatin1Char(';'));
            tag.insert(close, format);
        }
    } else {
        tag.insert(tag.size() - 1, QStringLiteral(" style='mso-number-format:\"\\@\"'"));
    }
    tag.insert(tag.size() - 1, QStringLiteral(" sdnum='1033;0;@'"));
    return tag;
}

} // namespace

QString withoutControls(const QString &text)
{
    QString out = text;
    out.removeIf(isDroppedControl);
    return out;
}

bool readsAsFormula(const QString &text)
{
    if (text.startsWith(QLatin1Char('\t')) || text.startsWith(QLatin1Char('\r')))
        return true;
    qsizetype first = 0;
    while (first < text.size() && passedOver(text.at(first)))
        ++first;
    if (first == text.size() || !isFormulaStart(text.at(first)))
        return false;
    if (text.at(first) != QLatin1Char('-'))
        return true;
    // A lone dash is the usual mark for "nothing" and no spreadsheet computes it.
    for (qsizetype i = first + 1; i < text.size(); ++i) {
        if (!passedOver(text.at(i)))
            return true;
    }
    return false;
}

QString sheetText(const QString &text)
{
    const QString clean = withoutControls(text);
    return readsAsFormula(clean) ? QLatin1Char('\'') + clean : clean;
}

QString sheetHtml(const QString &source)
{
    const QString html = withoutControls(source);
    QString out;
    out.reserve(html.size() + html.size() / 4);
    int cellDepth = 0;    // inside <td>/<th>: the cell's format keeps it text
    QString rawUntil;     // inside <head>, <style> or <script>: copied as is
    bool blockStart = true; // no text yet since the last block began
    int i = 0;
    const int n = int(html.size());
    while (i < n) {
        if (html.at(i) == QLatin1Char('<')) {
            const int end = int(html.indexOf(QLatin1Char('>'), i));
            if (end < 0) {
                out += html.mid(i);
                break;
            }
            QString tag = html.mid(i, end - i + 1);
            i = end + 1;
            const bool closing = tag.size() > 1 && tag.at(1) == QLatin1Char('/');
            const QString name = tagName(tag);
            if (!rawUntil.isEmpty()) {
                if (closing && name == rawUntil)
                    rawUntil.clear();
                out += tag;
                continue;
            }
            if (!closing && (name == QLatin1String("head") || name == QLatin1String("style")
                             || name == QLatin1String("script"))) {
                rawUntil = name;
            } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
                if (closing) {
                    cellDepth = qMax(0, cellDepth - 1);
                } else {
                    ++cellDepth;
                    if (tag.contains(kSheetNumber))
                        tag.remove(kSheetNumber);
                    else
                        tag = withTextFormat(tag);
                }
            }
            if (!isInlineTag(name))
                blockStart = true;
            out += tag;
            continue;
        }
        int next = int(html.indexOf(QLatin1Char('<'), i));
        if (next < 0)
            next = n;
        QString text = html.mid(i, next - i);
        i = next;
        if (rawUntil.isEmpty() && cellDepth == 0 && blockStart) {
            int first = 0;
            while (first < text.size()) {
                if (passedOver(text.at(first))) {
                    ++first;
                    continue;
                }
                const int reference = blankReferenceAt(text, first);
                if (reference == 0)
                    break;
                first += reference;
            }
            if (first < text.size()) {
                if (readsAsFormula(text.mid(first)))
                    text.insert(first, QLatin1Char('\''));
                blockStart = false;
            }
        }
        out += text;
    }
    return out;
}
