/*
 * Feeds the expense register to a view one page at a time. load replaces everything with the first
 * page, after which the view asks canFetchMore and calls fetchMore for further rows. The cursor
 * remembers where the next page starts, and finishing it is how a failure or clear stops further
 * reads.
 */
#include "expenseregistermodel.h"

#include "books/money.h"

#include <QDebug>

ExpenseRegisterModel::ExpenseRegisterModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_cursor(expenseRegisterCursor())
{
}

bool ExpenseRegisterModel::load(QString *error)
{
    // Reads into a local cursor and list, so the rows on show stay valid until the reset begins.
    // On failure the model ends up empty with a finished cursor.
    NewestFirstCursor cursor = expenseRegisterCursor();
    QVector<ExpenseRegisterRow> rows;
    const bool ok = readExpenseRegisterPage(&cursor, kPageRows, &rows, error);
    beginResetModel();
    m_rows = ok ? std::move(rows) : QVector<ExpenseRegisterRow>();
    m_cursor = cursor;
    if (!ok)
        m_cursor.finish();
    m_loaded = ok;
    endResetModel();
    return ok;
}

void ExpenseRegisterModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_cursor.finish();
    m_loaded = false;
    endResetModel();
}

bool ExpenseRegisterModel::canFetchMore(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no rows to fetch.
    return !parent.isValid() && m_loaded && !m_cursor.atEnd();
}

void ExpenseRegisterModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QVector<ExpenseRegisterRow> rows;
    QString error;
    if (!readExpenseRegisterPage(&m_cursor, kPageRows, &rows, &error)) {
        // The vouchers shown stay; no more are offered.
        qDebug() << "Expense register page error:" << error;
        m_cursor.finish();
        return;
    }
    // An empty page must not reach beginInsertRows, as its last row would lie before its first.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The range is inclusive: with 200 rows held and 50 read, it is 200 to 249. It is announced
    // before the rows are moved away.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}

int ExpenseRegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExpenseRegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ExpenseRegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const ExpenseRegisterRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColVoucherNo:
            return row.voucherNo;
        case ColDate:
            return row.date;
        case ColCategory:
            return row.category;
        case ColName:
            return row.name;
        case ColSource:
            return row.paymentSource;
        case ColRemarks:
            return row.remarks;
        case ColAmount:
            return amountText(row.amount);
        default:
            return QVariant();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == ColVoucherNo || index.column() == ColDate)
            return int(Qt::AlignCenter);
        if (index.column() == ColAmount)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant ExpenseRegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The order of the labels must follow the column numbers used in data.
    static const QStringList headers = {
        QStringLiteral("Voucher No"),     QStringLiteral("Date"),    QStringLiteral("Category"),
        QStringLiteral("Expense Name / Paid To"), QStringLiteral("Payment Source"), QStringLiteral("Remarks"),
        QStringLiteral("Amount (₹)"),
    };
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers.value(section);
    // Row headers fall through to Qt's default, which numbers rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ExpenseRegisterModel::flags(const QModelIndex &index) const
{
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
