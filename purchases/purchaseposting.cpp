/*
 * Posts a purchase bill to the database as one unit: a ledger row, a stock increase and an item
 * row for each cart line, and the unpaid rest on the supplier's balance. postPurchase checks the
 * bill and works out the money first, prepares the tables next, and only then takes the write
 * lock, settles the voucher number and writes. Bill totals and item rows both get their tax from
 * roundedLineTax, with heads chosen from the supplier's GSTIN. Refusals and failures pass through
 * failure(), which keeps what the result already holds; once the transaction has begun, each of
 * them rolls it back.
 */
#include "purchaseposting.h"

#include "books/coretables.h"
#include "books/gsthelpers.h"
#include "books/pageindexes.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "core/numberedcodes.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "masters/partyrecords.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

namespace {

// Item rows belong to a ledger row through the invoice_no text alone; no constraint ties them. IF
// NOT EXISTS leaves an existing table as it is, so a column added here also has to go into kAdded
// in ensurePurchaseItemsTable.
const char *const kCreateItems = R"(CREATE TABLE IF NOT EXISTS purchase_items_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT, invoice_no TEXT, product_id INTEGER,
    product_name TEXT, hsn TEXT, qty INTEGER, rate REAL, total_amount REAL,
    taxable_amount REAL, gst_amount REAL, gst_rate REAL DEFAULT 0,
    tax_type TEXT DEFAULT 'Exclusive'))";

const char *const kVoucherExists = "SELECT 1 FROM purchase_ledgers WHERE invoice_no = :invoice LIMIT 1";
// Vouchers "M" and up to nine digits are counted from an index; any other
// number is read and judged one by one.
const NumberedCodes &kVoucherCodes = kPurchaseVoucherCodes;

const char *const kInsertLedger = R"(INSERT INTO purchase_ledgers
    (invoice_no, supplier_id, total_amount, paid_amount, discount, date, payment_method)
    VALUES (:inv, :sup, :tot, :paid, :disc, :date, :pay))";
// The stock and the balance are read as numbers also where their columns
// hold text.
QString raiseStockSql()
{
    // Adding inside the UPDATE works on the value stored at that moment, so no stock figure read
    // earlier can overwrite a newer one. Only %1 is filled in as text; :qty and :pid stay bound
    // values.
    return QStringLiteral("UPDATE product_master SET opening_stock = %1 + :qty WHERE id = :pid")
        .arg(storedNumberSql(QStringLiteral("opening_stock")));
}
const char *const kInsertLine = R"(INSERT INTO purchase_items_history
    (invoice_no, product_id, product_name, hsn, qty, rate, total_amount, taxable_amount,
     gst_amount, gst_rate, tax_type)
    VALUES (:inv_no, :pid, :item_name, :item_hsn, :item_qty, :item_rate, :item_tot, :taxable,
            :gst_amount, :gst_rate, :tax_type))";
QString raiseBalanceSql()
{
    // The due amount is added to opening_bal itself, so that column carries the running balance
    // and not just a starting figure.
    return QStringLiteral("UPDATE suppliers SET opening_bal = %1 + :amt WHERE id = :sid")
        .arg(storedNumberSql(QStringLiteral("opening_bal")));
}

// Far beyond any bill, and still whole in paise once its GST is added.
constexpr double kLineLimit = 1e15;

// Blank text becomes "Exclusive", the same value as the column default. Other text is trimmed but
// not checked against a list.
QString lineTaxType(const QString &taxType)
{
    const QString t = taxType.trimmed();
    return t.isEmpty() ? QStringLiteral("Exclusive") : t;
}

QStringList tableColumns(QSqlQuery &q, const QString &table, bool *ok)
{
    QStringList names;
    *ok = q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (*ok && q.next())
        names << q.value(1).toString().trimmed().toLower();
    return names;
}

// Takes the result by value and changes only outcome, kind, title and text, so the voucher number
// and amounts worked out so far reach the caller. The switch has no default, which lets a compiler
// warn when a new outcome has no kind.
PurchasePostingResult failure(PurchasePostingResult r, PurchasePostingResult::Outcome outcome,
                              const QString &title, const QString &text)
{
    r.outcome = outcome;
    switch (outcome) {
    case PurchasePostingResult::DuplicateNumber:
    case PurchasePostingResult::NoSupplier:
    case PurchasePostingResult::ZeroTotal:
        r.kind = PostingOutcome::Warning;
        break;
    case PurchasePostingResult::EmptyCart:
        r.kind = PostingOutcome::Silent;
        break;
    case PurchasePostingResult::Saved:
        r.kind = PostingOutcome::Saved;
        break;
    case PurchasePostingResult::InvalidLine:
    case PurchasePostingResult::Failed:
        r.kind = PostingOutcome::Critical;
        break;
    }
    r.title = title;
    r.text = text;
    return r;
}

} // namespace

// An empty answer means the line is acceptable; postPurchase shows any other text as the reason
// for an InvalidLine refusal.
QString purchaseLineRefusal(const PurchaseCartLine &line)
{
    // Either heads make the same total within a paisa of the other.
    return lineTotalRefusal(
        roundedLineTax(line.lineTotal, line.gstRate, lineTaxType(line.taxType), TaxHeads::CentralAndState).total);
}

// Sums whole paise as integers, so many lines cannot build up floating-point drift. Two lines of
// 100.10 taxable and 18.02 tax give 20020 and 3604 paise: subtotal 200.20, tax 36.04, grand total
// 236.24. An empty list gives zero amounts.
PurchaseTotals purchaseTotals(const QList<PurchaseCartLine> &lines, bool interState)
{
    // The lines as they are stored, to the paisa; the bill is their sum.
    const TaxHeads heads = interState ? TaxHeads::Integrated : TaxHeads::CentralAndState;
    qint64 taxable = 0;
    qint64 gst = 0;
    for (const PurchaseCartLine &line : lines) {
        // Negative lines add nothing to the totals. A NaN is not less than zero, so it gets past
        // this test and is caught by the next one.
        if (line.lineTotal < 0.0)
            continue;
        // A line no paise count can hold ("inf" typed) makes no total at all.
        if (!std::isfinite(line.lineTotal) || line.lineTotal >= kLineLimit) {
            // The infinite grand total is a marker: in postPurchase it passes the "greater than
            // zero" test and is then refused by the finite check as an invalid line.
            PurchaseTotals none;
            none.grandTotal = qInf();
            return none;
        }
        const LineTax tax = roundedLineTax(line.lineTotal, line.gstRate, line.taxType, heads);
        taxable += toPaise(tax.taxable);
        gst += toPaise(tax.gst);
    }
    PurchaseTotals t;
    t.subTotal = taxable / 100.0;
    if (interState) {
        t.igst = gst / 100.0;
    } else {
        // The tax of the whole bill is halved once, instead of adding up halves rounded line by
        // line.
        const TaxHalves halves = taxHalves(gst / 100.0);
        t.cgst = halves.cgst;
        t.sgst = halves.sgst;
    }
    // Added as integers before the division, so the result does not inherit the rounding of two
    // separate doubles.
    t.grandTotal = (taxable + gst) / 100.0;
    return t;
}

// postPurchase asks here while posting, so the stored tax follows the GSTIN in the supplier's
// record at that time and not the totals a form has shown.
TaxHeads supplierTaxHeads(int supplierId)
{
    SupplierEntryFacts supplier;
    readSupplierEntryFacts(supplierId, &supplier);
    return isInterStateSupply(supplier.gstin) ? TaxHeads::Integrated : TaxHeads::CentralAndState;
}

bool ensurePurchaseLedgerTable()
{
    if (!databaseAvailable())
        return false;
    // Once schema steps are closed nothing is created or altered here; the table either exists
    // already or the call fails.
    if (schemaStepsClosed())
        return tableExists(appDatabase(), QStringLiteral("purchase_ledgers"));
    QString driverError;
    if (!createCoreTable(appDatabase(), CoreTable::PurchaseLedgers, &driverError)) {
        qWarning() << "purchase_ledgers create failed:" << driverError;
        return false;
    }
    // The table has to exist before its columns can be completed. A non-empty answer counts as
    // failure.
    if (!addMissingCoreColumns(appDatabase(), CoreTable::PurchaseLedgers).isEmpty())
        return false;
    return true;
}

// Can be called before every save: creation is skipped for an existing table, and only columns
// found missing are added.
bool ensurePurchaseItemsTable()
{
    if (!databaseAvailable())
        return false;
    if (schemaStepsClosed())
        return tableExists(appDatabase(), QStringLiteral("purchase_items_history"));
    QSqlQuery q(appDatabase());
    if (!q.exec(QString::fromLatin1(kCreateItems))) {
        qWarning() << "purchase_items_history create failed:" << q.lastError().text();
        return false;
    }
    bool ok = false;
    const QStringList columns = tableColumns(q, QStringLiteral("purchase_items_history"), &ok);
    // Going on with an unread list would make every column look missing, and ALTER TABLE fails on
    // a column that already exists.
    if (!ok)
        return false;
    // Names must be lower case to match what tableColumns returns.
    static const char *const kAdded[][2] = {
        {"gst_amount", "REAL"},
        {"gst_rate", "REAL DEFAULT 0"},
        {"tax_type", "TEXT DEFAULT 'Exclusive'"},
        {"taxable_amount", "REAL"},
    };
    for (const auto &column : kAdded) {
        const QString name = QString::fromLatin1(column[0]);
        if (columns.contains(name))
            continue;
        // Columns are added one at a time. If a later one fails, the earlier ones can stay, and
        // the next call skips them because it reads the column list afresh.
        if (!q.exec(QStringLiteral("ALTER TABLE purchase_items_history ADD COLUMN %1 %2")
                        .arg(name, QString::fromLatin1(column[1])))) {
            qWarning() << "purchase_items_history migration failed:" << name << q.lastError().text();
            return false;
        }
    }
    return true;
}

bool ensurePurchaseTables()
{
    return ensurePurchaseLedgerTable() && ensurePurchaseItemsTable();
}

// Keeps "taken" and "could not check" apart, so callers can word them differently. The trimmed
// number is what gets compared, and a blank one is Free without touching the database. errorText
// may be null and is written only with CheckFailed.
VoucherLookup lookupPurchaseVoucher(const QString &number, QString *errorText)
{
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty())
        return VoucherLookup::Free;
    if (!databaseAvailable()) {
        if (errorText)
            *errorText = QStringLiteral("Database connection is not available.");
        return VoucherLookup::CheckFailed;
    }
    QSqlQuery q(appDatabase());
    if (!q.prepare(QString::fromLatin1(kVoucherExists))) {
        if (errorText)
            *errorText = q.lastError().text();
        return VoucherLookup::CheckFailed;
    }
    q.bindValue(QStringLiteral(":invoice"), trimmed);
    if (!q.exec()) {
        if (errorText)
            *errorText = q.lastError().text();
        return VoucherLookup::CheckFailed;
    }
    return q.next() ? VoucherLookup::Taken : VoucherLookup::Free;
}

bool purchaseVoucherNumberExists(const QString &number)
{
    // A check that could not run must not let a duplicate through.
    return lookupPurchaseVoucher(number) != VoucherLookup::Free;
}

namespace {

// True when result's number may be stored. A taken number is refused as a
// duplicate; a check that could not run is no duplicate, and no free number
// either.
bool voucherNumberFree(PurchasePostingResult *result)
{
    using R = PurchasePostingResult;
    QString checkError;
    switch (lookupPurchaseVoucher(result->invoiceNo, &checkError)) {
    case VoucherLookup::Free:
        return true;
    case VoucherLookup::Taken:
        *result = failure(*result, R::DuplicateNumber, QStringLiteral("Duplicate Voucher No"),
                          QStringLiteral("Purchase voucher number %1 already exists.\n\n"
                                         "A new number will be generated.")
                              .arg(result->invoiceNo));
        return false;
    case VoucherLookup::CheckFailed:
        *result = failure(*result, R::Failed, QStringLiteral("Database Error"), checkError);
        return false;
    }
    // Reached only by a value outside the three cases; the number is then refused.
    return false;
}

} // namespace

// Suggests one more than the highest "M" number, then steps past any that are taken. With plain
// codes up to 41 and another stored as "m 57", next goes to 42, then 58, giving "M058". Nothing is
// reserved, which is why postPurchase draws again under the write lock. Without a database the
// answer is "M001".
QString nextPurchaseVoucherNumber()
{
    qint64 next = 1;
    if (databaseAvailable()) {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        qint64 plain = 0;
        bool found = false;
        // If either read fails, next stays 1 and the loop at the end climbs from "M001" instead:
        // slower, but it still passes over taken numbers.
        if (highestPlainCode(appDatabase(), kVoucherCodes, &plain, &found)
            && q.exec(QStringLiteral("SELECT invoice_no FROM purchase_ledgers WHERE %1 AND invoice_no IS NOT NULL")
                          .arg(otherCodeCondition(kVoucherCodes)))) {
            if (found && plain >= next)
                next = plain + 1;
            while (q.next()) {
                const QString value = q.value(0).toString().trimmed();
                // Numbers that do not start with M in either case have no say in the count.
                if (!value.startsWith(QLatin1Char('M'), Qt::CaseInsensitive))
                    continue;
                bool ok = false;
                // Text such as "M12A" or digits beyond the int range fails to convert and is
                // ignored. The increment is done in qint64, so the largest int cannot overflow.
                const int n = value.mid(1).trimmed().toInt(&ok, 10);
                if (ok && n >= next)
                    next = qint64(n) + 1;
            }
        }
    }
    // Three digits are a minimum width, not a limit: 7 gives "M007" and 1234 gives "M1234". next
    // is captured by reference, so each call formats its current value.
    auto candidate = [&next] { return QStringLiteral("M%1").arg(next, 3, 10, QLatin1Char('0')); };
    // Stops on a failed check too; the save then refuses the number.
    while (lookupPurchaseVoucher(candidate()) == VoucherLookup::Taken)
        ++next;
    return candidate();
}

// The order of checks decides which message the user sees: number, supplier, empty cart, total,
// then lines. All of them come before the first write, and the writes succeed or are undone
// together.
PurchasePostingResult postPurchase(const PurchaseBill &bill)
{
    using R = PurchasePostingResult;
    R result;
    result.invoiceNo = bill.invoiceNo.trimmed();
    if (result.invoiceNo.isEmpty())
        result.invoiceNo = nextPurchaseVoucherNumber();

    // An early answer without holding the write lock. It is not final, so the same check runs
    // again inside the transaction.
    if (!voucherNumberFree(&result))
        return result;
    if (bill.supplierId < 1)
        return failure(result, R::NoSupplier, QStringLiteral("Submission Error"),
                       QStringLiteral("Please select a supplier."));
    if (bill.lines.isEmpty())
        return failure(result, R::EmptyCart, QString(), QString());

    const TaxHeads heads = supplierTaxHeads(bill.supplierId);
    result.total = purchaseTotals(bill.lines, heads == TaxHeads::Integrated).grandTotal;
    if (result.total <= 0.0)
        return failure(result, R::ZeroTotal, QStringLiteral("Submission Error"),
                       QStringLiteral("Purchase amount must be greater than zero."));
    // All lines are judged before the transaction begins, so a bad last line cannot interrupt a
    // half-written bill.
    for (const PurchaseCartLine &line : bill.lines) {
        // A rate or total that is no finite number ("inf") would store an endless balance.
        if (line.productId < 1 || line.qty < 1 || line.rate <= 0.0 || !std::isfinite(line.rate)
            || !std::isfinite(line.lineTotal) || !std::isfinite(result.total))
            return failure(result, R::InvalidLine, QStringLiteral("Purchase Error"),
                           QStringLiteral("Invalid product, quantity or rate in cart."));
        const QString tooLarge = purchaseLineRefusal(line);
        if (!tooLarge.isEmpty())
            return failure(result, R::InvalidLine, QStringLiteral("Purchase Error"), tooLarge);
    }

    const QString method = bill.paymentMethod.trimmed();
    // A negative paidNow means no amount was given, and the method decides. For a total of 1180, a
    // credit method pays 0 and leaves 1180 due, while any other pays 1180. A given 500 leaves 680
    // due, and a given 2000 is capped at 1180.
    if (bill.paidNow < 0.0) {
        const bool credit = isCreditMethod(method);
        result.paid = credit ? 0.0 : result.total;
    } else {
        result.paid = roundToPaise(qMin(bill.paidNow, result.total));
    }
    result.due = roundToPaise(result.total - result.paid);

    // Runs before the transaction opens, so tables or columns added here stay even when the
    // posting is rolled back.
    if (!ensurePurchaseTables())
        return failure(result, R::Failed, QStringLiteral("Database Error"),
                       QStringLiteral("Required purchase tables could not be prepared."));
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return failure(result, R::Failed, QStringLiteral("Database Error"),
                       QStringLiteral("Database connection is not available."));
    DbTransaction transaction(db, DbTransaction::Immediate);
    if (!transaction.begun())
        return failure(result, R::Failed, QStringLiteral("Database Error"),
                       QStringLiteral("Could not start database transaction."));

    // Under the write lock the number is drawn or looked up again: another
    // writer may have stored it since, and none can store it now.
    if (bill.invoiceNo.trimmed().isEmpty())
        result.invoiceNo = nextPurchaseVoucherNumber();
    if (!voucherNumberFree(&result)) {
        transaction.rollback();
        return result;
    }

    // Callers build their texts, driver errors included, before this runs, so the rollback cannot
    // change the message.
    auto rollBack = [&transaction, &result](const QString &title, const QString &text) {
        transaction.rollback();
        return failure(result, R::Failed, title, text);
    };

    QString error;
    QSqlQuery q(db);
    if (!runNamedQuery(q, QString::fromLatin1(kInsertLedger),
                  {{QStringLiteral(":inv"), result.invoiceNo},
                   {QStringLiteral(":sup"), bill.supplierId},
                   {QStringLiteral(":tot"), result.total},
                   {QStringLiteral(":paid"), result.paid},
                   {QStringLiteral(":disc"), 0.0},
                   {QStringLiteral(":date"), bill.date.toString(QStringLiteral("yyyy-MM-dd"))},
                   {QStringLiteral(":pay"), method}},
                  &error))
        return rollBack(QStringLiteral("Purchase Error"),
                        QStringLiteral("Ledger integration failure!\n") + error);

    // Both statements are prepared once and bound afresh for each line, so every placeholder must
    // be set on every pass.
    QSqlQuery stock(db);
    if (!prepareQuery(stock, raiseStockSql(), &error))
        return rollBack(QStringLiteral("Stock Update Error"),
                        QStringLiteral("Failed to update master stock!\n") + error);
    QSqlQuery item(db);
    if (!prepareQuery(item, QString::fromLatin1(kInsertLine), &error))
        return rollBack(QStringLiteral("Purchase Error"),
                        QStringLiteral("Failed to save item history!\n") + error);
    for (const PurchaseCartLine &line : bill.lines) {
        stock.bindValue(QStringLiteral(":qty"), line.qty);
        stock.bindValue(QStringLiteral(":pid"), line.productId);
        // An UPDATE that matches no product still succeeds, so the row count is what catches a
        // missing id. Two lines of the same product, 5 and 3, raise its stock by 8 in two steps.
        if (!stock.exec() || stock.numRowsAffected() != 1)
            return rollBack(QStringLiteral("Stock Update Error"),
                            QStringLiteral("Failed to update master stock!\n")
                                + stock.lastError().text());

        const QString taxType = lineTaxType(line.taxType);
        // Uses the same heads as the bill total above; a different choice here could set the rows
        // a paisa apart from the ledger.
        const LineTax tax = roundedLineTax(line.lineTotal, line.gstRate, taxType, heads);
        const QString hsn = line.hsn.trimmed();
        item.bindValue(QStringLiteral(":inv_no"), result.invoiceNo);
        item.bindValue(QStringLiteral(":pid"), line.productId);
        item.bindValue(QStringLiteral(":item_name"), line.productName);
        item.bindValue(QStringLiteral(":item_hsn"), hsn.isEmpty() ? QStringLiteral("-") : hsn);
        item.bindValue(QStringLiteral(":item_qty"), line.qty);
        item.bindValue(QStringLiteral(":item_rate"), line.rate);
        // The rounded total is stored, not the cart's own lineTotal, so that it belongs with the
        // taxable and tax amounts beside it.
        item.bindValue(QStringLiteral(":item_tot"), tax.total);
        item.bindValue(QStringLiteral(":taxable"), tax.taxable);
        item.bindValue(QStringLiteral(":gst_amount"), tax.gst);
        item.bindValue(QStringLiteral(":gst_rate"), line.gstRate);
        item.bindValue(QStringLiteral(":tax_type"), taxType);
        if (!item.exec())
            return rollBack(QStringLiteral("Purchase Error"),
                            QStringLiteral("Failed to save item history!\n") + item.lastError().text());
    }

    // Compared in paise, so a remainder too small to count is no debt. A fully paid bill leaves
    // the supplier's row untouched.
    if (toPaise(result.due) > 0) {
        QSqlQuery balance(db);
        if (!runNamedQuery(balance, raiseBalanceSql(),
                      {{QStringLiteral(":amt"), result.due}, {QStringLiteral(":sid"), bill.supplierId}},
                      &error)
            || balance.numRowsAffected() != 1)
            return rollBack(QStringLiteral("Supplier Account Error"),
                            QStringLiteral("Outstanding amount could not be allocated!\n") + error);
    }

    QString commitError;
    if (!transaction.commit(&commitError))
        return rollBack(QStringLiteral("Database Error"),
                        QStringLiteral("Purchase could not be committed.\n") + commitError);
    // Set only after the commit has succeeded, so Saved means the whole bill is stored.
    result.outcome = R::Saved;
    result.kind = PostingOutcome::Saved;
    result.title = QStringLiteral("Purchase Saved");
    result.text = purchaseSavedText(result, method);
    return result;
}

QString purchaseSavedText(const PurchasePostingResult &result, const QString &paymentMethod)
{
    // All four values go into one arg() call, which replaces them in a single pass; a percent sign
    // and digit inside the payment method are not taken for a placeholder.
    return QStringLiteral("Purchase Voucher Saved Successfully!\n\nPurchase Total: %1\n"
                          "Paid Now: %2\nBalance Due: %3\nPayment Mode: %4\n\n"
                          "Inventory stock has been increased.")
        .arg(formatRupees(result.total), formatRupees(result.paid), formatRupees(result.due), paymentMethod);
}
