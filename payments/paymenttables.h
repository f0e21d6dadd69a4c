#ifndef PAYMENTTABLES_H
#define PAYMENTTABLES_H

#include "books/coretables.h"

#include <QSqlDatabase>
#include <QString>

// The tables of receipts and payments: business_payments_out, the logbook of
// every transaction saved on the receipts and payments page, and the columns
// customer_id and receipt_no that the page adds to payment_records. The other
// payment pages read these tables and probe them before reading.

inline const QString kPaymentLogbookTable = QStringLiteral("business_payments_out");

// Creates the logbook, adds the two payment_records columns an older file
// lacks and indexes payment_records(customer_id) once that column exists.
// Failures go to the debug log only: the page goes on, and a posting that
// then fails is rolled back whole.
void ensurePaymentTables();

// How many customer receipts payment_records holds (rows of party_type
// 'Customer' with an id), which a receipt's number is drawn from. False with
// the reason when it cannot be read.
bool countCustomerReceipts(const QSqlDatabase &db, qint64 *count, QString *error);

#endif // PAYMENTTABLES_H
