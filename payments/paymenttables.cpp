#include "paymenttables.h"

#include "core/schema.h"
#include "core/transaction.h"
#include "payments/agingreport.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

const char *const kCreateLogbook = R"(CREATE TABLE IF NOT EXISTS business_payments_out (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT, party_or_head TEXT, amount REAL, payment_mode TEXT, payment_date TEXT, remarks TEXT))";

// The logbook lists newest first, a page at a time, from this index.
const char *const kLogbookDateIndex =
    R"(CREATE INDEX IF NOT EXISTS idx_business_payments_out_date ON business_payments_out(payment_date))";

// Receipts are summed per customer on every balance card.
const char *const kCustomerIndex =
    R"(CREATE INDEX IF NOT EXISTS idx_payment_records_customer_id ON payment_records(customer_id))";
// The aging walk reads every customer's receipts in date order from this
// index alone, without the table's rows or a sort.
const char *const kCustomerDateIndex =
    R"(CREATE INDEX IF NOT EXISTS idx_payment_records_customer_date ON payment_records(customer_id, date, id, amount, party_type))";

// The kept count of customer receipts: one row, and a trigger for each
// kind of change. %1 names the row; a row counts as the count statement
// counts it.
const QString kReceiptCountTable = QStringLiteral("customer_receipt_count");
const QStringList kReceiptCountTriggers = {QStringLiteral("customer_receipt_count_added"),
                                           QStringLiteral("customer_receipt_count_changed"),
                                           QStringLiteral("customer_receipt_count_removed")};
const char *const kReceiptCounts = "COALESCE(%1.party_type = 'Customer' AND %1.id IS NOT NULL, 0)";
const char *const kCountReceipts = "SELECT COUNT(id) FROM payment_records WHERE party_type = 'Customer'";

QString countsRow(const char *row)
{
    return QString::fromLatin1(kReceiptCounts).arg(QLatin1String(row));
}

bool receiptCountWhole(const QSqlDatabase &db)
{
    return keptPartsWhole(db, {{kReceiptCountTable}, kReceiptCountTriggers, kPaymentRecordsTable, {}});
}

} // namespace

void ensurePaymentTables()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        qDebug() << "business_payments_out create error:" << "database is not open";
        return;
    }
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kCreateLogbook)))
        qDebug() << "business_payments_out create error:" << q.lastError().text();
    else if (!q.exec(QString::fromLatin1(kLogbookDateIndex)))
        qDebug() << "business_payments_out index error:" << q.lastError().text();

    if (!tableExists(db, kPaymentRecordsTable))
        return;
    // A quiet step: a column that could not be added shows in the posting
    // that needs it, which fails with its own message.
    const ColumnStepLog quiet;
    ensureColumnLogged(kPaymentRecordsTable, kReceiptCustomerColumn, QStringLiteral("INTEGER"), quiet);
    ensureColumnLogged(kPaymentRecordsTable, kReceiptNumberColumn, QStringLiteral("TEXT"), quiet);
    indexReceiptsByCustomer(db);
    // Receipts that now carry their customer settle the kept open credit too.
    ensureKeptOpenCredit();
}

void indexReceiptsByCustomer(QSqlDatabase db)
{
    if (!tableExists(db, kPaymentRecordsTable) || !columnExists(kPaymentRecordsTable, kReceiptCustomerColumn))
        return;
    QSqlQuery q(db);
    for (const char *sql : {kCustomerIndex, kCustomerDateIndex}) {
        if (!q.exec(QString::fromLatin1(sql)))
            qDebug() << "payment_records index error:" << q.lastError().text();
    }
}

void ensureReceiptCount()
{
    const QSqlDatabase db = appDatabase();
    // A file whose receipts lack either column is left without triggers,
    // which would fail every insert; its receipts are counted as before.
    if (!databaseAvailable() || !tableExists(db, kPaymentRecordsTable)
        || !columnExists(kPaymentRecordsTable, QStringLiteral("id"))
        || !columnExists(kPaymentRecordsTable, QStringLiteral("party_type")) || receiptCountWhole(db))
        return;
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Receipt count"));
    if (!transaction.begun())
        return;
    QStringList statements;
    for (const QString &trigger : kReceiptCountTriggers)
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
    statements << QStringLiteral("DROP TABLE IF EXISTS %1").arg(kReceiptCountTable)
               << QStringLiteral("CREATE TABLE %1 (receipts)").arg(kReceiptCountTable)
               << QStringLiteral("INSERT INTO %1 %2").arg(kReceiptCountTable, QLatin1String(kCountReceipts))
               << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 BEGIN "
                                 "UPDATE %4 SET receipts = receipts + 1; END")
                      .arg(kReceiptCountTriggers.at(0), kPaymentRecordsTable, countsRow("NEW"), kReceiptCountTable)
               << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF id, party_type ON %2 WHEN %3 <> %4 BEGIN "
                                 "UPDATE %5 SET receipts = receipts + %3 - %4; END")
                      .arg(kReceiptCountTriggers.at(1), kPaymentRecordsTable, countsRow("NEW"), countsRow("OLD"),
                           kReceiptCountTable)
               << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 WHEN %3 BEGIN "
                                 "UPDATE %4 SET receipts = receipts - 1; END")
                      .arg(kReceiptCountTriggers.at(2), kPaymentRecordsTable, countsRow("OLD"), kReceiptCountTable);
    QSqlQuery q(db);
    for (const QString &sql : std::as_const(statements)) {
        if (!q.exec(sql)) {
            qWarning() << "Receipt count error:" << q.lastError().text();
            transaction.rollback();
            return;
        }
    }
    transaction.commit();
}

bool countCustomerReceipts(const QSqlDatabase &db, qint64 *count, QString *error)
{
    QSqlQuery q(db);
    if (receiptCountWhole(db) && q.exec(QStringLiteral("SELECT receipts FROM %1").arg(kReceiptCountTable))
        && q.next()) {
        const QVariant kept = q.value(0);
        if (kept.userType() == QMetaType::LongLong && kept.toLongLong() >= 0 && !q.next()) {
            *count = kept.toLongLong();
            return true;
        }
    }
    if (!q.exec(QString::fromLatin1(kCountReceipts)) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    *count = q.value(0).toLongLong();
    return true;
}
