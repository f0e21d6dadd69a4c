/*
 * Writes expense vouchers to office_expenditures and logbook payments to business_payments_out,
 * two tables that share no key. The insert helpers first make sure their own table exists, so a
 * test can call them in any order.
 */
#ifndef EXPENSEFIXTURE_H
#define EXPENSEFIXTURE_H

// Small books for the expense tests: vouchers written as the page writes
// them, and the receipts page's logbook.

#include "finance/expensetables.h"
#include "support/testsupport.h"

#include <QVariant>

// The parameters are not in column order: amount comes before name, and source comes last.
// Category and name are QVariant so that a test can also pass a null.
inline void addVoucher(const TestDatabase &db, const QString &voucherNo, const QString &date,
                       const QVariant &category, double amount, const QVariant &name = QStringLiteral("Paid To"),
                       const QVariant &remarks = QString(),
                       const QString &source = QStringLiteral("Cash Drawer Account"))
{
    ensureExpenseTables();
    db.exec("INSERT INTO office_expenditures (voucher_no, date, category, expense_name, payment_source, remarks, "
            "amount) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {voucherNo, date, category, name, source, remarks, amount});
}

// Called alone it gives a logbook with no rows; IF NOT EXISTS keeps the rows of an existing one.
inline void createLogbook(const TestDatabase &db)
{
    db.exec("CREATE TABLE IF NOT EXISTS business_payments_out (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT, "
            "party_or_head TEXT, amount REAL, payment_mode TEXT, payment_date TEXT, remarks TEXT)");
}

inline void addLogbookPayment(const TestDatabase &db, const QString &category, const QString &head, double amount,
                              const QString &date)
{
    createLogbook(db);
    db.exec("INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, payment_date, remarks) "
            "VALUES (?, ?, ?, 'Cash', ?, '')",
            {category, head, amount, date});
}

#endif // EXPENSEFIXTURE_H
