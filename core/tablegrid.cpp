/*
 * Draws the cell backgrounds and edges of suitable tables in a QTextDocument, placed as the
 * document layout would place them. take() records those fills and edges and strips them from the
 * source; once the document is laid out, read() works out rows, columns and page margins from the
 * result; draw() paints the grid and drawText() the text over it. The calls must come in that
 * order, since they share m_tables. Tables that don't qualify stay with the layout, and drawText()
 * hands everything to the layout unless read() found only text and taken tables.
 */
#include "tablegrid.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

// The resolution the layout scales pixels from.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

// The order runs round the cell, so (edge + 2) % 4 is the opposite side: Top 0 gives Bottom 2,
// Left 3 gives Right 1. The arrays of four below depend on it.
enum Edge { Top, Right, Bottom, Left };

const QTextFormat::Property kStyle[4] = {QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellRightBorderStyle,
                                         QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellLeftBorderStyle};
const QTextFormat::Property kWidth[4] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellRightBorder,
                                         QTextFormat::TableCellBottomBorder, QTextFormat::TableCellLeftBorder};
const QTextFormat::Property kBrush[4] = {QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellRightBorderBrush,
                                         QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellLeftBorderBrush};
const QTextFormat::Property kPadding[4] = {QTextFormat::TableCellTopPadding, QTextFormat::TableCellRightPadding,
                                           QTextFormat::TableCellBottomPadding, QTextFormat::TableCellLeftPadding};

// The layout measures in 64ths of a device unit, cutting and rounding as here.
double fixedCut(double v)
{
    // The cast drops the fraction toward zero: 0.7 is 44.8 sixty-fourths, kept as 44, which gives
    // 0.6875.
    return double(int(v * 64)) / 64;
}

// Rounds to a whole unit, halves upward: 2.5 is 160 sixty-fourths, 192 with the 32 added, which is
// 3; 2.4 is cut to 153, becomes 185 and drops to 128, which is 2.
double fixedRound(double v)
{
    return double((int(v * 64) + 32) & ~63) / 64;
}

// The index, from 0, of the page that holds y. The quotient is formed in 64ths and then shifted
// down: y 1500 on pages of 1000 gives 96000 * 64 / 64000 = 96, and 96 >> 6 is page 1. The page
// height is the divisor, so it must not come to 0 in 64ths.
int fixedPage(double y, double pageHeight)
{
    return int((qint64(int(y * 64)) * 64 / int(pageHeight * 64)) >> 6);
}

// Only direct children of the root frame count, not a table nested in another. A position in this
// list is how take() and read() agree on a table, so both must see the tables in the same order.
QList<QTextTable *> rootTables(const QTextDocument &document)
{
    QList<QTextTable *> tables;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.append(table);
    }
    return tables;
}

// The width all edges of a table share when its cells can be drawn here, or 0.
double sharedEdgeWidth(QTextTable *table)
{
    const QTextTableFormat format = table->format();
    if (!format.borderCollapse() || format.border() != 0 || !table->childFrames().isEmpty())
        return 0;
    // Stays 0 until the first styled edge sets it, and each later one must equal it. Edges of 1
    // with some absent give 1, edges of 1 and 2 give 0, and a table without a styled edge also
    // gives 0.
    double width = 0;
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // The grid keeps one start for each row and column, so a cell that spans several has
            // no rectangle in it.
            if (cell.rowSpan() != 1 || cell.columnSpan() != 1)
                return 0;
            const QTextCharFormat f = cell.format();
            // The layout moves the text of such cells down inside the row.
            if (f.verticalAlignment() == QTextCharFormat::AlignMiddle
                || f.verticalAlignment() == QTextCharFormat::AlignBottom)
                return 0;
            const Qt::BrushStyle background = f.background().style();
            if (background != Qt::NoBrush && background != Qt::SolidPattern)
                return 0;
            for (int e = 0; e < 4; ++e) {
                // An edge without a style has none, whatever its width.
                if (!f.hasProperty(kStyle[e]))
                    continue;
                if (!f.hasProperty(kWidth[e]) || f.intProperty(kStyle[e]) != QTextFrameFormat::BorderStyle_Solid)
                    return 0;
                const double w = f.doubleProperty(kWidth[e]);
                if (w <= 0 || (width > 0 && w != width))
                    return 0;
                width = w;
                const Qt::BrushStyle brush = f.brushProperty(kBrush[e]).style();
                if (brush != Qt::NoBrush && brush != Qt::SolidPattern)
                    return 0;
            }
        }
    }
    return width;
}

// A coloured block in the root frame could lie under a table's outer edge,
// which the layout draws over it and this grid would draw under it.
bool rootHasBackgrounds(const QTextDocument &document)
{
    if (document.rootFrame()->frameFormat().background().style() != Qt::NoBrush)
        return true;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (!it.currentFrame() && it.currentBlock().blockFormat().background().style() != Qt::NoBrush)
            return true;
    }
    return false;
}

// Nothing in the document that the layout draws besides the text of its
// blocks and the taken tables: no list marks, rules, block backgrounds, frame
// borders or floating frames.
bool onlyTextAndTables(const QTextDocument &document, int tables)
{
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    if (root.border() != 0 || root.background().style() != Qt::NoBrush)
        return false;
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    // One table that take() refused makes the counts differ, which is enough to leave all text to
    // the layout.
    if (frames.size() != tables)
        return false;
    for (QTextFrame *frame : frames) {
        if (!qobject_cast<QTextTable *>(frame))
            return false;
    }
    // This walk also covers the blocks inside table cells, so a list or a ruler in a single cell
    // gives false.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        if (block.textList() || f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
            || f.background().style() != Qt::NoBrush)
            return false;
    }
    return true;
}

// A text laid out as a block's, drawn as the layout draws it at `at`.
void drawLayout(QPainter *painter, const QTextLayout *layout, const QPointF &at, const QRectF &clip,
                const QRectF &textClip, const QColor &colour)
{
    const QRectF r = layout->boundingRect().translated(at + layout->position());
    if (r.bottom() < clip.y() || r.top() > clip.bottom())
        return;
    const QPen pen = painter->pen();
    painter->setPen(colour);
    layout->draw(painter, at, {}, textClip);
    painter->setPen(pen);
}

void drawBlock(QPainter *painter, const QTextBlock &block, const QPointF &at, const QRectF &clip,
               const QRectF &textClip, const QColor &colour)
{
    if (block.isVisible())
        drawLayout(painter, block.layout(), at, clip, textClip, colour);
}

} // namespace

// Moves the grid of each qualifying table out of `source`: brushes and widths go into m_tables,
// and the formats lose their edge styles and backgrounds, so the layout has none left to draw. The
// width properties stay. An edge set to None here fails the solid test in sharedEdgeWidth(), so a
// table isn't taken twice.
void TableGrid::take(QTextDocument &source)
{
    m_tables.clear();
    if (rootHasBackgrounds(source))
        return;
    const QList<QTextTable *> tables = rootTables(source);
    for (int i = 0; i < tables.size(); ++i) {
        QTextTable *table = tables[i];
        const double width = sharedEdgeWidth(table);
        if (width <= 0)
            continue;
        Table taken;
        // The place among all root tables, not among the taken ones: if the first of three is
        // refused, the others keep 1 and 2.
        taken.index = i;
        taken.rows = table->rows();
        taken.columns = table->columns();
        taken.edgeWidth = width;
        for (int r = 0; r < taken.rows; ++r) {
            for (int c = 0; c < taken.columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCharFormat f = cell.format();
                Cell drawn;
                for (int e = 0; e < 4; ++e) {
                    if (!f.hasProperty(kStyle[e]))
                        continue;
                    drawn.edges[e] = f.brushProperty(kBrush[e]);
                    drawn.widths[e] = width;
                    f.setProperty(kStyle[e], int(QTextFrameFormat::BorderStyle_None));
                }
                drawn.background = f.background();
                f.clearBackground();
                cell.setFormat(f);
                // Appended row by row, so cell (r, c) is found at r * columns + c: with 3 columns,
                // (2, 1) is entry 7.
                taken.cells.append(drawn);
            }
        }
        m_tables.append(taken);
    }
}

// Turns the laid-out document into places relative to each table's corner, by undoing the sums of
// margins, padding and half edges. The rounding must follow the layout's step for step, as row
// starts are compared with == further down. False means that a recorded table is missing or has
// other row or column counts.
bool TableGrid::read(const QTextDocument &laidOut)
{
    const QList<QTextTable *> tables = rootTables(laidOut);
    QAbstractTextDocumentLayout *layout = laidOut.documentLayout();
    const QPaintDevice *device = layout->paintDevice();
    const double dpi = device ? device->logicalDpiY() : qt_defaultDpiY();
    const auto scaled = [dpi](double pixels) { return pixels * dpi / qreal(qt_defaultDpiY()); };
    // Cut to 64ths first, then rounded: on a 1200 dpi device with a default of 96, 1 pixel is 12.5
    // units and becomes 13.
    const auto whole = [&scaled](double pixels) { return fixedRound(fixedCut(scaled(pixels))); };
    const double pageHeight = laidOut.pageSize().height();
    m_pageHeight = pageHeight;
    // Stays false on the early returns below, so drawText() then leaves the text to the layout.
    m_text = false;
    const QTextFrameFormat root = laidOut.rootFrame()->frameFormat();
    const double rootInset = whole(root.border()) + whole(root.padding());
    const double rootTop = whole(root.topMargin()) + rootInset;
    const double rootBottom = whole(root.bottomMargin()) + rootInset;

    for (Table &t : m_tables) {
        if (t.index >= tables.size())
            return false;
        QTextTable *table = tables[t.index];
        // The recorded cells are indexed by these counts; with others the sums below would reach
        // the wrong cell or run past the end.
        if (table->rows() != t.rows || table->columns() != t.columns)
            return false;
        const QTextTableFormat format = table->format();
        t.headerRows = format.headerRowCount();
        // At least one row stays out of the repeated header: 3 rows all marked as header give 2,
        // and a single row gives 0.
        t.shownHeaderRows = qMin(t.headerRows, t.rows - 1);
        t.scale = scaled(1);
        const double border = whole(format.border());
        const double padding = whole(format.padding());
        const double topMargin = whole(format.topMargin());
        const double bottomMargin = whole(format.bottomMargin());
        const double leftMargin = whole(format.leftMargin());
        const double rightMargin = whole(format.rightMargin());
        // The widest outer edge of each side, half inside the table's margins.
        double outer[4] = {};
        for (int c = 0; c < t.columns; ++c) {
            outer[Top] = qMax(outer[Top], t.cells[c].widths[Top]);
            outer[Bottom] = qMax(outer[Bottom], t.cells[(t.rows - 1) * t.columns + c].widths[Bottom]);
        }
        for (int r = 0; r < t.rows; ++r) {
            outer[Left] = qMax(outer[Left], t.cells[r * t.columns].widths[Left]);
            outer[Right] = qMax(outer[Right], t.cells[r * t.columns + t.columns - 1].widths[Right]);
        }
        double outerHalf[4];
        for (int e = 0; e < 4; ++e)
            outerHalf[e] = whole(outer[e] / 2);
        t.border = border;
        t.pageTopMargin = rootTop + topMargin + border + padding;
        // The layout counts the table's top margin at the foot of a page too.
        t.pageBottomMargin = rootBottom + topMargin + border + padding;

        // A cell's padding holds half of each edge it shares, the wider of its
        // own and its neighbour's.
        const double cellPadding = fixedCut(scaled(format.cellPadding()));
        // The distance from a cell's side to its text. With 4 pixels of padding and a 1 pixel edge
        // at scale 1 it is 4.5. A cell at the table's rim has no neighbour on that side, so its
        // own width stands.
        const auto pad = [&](const QTextTableCell &cell, int r, int c, int edge) {
            double width = t.cells[r * t.columns + c].widths[edge];
            const int nr = r + (edge == Bottom) - (edge == Top);
            const int nc = c + (edge == Right) - (edge == Left);
            if (nr >= 0 && nc >= 0 && nr < t.rows && nc < t.columns)
                width = qMax(width, t.cells[nr * t.columns + nc].widths[(edge + 2) % 4]);
            const QVariant v = cell.format().property(kPadding[edge]);
            return (v.isNull() ? cellPadding : fixedCut(v.toReal() * t.scale)) + fixedCut(width / 2 * t.scale);
        };
        // Takes the block's position within its cell off its rectangle, which leaves the start of
        // the cell's content; less pad(), that is the cell's corner.
        const auto blockRect = [layout](const QTextBlock &block) {
            return layout->blockBoundingRect(block).translated(-block.layout()->position());
        };

        // The layout tells a table's place by its first cell's text.
        const QRectF frame = layout->frameBoundingRect(table);
        const QTextTableCell first = table->cellAt(0, 0);
        const QPointF corner(frame.x() - (leftMargin + padding + outerHalf[Left] + border) - pad(first, 0, 0, Left),
                             frame.y() - (topMargin + padding + outerHalf[Top] + border) - pad(first, 0, 0, Top));
        // Drawing starts from the corner rounded to whole units, while t.top keeps the exact value
        // for the page sums; the two are not interchangeable.
        t.drawnAt = QPointF(corner.toPoint());
        t.top = corner.y();
        t.width = frame.width();
        t.height = frame.height();

        // Each cell's blocks and where its text starts, for drawing it here.
        t.texts.resize(t.rows * t.columns);
        for (int r = 0; r < t.rows; ++r) {
            for (int c = 0; c < t.columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                CellText &text = t.texts[r * t.columns + c];
                // These blocks are handles into `laidOut`, so it must stay alive and unchanged for
                // as long as drawText() uses them.
                text.first = cell.firstCursorPosition().block();
                text.at = QPointF(pad(cell, r, c, Left), pad(cell, r, c, Top));
                // A cell's text ends where the next cell's starts, so each pass closes the cell
                // before it. The last cell is closed after the loop, by the block that follows the
                // table.
                if (r * t.columns + c > 0)
                    t.texts[r * t.columns + c - 1].end = text.first;
            }
        }
        t.texts.last().end = table->lastCursorPosition().block().next();

        t.columnAt.resize(t.columns);
        t.columnWidth.resize(t.columns);
        for (int c = 0; c < t.columns; ++c) {
            const QTextTableCell cell = table->cellAt(0, c);
            t.columnAt[c] = blockRect(cell.firstCursorPosition().block()).x() - corner.x() - pad(cell, 0, c, Left);
        }
        for (int c = 0; c + 1 < t.columns; ++c)
            t.columnWidth[c] = t.columnAt[c + 1] - t.columnAt[c];
        // The last column has no next start to measure to, so it gets what the table's width
        // leaves once everything to its right is off.
        t.columnWidth[t.columns - 1] =
            t.width - t.columnAt[t.columns - 1] - padding - border - (rightMargin + padding + outerHalf[Right]);

        t.rowAt.resize(t.rows);
        t.rowHeight.resize(t.rows);
        for (int r = 0; r < t.rows; ++r) {
            const QTextTableCell cell = table->cellAt(r, 0);
            t.rowAt[r] = blockRect(cell.firstCursorPosition().block()).y() - corner.y() - pad(cell, r, 0, Top);
        }
        // The height a row's text asks for.
        const auto contentHeight = [&](int r) {
            // The tallest cell decides. This reads t.rowAt, so it may run only after the loop
            // above has filled it.
            double height = 0;
            for (int c = 0; c < t.columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                const QTextBlock last = cell.lastCursorPosition().block();
                const double bottom = layout->blockBoundingRect(last).bottom()
                                      + fixedCut(scaled(last.blockFormat().bottomMargin()));
                height = qMax(height, fixedRound(bottom - (corner.y() + t.rowAt[r]) + pad(cell, r, c, Bottom)));
            }
            return height;
        };
        // Where rows begin on a later page. The header's height joins it once the last shown
        // header row is measured, because the header is repeated above them.
        double pageTop = t.pageTopMargin;
        for (int r = 0; r < t.rows; ++r) {
            if (r == t.rows - 1) {
                t.rowHeight[r] = t.height - t.rowAt[r] - 2 * padding - border - bottomMargin - outerHalf[Bottom];
            } else if (std::floor((t.top + t.rowAt[r]) / pageHeight) == std::floor((t.top + t.rowAt[r + 1]) / pageHeight)) {
                t.rowHeight[r] = t.rowAt[r + 1] - t.rowAt[r];
            } else {
                // The next row went to a later page: the layout stretches this
                // one to the foot of its page unless the next row only moved
                // below the page's top margin or is a header row.
                const double wanted = contentHeight(r);
                const double next = t.rowAt[r] + wanted;
                if (next == t.rowAt[r + 1]) {
                    t.rowHeight[r] = wanted;
                } else {
                    // `page` is where this row's own text ends. Take pages of 1000, t.top 0, no
                    // border, margins of 20, no header, a row at 900 and the next at 1020. If the
                    // row asks for 30 it ends at 930 on page 0; 1020 isn't 0 * 1000 + 20, so it is
                    // stretched to 980 and is 80 high. If it asks for 110 it ends at 1010 on page
                    // 1, 1020 matches, and it stays 110 high.
                    const int page = fixedPage(next + t.top, pageHeight);
                    if (t.rowAt[r + 1] == page * pageHeight + pageTop - t.top + border || r + 1 <= t.shownHeaderRows)
                        t.rowHeight[r] = wanted;
                    else
                        t.rowHeight[r] = (page + 1) * pageHeight - t.pageBottomMargin - t.top - border - t.rowAt[r];
                }
            }
            if (r == t.shownHeaderRows - 1) {
                t.headerHeight = t.rowAt[r] + t.rowHeight[r] - t.rowAt[0];
                // fixedPage() is 0 for a header shorter than a page, which keeps its height. A
                // header of one to under two pages is multiplied by 1 and becomes 0, so no room is
                // kept for it.
                t.headerHeight -= t.headerHeight * fixedPage(t.headerHeight, pageHeight);
                pageTop += t.headerHeight;
            }
        }
    }
    m_text = onlyTextAndTables(laidOut, int(m_tables.size()));
    if (m_text) {
        m_root = layout->frameBoundingRect(laidOut.rootFrame());
        m_textClip = m_root.adjusted(whole(root.leftMargin()), 0, -whole(root.rightMargin()), 0);
    }
    return true;
}

// Draws one table's cells as the layout would, edge for edge.
class TableGrid::Painter
{
public:
    Painter(const Table &table, QPainter *painter, double pageHeight)
        : t(table)
        , p(painter)
        , pageHeight(pageHeight)
    {
    }

    void draw(const QRectF &clip) const
    {
        forShownCells(clip, [&](const QRectF &rect, int r, int c) { cell(rect, r, c, clip); });
    }

    // The cells' text, in the layout's order.
    void text(const QRectF &clip, const QRectF &textClip, const QColor &colour, int table,
              const CellLayouts &cells) const
    {
        forShownCells(clip, [&](const QRectF &rect, int r, int c) {
            const CellText &text = t.texts[r * t.columns + c];
            const QPointF at = rect.topLeft() + text.at;
            // A layout from `cells` takes the place of the cell's blocks; without the callback, or
            // on a null layout, the blocks from first up to end are drawn. A repeated header cell
            // asks again with the same row and column.
            if (const QTextLayout *own = cells ? cells(table, r, c) : nullptr) {
                drawLayout(p, own, at, clip, textClip, colour);
                return;
            }
            for (QTextBlock block = text.first; block.isValid() && block != text.end; block = block.next())
                drawBlock(p, block, at, clip, textClip, colour);
        });
    }

private:
    // Calls `each` with the place of every cell that shows in `clip`, in the
    // order the layout draws them: header rows first, again on each later
    // page of the table.
    template <typename Each>
    void forShownCells(const QRectF &clip, Each each) const
    {
        if (t.drawnAt.y() > clip.bottom() || t.drawnAt.y() + t.height < clip.top() || t.drawnAt.x() > clip.right()
            || t.drawnAt.x() + t.width < clip.left())
            return;
        const double fixedPageHeight = fixedCut(pageHeight);
        const int firstPage = fixedPage(t.top, fixedPageHeight);
        const int lastPage = fixedPage(t.top + t.height, fixedPageHeight);
        for (int page = firstPage + 1; page <= lastPage; ++page) {
            // Moves the header so that row 0 lands at the page's top margin: page 1 of height
            // 1000, a margin of 20, no border and a rowAt[0] of 5 give 1015, and 1015 + 5 is 1020.
            const double headerOffset = page * fixedPageHeight + t.pageTopMargin + t.border - t.rowAt[0];
            for (int r = 0; r < t.shownHeaderRows; ++r) {
                for (int c = 0; c < t.columns; ++c)
                    ifShown(cellRect(r, c).translated(t.drawnAt.x(), headerOffset), r, c, clip, each);
            }
        }
        int firstRow = 0;
        int lastRow = t.rows;
        // The binary searches need rowAt in ascending order. With rows at 0, 20, 40, 60 and 80 and
        // a clip from 30 to 50, `above` is the row at 40, and the loop starts one earlier because
        // the row at 20 reaches into the clip.
        const auto above = std::lower_bound(t.rowAt.begin(), t.rowAt.end(), fixedCut(clip.top() - t.drawnAt.y()));
        if (above != t.rowAt.end() && above != t.rowAt.begin())
            firstRow = int(above - t.rowAt.begin()) - 1;
        // In the same example `below` is the row at 60, still visited because half of its top edge
        // lies above it; ifShown() drops it if it doesn't touch the clip. A search that finds no
        // row leaves the loop's bound at that end of the table.
        const auto below = std::upper_bound(t.rowAt.begin(), t.rowAt.end(), fixedCut(clip.bottom() - t.drawnAt.y()));
        if (below != t.rowAt.end())
            lastRow = int(below - t.rowAt.begin()) + 1;
        for (int r = firstRow; r < lastRow; ++r) {
            for (int c = 0; c < t.columns; ++c)
                ifShown(cellRect(r, c).translated(t.drawnAt), r, c, clip, each);
        }
    }

    template <typename Each>
    void ifShown(const QRectF &rect, int r, int c, const QRectF &clip, Each &each) const
    {
        // The layout tests a cell with half its edges' width in pixels around it.
        if (rect.adjusted(-sharedEdge(r, c, Left).width / 2, -sharedEdge(r, c, Top).width / 2,
                          sharedEdge(r, c, Right).width / 2, sharedEdge(r, c, Bottom).width / 2)
                .intersects(clip))
            each(rect, r, c);
    }

    // One side of one cell, named by its owner: row, column and edge find the brush in t.cells.
    // The default values stand for the space outside the table, which loses against a cell's edge
    // of equal width.
    struct EdgeData
    {
        double width = 0;
        int row = -1;
        int column = -1;
        int edge = -1; // -1: outside the table
        bool styled = false;

        // Which of two meeting edges is drawn: the wider, then a styled one,
        // then one of a cell, then the lower cell's top and the right cell's
        // left give way.
        int rank() const { return edge < 0 ? 0 : styled ? 2 : 1; }
        // A Top and a Left of equal width and style are neither less than the other; meet()
        // settles such corners.
        bool operator<(const EdgeData &other) const
        {
            if (width != other.width)
                return width < other.width;
            if (rank() != other.rank())
                return rank() < other.rank();
            if (edge == Top && other.edge == Bottom)
                return true;
            if (edge == Bottom && other.edge == Top)
                return false;
            return edge == Left && other.edge == Right;
        }
    };

    static bool vertical(int edge) { return edge == Left || edge == Right; }
    static int opposite(int edge) { return (edge + 2) % 4; }
    static bool sameAxis(int a, int b) { return a == b || a == opposite(b); }

    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < t.rows && c < t.columns; }
    // Steps r and c in place to the cell on the other side of `edge`. The result may lie outside
    // the table, so it has to pass inside() or cellEdge() before it is used as an index.
    static void across(int edge, int &r, int &c)
    {
        switch (edge) {
        case Top: --r; break;
        case Bottom: ++r; break;
        case Left: --c; break;
        default: ++c; break;
        }
    }
    QRectF cellRect(int r, int c) const { return QRectF(t.columnAt[c], t.rowAt[r], t.columnWidth[c], t.rowHeight[r]); }

    EdgeData cellEdge(int r, int c, int edge) const
    {
        if (!inside(r, c))
            return {};
        const double width = t.cells[r * t.columns + c].widths[edge];
        return {width, r, c, edge, width > 0};
    }
    // The edge drawn where a cell's edge meets its neighbour's.
    EdgeData sharedEdge(int r, int c, int edge) const
    {
        // Both cells of a border get the same answer: between equal edges of rows 0 and 1, row 0's
        // Bottom isn't less than row 1's Top and stays, while row 1's Top is less and is replaced
        // by row 0's Bottom.
        const EdgeData own = cellEdge(r, c, edge);
        int nr = r, nc = c;
        across(edge, nr, nc);
        const EdgeData other = cellEdge(nr, nc, opposite(edge));
        return own < other ? other : own;
    }
    // Weighs one competing edge at an end of `edge`. A stronger one is noted in `strongest`; one
    // of equal width is noted too when it carries the same line on, or when it is vertical and
    // `edge` is horizontal, so vertical lines win the corner. `widestAcross` is null for an edge
    // on the same line, which has no width across the end.
    void meet(int r, int c, int competing, const EdgeData &edge, bool continuation, EdgeData *strongest,
              EdgeData *widestAcross) const
    {
        const EdgeData d = sharedEdge(r, c, competing);
        if (edge < d) {
            *strongest = d;
        } else if (d.width == edge.width) {
            if ((sameAxis(edge.edge, competing) && continuation) || (!vertical(edge.edge) && vertical(competing)))
                *strongest = d;
        }
        if (widestAcross && d.width > widestAcross->width)
            *widestAcross = d;
    }
    // How far an edge's end moves where it meets the edges across it: back
    // by half their width when it is drawn over them, on when they are.
    double endShift(int r, int c, const EdgeData &edge, int crossing, bool continuation, bool ignoreAbove) const
    {
        // A positive result shortens the edge, a negative one lengthens it. Where 1 pixel edges
        // meet at scale 1, a horizontal edge gives way and moves in by 0.5, while the upper end of
        // a vertical one finds `strongest` still empty, moves out by 0.5 and covers the corner.
        EdgeData strongest;
        EdgeData widestAcross;
        meet(r, c, crossing, edge, false, &strongest, &widestAcross);
        // With `ignoreAbove` the row above ended on an earlier page, so its edges must not move
        // this one.
        if (!vertical(edge.edge) || !ignoreAbove) {
            int nr = r, nc = c;
            across(crossing, nr, nc);
            // `continuation` is true at right and lower ends: of two equal vertical pieces on one
            // line, the upper stops short and the lower covers the joint.
            if (inside(nr, nc))
                meet(nr, nc, edge.edge, edge, continuation, &strongest, nullptr);
        }
        if (edge.edge != Top || !ignoreAbove) {
            int nr = r, nc = c;
            across(edge.edge, nr, nc);
            if (inside(nr, nc))
                meet(nr, nc, crossing, edge, false, &strongest, &widestAcross);
        }
        const double shift = widestAcross.width * t.scale / 2.0;
        return strongest < edge ? -shift : shift;
    }

    // Draws one side of `rect` as a filled rectangle whose ends come from endShift(). A
    // `headerRow` other than -1 says that the cell lies under a repeated header: its sides then
    // meet that row's Bottom edge at the top instead of the cell's own Top.
    void edge(int r, int c, const QRectF &rect, int edge, int headerRow, bool shiftTop, bool shiftBottom,
              bool ignoreAbove) const
    {
        const EdgeData d = sharedEdge(r, c, edge);
        // Past this test d belongs to a cell of the table, since an edge outside it has width 0,
        // so d.row and d.column are valid indexes.
        if (d.width == 0)
            return;
        QBrush brush = t.cells[d.row * t.columns + d.column].edges[d.edge];
        if (brush.style() == Qt::NoBrush)
            brush = Qt::black;
        const double w = t.scale * d.width;
        QPointF from;
        QPointF to;
        double extraWidth = 0;
        double extraHeight = 0;
        switch (edge) {
        case Top:
            extraHeight = w;
            from = rect.topLeft() + QPointF(std::floor(endShift(r, c, d, Left, false, ignoreAbove)), 0);
            to = rect.topRight() + QPointF(-std::ceil(endShift(r, c, d, Right, true, ignoreAbove)), 0);
            break;
        case Bottom:
            extraHeight = w;
            from = rect.bottomLeft() + QPointF(std::floor(endShift(r, c, d, Left, false, false)), -w);
            to = rect.bottomRight() + QPointF(-std::ceil(endShift(r, c, d, Right, true, false)), -w);
            break;
        default: {
            extraWidth = w;
            const int topRow = headerRow != -1 ? headerRow : r;
            const double top =
                shiftTop ? std::floor(endShift(topRow, c, d, headerRow != -1 ? Bottom : Top, false, ignoreAbove)) : 0;
            const double bottom = shiftBottom ? -std::ceil(endShift(r, c, d, Bottom, true, false)) : 0;
            const double x = edge == Left ? 0 : -w;
            from = (edge == Left ? rect.topLeft() : rect.topRight()) + QPointF(x, top);
            to = (edge == Left ? rect.bottomLeft() : rect.bottomRight()) + QPointF(x, bottom);
            break;
        }
        }
        // Half of the edge lies outside the cell, on whole units.
        const double half = w / 2.0;
        // For a whole w the border lands in the same place from both cells: with w 3 a Top edge
        // covers -2 to 1 around the line between them, and a Bottom edge starts at -3, moves on by
        // 1 and covers -2 to 1 too.
        QPointF out;
        switch (edge) {
        case Top: out = QPointF(0, -std::ceil(half)); break;
        case Bottom: out = QPointF(0, std::floor(half)); break;
        case Left: out = QPointF(-std::ceil(half), 0); break;
        default: out = QPointF(std::floor(half), 0); break;
        }
        from += out;
        to += out;
        p->setBrush(brush);
        p->drawRect(QRectF(from.x(), from.y(), to.x() + extraWidth - from.x(), to.y() + extraHeight - from.y()));
    }

    struct Pages
    {
        int top;
        int bottom;
    };
    // The first and last page that `rect` touches. One that ends right at 1000 on pages of 1000
    // also counts page 1, and cell() skips the empty part there. Without a page height all is on
    // page 0 and nothing is cut.
    Pages pages(const QRectF &rect) const
    {
        if (pageHeight <= 0)
            return {0, 0};
        return {int(rect.top() / pageHeight), int(rect.bottom() / pageHeight)};
    }

    // Fills the background, then draws the edges over it. Both cells of a border draw it within a
    // page, because the later cell's fill covers part of an edge that its neighbour has already
    // drawn.
    void cell(const QRectF &rect, int r, int c, const QRectF &clip) const
    {
        double topMargin = t.pageTopMargin + t.border;
        const double bottomMargin = t.pageBottomMargin + t.border;
        if (t.shownHeaderRows > 0 && r >= t.shownHeaderRows)
            topMargin += t.headerHeight;
        const Pages span = pages(rect);

        const QBrush &background = t.cells[r * t.columns + c].background;
        if (background.style() != Qt::NoBrush) {
            if (span.top == span.bottom) {
                p->fillRect(rect, background);
            } else {
                const double top = t.pageTopMargin + t.border + (r >= t.shownHeaderRows ? t.headerHeight : 0);
                for (int page = span.top; page <= span.bottom; ++page) {
                    // Cut to the page's body: with pages of 1000, margins of 20 and no header, a
                    // cell from 950 to 1050 is filled from 950 to 980 and from 1020 to 1050.
                    QRectF part = QRectF(rect.toRect());
                    part.setTop(qMax(part.top(), qMax(page * pageHeight + top, clip.top())));
                    part.setBottom(qMin(part.bottom(), qMin((page + 1) * pageHeight - bottomMargin, clip.bottom())));
                    if (part.bottom() > part.top())
                        p->fillRect(part, background);
                }
            }
        }

        // On each page the cell shows on, with the edges a page break leaves out.
        for (int page = span.top; page <= span.bottom; ++page) {
            QRectF part = QRectF(rect.toRect());
            if (span.top != span.bottom) {
                // The clip plays no part here, unlike for the background: the edges are placed
                // from this part's sides and would move with it.
                part.setTop(qMax(part.top(), page * pageHeight + topMargin));
                part.setBottom(qMin(part.bottom(), (page + 1) * pageHeight - bottomMargin));
                if (part.bottom() <= part.top())
                    continue;
            }
            if (!part.isValid())
                continue;
            // How far the cell is drawn from its place in the table, in its own row or in a
            // repeated header, so that the rows next to it can be put on their pages alike.
            const double offset = rect.top() - t.rowAt[r];
            const int lastHeaderRow = t.headerRows - 1;
            const bool hasHeader = t.headerRows > 0;
            const bool headerRow = r < t.headerRows;
            const bool firstRow = r == lastHeaderRow + 1;
            const bool lastRow = r + 1 >= t.rows;
            // The first two tests also keep r - 1 in range: past them r is greater than
            // headerRows. The test for the last row does the same for r + 1.
            const bool previousOnEarlierPage =
                !firstRow && !headerRow && pages(cellRect(r - 1, c).translated(0, offset)).bottom < page;
            const bool nextOnLaterPage = !lastRow && pages(cellRect(r + 1, c).translated(0, offset)).top > page;
            const bool startsHere = page == span.top;
            const bool endsHere = page == span.bottom;
            const bool startsAtPageTop = !hasHeader && startsHere && previousOnEarlierPage;
            const bool startsBelowHeader = hasHeader && startsHere && previousOnEarlierPage;
            // Under a repeated header the top edge is left to the header's Bottom edge. A cell
            // that runs on from an earlier page without a header has no top edge either, and its
            // sides begin unshifted at the top of the part. Header rows keep both edges.
            const bool noTop = !headerRow && (!startsHere || startsBelowHeader);
            const bool noBottom = !headerRow && (!endsHere || nextOnLaterPage);
            const bool topStays = !hasHeader && !startsHere;
            if (!noTop)
                edge(r, c, part, Top, -1, true, true, startsAtPageTop);
            edge(r, c, part, Left, noTop ? lastHeaderRow : -1, !topStays, !noBottom, startsAtPageTop);
            edge(r, c, part, Right, noTop ? lastHeaderRow : -1, !topStays, !noBottom, startsAtPageTop);
            if (!noBottom)
                edge(r, c, part, Bottom, -1, true, true, false);
        }
    }

    const Table &t;
    QPainter *p;
    double pageHeight;
};

// Paints fills as well as lines, so it must run before drawText() or it would cover the text.
// Edges are filled rectangles, hence no pen, whose outline would widen them. `page` is the clip,
// in the document's coordinates.
void TableGrid::draw(QPainter *painter, const QRectF &page) const
{
    if (m_tables.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (const Table &table : m_tables)
        Painter(table, painter, m_pageHeight).draw(page);
    painter->restore();
}

void TableGrid::drawText(QPainter *painter, const QTextDocument &laidOut,
                         const QAbstractTextDocumentLayout::PaintContext &context, const CellLayouts &cells) const
{
    const QRectF &clip = context.clip;
    // The layout also takes over for a selection or a cursor, which the loop below doesn't paint.
    // `cells` isn't asked in that case, so the document's own text is drawn.
    if (!m_text || !clip.isValid() || !context.selections.isEmpty() || context.cursorPosition != -1) {
        laidOut.documentLayout()->draw(painter, context);
        return;
    }
    // The root frame's flow as the layout draws it, its tables' cells found
    // from the places read rather than looked up one by one.
    const QPointF at(m_root.topLeft().toPoint());
    if (at.y() > clip.bottom() || at.y() + m_root.height() < clip.top() || at.x() > clip.right()
        || at.x() + m_root.width() < clip.left())
        return;
    const QColor colour = context.palette.color(QPalette::Text);
    const QRectF textClip = clip & m_textClip;
    // Counts the frames met so far. It can index m_tables because take() keeps the tables in the
    // root's order and m_text says that each child frame is a taken table.
    int table = 0;
    for (auto it = laidOut.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            Painter(m_tables.at(table), painter, m_pageHeight).text(clip, textClip, colour, table, cells);
            ++table;
        }
        else
            drawBlock(painter, it.currentBlock(), at, clip, textClip, colour);
    }
}
