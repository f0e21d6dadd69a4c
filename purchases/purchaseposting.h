#ifndef PURCHASEPOSTING_H
#define PURCHASEPOSTING_H

#include "books/gsthelpers.h"
#include "books/postingoutcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QList>
#include <QString>

// One line of a purchase bill, with its GST rate and tax type fixed when the
// line was put into the cart.
struct PurchaseCartLine
{
    int productId = 0;
    QString productName;
    QString hsn;
    int qty = 0;
    double rate = 0.0;      // buy rate per unit, two decimals
    double lineTotal = 0.0; // qty x rate, two decimals
    double gstRate = 0.0;   // percent
    QString taxType;        // "Inclusive" or "Exclusive"
};

struct PurchaseTotals
{
    double subTotal = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double grandTotal = 0.0; // to the paisa: exactly what the voucher stores
};

// Why the line cannot go into a bill: its total with its GST reaches the
// limit of a line. Empty when it can.
QString purchaseLineRefusal(const PurchaseCartLine &line);

// The running totals of a cart, each line as the posting stores it: for an
// inter-state supply its GST whole as IGST, else in equal CGST and SGST heads.
PurchaseTotals purchaseTotals(const QList<PurchaseCartLine> &lines, bool interState);

// The heads of a supplier's bills and of their returns: IGST when the
// supplier's GSTIN is of another state than the business's, else CGST and
// SGST (also for a supplier that cannot be read).
TaxHeads supplierTaxHeads(int supplierId);

// Creates or upgrades purchase_ledgers (paid_amount, discount) and
// purchase_items_history with their indexes.
bool ensurePurchaseLedgerTable();
bool ensurePurchaseItemsTable();
bool ensurePurchaseTables(); // both, the second only when the first succeeded

enum class VoucherLookup { Free, Taken, CheckFailed };
// A check that cannot run gives CheckFailed, with why in errorText.
VoucherLookup lookupPurchaseVoucher(const QString &number, QString *errorText = nullptr);
// True when the number is stored, and also when the check itself failed.
bool purchaseVoucherNumberExists(const QString &number);
// "M" and at least three digits, one past the highest M-number stored.
QString nextPurchaseVoucherNumber();

struct PurchaseBill
{
    QString invoiceNo;     // empty: the next generated number
    int supplierId = 0;
    QDate date;
    QString paymentMethod; // "Cash", "Bank / UPI" or "Credit (Udhaar)"
    QList<PurchaseCartLine> lines;
    // Paid at purchase; negative means by the method (all of it, or nothing on credit).
    double paidNow = -1.0;
};

struct PurchasePostingResult : PostingOutcome
{
    enum Outcome {
        Saved,
        DuplicateNumber, // warning; the page offers a new number
        NoSupplier,      // warning
        EmptyCart,       // silent
        InvalidLine,     // critical
        ZeroTotal,       // warning
        Failed           // critical, nothing stored
    };
    Outcome outcome = Failed;
    QString invoiceNo;
    double total = 0.0;
    double paid = 0.0;
    double due = 0.0;
};

// Saves a bill in one transaction: the voucher, its lines, the stock of every
// product and, for an unpaid part, the supplier's balance; all or nothing.
// The lines' GST is worked out in the supplier's heads.
PurchasePostingResult postPurchase(const PurchaseBill &bill);

// The success text shown after a saved voucher.
QString purchaseSavedText(const PurchasePostingResult &result, const QString &paymentMethod);

#endif // PURCHASEPOSTING_H
