/*
 * Writes parties and the rows that make up their ledgers: sales, receipts and credit notes for
 * customers; bills, payments and debit notes for suppliers. A movement finds its party by the id
 * that ledgerCustomer() or ledgerSupplier() returned. No movement changes the stored balance, so
 * the test passes the final figure when it creates the party: a credit sale of 500 and a receipt
 * of 200, with nothing before them, call for 300.
 */
#ifndef LEDGERFIXTURE_H
#define LEDGERFIXTURE_H

// Small books for the party ledger, outstanding and aging tests: parties with
// a stored running balance and their movements written as the postings
// store them (the balance is set by the test, as the postings left it).

#include "payments/paymenttables.h"
#include "purchases/purchaseposting.h"
#include "purchases/debitnoteposting.h"
#include "sales/creditnoteposting.h"
#include "support/testsupport.h"

#include <QVariant>

// The balance is a QVariant so that a null can be passed as well as a number.
inline int ledgerCustomer(const TestDatabase &db, const QString &name, const QVariant &balance,
                          const QString &phone = QString())
{
    db.exec("INSERT INTO customers (name, customer_type, phone, opening_balance) VALUES (?, 'B2C', ?, ?)",
            {name, phone, balance});
    // Reads back the highest id, which is the new row as long as ids only grow.
    return db.scalar("SELECT MAX(id) FROM customers").toInt();
}

inline int ledgerSupplier(const TestDatabase &db, const QString &name, const QVariant &balance,
                          const QString &phone = QString())
{
    db.exec("INSERT INTO suppliers (name, phone, opening_bal) VALUES (?, ?, ?)", {name, phone, balance});
    return db.scalar("SELECT MAX(id) FROM suppliers").toInt();
}

inline void ledgerSale(const TestDatabase &db, int customerId, const QString &date, double amount,
                       const QString &method = QStringLiteral("Credit (Udhaar)"), QString invoiceNo = QString())
{
    // An automatic number is the row count plus one, padded to four digits: with 12 sales stored
    // the next is INV-2026-0013. The year is fixed text and does not follow the date. Sales given
    // their own number are counted too, so the sequence follows the count and not the last number
    // used.
    if (invoiceNo.isEmpty())
        invoiceNo = QStringLiteral("INV-2026-%1").arg(db.count("sales_ledgers") + 1, 4, 10, QLatin1Char('0'));
    db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
            "VALUES (?, ?, ?, ?, ?)",
            {invoiceNo, customerId, amount, date, method});
}

// A customer receipt as the receipts page stores it (its columns added first).
inline void ledgerReceipt(const TestDatabase &db, int customerId, const QString &date, double amount,
                          const QString &mode = QStringLiteral("Cash"), const QString &remarks = QString())
{
    // Must come before the insert below, which names customer_id and receipt_no.
    ensurePaymentTables();
    // Supplier payments share this table but take no receipt number, so only customer rows count:
    // after two receipts and five supplier payments the next is REC-0003.
    const int n = db.scalar("SELECT COUNT(id) FROM payment_records WHERE party_type='Customer'").toInt() + 1;
    // Empty remarks are replaced by the standard text, so a blank remark cannot be stored through
    // this helper.
    db.exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode, remarks) "
            "VALUES (?, ?, ?, 'Customer', ?, ?, ?)",
            {date, customerId, QStringLiteral("REC-%1").arg(n, 4, 10, QLatin1Char('0')), amount, mode,
             remarks.isEmpty() ? QStringLiteral("Received from Customer") : remarks});
}

inline void ledgerCreditNote(const TestDatabase &db, int customerId, const QString &invoiceNo,
                             const QString &date, double amount)
{
    ensureCreditNoteTable();
    // With GST fixed at 0 the whole amount is both taxable value and total.
    db.exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, "
            "gst_amount, total_amount, remarks) VALUES (?, ?, ?, ?, 0, ?, '')",
            {customerId, invoiceNo, date, amount, amount});
}

// A purchase bill with what was paid with it (the purchase tables upgraded first).
inline void ledgerBill(const TestDatabase &db, int supplierId, const QString &number, const QString &date,
                       double total, double paid, const QString &method)
{
    ensurePurchaseTables();
    // The paid part is stored on the bill only, with no payment_records row: a bill of 1000 with
    // 400 paid leaves 600 open.
    db.exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, date, "
            "payment_method) VALUES (?, ?, ?, ?, 0, ?, ?)",
            {number, supplierId, total, paid, date, method});
}

inline void ledgerSupplierPayment(const TestDatabase &db, int supplierId, const QString &date, double amount,
                                  const QString &mode = QStringLiteral("Bank / UPI"),
                                  const QString &remarks = QStringLiteral("Paid to Supplier"))
{
    // A supplier is stored in party_id, whereas ledgerReceipt() stores its customer in
    // customer_id; party_type tells the two kinds of row apart.
    db.exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
            "VALUES (?, ?, 'Supplier', ?, ?, ?)",
            {date, supplierId, amount, mode, remarks});
}

inline void ledgerDebitNote(const TestDatabase &db, int supplierId, const QString &billNo, const QString &date,
                            double amount)
{
    ensureDebitNoteTable();
    db.exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, gst_rate, "
            "gst_amount, total_amount, remarks) VALUES (?, ?, ?, ?, 0, 0, ?, '')",
            {supplierId, billNo, date, amount, amount});
}

#endif // LEDGERFIXTURE_H
