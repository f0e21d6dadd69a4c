/*
 * Posts a sales return as one database transaction: it inserts the credit note row, adds each
 * returned quantity to the product's stock and lowers the customer's balance by the note total.
 * Amounts are worked out in whole paise by one function, which serves both the size check of a
 * single line and the total that is posted. Input is checked before the database is touched, and a
 * failed step returns before the commit. The posting generation is bumped after a successful
 * commit. A separate query lists the invoice numbers a return can refer to.
 */
#include "creditnoteposting.h"

#include "books/documentprefixes.h"
#include "books/money.h"
#include "core/postinggeneration.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "sales/gstsaleposting.h"

#include "sales/salesposting.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// IF NOT EXISTS leaves a table that is already there as it is, so a column added to this text does
// not reach a book that already has the table.
const auto kCreateCreditNotesSql = QLatin1String(
    "CREATE TABLE IF NOT EXISTS customer_credit_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "customer_id INTEGER, invoice_no TEXT, voucher_date TEXT, taxable_amount REAL, "
    "gst_amount REAL, total_amount REAL, remarks TEXT)");

// The placeholders are positional: the value list in postCreditNote must keep this column order.
const auto kInsertCreditNoteSql = QLatin1String(
    "INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, "
    "gst_amount, total_amount, remarks) VALUES (?, ?, ?, ?, ?, ?, ?)");

// The stock and the balance are read as numbers also where their columns
// hold text.
QString returnStockSql()
{
    // The sum is done inside the UPDATE, so two lines of one product both count: stock 10 with
    // returns of 2 and 3 ends at 15.
    return QStringLiteral("UPDATE product_master SET opening_stock = %1 + :qty WHERE id = :id")
        .arg(storedNumberSql(QStringLiteral("opening_stock")));
}

// column is the balance column found in customers (a name of the program's own).
QString lowerBalanceSql(const QString &column)
{
    // SQL cannot bind a column name as a parameter, so it is placed in the text; the amount and id
    // stay bound.
    return QStringLiteral("UPDATE customers SET %1 = %2 - :amount WHERE id = :id")
        .arg(column, storedNumberSql(column));
}

// Stored when the remarks are empty or hold only spaces.
const auto kDefaultRemarks = QLatin1String("Sales Return Adjustment");

CreditNoteResult refusal(CreditNoteResult::Kind kind, const QString &title, const QString &text)
{
    return postingMessage<CreditNoteResult>(kind, title, text);
}

// Used for input the user can correct, before any database work.
CreditNoteResult warning(const QString &title, const QString &text)
{
    return refusal(CreditNoteResult::Warning, title, text);
}

// Used from the database check onwards, including for bad lines found while the transaction is
// open.
CreditNoteResult critical(const QString &title, const QString &text)
{
    return refusal(CreditNoteResult::Critical, title, text);
}

} // namespace

bool isMemoReference(const QString &invoiceNo)
{
    return isMemoNumber(invoiceNo);
}

// Summing integers keeps the total equal to taxable plus gst: heads of 10000 and 1800 paise give
// 100.00, 18.00 and 118.00. Under a memo reference the line's GST percent and type are ignored,
// the whole amount counts as taxable and gst stays 0. An empty list gives zeros.
CreditNoteAmounts creditNoteAmounts(const QList<CreditNoteLine> &lines, const QString &invoiceNo)
{
    const bool memo = isMemoReference(invoiceNo);
    // Each line to the paisa in the heads of the sale it returns; the note is
    // their sum.
    qint64 taxable = 0;
    qint64 gst = 0;
    for (const CreditNoteLine &line : lines) {
        if (memo) {
            taxable += toPaise(line.amount);
            continue;
        }
        const LineTax tax = roundedLineTax(line.amount, line.gstPercent, line.taxType,
                                            TaxHeads::CentralAndState);
        taxable += toPaise(tax.taxable);
        gst += toPaise(tax.gst);
    }
    CreditNoteAmounts out;
    out.taxable = taxable / 100.0;
    out.gst = gst / 100.0;
    out.total = (taxable + gst) / 100.0;
    return out;
}

// Runs the line through the same calculation as the whole note. An empty text means the line is
// accepted. The answer depends on the invoice number, since a memo reference adds no GST, so
// posting asks again with the final number.
QString creditNoteLineRefusal(const CreditNoteLine &line, const QString &invoiceNo)
{
    return lineTotalRefusal(creditNoteAmounts({line}, invoiceNo).total);
}

// A failure here is only logged; the insert that follows in postCreditNote then fails and reports
// it to the user.
void ensureCreditNoteTable()
{
    if (!databaseAvailable() || schemaStepsClosed())
        return;
    QSqlQuery q(appDatabase());
    if (!q.exec(kCreateCreditNotesSql))
        qDebug() << "Credit note table error:" << q.lastError().text();
}

CreditNoteResult postCreditNote(const CreditNoteRequest &request)
{
    if (request.customerId < 1)
        return warning(QStringLiteral("Customer Missing"), QStringLiteral("Please select a customer."));
    if (request.lines.isEmpty())
        return warning(QStringLiteral("Items Missing"),
                       QStringLiteral("Please add at least one returned product."));
    const QString invoiceNo = request.invoiceNo.trimmed();
    // A text starting with two dashes counts as no invoice chosen, like an empty one.
    if (invoiceNo.isEmpty() || invoiceNo.startsWith(QLatin1String("--")))
        return warning(QStringLiteral("Invoice Missing"),
                       QStringLiteral("Please select a valid reference invoice number."));

    const QString date = request.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString typedRemarks = request.remarks.trimmed();
    const QString remarks = typedRemarks.isEmpty() ? QString(kDefaultRemarks) : typedRemarks;
    for (const CreditNoteLine &line : request.lines) {
        const QString tooLarge = creditNoteLineRefusal(line, invoiceNo);
        if (!tooLarge.isEmpty())
            return warning(QStringLiteral("Amount Too Large"), tooLarge);
    }
    const CreditNoteAmounts amounts = creditNoteAmounts(request.lines, invoiceNo);
    // Compared in paise, so the test is on a whole number and not on a fraction of a rupee.
    if (toPaise(amounts.total) <= 0)
        return warning(QStringLiteral("Invalid Amount"),
                       QStringLiteral("Credit note total must be greater than zero."));

    if (!databaseAvailable())
        return critical(QStringLiteral("Database Error"),
                        QStringLiteral("Database connection is not available."));
    QSqlDatabase db = appDatabase();

    // An empty name stops the posting before anything is written.
    const QString balanceColumn = firstExistingColumn(
        QStringLiteral("customers"), {QStringLiteral("opening_balance"), QStringLiteral("opening_bal")});
    if (balanceColumn.isEmpty())
        return critical(QStringLiteral("Customer Schema Error"),
                        QStringLiteral("Customer balance column was not found.\n"
                                       "Expected opening_balance or opening_bal."));

    ensureCreditNoteTable();

    // Immediate takes SQLite's write lock at the start, so a busy database shows up here and not
    // halfway through the updates.
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Sale"));
    if (!transaction.begun())
        return critical(QStringLiteral("Transaction Error"),
                        QStringLiteral("Could not start database transaction:\n")
                            + transaction.beginError());

    QString error;
    QSqlQuery insert(db);
    if (!runQuery(insert, kInsertCreditNoteSql,
                  {request.customerId, invoiceNo, date, amounts.taxable, amounts.gst, amounts.total,
                   remarks},
                  &error))
        return critical(QStringLiteral("Save Error"),
                        QStringLiteral("Credit note entry failed:\n") + error);
    const qint64 noteId = insert.lastInsertId().toLongLong();

    for (const CreditNoteLine &line : request.lines) {
        if (!line.complete)
            return critical(QStringLiteral("Item Error"),
                            QStringLiteral("Invalid product data found in the return list."));
        // A zero or negative quantity would leave the stock unchanged or lower it, so the line
        // ends the posting uncommitted, though the note row is already inserted.
        if (line.quantity <= 0 || line.productId <= 0)
            return critical(QStringLiteral("Item Error"),
                            QStringLiteral("Invalid product or return quantity."));
        QSqlQuery stock(db);
        // An UPDATE that matches no row still succeeds in SQL, so the row count must be exactly 1
        // or a return for an unknown product would pass unnoticed.
        if (!runNamedQuery(stock, returnStockSql(),
                      {{QStringLiteral(":qty"), line.quantity}, {QStringLiteral(":id"), line.productId}},
                      &error)
            || stock.numRowsAffected() != 1)
            return critical(QStringLiteral("Stock Update Error"),
                            QStringLiteral("Inventory could not be returned to stock:\n") + error);
    }

    QSqlQuery balance(db);
    // The balance falls by the total including GST: 500.00 less a credit of 118.00 leaves 382.00.
    // The row count again catches a customer id that matches nothing.
    if (!runNamedQuery(balance, lowerBalanceSql(balanceColumn),
                  {{QStringLiteral(":amount"), amounts.total},
                   {QStringLiteral(":id"), request.customerId}},
                  &error)
        || balance.numRowsAffected() != 1)
        return critical(QStringLiteral("Ledger Error"),
                        QStringLiteral("Customer balance could not be adjusted:\n") + error);

    QString commitError;
    if (!transaction.commit(&commitError))
        return critical(QStringLiteral("Commit Error"),
                        QStringLiteral("Credit note transaction could not be committed:\n")
                            + commitError);
    // Comes after the commit, so a failed note does not change the generation.
    PostingGeneration::bump();

    CreditNoteResult saved;
    saved.kind = CreditNoteResult::Saved;
    saved.title = QStringLiteral("Credit Note Saved");
    saved.text = QStringLiteral("Credit Note generated successfully.\n\nReference Invoice: ") + invoiceNo
                 + QStringLiteral("\nTotal Credit Amount: ") + formatRupees(amounts.total)
                 + QStringLiteral("\n\nStock has been increased and customer balance adjusted.");
    saved.noteId = noteId;
    saved.invoiceNo = invoiceNo;
    saved.amounts = amounts;
    return saved;
}

namespace {

// Newest sales come first, by descending id; null and empty numbers are dropped.
const auto kCustomerInvoiceNumbersSql = QLatin1String(
    "SELECT invoice_no FROM sales_ledgers WHERE customer_id = :customer_id "
    "AND COALESCE(invoice_no, '') <> '' ORDER BY id DESC");

} // namespace

// The list is cleared first, so it is empty on failure; false tells that apart from a customer
// without invoices. errorText may be null.
bool listCustomerInvoiceNumbers(int customerId, QStringList *out, QString *errorText)
{
    out->clear();
    QSqlQuery q(appDatabase());
    if (q.prepare(kCustomerInvoiceNumbersSql))
        q.bindValue(QStringLiteral(":customer_id"), customerId);
    if (!q.exec()) {
        if (errorText)
            *errorText = q.lastError().text();
        return false;
    }
    while (q.next()) {
        // Trimming can leave nothing of a number made of spaces, which the SQL filter lets
        // through, hence the second check.
        const QString invoiceNo = q.value(0).toString().trimmed();
        if (!invoiceNo.isEmpty())
            out->append(invoiceNo);
    }
    return true;
}
