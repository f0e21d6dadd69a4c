/*
 * Writes a customer's account by plain SQL and moves customers.opening_balance along with it:
 * credit sales raise it, receipts and credit notes lower it. Item lines belong to a sale only
 * through the invoice number text and never touch the balance. The schema helpers go first, since
 * receipt(), gstLine() and creditNote() name columns or a table that addReceiptColumns(),
 * addGstColumns() and addCreditNoteTable() supply.
 */
#ifndef CUSTOMERACCOUNTFIXTURE_H
#define CUSTOMERACCOUNTFIXTURE_H

// Small books for the customer report tests: customers, sale rows with item
// lines, receipts and credit notes written as the postings leave them.

#include "support/testsupport.h"

#include <QString>
#include <QVariant>

struct AccountBooks
{
    // A reference, so it must be bound when the struct is created, and the database has to outlive
    // the struct.
    TestDatabase &db;

    // The receipts page's columns and the GST columns of the item lines.
    void addReceiptColumns()
    {
        // SQLite has no IF NOT EXISTS for ADD COLUMN, so a second call on the same database fails
        // on a duplicate column. Call this once per database.
        db.exec("ALTER TABLE payment_records ADD COLUMN customer_id INTEGER");
        db.exec("ALTER TABLE payment_records ADD COLUMN receipt_no TEXT");
    }
    void addGstColumns()
    {
        // The defaults also apply to rows already stored and to those from plainLine(): they read
        // as zero tax and 'Exclusive'.
        db.exec("ALTER TABLE invoice_items_history ADD COLUMN taxable_amount REAL DEFAULT 0");
        db.exec("ALTER TABLE invoice_items_history ADD COLUMN gst_amount REAL DEFAULT 0");
        db.exec("ALTER TABLE invoice_items_history ADD COLUMN gst_rate REAL DEFAULT 0");
        db.exec("ALTER TABLE invoice_items_history ADD COLUMN tax_type TEXT DEFAULT 'Exclusive'");
    }
    void addCreditNoteTable()
    {
        db.exec("CREATE TABLE IF NOT EXISTS customer_credit_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                "customer_id INTEGER, invoice_no TEXT, voucher_date TEXT, taxable_amount REAL, "
                "gst_amount REAL, total_amount REAL, remarks TEXT)");
    }

    int customer(const QString &name, double balance, int id = 0, const QString &phone = "9876543210")
    {
        // A positive id is stored as given, for tests that need a known number; 0 leaves the
        // numbering to the database.
        if (id > 0)
            db.exec("INSERT INTO customers (id, name, customer_type, phone, gstin, state, address, "
                    "opening_balance) VALUES (?, ?, 'B2C', ?, '', 'Odisha', 'Cuttack', ?)",
                    {id, name, phone, balance});
        else
            db.exec("INSERT INTO customers (name, customer_type, phone, gstin, state, address, "
                    "opening_balance) VALUES (?, 'B2C', ?, '', 'Odisha', 'Cuttack', ?)",
                    {name, phone, balance});
        // This is the highest id in the table, not always the row just written: adding id 5 when
        // id 9 exists returns 9.
        return db.scalar("SELECT MAX(id) FROM customers").toInt();
    }

    // A sale row; a credit sale also raises the stored balance, as the
    // postings do.
    void sale(int customerId, const QString &number, const QString &date, double amount,
              const QString &method = "Credit (Udhaar)")
    {
        db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                "VALUES (?, ?, ?, ?, ?)",
                {number, customerId, amount, date, method});
        // The match is on the word anywhere in the method, in any letter case. With a balance of
        // 1000, a sale of 500 on "Credit (Udhaar)" leaves 1500, while the same sale on "Cash"
        // leaves 1000.
        if (method.contains("Credit", Qt::CaseInsensitive))
            db.exec("UPDATE customers SET opening_balance = opening_balance + ? WHERE id = ?",
                    {amount, customerId});
    }

    void plainLine(const QString &number, const QString &product, double qty, double rate, double total)
    {
        // Names no tax column, so it works with or without addGstColumns().
        db.exec("INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, "
                "total_amount) VALUES (?, ?, 'General', '1006', ?, ?, ?)",
                {number, product, qty, rate, total});
    }

    void gstLine(const QString &number, const QString &product, double qty, double rate, double taxable,
                 double gst, double gstRate, double total, const QString &taxType = "Exclusive")
    {
        // The figures are stored as passed and not checked against each other, so the test must
        // keep them consistent: for an exclusive line of 100 at 18, pass taxable 100, gst 18 and
        // total 118.
        db.exec("INSERT INTO invoice_items_history (invoice_no, product_name, category, hsn, qty, rate, "
                "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) "
                "VALUES (?, ?, 'General', '1006', ?, ?, ?, ?, ?, ?, ?)",
                {number, product, qty, rate, total, taxable, gst, gstRate, taxType});
    }

    // A receipt lowers the stored balance, as the receipts page does.
    void receipt(int customerId, const QString &number, const QString &date, double amount,
                 const QString &mode = "Cash", const QString &remarks = QString())
    {
        db.exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                "payment_mode, remarks) VALUES (?, ?, ?, 'Customer', ?, ?, ?)",
                {date, customerId, number, amount, mode, remarks});
        // Nothing stops at zero: a receipt of 300 against a balance of 200 leaves -100.
        db.exec("UPDATE customers SET opening_balance = opening_balance - ? WHERE id = ?",
                {amount, customerId});
    }

    void creditNote(int customerId, const QString &invoice, const QString &date, double amount)
    {
        // The amount is bound twice, as taxable value and as total, with GST fixed at 0, so the
        // two figures agree.
        db.exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, "
                "gst_amount, total_amount, remarks) VALUES (?, ?, ?, ?, 0, ?, '')",
                {customerId, invoice, date, amount, amount});
        db.exec("UPDATE customers SET opening_balance = opening_balance - ? WHERE id = ?",
                {amount, customerId});
    }
};

#endif // CUSTOMERACCOUNTFIXTURE_H
