#ifndef ELIDEDLABEL_H
#define ELIDEDLABEL_H

#include <QLabel>

// One line of text that shows as much as the label's width holds, its middle
// given up for "…" (a path keeps its start and its file name); text() and the
// tooltip keep the whole text. It asks no more width than the "…" alone, so a
// long text never widens its card.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    // The text as drawn at the label's present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#endif // ELIDEDLABEL_H
