#ifndef TABLEGRID_H
#define TABLEGRID_H

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTextBlock>

#include <functional>

class QPainter;
class QTextLayout;
class QTextDocument;
class QTextTable;

// The cell backgrounds and borders of a document's collapsed tables, drawn
// here in the places and order the text layout draws them. The layout looks
// up each edge's neighbouring cells one by one, which costs most of a long
// table's print. Only tables whose cells span one row and one column and
// whose edges are solid and of one width, or have no style at all, are
// taken; the others stay with the layout.
class TableGrid
{
public:
    // Takes the borders and backgrounds off the cells of the tables it can
    // draw; the widths stay, so nothing moves. Done on the document before it
    // is laid out or copied.
    void take(QTextDocument &source);
    bool isEmpty() const { return m_tables.isEmpty(); }
    // Whether drawText() draws the text itself, not through the layout.
    bool drawsText() const { return m_text; }
    // A cell's text laid out elsewhere, found by the table's place among the
    // taken ones, the row and the column; null keeps the cell's own.
    using CellLayouts = std::function<const QTextLayout *(int table, int row, int column)>;
    // Reads where the taken tables sit in `laidOut`, the source copied whole
    // and laid out on pages. False when its tables are not the source's.
    bool read(const QTextDocument &laidOut);
    // Draws the taken cells that show in `page`, one page of the laid-out
    // document in its own coordinates, before the layout draws the rest.
    void draw(QPainter *painter, const QRectF &page) const;
    // Draws, after draw(), what the layout draws of one page of `laidOut`,
    // read before, with `context`. Where the document holds nothing but plain
    // blocks and taken tables, that is their text, drawn here from the places
    // read without the layout's look-ups of every cell and its neighbours;
    // there a cell's text `cells` gives is drawn in place of its own blocks.
    void drawText(QPainter *painter, const QTextDocument &laidOut,
                  const QAbstractTextDocumentLayout::PaintContext &context, const CellLayouts &cells = {}) const;

private:
    struct Cell
    {
        QBrush edges[4]; // top, right, bottom, left
        double widths[4] = {}; // 0 where the edge has no style
        QBrush background;
    };
    struct CellText
    {
        QTextBlock first; // the cell's blocks run up to `end`
        QTextBlock end;
        QPointF at; // where its text starts inside the cell
    };
    struct Table
    {
        int index = 0; // among the tables of the root frame
        int rows = 0;
        int columns = 0;
        double edgeWidth = 0; // of every edge that has one, in pixels
        QList<Cell> cells; // row by row
        QList<CellText> texts; // row by row, in the laid-out copy

        // Where the laid-out copy has it, in device units.
        int headerRows = 0; // as the table's format tells
        int shownHeaderRows = 0; // the header rows the layout repeats
        double scale = 1; // device units a pixel
        QList<double> columnAt, columnWidth, rowAt, rowHeight; // from the table's corner
        QPointF drawnAt; // the corner as drawn, on whole units
        double top = 0;
        double width = 0;
        double height = 0;
        double pageTopMargin = 0;
        double pageBottomMargin = 0;
        double headerHeight = 0;
        double border = 0;
    };
    class Painter;

    QList<Table> m_tables;
    double m_pageHeight = 0;
    // The text is drawn here: the laid-out document holds only plain blocks
    // and taken tables.
    bool m_text = false;
    QRectF m_root; // the root frame, as the layout draws it
    QRectF m_textClip; // the root frame within its side margins
};

#endif // TABLEGRID_H
