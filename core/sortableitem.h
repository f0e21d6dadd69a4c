#ifndef SORTABLEITEM_H
#define SORTABLEITEM_H

#include <QTableWidgetItem>
#include <QVariant>

// A table cell that sorts by a value of its own instead of by its shown text,
// so 9 sorts below 10 and "₹ 999.00" below "₹ 1,000.00". Cells without a sort
// value (or compared with one that has none) sort by their text.
class SortableItem : public QTableWidgetItem
{
public:
    enum { SortRole = Qt::UserRole + 77 };

    explicit SortableItem(const QString &text = QString());
    // Numbers (ids, amounts, quantities) compare by value; a text sort value
    // (for example a "yyyy-MM-dd" date) compares as text.
    SortableItem(const QString &text, const QVariant &sortValue);

    void setSortValue(const QVariant &value);
    QVariant sortValue() const;

    bool operator<(const QTableWidgetItem &other) const override;
    QTableWidgetItem *clone() const override;
};

#endif // SORTABLEITEM_H
