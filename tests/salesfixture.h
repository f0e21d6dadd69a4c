/*
 * Inserts customers, products, sales and item lines through insertRow(), which uses the default
 * database connection, so that connection must be open before a helper is called. The insert
 * helpers return the new row id, or -1 when the insert fails. addSale() and addItem() write only
 * their own row, leaving stock and balances alone. soapSale() writes nothing: it fills a request
 * from ids the other helpers returned.
 */
#ifndef SALESFIXTURE_H
#define SALESFIXTURE_H

// Small helpers for the sales tests: customers, GST products and saved
// sales written straight into a TestDatabase.

#include "masters/producttables.h"
#include "sales/gstsaleposting.h"
#include "sales/salesposting.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QVariant>

namespace SalesFixture {

// Shared by the Product default and soapSale(), so that product and request carry the same
// business type.
inline const QString kBusinessType = QStringLiteral("General / Trading");

// Values are bound by position, so their order must follow the placeholders in the SQL. The
// driver's error text is not passed on.
inline int insertRow(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return -1;
    // Taken from the query that did the insert, so it is the new row's id even when higher ids
    // exist.
    return q.lastInsertId().toInt();
}

inline int addCustomer(const QString &name, const QString &phone = QString(),
                       const QVariant &balance = 0.0, const QString &gstin = QString(),
                       const QString &address = QString())
{
    // The balance is the third argument but the last value bound, following the column list.
    return insertRow(QStringLiteral("INSERT INTO customers (name, customer_type, phone, gstin, "
                                    "address, opening_balance) VALUES (?, 'B2C', ?, ?, ?, ?)"),
                     {name, phone, gstin, address, balance});
}

// The defaults give round tax figures: 59 including 18% GST is 59 / 1.18 = 50 taxable plus 9 tax.
// Change gstRate, taxType or salePrice and those figures change too.
struct Product
{
    QString name = QStringLiteral("Soap");
    QString taxType = QStringLiteral("Inclusive");
    double gstRate = 18;
    double salePrice = 59;
    // A QVariant, so that a test can pass a null stock.
    QVariant stock = 10.0;
    QString hsn = QStringLiteral("3401");
    QString category = QStringLiteral("Toiletries");
    QString uom = QStringLiteral("PCS");
    QString brand = QStringLiteral("Lux");
    QString status = QStringLiteral("Active");
    QString businessType = kBusinessType;
};

inline int addProduct(const Product &p)
{
    // Counts on through the whole test program, starting with ITM-1001, so products with the same
    // name still get different codes.
    static int code = 1000;
    ensureGstProductTable();
    return insertRow(
        QStringLiteral("INSERT INTO product_master (product_code, product_name, brand, category, "
                       "uom, hsn_code, gst_rate, tax_type, sale_price, opening_stock, status, "
                       "business_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("ITM-%1").arg(++code), p.name, p.brand, p.category, p.uom, p.hsn,
         p.gstRate, p.taxType, p.salePrice, p.stock, p.status, p.businessType});
}

// A saved sale as the postings leave it (ledger row and item lines).
inline int addSale(const QString &invoiceNo, int customerId, double total, const QString &date,
                   const QString &method = QStringLiteral("Cash"))
{
    return insertRow(QStringLiteral("INSERT INTO sales_ledgers (invoice_no, customer_id, "
                                    "total_amount, date, payment_method) VALUES (?, ?, ?, ?, ?)"),
                     {invoiceNo, customerId, total, date, method});
}

inline int addItem(const QString &invoiceNo, const QString &product, const QString &hsn,
                   double qty, double rate, double total)
{
    return insertRow(QStringLiteral("INSERT INTO invoice_items_history (invoice_no, product_name, "
                                    "category, hsn, qty, rate, total_amount) "
                                    "VALUES (?, ?, 'General', ?, ?, ?, ?)"),
                     {invoiceNo, product, hsn, qty, rate, total});
}

// One soap at 59, paid in cash, on the next invoice number.
inline GstSaleRequest soapSale(int customerId, int productId, const QDate &date)
{
    GstSaleRequest r;
    // The number comes from counting stored sales and is not reserved: two requests built before
    // either is posted carry the same one. It stays empty when the count cannot be read.
    r.invoiceNo = drawSalesDocumentNumber(QStringLiteral("INV-")).number;
    r.customerId = customerId;
    r.productId = productId;
    r.productText = QStringLiteral("Soap");
    r.quantityText = QStringLiteral("1");
    // Rate and slab match the Product defaults of 59 and 18; a test that changes those on the
    // product has to change them here too.
    r.rateText = QStringLiteral("59");
    r.invoiceDate = date;
    r.paymentMode = QStringLiteral("Cash");
    r.slabText = QStringLiteral("GST 18%");
    r.businessType = kBusinessType;
    return r;
}

} // namespace SalesFixture

#endif // SALESFIXTURE_H
