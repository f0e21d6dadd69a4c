/*
 * Turns the typed texts of one sale into a stored GST invoice, or into a message that says why it
 * was refused. The input is checked first, then the product is read for its stock and tax, the
 * line is taxed and rounded, and only then does a write transaction begin. Inside it the invoice
 * number is drawn, and the ledger row, item line, stock and, for credit, the customer's balance
 * are written in that order. The returned result carries the line as stored, so a caller can show
 * it without reading it back.
 */
#include "gstsaleposting.h"

#include "books/documentprefixes.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "books/quantitytext.h"
#include "core/postinggeneration.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "sales/salesposting.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Name, stock and tax of an active product of the company's business type.
const char kSaleProductSql[] =
    "SELECT product_name, brand, category, hsn_code, uom, opening_stock, tax_type, gst_rate "
    "FROM product_master WHERE id = :id AND status = 'Active' "
    "AND TRIM(COALESCE(business_type, '')) = TRIM(:business_type) LIMIT 1";

// Guarded so that the stock never falls below zero through a sale. The
// stock is read as a number also where the column holds text.
QString lowerStockSql()
{
    // The same number expression fills both %1 places, so the figure that is tested is the figure
    // that is lowered. The three marks are bound in the order quantity, product id, quantity. With
    // a stock of 5 and a quantity of 6 the WHERE clause fails and no row changes.
    return QStringLiteral("UPDATE product_master SET opening_stock = %1 - ? WHERE id = ? AND %1 >= ?")
        .arg(storedNumberSql(QStringLiteral("opening_stock")));
}

GstSaleResult message(GstSaleResult::Kind kind, const QString &title, const QString &text)
{
    return postingMessage<GstSaleResult>(kind, title, text);
}

GstSaleResult validation(const QString &text)
{
    return message(GstSaleResult::Warning, QStringLiteral("Validation Error"), text);
}

// A text of spaces counts as blank too, so such a column keeps its fallback.
bool blank(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

GstSaleResult postGstSale(const GstSaleRequest &req)
{
    int quantity = 0;
    const bool qtyOk = readWholeQuantity(req.quantityText, &quantity);
    double rate = 0.0;
    const bool rateOk = readAmount(req.rateText, &rate);

    if (req.customerId < 1)
        return validation(QStringLiteral("Please select a valid customer."));
    if (req.productId < 1)
        return validation(QStringLiteral("Please select a valid product."));
    if (!qtyOk || quantity < 1)
        return validation(QStringLiteral("Please enter a quantity greater than 0."));
    // Written as !(rate > 0) so that a NaN is refused as well as zero and negative rates; infinity
    // is caught by the isfinite test.
    if (!rateOk || !std::isfinite(rate) || !(rate > 0))
        return validation(QStringLiteral("Please enter a valid sale rate."));

    // The result starts with fallbacks, and the product row below replaces those it has a usable
    // value for. A found product with a blank HSN, for example, is stored with N/A.
    GstSaleResult sale;
    sale.kind = GstSaleResult::Saved;
    sale.invoiceNo = req.invoiceNo;
    sale.productName = req.productText;
    sale.category = QStringLiteral("General");
    sale.hsn = QStringLiteral("N/A");
    sale.unitBrand = QStringLiteral("-");
    sale.quantity = quantity;
    sale.rate = rate;
    sale.gstRate = gstSlabRate(req.slabText);
    sale.taxType = QStringLiteral("Exclusive");
    double stock = 0.0;

    // A product that cannot be read (inactive, other business type, gone)
    // counts as out of stock below.
    if (databaseAvailable()) {
        QSqlQuery q(appDatabase());
        if (runNamedQuery(q, QString::fromLatin1(kSaleProductSql),
                     {{QStringLiteral(":id"), req.productId},
                      {QStringLiteral(":business_type"), req.businessType}})
            && q.next()) {
            sale.productName = q.value(0).toString();
            const QVariant brand = q.value(1);
            if (!blank(q.value(2)))
                sale.category = q.value(2).toString();
            if (!blank(q.value(3)))
                sale.hsn = q.value(3).toString();
            const QVariant uom = q.value(4);
            if (!blank(uom) && !blank(brand))
                sale.unitBrand = uom.toString() + QStringLiteral(" / ") + brand.toString();
            else if (!blank(uom))
                sale.unitBrand = uom.toString();
            else if (!blank(brand))
                sale.unitBrand = brand.toString();
            stock = storedNumber(q.value(5));
            if (!blank(q.value(6)))
                sale.taxType = q.value(6).toString().trimmed();
            // The product master's rate decides whenever the product is found.
            const double productRate = storedNumber(q.value(7));
            // A product rate of 0 also replaces the picked slab, so an exempt product is billed
            // without GST. A negative one leaves the slab's rate in place.
            if (productRate >= 0)
                sale.gstRate = productRate;
        }
    }

    // This stock was read before the write lock was taken, so another sale may still lower it. The
    // check gives the user the available figure; the guarded UPDATE further down has the final
    // say.
    if (quantity > stock) {
        return message(GstSaleResult::Warning, QStringLiteral("Insufficient Stock"),
                       QStringLiteral("Available stock is only %1.\n\nYou cannot sell %2 units.")
                           .arg(stockFigureText(stock))
                           .arg(quantity));
    }

    // Stored to the paisa, as the invoice prints the line; the invoice splits
    // its GST in CGST and SGST, so the GST is their two equal heads.
    sale.tax = roundedLineTax(quantity * rate, sale.gstRate, sale.taxType, TaxHeads::CentralAndState);
    // The limit is tested on the total with GST, so an Exclusive line can be refused although
    // quantity x rate alone would fit.
    const QString tooLarge = lineTotalRefusal(sale.tax.total);
    if (!tooLarge.isEmpty())
        return validation(tooLarge);

    if (!databaseAvailable())
        return message(GstSaleResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("Database connection is not available."));
    QString upkeepError;
    // Done before the transaction begins, so a sale that is rolled back later does not take the
    // table's upkeep with it.
    if (!ensureInvoiceItemsTable(&upkeepError))
        return message(GstSaleResult::Critical, QStringLiteral("Database Error"), upkeepError);

    // Never number a sale from a count that could not be read.
    if (req.invoiceNo.trimmed().isEmpty()) {
        QString text = QStringLiteral("The invoice number could not be generated, so the sale "
                                      "was not saved.");
        if (!req.invoiceNoError.isEmpty())
            text += QStringLiteral("\n\n") + req.invoiceNoError;
        return message(GstSaleResult::Critical, QStringLiteral("Database Error"), text);
    }

    QSqlDatabase db = appDatabase();
    DbTransaction tx(db, DbTransaction::Immediate, QStringLiteral("Sale"));
    if (!tx.begun())
        return message(GstSaleResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("Could not start database transaction:\n") + tx.beginError());

    // Drawn again under the write lock: the number the page showed may have
    // been stored since by another writer, and none can store this one now.
    const SalesDocumentNumber drawn = drawSalesDocumentNumber(kInvoicePrefix);
    if (!drawn.ok)
        return message(GstSaleResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("The invoice number could not be generated, so the sale "
                                      "was not saved.\n\n")
                           + drawn.errorText);
    // From here on the drawn number counts, which may differ from the one in the request. The
    // ledger row, the item line and the final message all use it.
    sale.invoiceNo = drawn.number;

    // Callers build the text, driver error included, before the rollback runs, so the rollback
    // cannot replace the reason that is shown.
    const auto failed = [&tx](const QString &text) {
        tx.rollback();
        return message(GstSaleResult::Critical, QStringLiteral("Invoice Error"), text);
    };

    QString driverError;
    SalesLedgerRow ledger;
    ledger.documentNo = sale.invoiceNo;
    ledger.customerId = req.customerId;
    // For 3 x 99.99 at 18% Exclusive the taxable value is 299.97 and each GST head 27.00, which
    // makes 353.97. The ledger, the item line and the balance all take this one rounded figure, so
    // they agree to the paisa.
    ledger.total = sale.tax.total;
    ledger.date = req.invoiceDate.toString(QStringLiteral("yyyy-MM-dd"));
    ledger.paymentMethod = req.paymentMode;
    if (!insertSalesLedgerRow(db, ledger, &driverError))
        return failed(QStringLiteral("Invoice save failed:\n") + driverError);

    InvoiceItemLine line;
    line.documentNo = sale.invoiceNo;
    line.productName = sale.productName;
    line.category = sale.category;
    line.hsn = sale.hsn;
    line.quantity = quantity;
    line.rate = rate;
    line.total = sale.tax.total;
    line.withTax = true;
    line.taxable = sale.tax.taxable;
    line.gst = sale.tax.gst;
    line.gstRate = sale.gstRate;
    line.taxType = sale.taxType;
    if (!insertInvoiceItemLine(db, line, &driverError))
        return failed(QStringLiteral("Invoice item history save failed:\n") + driverError);

    {
        QSqlQuery q(db);
        if (!runQuery(q, lowerStockSql(), {quantity, req.productId, quantity},
                      &driverError))
            return failed(QStringLiteral("Stock update failed:\n") + driverError);
        // An UPDATE that matches no row is no SQL error, so the count has to be tested separately.
        // Without this test the invoice would be kept while the stock stayed as it was.
        if (q.numRowsAffected() != 1)
            return failed(
                QStringLiteral("Stock update failed because available stock is insufficient."));
    }

    // Other payment methods leave the balance alone. A missing customer row is told apart from a
    // failed statement because the driver has no error text for it.
    if (isCreditMethod(req.paymentMode)) {
        switch (raiseCustomerBalance(db, req.customerId, sale.tax.total, &driverError)) {
        case RowUpdate::Changed:
            break;
        case RowUpdate::Failed:
            return failed(QStringLiteral("Customer ledger update failed:\n") + driverError);
        case RowUpdate::NotOneRow:
            return failed(
                QStringLiteral("Customer ledger update failed:\nCustomer record was not found."));
        }
    }

    QString commitError;
    if (!tx.commit(&commitError))
        return message(GstSaleResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("Invoice could not be committed:\n") + commitError);
    // Reached only after a successful commit, so a refused or rolled back sale does not move the
    // generation.
    PostingGeneration::bump();

    sale.title = QStringLiteral("Invoice Saved");
    sale.text = QStringLiteral("GST invoice saved successfully.\n\nInvoice No: ") + sale.invoiceNo;
    return sale;
}
