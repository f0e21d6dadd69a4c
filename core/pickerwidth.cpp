#include "pickerwidth.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QListView>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// Printable characters that a font draws one after another without shaping
// them together (those below 0x300 outside the controls), and the bullet
// that joins the parts of an entry.
constexpr char16_t kBullet = 0x2022;

bool drawnOneByOne(char16_t c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < 0x300) || c == kBullet;
}

} // namespace

PickerWidth::PickerWidth(QComboBox *combo, Beyond beyond)
    : QObject(combo)
    , m_combo(combo)
    , m_beyond(std::move(beyond))
{
    combo->installEventFilter(this);
}

void PickerWidth::firstShown()
{
    if (m_chosen)
        return;
    m_chosen = true;
    choose();
}

void PickerWidth::choose()
{
    const auto policy = entriesFitMinimum() ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                            : QComboBox::AdjustToContentsOnFirstShow;
    if (m_combo->sizeAdjustPolicy() != policy)
        m_combo->setSizeAdjustPolicy(policy);
}

bool PickerWidth::entriesFitMinimum() const
{
    const QComboBox *combo = m_combo;
    if (m_beyond) {
        EntryWidthBounds bounds(combo);
        QStringList texts;
        if (!m_beyond(bounds, combo->minimumWidth(), &texts))
            return false;
        return std::all_of(texts.cbegin(), texts.cend(), [&](const QString &text) {
            return bounds.comboWidth(bounds.of(text)) <= combo->minimumWidth();
        });
    }
    // The entries as the combo reads them for its width.
    const QAbstractItemModel *model = combo->model();
    const QModelIndex root = combo->rootModelIndex();
    const int column = combo->modelColumn();
    const int textRole = combo->isEditable() ? Qt::EditRole : Qt::DisplayRole;
    EntryWidthBounds bounds(combo);
    int widest = 0;
    const int rows = model->rowCount(root);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column, root);
        // An entry with an icon is measured with it.
        if (model->data(index, Qt::DecorationRole).isValid())
            return false;
        widest = std::max(widest, bounds.of(model->data(index, textRole).toString()));
    }
    return bounds.comboWidth(widest) <= combo->minimumWidth();
}

EntryWidthBounds::EntryWidthBounds(const QComboBox *combo)
    : m_combo(combo)
    , m_fm(combo->fontMetrics())
{
    m_advances.fill(-1);
}

int EntryWidthBounds::advanceOf(QChar c)
{
    const char16_t u = c.unicode();
    int *advance = u < kOneByOneEnd ? &m_advances[u] : u == kBullet ? &m_bullet : nullptr;
    if (!advance || !drawnOneByOne(u))
        return -1;
    if (*advance < 0)
        *advance = m_fm.horizontalAdvance(c);
    return *advance;
}

int EntryWidthBounds::of(const QString &entry)
{
    int bound = 0;
    for (const QChar c : entry) {
        const int advance = advanceOf(c);
        if (advance < 0)
            return m_fm.boundingRect(entry).width();
        bound += advance;
    }
    // The ink may reach past the first and last advance, and kerning
    // may widen a pair: both well inside an eighth and two widest glyphs.
    return bound + bound / 8 + 2 * m_fm.maxWidth();
}

int EntryWidthBounds::comboWidth(int contents) const
{
    QStyleOptionComboBox option;
    option.initFrom(m_combo);
    option.editable = m_combo->isEditable();
    option.frame = m_combo->hasFrame();
    option.iconSize = m_combo->iconSize();
    const QSize size(contents, m_fm.height() + 2);
    return m_combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, m_combo).width();
}

int EntryWidthBounds::plainCharsWithin(int width, const QString &prefix)
{
    // The prefix's advances as of() adds them.
    int prefixAdvances = 0;
    for (const QChar c : prefix) {
        const int advance = advanceOf(c);
        if (advance < 0)
            return -1;
        prefixAdvances += advance;
    }
    int widest = 0;
    for (char16_t u = 0x20; u < 0x7f; ++u) {
        if (m_advances[u] < 0)
            m_advances[u] = m_fm.horizontalAdvance(QChar(u));
        widest = std::max(widest, m_advances[u]);
    }
    // As of() bounds an entry of `chars` of the widest character.
    const auto bound = [&](int chars) {
        const int advances = prefixAdvances + chars * widest;
        return advances + advances / 8 + 2 * m_fm.maxWidth();
    };
    const int room = width - comboWidth(0);
    int chars = widest > 0 ? std::max(0, (room * 8 / 9 - prefixAdvances) / widest) : 0;
    while (chars > 0 && bound(chars) > room)
        --chars;
    // The combo's own parts need not widen it by the contents alone.
    while (chars >= 0 && comboWidth(bound(chars)) > width)
        --chars;
    return chars;
}

bool keepUnmeasuredWithin(QComboBox *combo, int width,
                          const std::function<bool(int chars, QStringList *texts)> &beyond)
{
    EntryWidthBounds bounds(combo);
    const int chars = bounds.plainCharsWithin(width);
    QStringList texts;
    bool fits = chars >= 0 && beyond(chars, &texts);
    for (qsizetype i = 0; fits && i < texts.size(); ++i)
        fits = bounds.comboWidth(bounds.of(texts.at(i))) <= width;
    const auto policy = fits ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                             : QComboBox::AdjustToContentsOnFirstShow;
    if (combo->sizeAdjustPolicy() != policy)
        combo->setSizeAdjustPolicy(policy);
    // Entries of printable ASCII alone are drawn all as tall, and each
    // fits the popup, as wide as the combo at least: its list then lays
    // its rows out without measuring every one.
    const auto plain = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    };
    if (fits && std::all_of(texts.cbegin(), texts.cend(), plain)) {
        if (auto *list = qobject_cast<QListView *>(combo->view()))
            list->setUniformItemSizes(true);
    }
    return fits;
}

bool PickerWidth::eventFilter(QObject *watched, QEvent *event)
{
    if (m_chosen && (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange))
        choose();
    return QObject::eventFilter(watched, event);
}

namespace {

bool plainAscii(char16_t c)
{
    return c >= 0x20 && c < 0x7f;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Digits inside an entry that the font draws alike can be swapped for one
// another without changing its width as Qt measures it (from the ink of all
// its characters, laid out one after another with their kerning): each
// digit as wide as '0' with its ink inside its advance, neither it nor '0'
// kerned against the characters beside it, and those characters' ink
// reaching the digits' cells from either side, so that the ink's ends are
// not the digits'.
class AlikeDigits
{
public:
    explicit AlikeDigits(const QFont &font)
        : m_fm(font)
    {
        m_unkerned.fill(kUnknown);
    }

    // The entry with every digit that can be swapped written as '0';
    // entries of the same key are as wide as each other.
    QString key(const QString &text)
    {
        const qsizetype n = text.size();
        if (n < 3 || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return plainAscii(c.unicode()); }))
            return text;
        QString key = text;
        for (qsizetype i = 1; i + 1 < n; ++i) {
            if (swappableAt(text, i))
                key[i] = u'0';
        }
        return key;
    }

private:
    static constexpr qint8 kUnknown = -1;
    static constexpr int kPlainCount = 0x7f - 0x20;

    struct Glyph
    {
        qreal advance = 0;
        qreal inkLeft = 0;
        qreal inkRight = 0;
        bool known = false;
    };

    const Glyph &glyph(char16_t c)
    {
        Glyph &g = m_glyphs[c - 0x20];
        if (!g.known) {
            const QRectF ink = m_fm.boundingRect(QChar(c));
            g.advance = m_fm.horizontalAdvance(QChar(c));
            g.inkLeft = ink.left();
            g.inkRight = ink.right();
            g.known = true;
        }
        return g;
    }

    // Whether the pair is laid out as its two advances.
    bool unkerned(char16_t a, char16_t b)
    {
        qint8 &known = m_unkerned[(a - 0x20) * kPlainCount + (b - 0x20)];
        if (known == kUnknown) {
            const QChar pair[] = {QChar(a), QChar(b)};
            known = m_fm.horizontalAdvance(QString(pair, 2)) == glyph(a).advance + glyph(b).advance ? 1 : 0;
        }
        return known == 1;
    }

    bool digitAlike(char16_t d)
    {
        const Glyph &g = glyph(d);
        return g.advance == glyph(u'0').advance && g.advance > 0 && g.inkLeft >= 0 && g.inkRight <= g.advance;
    }

    bool swappableAt(const QString &text, qsizetype i)
    {
        const char16_t d = text.at(i).unicode();
        const char16_t before = text.at(i - 1).unicode();
        const char16_t after = text.at(i + 1).unicode();
        if (!isDigit(d) || !digitAlike(d) || !digitAlike(u'0'))
            return false;
        // The neighbours as they stand in the entry and in its key.
        const bool digitBefore = isDigit(before) && digitAlike(before);
        const bool digitAfter = isDigit(after) && digitAlike(after);
        if (!digitBefore) {
            const Glyph &g = glyph(before);
            if (!(g.advance > 0 && g.inkLeft <= g.advance))
                return false;
        }
        if (!digitAfter) {
            const Glyph &g = glyph(after);
            if (!(g.advance > 0 && g.inkRight >= 0))
                return false;
        }
        for (const char16_t left : {before, digitBefore ? u'0' : before}) {
            for (const char16_t self : {d, u'0'}) {
                if (!unkerned(left, self))
                    return false;
            }
        }
        for (const char16_t right : {after, digitAfter ? u'0' : after}) {
            for (const char16_t self : {d, u'0'}) {
                if (!unkerned(self, right))
                    return false;
            }
        }
        return true;
    }

    QFontMetricsF m_fm;
    std::array<Glyph, kPlainCount> m_glyphs{};
    std::array<qint8, kPlainCount * kPlainCount> m_unkerned;
};

} // namespace

int widestEntry(const QComboBox *combo, const QStringList &texts)
{
    EntryWidthBounds bounds(combo);
    AlikeDigits digits(combo->font());
    // One entry of each key, with the bound on its width.
    QSet<QString> keys;
    keys.reserve(texts.size());
    std::vector<std::pair<int, int>> candidates; // bound, entry
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString key = digits.key(texts.at(i));
        if (keys.contains(key))
            continue;
        candidates.emplace_back(bounds.of(key), int(i));
        keys.insert(std::move(key));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    const QFontMetrics fm = combo->fontMetrics();
    int widest = -1;
    int width = -1;
    for (const auto &[bound, entry] : candidates) {
        if (bound <= width)
            break;
        const int measured = fm.boundingRect(texts.at(entry)).width();
        if (measured > width) {
            width = measured;
            widest = entry;
        }
    }
    return widest;
}

void settleWidthBeforeAdding(QComboBox *combo, const QStringList &texts)
{
    // Qt keeps the width it set until the combo's style or font changes, and
    // then measures every entry itself: once is enough.
    static const char *const kSettled = "widthSettledBeforeAdding";
    if (combo->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow || !combo->isVisible()
        || combo->isEditable() || combo->property(kSettled).toBool())
        return;
    combo->setProperty(kSettled, true);
    const int widest = widestEntry(combo, texts);
    if (widest < 0)
        return;
    const QSignalBlocker blocker(combo);
    combo->addItem(texts.at(widest));
    // Qt keeps both until the combo's style or font changes.
    (void)combo->sizeHint();
    (void)combo->minimumSizeHint();
    combo->removeItem(combo->count() - 1);
}
