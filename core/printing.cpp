#include "printing.h"

#include "tablegrid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

// The screen resolution QtGui lays documents out in when they have no paint
// device of their own; its print measures a document's 2 cm margins in it.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace Printing {

namespace {
Handler *g_handler = nullptr;
Progress *g_progress = nullptr;

// A job shorter than this is never interrupted by a dialog.
constexpr qint64 kDialogAfterMs = 1000;
// How often the dialog is looked after while a job runs on a worker thread.
constexpr int kTickMs = 50;
} // namespace

void setHandler(Handler *handler)
{
    g_handler = handler;
}

void setProgress(Progress *progress)
{
    g_progress = progress;
}

// What the worker thread and the thread that follows a job share.
struct Printer::Aside
{
    QThread *follower = nullptr;
    Progress *progress = nullptr;
    std::atomic<int> page{1}; // the page being printed
    std::mutex mutex;
    std::condition_variable changed;
    // Held while the job is followed, so the end of the layout waits for an
    // answer given meanwhile.
    std::mutex following;
    int asked = 0; // a page the progress is to be asked about
    bool answered = false;
    bool answer = true;
    bool done = false;
};

Printer::Printer(PrinterMode mode)
    : QPrinter(mode)
{
}

Printer::~Printer() = default;

void Printer::startJob()
{
    m_clock.start();
    m_dialog.reset();
    m_page = 1;
    m_pages = 0;
    m_laidOut = false;
    m_stopped = false;
}

void Printer::setPageCount(int pages)
{
    m_pages = pages;
    m_laidOut = true;
    // A stop asked for while the pages were laid out counts before the
    // first page, however long its answer took.
    if (m_aside && QThread::currentThread() != m_aside->follower) {
        const std::lock_guard<std::mutex> followed(m_aside->following);
    }
}

bool Printer::newPage()
{
    // Asked between pages: a stop leaves the pages printed so far, which
    // the caller throws away.
    ++m_page;
    const bool aside = m_aside && QThread::currentThread() != m_aside->follower;
    if (!(aside ? askAside(m_page) : goOn(m_page))) {
        m_stopped = true;
        return false;
    }
    return QPrinter::newPage();
}

bool Printer::dialogDue()
{
    if (!m_dialog) {
        if (!m_clock.isValid() || m_clock.elapsed() < kDialogAfterMs
            || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return false;
        m_dialog = std::make_unique<QProgressDialog>(QApplication::activeWindow());
        m_dialog->setWindowTitle(QStringLiteral("Printing"));
        m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        // No count: the bar only shows that work goes on.
        m_dialog->setRange(0, m_pages);
        m_dialog->show();
    }
    return true;
}

void Printer::showPage(int page)
{
    const int pages = m_pages;
    m_dialog->setRange(0, pages);
    m_dialog->setLabelText(pages > 0 ? QStringLiteral("Printing page %1 of %2...").arg(page).arg(pages)
                                     : QStringLiteral("Printing page %1...").arg(page));
    m_dialog->setValue(pages > 0 ? page - 1 : 0);
}

bool Printer::goOn(int page)
{
    if (g_progress)
        return g_progress->nextPage(page, m_pages);
    if (!dialogDue())
        return true;
    showPage(page);
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

bool Printer::askAside(int page)
{
    Aside &aside = *m_aside;
    aside.page = page;
    if (m_stopped)
        return false;
    if (!aside.progress)
        return true;
    // The progress is answered on the thread that follows the job.
    std::unique_lock<std::mutex> lock(aside.mutex);
    aside.asked = page;
    aside.answered = false;
    aside.changed.notify_all();
    aside.changed.wait(lock, [&aside] { return aside.answered; });
    return aside.answer;
}

void Printer::follow()
{
    const std::lock_guard<std::mutex> following(m_aside->following);
    if (m_stopped) {
        // Cancelled: the dialog is gone and the job's end is waited for; the
        // window is repainted but takes no input.
        if (m_dialog)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    bool goOn = true;
    if (m_aside->progress) {
        if (!m_laidOut)
            goOn = m_aside->progress->layingOut();
    } else if (dialogDue()) {
        if (m_laidOut)
            showPage(m_aside->page);
        else
            m_dialog->setLabelText(QStringLiteral("Preparing the pages..."));
        QCoreApplication::processEvents();
        goOn = !m_dialog->wasCanceled();
    }
    if (!goOn)
        m_stopped = true;
}

bool Printer::runAside(const std::function<void()> &work)
{
    m_aside = std::make_unique<Aside>();
    Aside &aside = *m_aside;
    aside.follower = QThread::currentThread();
    aside.progress = g_progress;
    const std::unique_ptr<QThread> worker(QThread::create([&work, &aside] {
        work();
        const std::lock_guard<std::mutex> lock(aside.mutex);
        aside.done = true;
        aside.changed.notify_all();
    }));
    worker->start();
    std::unique_lock<std::mutex> lock(aside.mutex);
    while (!aside.done) {
        if (aside.asked > 0) {
            const int page = aside.asked;
            aside.asked = 0;
            lock.unlock();
            const bool answer = !m_stopped && aside.progress->nextPage(page, m_pages);
            lock.lock();
            aside.answer = answer;
            aside.answered = true;
            aside.changed.notify_all();
            continue;
        }
        lock.unlock();
        follow();
        lock.lock();
        if (!aside.done && aside.asked == 0)
            aside.changed.wait_for(lock, std::chrono::milliseconds(kTickMs));
    }
    lock.unlock();
    worker->wait();
    m_aside.reset();
    return !m_stopped;
}

void configurePrinter(QPrinter *printer, const Job &job)
{
    if (job.setPage) {
        if (job.setPaper)
            printer->setPageSize(QPageSize(job.pageSize));
        printer->setPageOrientation(job.orientation);
    }
    if (job.setMargins)
        printer->setPageMargins(job.margins, job.unit);
}

void setUpBeforeDialog(QPrinter *printer, const Job &job)
{
    if (!job.setUpAfterDialog)
        configurePrinter(printer, job);
}

void setUpAfterDialog(QPrinter *printer, const Job &job)
{
    if (job.setUpAfterDialog)
        configurePrinter(printer, job);
}

namespace {

// Fills `copy` with `source` laid out on pages of `pageSize` on `device`.
// Qt lays out a document whose page size changes a first part at a time and
// then again whole, each pass over a long table costing as much as drawing
// it; the copy is set up on its page while empty and gets its content in one
// insertion, which is laid out once, whole. `copy` is a child of `source`,
// so it finds the source's images.
void layOutCopy(QTextDocument &copy, const QTextDocument &source, const QTextFrameFormat &frame,
                QPaintDevice *device, const QSizeF &pageSize)
{
    // Empty while it is set up, so no step lays anything out.
    copy.setPageSize(QSizeF(0, 0));
    copy.documentLayout()->setPaintDevice(device);
    copy.rootFrame()->setFrameFormat(frame);
    copy.setMetaInformation(QTextDocument::DocumentTitle,
                            source.metaInformation(QTextDocument::DocumentTitle));
    copy.setMetaInformation(QTextDocument::DocumentUrl, source.metaInformation(QTextDocument::DocumentUrl));
    copy.setIndentWidth(source.indentWidth());
    copy.setDefaultTextOption(source.defaultTextOption());
    copy.setDefaultFont(source.defaultFont());
    copy.setPageSize(pageSize);
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(&source));
}

// One page of the printed copy, the page number at its foot as Qt's own
// print draws it (none when `number` is 0). `page` counts the copy's pages.
void printPage(int page, int number, QPainter *painter, const QTextDocument &document, const TableGrid &grid,
               const QRectF &body, const QPointF &pageNumberAt, const TableGrid::CellLayouts &cells = {})
{
    painter->save();
    painter->translate(body.left(), body.top() - (page - 1) * body.height());
    const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    painter->setClipRect(view);
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    grid.draw(painter, view);
    grid.drawText(painter, document, context, cells);

    if (number > 0) {
        painter->setClipping(false);
        painter->setFont(QFont(document.defaultFont()));
        const QString text = QString::number(number);
        painter->drawText(qRound(pageNumberAt.x() - painter->fontMetrics().horizontalAdvance(text)),
                          qRound(pageNumberAt.y() + view.top()), text);
    }
    painter->restore();
}

// How far a document laid out on the paint rectangle stays inside it: a
// table's collapsed borders lie partly outside it, so a table of the full
// width would be cut by the page's margins.
constexpr qreal kPaintRectInset = 2; // points

// One layout unit a point: fonts measured as on a 72-dpi device, so that a
// size in points keeps its size on the page, whatever the screen.
QImage pointsDevice()
{
    QImage points(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = qRound(72 / 0.0254);
    points.setDotsPerMeterX(dotsPerMeter);
    points.setDotsPerMeterY(dotsPerMeter);
    return points;
}

// The job's document read from its HTML and a copy of it laid out on the
// printer's pages.
struct LaidOut
{
    QImage points; // the copy's paint device when laid out in points
    QTextDocument source;
    QTextDocument copy{&source};
    TableGrid grid; // the tables' cells the print draws itself
};

// Reads the HTML and lays the copy out on pages of `pageSize` on `device`
// (or in points), on the root frame with `margins` when given; with `grid`,
// the tables' cells the grid can draw are left to it. False when the job was
// stopped meanwhile.
bool layOut(LaidOut &laid, const Job &job, const QString &html, Printer *printer, QPaintDevice *device,
            const QSizeF &pageSize, const std::optional<QMarginsF> &margins, bool grid)
{
    // A null page size lays nothing out: the HTML is only read here, and laid
    // out on the printer's page alone, not first for the screen.
    laid.source.setPageSize(QSizeF(0, 0));
    laid.source.setDocumentMargin(job.documentMargin);
    laid.source.setHtml(html);
    if (printer->stopped())
        return false;
    if (grid) {
        // The source is never edited: its cells' changes need no undo.
        laid.source.setUndoRedoEnabled(false);
        laid.grid.take(laid.source);
    }
    QTextFrameFormat frame = laid.source.rootFrame()->frameFormat();
    if (margins) {
        frame.setLeftMargin(margins->left());
        frame.setRightMargin(margins->right());
        frame.setTopMargin(margins->top());
        frame.setBottomMargin(margins->bottom());
    }
    if (job.pageSizeFromPaintRect) {
        laid.points = pointsDevice();
        device = &laid.points;
        frame.setLeftMargin(qMax(frame.leftMargin(), kPaintRectInset));
        frame.setRightMargin(qMax(frame.rightMargin(), kPaintRectInset));
        frame.setTopMargin(qMax(frame.topMargin(), kPaintRectInset));
        frame.setBottomMargin(qMax(frame.bottomMargin(), kPaintRectInset));
    }
    layOutCopy(laid.copy, laid.source, frame, device, pageSize);
    if (!laid.grid.isEmpty() && !laid.grid.read(laid.copy)) {
        // Never expected: the copy's tables are the source's. The borders go
        // back to the cells, read afresh.
        laid.grid = TableGrid();
        laid.copy.clear();
        laid.source.setHtml(html);
        layOutCopy(laid.copy, laid.source, frame, device, pageSize);
    }
    return !printer->stopped();
}

// Body rows of a long table laid out at a time: some five pages of them.
constexpr int kPieceRows = 150;

// A job's HTML cut along the body rows of its longest table, so that a long
// document is read and laid out a piece at a time: the layout of a table
// costs more per row the longer it is, and its print more per page. Each
// piece holds the document's head and the table's head; the first also what
// comes before the table, the last what comes after it.
class TablePieces
{
public:
    explicit TablePieces(const QString &html)
        : m_html(html)
    {
        read();
    }

    // Worth cutting: a table longer than one piece.
    bool cut() const { return m_rows.size() > kPieceRows; }
    int rows() const { return int(m_rows.size()); }
    // The HTML of body row `row`, from its <tr> to its </tr>.
    QStringView row(int row) const
    {
        const QPair<int, int> &r = m_rows.at(row);
        return QStringView(m_html).mid(r.first, r.second - r.first);
    }

    // The document with the body rows [from, to) of the table.
    QString html(int from, int to) const
    {
        QString out = from == 0 ? m_html.left(m_headEnd)
                                : m_html.left(m_bodyOpen) + m_html.mid(m_tableStart, m_headEnd - m_tableStart);
        out += m_html.mid(m_rows.at(from).first, m_rows.at(to - 1).second - m_rows.at(from).first);
        out += to == rows() ? m_html.mid(m_rowsEnd) : m_html.mid(m_rowsEnd, m_tableEnd - m_rowsEnd);
        return out;
    }

private:
    struct Table
    {
        int start = 0;
        int end = 0;
        bool inHead = false;
        int rowStart = -1;
        QList<QPair<int, int>> rows; // of its body: where each begins and ends
    };

    // The tags of the program's own HTML, whose texts and attribute values
    // are escaped: no '<' or '>' stands inside a tag or a text.
    void read()
    {
        QList<Table> open;
        Table longest;
        int at = 0;
        while ((at = m_html.indexOf(QLatin1Char('<'), at)) >= 0) {
            const int close = m_html.indexOf(QLatin1Char('>'), at);
            if (close < 0)
                return;
            const bool ending = at + 1 < m_html.size() && m_html.at(at + 1) == QLatin1Char('/');
            int nameEnd = at + (ending ? 2 : 1);
            while (nameEnd < close && m_html.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const int nameStart = at + (ending ? 2 : 1);
            const QString name = m_html.mid(nameStart, nameEnd - nameStart).toLower();
            const int after = close + 1;
            if (name == QLatin1String("body") && !ending && m_bodyOpen == 0) {
                m_bodyOpen = after;
            } else if (name == QLatin1String("table")) {
                if (!ending) {
                    open.append(Table{at, 0, false, -1, {}});
                } else if (!open.isEmpty()) {
                    Table t = open.takeLast();
                    t.end = after;
                    if (t.rowStart < 0 && t.rows.size() > longest.rows.size())
                        longest = t;
                }
            } else if (!open.isEmpty() && name == QLatin1String("thead")) {
                open.last().inHead = !ending;
            } else if (!open.isEmpty() && name == QLatin1String("tr")) {
                Table &t = open.last();
                if (!t.inHead) {
                    if (!ending) {
                        if (t.rowStart >= 0) // a row left open: not cut
                            return;
                        t.rowStart = at;
                    } else if (t.rowStart >= 0) {
                        t.rows.append({t.rowStart, after});
                        t.rowStart = -1;
                    }
                }
            }
            at = after;
        }
        if (longest.rows.isEmpty())
            return;
        m_rows = longest.rows;
        m_tableStart = longest.start;
        m_tableEnd = longest.end;
        m_headEnd = m_rows.first().first;
        m_rowsEnd = m_rows.last().second;
    }

    QString m_html;
    QList<QPair<int, int>> m_rows;
    int m_bodyOpen = 0; // where the body's content begins
    int m_tableStart = 0;
    int m_headEnd = 0; // where the table's first body row begins
    int m_rowsEnd = 0;
    int m_tableEnd = 0;
};

// A body row of the program's own HTML: its tags, and its cells' texts as
// the text layout reads them.
struct RowCells
{
    QString shape; // the tags alone
    QStringList texts;
};

// The text of a cell when it is plain: escaped as the program escapes, single
// spaces between words, no marks that steer the layout, no right-to-left
// letters; such a text is read as written and measured alike everywhere.
bool plainText(QStringView escaped, QString *text)
{
    static const QLatin1String kEntities[][2] = {{QLatin1String("&amp;"), QLatin1String("&")},
                                                 {QLatin1String("&lt;"), QLatin1String("<")},
                                                 {QLatin1String("&gt;"), QLatin1String(">")},
                                                 {QLatin1String("&quot;"), QLatin1String("\"")},
                                                 {QLatin1String("&#39;"), QLatin1String("'")}};
    text->clear();
    text->reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size();) {
        if (escaped.at(i) != QLatin1Char('&')) {
            text->append(escaped.at(i++));
            continue;
        }
        bool known = false;
        for (const auto &entity : kEntities) {
            if (escaped.mid(i).startsWith(entity[0])) {
                text->append(entity[1]);
                i += entity[0].size();
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    if (text->isEmpty() || text->startsWith(QLatin1Char(' ')) || text->endsWith(QLatin1Char(' ')))
        return false;
    for (qsizetype i = 0; i < text->size(); ++i) {
        char32_t u = text->at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text->size() && text->at(i + 1).isLowSurrogate())
            u = QChar::surrogateToUcs4(text->at(i), text->at(++i));
        if (u == U' ') {
            if (text->at(i - 1) == QLatin1Char(' '))
                return false;
            continue;
        }
        if (QChar::isSpace(u))
            return false;
        switch (QChar::category(u)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
        switch (QChar::direction(u)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

// False when a text between the row's tags stands outside its cells or a
// cell's text is not plain.
bool readRow(QStringView row, RowCells *cells)
{
    cells->shape.clear();
    cells->texts.clear();
    bool inCell = false;
    qsizetype at = 0;
    while (at < row.size()) {
        const qsizetype open = row.indexOf(QLatin1Char('<'), at);
        const QStringView between = row.mid(at, (open < 0 ? row.size() : open) - at);
        if (inCell) {
            QString text;
            if (!plainText(between, &text))
                return false;
            cells->texts.append(text);
        } else if (!between.isEmpty()) {
            return false;
        }
        if (open < 0)
            break;
        const qsizetype close = row.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            return false;
        const QStringView tag = row.mid(open, close + 1 - open);
        cells->shape += tag;
        const QStringView name = tag.mid(1, 3);
        inCell = (name.startsWith(QLatin1String("td"), Qt::CaseInsensitive)
                  || name.startsWith(QLatin1String("th"), Qt::CaseInsensitive))
                 && (name.size() < 3 || name.at(2) == QLatin1Char('>') || name.at(2).isSpace());
        at = close + 1;
    }
    return true;
}

// The pieces of a long table whose rows are all plain, laid out here: each
// cell's text laid out as the text layout laid out the same column's cells
// in an earlier piece of plain rows, and the pages printed in that piece's
// places. The layout gives a table's columns their widths from the widest
// word and the widest text of each; a piece whose rows are of one line each,
// measured alike, and whose columns' widest word and text are those of the
// earlier piece, is laid out as that piece was.
class PlainPieces
{
public:
    bool ready() const { return !m_laid.empty(); }

    // Reads `laid`, the piece of body rows [from, to) of `pieces`' table of
    // which `pages` pages holding `kept` rows are printed, with `numberAt` its
    // page numbers' place. False, and nothing kept, when its rows are not all
    // plain or the cells laid out here would not measure as the layout's.
    bool read(std::unique_ptr<LaidOut> laid, const TablePieces &pieces, int from, int to, int pages, int kept,
              const QPointF &numberAt)
    {
        const QTextDocument &copy = laid->copy;
        const QList<QTextFrame *> frames = copy.rootFrame()->childFrames();
        auto *table = frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
        const int bodyRows = to - from;
        if (!table || !laid->grid.drawsText() || pages < 1 || kept < 1 || table->rows() < bodyRows
            || (ready() && bodyRows != m_bodyRows) || m_laid.size() >= kKeptPieces)
            return false;
        auto piece = std::make_unique<Piece>();
        piece->laid = std::move(laid);
        piece->pages = pages;
        piece->kept = kept;
        piece->lead = table->rows() - bodyRows;
        piece->numberAt = numberAt;
        piece->device = copy.documentLayout()->paintDevice();
        const int columns = table->columns();
        RowCells first;
        for (int r = 0; r < bodyRows; ++r) {
            RowCells cells;
            if (!readRow(pieces.row(from + r), &cells) || cells.texts.size() != columns
                || (r > 0 && cells.shape != first.shape) || (ready() && cells.shape != m_shape))
                return false;
            if (r == 0)
                first = cells;
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(piece->lead + r, c);
                const QTextBlock block = cell.firstCursorPosition().block();
                Column seen;
                if (cell.lastCursorPosition().block() != block || block.text() != cells.texts.at(c)
                    || !seen.read(block))
                    return false;
                if (r == 0)
                    piece->columns.append(seen);
                else if (!seen.sameAs(piece->columns.at(c)))
                    return false;
            }
        }
        const int bodyRowsBefore = m_bodyRows;
        const QString shapeBefore = m_shape;
        m_bodyRows = bodyRows;
        m_shape = first.shape;
        // The cells laid out here measure as the layout's, letter for letter.
        QList<qreal> widths;
        bool alike = layOutWith(*piece, pieces, from, &widths);
        for (int r = 0; alike && r < bodyRows; ++r) {
            for (int c = 0; alike && c < columns; ++c) {
                const QTextLayout *own = table->cellAt(piece->lead + r, c).firstCursorPosition().block().layout();
                alike = m_cells.at(r * columns + c)->lineAt(0).naturalTextWidth()
                        == own->lineAt(0).naturalTextWidth();
            }
        }
        if (!alike) {
            m_bodyRows = bodyRowsBefore;
            m_shape = shapeBefore;
            return false;
        }
        piece->widths = widths;
        m_laid.push_back(std::move(piece));
        m_last = int(m_laid.size()) - 1;
        return true;
    }

    // Lays out the piece of body rows from `from` of `pieces`' table as one
    // read before was laid out: which one, or -1 when none was like it.
    int layOut(const TablePieces &pieces, int from)
    {
        if (!ready() || from + m_bodyRows > pieces.rows())
            return -1;
        QList<qreal> widths;
        if (!layOutWith(*m_laid.at(m_last), pieces, from, &widths))
            return -1;
        for (int p = 0; p < int(m_laid.size()); ++p) {
            if (m_laid.at(p)->widths != widths)
                continue;
            if (p != m_last && !layOutWith(*m_laid.at(p), pieces, from, &widths))
                return -1;
            m_last = p;
            return p;
        }
        return -1;
    }

    int pages(int piece) const { return m_laid.at(piece)->pages; }
    // The body rows on the printed pages.
    int rows(int piece) const { return m_laid.at(piece)->kept; }

    // Prints page `page` of the rows laid out last, in the places of piece
    // `piece`, on the painter's page.
    void print(int piece, int page, QPainter *painter, int number, const QRectF &body) const
    {
        const Piece &laid = *m_laid.at(piece);
        const int columns = int(laid.columns.size());
        printPage(page, number, painter, laid.laid->copy, laid.laid->grid, body, laid.numberAt,
                  [this, &laid, columns](int table, int row, int column) -> const QTextLayout * {
                      const int r = row - laid.lead;
                      if (table != 0 || r < 0 || r >= m_bodyRows)
                          return nullptr;
                      return m_cells.at(r * columns + column).get();
                  });
    }

private:
    // Pieces kept for their places: a register's columns take a few widths.
    static constexpr size_t kKeptPieces = 8;

    // How the text layout laid out a column's plain cells.
    struct Column
    {
        QFont font;
        QTextCharFormat colour; // the text's foreground alone
        QTextOption option;
        QPointF position;
        QPointF linePosition;
        qreal lineWidth = 0;
        qreal height = 0;
        qreal ascent = 0;
        qreal descent = 0;

        // False when the block is not one line of one format that draws
        // nothing but its letters, left to right.
        bool read(const QTextBlock &block)
        {
            const QTextLayout *layout = block.layout();
            const QList<QTextLayout::FormatRange> formats = block.textFormats();
            if (layout->lineCount() != 1 || formats.size() != 1)
                return false;
            const QTextCharFormat f = formats.first().format;
            if (f.background().style() != Qt::NoBrush || f.fontUnderline() || f.fontOverline() || f.fontStrikeOut()
                || f.hasProperty(QTextFormat::TextOutline) || f.isAnchor()
                || f.verticalAlignment() != QTextCharFormat::AlignNormal)
                return false;
            font = f.font();
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                colour.setForeground(f.foreground());
            option = layout->textOption();
            position = layout->position();
            const QTextLine line = layout->lineAt(0);
            linePosition = line.position();
            lineWidth = line.width();
            height = line.height();
            ascent = line.ascent();
            descent = line.descent();
            return option.textDirection() == Qt::LeftToRight;
        }

        bool sameAs(const Column &other) const
        {
            return font == other.font && colour == other.colour && option.alignment() == other.option.alignment()
                   && option.wrapMode() == other.option.wrapMode() && option.flags() == other.option.flags()
                   && option.textDirection() == other.option.textDirection() && position == other.position
                   && linePosition == other.linePosition && lineWidth == other.lineWidth && height == other.height
                   && ascent == other.ascent && descent == other.descent;
        }
    };

    struct Piece
    {
        std::unique_ptr<LaidOut> laid;
        QList<Column> columns;
        QList<qreal> widths; // each column's widest word and widest text
        int pages = 0;
        int kept = 0;
        int lead = 0; // the table's rows before its body
        QPointF numberAt;
        QPaintDevice *device = nullptr; // its layout's
    };

    // Lays out the rows from `from` in the columns of `piece`, telling each
    // column's widest word and widest text; false when a row is not plain.
    bool layOutWith(const Piece &piece, const TablePieces &pieces, int from, QList<qreal> *widths)
    {
        m_cells.clear();
        const int columns = int(piece.columns.size());
        widths->fill(0, 2 * columns);
        RowCells cells;
        for (int r = 0; r < m_bodyRows; ++r) {
            if (!readRow(pieces.row(from + r), &cells) || cells.shape != m_shape)
                return false;
            for (int c = 0; c < columns; ++c) {
                if (!layOutCell(piece.columns.at(c), cells.texts.at(c), piece.device))
                    return false;
                const QTextLayout &laid = *m_cells.back();
                (*widths)[2 * c] = qMax(widths->at(2 * c), laid.minimumWidth());
                (*widths)[2 * c + 1] = qMax(widths->at(2 * c + 1), laid.maximumWidth());
            }
        }
        return true;
    }

    // Lays out the text of a cell of `column` as the layout lays out its
    // blocks; false when it takes more than a line or the line's measure is
    // not the column's.
    bool layOutCell(const Column &column, const QString &text, QPaintDevice *device)
    {
        auto layout = std::make_unique<QTextLayout>(text, column.font, device);
        layout->setTextOption(column.option);
        if (column.colour.hasProperty(QTextFormat::ForegroundBrush))
            layout->setFormats({QTextLayout::FormatRange{0, int(text.size()), column.colour}});
        layout->setPosition(column.position);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (!line.isValid()) {
            layout->endLayout();
            return false;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(column.lineWidth);
        line.setPosition(column.linePosition);
        const bool oneLine = !layout->createLine().isValid();
        layout->endLayout();
        if (!oneLine || line.height() != column.height || line.ascent() != column.ascent
            || line.descent() != column.descent)
            return false;
        m_cells.push_back(std::move(layout));
        return true;
    }

    std::vector<std::unique_ptr<Piece>> m_laid; // the pieces whose places are copied
    int m_last = 0; // the piece whose places served last
    QString m_shape; // of their rows' HTML
    int m_bodyRows = 0;
    std::vector<std::unique_ptr<QTextLayout>> m_cells; // row by row
};

// How many of the longest table's last `bodyRows` rows begin before the
// copy's last page.
int rowsBeforeLastPage(const QTextDocument &copy, int bodyRows)
{
    QTextTable *table = nullptr;
    for (QTextFrame *frame : copy.rootFrame()->childFrames()) {
        auto *t = qobject_cast<QTextTable *>(frame);
        if (t && (!table || t->rows() > table->rows()))
            table = t;
    }
    const int pageHeight = int(copy.pageSize().height());
    if (!table || pageHeight <= 0 || table->rows() < bodyRows)
        return 0;
    const int lastPage = copy.pageCount() - 1;
    const int lead = table->rows() - bodyRows;
    QAbstractTextDocumentLayout *layout = copy.documentLayout();
    for (int r = 0; r < bodyRows; ++r) {
        const QTextBlock block = table->cellAt(lead + r, 0).firstCursorPosition().block();
        if (int(layout->blockBoundingRect(block).top()) / pageHeight >= lastPage)
            return r;
    }
    return bodyRows;
}

// Prints the pages a job's pieces give in turn, numbered on from one piece
// to the next, within the pages chosen in the print dialog.
class PageRun
{
public:
    explicit PageRun(Printer *printer)
        : m_printer(printer)
        , m_ranges(printer->pageRanges())
    {
        m_from = qMax(1, m_ranges.firstPage());
        m_to = m_ranges.lastPage(); // 0: to the end
    }

    // Draws the next page when it is chosen; false when the run ends there.
    bool page(const std::function<void(int number)> &draw)
    {
        const int number = m_next++;
        if (number < m_from)
            return true;
        if (m_to > 0 && number > m_to)
            return false;
        if (m_begun && !m_printer->newPage())
            return false;
        m_begun = true;
        if (m_ranges.isEmpty() || m_ranges.contains(number))
            draw(number);
        return m_to == 0 || number < m_to;
    }

private:
    Printer *m_printer;
    QPageRanges m_ranges;
    int m_from = 1;
    int m_to = 0;
    int m_next = 1;
    bool m_begun = false;
};

// Prints the job's document on the printer, laid out once, a piece at a time
// where it holds a long table. Without a page size of its own the document
// prints as Qt's own print prints it, page for page and stroke for stroke: on
// the printer's page with 2 cm margins measured in `sourceDpi` (the
// screen's), the page number at each page's foot, 2 mm paper margins where
// the printer has none. Laid out in points, it prints on the paint rectangle
// without page numbers.
void printDocument(const Job &job, Printer *printer, const QPointF &sourceDpi)
{
    const bool points = job.pageSizeFromPaintRect;
    QSizeF pageSize;
    std::optional<QMarginsF> margins;
    QPointF pageNumberAt;
    if (points) {
        pageSize = printer->pageLayout().paintRect(QPageLayout::Point).size();
    } else {
        const QMarginsF paper = printer->pageLayout().margins(QPageLayout::Millimeter);
        if (paper.left() == 0. && paper.right() == 0. && paper.top() == 0. && paper.bottom() == 0.)
            printer->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
        // In the screen's resolution: the layout scales the root frame's
        // margins to the printer's.
        const int horizontalMargin = int((2 / 2.54) * sourceDpi.x());
        const int verticalMargin = int((2 / 2.54) * sourceDpi.y());
        margins = QMarginsF(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
        pageSize = QSizeF(printer->width(), printer->height());
        const qreal dpiScaleX = qreal(printer->logicalDpiX()) / sourceDpi.x();
        const qreal dpiScaleY = qreal(printer->logicalDpiY()) / sourceDpi.y();
        pageNumberAt = QPointF(pageSize.width() - horizontalMargin * dpiScaleX,
                               pageSize.height() - verticalMargin * dpiScaleY + 5 * printer->logicalDpiY() / 72.0);
    }
    const QRectF body(QPointF(0, 0), pageSize);
    const TablePieces pieces(job.html);
    const int rows = pieces.cut() ? pieces.rows() : 0;

    PageRun run(printer);
    std::optional<QPainter> painter;
    PlainPieces plain;
    int printed = 0; // the pages of the pieces before
    int from = 0;
    for (;;) {
        // The rest whole when it is little more than a piece.
        const int to = rows - from < kPieceRows * 3 / 2 ? rows : from + kPieceRows;
        const bool last = to == rows;
        if (const int like = last ? -1 : plain.layOut(pieces, from); like >= 0) {
            for (int page = 1; page <= plain.pages(like); ++page) {
                if (!run.page([&](int number) { plain.print(like, page, &*painter, points ? 0 : number, body); }))
                    return;
            }
            printed += plain.pages(like);
            from += plain.rows(like);
            continue;
        }
        auto piece = std::make_unique<LaidOut>();
        LaidOut &laid = *piece;
        if (!layOut(laid, job, rows > 0 ? pieces.html(from, to) : job.html, printer, points ? nullptr : printer,
                    pageSize, margins, job.drawTableGrid))
            return;
        int pages = laid.copy.pageCount();
        int next = to;
        if (!last && pages > 1) {
            // The rows of the last page, which they do not fill, begin the
            // next piece.
            const int kept = rowsBeforeLastPage(laid.copy, to - from);
            if (kept > 0) {
                next = from + kept;
                --pages;
            }
        }
        // The count once it is known; none meanwhile.
        if (last || printed == 0)
            printer->setPageCount(last ? printed + pages : 0);
        if (printer->stopped())
            return;

        if (!painter) {
            // Begun once the first pages are laid out: a job stopped before
            // them never reaches the printer or the file.
            painter.emplace(printer);
            if (!painter->isActive())
                return;
            if (points)
                painter->scale(printer->width() / pageSize.width(), printer->height() / pageSize.height());
        }
        const QPointF numberAt = points ? QPointF()
                                        : pageNumberAt
                                              + QPointF(0, QFontMetrics(laid.copy.defaultFont(), printer).ascent());
        for (int page = 1; page <= pages; ++page) {
            const bool goOn = run.page([&](int number) {
                printPage(page, points ? 0 : number, &*painter, laid.copy, laid.grid, body, numberAt);
            });
            if (!goOn)
                return;
        }
        printed += pages;
        if (last)
            return;
        // A piece of plain rows lends its places to those after it.
        if (job.layOutPlainRows && from > 0)
            plain.read(std::move(piece), pieces, from, to, pages, next - from, numberAt);
        from = next;
    }
}

} // namespace

bool render(Printer *printer, const Job &job)
{
    printer->startJob();
    const QPointF screenDpi(qt_defaultDpiX(), qt_defaultDpiY());
    // Read, laid out and printed on a worker thread, its fonts with it, so
    // that the progress dialog can follow from the start.
    printer->runAside([&] {
        printDocument(job, printer, screenDpi);
    });
    return !printer->stopped();
}

void printInPoints(QTextDocument *document, QPagedPaintDevice *device)
{
    QImage points = pointsDevice();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QPaintDevice *before = layout->paintDevice();
    layout->setPaintDevice(&points);
    document->setPageSize(device->pageLayout().paintRect(QPageLayout::Point).size());
    if (auto *printer = dynamic_cast<Printer *>(device))
        printer->setPageCount(document->pageCount());
    document->print(device);
    layout->setPaintDevice(before);
}

bool print(QWidget *parent, const Job &job)
{
    if (g_handler)
        return g_handler->print(parent, job);
    Printer printer(QPrinter::HighResolution);
    setUpBeforeDialog(&printer, job);
    QPrintDialog dialog(&printer, parent);
    if (!job.dialogTitle.isEmpty())
        dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setUpAfterDialog(&printer, job);
    if (!render(&printer, job)) {
        printer.abort();
        return false;
    }
    return true;
}

} // namespace Printing
