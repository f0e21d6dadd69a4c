#include "partyledger.h"

#include "books/paymentmethods.h"
#include "core/schema.h"
#include "documents/whatsapp.h"
#include "masters/partyrecords.h"
#include "payments/paymenttables.h"

#include <QDebug>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Every movement statement reads the party's rows dated from the first day of
// the period on, once: all of them are taken back for the opening, and those
// up to the last day (the flag in the last column) are listed. Rows of one
// date come in the order they were stored: number texts do not sort as
// numbers ("REC-10000" before "REC-9999").

const char kCustomerBalanceSql[] = "SELECT opening_balance FROM customers WHERE id = ?";

const char kCustomerSalesSql[] = R"(SELECT date, invoice_no, total_amount, payment_method, (date <= ?)
    FROM sales_ledgers WHERE customer_id = ? AND date >= ?
    ORDER BY date ASC, id ASC)";

// %1: receipt_no, or an empty text on a file whose receipts page added only customer_id.
const char kCustomerReceiptsSql[] = R"(SELECT date, %1, amount, payment_mode, remarks, (date <= ?)
    FROM payment_records WHERE customer_id = ? AND date >= ?
    ORDER BY date ASC, id ASC)";

const char kCreditNotesSql[] = R"(SELECT voucher_date, invoice_no, total_amount, (voucher_date <= ?)
    FROM customer_credit_notes WHERE customer_id = ? AND voucher_date >= ?
    ORDER BY voucher_date ASC, id ASC)";

const char kSupplierBalanceSql[] = "SELECT opening_bal FROM suppliers WHERE id = ?";

// %1: paid_amount, or NULL on a file whose purchase entry never added it.
const char kSupplierBillsSql[] = R"(SELECT date, invoice_no, total_amount, %1, payment_method, (date <= ?)
    FROM purchase_ledgers WHERE supplier_id = ? AND date >= ?
    ORDER BY date ASC, id ASC)";

const char kSupplierPaymentsSql[] = R"(SELECT date, amount, payment_mode, remarks, (date <= ?)
    FROM payment_records WHERE party_id = ? AND party_type = 'Supplier' AND date >= ?
    ORDER BY date ASC, id ASC)";

const char kDebitNotesSql[] = R"(SELECT voucher_date, bill_no, total_amount, (voucher_date <= ?)
    FROM supplier_debit_notes WHERE supplier_id = ? AND voucher_date >= ?
    ORDER BY voucher_date ASC, id ASC)";

const char kCustomerChoicesSql[] = "SELECT id, name FROM customers ORDER BY name COLLATE NOCASE ASC";
const char kCustomerDetailsSql[] = "SELECT name, phone, opening_balance FROM customers WHERE id = ?";
const char kSupplierDetailsSql[] = "SELECT name, phone, opening_bal FROM suppliers WHERE id = ?";

const QString kCreditNotesTable = QStringLiteral("customer_credit_notes");
const QString kDebitNotesTable = QStringLiteral("supplier_debit_notes");

// On one date: sales or bills, then receipts or payments, then notes.
int rankOf(LedgerRow::Kind kind)
{
    switch (kind) {
    case LedgerRow::Sale:
    case LedgerRow::PurchaseBill:
        return 0;
    case LedgerRow::Receipt:
    case LedgerRow::SupplierPayment:
        return 1;
    default:
        return 2;
    }
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

struct Range
{
    QString from;
    QString to;
    int partyId = 0;
};

enum class Run { Ok, PrepareFailed, ExecFailed };

Run runRange(QSqlQuery &q, const QString &sql, const Range &range)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return Run::PrepareFailed;
    q.addBindValue(range.to);
    q.addBindValue(range.partyId);
    q.addBindValue(range.from);
    return q.exec() ? Run::Ok : Run::ExecFailed;
}

PartyLedger failed(const QString &text, const QSqlQuery &q)
{
    PartyLedger out;
    out.errorText = text + q.lastError().text();
    return out;
}

// Runs a statement whose rows the ledger cannot do without: on failure the
// ledger is the failure, with its own text for a prepare and for a run.
bool runRequired(QSqlQuery &q, const QString &sql, const Range &range, const QString &prepareFailed,
                 const QString &runFailed, PartyLedger *failure)
{
    switch (runRange(q, sql, range)) {
    case Run::PrepareFailed:
        *failure = failed(prepareFailed, q);
        return false;
    case Run::ExecFailed:
        *failure = failed(runFailed, q);
        return false;
    case Run::Ok:
        break;
    }
    return true;
}

// The stored running balance, or a failure. A supplier without a row opens
// at 0; a customer without one cannot be built.
bool readBalance(const char *sql, int partyId, bool rowRequired, const QString &prepareFailed,
                 const QString &runFailed, double *balance, PartyLedger *failure)
{
    QSqlQuery q(appDatabase());
    if (!q.prepare(QString::fromLatin1(sql))) {
        *failure = failed(prepareFailed, q);
        return false;
    }
    q.addBindValue(partyId);
    if (!q.exec()) {
        *failure = failed(runFailed, q);
        return false;
    }
    if (!q.next()) {
        if (rowRequired) {
            *failure = failed(runFailed, q);
            return false;
        }
        *balance = 0.0;
        return true;
    }
    *balance = q.value(0).toDouble();
    return true;
}

struct Movements
{
    double raised = 0.0;  // taken back: what raised the balance from From on
    double lowered = 0.0; // given back: what lowered it
    QList<LedgerRow> listed;
};

bool readCustomerSales(const Range &range, Movements *m, PartyLedger *failure)
{
    QSqlQuery q(appDatabase());
    if (!runRequired(q, QString::fromLatin1(kCustomerSalesSql), range,
                     QStringLiteral("Customer sales query could not be prepared:\n\n"),
                     QStringLiteral("Customer sales data could not be loaded:\n\n"), failure))
        return false;
    // An invoice counts once, as its first row; a blank number is never merged.
    QSet<QString> seen;
    while (q.next()) {
        const QString number = q.value(1).toString().trimmed();
        if (!number.isEmpty()) {
            if (seen.contains(number))
                continue;
            seen.insert(number);
        }
        const QString method = q.value(3).toString().trimmed();
        if (!isCreditMethod(method))
            continue;
        const double amount = q.value(2).toDouble();
        m->raised += amount;
        if (!q.value(4).toBool())
            continue;
        LedgerRow row;
        row.kind = LedgerRow::Sale;
        row.date = q.value(0).toString();
        row.reference = orDash(number);
        row.particulars = QStringLiteral("Sales Invoice");
        row.debit = amount;
        row.mode = method.isEmpty() ? QStringLiteral("Credit") : method;
        m->listed.append(row);
    }
    return true;
}

bool readCustomerReceipts(const Range &range, Movements *m, PartyLedger *failure)
{
    // Only the receipts page writes receipts, and it adds customer_id first:
    // without the column there are no receipts yet.
    if (!columnExists(kPaymentRecordsTable, QStringLiteral("customer_id")))
        return true;
    const QString number = columnExists(kPaymentRecordsTable, QStringLiteral("receipt_no"))
                               ? QStringLiteral("receipt_no")
                               : QStringLiteral("''");
    QSqlQuery q(appDatabase());
    if (!runRequired(q, QString::fromLatin1(kCustomerReceiptsSql).arg(number), range,
                     QStringLiteral("Customer payment query could not be prepared:\n\n"),
                     QStringLiteral("Customer payment data could not be loaded:\n\n"), failure))
        return false;
    // Every receipt row counts on its own, whatever its number.
    while (q.next()) {
        const double amount = q.value(2).toDouble();
        m->lowered += amount;
        if (!q.value(5).toBool())
            continue;
        const QString mode = q.value(3).toString().trimmed();
        const QString remarks = q.value(4).toString().trimmed();
        LedgerRow row;
        row.kind = LedgerRow::Receipt;
        row.date = q.value(0).toString();
        row.reference = orDash(q.value(1).toString().trimmed());
        row.particulars = remarks.isEmpty() ? QStringLiteral("Payment Received")
                                            : QStringLiteral("Payment Received - ") + remarks;
        row.credit = amount;
        row.mode = mode.isEmpty() ? QStringLiteral("Receipt") : mode;
        m->listed.append(row);
    }
    return true;
}

// Notes of an optional table: missing or unreadable, the ledger goes on without them.
void readNotes(const char *sql, const QString &table, const Range &range, LedgerRow::Kind kind,
               Movements *m)
{
    if (!tableExists(appDatabase(), table))
        return;
    QSqlQuery q(appDatabase());
    const Run run = runRange(q, QString::fromLatin1(sql), range);
    if (run == Run::PrepareFailed)
        return;
    if (run == Run::ExecFailed) {
        qDebug() << QStringLiteral("Optional %1 query error:").arg(table) << q.lastError().text();
        return;
    }
    // Every note counts on its own, also a second one against the same bill.
    while (q.next()) {
        const double amount = q.value(2).toDouble();
        m->lowered += amount;
        if (!q.value(3).toBool())
            continue;
        LedgerRow row;
        row.kind = kind;
        row.date = q.value(0).toString();
        row.reference = orDash(q.value(1).toString().trimmed());
        if (kind == LedgerRow::CreditNote) {
            row.particulars = QStringLiteral("Sales Return (Credit Note)");
            row.credit = amount;
            row.mode = QStringLiteral("Credit Note");
        } else {
            row.particulars = QStringLiteral("Purchase Return (Debit Note)");
            row.debit = amount;
            row.mode = QStringLiteral("Debit Note");
        }
        m->listed.append(row);
    }
}

bool readSupplierBills(const Range &range, Movements *m, PartyLedger *failure)
{
    const QString paid = columnExists(QStringLiteral("purchase_ledgers"), QStringLiteral("paid_amount"))
                             ? QStringLiteral("paid_amount")
                             : QStringLiteral("NULL");
    QSqlQuery q(appDatabase());
    if (!runRequired(q, QString::fromLatin1(kSupplierBillsSql).arg(paid), range,
                     QStringLiteral("Supplier ledger query could not be prepared:\n\n"),
                     QStringLiteral("Supplier ledger could not be fetched.\n\nActual Error:\n"), failure))
        return false;
    while (q.next()) {
        const double total = q.value(2).toDouble();
        // What the bill added to the payable: its unpaid part. A bill stored
        // without a paid amount was paid in full unless it was on credit.
        double paidWithBill = 0.0;
        if (!q.value(3).isNull())
            paidWithBill = q.value(3).toDouble();
        else if (!isCreditMethod(q.value(4).toString()))
            paidWithBill = total;
        m->raised += total - paidWithBill;
        if (!q.value(5).toBool())
            continue;
        LedgerRow row;
        row.kind = LedgerRow::PurchaseBill;
        row.date = q.value(0).toString();
        row.reference = orDash(q.value(1).toString());
        row.particulars = QStringLiteral("Purchase Bill");
        row.credit = total;
        row.debit = paidWithBill;
        row.mode = QStringLiteral("Purchase");
        m->listed.append(row);
    }
    return true;
}

bool readSupplierPayments(const Range &range, Movements *m, PartyLedger *failure)
{
    if (!tableExists(appDatabase(), kPaymentRecordsTable))
        return true;
    QSqlQuery q(appDatabase());
    if (!runRequired(q, QString::fromLatin1(kSupplierPaymentsSql), range,
                     QStringLiteral("Supplier payment query could not be prepared:\n\n"),
                     QStringLiteral("Supplier payment data could not be loaded:\n\n"), failure))
        return false;
    while (q.next()) {
        const double amount = q.value(1).toDouble();
        m->lowered += amount;
        if (!q.value(4).toBool())
            continue;
        const QString mode = q.value(2).toString().trimmed();
        const QString remarks = q.value(3).toString().trimmed();
        LedgerRow row;
        row.kind = LedgerRow::SupplierPayment;
        row.date = q.value(0).toString();
        row.reference = QStringLiteral("-");
        row.particulars = remarks.isEmpty() ? QStringLiteral("Payment Made")
                                            : QStringLiteral("Payment Made - ") + remarks;
        row.debit = amount;
        row.mode = mode.isEmpty() ? QStringLiteral("Payment") : mode;
        m->listed.append(row);
    }
    return true;
}

} // namespace

PartyLedger buildPartyLedger(LedgerParty party, int partyId, const QDate &from, const QDate &to)
{
    const Range range{from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")),
                      partyId};
    PartyLedger failure;
    double stored = 0.0;
    Movements m;
    const bool customer = party == LedgerParty::Customer;
    if (customer) {
        const QString masterFailed = QStringLiteral("Customer master data could not be loaded:\n\n");
        if (!readBalance(kCustomerBalanceSql, partyId, true, masterFailed, masterFailed, &stored, &failure)
            || !readCustomerSales(range, &m, &failure) || !readCustomerReceipts(range, &m, &failure))
            return failure;
        readNotes(kCreditNotesSql, kCreditNotesTable, range, LedgerRow::CreditNote, &m);
    } else {
        if (!readBalance(kSupplierBalanceSql, partyId, false,
                         QStringLiteral("Opening balance query could not be prepared:\n\n"),
                         QStringLiteral("Opening balance fetch failed:\n\n"), &stored, &failure)
            || !readSupplierBills(range, &m, &failure) || !readSupplierPayments(range, &m, &failure))
            return failure;
        readNotes(kDebitNotesSql, kDebitNotesTable, range, LedgerRow::DebitNote, &m);
    }

    PartyLedger out;
    out.ok = true;
    out.opening = stored - m.raised + m.lowered;

    // Each statement gives its rows by date in stored order; a stable sort by
    // date and kind keeps that order within a kind.
    std::stable_sort(m.listed.begin(), m.listed.end(), [](const LedgerRow &a, const LedgerRow &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return rankOf(a.kind) < rankOf(b.kind);
    });

    LedgerRow opening;
    opening.kind = LedgerRow::Opening;
    opening.date = range.from;
    opening.reference = QStringLiteral("OPENING");
    opening.particulars = QStringLiteral("Opening Balance");
    opening.mode = QStringLiteral("-");
    opening.balance = out.opening;
    out.rows.reserve(m.listed.size() + 1);
    out.rows.append(opening);

    double balance = out.opening;
    for (LedgerRow &row : m.listed) {
        // A customer owes what was sold on credit; the shop owes a supplier what it billed.
        balance += customer ? row.debit - row.credit : row.credit - row.debit;
        row.balance = balance;
        out.totalDebit += row.debit;
        out.totalCredit += row.credit;
        out.rows.append(row);
    }
    out.closing = balance;
    return out;
}

QList<LedgerPartyChoice> loadLedgerPartyChoices()
{
    QList<LedgerPartyChoice> out;
    auto add = [&out](const QString &kind, const QString &unnamed, const QString &prefix, int id,
                      const QString &name) {
        const QString shown = name.trimmed().isEmpty() ? unnamed : name.trimmed();
        out.append({kind + QStringLiteral("  \u2022  ") + shown, prefix + QString::number(id)});
    };

    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(kCustomerChoicesSql)))
        qDebug() << "Customer prepare error:" << q.lastError().text();
    else if (!q.exec())
        qDebug() << "Customer load error:" << q.lastError().text();
    else
        while (q.next())
            add(QStringLiteral("Customer"), QStringLiteral("Unnamed Customer"), QStringLiteral("cust_"),
                q.value(0).toInt(), q.value(1).toString());

    QList<PartyChoice> suppliers;
    QString error;
    if (!listSupplierChoices(&suppliers, &error))
        qDebug() << "Supplier load error:" << error;
    for (const PartyChoice &s : std::as_const(suppliers))
        add(QStringLiteral("Supplier"), QStringLiteral("Unnamed Supplier"), QStringLiteral("supp_"), s.id,
            s.name);
    return out;
}

LedgerPartyDetails loadLedgerPartyDetails(LedgerParty party, int partyId)
{
    LedgerPartyDetails out;
    const bool customer = party == LedgerParty::Customer;
    QSqlQuery q(appDatabase());
    if (!q.prepare(QString::fromLatin1(customer ? kCustomerDetailsSql : kSupplierDetailsSql))) {
        qDebug() << (customer ? "Customer detail prepare error:" : "Supplier detail prepare error:")
                 << q.lastError().text();
        return out;
    }
    q.addBindValue(partyId);
    if (!q.exec() || !q.next()) {
        qDebug() << "Party details error:" << q.lastError().text();
        return out;
    }
    out.found = true;
    out.name = q.value(0).toString().trimmed();
    out.phone = q.value(1).toString().trimmed();
    out.balance = q.value(2).toDouble();
    return out;
}

QString ledgerBalanceStatus(LedgerParty party, double balance, const QString &settledText)
{
    if (balance > kLedgerTolerance)
        return party == LedgerParty::Customer ? QStringLiteral("Outstanding receivable")
                                              : QStringLiteral("Outstanding payable");
    if (balance < -kLedgerTolerance)
        return QStringLiteral("Advance balance");
    return settledText;
}

QString ledgerBalanceColour(double balance)
{
    if (balance > kLedgerTolerance)
        return QStringLiteral("#dc2626");
    if (balance < -kLedgerTolerance)
        return QStringLiteral("#059669");
    return QStringLiteral("#64748b");
}

QString ledgerBalanceStyle(double balance)
{
    return QStringLiteral("color:%1; font-size:20px; font-weight:800;").arg(ledgerBalanceColour(balance));
}

QString ledgerTransactionCountText(int count)
{
    return QStringLiteral("%1 Transaction%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

QString ledgerResultLine(LedgerParty party, int count, const QDate &from, const QDate &to)
{
    // English month names whatever the machine's language.
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QString format = QStringLiteral("dd MMM yyyy");
    return QStringLiteral("%1 ledger generated \u2022 %2 transaction%3 \u2022 %4 to %5")
        .arg(party == LedgerParty::Customer ? QStringLiteral("Customer") : QStringLiteral("Supplier"))
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(english.toString(from, format), english.toString(to, format));
}

ReminderNumber reminderNumber(const QString &phoneOnCard)
{
    ReminderNumber out;
    const QString phone = phoneOnCard.trimmed();
    if (phone.isEmpty() || phone == QLatin1String("Not available")) {
        out.title = QStringLiteral("Mobile Number Missing");
        out.text = QStringLiteral("Selected party profile me mobile number available nahi hai.");
        return out;
    }
    // Plain digits: a leading 0 stays, so an eleven-digit number is used as written.
    out.number = whatsAppNumber(phone, WhatsAppPlainDigits);
    if (out.number.isEmpty()) {
        out.title = QStringLiteral("Invalid Number");
        out.text = QStringLiteral("Selected party ka valid mobile number nahi hai.");
        return out;
    }
    out.ok = true;
    return out;
}

QString reminderMessage(LedgerParty party, const QString &name, const QString &balanceText)
{
    if (party == LedgerParty::Customer)
        return QStringLiteral("Namaste *%1*,\n\nAapka hamare yahan current outstanding balance *%2* hai.\n\n"
                              "Kripya samay par payment karne ka kasht karein.\n\n"
                              "_Generated via Orvi-Q Accounting Software_")
            .arg(name, balanceText);
    return QStringLiteral("Namaste *%1*,\n\nAapke account ka current payable balance *%2* hai.\n\n"
                          "Kripya account settlement ke liye sampark karein.\n\n"
                          "_Generated via Orvi-Q Accounting Software_")
        .arg(name, balanceText);
}
