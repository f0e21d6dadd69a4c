#include "paymenttables.h"

#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kCreateLogbook = R"(CREATE TABLE IF NOT EXISTS business_payments_out (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT, party_or_head TEXT, amount REAL, payment_mode TEXT, payment_date TEXT, remarks TEXT))";

// The logbook lists newest first, a page at a time, from this index.
const char *const kLogbookDateIndex =
    R"(CREATE INDEX IF NOT EXISTS idx_business_payments_out_date ON business_payments_out(payment_date))";

// Receipts are summed per customer on every balance card.
const char *const kCustomerIndex =
    R"(CREATE INDEX IF NOT EXISTS idx_payment_records_customer_id ON payment_records(customer_id))";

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
    if (columnExists(kPaymentRecordsTable, kReceiptCustomerColumn)
        && !q.exec(QString::fromLatin1(kCustomerIndex)))
        qDebug() << "payment_records index error:" << q.lastError().text();
}
