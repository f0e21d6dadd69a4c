#ifndef WRAPPEDHEADER_H
#define WRAPPEDHEADER_H

#include <QHeaderView>

class QTableView;

// A column header whose captions of several words show on two lines, broken
// at the space that leaves the narrower column, so a caption asks for little
// more than its longest word. The model's captions stay as they are (what
// reads them, an export or a test, gets them whole); only the drawing and the
// width asked break them.
class WrappedHeader : public QHeaderView
{
public:
    explicit WrappedHeader(QWidget *parent = nullptr);

    // The caption as drawn: its words on two lines, or as it is.
    QString shownCaption(int logicalIndex) const;

    // Puts a wrapped header on the table in place of its own, with the same
    // clicking, highlighting and alignment.
    static WrappedHeader *install(QTableView *table);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    // The size the style gives the caption text alone, without the sort arrow.
    QSize captionSize(int logicalIndex, const QString &text) const;
};

#endif // WRAPPEDHEADER_H
