/*
 * Feeds a table view with the sales register and draws and handles the two buttons at the end of
 * each row. The model reads sales in pages: m_cursor remembers where the last page ended, reload()
 * starts it over and fetchMore() carries on from there. Item texts are filled in later, block by
 * block, when data() is first asked for one, so m_rows and m_blockLoaded have to change size
 * together. A stamp taken at each reload lets isStale() notice new postings. The delegate paints
 * its buttons instead of using widgets, follows the mouse through a filter on the viewport and
 * emits the sale's id after a full click.
 */
#include "invoiceregistermodel.h"

#include "core/postinggeneration.h"
#include "core/schema.h"
#include "sales/salescount.h"
#include "books/money.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSqlError>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// One page of the register below the last row read (%1), in the order of
// the date index; the item lines are gathered per invoice number for a
// block of rows at a time, when the block is first shown, never looked up
// row by row.
const char kRegisterPageSql[] = R"(SELECT s.id, s.date, s.invoice_no,
       IFNULL(c.name, 'Cash Customer'),
       s.total_amount
FROM sales_ledgers s
LEFT JOIN customers c ON s.customer_id = c.id
WHERE %1
ORDER BY s.date DESC, s.id DESC
LIMIT %2)";

// %1: one "?" for each invoice number of the block.
const char kBlockItemsSql[] = R"(SELECT invoice_no, GROUP_CONCAT(product_name || ' (' || qty || ')')
FROM invoice_items_history WHERE invoice_no IN (%1) GROUP BY invoice_no)";

// What tells a load apart from the next: the last row and the row count
// (the count of the sales).
const char kLedgerStampSql[] = "SELECT IFNULL(MAX(id), 0) FROM sales_ledgers";

// A block is marked as loaded in one go, so a full page must end on a block's edge. With pages of
// 300 rows, block 1 (rows 256 to 511) could be marked while it held only 44 rows, and those added
// later would never get their items.
constexpr int kItemBlock = 256;
static_assert(InvoiceRegisterModel::kPageRows % kItemBlock == 0, "a page is whole blocks of item texts");

// The condition is SQL text and goes in first. The second arg() fills the lowest marker left, so a
// condition holding a marker such as %1 would receive the row count.
QString pageSql(const QString &condition, int rows)
{
    return QString::fromLatin1(kRegisterPageSql).arg(condition).arg(rows);
}

struct ButtonLook
{
    const char *text;
    QColor fill;
    QColor hover;
    QColor pressed;
};

// Indexed by the Action value, so the order must follow the enum: print first, then WhatsApp.
const ButtonLook kLooks[2] = {
    {"Print Invoice", QColor(0x0f, 0x17, 0x2a), QColor(0x1d, 0x4e, 0xd8), QColor(0x1e, 0x3a, 0x8a)},
    {"WhatsApp PDF", QColor(0x16, 0xa3, 0x4a), QColor(0x15, 0x80, 0x3d), QColor(0x16, 0x65, 0x34)},
};

} // namespace

// These are the columns of the page query's ORDER BY and must stay in step with it. The id settles
// the order of sales on the same date, so a page can end between two of them.
InvoiceRegisterModel::InvoiceRegisterModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_cursor(QStringLiteral("s.date"), QStringLiteral("s.id"))
{
}

// Gives the page query with a fixed condition, while readPage() takes its condition from the
// cursor. Both use the same template.
QString InvoiceRegisterModel::registerQuery()
{
    return pageSql(QStringLiteral("s.date IS NOT NULL"), kPageRows);
}

// Appends up to one page to rows. A short answer need not be the end: if 500 of 512 rows come back
// and the cursor is not at its end, the next round asks for 12. On false, rows may be partly
// filled and the cursor moved, so callers drop the rows and finish the cursor.
bool InvoiceRegisterModel::readPage(QVector<Row> *rows)
{
    int read = 0;
    while (read < kPageRows && !m_cursor.atEnd()) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        const int asked = kPageRows - read;
        if (!q.prepare(pageSql(m_cursor.condition(), asked))) {
            qDebug() << "Invoice register query error:" << q.lastError().text();
            return false;
        }
        // The condition and its values must come from the same cursor position, so nothing may
        // move the cursor between prepare() and this call.
        m_cursor.bind(q);
        if (!q.exec()) {
            qDebug() << "Invoice register query error:" << q.lastError().text();
            return false;
        }
        int count = 0;
        QVariant lastDate;
        while (q.next()) {
            Row r;
            r.id = q.value(0).toInt();
            // The value is kept as read, besides its text, because the cursor continues from it;
            // as text, a missing date would look like an empty one.
            lastDate = q.value(1);
            r.date = lastDate.toString();
            r.invoiceNo = q.value(2).toString();
            r.customer = q.value(3).toString();
            r.total = rupeesOf(storedPaise(q.value(4)));
            rows->append(std::move(r));
            ++count;
        }
        // An empty answer has no last row, so 0 is passed as the id. The cursor also gets the
        // number asked for, to compare with the number received.
        m_cursor.advance(count, asked, lastDate, count > 0 ? rows->constLast().id : 0);
        read += count;
    }
    return true;
}

bool InvoiceRegisterModel::reload()
{
    // Taken before the rows are read. A sale posted during the read then makes the next isStale()
    // true; a stamp taken afterwards could count a sale that the rows lack.
    const Stamp stamp = currentStamp();
    m_cursor.restart();
    QVector<Row> rows;
    bool ok = databaseAvailable() && readPage(&rows);
    beginResetModel();
    m_rows = ok ? std::move(rows) : QVector<Row>();
    // Rounds up, so a part block at the end has its own flag: 300 rows give (300 + 255) / 256 = 2
    // blocks.
    m_blockLoaded = QVector<bool>((m_rows.size() + kItemBlock - 1) / kItemBlock, false);
    // The first rows are read now: a register whose item lines cannot be
    // read shows nothing, as a failed load does.
    if (ok && !m_rows.isEmpty() && !loadItems(0)) {
        ok = false;
        m_rows.clear();
        m_blockLoaded.clear();
    }
    // Ends the cursor so that the view does not go on asking an emptied table for more pages.
    if (!ok)
        m_cursor.finish();
    endResetModel();
    // Set after a failed load too. isStale() then waits for the stamp to change, while a direct
    // reload() tries again at once.
    m_loaded = true;
    m_stamp = stamp;
    return ok;
}

// Before the first reload, and after clear(), the cursor is not at its end; m_loaded is what keeps
// the view from starting to read by itself.
bool InvoiceRegisterModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_loaded && !m_cursor.atEnd();
}

void InvoiceRegisterModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QVector<Row> rows;
    // The page is read before beginInsertRows(), which needs the exact number of rows and must not
    // be left open by a failed read.
    if (!databaseAvailable() || !readPage(&rows)) {
        // The rows shown stay; no more are offered.
        m_cursor.finish();
        return;
    }
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The last row is inclusive: 100 rows added to 512 are announced as 512 to 611. The flags then
    // grow from 2 to 3, and blocks already loaded keep theirs.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    m_blockLoaded.resize((m_rows.size() + kItemBlock - 1) / kItemBlock);
    endInsertRows();
}

void InvoiceRegisterModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_blockLoaded.clear();
    m_cursor.restart();
    endResetModel();
    m_loaded = false;
}

InvoiceRegisterModel::Stamp InvoiceRegisterModel::currentStamp()
{
    Stamp s;
    s.generation = PostingGeneration::current();
    if (!databaseAvailable())
        return s;
    // The highest id alone would miss a deletion: with sales 1 to 5, removing 3 leaves the maximum
    // at 5, but the count drops to 4.
    QSqlQuery q(appDatabase());
    if (q.exec(QString::fromLatin1(kLedgerStampSql)) && q.next()) {
        s.lastId = q.value(0).toLongLong();
        s.count = countSales().lines;
    }
    return s;
}

// After a load, each call takes a new stamp and so queries an open database. It suits a page
// visit, not painting.
bool InvoiceRegisterModel::isStale() const
{
    return !m_loaded || !(currentStamp() == m_stamp);
}

// Fills the items of the whole block around row; row 300 lies in block 1, rows 256 to 511. It is
// const because data() calls it, though it writes to the rows. True means that this call met no
// failure, so a block tried before also gives true.
bool InvoiceRegisterModel::loadItems(int row) const
{
    const int block = row / kItemBlock;
    if (block < 0 || block >= m_blockLoaded.size() || m_blockLoaded.at(block))
        return true;
    // Marked before the read, so a block that fails is not queried again at each repaint; it shows
    // "N/A" until the next reload.
    m_blockLoaded[block] = true;
    const int first = block * kItemBlock;
    const int last = std::min<int>(first + kItemBlock, m_rows.size());
    QStringList numbers;
    for (int r = first; r < last; ++r) {
        // Items are found by invoice number, not by sale id, so sales sharing a number ask once
        // and show the same text.
        if (!numbers.contains(m_rows.at(r).invoiceNo))
            numbers.append(m_rows.at(r).invoiceNo);
    }
    QHash<QString, QString> items;
    bool ok = databaseAvailable();
    if (ok) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        QStringList marks;
        for (int i = 0; i < numbers.size(); ++i)
            marks.append(QStringLiteral("?"));
        ok = q.prepare(QString::fromLatin1(kBlockItemsSql).arg(marks.join(QLatin1Char(','))));
        // One value for each "?" above. Numbers are bound, not pasted into the SQL, so a quote in
        // one does no harm to the statement.
        for (const QString &number : numbers)
            q.addBindValue(number);
        ok = ok && q.exec();
        if (ok) {
            while (q.next()) {
                if (!q.value(1).isNull())
                    items.insert(q.value(0).toString(), q.value(1).toString());
            }
        } else {
            qDebug() << "Invoice register items query error:" << q.lastError().text();
        }
    }
    // Runs after a failed read as well, so each row of the block gets a text.
    for (int r = first; r < last; ++r) {
        const auto found = items.constFind(m_rows.at(r).invoiceNo);
        m_rows[r].items = found == items.constEnd() ? QStringLiteral("N/A") : found.value();
    }
    return ok;
}

int InvoiceRegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int InvoiceRegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InvoiceRegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &r = m_rows.at(index.row());
    if (role == InvoiceIdRole)
        return r.id;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColDate:
            return r.date;
        case ColInvoiceNo:
            return r.invoiceNo;
        case ColCustomer:
            return r.customer;
        case ColItems:
            loadItems(index.row());
            // Looked up again instead of using r: loadItems() writes to the list, which may move
            // its data and leave r on the old copy.
            return m_rows.at(index.row()).items;
        case ColTotal:
            // Formatted when shown, so a load of many years stays quick.
            return formatCurrency(r.total);
        default:
            return QVariant();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == ColInvoiceNo)
            return int(Qt::AlignCenter);
        if (index.column() == ColTotal)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant InvoiceRegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColDate:
        return QStringLiteral("Date");
    case ColInvoiceNo:
        return QStringLiteral("Invoice / Memo No");
    case ColCustomer:
        return QStringLiteral("Customer Name");
    case ColItems:
        return QStringLiteral("Items Sold (Qty)");
    case ColTotal:
        return QStringLiteral("Total Amount");
    case ColAction:
        return QStringLiteral("Action");
    default:
        return QVariant();
    }
}

Qt::ItemFlags InvoiceRegisterModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Gives 0 for a row out of range, which the page's slots treat as no sale.
int InvoiceRegisterModel::invoiceIdAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : 0;
}

InvoiceActionDelegate::InvoiceActionDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
    // Without tracking, move events come only while a button is held, and hovering would go
    // unnoticed. The filter sits on the viewport because that is the widget receiving the mouse
    // events.
    m_view->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
}

// Centres the pair in the cell. With buttons of 100, a gap of 10 and a cell of 240 starting at 0,
// the first begins at 15 and the second at 125. Drawing and hit testing both use this, so a click
// lands on what is seen.
QRect InvoiceActionDelegate::buttonRect(const QRect &cell, Action action)
{
    const int both = 2 * ButtonWidth + ButtonSpacing;
    const int left = cell.left() + (cell.width() - both) / 2;
    const int top = cell.top() + (cell.height() - ButtonHeight) / 2;
    const int x = action == WhatsAppAction ? left + ButtonWidth + ButtonSpacing : left;
    return QRect(x, top, ButtonWidth, ButtonHeight);
}

void InvoiceActionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (index.column() != InvoiceRegisterModel::ColAction) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's own index: the model gives it no text, so only its
    // background is drawn. An empty index would draw the texts last read
    // for another cell, which the base class keeps between calls.
    QStyledItemDelegate::paint(painter, option, index);
    // The view uses the same painter for other cells, so the font, pen and smoothing set here must
    // be undone by restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(9);
    font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    for (int a = PrintAction; a <= WhatsAppAction; ++a) {
        const Action action = Action(a);
        const ButtonLook &look = kLooks[a];
        const Hit self{index.row(), action};
        QColor fill = look.fill;
        // The pressed colour shows only while the pointer is on the button that was pressed;
        // sliding off it shows that letting go will do nothing.
        if (m_pressed == self && m_hover == self)
            fill = look.pressed;
        else if (m_hover == self)
            fill = look.hover;
        // The outline is one pixel wide and centred on its path, so half a pixel is taken off each
        // side to keep it inside the button.
        const QRectF r = QRectF(buttonRect(option.rect, action)).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        painter->fillPath(path, fill);
        painter->setPen(QPen(fill, 1));
        painter->drawPath(path);
        painter->setPen(Qt::white);
        painter->drawText(r.adjusted(5, 0, -5, 0), Qt::AlignCenter, QString::fromLatin1(look.text));
    }
    painter->restore();
}

QSize InvoiceActionDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (index.column() == InvoiceRegisterModel::ColAction)
        return QSize(ColumnWidth, RowHeight);
    return QStyledItemDelegate::sizeHint(option, index);
}

// Takes a position in the viewport. The gap between the buttons and the space around them give an
// empty hit, as the other columns do.
InvoiceActionDelegate::Hit InvoiceActionDelegate::hitAt(const QPoint &pos) const
{
    const QModelIndex index = m_view->indexAt(pos);
    if (!index.isValid() || index.column() != InvoiceRegisterModel::ColAction)
        return {};
    const QRect cell = m_view->visualRect(index);
    for (int a = PrintAction; a <= WhatsAppAction; ++a) {
        if (buttonRect(cell, Action(a)).contains(pos))
            return {index.row(), Action(a)};
    }
    return {};
}

void InvoiceActionDelegate::repaintRow(int row)
{
    if (row < 0 || !m_view->model())
        return;
    // A row that has gone since, for example after a reload, gives an invalid index and an empty
    // area, so nothing is repainted.
    const QModelIndex index = m_view->model()->index(row, InvoiceRegisterModel::ColAction);
    m_view->viewport()->update(m_view->visualRect(index));
}

void InvoiceActionDelegate::setHover(const Hit &hit)
{
    // Moves within one button end here, so only a change of button costs a repaint. Both rows are
    // then redrawn, as one loses the highlight and the other gains it.
    if (hit == m_hover)
        return;
    const Hit old = m_hover;
    m_hover = hit;
    repaintRow(old.row);
    repaintRow(hit.row);
    if (hit.action == NoAction)
        m_view->viewport()->unsetCursor();
    else
        m_view->viewport()->setCursor(Qt::PointingHandCursor);
}

bool InvoiceActionDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view->viewport())
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        setHover(hitAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        break;
    case QEvent::Leave:
        setHover({});
        break;
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click. Without this case, that press
    // would be lost and its release ignored.
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        const Hit hit = hitAt(me->position().toPoint());
        if (me->button() == Qt::LeftButton && hit.action != NoAction) {
            m_pressed = hit;
            setHover(hit);
            repaintRow(hit.row);
            // Keeps the press from the view, so using a button does not select the row.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || m_pressed.action == NoAction)
            break;
        const Hit pressed = m_pressed;
        // Cleared before the signals go out, because a slot may open a message box and let further
        // mouse events in before it returns.
        m_pressed = {};
        repaintRow(pressed.row);
        // Only a release on the button that was pressed counts; dragging off it cancels the click.
        if (hitAt(me->position().toPoint()) == pressed) {
            const int id = m_view->model()
                               ? m_view->model()
                                     ->index(pressed.row, InvoiceRegisterModel::ColAction)
                                     .data(InvoiceRegisterModel::InvoiceIdRole)
                                     .toInt()
                               : 0;
            if (pressed.action == PrintAction)
                emit printRequested(id);
            else
                emit whatsAppRequested(id);
        }
        // The view did not see the press, so it does not get the release either, even when the
        // click was cancelled.
        return true;
    }
    default:
        break;
    }
    // The viewport is no editor: the base class must not see its keys.
    return false;
}
