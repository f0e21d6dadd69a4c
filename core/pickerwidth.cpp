#include "pickerwidth.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// Printable characters that a font draws one after another without shaping
// them together, and the bullet that joins the parts of an entry.
bool drawnOneByOne(char16_t c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < 0x300) || c == 0x2022;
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
    QStringList entries;
    entries.reserve(m_combo->count());
    for (int i = 0; i < m_combo->count(); ++i)
        entries << m_combo->itemText(i);
    const auto policy = entriesFitMinimum(m_combo, entries) ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                            : QComboBox::AdjustToContentsOnFirstShow;
    if (m_combo->sizeAdjustPolicy() != policy)
        m_combo->setSizeAdjustPolicy(policy);
}

bool PickerWidth::entriesFitMinimum(const QComboBox *combo, const QStringList &entries)
{
    // An entry with an icon is measured with it.
    for (int i = 0; i < combo->count(); ++i)
        if (!combo->itemIcon(i).isNull())
            return false;
    const QFontMetrics fm = combo->fontMetrics();
    QHash<char16_t, int> advances;
    int widest = 0;
    for (const QString &entry : entries) {
        int bound = 0;
        bool oneByOne = true;
        for (const QChar c : entry) {
            if (!drawnOneByOne(c.unicode())) {
                oneByOne = false;
                break;
            }
            auto found = advances.constFind(c.unicode());
            if (found == advances.constEnd())
                found = advances.insert(c.unicode(), fm.horizontalAdvance(c));
            bound += *found;
        }
        // The ink may reach past the first and last advance, and kerning
        // may widen a pair: both well inside an eighth and two widest glyphs.
        bound = oneByOne ? bound + bound / 8 + 2 * fm.maxWidth() : fm.boundingRect(entry).width();
        widest = std::max(widest, bound);
    }
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.iconSize = combo->iconSize();
    const QSize contents(widest, fm.height() + 2);
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width()
           <= combo->minimumWidth();
}

bool PickerWidth::eventFilter(QObject *watched, QEvent *event)
{
    if (m_chosen && (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange))
        choose();
    return QObject::eventFilter(watched, event);
}
