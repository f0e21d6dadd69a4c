/*
 * Serves a party's ledger rows to a table view from memory and reads the rest from a page cursor
 * when asked. Setting a ledger replaces rows and cursor in one reset; after that the view, through
 * canFetchMore and fetchMore, or a caller wanting a given number of rows, ends in one reader that
 * appends behind the rows held. The cursor's remaining count gates all further reading, so setting
 * it to 0 ends the ledger for the view. Text, alignment, font and colour are worked out per
 * request from the row's kind and amounts.
 */
#include "partyledgertablemodel.h"

#include "books/money.h"

#include <QBrush>
#include <QColor>
#include <QDebug>

namespace {

// Zero and negative amounts both become a dash, so a debit or credit cell shows a figure only
// above 0.
QString amountOrDash(qint64 paise)
{
    return paise > 0 ? formatCurrency(rupeesOf(paise)) : QStringLiteral("-");
}

} // namespace

PartyLedgerTableModel::PartyLedgerTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_strong(QStringLiteral("Segoe UI"), 10)
{
    m_strong.setWeight(QFont::DemiBold);
}

void PartyLedgerTableModel::setRows(QList<LedgerRow> rows)
{
    // The default cursor replaces the one held, so a page of the earlier ledger cannot end up
    // under these rows.
    setLedger(std::move(rows), LedgerPageCursor());
}

void PartyLedgerTableModel::setLedger(QList<LedgerRow> rows, const LedgerPageCursor &cursor)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_cursor = cursor;
    endResetModel();
}

bool PartyLedgerTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_cursor.remaining > 0;
}

void PartyLedgerTableModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        readRows(kPageRows);
}

void PartyLedgerTableModel::readRows(int count)
{
    // The page is read into a local list first, since beginInsertRows has to run before m_rows
    // grows.
    QList<LedgerRow> rows;
    QString error;
    if (!readPartyLedgerPage(&m_cursor, count, &rows, &error)) {
        // The rows shown stay; no more are offered.
        qDebug() << "Party ledger page error:" << error;
        m_cursor.remaining = 0;
        return;
    }
    // An empty page would announce a range whose last row lies before its first, which
    // beginInsertRows does not allow. With 256 rows held and 100 read, the range is 256 to 355.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
}

void PartyLedgerTableModel::fetchAll()
{
    // One read and one insertion for the whole rest: a page at a time would
    // run the statement and tell the view once for every page.
    if (canFetchMore(QModelIndex()))
        readRows(m_cursor.remaining);
}

void PartyLedgerTableModel::fetchUpTo(int count)
{
    // With 256 rows held and 300 wanted, 44 are missing; if the cursor has only 20 left, 20 are
    // read. A count already reached reads nothing.
    const int missing = count - int(m_rows.size());
    if (missing > 0 && canFetchMore(QModelIndex()))
        readRows(std::min(missing, m_cursor.remaining));
}

void PartyLedgerTableModel::clear()
{
    setRows({});
}

int PartyLedgerTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PartyLedgerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PartyLedgerTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return QVariant();
    const LedgerRow &row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(row, column);
    case Qt::TextAlignmentRole:
        return alignment(row, column);
    case Qt::FontRole:
        if (column == ColBalance || (column == ColParticulars && row.kind == LedgerRow::Opening))
            return m_strong;
        return QVariant();
    case Qt::ForegroundRole:
        return foreground(row, column);
    default:
        return QVariant();
    }
}

QVariant PartyLedgerTableModel::text(const LedgerRow &row, int column) const
{
    switch (column) {
    case ColDate:
        return row.date;
    case ColReference:
        return row.reference;
    case ColParticulars:
        return row.particulars;
    case ColDebit:
        return row.kind == LedgerRow::Opening ? QStringLiteral("-") : amountOrDash(row.debit);
    case ColCredit:
        return row.kind == LedgerRow::Opening ? QStringLiteral("-") : amountOrDash(row.credit);
    case ColMode:
        return row.mode;
    case ColBalance:
        // Unlike debit and credit, the balance is printed at zero and below too, and also on the
        // opening row.
        return formatCurrency(rupeesOf(row.balance));
    default:
        return QVariant();
    }
}

QVariant PartyLedgerTableModel::alignment(const LedgerRow &row, int column) const
{
    switch (column) {
    case ColDate:
    case ColReference:
    case ColMode:
        return int(Qt::AlignCenter);
    case ColDebit:
    case ColCredit:
        // The opening row's dashes keep the view's own alignment.
        if (row.kind == LedgerRow::Opening)
            return QVariant();
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case ColBalance:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant PartyLedgerTableModel::foreground(const LedgerRow &row, int column) const
{
    static const QColor red(0xdc, 0x26, 0x26);   // #dc2626
    static const QColor green(0x05, 0x96, 0x69); // #059669
    static const QColor grey(0x64, 0x74, 0x8b);  // #64748b
    if (row.kind == LedgerRow::Opening)
        return QVariant();
    if (column == ColDebit)
        return row.debit > 0 ? QVariant(QBrush(red)) : QVariant();
    if (column == ColCredit)
        return row.credit > 0 ? QVariant(QBrush(green)) : QVariant();
    if (column != ColBalance)
        return QVariant();
    if (row.balance > 0)
        return QBrush(red);
    // A sale row is never green: an advance still reads grey there.
    if (row.balance < 0 && row.kind != LedgerRow::Sale)
        return QBrush(green);
    // Left for a zero balance and for a sale row below zero: -500.00 reads grey on a sale and
    // green on the other rows that get this far.
    return QBrush(grey);
}

QVariant PartyLedgerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The order has to follow the Column enum, because section numbers are the column numbers that
    // text() switches on.
    static const QStringList headers{QStringLiteral("Date"),          QStringLiteral("Voucher / Ref No."),
                                     QStringLiteral("Particulars"),   QStringLiteral("Debit (₹)"),
                                     QStringLiteral("Credit (₹)"),    QStringLiteral("Mode"),
                                     QStringLiteral("Running Balance (₹)")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PartyLedgerTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
