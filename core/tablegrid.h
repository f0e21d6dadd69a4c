#ifndef TABLEGRID_H
#define TABLEGRID_H

#include <QBrush>
#include <QList>
#include <QPointF>

class QPainter;
class QRectF;
class QTextDocument;
class QTextTable;

// The cell backgrounds and borders of a document's collapsed tables, drawn
// here in the places and order the text layout draws them. The layout looks
// up each edge's neighbouring cells one by one, which costs most of a long
// table's print. Only tables whose cells all have solid borders of one width
// and span one row and one column are taken; the others stay with the layout.
class TableGrid
{
public:
    // Takes the borders and backgrounds off the cells of the tables it can
    // draw; the widths stay, so nothing moves. Done on the document before it
    // is laid out or copied.
    void take(QTextDocument &source);
    bool isEmpty() const { return m_tables.isEmpty(); }
    // Reads where the taken tables sit in `laidOut`, the source copied whole
    // and laid out on pages. False when its tables are not the source's.
    bool read(const QTextDocument &laidOut);
    // Draws the taken cells that show in `page`, one page of the laid-out
    // document in its own coordinates, before the layout draws the rest.
    void draw(QPainter *painter, const QRectF &page) const;

private:
    struct Cell
    {
        QBrush edges[4]; // top, right, bottom, left
        QBrush background;
    };
    struct Table
    {
        int index = 0; // among the tables of the root frame
        int rows = 0;
        int columns = 0;
        double edgeWidth = 0; // of every edge, in pixels
        QList<Cell> cells; // row by row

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
};

#endif // TABLEGRID_H
