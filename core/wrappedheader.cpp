/*
 * Breaks a header caption in two where that makes it narrower, judging each break by the size the
 * style gives it. The width asked for and the text drawn both come from shownCaption(), so they
 * agree.
 */
#include "wrappedheader.h"

#include <QAbstractItemModel>
#include <QStyleOptionHeader>
#include <QTableView>

WrappedHeader::WrappedHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // Eliding would cut a line before it is broken.
    setTextElideMode(Qt::ElideNone);
}

WrappedHeader *WrappedHeader::install(QTableView *table)
{
    const QHeaderView *old = table->horizontalHeader();
    auto *header = new WrappedHeader(table);
    header->setSectionsClickable(old->sectionsClickable());
    header->setHighlightSections(old->highlightSections());
    header->setDefaultAlignment(old->defaultAlignment());
    header->setStretchLastSection(old->stretchLastSection());
    // The old header's settings are read before this, as the table may delete that header here.
    // Section sizes and resize modes are not carried over, so they are set after installing.
    table->setHorizontalHeader(header);
    return header;
}

QString WrappedHeader::shownCaption(int logicalIndex) const
{
    if (!model())
        return QString();
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    QString best = caption;
    int bestWidth = captionSize(logicalIndex, caption).width();
    // With letters of equal width, "Payment Mode Used" is 17 wide; broken at the first space it is
    // 9, at the second 12, so the first wins. On a tie the earlier choice stays, the unbroken
    // caption first of all.
    for (int at = caption.indexOf(QLatin1Char(' ')); at > 0; at = caption.indexOf(QLatin1Char(' '), at + 1)) {
        QString broken = caption;
        broken[at] = QLatin1Char('\n');
        const int width = captionSize(logicalIndex, broken).width();
        if (width < bestWidth) {
            best = broken;
            bestWidth = width;
        }
    }
    return best;
}

QSize WrappedHeader::captionSize(int logicalIndex, const QString &text) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    // The base version is named on purpose: the override calls shownCaption(), which measures
    // here, and would recurse without end.
    QHeaderView::initStyleOptionForIndex(&option, logicalIndex);
    option.text = text;
    option.sortIndicator = QStyleOptionHeader::None;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

QSize WrappedHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!model())
        return size;
    // Qt's size less the one line's text plus the broken one's; the room
    // kept for the sort arrow stays that of one line.
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QString shown = shownCaption(logicalIndex);
    // The difference can be negative in width and positive in height: 90x20 broken to 60x34 adds
    // -30 and 14.
    if (shown != caption)
        size += captionSize(logicalIndex, shown) - captionSize(logicalIndex, caption);
    return size;
}

void WrappedHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = shownCaption(logicalIndex);
}
