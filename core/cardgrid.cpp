/*
 * Places a widget's shown items in rows of equal-width cells, in as many columns as split the
 * items evenly and still give each the widest minimum, down to one. Measuring and placing share
 * arrange(), so the height told to Qt for a width is the height the placed rows take. Items that
 * report themselves empty, such as hidden widgets, stay in the list but get no cell. The layout
 * owns its items until takeAt() hands one over.
 */
#include "cardgrid.h"

#include <QWidget>

#include <algorithm>

CardGridLayout::CardGridLayout(QWidget *parent)
    : QLayout(parent)
{
}

CardGridLayout::~CardGridLayout()
{
    // takeAt() gives null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void CardGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

int CardGridLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *CardGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *CardGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

QList<QLayoutItem *> CardGridLayout::shownItems() const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            shown << item;
    }
    return shown;
}

int CardGridLayout::widestLeast() const
{
    int widest = 0;
    for (const QLayoutItem *item : shownItems())
        widest = std::max(widest, item->minimumSize().width());
    return widest;
}

void CardGridLayout::setMaximumColumns(int columns)
{
    m_maximumColumns = columns;
    invalidate();
}

int CardGridLayout::columnsFor(int width) const
{
    const int cards = int(shownItems().size());
    const int most = m_maximumColumns > 0 ? std::min(cards, m_maximumColumns) : cards;
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    const int least = widestLeast();
    // Four cards of least width 200 with spacing 10: a room of 830 gives (830 - 30) / 4 = 200, so
    // four columns. At 829 the cell is 199, three is passed over as it would leave a ragged row,
    // and two fit. Five cards go straight from five columns to one.
    for (int columns = most; columns > 1; --columns) {
        if (cards % columns != 0)
            continue;
        if ((room - (columns - 1) * spacing()) / columns >= least)
            return columns;
    }
    return 1;
}

int CardGridLayout::arrange(const QRect &rect, bool place) const
{
    const QList<QLayoutItem *> items = shownItems();
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    if (items.isEmpty())
        return margins.top() + margins.bottom();
    const int columns = columnsFor(rect.width());
    const int gap = spacing();
    // The division rounds down, so a few pixels may stay free at the right; a rect narrower than
    // its margins and gaps gives 0, not a negative width.
    const int cell = std::max(0, (area.width() - (columns - 1) * gap) / columns);
    int y = area.top();
    for (int first = 0; first < items.size(); first += columns) {
        const int last = std::min(int(items.size()), first + columns);
        int height = 0;
        for (int i = first; i < last; ++i) {
            const QLayoutItem *item = items.at(i);
            // Wrapped text grows taller as the cell narrows, so such items are asked for the
            // height at this very width.
            const int wanted = item->hasHeightForWidth() ? item->heightForWidth(cell) : item->sizeHint().height();
            height = std::max(height, std::max(wanted, item->minimumSize().height()));
        }
        if (place) {
            for (int i = first; i < last; ++i)
                items.at(i)->setGeometry(QRect(area.left() + (i - first) * (cell + gap), y, cell, height));
        }
        y += height + gap;
    }
    // The loop adds a gap after the last row too, taken off here: two rows of 50 with a gap of 10
    // move y by 120 and take 110, plus the margins.
    return y - gap - area.top() + margins.top() + margins.bottom();
}

QSize CardGridLayout::sizeHint() const
{
    const QList<QLayoutItem *> items = shownItems();
    const QMargins margins = contentsMargins();
    int widest = 0;
    int tallest = 0;
    for (const QLayoutItem *item : items) {
        widest = std::max(widest, item->sizeHint().width());
        tallest = std::max(tallest, item->sizeHint().height());
    }
    const int cards = m_maximumColumns > 0 ? std::min(int(items.size()), m_maximumColumns) : int(items.size());
    int rows = 0;
    for (int first = 0; cards > 0 && first < items.size(); first += cards)
        ++rows;
    return QSize(cards * widest + std::max(0, cards - 1) * spacing() + margins.left() + margins.right(),
                 rows * tallest + std::max(0, rows - 1) * spacing() + margins.top() + margins.bottom());
}

QSize CardGridLayout::minimumSize() const
{
    // One column wide and one card tall is the floor; the height a real width needs comes from
    // heightForWidth().
    const QMargins margins = contentsMargins();
    int tallest = 0;
    for (const QLayoutItem *item : shownItems())
        tallest = std::max(tallest, item->minimumSize().height());
    return QSize(widestLeast() + margins.left() + margins.right(), tallest + margins.top() + margins.bottom());
}

Qt::Orientations CardGridLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool CardGridLayout::hasHeightForWidth() const
{
    return true;
}

int CardGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void CardGridLayout::setGeometry(const QRect &rect)
{
    // The base class keeps the rect that geometry() answers with.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}
