/*
 * Writes one row per call into the tables that financial statements draw on. Dated helpers default
 * to 2025-06-10, except salary(), whose date the test must give, so a test sets dates only when
 * the period matters. Helpers for products, logbook, expenses and salaries first make sure their
 * tables exist; the others need theirs in place already. No helper moves a balance or stock figure
 * held by another row.
 */
#ifndef STATEMENTSFIXTURE_H
#define STATEMENTSFIXTURE_H

// Small books for the financial statement tests: sales, purchases, products,
// parties, the receipts logbook, expense vouchers and salary vouchers written
// straight into a TestDatabase.

#include "finance/expensetables.h"
#include "masters/producttables.h"
#include "payroll/stafftables.h"
#include "support/testsupport.h"

#include <QVariant>

namespace StatementsFixture {

inline void sale(const TestDatabase &db, const QString &number, double total,
                 const QVariant &method = QStringLiteral("Cash"),
                 const QString &date = QStringLiteral("2025-06-10"))
{
    // Customer id 0 is fixed, so the sale is not tied to a customer the test adds.
    db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
            "VALUES (?, 0, ?, ?, ?)",
            {number, total, date, method});
}

inline void purchase(const TestDatabase &db, const QString &number, double total,
                     const QVariant &method = QStringLiteral("Cash"),
                     const QString &date = QStringLiteral("2025-06-10"))
{
    // Names no paid_amount, unlike a full bill, so that column keeps whatever default the table
    // gives it.
    db.exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date, payment_method) "
            "VALUES (?, 1, ?, ?, ?)",
            {number, total, date, method});
}

// Stock and purchase price are stored apart: 10 pieces at 25 make a stock worth 250. The price is
// a QVariant so that a null can be passed.
inline void product(const TestDatabase &db, const QString &name, double stock, const QVariant &price)
{
    ensureGstProductTable();
    db.exec("INSERT INTO product_master (product_code, product_name, opening_stock, purchase_price, "
            "status) VALUES (?, ?, ?, ?, 'Active')",
            {QStringLiteral("ITM-%1").arg(name), name, stock, price});
}

// The balance is stored as given, signed, and no sale row is written to account for it.
inline void customer(const TestDatabase &db, const QString &name, double balance)
{
    db.exec("INSERT INTO customers (name, customer_type, opening_balance) VALUES (?, 'B2C', ?)",
            {name, balance});
}

inline void supplier(const TestDatabase &db, const QString &name, double balance)
{
    db.exec("INSERT INTO suppliers (name, opening_bal) VALUES (?, ?)", {name, balance});
}

inline void createLogbook(const TestDatabase &db)
{
    db.exec("CREATE TABLE IF NOT EXISTS business_payments_out (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "category TEXT, party_or_head TEXT, amount REAL, payment_mode TEXT, payment_date TEXT, "
            "remarks TEXT)");
}

inline void logbook(const TestDatabase &db, const QVariant &category, const QString &head, double amount,
                    const QString &mode = QStringLiteral("Cash"),
                    const QString &date = QStringLiteral("2025-06-10"))
{
    // Creates the table on first use; a test that calls neither this nor createLogbook() does not
    // get it from this fixture.
    createLogbook(db);
    db.exec("INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
            "payment_date, remarks) VALUES (?, ?, ?, ?, ?, '')",
            {category, head, amount, mode, date});
}

inline void voucher(const TestDatabase &db, const QVariant &name, double amount,
                    const QString &source = QStringLiteral("Cash Drawer Account"),
                    const QString &date = QStringLiteral("2025-06-10"),
                    const QString &category = QStringLiteral("Office Rent"))
{
    ensureExpenseTables();
    // Runs on through the whole test program, so voucher numbers never repeat within it. A test
    // cannot count on a given number, since earlier calls have moved the serial.
    static int serial = 0;
    db.exec("INSERT INTO office_expenditures (voucher_no, date, category, expense_name, payment_source, "
            "remarks, amount) VALUES (?, ?, ?, ?, ?, '', ?)",
            {QStringLiteral("EXP-T-%1").arg(++serial), date, category, name, source, amount});
}

inline void salary(const TestDatabase &db, double netPaid, const QVariant &processedDate)
{
    ensureSalaryHistoryTables();
    // All vouchers are for staff 1 in 2025, so the rising month is what keeps them distinct. It
    // does not wrap: the thirteenth call in one program stores month 13. Tests should select by
    // processed_date, the one date they control.
    static int month = 0;
    db.exec("INSERT INTO staff_salary_vouchers (staff_id, salary_month, salary_year, net_paid, "
            "processed_date) VALUES (1, ?, '2025', ?, ?)",
            {QString::number(++month), netPaid, processedDate});
}

} // namespace StatementsFixture

#endif // STATEMENTSFIXTURE_H
