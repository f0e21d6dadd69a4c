/*
 * A table cell that keeps its sort value in a data role beside its text, where operator< finds it
 * when the table sorts.
 */
#include "sortableitem.h"

#include "core/sortvalue.h"

SortableItem::SortableItem(const QString &text)
    : QTableWidgetItem(text, QTableWidgetItem::UserType)
{
}

SortableItem::SortableItem(const QString &text, const QVariant &sortValue)
    : QTableWidgetItem(text, QTableWidgetItem::UserType)
{
    setSortValue(sortValue);
}

void SortableItem::setSortValue(const QVariant &value)
{
    setData(SortRole, value);
}

QVariant SortableItem::sortValue() const
{
    return data(SortRole);
}

bool SortableItem::operator<(const QTableWidgetItem &other) const
{
    const QVariant mine = data(SortRole);
    // Read through data(), so the other cell may be of another item class; without a value under
    // this role, the texts decide.
    const QVariant theirs = other.data(SortRole);
    if (mine.isValid() && theirs.isValid()) {
        if (isNumericSortValue(mine) && isNumericSortValue(theirs))
            return mine.toDouble() < theirs.toDouble();
        return mine.toString() < theirs.toString();
    }
    return QTableWidgetItem::operator<(other);
}

QTableWidgetItem *SortableItem::clone() const
{
    return new SortableItem(*this);
}
