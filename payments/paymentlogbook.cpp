#include "paymentlogbook.h"

#include "books/ledgertotals.h"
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
const char *const kSummary = R"(SELECT category LIKE '%Receipt%', category LIKE '%Supplier%', COUNT(*),
       TOTAL(COALESCE(amount, 0)), 0
  FROM business_payments_out GROUP BY payment_mode, category)";

// The same sums from the month totals the book keeps, a row a category and
// month rather than every row; the last column tells a category holding an
// amount that is not whole paise, whose total is then summed from the rows.
const char *const kKeptSummary = R"(SELECT category LIKE '%Receipt%', category LIKE '%Supplier%', SUM(lines),
       TOTAL(paise) / 100.0, MAX(odd_lines) > 0
  FROM logbook_month_totals GROUP BY category)";

// The cards from one of the statements above; false, with the cards left
// at zero, when it fails or a group holds an amount that is not whole paise.
bool sumLogbook(const QSqlDatabase &db, const char *sql, LogbookSummary *out)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(sql)))
        return false;
    LogbookSummary read;
    while (q.next()) {
        if (q.value(4).toInt() != 0)
            return false;
        const bool receipt = q.value(0).toInt() == 1;
        const bool supplier = q.value(1).toInt() == 1;
        const double amount = q.value(3).toDouble();
        read.count += q.value(2).toLongLong();
        (receipt ? read.customerReceived : read.outward) += amount;
        if (supplier)
            read.supplierPaid += amount;
    }
    *out = read;
    return true;
}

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
    NewestFirstCursor cursor = paymentLogbookCursor();
    QList<LogbookRow> rows;
    const bool ok = readPaymentLogbookPage(&cursor, kPageRows, &rows, errorText);
    beginResetModel();
    m_rows = ok ? std::move(rows) : QList<LogbookRow>();
    m_cursor = cursor;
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
            return QString::number(row.amount, 'f', 2);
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
            row.amount = q.value(3).toDouble();
            row.mode = q.value(4).toString();
            lastDate = q.value(5);
            row.date = lastDate.toString();
            rows->append(row);
            ++page;
        }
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
    const QSqlDatabase db = appDatabase();
    if ((keptLedgerTotals(db) & KeptLogbook) && sumLogbook(db, kKeptSummary, &summary))
        return summary;
    sumLogbook(db, kSummary, &summary);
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
    for (int i = 0; i < captions.size(); ++i)
        s.linesBefore << captions.at(i) + csvNumberField(cardTexts.value(i));
    s.linesBefore << QString(); // one empty line before the table
    s.numberColumns = {0, 3}; // Txn ID and amount
    s.failureText = QStringLiteral("CSV file create nahi ho payi.\n\n");
    s.appendFileError = true;
    s.successText = QStringLiteral("Payment & Receipt Logbook exported successfully.");
    return s;
}
