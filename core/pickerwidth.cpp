#include "pickerwidth.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QListView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>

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

PickerWidth::PickerWidth(QComboBox *combo)
    : QObject(combo)
    , m_combo(combo)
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
    const auto policy = entriesFitMinimum(m_combo) ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                   : QComboBox::AdjustToContentsOnFirstShow;
    if (m_combo->sizeAdjustPolicy() != policy)
        m_combo->setSizeAdjustPolicy(policy);
}

bool PickerWidth::entriesFitMinimum(const QComboBox *combo)
{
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

int EntryWidthBounds::of(const QString &entry)
{
    int bound = 0;
    for (const QChar c : entry) {
        const char16_t u = c.unicode();
        int *advance = u < kOneByOneEnd ? &m_advances[u] : u == kBullet ? &m_bullet : nullptr;
        if (!advance || !drawnOneByOne(u))
            return m_fm.boundingRect(entry).width();
        if (*advance < 0)
            *advance = m_fm.horizontalAdvance(c);
        bound += *advance;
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

int EntryWidthBounds::plainCharsWithin(int width)
{
    int widest = 0;
    for (char16_t u = 0x20; u < 0x7f; ++u) {
        if (m_advances[u] < 0)
            m_advances[u] = m_fm.horizontalAdvance(QChar(u));
        widest = std::max(widest, m_advances[u]);
    }
    // As of() bounds an entry of `chars` of the widest character.
    const auto bound = [&](int chars) {
        const int advances = chars * widest;
        return advances + advances / 8 + 2 * m_fm.maxWidth();
    };
    const int room = width - comboWidth(0);
    int chars = widest > 0 ? std::max(0, room * 8 / (9 * widest)) : 0;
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
