#ifndef PAYMENTPOSTING_H
#define PAYMENTPOSTING_H

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The three transaction types, in the order of the page's type list.
enum class PaymentType { SupplierPayment, CustomerReceipt, OfficeExpense };

// Position 0 a supplier payment, 1 a customer receipt, any other an office expense.
PaymentType paymentTypeAt(int position);
// The category text stored in the logbook.
QString paymentCategory(PaymentType type);
// The type texts in list order.
QStringList paymentTypeTexts();
// The six expense heads, in list order.
QStringList officeExpenseHeads();

// One entry of the party list: what it shows, and beside it the id and the
// clean name that a posting stores (never cut out of the shown text).
struct PaymentParty
{
    int id = 0;          // 0 for an expense head
    QString name;        // trimmed party name, or the expense head
    qint64 balance = 0;  // paise, the stored balance read by the one rule
    QString text;        // icon, name and, for a due above zero, its suffix
};

// Suppliers or customers by name with their running balance, or the expense
// heads. A failed query gives an empty list.
QList<PaymentParty> loadPaymentParties(PaymentType type);
// The entry of one supplier or customer as that list gives it; false when
// it cannot be read (an expense head, a party that is not there).
bool loadPaymentParty(PaymentType type, int id, PaymentParty *party);

// The balance card beside the entry form.
struct PaymentBalanceCard
{
    QString title;
    QString amountText;
    QString amountStyle;
    QString history;
};

// A supplier's or customer's due with what was billed and paid; failed sums
// count as 0, a balance that cannot be read shows as settled.
PaymentBalanceCard partyBalanceCard(PaymentType type, int partyId);
PaymentBalanceCard expenseAccountCard();

struct PaymentInput
{
    PaymentType type = PaymentType::OfficeExpense;
    bool hasParty = false;   // a list entry is selected
    int partyId = 0;         // supplier or customer id
    QString partyOrHead;     // the clean name or the expense head
    QString amountText;      // as typed
    QString mode;
    QDate date;
    QString remarks;
};

struct PaymentResult
{
    enum Outcome { Posted, NoParty, InvalidAmount, NoPendingDues, ExcessAmount, Failed };
    Outcome outcome = Failed; // the refusals are warnings, Failed a critical message
    bool ok() const { return outcome == Posted; }
    QString title;
    QString text;
    double amount = 0.0;      // as stored, rounded to paise
    QString receiptNo;        // customer receipts
};

// Checks the party, the amount and the party's due, then writes the logbook
// row and, for a supplier or customer, its payment_records row and the
// lowered balance, all in one transaction that rolls back whole.
PaymentResult postPayment(const PaymentInput &input);

#endif // PAYMENTPOSTING_H
