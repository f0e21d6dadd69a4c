/*
 * Checks that tables drawn by TableGrid, and rows laid out by the print, come out as Qt's text
 * layout draws them. The drawing tests lay out one HTML text twice, with and without the grid, and
 * paint it on a device that writes each rectangle and text run down as a string, so that pages
 * compare as lists. The grid first takes tables from the source document, then reads their places
 * from the laid out copy, and only then draws. The printing tests write real PDF files, unpack
 * their streams and compare what these draw.
 */
#include "core/printing.h"
#include "core/tablegrid.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QtTest>

namespace {

// What a page draws: filled rectangles with their colour, by the layout and
// by the grid, and text runs.
struct Drawn
{
    // Entries stand in the order of painting, each as colour, x, y, width and height, such as
    // "#9aa4b2 75 120 40 6".
    QStringList fills;
    QStringList gridFills;
    QStringList texts;
};

// Writes into the lists that `fills` and `texts` point at, so both must be set before anything is
// painted. It does not apply the painter's transform or clip: places are recorded in document
// coordinates, and on the second page y goes on from the page height instead of starting at 0.
class RecordingEngine : public QPaintEngine
{
public:
    // With all features claimed, QPainter hands the shapes over as they are and does not emulate
    // any of them.
    RecordingEngine()
        : QPaintEngine(AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // An update carries only what has changed, so the brush is kept for the rectangles that
    // follow. Pen, clip and transform are not looked at.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyBrush)
            m_brush = state.brush().style() == Qt::NoBrush ? QStringLiteral("none") : state.brush().color().name();
    }
    void drawRects(const QRectF *rects, int count) override
    {
        // Twelve significant digits keep fractions of a unit apart even at large offsets:
        // 13087.0625 is written in full.
        for (int i = 0; i < count; ++i)
            *fills << QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(m_brush)
                                .arg(rects[i].x(), 0, 'g', 12)
                                .arg(rects[i].y(), 0, 'g', 12)
                                .arg(rects[i].width(), 0, 'g', 12)
                                .arg(rects[i].height(), 0, 'g', 12);
    }
    void drawRects(const QRect *rects, int count) override
    {
        // Whole-number rectangles go through the other overload, so the same rectangle gives the
        // same string whichever call painted it. The temporary array lives until that call
        // returns.
        for (int i = 0; i < count; ++i)
            drawRects(std::array<QRectF, 1>{QRectF(rects[i])}.data(), 1);
    }
    // Only the number of elements is kept, enough to show up when something is filled as a path on
    // one side and as rectangles on the other.
    void drawPath(const QPainterPath &path) override { *fills << QStringLiteral("path %1").arg(path.elementCount()); }
    void drawPolygon(const QPointF *, int count, PolygonDrawMode) override
    {
        *fills << QStringLiteral("polygon %1").arg(count);
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        *texts << QStringLiteral("%1 %2 %3").arg(item.text()).arg(at.x(), 0, 'g', 12).arg(at.y(), 0, 'g', 12);
    }
    Type type() const override { return User; }

    // Not owned. drawPages points them at the lists of the page being drawn and moves `fills` from
    // the grid's list to the layout's between the two steps.
    QStringList *fills = nullptr;
    QStringList *texts = nullptr;

private:
    QString m_brush;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(int dpi)
        : m_dpi(dpi)
    {
    }
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            // Far beyond the largest page used here, 13087 units, so the device's own edge does
            // not cut anything off.
            return 100000;
        case PdmDpiX:
        // Logical and physical resolution are the same, so sizes in points and in pixels are
        // scaled by the one `dpi` the test asks for.
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // This metric is a fixed-point number; the bare scale factor stands for a ratio of 1,
            // in line with the case above.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    // Mutable because paintEngine() is const but has to return a pointer through which the engine
    // can be changed.
    mutable RecordingEngine engine;

private:
    int m_dpi;
};

// The document laid out on pages as a print lays it out, each page drawn by
// the layout alone or after the grid of the tables it could take.
QList<Drawn> drawPages(const QString &html, int dpi, const QSizeF &page, qreal margin, bool withGrid,
                       bool *taken = nullptr, bool *drawsText = nullptr)
{
    RecordingDevice device(dpi);
    QTextDocument source;
    source.setPageSize(QSizeF(0, 0));
    source.setHtml(html);
    TableGrid grid;
    // Tables are taken before the text is copied, so that whatever take() changes in the source
    // reaches the copy as well. The grid is empty afterwards when no table could be taken.
    if (withGrid)
        grid.take(source);
    if (taken)
        *taken = !grid.isEmpty();
    // This makes an empty document with `source` as its parent, not a copy: the text comes with
    // the fragment inserted below. Being declared later, it is destroyed before its parent.
    QTextDocument copy(&source);
    copy.setPageSize(QSizeF(0, 0));
    // The device is set before there is any text, so that the text is measured at the device's
    // resolution and not the screen's.
    copy.documentLayout()->setPaintDevice(&device);
    // A fragment does not bring the root frame's format or the default font along, so both are
    // carried over by hand, with the margin replaced by the one asked for.
    QTextFrameFormat frame = source.rootFrame()->frameFormat();
    frame.setMargin(margin);
    copy.rootFrame()->setFrameFormat(frame);
    copy.setDefaultFont(source.defaultFont());
    copy.setPageSize(page);
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(&source));
    // Reading needs the finished copy, with its page size and all its text, because the places
    // come from its layout. On failure no pages are returned, and the callers' comparison of page
    // counts fails.
    if (withGrid && !grid.read(copy))
        return {};
    if (drawsText)
        *drawsText = grid.drawsText();
    // Asking for the page count makes the layout run to its end, so every page can be drawn in the
    // loop.
    QList<Drawn> pages(copy.pageCount());
    for (int p = 0; p < pages.size(); ++p) {
        QPainter painter(&device);
        // Moves page `p` up to the device's origin while the clip stays in document coordinates:
        // with a height of 8976, the second page is shifted by -8976 and clipped from 8976 to
        // 17952.
        painter.translate(0, -p * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, p * page.height(), page.width(), page.height());
        painter.setClipRect(context.clip);
        device.engine.texts = &pages[p].texts;
        device.engine.fills = &pages[p].gridFills;
        // The grid goes first, so that its backgrounds lie under the text. Without `withGrid` it
        // is empty and should leave the first list empty.
        grid.draw(&painter, context.clip);
        device.engine.fills = &pages[p].fills;
        // Both ways of drawing end in this call, so the expected pages and the tested ones take
        // the same context and clip.
        grid.drawText(&painter, copy, context);
    }
    return pages;
}

const auto kRegisterStyle = QLatin1String(
    "body{font-family:'Segoe UI',Arial;font-size:9pt;}table{width:100%;border-collapse:collapse;margin-top:12px;}"
    "th,td{border:1px solid #9aa4b2;padding:5px;}th{background:#edf2f7;}.r{text-align:right;}");
// Head and body have edges of different colours and even rows have a background, so a rectangle in
// the wrong place or order shows up in the recorded strings.
const auto kAuditStyle = QLatin1String(
    "body{font-size:10pt;}table{width:100%;border-collapse:collapse;}"
    "th{background:#eaf2ff;border:1px solid #d7e1ee;padding:6px;text-align:left;}"
    "td{border:1px solid #dfe6ef;padding:6px;}tr:nth-child(even) td{background:#f8fafc;}.r{text-align:right;}");

// Rows of a register; every `wrapEvery`th party name runs over several lines.
QString registerRows(int rows, int wrapEvery, int wrapWords)
{
    QString out;
    for (int i = 1; i <= rows; ++i) {
        // The test for zero comes first because `wrapEvery` 0 means no long names and must not
        // reach the remainder. With 7 and 4, row 7 becomes "Customer 259" followed by the phrase
        // four times, while row 8 stays short.
        const QString party = QStringLiteral("Customer %1").arg(i * 37 % 2000)
                              + (wrapEvery > 0 && i % wrapEvery == 0
                                     ? QStringLiteral(" and Sons, Main Bazaar Road").repeated(wrapWords)
                                     : QString());
        // Row 7 reads 2026-03-08, INV-2026-00007 and an amount of 9625.50; the remainder keeps the
        // days between 1 and 28.
        out += QStringLiteral("<tr><td>2026-03-%1</td><td>INV-2026-%2</td><td>%3</td><td class='r'>\u20B9 %4.50</td></tr>")
                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i, 5, 10, QLatin1Char('0'))
                   .arg(party)
                   .arg(i * 1375 % 100000);
    }
    return out;
}

QString page(const QLatin1String &style, const QString &body)
{
    return QStringLiteral("<html><head><style>") + style + QStringLiteral("</style></head><body>") + body
           + QStringLiteral("</body></html>");
}

// Row numbers (from 1) and the names those rows get.
using RowNames = QHash<int, QString>;

// Four columns, like the rows of registerRows; rows that tests add to the same table have to fill
// four as well.
const QString kHead = QStringLiteral("<tr><th>Date</th><th>Invoice No</th><th>Party Name</th><th>Amount</th></tr>");

// Every compressed stream of a PDF unpacked: its pages' drawing, its fonts.
QList<QByteArray> pdfStreams(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty list, which the tests' minimum counts then turn into a
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = file.readAll();
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        // Seven is the length of "stream" and its line end, so `begin` is the first byte of the
        // data.
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        // Going past the whole word matters: "endstream" itself ends in "stream" and would
        // otherwise be found as the start of another one.
        at = end + 9; // past "endstream"
        if (pdf.at(begin) != 0x78) // not deflated
            continue;
        QByteArray packed = pdf.mid(begin, end - begin);
        // qUncompress expects the unpacked size as four big-endian bytes before the data. This one
        // says 1048576 bytes; it is a first guess for the buffer and not a limit.
        packed.prepend(QByteArray::fromHex("00100000")); // room to start with; it grows
        streams << qUncompress(packed);
    }
    return streams;
}

// What a PDF draws: the colour and place of every rectangle it fills,
// sorted, and then its text runs in order.
QStringList pdfOperations(const QString &path)
{
    QStringList fills;
    QStringList texts;
    for (const QByteArray &content : pdfStreams(path)) {
        // Starts empty for each stream, so a colour does not carry over from one page to the next.
        QByteArray colour;
        for (const QByteArray &line : content.split('\n')) {
            // A PDF sets the colour once for the fills after it, so the last one is put before
            // each rectangle: "0.9 0.9 0.9 scn" and then "10 20 30 40 re" become "0.9 0.9 0.9 scn
            // | 10 20 30 40 re".
            if (line.endsWith(" scn") || line.endsWith(" rg"))
                colour = line;
            else if (line.endsWith(" re"))
                fills << QString::fromLatin1(colour + " | " + line);
            else if (line.endsWith("Tj") || line.endsWith("TJ"))
                texts << QString::fromLatin1(line);
        }
    }
    // The grid fills its rectangles ahead of the layout, so their order in the file may differ
    // without any change in what is seen. Text keeps its order.
    fills.sort();
    return fills + texts;
}

// Prints the job into a PDF at `path`.
bool printPdf(const Printing::Job &job, const QString &path)
{
    // The printer lives only inside this function, so it is gone by the time a caller opens the
    // file.
    Printing::Printer printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Printing::configurePrinter(&printer, job);
    return Printing::render(&printer, job);
}

} // namespace

class TableGridTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a function once for each row of the function with the same name and "_data"
    // added; one without such a partner runs once.
    void drawsAsTheLayoutDraws_data();
    void drawsAsTheLayoutDraws();
    void tablesItCannotDrawStayWithTheLayout_data();
    void tablesItCannotDrawStayWithTheLayout();
    void textWithMarksStaysWithTheLayout_data();
    void textWithMarksStaysWithTheLayout();
    void printedPdfFillsTheSameRectangles();
    void plainRowsPrintAsTheLayoutPrintsThem_data();
    void plainRowsPrintAsTheLayoutPrintsThem();
};

void TableGridTest::drawsAsTheLayoutDraws_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<qreal>("margin");

    // 297 mm less 20 is 277 mm, or 13086.6 units at 1200 to the inch; 210 less 20 is 190 mm, or
    // 8976.4.
    const QSizeF landscape(13087, 8976); // A4 less 10 mm margins at 1200 dpi
    const QString reg = page(kRegisterStyle, QStringLiteral("<h1>GSTR-1</h1><table>") + kHead + registerRows(260, 0, 0)
                                                 + QStringLiteral("</table><p>Generated</p>"));
    const QString audit = page(kAuditStyle, QStringLiteral("<h1>GST audit</h1><table><thead>") + kHead
                                                + QStringLiteral("</thead><tbody>") + registerRows(240, 0, 0)
                                                + QStringLiteral("</tbody></table>"));
    QTest::newRow("register with a header row") << reg << 1200 << landscape << qreal(75);
    QTest::newRow("header repeated on every page, banded rows")
        << audit << 1200 << landscape << qreal(75);
    QTest::newRow("two header rows repeated")
        << page(kAuditStyle, QStringLiteral("<table><thead>") + kHead
                                 + QStringLiteral("<tr><th>day</th><th>number</th><th>name</th><th>\u20B9</th></tr>")
                                 + QStringLiteral("</thead><tbody>") + registerRows(240, 0, 0)
                                 + QStringLiteral("</tbody></table>"))
        << 1200 << QSizeF(9921, 13087) << qreal(40);
    // Every seventh row carries the phrase four times, so row heights differ and page breaks fall
    // at uneven places.
    QTest::newRow("rows of several lines moved to the next page")
        << page(kAuditStyle, QStringLiteral("<table><thead>") + kHead + QStringLiteral("</thead>")
                                 + registerRows(200, 7, 4) + QStringLiteral("</table>"))
        << 1200 << landscape << qreal(75);
    // Rows 25 and 50 repeat a phrase of 27 characters 600 times, about 16200 characters in one
    // cell, so the row has to be split between pages.
    QTest::newRow("a row longer than a page")
        << page(kRegisterStyle, QStringLiteral("<table>") + kHead + registerRows(60, 25, 600)
                                    + QStringLiteral("</table>"))
        << 1200 << landscape << qreal(75);
    QTest::newRow("thick edges")
        << page(QLatin1String("table{border-collapse:collapse;}td,th{border:3px solid #336699;padding:4px;}"),
                QStringLiteral("<table>") + kHead + registerRows(150, 9, 2) + QStringLiteral("</table>"))
        << 1200 << landscape << qreal(60);
    // Three tables in one document, one of them pushed to the right, so the grid must keep their
    // places apart and cannot count on a common left edge.
    QTest::newRow("several tables, a narrow one on the right")
        << page(kRegisterStyle, QStringLiteral("<table><tr><td>Output GST</td><td>1.00</td></tr></table><p>x</p><table>")
                                    + kHead + registerRows(120, 0, 0)
                                    + QStringLiteral("</table><br><table style='width:45%;margin-left:auto;'>"
                                                     "<tr><td>Invoices</td><td class='r'>120</td></tr>"
                                                     "<tr><td>Total</td><td class='r'>\u20B9 9.00</td></tr></table>"))
        << 1200 << landscape << qreal(75);
    // A cell's own style drops the sheet's edges: the head has none.
    const QString bareHead = page(kAuditStyle, QStringLiteral("<table><thead><tr><th style='width:20%;'>Date</th>"
                                                              "<th style='width:20%;'>Invoice No</th>"
                                                              "<th style='width:40%;'>Party Name</th>"
                                                              "<th style='width:20%;'>Amount</th></tr></thead>")
                                                   + registerRows(200, 7, 4) + QStringLiteral("</table>"));
    QTest::newRow("a head without edges") << bareHead << 1200 << landscape << qreal(75);
    // This row and the two after it use low resolutions, where an edge is about one unit thick and
    // a difference in rounding weighs more than at 1200 dpi.
    QTest::newRow("a head without edges, in points") << bareHead << 72 << QSizeF(780, 530) << qreal(0);
    QTest::newRow("screen resolution") << audit << 96 << QSizeF(1040, 700) << qreal(40);
    QTest::newRow("points") << reg << 72 << QSizeF(780, 530) << qreal(0);
}

// Cell for cell and page for page, the grid fills the rectangles the layout
// filled for the cells' backgrounds and borders, in the same colours and the
// same order; the layout fills nothing new and the text, drawn by the grid
// from the places it read, stays where the layout drew it, run for run.
void TableGridTest::drawsAsTheLayoutDraws()
{
    QFETCH(QString, html);
    QFETCH(int, dpi);
    QFETCH(QSizeF, page);
    QFETCH(qreal, margin);

    bool taken = false;
    bool drawsText = false;
    // The layout alone sets the standard; nothing is compared with stored numbers, so the fonts of
    // the machine do not matter.
    const QList<Drawn> expected = drawPages(html, dpi, page, margin, false);
    const QList<Drawn> drawn = drawPages(html, dpi, page, margin, true, &taken, &drawsText);
    QVERIFY(taken);
    QVERIFY(drawsText);
    // With a single page, breaks and repeated heads would not be tested at all.
    QVERIFY(expected.size() > 1);
    QCOMPARE(drawn.size(), expected.size());
    for (int p = 0; p < expected.size(); ++p) {
        // Splits the expected fills into those the layout still paints and those left for the
        // grid. If A, B, C are expected and the layout still paints B, the grid has to paint A, C
        // in that order. One match is removed at a time, so equal rectangles are paired one for
        // one.
        QStringList layoutStill = drawn[p].fills;
        QStringList gridOnes;
        for (const QString &fill : expected[p].fills) {
            const qsizetype i = layoutStill.indexOf(fill);
            if (i >= 0)
                layoutStill.removeAt(i);
            else
                gridOnes << fill;
        }
        // Anything left over is a fill the layout paints only when the grid is in use.
        QVERIFY(layoutStill.isEmpty());
        // Keeps the test from passing on a page where the grid has nothing to do.
        QVERIFY(!gridOnes.isEmpty());
        QCOMPARE(drawn[p].gridFills, gridOnes);
        QCOMPARE(drawn[p].texts, expected[p].texts);
    }
}

void TableGridTest::tablesItCannotDrawStayWithTheLayout_data()
{
    QTest::addColumn<QString>("html");

    const QString rows = registerRows(80, 0, 0);
    // The extra row goes right below the head, ahead of 80 ordinary rows, so a single odd row has
    // to keep the whole table with the layout.
    const auto table = [&rows](const QString &style, const QString &extraRow = QString()) {
        return QStringLiteral("<html><head><style>table{border-collapse:collapse;}") + style
               + QStringLiteral("</style></head><body><table>") + kHead + extraRow + rows
               + QStringLiteral("</table></body></html>");
    };
    const QString solid = QStringLiteral("td,th{border:1px solid #9aa4b2;padding:5px;}");
    QTest::newRow("a cell over two columns")
        << table(solid, QStringLiteral("<tr><td colspan='2'>both</td><td>x</td><td>y</td></tr>"));
    QTest::newRow("a cell over two rows")
        << table(solid, QStringLiteral("<tr><td rowspan='2'>both</td><td>x</td><td>y</td><td>z</td></tr>"
                                       "<tr><td>x</td><td>y</td><td>z</td></tr>"));
    QTest::newRow("dashed edges") << table(QStringLiteral("td,th{border:1px dashed #9aa4b2;padding:5px;}"));
    // The later rule changes the head only: its edges are 2px wide, those of the body stay at 1px.
    QTest::newRow("edges of two widths") << table(solid + QStringLiteral("th{border-width:2px;}"));
    QTest::newRow("text in the middle of its row")
        << table(solid, QStringLiteral("<tr><td valign='middle'>a</td><td>b</td><td>c</td><td>d</td></tr>"));
    // Without the style sheet nothing collapses the borders, so each cell keeps its own, with a
    // gap between them.
    QTest::newRow("separate borders")
        << QStringLiteral("<table border='1' cellspacing='2'>") + kHead + rows + QStringLiteral("</table>");
    // The table has the plain solid style; only the coloured paragraph outside it sets this case
    // apart. The same paragraph inside a cell does not keep a table from being taken, as the rows
    // of textWithMarksStaysWithTheLayout show.
    QTest::newRow("a coloured block beside the table")
        << QStringLiteral("<html><head><style>table{border-collapse:collapse;}") + solid
               + QStringLiteral("</style></head><body><p style='background:#ffeecc'>Note</p><table>") + kHead + rows
               + QStringLiteral("</table></body></html>");
}

// A table the grid cannot draw exactly keeps its borders on its cells and
// the page is drawn as before, stroke for stroke.
void TableGridTest::tablesItCannotDrawStayWithTheLayout()
{
    QFETCH(QString, html);
    const QSizeF page(13087, 8976);
    // Starts as true, so the check below can only pass if drawPages really reports that no table
    // was taken.
    bool taken = true;
    const QList<Drawn> drawn = drawPages(html, 1200, page, 75, true, &taken);
    QVERIFY(!taken);
    const QList<Drawn> expected = drawPages(html, 1200, page, 75, false);
    QCOMPARE(drawn.size(), expected.size());
    for (int p = 0; p < expected.size(); ++p) {
        QVERIFY(drawn[p].gridFills.isEmpty());
        // Nothing is sorted here: with no table taken, even the order of the fills must be the
        // layout's.
        QCOMPARE(drawn[p].fills, expected[p].fills);
        QCOMPARE(drawn[p].texts, expected[p].texts);
    }
}

void TableGridTest::textWithMarksStaysWithTheLayout_data()
{
    QTest::addColumn<QString>("body");

    QTest::newRow("a numbered list after the table")
        << QStringLiteral("<table>") + kHead + registerRows(120, 0, 0)
               + QStringLiteral("</table><ol><li>first</li><li>second</li></ol>");
    QTest::newRow("a coloured paragraph in a cell")
        << QStringLiteral("<table>") + kHead + registerRows(120, 0, 0)
               + QStringLiteral("<tr><td><p style='background:#ffeecc'>Note</p></td><td>a</td><td>b</td><td>c</td></tr>"
                                "</table>");
}

// Where the layout draws more than the text of plain blocks beside the taken
// tables, it draws the page's text itself, marks and all.
void TableGridTest::textWithMarksStaysWithTheLayout()
{
    QFETCH(QString, body);
    const QString html = page(kRegisterStyle, body);
    const QSizeF size(13087, 8976);
    bool taken = false;
    bool drawsText = true;
    const QList<Drawn> drawn = drawPages(html, 1200, size, 75, true, &taken, &drawsText);
    // The work is shared in these cases: the table is taken, but its text is left to the layout.
    QVERIFY(taken);
    QVERIFY(!drawsText);
    const QList<Drawn> expected = drawPages(html, 1200, size, 75, false);
    QCOMPARE(drawn.size(), expected.size());
    for (int p = 0; p < expected.size(); ++p) {
        // The grid's fills come before all of the layout's here, so the order differs from a page
        // drawn by the layout alone. Sorting sets that aside but keeps duplicates, so a rectangle
        // painted twice or left out is still noticed.
        QStringList all = drawn[p].gridFills + drawn[p].fills;
        QStringList wanted = expected[p].fills;
        all.sort();
        wanted.sort();
        QCOMPARE(all, wanted);
        QCOMPARE(drawn[p].texts, expected[p].texts);
    }
}

// A job that asks for the grid gives the PDF the same filled rectangles in
// the same colours, and the same text, as the layout's own borders.
void TableGridTest::printedPdfFillsTheSameRectangles()
{
    QTemporaryDir dir;
    Printing::Job job;
    job.html = page(kAuditStyle, QStringLiteral("<h1>GST audit</h1><table><thead>") + kHead
                                     + QStringLiteral("</thead><tbody>") + registerRows(150, 11, 3)
                                     + QStringLiteral("</tbody></table>"));
    job.orientation = QPageLayout::Landscape;
    job.margins = QMarginsF(10, 10, 10, 10);
    job.documentMargin = 12;
    QStringList printed[2];
    // The first pass prints the layout's own borders, the second the grid's; the rest of the job
    // stays the same.
    for (int grid = 0; grid < 2; ++grid) {
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(grid));
        job.drawTableGrid = grid == 1;
        QVERIFY(printPdf(job, path));
        printed[grid] = pdfOperations(path);
    }
    // 150 rows of four cells have 600 cells with several edges each, so far more than 1000
    // rectangles are due. Without this, two empty lists would compare as equal.
    QVERIFY(printed[0].filter(QStringLiteral(" re")).size() > 1000);
    QCOMPARE(printed[1], printed[0]);
}

void TableGridTest::plainRowsPrintAsTheLayoutPrintsThem_data()
{
    QTest::addColumn<int>("rows");
    // Row `i` (from 1) gets this name when it has one, else a short one.
    QTest::addColumn<RowNames>("names");

    QTest::newRow("one line a row") << 900 << RowNames();
    const QString wide = QStringLiteral("Mehta and Sons General Merchants, Main Bazaar Road, Pune");
    // Rows 420 and 421 are long one after the other, the others stand alone between short rows,
    // and the name of row 700 is nine times the basic one.
    QTest::newRow("now and then a name over two lines")
        << 900 << RowNames{{97, wide}, {420, wide.repeated(3)}, {421, wide}, {700, wide.repeated(9)}};
    // The name closes its own cell and opens another, so row 300 has five cells in a table of four
    // columns.
    QTest::newRow("a row of another shape")
        << 700 << RowNames{{300, QStringLiteral("</td><td class='c'><b>x</b>")}};
    // One name among rows the print lays out.
    const QList<QPair<const char *, QString>> names{
        {"escaped marks", QStringLiteral("Gupta &amp; Sons &lt;Pune&gt; &quot;A&quot; &#39;B&#39;")},
        {"Devanagari", QStringLiteral("\u0936\u0930\u094D\u092E\u093E \u091F\u094D\u0930\u0947\u0921\u0930\u094D\u0938")},
        {"rupee sign", QStringLiteral("\u20B9 Stores")},
        {"two spaces", QStringLiteral("Two  spaces")},
        {"a space before", QStringLiteral(" Space")},
        {"an empty name", QString()},
        {"a named entity", QStringLiteral("Stores&nbsp;Ltd")},
        {"a line break", QStringLiteral("Stores<br>Ltd")},
        {"Arabic", QStringLiteral("\u0645\u062D\u0644 Stores")},
        {"a soft hyphen", QStringLiteral("Soft\u00ADhyphen")},
    };
    // Row 300 of 700 has ordinary rows before and after it, so going over to the odd row and back
    // again are both tested.
    for (const auto &name : names)
        QTest::newRow(name.first) << 700 << RowNames{{300, name.second}};
}

// The register's long table prints the same PDF, stroke for stroke and
// letter for letter, whether its rows of one plain line are laid out by
// the print or all by the text layout; rows it cannot measure alike stay
// with the layout.
void TableGridTest::plainRowsPrintAsTheLayoutPrintsThem()
{
    QFETCH(int, rows);
    QFETCH(RowNames, names);

    QString body = QStringLiteral("<div class='t'>GST SALES REPORT</div><p>Period</p><table class='data' width='100%'>"
                                  "<thead><tr><th style='width:15%;'>Invoice No</th><th style='width:15%;'>Date</th>"
                                  "<th style='width:45%;'>Customer Name</th><th style='width:25%;'>Total (\u20B9)</th>"
                                  "</tr></thead><tbody>");
    // Row 300 reads INV-00300, 21/09/2026 and 12500.00, and is called Customer 1100 unless `names`
    // has an entry for it. An entry with an empty string counts as one, so that cell stays empty.
    for (int i = 1; i <= rows; ++i)
        body += QStringLiteral("<tr><td class='c'>INV-%1</td><td class='c'>%2/09/2026</td><td>%3</td>"
                               "<td class='r'>%4.00</td></tr>")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(names.value(i, QStringLiteral("Customer %1").arg(i * 37 % 2000)))
                    .arg(i * 1375 % 100000);
    // The last row spans three columns, so it differs in shape from the plain rows above it.
    body += QStringLiteral("<tr class='total'><td colspan='3'>TOTAL</td><td class='r'>9.00</td></tr></tbody></table>"
                           "<div class='f'>Generated</div>");
    Printing::Job job;
    job.html = page(QLatin1String("body{font-family:'Segoe UI',Arial,sans-serif;font-size:9pt;color:#172033;}"
                                  ".t{font-size:14pt;font-weight:bold;}"
                                  "table.data{width:100%;border-collapse:collapse;}"
                                  "table.data th{font-size:7.5pt;background:#f1f5f9;border:1px solid #cfd7e3;padding:4px;}"
                                  "table.data td{font-size:8pt;border:1px solid #d7dee9;padding:4px;}"
                                  ".c{text-align:center;}.r{text-align:right;white-space:nowrap;}"
                                  "tr.total td{font-weight:bold;background:#eef5ff;}"),
                    body);
    job.orientation = QPageLayout::Landscape;
    job.margins = QMarginsF(8, 8, 8, 8);
    job.unit = QPageLayout::Point;
    job.pageSizeFromPaintRect = true;
    // On in both passes, so that the way the rows are laid out is the only difference between the
    // two files.
    job.drawTableGrid = true;

    QTemporaryDir dir;
    QList<QByteArray> printed[2];
    for (int plain = 0; plain < 2; ++plain) {
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(plain));
        job.layOutPlainRows = plain == 1;
        QVERIFY(printPdf(job, path));
        // The unpacked streams are kept and not the whole file, because a PDF also notes when it
        // was made.
        printed[plain] = pdfStreams(path);
    }
    const QByteArray drawn = printed[0].join();
    // At least one rectangle and one text run are due for each of a row's four cells, so 900 rows
    // must give more than 3600 of each. This fails if the streams could not be unpacked.
    QVERIFY(drawn.count(" re\n") > rows * 4);
    QVERIFY(drawn.count("Tj\n") > rows * 4);
    // Equal counts come first, because the loop uses the same index for both lists.
    QCOMPARE(printed[1].size(), printed[0].size());
    // Compared without sorting, byte for byte, and the fonts' streams count too. The message names
    // the stream, as the bytes themselves would be of little help in a log.
    for (int s = 0; s < printed[0].size(); ++s)
        QVERIFY2(printed[1].at(s) == printed[0].at(s), qPrintable(QStringLiteral("stream %1 differs").arg(s)));
}

// Sets up a QApplication before the tests run, which laying out text with fonts depends on.
QTEST_MAIN(TableGridTest)
#include "tst_tablegrid.moc"
