#ifndef PICKERWIDTH_H
#define PICKERWIDTH_H

#include <QFontMetrics>
#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class QComboBox;

// Bounds on how wide Qt measures a combo's entries for its size, from the
// advances of their characters (each read once); an entry holding
// characters a font may shape is measured whole.
class EntryWidthBounds
{
public:
    // The combo's sheet and font are in place.
    explicit EntryWidthBounds(const QComboBox *combo);

    // At least the width Qt measures the entry.
    int of(const QString &entry);
    // The combo's width for contents `contents` wide.
    int comboWidth(int contents) const;
    // The most printable ASCII characters an entry may hold after `prefix`
    // and keep the combo within `width`; -1 when not even the prefix alone
    // does, or the prefix holds characters a font may shape.
    int plainCharsWithin(int width, const QString &prefix = QString());

private:
    static constexpr int kOneByOneEnd = 0x300;

    // A character's advance, read once; -1 for one a font may shape.
    int advanceOf(QChar c);

    const QComboBox *m_combo;
    QFontMetrics m_fm;
    std::array<int, kOneByOneEnd> m_advances;
    int m_bullet = -1;
};

// A combo listing a long list read a page at a time, given at least `width`
// by its form: when no entry can make it wider, it keeps that width without
// Qt measuring every entry (and reading every page) at its first show;
// otherwise Qt measures every entry. When, besides, every entry is of
// printable ASCII alone, the popup's list lays its rows out as all alike.
// `beyond(chars, texts)` gives the texts
// of the entries that could be wider than `chars` printable ASCII
// characters, false when unread. True when the measuring is left out.
bool keepUnmeasuredWithin(QComboBox *combo, int width,
                          const std::function<bool(int chars, QStringList *texts)> &beyond);

// A picker that fits its entries at its first show has Qt measure every
// entry for its width, which only shows when an entry is wider than the
// picker's minimum width leaves room for. When no entry can be (each
// bounded from the advances of its characters, measured whole only when it
// holds characters a font may shape), the picker keeps its minimum width
// without the measuring; otherwise Qt measures every entry. The choice is made
// with the entries of the first show, as Qt keeps that width, and again
// when the picker's style or font changes, as Qt measures again then.
class PickerWidth : public QObject
{
public:
    // Gives the texts of every entry that could be wider than `width` leaves
    // room for (bounded with `bounds`), so that a long list read a page at a
    // time is not read whole; false when unread.
    using Beyond = std::function<bool(EntryWidthBounds &bounds, int width, QStringList *texts)>;

    // The combo's sheet and minimum width are in place. Without `beyond`
    // every entry of the combo is bounded.
    explicit PickerWidth(QComboBox *combo, Beyond beyond = Beyond());

    // Called once the combo holds the entries of its first show; later calls do nothing.
    void firstShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();
    // Whether no entry can make the combo wider than its minimum width.
    bool entriesFitMinimum() const;

    QComboBox *m_combo;
    Beyond m_beyond;
    bool m_chosen = false;
};

// The index of an entry that Qt measures widest of `texts` for the combo's
// width (the width of its text's ink in the combo's font), -1 when there
// are none. An entry is measured only while it could be wider than the
// widest measured so far (bounded from its characters' advances), and of
// entries that differ only in digits inside them that the font draws alike,
// one is measured.
int widestEntry(const QComboBox *combo, const QStringList &texts);

// Qt measures every entry of a combo for its width whenever it finds that
// width unset, which for a combo keeping the width of its first show is at
// that show, when a page commonly fills it. Given the texts of the entries
// about to be added to such a combo once it is shown, this has Qt set the
// width now from the entries it holds and the widest of those to come
// alone, which adding entries afterwards leaves as it is: the width Qt
// gives when it measures every entry. Otherwise, and on later calls for the
// same combo (a page filling it at every show), it does nothing. The
// combo's signals are blocked meanwhile; its entries and current entry are
// left as they were.
void settleWidthBeforeAdding(QComboBox *combo, const QStringList &texts);

#endif // PICKERWIDTH_H
