/*
 * Stores a debit note for goods returned to a supplier and answers the questions its form asks
 * first: which bills the supplier has and what amount a bill starts from. postDebitNote checks the
 * input, rounds the figures, then inserts the note and lowers the supplier's balance inside one
 * transaction, so neither change is kept without the other. Refusals and success alike come back
 * as a DebitNoteResult carrying the text to show, and nothing here opens a message box. The table
 * has to exist before the insert, so ensureDebitNoteTable runs just ahead of the transaction.
 */
#include "debitnoteposting.h"

#include "books/gsthelpers.h"
#include "books/money.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "purchases/purchaseposting.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {

// The amounts are REAL rupees, and bill_no is plain text with no foreign key to the purchase
// ledger. IF NOT EXISTS lets the statement run before each posting.
const char *const kCreateDebitNotes = R"(CREATE TABLE IF NOT EXISTS supplier_debit_notes (
    id INTEGER PRIMARY KEY AUTOINCREMENT, supplier_id INTEGER, bill_no TEXT, voucher_date TEXT,
    taxable_amount REAL, gst_rate REAL, gst_amount REAL, total_amount REAL, remarks TEXT))";

// The paise of the bill's lines; a line stored before its taxable value was
// worked out counts its line total.
QString billLinesTaxableSql()
{
    // COALESCE falls back to the line total only where taxable_amount is NULL; a stored 0 counts
    // as 0. The sum comes back in paise, so the reader turns it into rupees.
    return QStringLiteral("SELECT %1 FROM purchase_items_history WHERE invoice_no = :invoice_no")
        .arg(storedPaiseSumSql(QStringLiteral("COALESCE(taxable_amount, total_amount)")));
}
// When several ledger rows share the supplier and number, the one with the highest id wins.
const char *const kBillLedgerTotal = R"(SELECT total_amount FROM purchase_ledgers
    WHERE supplier_id = :supplier_id AND invoice_no = :invoice_no ORDER BY id DESC LIMIT 1)";

// The placeholder names must match the bindings in postDebitNote one for one.
const char *const kInsertNote = R"(INSERT INTO supplier_debit_notes
    (supplier_id, bill_no, voucher_date, taxable_amount, gst_rate, gst_amount, total_amount, remarks)
    VALUES (:supplier_id, :bill_no, :voucher_date, :taxable_amount, :gst_rate, :gst_amount,
            :total_amount, :remarks))";
// The balance read as a number also where the column holds text.
QString lowerBalanceSql()
{
    // A balance of 5000 and a note of 1180 leave 3820. An unknown id changes no row and raises no
    // error, so the caller has to look at the row count.
    return QStringLiteral("UPDATE suppliers SET opening_bal = %1 - :amount WHERE id = :supplier_id")
        .arg(storedNumberSql(QStringLiteral("opening_bal")));
}

// Builds each unsuccessful result. Failed, the default outcome, gives a critical message, while an
// outcome naming the bad input gives a warning.
DebitNoteResult refuse(const QString &title, const QString &text,
                       DebitNoteResult::Outcome outcome = DebitNoteResult::Failed)
{
    DebitNoteResult r;
    r.outcome = outcome;
    r.kind = outcome == DebitNoteResult::Failed ? PostingOutcome::Critical : PostingOutcome::Warning;
    r.title = title;
    r.text = text;
    return r;
}

} // namespace

bool ensureDebitNoteTable()
{
    if (!databaseAvailable()) {
        qWarning() << "Debit Note: database is not available.";
        return false;
    }
    // Once schema steps are closed nothing may be created here, so the answer is just whether the
    // table is already there.
    if (schemaStepsClosed())
        return tableExists(appDatabase(), QStringLiteral("supplier_debit_notes"));
    QSqlQuery q(appDatabase());
    if (!q.exec(QString::fromLatin1(kCreateDebitNotes))) {
        qWarning() << "Unable to create supplier_debit_notes:" << q.lastError().text();
        return false;
    }
    return true;
}

double debitNoteBillAmount(int supplierId, const QString &billNo)
{
    const QString bill = billNo.trimmed();
    if (supplierId < 1 || bill.isEmpty() || !databaseAvailable())
        return 0.0;
    QSqlQuery q(appDatabase());
    // A failed query, a bill without lines and a sum of 0 all fall through to the ledger total.
    // Lines of 400.00 and 600.00 sum to 100000 paise and return 1000.00 without reading the
    // ledger.
    if (q.prepare(billLinesTaxableSql())) {
        q.bindValue(QStringLiteral(":invoice_no"), bill);
        if (q.exec() && q.next() && q.value(0).toLongLong() > 0)
            return rupeesOf(q.value(0).toLongLong());
    }
    if (q.prepare(QString::fromLatin1(kBillLedgerTotal))) {
        q.bindValue(QStringLiteral(":supplier_id"), supplierId);
        q.bindValue(QStringLiteral(":invoice_no"), bill);
        if (q.exec() && q.next() && storedPaise(q.value(0)) > 0)
            return rupeesOf(storedPaise(q.value(0)));
    }
    return 0.0;
}

DebitNoteResult postDebitNote(const DebitNoteInput &input)
{
    if (input.supplierId < 1)
        return refuse(QStringLiteral("Supplier Required"),
                      QStringLiteral("Debit Note register karne ke liye Supplier select karein."),
                      DebitNoteResult::NoSupplier);
    const QString billNo = input.billNo.trimmed();
    if (billNo.isEmpty())
        return refuse(QStringLiteral("Bill Missing"),
                      QStringLiteral("Please select a valid reference purchase bill number."),
                      DebitNoteResult::NoBill);
    // The negated comparison also turns away NaN, which a test for <= 0 would let pass. The last
    // test catches a finite amount that overflows once GST is added: 1e308 at 100% becomes
    // infinite.
    if (!(input.taxableAmount > 0.0) || !std::isfinite(input.taxableAmount)
        || !std::isfinite(input.taxableAmount * (1.0 + input.gstRate / 100.0)))
        return refuse(QStringLiteral("Validation Failed"),
                      QStringLiteral("Taxable purchase return amount fill kijiye."),
                      DebitNoteResult::InvalidAmount);

    // To the paisa and in the heads of the bills it returns.
    const LineTax figures = roundedLineTax(input.taxableAmount, input.gstRate, QString(),
                                           supplierTaxHeads(input.supplierId));
    // The limit is tested on the rounded total, since that is the figure stored and taken off the
    // balance. For 1000.00 at 18% it is 1180.00.
    const QString tooLarge = lineTotalRefusal(figures.total);
    if (!tooLarge.isEmpty())
        return refuse(QStringLiteral("Validation Failed"), tooLarge, DebitNoteResult::InvalidAmount);

    QString remarks = input.remarks.trimmed();
    if (remarks.isEmpty())
        remarks = QStringLiteral("Purchase Return Adjustment");

    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return refuse(QStringLiteral("Database Error"),
                      QStringLiteral("Database connection is not available."));
    // Runs before the transaction begins. Its answer is not needed here, because a missing table
    // makes the insert fail and that error is reported.
    ensureDebitNoteTable();
    DbTransaction transaction(db);
    if (!transaction.begun())
        return refuse(QStringLiteral("Transaction Error"),
                      QStringLiteral("Debit Note transaction start nahi ho saka.\n\n")
                          + transaction.beginError());

    const double taxable = figures.taxable;
    const double gst = figures.gst;
    const double total = figures.total;

    QString error;
    QSqlQuery q(db);
    if (!runNamedQuery(q, QString::fromLatin1(kInsertNote),
                  {{QStringLiteral(":supplier_id"), input.supplierId},
                   {QStringLiteral(":bill_no"), billNo},
                   {QStringLiteral(":voucher_date"), input.date.toString(QStringLiteral("yyyy-MM-dd"))},
                   {QStringLiteral(":taxable_amount"), taxable},
                   {QStringLiteral(":gst_rate"), input.gstRate},
                   {QStringLiteral(":gst_amount"), gst},
                   {QStringLiteral(":total_amount"), total},
                   {QStringLiteral(":remarks"), remarks}},
                  &error)) {
        // error is filled by the failed query before the rollback, so the message still carries
        // the query's own reason.
        transaction.rollback();
        return refuse(QStringLiteral("Save Failed"),
                      QStringLiteral("Debit Note save nahi ho saka.\n\n") + error);
    }

    QSqlQuery balance(db);
    if (!runNamedQuery(balance, lowerBalanceSql(),
                  {{QStringLiteral(":amount"), total},
                   {QStringLiteral(":supplier_id"), input.supplierId}},
                  &error)) {
        transaction.rollback();
        return refuse(QStringLiteral("Ledger Post Error"),
                      QStringLiteral("Supplier outstanding balance update nahi ho saka.\n\n") + error);
    }
    // An UPDATE that matches no supplier still succeeds. Without this check the note would be
    // committed with no balance lowered.
    if (balance.numRowsAffected() < 1) {
        transaction.rollback();
        return refuse(QStringLiteral("Supplier Error"),
                      QStringLiteral("Selected supplier database mein nahi mila."));
    }

    QString commitError;
    if (!transaction.commit(&commitError))
        return refuse(QStringLiteral("Commit Failed"),
                      QStringLiteral("Debit Note transaction commit nahi ho saka.\n\n")
                          + commitError);

    DebitNoteResult r;
    r.outcome = DebitNoteResult::Saved;
    r.kind = PostingOutcome::Saved;
    r.gst = gst;
    r.total = total;
    r.title = QStringLiteral("Debit Note Saved");
    // Both values go into one arg call, so a percent sign followed by a digit in the bill number
    // is not taken for a placeholder.
    r.text = QStringLiteral("Debit Note voucher successfully saved.\n\nReference Bill: %1\n"
                            "Debit Amount: %2")
                 .arg(billNo, formatRupees(total));
    return r;
}

namespace {

// COALESCE and TRIM drop NULL and blank numbers. A number held by two ledger rows is listed twice.
const char *const kSupplierBillNumbers =
    "SELECT invoice_no FROM purchase_ledgers WHERE supplier_id = :supplier_id "
    "AND TRIM(COALESCE(invoice_no, '')) <> '' ORDER BY id DESC";

} // namespace

// out must not be null. It is emptied before the query, so a failed read leaves no bills from an
// earlier supplier.
bool listSupplierBillNumbers(int supplierId, QStringList *out, QString *errorText)
{
    out->clear();
    QSqlQuery q(appDatabase());
    if (!runNamedQuery(q, QString::fromLatin1(kSupplierBillNumbers),
                  {{QStringLiteral(":supplier_id"), supplierId}}, errorText))
        return false;
    while (q.next()) {
        // SQLite's TRIM removes spaces only, while trimmed() also removes tabs and line breaks, so
        // a number can still turn out empty here.
        const QString bill = q.value(0).toString().trimmed();
        if (!bill.isEmpty())
            out->append(bill);
    }
    return true;
}
