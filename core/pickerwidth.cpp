#include "pickerwidth.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>

namespace {

// Printable characters that a font draws one after another without shaping
// them together (those below kOneByOneEnd outside the controls), and the
// bullet that joins the parts of an entry.
constexpr char16_t kOneByOneEnd = 0x300;
constexpr char16_t kBullet = 0x2022;

bool drawnOneByOne(char16_t c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < kOneByOneEnd) || c == kBullet;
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
    const QFontMetrics fm = combo->fontMetrics();
    // Each character's advance, read once.
    std::array<int, kOneByOneEnd> advances;
    advances.fill(-1);
    int bullet = -1;
    int widest = 0;
    const int rows = model->rowCount(root);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column, root);
        // An entry with an icon is measured with it.
        if (model->data(index, Qt::DecorationRole).isValid())
            return false;
        const QString entry = model->data(index, textRole).toString();
        int bound = 0;
        bool oneByOne = true;
        for (const QChar c : entry) {
            const char16_t u = c.unicode();
            int *advance = u < kOneByOneEnd ? &advances[u] : u == kBullet ? &bullet : nullptr;
            if (!advance || !drawnOneByOne(u)) {
                oneByOne = false;
                break;
            }
            if (*advance < 0)
                *advance = fm.horizontalAdvance(c);
            bound += *advance;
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
