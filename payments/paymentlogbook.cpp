/*
 * Lists the payment logbook newest first, one page at a time, sums it for the summary cards and
 * sets up its CSV export. A load starts a fresh cursor and replaces the model's rows; the view's
 * scrolling then moves that cursor on through fetchMore until it ends or a read fails. Both go
 * through readPaymentLogbookPage, which reports failure by its return value and appends to the
 * caller's list. The summary does not use the model: it runs its own aggregate query over the
 * whole table, so its figures do not depend on how many rows have been read.
 */
#include "paymentlogbook.h"

#include "books/money.h"
#include "core/schema.h"

#include <QColor>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// One page below the last row read, in the order of the date index.
const char *const kLogbookPage = R"(SELECT id, category, party_or_head, amount, payment_mode, payment_date FROM business_payments_out WHERE %1 ORDER BY payment_date DESC, id DESC LIMIT %2)";

// Summed by mode and category from the mode/category/amount index alone, the
// categories then tested once a group (LIKE ignores the case of the words,
// as the cards do).
QString summarySql()
{
    // Only %1 is a marker for arg here; the % signs of the LIKE patterns are not followed by
    // digits and stay as they are.
    return QStringLiteral("SELECT category LIKE '%Receipt%', category LIKE '%Supplier%', COUNT(*), %1 "
                          "FROM business_payments_out GROUP BY payment_mode, category")
        .arg(storedPaiseSumSql(QStringLiteral("amount")));
}

// The position of a header is the column number used in data() and in the export's numberColumns,
// and the list's size is the column count, so they have to change together.
const QStringList kHeaders = {QStringLiteral("Txn ID"), QStringLiteral("Category"),
                              QStringLiteral("Account / Party Name"), QStringLiteral("Amount (₹)"),
                              QStringLiteral("Mode"), QStringLiteral("Date")};

} // namespace

PaymentLogbookModel::PaymentLogbookModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_cursor(paymentLogbookCursor())
{
}

bool PaymentLogbookModel::load(QString *errorText)
{
    // The page is read into locals before the reset, so the view keeps its old rows while the
    // query runs.
    NewestFirstCursor cursor = paymentLogbookCursor();
    QList<LogbookRow> rows;
    const bool ok = readPaymentLogbookPage(&cursor, kPageRows, &rows, errorText);
    beginResetModel();
    m_rows = ok ? std::move(rows) : QList<LogbookRow>();
    m_cursor = cursor;
    // After a failure the cursor may still have rows ahead; ending it, with m_loaded false, keeps
    // the view from asking for more pages under an empty model.
    if (!ok)
        m_cursor.finish();
    m_loaded = ok;
    endResetModel();
    return ok;
}

void PaymentLogbookModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_cursor.finish();
    m_loaded = false;
    endResetModel();
}

bool PaymentLogbookModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_loaded && !m_cursor.atEnd();
}

void PaymentLogbookModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QList<LogbookRow> rows;
    QString error;
    if (!readPaymentLogbookPage(&m_cursor, kPageRows, &rows, &error)) {
        // The rows shown stay; no more are offered.
        qDebug() << "Payment logbook page error:" << error;
        m_cursor.finish();
        return;
    }
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}

int PaymentLogbookModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PaymentLogbookModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kHeaders.size());
}

QVariant PaymentLogbookModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const LogbookRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return QString::number(row.id);
        case 1:
            return row.category;
        case 2:
            return row.partyOrHead;
        case 3:
            return amountText(row.amount);
        case 4:
            return row.mode;
        case 5:
            return row.date;
        default:
            return QVariant();
        }
    case Qt::TextAlignmentRole:
        if (index.column() == 2)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (index.column() == 3)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignCenter);
    case Qt::ForegroundRole:
        if (index.column() == 3)
            return QColor(logbookAmountColour(row.category));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant PaymentLogbookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kHeaders.size())
        return kHeaders.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

NewestFirstCursor paymentLogbookCursor()
{
    return NewestFirstCursor(QStringLiteral("payment_date"), QStringLiteral("id"));
}

bool readPaymentLogbookPage(NewestFirstCursor *cursor, int count, QList<LogbookRow> *rows, QString *errorText)
{
    if (!databaseAvailable()) {
        if (errorText)
            *errorText = QStringLiteral("Database connection is not open.");
        return false;
    }
    // One call can take several statements: if 256 rows are wanted and the first statement brings
    // 200 without the cursor ending, the next asks for 56. Rows of an earlier statement stay in
    // the list when a later one fails, and both callers in the model then drop them.
    for (int read = 0; read < count && !cursor->atEnd();) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        const int asked = count - read;
        if (!q.prepare(QString::fromLatin1(kLogbookPage).arg(cursor->condition()).arg(asked))) {
            if (errorText)
                *errorText = q.lastError().text();
            return false;
        }
        cursor->bind(q);
        if (!q.exec()) {
            if (errorText)
                *errorText = q.lastError().text();
            return false;
        }
        int page = 0;
        QVariant lastDate;
        while (q.next()) {
            LogbookRow row;
            row.id = q.value(0).toLongLong();
            row.category = q.value(1).toString();
            row.partyOrHead = q.value(2).toString();
            row.amount = rupeesOf(storedPaise(q.value(3)));
            row.mode = q.value(4).toString();
            lastDate = q.value(5);
            row.date = lastDate.toString();
            rows->append(row);
            ++page;
        }
        // The cursor is told how many rows came against how many were asked for, and the date and
        // id of the last one, which mark where the reading stands. The date is passed as the
        // driver returned it, not as text. With no rows the list may be empty, so constLast is not
        // touched and the id is 0.
        cursor->advance(page, asked, lastDate, page > 0 ? rows->constLast().id : 0);
        read += page;
    }
    return true;
}

bool isInwardCategory(const QString &category)
{
    return category.contains(QLatin1String("Receipt"), Qt::CaseInsensitive);
}

QString logbookAmountColour(const QString &category)
{
    return isInwardCategory(category) ? QStringLiteral("#168a72") : QStringLiteral("#d94b4b");
}

LogbookSummary loadLogbookSummary()
{
    LogbookSummary summary;
    if (!databaseAvailable())
        return summary;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(summarySql()) || !q.exec()) {
        qDebug() << "Payment logbook summary error:" << q.lastError().text();
        return summary;
    }
    // The groups are added as whole paise and turned into rupees once at the end, so no fraction
    // errors pile up.
    qint64 outward = 0;
    qint64 supplierPaid = 0;
    qint64 customerReceived = 0;
    while (q.next()) {
        // A NULL category makes LIKE return NULL, which reads as 0 here, so such rows count as
        // outward.
        const bool receipt = q.value(0).toInt() == 1;
        const bool supplier = q.value(1).toInt() == 1;
        const qint64 paise = q.value(3).toLongLong();
        summary.count += q.value(2).toLongLong();
        (receipt ? customerReceived : outward) += paise;
        // Tested apart from the receipt flag, so supplier payments are part of outward as well:
        // 500 to a supplier and 200 for rent give 700 outward and 500 supplier paid.
        if (supplier)
            supplierPaid += paise;
    }
    summary.outward = rupeesOf(outward);
    summary.supplierPaid = rupeesOf(supplierPaid);
    summary.customerReceived = rupeesOf(customerReceived);
    return summary;
}

CsvExportSettings logbookCsvSettings(const QStringList &cardTexts, const QDate &today)
{
    static const QStringList captions = {QStringLiteral("Total Outward,"), QStringLiteral("Supplier Paid,"),
                                         QStringLiteral("Customer Received,"), QStringLiteral("Transactions,")};
    CsvExportSettings s;
    s.emptyTitle = QStringLiteral("Empty Logbook");
    s.emptyText = QStringLiteral("There is no transaction data to export.");
    s.caption = QStringLiteral("Export Payment & Receipt Logbook");
    s.proposedName = QStringLiteral("Payment_Logbook_%1.csv").arg(today.toString(QStringLiteral("yyyyMMdd")));
    s.appendExtension = true;
    s.linesBefore << QStringLiteral("PAYMENT & RECEIPT LOGBOOK");
    // Each caption ends in the comma that separates it from its figure. value() gives an empty
    // text when fewer than four card texts are passed.
    for (int i = 0; i < captions.size(); ++i)
        s.linesBefore << captions.at(i) + csvNumberField(cardTexts.value(i));
    s.linesBefore << QString(); // one empty line before the table
    s.numberColumns = {0, 3}; // Txn ID and amount
    s.failureText = QStringLiteral("CSV file create nahi ho payi.\n\n");
    s.appendFileError = true;
    s.successText = QStringLiteral("Payment & Receipt Logbook exported successfully.");
    return s;
}
