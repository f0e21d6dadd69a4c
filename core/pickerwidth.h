#ifndef PICKERWIDTH_H
#define PICKERWIDTH_H

#include <QObject>

class QComboBox;

// A picker that fits its entries at its first show has Qt measure every
// entry for its width, which only shows when an entry is wider than the
// picker's minimum width leaves room for. When no entry can be (each
// bounded from the advances of its characters, measured whole only when it
// holds characters a font may shape), the picker keeps its minimum width
// without the measuring; otherwise Qt measures as before. The choice is made
// with the entries of the first show, as Qt keeps that width, and again
// when the picker's style or font changes, as Qt measures again then.
class PickerWidth : public QObject
{
public:
    // The combo's sheet and minimum width are in place.
    explicit PickerWidth(QComboBox *combo);

    // Called once the combo holds the entries of its first show; later calls do nothing.
    void firstShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    // Whether no entry can make the combo wider than its minimum width.
    static bool entriesFitMinimum(const QComboBox *combo);

    QComboBox *m_combo;
    bool m_chosen = false;
};

#endif // PICKERWIDTH_H
