/*
 * Writes the master rows and movements that purchase tests read. A bill is one addBill() row plus
 * an addLine() row per product, joined only by the invoice number text; nothing checks that the
 * lines add up to the bill. Bills and payments leave suppliers.opening_bal as addSupplier() stored
 * it, so a test that needs a matching balance passes it there.
 */
#ifndef PURCHASEFIXTURE_H
#define PURCHASEFIXTURE_H

// Small books for the purchase tests: suppliers, products, a company GSTIN,
// bills with lines and supplier payments.

#include "masters/producttables.h"
#include "purchases/purchaseposting.h"
#include "support/testsupport.h"

#include <QVariant>

// GSTIN and balance are QVariant so that a test can pass a null as well as an empty text or zero.
inline int addSupplier(const TestDatabase &db, const QString &name, const QVariant &gstin = QString(),
                       const QVariant &balance = 0.0)
{
    db.exec("INSERT INTO suppliers (name, gstin, opening_bal) VALUES (?, ?, ?)", {name, gstin, balance});
    return db.scalar("SELECT MAX(id) FROM suppliers").toInt();
}

// The product code is built from the name, "Rice" giving ITM-Rice, so two products of the same
// name get the same code.
inline int addProduct(const TestDatabase &db, const QString &name, double gstRate,
                      const QString &taxType = QStringLiteral("Exclusive"), double price = 0.0,
                      double stock = 0.0, const QVariant &status = QStringLiteral("Active"))
{
    ensureGstProductTable();
    db.exec("INSERT INTO product_master (product_code, product_name, brand, category, uom, hsn_code, "
            "gst_rate, tax_type, purchase_price, opening_stock, status, business_type) "
            "VALUES (?, ?, 'Brand', 'Cat', 'Pcs', '1234', ?, ?, ?, ?, ?, 'Grocery')",
            {QStringLiteral("ITM-%1").arg(name), name, gstRate, taxType, price, stock, status});
    return db.scalar("SELECT MAX(id) FROM product_master").toInt();
}

inline void setCompanyGstin(const TestDatabase &db, const QString &gstin)
{
    db.exec("CREATE TABLE IF NOT EXISTS company_profile (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "company_name TEXT, owner_name TEXT, gstin TEXT, phone TEXT, email TEXT, address TEXT, "
            "business_type TEXT, tax_system TEXT, currency_symbol TEXT)");
    // The fixed id 1 keeps a single company row: a second call replaces it with the new GSTIN.
    // REPLACE writes a whole new row, so columns not listed here, such as phone or address, lose
    // any earlier value.
    db.exec("INSERT OR REPLACE INTO company_profile (id, company_name, gstin, business_type) "
            "VALUES (1, 'Orvi Traders', ?, 'Grocery')",
            {gstin});
}

inline void addBill(const TestDatabase &db, const QString &invoiceNo, int supplierId, const QString &date,
                    double total, double paid, const QString &method = QStringLiteral("Cash"))
{
    ensurePurchaseTables();
    // The discount is fixed at 0, and paid may be below total for a part-paid bill.
    db.exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
            "date, payment_method) VALUES (?, ?, ?, ?, 0, ?, ?)",
            {invoiceNo, supplierId, total, paid, date, method});
}

inline void addLine(const TestDatabase &db, const QString &invoiceNo, const QString &product, double total,
                    double taxable, double gst, double gstRate, const QString &taxType = QStringLiteral("Exclusive"))
{
    ensurePurchaseTables();
    // The quantity is fixed at 1, so total is bound twice, as rate and as line total. A line of
    // 100 plus 18 tax is passed as total 118, taxable 100, gst 18, gstRate 18. product_id is 1
    // whatever the product, so only the name tells lines apart.
    db.exec("INSERT INTO purchase_items_history (invoice_no, product_id, product_name, hsn, qty, rate, "
            "total_amount, taxable_amount, gst_amount, gst_rate, tax_type) VALUES (?, 1, ?, '-', 1, ?, ?, ?, ?, ?, ?)",
            {invoiceNo, product, total, total, taxable, gst, gstRate, taxType});
}

inline void addSupplierPayment(const TestDatabase &db, int supplierId, const QString &date, double amount,
                               const QString &mode = QStringLiteral("Cash"),
                               const QString &remarks = QStringLiteral("Paid to Supplier"))
{
    // Writes the payment alone; no bill's paid_amount changes with it.
    db.exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
            "VALUES (?, ?, 'Supplier', ?, ?, ?)",
            {date, supplierId, amount, mode, remarks});
}

#endif // PURCHASEFIXTURE_H
