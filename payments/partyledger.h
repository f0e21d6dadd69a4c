#ifndef PARTYLEDGER_H
#define PARTYLEDGER_H

// The ledger of one customer or supplier for a period, read from the books
// without widgets: the opening (the stored running balance with every
// movement dated from the first day of the period on taken back), the
// period's movements merged by date with their running balance, the totals
// and the closing. With the period ending today the closing is the stored
// balance. Every amount is read into paise by the one rule (books/money.h
// storedPaise): the opening, the running balances, the totals and the
// closing are integer sums of the rows' paise.

#include "core/combolistmodel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

enum class LedgerParty { Customer, Supplier };

struct LedgerRow
{
    enum Kind { Opening, Sale, Receipt, CreditNote, PurchaseBill, SupplierPayment, DebitNote };
    Kind kind = Opening;
    QString date;        // as stored ("yyyy-MM-dd"); the From text on the opening row
    QString reference;   // "OPENING", the document number, or "-"
    QString particulars;
    // In paise; an amount not above 0 shows as "-".
    qint64 debit = 0;
    qint64 credit = 0;
    QString mode;
    qint64 balance = 0; // running balance after the row
};

struct PartyLedger
{
    // Not ok: a critical "Database Error" with errorText (the fixed text and
    // the driver's); nothing of the ledger was read.
    bool ok = false;
    QString errorText;

    // In paise.
    qint64 opening = 0;
    qint64 totalDebit = 0;
    qint64 totalCredit = 0;
    qint64 closing = 0;
    QList<LedgerRow> rows; // the opening row first
    int transactions = 0;  // the period's movements, whether or not all are in rows

    int transactionCount() const { return transactions; }
};

// Builds the ledger of the party for the days from..to (both included).
// A customer's sale counts when its method is a credit method, once per
// invoice number; every receipt and credit note counts on its own row. A
// supplier's bill adds what was left unpaid of it; payments and debit notes
// lower the payable. On one date sales or bills come first, then receipts or
// payments, then notes.
PartyLedger buildPartyLedger(LedgerParty party, int partyId, const QDate &from, const QDate &to);

// Where a ledger read a page at a time stands: the period, the last row
// read (in date, kind and stored order) and the running balance after it.
struct LedgerPageCursor
{
    LedgerParty party = LedgerParty::Customer;
    int partyId = 0;
    QString from;
    QString to;
    int arms = 0;      // the kinds of movement the book has, one bit each by rank
    int remaining = 0; // movements not read yet; 0 when all are read
    QString lastDate;
    int lastRank = -1; // -1 before the first movement
    qint64 lastId = 0;
    qint64 balance = 0; // paise
    // The last id each kind's table held when the ledger was opened: rows
    // saved later are not the ledger's.
    qint64 lastIds[3] = {0, 0, 0};
};

// The same ledger as buildPartyLedger, its rows read firstRows movements at
// a time: the opening, totals, closing and count are summed from one read of
// the amounts alone, and each page carries the running balance on from the
// last. A party or book the sums cannot follow (numbers that could merge two
// sales, an older file) is read whole, with nothing left for the cursor.
PartyLedger openPartyLedger(LedgerParty party, int partyId, const QDate &from, const QDate &to, int firstRows,
                            LedgerPageCursor *cursor);
// The next count movements after the cursor, appended to rows; false with
// error when they could not be read.
bool readPartyLedgerPage(LedgerPageCursor *cursor, int count, QList<LedgerRow> *rows, QString *error);

// One entry of the party list: "Customer  •  name" / "Supplier  •  name"
// with its key "cust_<id>" / "supp_<id>".
struct LedgerPartyChoice
{
    QString text;
    QString key;
};
// The customers by name (letter case ignored, names alike by id), then the
// suppliers likewise.
// A list that cannot be read is left out and logged; `whole`, when given,
// tells whether both were read.
QList<LedgerPartyChoice> loadLedgerPartyChoices(bool *whole = nullptr);
// The same entries a page at a time as a picker asks for them (an entry's
// data its key): the customers from the name index in the order above,
// then the suppliers, read whole once reached. Null when the book holds no
// index of the customers in that order.
std::unique_ptr<ComboListSource> ledgerPartySource();
// The words before a customer's and a supplier's name in the list.
QStringList ledgerPartyPrefixes();
// The texts of the entries whose names could be wider than `plainChars`
// printable ASCII characters after their prefix (any not plain, or longer),
// and of the unnamed entries where those words are longer; false with the
// reason when unread.
bool readLedgerPartyTextsBeyond(int plainChars, QStringList *out, QString *error);

// The party card: name, phone and stored running balance; found is false
// (and the failure logged) when no row could be read.
struct LedgerPartyDetails
{
    bool found = false;
    QString name;
    QString phone;
    qint64 balance = 0; // paise
};
LedgerPartyDetails loadLedgerPartyDetails(LedgerParty party, int partyId);

// The tolerance of the ledger and its party card.
constexpr double kLedgerTolerance = 0.0001;

// The party card's words for a balance: "Outstanding receivable" or
// "Outstanding payable" above the tolerance, "Advance balance" below minus
// it, else settledText ("No opening balance" on the card, "Account settled"
// after a build); and the style of the balance text.
QString ledgerBalanceStatus(LedgerParty party, double balance, const QString &settledText);
QString ledgerBalanceStyle(double balance);
// "#dc2626" above the tolerance, "#059669" below minus it, else "#64748b".
QString ledgerBalanceColour(double balance);

// "%1 Transaction%2" for the count above the table.
QString ledgerTransactionCountText(int count);
// "Customer ledger generated • 3 transactions • 01 Apr 2025 to 10 Feb 2026".
QString ledgerResultLine(LedgerParty party, int count, const QDate &from, const QDate &to);

// The reminder: the number for the chat, or a refusal.
struct ReminderNumber
{
    bool ok = false;
    QString number;
    QString title; // the warning when refused
    QString text;
};
// The card's phone text: empty or "Not available" is missing; the digits
// (0 to 9 only, a leading 0 kept) with "91" before exactly ten; fewer than
// ten refused.
ReminderNumber reminderNumber(const QString &phoneOnCard);
// The Hinglish reminder naming the party and the balance text on the card.
QString reminderMessage(LedgerParty party, const QString &name, const QString &balanceText);

#endif // PARTYLEDGER_H
