/*
 * Turns the typed fields of a non-GST memo into stored rows, or into a message saying why it was
 * refused. Input is parsed and checked first, then the product is read, and after that a single
 * transaction draws the number, writes the ledger row and the item line, lowers the stock and, for
 * credit, raises the customer's balance. The steps share one database handle and one business type
 * binding, so the stock update looks for the product under the same conditions as the first read.
 * The outcome travels back as a MemoResult, and showing it is left to the caller.
 */
#include "memoposting.h"

#include "core/postinggeneration.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "books/documentprefixes.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "books/quantitytext.h"
#include "sales/salesposting.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// A NULL :business_type makes the last comparison NULL, which WHERE does not accept, so no product
// is found. Otherwise blanks around the type are trimmed on both sides before comparing.
const auto kSelectMemoProductSql = QLatin1String(
    "SELECT product_name, category, sale_price, opening_stock FROM product_master_nongst "
    "WHERE id = :id AND status = 'Active' "
    "AND TRIM(COALESCE(business_type,'')) = TRIM(:business_type) LIMIT 1");

// The guard repeats the stock check inside the transaction, so a memo never
// takes the stock below zero. The stock is read as a number also where the
// column holds text.
QString lowerNonGstStockSql()
{
    // arg() puts the stock expression in both %1 places, the new value and the guard. With stock
    // 10 and :qty 4 the row becomes 6; with stock 3 and :qty 4 no row matches, which the caller
    // sees from the affected row count.
    return QStringLiteral("UPDATE product_master_nongst SET opening_stock = %1 - :qty "
                          "WHERE id = :id AND status = 'Active' "
                          "AND TRIM(COALESCE(business_type,'')) = TRIM(:business_type) AND %1 >= :qty")
        .arg(storedNumberSql(QStringLiteral("opening_stock")));
}

const auto kMemoHsn = QLatin1String("Non-GST");

MemoResult refusal(MemoResult::Kind kind, const QString &title, const QString &text)
{
    return postingMessage<MemoResult>(kind, title, text);
}

// For input the user can correct; used before the database is touched.
MemoResult validationError(const QString &text)
{
    return refusal(MemoResult::Warning, QStringLiteral("Validation Error"), text);
}

// For a write step that failed after the transaction began. Returning it leaves postMemo before
// the commit, so the earlier writes do not stay.
MemoResult transactionFailed(const QString &text)
{
    return refusal(MemoResult::Critical, QStringLiteral("Transaction Failed"), text);
}

} // namespace

QVariant memoBusinessTypeBinding(const QString &businessType)
{
    // The placeholder is compared exactly as the page shows it. Any other text is bound untrimmed,
    // since the statements here trim it themselves.
    if (businessType.trimmed().isEmpty() || businessType == kBusinessTypeNotSet)
        return QVariant(QMetaType::fromType<QString>());
    return businessType;
}

MemoResult postMemo(const MemoRequest &request)
{
    // Text that cannot be read becomes 0, so the range checks below refuse it together with a
    // typed 0.
    int quantity = 0;
    if (!readWholeQuantity(request.quantityText, &quantity))
        quantity = 0;
    double rate = 0.0;
    if (!readAmount(request.rateText, &rate))
        rate = 0.0;

    if (request.customerId < 1)
        return validationError(QStringLiteral("Please select a valid customer."));
    if (request.productId < 1)
        return validationError(QStringLiteral("Please select a valid Non-GST product."));
    if (quantity < 1)
        return validationError(QStringLiteral("Please enter a quantity greater than 0."));
    // Written as a negation so that a NaN rate is refused too; rate <= 0.0 would let it through.
    if (!(rate > 0.0))
        return validationError(QStringLiteral("Please enter a valid sale rate."));

    // An empty text means the total is acceptable. For example, 3 at 49.50 is checked as 148.50,
    // the same product that is stored later.
    const QString tooLarge = lineTotalRefusal(quantity * rate);
    if (!tooLarge.isEmpty())
        return validationError(tooLarge);

    if (!databaseAvailable())
        return refusal(MemoResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("Database connection is not available."));
    QSqlDatabase db = appDatabase();
    const QVariant businessType = memoBusinessTypeBinding(request.businessType);

    QSqlQuery product(db);
    // A failed query and a product that is missing, inactive or of another business type end in
    // the same message.
    if (!runNamedQuery(product, kSelectMemoProductSql,
                  {{QStringLiteral(":id"), request.productId},
                   {QStringLiteral(":business_type"), businessType}})
        || !product.next())
        return refusal(MemoResult::Warning, QStringLiteral("Product Error"),
                       QStringLiteral("Selected product is not available for the current "
                                      "business type."));
    // The positions follow the select's column list, stock being the fourth. The rate stored is
    // the one in the request, not the master's price.
    const QString productName = product.value(0).toString();
    const QString category = product.value(1).toString();
    const double stock = storedNumber(product.value(3)); // NULL reads 0
    // Releases the select before the write transaction opens on the same connection. The values
    // must be copied out first, as they cannot be read from the query afterwards.
    product.finish();
    // This check can name both figures to the user, but it runs without the write lock, so it does
    // not replace the guard in the update. A stock of 2.5 refuses a quantity of 3.
    if (quantity > stock)
        return refusal(MemoResult::Warning, QStringLiteral("Insufficient Stock"),
                       QStringLiteral("Available Stock: ") + stockFigureText(stock)
                           + QStringLiteral("\nRequested Quantity: ") + QString::number(quantity));

    // The checks above come before the lock, so a request they refuse never holds it. From here
    // on, an early return must come before the commit, because leaving the scope uncommitted is
    // what undoes the writes.
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Sale"));
    if (!transaction.begun())
        return refusal(MemoResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("Could not start database transaction:\n")
                           + transaction.beginError());

    // Drawn under the write lock, also when the page has one: the page's
    // number may have been stored since by another writer. A memo is never
    // numbered from one again.
    const SalesDocumentNumber drawn = drawSalesDocumentNumber(kMemoPrefix);
    if (!drawn.ok)
        return refusal(MemoResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("The memo number could not be generated, so the memo "
                                      "was not saved.\n\n")
                           + drawn.errorText);
    const QString memoNo = drawn.number;

    const double total = quantity * rate;
    QString error;

    SalesLedgerRow ledger;
    ledger.documentNo = memoNo;
    ledger.customerId = request.customerId;
    ledger.total = total;
    // Year first, so that dates compared as text sort in calendar order.
    ledger.date = request.memoDate.toString(QStringLiteral("yyyy-MM-dd"));
    ledger.paymentMethod = request.paymentMode;
    if (!insertSalesLedgerRow(db, ledger, &error))
        return transactionFailed(QStringLiteral("Failed to save sales ledger:\n") + error);

    // Carries the same number as the ledger row, which ties the two records together. Name and
    // category are copied as they were read above.
    InvoiceItemLine line;
    line.documentNo = memoNo;
    line.productName = productName;
    line.category = category;
    line.hsn = kMemoHsn;
    line.quantity = quantity;
    line.rate = rate;
    line.total = total;
    if (!insertInvoiceItemLine(db, line, &error))
        return transactionFailed(QStringLiteral("Failed to save item history:\n") + error);

    QSqlQuery lower(db);
    // No affected row means the guard failed: the stock fell below the quantity, or the product's
    // status or type changed after the first read. The ledger row and item line already written
    // are then undone as well.
    if (!runNamedQuery(lower, lowerNonGstStockSql(),
                  {{QStringLiteral(":qty"), quantity},
                   {QStringLiteral(":id"), request.productId},
                   {QStringLiteral(":business_type"), businessType}})
        || lower.numRowsAffected() != 1)
        return transactionFailed(QStringLiteral("Failed to update product stock.\n"
                                                "Stock may have changed by another transaction."));

    // A memo is on credit only under the exact credit text.
    if (request.paymentMode == kPaymentCredit) {
        // Cleared so the message can hold only what this step reports. Any result other than
        // Changed counts as a failure and undoes the whole memo.
        error.clear();
        if (raiseCustomerBalance(db, request.customerId, total, &error) != RowUpdate::Changed)
            return transactionFailed(
                QStringLiteral("Failed to update customer outstanding balance:\n") + error);
    }

    if (!transaction.commit(&error))
        return refusal(MemoResult::Critical, QStringLiteral("Database Error"),
                       QStringLiteral("Transaction commit failed:\n") + error);
    // Only after the commit, so a memo that failed does not make loaded lists look out of date.
    PostingGeneration::bump();

    MemoResult saved;
    saved.kind = MemoResult::Saved;
    saved.title = QStringLiteral("Memo Saved");
    saved.text = QStringLiteral("Non-GST sales memo saved successfully.\n\nMemo No: ") + memoNo;
    saved.memoNo = memoNo;
    saved.productName = productName;
    saved.category = category;
    saved.quantity = quantity;
    saved.rate = rate;
    saved.total = total;
    return saved;
}
