#include "paymentlogbook.h"

#include "core/schema.h"

#include <QColor>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kLogbook = R"(SELECT id, category, party_or_head, amount, payment_mode, payment_date FROM business_payments_out ORDER BY payment_date DESC, id DESC)";

// LIKE ignores the case of the words, as the cards do.
const char *const kSummary = R"(SELECT COUNT(*),
       COALESCE(SUM(CASE WHEN category LIKE '%Receipt%' THEN 0 ELSE COALESCE(amount,0) END),0),
       COALESCE(SUM(CASE WHEN category LIKE '%Supplier%' THEN COALESCE(amount,0) ELSE 0 END),0),
       COALESCE(SUM(CASE WHEN category LIKE '%Receipt%' THEN COALESCE(amount,0) ELSE 0 END),0)
  FROM business_payments_out)";

const QStringList kHeaders = {QStringLiteral("Txn ID"), QStringLiteral("Category"),
                              QStringLiteral("Account / Party Name"), QStringLiteral("Amount (₹)"),
                              QStringLiteral("Mode"), QStringLiteral("Date")};

} // namespace

PaymentLogbookModel::PaymentLogbookModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void PaymentLogbookModel::setRows(QList<LogbookRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void PaymentLogbookModel::clear()
{
    setRows({});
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

bool loadPaymentLogbook(QList<LogbookRow> *rows, QString *errorText)
{
    rows->clear();
    if (!databaseAvailable()) {
        if (errorText)
            *errorText = QStringLiteral("Database connection is not open.");
        return false;
    }
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(kLogbook))) {
        if (errorText)
            *errorText = q.lastError().text();
        return false;
    }
    while (q.next()) {
        LogbookRow row;
        row.id = q.value(0).toLongLong();
        row.category = q.value(1).toString();
        row.partyOrHead = q.value(2).toString();
        row.amount = q.value(3).toDouble();
        row.mode = q.value(4).toString();
        row.date = q.value(5).toString();
        rows->append(row);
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
    if (!q.exec(QString::fromLatin1(kSummary)) || !q.next())
        return summary;
    summary.count = q.value(0).toLongLong();
    summary.outward = q.value(1).toDouble();
    summary.supplierPaid = q.value(2).toDouble();
    summary.customerReceived = q.value(3).toDouble();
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
    s.byteOrderMark = false;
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
