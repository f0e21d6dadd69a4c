#include "partyledger.h"

#include "books/money.h"
#include "books/paymentmethods.h"
#include "core/preparedquery.h"
#include "core/schema.h"
#include "documents/whatsapp.h"
#include "masters/partyrecords.h"
#include "masters/pickersources.h"
#include "payments/paymenttables.h"

#include <QDebug>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <functional>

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

// By name without regard to case, names alike by id: the order of the index
// of names (idx_customers_directory), whose keys the pages test for.
const char kCustomerChoicesSql[] = "SELECT id, name FROM customers ORDER BY name COLLATE NOCASE ASC, id ASC";
const char kCustomerChoicesKeys[] = "name COLLATE NOCASE, id";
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

// The rows as both reads list them; number, method, mode and remarks come
// trimmed where the ledger trims them.
LedgerRow saleRow(const QString &date, const QString &number, qint64 amount, const QString &method)
{
    LedgerRow row;
    row.kind = LedgerRow::Sale;
    row.date = date;
    row.reference = orDash(number);
    row.particulars = QStringLiteral("Sales Invoice");
    row.debit = amount;
    row.mode = method.isEmpty() ? QStringLiteral("Credit") : method;
    return row;
}

LedgerRow receiptRow(const QString &date, const QString &number, qint64 amount, const QString &mode,
                     const QString &remarks)
{
    LedgerRow row;
    row.kind = LedgerRow::Receipt;
    row.date = date;
    row.reference = orDash(number);
    row.particulars = remarks.isEmpty() ? QStringLiteral("Payment Received")
                                        : QStringLiteral("Payment Received - ") + remarks;
    row.credit = amount;
    row.mode = mode.isEmpty() ? QStringLiteral("Receipt") : mode;
    return row;
}

LedgerRow noteRow(LedgerRow::Kind kind, const QString &date, const QString &number, qint64 amount)
{
    LedgerRow row;
    row.kind = kind;
    row.date = date;
    row.reference = orDash(number);
    if (kind == LedgerRow::CreditNote) {
        row.particulars = QStringLiteral("Sales Return (Credit Note)");
        row.credit = amount;
        row.mode = QStringLiteral("Credit Note");
    } else {
        row.particulars = QStringLiteral("Purchase Return (Debit Note)");
        row.debit = amount;
        row.mode = QStringLiteral("Debit Note");
    }
    return row;
}

LedgerRow billRow(const QString &date, const QString &number, qint64 total, qint64 paidWithBill)
{
    LedgerRow row;
    row.kind = LedgerRow::PurchaseBill;
    row.date = date;
    row.reference = orDash(number);
    row.particulars = QStringLiteral("Purchase Bill");
    row.credit = total;
    row.debit = paidWithBill;
    row.mode = QStringLiteral("Purchase");
    return row;
}

LedgerRow supplierPaymentRow(const QString &date, qint64 amount, const QString &mode, const QString &remarks)
{
    LedgerRow row;
    row.kind = LedgerRow::SupplierPayment;
    row.date = date;
    row.reference = QStringLiteral("-");
    row.particulars = remarks.isEmpty() ? QStringLiteral("Payment Made")
                                        : QStringLiteral("Payment Made - ") + remarks;
    row.debit = amount;
    row.mode = mode.isEmpty() ? QStringLiteral("Payment") : mode;
    return row;
}

LedgerRow openingRow(const QString &from, qint64 opening)
{
    LedgerRow row;
    row.kind = LedgerRow::Opening;
    row.date = from;
    row.reference = QStringLiteral("OPENING");
    row.particulars = QStringLiteral("Opening Balance");
    row.mode = QStringLiteral("-");
    row.balance = opening;
    return row;
}

// What a bill added to the payable is its unpaid part. A bill stored
// without a paid amount was paid in full unless it was on credit.
qint64 paidWithBill(qint64 total, const QVariant &paid, const QString &method)
{
    if (!paid.isNull())
        return storedPaise(paid);
    return isCreditMethod(method) ? 0 : total;
}

// A customer owes what was sold on credit; the shop owes a supplier what it billed.
qint64 movedBy(LedgerParty party, const LedgerRow &row)
{
    return party == LedgerParty::Customer ? row.debit - row.credit : row.credit - row.debit;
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
                 const QString &runFailed, qint64 *balance, PartyLedger *failure)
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
        *balance = 0;
        return true;
    }
    *balance = storedPaise(q.value(0));
    return true;
}

struct Movements
{
    qint64 raised = 0;  // taken back: what raised the balance from From on
    qint64 lowered = 0; // given back: what lowered it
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
        const qint64 amount = storedPaise(q.value(2));
        m->raised += amount;
        if (!q.value(4).toBool())
            continue;
        m->listed.append(saleRow(q.value(0).toString(), number, amount, method));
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
        const qint64 amount = storedPaise(q.value(2));
        m->lowered += amount;
        if (!q.value(5).toBool())
            continue;
        m->listed.append(receiptRow(q.value(0).toString(), q.value(1).toString().trimmed(), amount,
                                    q.value(3).toString().trimmed(), q.value(4).toString().trimmed()));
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
        const qint64 amount = storedPaise(q.value(2));
        m->lowered += amount;
        if (!q.value(3).toBool())
            continue;
        m->listed.append(noteRow(kind, q.value(0).toString(), q.value(1).toString().trimmed(), amount));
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
        const qint64 total = storedPaise(q.value(2));
        const qint64 paid = paidWithBill(total, q.value(3), q.value(4).toString());
        m->raised += total - paid;
        if (!q.value(5).toBool())
            continue;
        m->listed.append(billRow(q.value(0).toString(), q.value(1).toString(), total, paid));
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
        const qint64 amount = storedPaise(q.value(1));
        m->lowered += amount;
        if (!q.value(4).toBool())
            continue;
        m->listed.append(supplierPaymentRow(q.value(0).toString(), amount, q.value(2).toString().trimmed(),
                                            q.value(3).toString().trimmed()));
    }
    return true;
}

} // namespace

PartyLedger buildPartyLedger(LedgerParty party, int partyId, const QDate &from, const QDate &to)
{
    const Range range{from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")),
                      partyId};
    PartyLedger failure;
    qint64 stored = 0;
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

    out.rows.reserve(m.listed.size() + 1);
    out.rows.append(openingRow(range.from, out.opening));

    qint64 balance = out.opening;
    for (LedgerRow &row : m.listed) {
        balance += movedBy(party, row);
        row.balance = balance;
        out.totalDebit += row.debit;
        out.totalCredit += row.credit;
        out.rows.append(row);
    }
    out.closing = balance;
    out.transactions = int(m.listed.size());
    return out;
}

namespace {

// ---- The ledger a page at a time ----------------------------------------
//
// Each kind of movement is an arm: its rows of the party from the first day
// of the period on, in date and stored order from the party's date index.
// The arms are merged by date, then kind (the ledger's rank), then id, which
// is the order the whole read's stable sort gives. Their amounts are read as
// stored and taken into paise here, by the rule of the whole read.

struct Arm
{
    int rank;
    const char *table;
    const char *date;    // the date column
    const char *party;   // the party test, with one "?"
    const char *only;    // a further test, or nullptr
    const char *columns; // number, amount, paid, method or mode, remarks
};

const Arm kCustomerArms[3] = {
    {0, "sales_ledgers", "date", "customer_id = ?", CREDIT_TEST_SQL("payment_method"),
     "invoice_no, total_amount, NULL, payment_method, NULL"},
    {1, "payment_records", "date", "customer_id = ?", nullptr, "receipt_no, amount, NULL, payment_mode, remarks"},
    {2, "customer_credit_notes", "voucher_date", "customer_id = ?", nullptr, "invoice_no, total_amount, NULL, NULL, NULL"},
};

const Arm kSupplierArms[3] = {
    {0, "purchase_ledgers", "date", "supplier_id = ?", nullptr,
     "invoice_no, total_amount, paid_amount, payment_method, NULL"},
    {1, "payment_records", "date", "party_id = ? AND party_type = 'Supplier'", nullptr,
     "NULL, amount, NULL, payment_mode, remarks"},
    {2, "supplier_debit_notes", "voucher_date", "supplier_id = ?", nullptr, "bill_no, total_amount, NULL, NULL, NULL"},
};

const Arm *armsOf(LedgerParty party)
{
    return party == LedgerParty::Customer ? kCustomerArms : kSupplierArms;
}

// A row of an arm as the ledger lists it, from the arm's columns as read
// from `first` on (number, amount, paid, method or mode, remarks).
LedgerRow armRow(LedgerParty party, int rank, const QString &date, const QSqlQuery &q, int first)
{
    const bool customer = party == LedgerParty::Customer;
    const QString number = q.value(first).toString();
    const qint64 amount = storedPaise(q.value(first + 1));
    const QString mode = q.value(first + 3).toString();
    if (rank == 0 && customer)
        return saleRow(date, number.trimmed(), amount, mode.trimmed());
    if (rank == 0)
        return billRow(date, number, amount, paidWithBill(amount, q.value(first + 2), mode));
    if (rank == 1 && customer)
        return receiptRow(date, number.trimmed(), amount, mode.trimmed(), q.value(first + 4).toString().trimmed());
    if (rank == 1)
        return supplierPaymentRow(date, amount, mode.trimmed(), q.value(first + 4).toString().trimmed());
    return noteRow(customer ? LedgerRow::CreditNote : LedgerRow::DebitNote, date, number.trimmed(), amount);
}

// One statement's text and the values bound to it in order.
struct Statement
{
    QString sql;
    QVariantList values;
};

// The arm's rows of the party from the first day on, after the cursor's row
// when given, with the selected columns (their values bound first).
void addArm(Statement *s, const Arm &arm, const QString &selected, const QVariantList &selectedValues,
            const LedgerPageCursor &c, bool afterCursor)
{
    const QString date = QString::fromLatin1(arm.date);
    s->sql += QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 >= ?")
                  .arg(selected, QString::fromLatin1(arm.table), QString::fromLatin1(arm.party), date);
    s->values << selectedValues << c.partyId << c.from;
    if (arm.only)
        s->sql += QStringLiteral(" AND ") + QString::fromLatin1(arm.only);
    if (!afterCursor)
        return;
    // Up to the last day, and only the rows the book held when the ledger
    // was opened.
    s->sql += QStringLiteral(" AND %1 <= ? AND id <= ?").arg(date);
    s->values << c.to << c.lastIds[arm.rank];
    if (c.lastRank >= 0) {
        // After (date, rank, id): a later kind may share the date, an
        // earlier one only follows on a later date.
        if (arm.rank > c.lastRank) {
            s->sql += QStringLiteral(" AND %1 >= ?").arg(date);
            s->values << c.lastDate;
        } else if (arm.rank == c.lastRank) {
            s->sql += QStringLiteral(" AND (%1, id) > (?, ?)").arg(date);
            s->values << c.lastDate << c.lastId;
        } else {
            s->sql += QStringLiteral(" AND %1 > ?").arg(date);
            s->values << c.lastDate;
        }
    }
}

// Joins the arms of the mask, each with its own selection and the values
// it binds.
void addArms(Statement *s, const LedgerPageCursor &c, bool afterCursor,
             const std::function<QString(const Arm &)> &selected, const QVariantList &selectedValues = {})
{
    const Arm *arms = armsOf(c.party);
    bool joined = false;
    for (int i = 0; i < 3; ++i) {
        if (!(c.arms & (1 << i)))
            continue;
        if (joined)
            s->sql += QStringLiteral(" UNION ALL ");
        addArm(s, arms[i], selected(arms[i]), selectedValues, c, afterCursor);
        joined = true;
    }
}

bool run(QSqlQuery &q, const Statement &s)
{
    q.setForwardOnly(true);
    if (!q.prepare(s.sql))
        return false;
    for (const QVariant &v : s.values)
        q.addBindValue(v);
    return q.exec();
}

// Whether a customer's sales numbers could merge two sales in the whole
// read: a number not stored as text, or changed by the whole read's trim, or
// carried by another sale of the customer. Read from the customer's own
// sales in the index by customer, each number tested where it stands.
QString mergeableNumbersSql()
{
    static const QString sql = [] {
        QStringList spaces; // the characters the whole read's trim takes off
        for (char32_t c = 0; c <= 0xffff; ++c)
            if (QChar::isSpace(c))
                spaces << QString::number(c);
        return QStringLiteral("SELECT EXISTS (SELECT 1 FROM sales_ledgers WHERE customer_id = ? "
                              "AND (typeof(invoice_no) NOT IN ('text', 'null') OR invoice_no <> TRIM(invoice_no, char(%1)))) "
                              "OR EXISTS (SELECT 1 FROM sales_ledgers WHERE customer_id = ? AND invoice_no <> '' "
                              "GROUP BY invoice_no HAVING COUNT(*) > 1)")
            .arg(spaces.join(QStringLiteral(", ")));
    }();
    return sql;
}

// The arms the book has, as a mask (0: the sums cannot follow the whole
// read). A missing notes table, or receipts before the receipts page added
// their customer, give no rows, as in the whole read; a customer's ledger
// also needs numbers that merge no two of the customer's sales.
int armsToRead(LedgerParty party, int partyId)
{
    const QSqlDatabase db = appDatabase();
    const Arm *arms = armsOf(party);
    if (!tableExists(db, QString::fromLatin1(arms[0].table)))
        return 0;
    int mask = 1;
    if (tableExists(db, QString::fromLatin1(arms[2].table)))
        mask |= 4;
    if (party == LedgerParty::Supplier) {
        if (tableExists(db, kPaymentRecordsTable))
            mask |= 2;
        return columnExists(QStringLiteral("purchase_ledgers"), QStringLiteral("paid_amount")) ? mask : 0;
    }
    if (columnExists(kPaymentRecordsTable, QStringLiteral("customer_id"))) {
        if (!columnExists(kPaymentRecordsTable, QStringLiteral("receipt_no")))
            return 0;
        mask |= 2;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(mergeableNumbersSql()))
        return 0;
    q.addBindValue(partyId);
    q.addBindValue(partyId);
    return q.exec() && q.next() && q.value(0).toInt() == 0 ? mask : 0;
}

// The figures of the ledger from every row from the first day on, read in
// one statement: all of them are taken back for the opening, and those up
// to the last day make the period's totals, count and closing. False when
// the rows could not be read.
bool sumFigures(const LedgerPageCursor &c, qint64 stored, PartyLedger *out)
{
    Statement rows;
    addArms(
        &rows, c, false,
        [](const Arm &arm) {
            return QStringLiteral("%1, (%2 <= ?), %3")
                .arg(arm.rank)
                .arg(QString::fromLatin1(arm.date), QString::fromLatin1(arm.columns));
        },
        {c.to});
    QSqlQuery q(appDatabase());
    if (!run(q, rows))
        return false;
    qint64 moved = 0;
    out->totalDebit = 0;
    out->totalCredit = 0;
    out->transactions = 0;
    while (q.next()) {
        const LedgerRow row = armRow(c.party, q.value(0).toInt(), QString(), q, 2);
        moved += movedBy(c.party, row);
        if (!q.value(1).toBool())
            continue;
        out->totalDebit += row.debit;
        out->totalCredit += row.credit;
        ++out->transactions;
    }
    if (q.lastError().isValid())
        return false;
    out->opening = stored - moved;
    out->closing = out->opening + (c.party == LedgerParty::Customer ? out->totalDebit - out->totalCredit
                                                                    : out->totalCredit - out->totalDebit);
    return true;
}

// The last id of each kind's table as the ledger opens.
bool readLastIds(LedgerPageCursor *c)
{
    const Arm *arms = armsOf(c->party);
    QSqlQuery q(appDatabase());
    for (int i = 0; i < 3; ++i) {
        if (!(c->arms & (1 << i)))
            continue;
        if (!q.exec(QStringLiteral("SELECT MAX(id) FROM %1").arg(QString::fromLatin1(arms[i].table))) || !q.next())
            return false;
        c->lastIds[i] = q.value(0).toLongLong();
    }
    return true;
}

} // namespace

PartyLedger openPartyLedger(LedgerParty party, int partyId, const QDate &from, const QDate &to, int firstRows,
                            LedgerPageCursor *cursor)
{
    *cursor = LedgerPageCursor();
    cursor->party = party;
    cursor->partyId = partyId;
    cursor->from = from.toString(QStringLiteral("yyyy-MM-dd"));
    cursor->to = to.toString(QStringLiteral("yyyy-MM-dd"));

    cursor->arms = armsToRead(party, partyId);
    if (cursor->arms && readLastIds(cursor)) {
        PartyLedger failure;
        qint64 stored = 0;
        const bool customer = party == LedgerParty::Customer;
        const bool haveBalance =
            customer ? readBalance(kCustomerBalanceSql, partyId, true,
                                   QStringLiteral("Customer master data could not be loaded:\n\n"),
                                   QStringLiteral("Customer master data could not be loaded:\n\n"), &stored, &failure)
                     : readBalance(kSupplierBalanceSql, partyId, false,
                                   QStringLiteral("Opening balance query could not be prepared:\n\n"),
                                   QStringLiteral("Opening balance fetch failed:\n\n"), &stored, &failure);
        if (!haveBalance)
            return failure;
        PartyLedger out;
        if (sumFigures(*cursor, stored, &out)) {
            out.ok = true;
            out.rows.append(openingRow(cursor->from, out.opening));
            cursor->remaining = out.transactions;
            cursor->balance = out.opening;
            QString error;
            if (readPartyLedgerPage(cursor, firstRows, &out.rows, &error))
                return out;
            qDebug() << "Party ledger page error:" << error;
        }
    }
    // Read whole: nothing is left for the cursor.
    *cursor = LedgerPageCursor();
    return buildPartyLedger(party, partyId, from, to);
}

bool readPartyLedgerPage(LedgerPageCursor *cursor, int count, QList<LedgerRow> *rows, QString *error)
{
    if (cursor->remaining <= 0 || count <= 0)
        return true;
    Statement page;
    addArms(&page, *cursor, true, [](const Arm &arm) {
        return QStringLiteral("%1 AS k, %2 AS dt, id, %3")
            .arg(arm.rank)
            .arg(QString::fromLatin1(arm.date), QString::fromLatin1(arm.columns));
    });
    page.sql += QStringLiteral(" ORDER BY 2, 1, 3 LIMIT ?");
    page.values << count;
    QSqlQuery q(appDatabase());
    if (!run(q, page)) {
        *error = q.lastError().text();
        return false;
    }
    int read = 0;
    while (q.next()) {
        const int rank = q.value(0).toInt();
        const QString date = q.value(1).toString();
        LedgerRow row = armRow(cursor->party, rank, date, q, 3);
        cursor->balance += movedBy(cursor->party, row);
        row.balance = cursor->balance;
        rows->append(row);
        cursor->lastDate = date;
        cursor->lastRank = rank;
        cursor->lastId = q.value(2).toLongLong();
        ++read;
    }
    if (q.lastError().isValid()) {
        *error = q.lastError().text();
        return false;
    }
    // Fewer rows than counted: the book changed under the ledger; no more are offered.
    cursor->remaining = read < count ? 0 : cursor->remaining - read;
    return true;
}

namespace {

// How the list shows a party of each kind.
struct LedgerPartyKind
{
    QString prefix;
    QString unnamed;
    QString key;
};

const LedgerPartyKind kCustomerKind{QStringLiteral("Customer  \u2022  "), QStringLiteral("Unnamed Customer"),
                                    QStringLiteral("cust_")};
const LedgerPartyKind kSupplierKind{QStringLiteral("Supplier  \u2022  "), QStringLiteral("Unnamed Supplier"),
                                    QStringLiteral("supp_")};

LedgerPartyChoice partyChoice(const LedgerPartyKind &kind, int id, const QString &name)
{
    const QString shown = name.trimmed().isEmpty() ? kind.unnamed : name.trimmed();
    return {kind.prefix + shown, kind.key + QString::number(id)};
}

// The customers' statement a page at a time, in its order.
QString customerChoicesPageSql()
{
    return QString::fromLatin1(kCustomerChoicesSql) + QStringLiteral(" LIMIT :limit OFFSET :first");
}

class LedgerPartySource : public ComboListSource
{
public:
    bool count(int *entries, QString *error) override
    {
        QSqlQuery q(appDatabase());
        q.setForwardOnly(true);
        if (!runQuery(q, QStringLiteral("SELECT (SELECT COUNT(*) FROM customers), (SELECT COUNT(*) FROM suppliers)"),
                      {}, error)
            || !q.next())
            return false;
        m_customers = q.value(0).toInt();
        *entries = m_customers + q.value(1).toInt();
        return true;
    }

    bool read(int first, int limit, const QVariant &, QList<ComboEntry> *out, QString *error) override
    {
        const int end = first + limit;
        if (first < m_customers) {
            QSqlQuery q(appDatabase());
            q.setForwardOnly(true);
            const QVariantMap page{{QStringLiteral(":limit"), std::min(end, m_customers) - first},
                                   {QStringLiteral(":first"), first}};
            if (!runNamedQuery(q, customerChoicesPageSql(), page, error))
                return false;
            while (q.next())
                add(out, partyChoice(kCustomerKind, q.value(0).toInt(), q.value(1).toString()));
        }
        if (end <= m_customers)
            return true;
        // Few suppliers, in the order their statement gives: read whole once reached.
        if (!m_suppliersRead) {
            if (!listSupplierChoices(&m_suppliers, error))
                return false;
            m_suppliersRead = true;
        }
        for (int i = std::max(0, first - m_customers); i < end - m_customers && i < m_suppliers.size(); ++i)
            add(out, partyChoice(kSupplierKind, m_suppliers.at(i).id, m_suppliers.at(i).name));
        return true;
    }

private:
    static void add(QList<ComboEntry> *out, const LedgerPartyChoice &choice)
    {
        out->append(ComboEntry{choice.text, choice.key, QVariant(), QVariant()});
    }

    int m_customers = 0;
    bool m_suppliersRead = false;
    QList<PartyChoice> m_suppliers;
};

} // namespace

QList<LedgerPartyChoice> loadLedgerPartyChoices(bool *whole)
{
    QList<LedgerPartyChoice> out;
    bool read = true;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(kCustomerChoicesSql))) {
        qDebug() << "Customer prepare error:" << q.lastError().text();
        read = false;
    } else if (!q.exec()) {
        qDebug() << "Customer load error:" << q.lastError().text();
        read = false;
    } else {
        while (q.next())
            out.append(partyChoice(kCustomerKind, q.value(0).toInt(), q.value(1).toString()));
    }

    QList<PartyChoice> suppliers;
    QString error;
    if (!listSupplierChoices(&suppliers, &error)) {
        qDebug() << "Supplier load error:" << error;
        read = false;
    }
    for (const PartyChoice &s : std::as_const(suppliers))
        out.append(partyChoice(kSupplierKind, s.id, s.name));
    if (whole)
        *whole = read;
    return out;
}

std::unique_ptr<ComboListSource> ledgerPartySource()
{
    // Without the index of names each page would sort every customer.
    if (!databaseAvailable()
        || !bookHoldsIndexLeading(QStringLiteral("customers"), QString::fromLatin1(kCustomerChoicesKeys)))
        return nullptr;
    return std::make_unique<LedgerPartySource>();
}

QStringList ledgerPartyPrefixes()
{
    return {kCustomerKind.prefix, kSupplierKind.prefix};
}

bool readLedgerPartyTextsBeyond(int plainChars, QStringList *out, QString *error)
{
    out->clear();
    QStringList customers;
    QStringList suppliers;
    if (!readPickerTextsBeyond(PickerList::EveryCustomer, QVariant(), plainChars, &customers, error)
        || !readPickerTextsBeyond(PickerList::Suppliers, QVariant(), plainChars, &suppliers, error))
        return false;
    // A blank name shows as its kind's word, whether or not one is there.
    for (const LedgerPartyKind *kind : {&kCustomerKind, &kSupplierKind}) {
        if (kind->unnamed.size() > plainChars)
            out->append(kind->prefix + kind->unnamed);
    }
    for (const QString &name : std::as_const(customers))
        out->append(partyChoice(kCustomerKind, 0, name).text);
    for (const QString &name : std::as_const(suppliers))
        out->append(partyChoice(kSupplierKind, 0, name).text);
    return true;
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
    out.balance = storedPaise(q.value(2));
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
