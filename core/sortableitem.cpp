#include "sortableitem.h"

namespace {
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
} // namespace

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
    const QVariant theirs = other.data(SortRole);
    if (mine.isValid() && theirs.isValid()) {
        if (isNumber(mine) && isNumber(theirs))
            return mine.toDouble() < theirs.toDouble();
        return mine.toString() < theirs.toString();
    }
    return QTableWidgetItem::operator<(other);
}

QTableWidgetItem *SortableItem::clone() const
{
    return new SortableItem(*this);
}
