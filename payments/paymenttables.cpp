#include "paymenttables.h"

#include "books/coretables.h"
#include "core/schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char *const kCreateLogbook = R"(CREATE TABLE IF NOT EXISTS business_payments_out (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT, party_or_head TEXT, amount REAL, payment_mode TEXT, payment_date TEXT, remarks TEXT))";

// Customer receipts with an id, counted from the index of receipts by party
// type alone.
const char *const kCountReceipts = "SELECT COUNT(id) FROM payment_records WHERE party_type = 'Customer'";

} // namespace

void ensurePaymentTables()
{
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen()) {
        qDebug() << "business_payments_out create error:" << "database is not open";
        return;
    }
    if (schemaStepsClosed())
        return;
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kCreateLogbook)))
        qDebug() << "business_payments_out create error:" << q.lastError().text();

    if (!tableExists(db, kPaymentRecordsTable))
        return;
    // A quiet step: a column that could not be added shows in the posting
    // that needs it, which fails with its own message.
    addMissingCoreColumns(db, CoreTable::PaymentRecords);
}

bool countCustomerReceipts(const QSqlDatabase &db, qint64 *count, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(kCountReceipts)) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    *count = q.value(0).toLongLong();
    return true;
}
