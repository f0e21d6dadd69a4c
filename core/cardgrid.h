#ifndef CARDGRID_H
#define CARDGRID_H

#include <QLayout>
#include <QList>

// Summary cards side by side, all of one width, while each gets the width
// its figures need; else in fewer columns that split them evenly (four go to
// two rows of two, then to one column), so a card whose amount runs to
// crores wraps to a new row rather than widening the page.
class CardGridLayout : public QLayout
{
public:
    explicit CardGridLayout(QWidget *parent = nullptr);
    ~CardGridLayout() override;

    // At most this many side by side (0: all of them), as a page lays its
    // cards in rows of four.
    void setMaximumColumns(int columns);

    // How many cards stand side by side in a row of the given width.
    int columnsFor(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> shownItems() const;
    int widestLeast() const;
    // Lays the cards out in rect (or only measures); the height they take.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_maximumColumns = 0;
};

#endif // CARDGRID_H
