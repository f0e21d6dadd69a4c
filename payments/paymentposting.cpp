/*
 * Posts a supplier payment, customer receipt or office expense to the database, and supplies the
 * party lists and balance cards to choose from. Posting first refuses input it cannot use and
 * compares the amount with the party's stored due, then writes inside one transaction: a logbook
 * row for every type, and for a party also a payment record and a lowered balance. Money is
 * compared and subtracted in whole paise, while the tables keep rupees. The outcome and the texts
 * to show come back in a PaymentResult, and only a finished commit gives Posted.
 */
#include "paymentposting.h"

#include "core/preparedquery.h"
#include "core/schema.h"
#include "core/transaction.h"
#include "books/documentprefixes.h"
#include "books/money.h"
#include "books/paymentmethods.h"
#include "payments/paymenttables.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The four list and entry statements return id, name and balance in this order, since partyEntry
// reads them by position; the balance column is named differently in the two tables.
const char *const kSupplierList = "SELECT id, name, opening_bal FROM suppliers ORDER BY name ASC";
const char *const kCustomerList = "SELECT id, name, opening_balance FROM customers ORDER BY name ASC";
const char *const kSupplierEntry = "SELECT id, name, opening_bal FROM suppliers WHERE id = ?";
const char *const kCustomerEntry = "SELECT id, name, opening_balance FROM customers WHERE id = ?";

// The card's sums in paise, each row read by the one rule (%1).
const char *const kSupplierBilled = "SELECT %1 FROM purchase_ledgers WHERE supplier_id=:id";
// Supplier records are found by party_id and customer records by customer_id, each together with
// party_type; the two inserts below fill the same columns, otherwise a posted payment would be
// absent from these sums.
const char *const kSupplierPaid = "SELECT %1 FROM payment_records WHERE party_id=:id AND party_type='Supplier'";
const char *const kSupplierBalance = "SELECT opening_bal FROM suppliers WHERE id=:id";
const char *const kCustomerSales = "SELECT %1 FROM sales_ledgers WHERE customer_id=:id";
const char *const kCustomerReceived = "SELECT %1 FROM payment_records WHERE customer_id=:id AND party_type='Customer'";
const char *const kCustomerBalance = "SELECT opening_balance FROM customers WHERE id=:id";

const char *const kInsertLogbook = R"(INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, payment_date, remarks) VALUES (:cat,:party,:amt,:mode,:date,:remarks))";
const char *const kInsertSupplierRecord = R"(INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) VALUES (:dt,:pid,'Supplier',:amt,:mode,:remarks))";
const char *const kInsertCustomerRecord = R"(INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode, remarks) VALUES (:dt,:cid,:rno,'Customer',:amt,:mode,:remarks))";
// The lowered due: the stored one's paise by the one rule less the amount's,
// kept as rupees of whole paise, so paying the whole due leaves exactly 0.
QString lowerBalanceSql(const QString &table, const QString &column)
{
    // For a stored 1500.00 and a payment of 500.00 this is (150000 - 50000) / 100.0 = 1000.00.
    // Dividing by 100.0 keeps the paise, which a whole-number division would cut off. The
    // subtraction works on the balance stored when the update runs, not on a figure read earlier.
    return QStringLiteral("UPDATE %1 SET %2 = (%3 - :paise) / 100.0 WHERE id = :id")
        .arg(table, column, storedPaiseSql(column));
}

const QString kRed = QStringLiteral("color:#dc4b4b;font-size:20px;font-weight:700;");
const QString kGreen = QStringLiteral("color:#168a72;font-size:20px;font-weight:700;");
const QString kBlue = QStringLiteral("color:#1769e0;font-size:20px;font-weight:700;");

// A figure of the card in paise: a stored balance read by the one rule, or
// the sum of a column's rows so read (%1). A query that fails or returns
// nothing gives 0.
qint64 cardPaise(const char *sql, int id, const char *sumColumn = nullptr)
{
    QString statement = QString::fromLatin1(sql);
    if (sumColumn)
        statement = statement.arg(storedPaiseSumSql(QLatin1String(sumColumn)));
    QSqlQuery q(appDatabase());
    if (!q.prepare(statement))
        return 0;
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return 0;
    // A sum is already in paise; a plain balance column still holds rupees and goes through
    // storedPaise.
    return sumColumn ? q.value(0).toLongLong() : storedPaise(q.value(0));
}

// A party's list entry from a row of the statements above.
PaymentParty partyEntry(bool supplier, const QSqlQuery &row)
{
    const QString icon = supplier ? QStringLiteral("\U0001F3E2 ") : QStringLiteral("\U0001F464 ");
    PaymentParty p;
    p.id = row.value(0).toInt();
    p.name = row.value(1).toString().trimmed();
    p.balance = storedPaise(row.value(2));
    p.text = icon + p.name;
    // Only an open due is added to the name; a settled party or one with an advance is listed by
    // name alone, though p.balance keeps the negative figure.
    if (p.balance > 0)
        p.text += (supplier ? QStringLiteral(" (Payable: ₹ %1)") : QStringLiteral(" (Due: ₹ %1)"))
                      .arg(paiseText(p.balance));
    return p;
}

// The amount and receipt number keep their defaults, so only the outcome and the texts say
// anything about a posting that did not happen.
PaymentResult refuse(PaymentResult::Outcome outcome, const QString &title, const QString &text)
{
    PaymentResult r;
    r.outcome = outcome;
    r.title = title;
    r.text = text;
    return r;
}

PaymentResult failed(const QString &title, const QString &text)
{
    return refuse(PaymentResult::Failed, title, text);
}

} // namespace

PaymentType paymentTypeAt(int position)
{
    // The positions follow paymentTypeTexts(), so both orders have to change together. Any other
    // position, including the -1 of an empty selection, is taken as an office expense.
    switch (position) {
    case 0:
        return PaymentType::SupplierPayment;
    case 1:
        return PaymentType::CustomerReceipt;
    default:
        return PaymentType::OfficeExpense;
    }
}

// The text is stored as the category of the logbook row, and the logbook tells receipts and
// supplier payments apart by the words Receipt and Supplier in it. Rewording it could change the
// colours and sums there.
QString paymentCategory(PaymentType type)
{
    switch (type) {
    case PaymentType::SupplierPayment:
        return kLogbookSupplierPayment;
    case PaymentType::CustomerReceipt:
        return kLogbookCustomerReceipt;
    case PaymentType::OfficeExpense:
        break;
    }
    return kLogbookOfficeExpense;
}

QStringList paymentTypeTexts()
{
    return {kLogbookSupplierPayment, kLogbookCustomerReceipt, kLogbookOfficeExpense};
}

QStringList officeExpenseHeads()
{
    return {QStringLiteral("Office Rent"), QStringLiteral("Electricity Bill"),
            QStringLiteral("Internet & Telecom"), QStringLiteral("Office Tea & Refreshment"),
            QStringLiteral("Stationery & Logistics"), QStringLiteral("Miscellaneous Expenses")};
}

QList<PaymentParty> loadPaymentParties(PaymentType type)
{
    QList<PaymentParty> parties;
    // Expense heads are fixed texts, not table rows, so they need no database, and their id and
    // balance stay at the defaults.
    if (type == PaymentType::OfficeExpense) {
        for (const QString &head : officeExpenseHeads()) {
            PaymentParty p;
            p.name = head;
            p.text = QStringLiteral("\U0001F4C2 ") + head;
            parties << p;
        }
        return parties;
    }
    const bool supplier = type == PaymentType::SupplierPayment;
    if (!databaseAvailable())
        return parties;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    // A failed query looks like an empty table to the caller; only the debug log tells them apart.
    if (!q.exec(QString::fromLatin1(supplier ? kSupplierList : kCustomerList))) {
        qDebug() << "Payment party list error:" << q.lastError().text();
        return parties;
    }
    while (q.next())
        parties << partyEntry(supplier, q);
    return parties;
}

bool loadPaymentParty(PaymentType type, int id, PaymentParty *party)
{
    // An expense head has no row to read again. The caller's party is written only when a row was
    // found, so its old entry survives every false.
    if (type == PaymentType::OfficeExpense || !databaseAvailable())
        return false;
    const bool supplier = type == PaymentType::SupplierPayment;
    QSqlQuery q(appDatabase());
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(supplier ? kSupplierEntry : kCustomerEntry)))
        return false;
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return false;
    *party = partyEntry(supplier, q);
    return true;
}

PaymentBalanceCard partyBalanceCard(PaymentType type, int partyId)
{
    if (type == PaymentType::OfficeExpense)
        return expenseAccountCard();
    const bool supplier = type == PaymentType::SupplierPayment;
    // Billed and paid only fill the history line. The headline comes from the stored balance,
    // which posting lowers, and is not worked out as billed minus paid, so the figures need not
    // add up.
    const qint64 billed = cardPaise(supplier ? kSupplierBilled : kCustomerSales, partyId, "total_amount");
    const qint64 paid = cardPaise(supplier ? kSupplierPaid : kCustomerReceived, partyId, "amount");
    const qint64 paise = cardPaise(supplier ? kSupplierBalance : kCustomerBalance, partyId);

    PaymentBalanceCard card;
    if (paise > 0) {
        card.title = supplier ? QStringLiteral("AMOUNT PAYABLE") : QStringLiteral("PARTY OUTSTANDING / DUE");
        card.amountStyle = kRed;
        card.amountText = formatRupees(rupeesOf(paise));
    } else if (paise < 0) {
        card.title = supplier ? QStringLiteral("ADVANCE GIVEN") : QStringLiteral("ADVANCE / EXCESS PAID");
        card.amountStyle = kGreen;
        // The sign is turned for display because the title already says that this is an advance:
        // -25000 paise is shown as 250 rupees.
        card.amountText = formatRupees(rupeesOf(-paise));
    } else {
        card.title = QStringLiteral("ACCOUNT STATUS");
        card.amountStyle = kBlue;
        card.amountText = QStringLiteral("₹ 0.00 • Settled");
    }
    card.history = (supplier ? QStringLiteral("Billed: ₹ %1  |  Paid: ₹ %2")
                             : QStringLiteral("Total Sales: ₹ %1  |  Received: ₹ %2"))
                       .arg(paiseText(billed), paiseText(paid));
    return card;
}

// No query runs here, so the card can also be made while the database is closed.
PaymentBalanceCard expenseAccountCard()
{
    PaymentBalanceCard card;
    card.title = QStringLiteral("EXPENSE ACCOUNT");
    card.amountStyle = kBlue;
    card.amountText = QStringLiteral("Office Expense");
    card.history = QStringLiteral("Outward transaction • No party balance adjustment");
    return card;
}

// The order matters: checks of the input come first, then the due, then the transaction with all
// its writes. Once it has begun, every failure returns before commit(), so the logbook row, the
// payment record and the lowered balance reach that one commit together.
PaymentResult postPayment(const PaymentInput &input)
{
    if (!input.hasParty)
        return refuse(PaymentResult::NoParty, QStringLiteral("Input Required"),
                      QStringLiteral("Transaction process karne ke liye valid Account/Party select karein!"));
    double amount = 0.0;
    if (!readAmount(input.amountText, &amount))
        return refuse(PaymentResult::InvalidAmount, QStringLiteral("Invalid Amount"),
                      QStringLiteral("Valid amount fill karein!"));
    // Trimmed first, so remarks of blanks alone count as empty and each table gets its own default
    // text.
    const QString remarks = input.remarks.trimmed();
    const QString date = input.date.toString(QStringLiteral("yyyy-MM-dd"));
    const bool supplier = input.type == PaymentType::SupplierPayment;
    const bool customer = input.type == PaymentType::CustomerReceipt;

    // The transaction and all writes below use this one connection; a statement on another would
    // run outside the transaction.
    QSqlDatabase db = appDatabase();
    if (!db.isValid() || !db.isOpen())
        return failed(QStringLiteral("Database Error"), QStringLiteral("Database connection is not open."));

    // The due, compared in paise by the one rule: a stored 0.7999999999999999
    // is the 0.80 shown, a balance that is no number (or cannot be read) none.
    const qint64 amountPaise = toPaise(amount);
    if (supplier || customer) {
        const qint64 duePaise = cardPaise(supplier ? kSupplierBalance : kCustomerBalance, input.partyId);
        if (duePaise <= 0)
            return refuse(PaymentResult::NoPendingDues, QStringLiteral("No Pending Dues"),
                          supplier ? QStringLiteral("Is Supplier ka koi bill pending nahi hai (Already settled)!")
                                   : QStringLiteral("Is Customer ka koi bill pending nahi hai (Already settled)!"));
        // Paying exactly the due is allowed: against 80.00, a payment of 80.00 passes and 80.01 is
        // refused, as 8001 paise exceed 8000.
        if (amountPaise > duePaise) {
            const QString due = paiseText(duePaise);
            return supplier
                       ? refuse(PaymentResult::ExcessAmount, QStringLiteral("Excess Payment"),
                                QStringLiteral("Outstanding amount (₹ %1) se zyada payment nahi kar sakte!").arg(due))
                       : refuse(PaymentResult::ExcessAmount, QStringLiteral("Excess Receipt"),
                                QStringLiteral("Pending due (₹ %1) se zyada receive nahi kar sakte!").arg(due));
        }
    }

    // A receipt's number is drawn inside: the write lock from the begin keeps
    // another writer from drawing it too.
    DbTransaction transaction(db, DbTransaction::Immediate, QStringLiteral("Payment posting"));
    if (!transaction.begun())
        return failed(QStringLiteral("Transaction Error"),
                      QStringLiteral("Database transaction start nahi ho paya."));

    QString error;
    QSqlQuery log(db);
    // Written for all three types; for an office expense it is the only row. It keeps the party as
    // text, while the id goes to the payment record.
    if (!runNamedQuery(log, QString::fromLatin1(kInsertLogbook),
                  {{QStringLiteral(":cat"), paymentCategory(input.type)},
                   {QStringLiteral(":party"), input.partyOrHead},
                   {QStringLiteral(":amt"), amount},
                   {QStringLiteral(":mode"), input.mode},
                   {QStringLiteral(":date"), date},
                   {QStringLiteral(":remarks"),
                    remarks.isEmpty() ? QStringLiteral("Financial Transaction") : remarks}},
                  &error))
        return failed(QStringLiteral("Database Write Error"),
                      QStringLiteral("Transaction log create nahi hua.\n\n") + error);

    PaymentResult result;
    if (customer) {
        // Never number a receipt from a count that could not be read.
        qint64 receipts = 0;
        QString countError;
        if (!countCustomerReceipts(db, &receipts, &countError))
            return failed(QStringLiteral("Database Error"),
                          QStringLiteral("Receipt number generate nahi ho paya.\n\n") + countError);
        // With 41 receipts counted, the number is the prefix and 0042. The width of 4 is only a
        // minimum: 12345 keeps its five digits.
        result.receiptNo = kReceiptPrefix
                           + QString::number(receipts + 1).rightJustified(4, QLatin1Char('0'));

        QSqlQuery record(db);
        if (!runNamedQuery(record, QString::fromLatin1(kInsertCustomerRecord),
                      {{QStringLiteral(":dt"), date},
                       {QStringLiteral(":cid"), input.partyId},
                       {QStringLiteral(":rno"), result.receiptNo},
                       {QStringLiteral(":amt"), amount},
                       {QStringLiteral(":mode"), input.mode},
                       {QStringLiteral(":remarks"),
                        remarks.isEmpty() ? QStringLiteral("Received from Customer") : remarks}},
                      &error))
            return failed(QStringLiteral("Ledger Sync Error"),
                          QStringLiteral("Customer Ledger integration fail hui.\n\n") + error);

        // The payment is bound as whole paise, as the statement subtracts before dividing; the
        // rupee amount here would lower the due by a hundredth of the payment.
        QSqlQuery lower(db);
        if (!runNamedQuery(lower, lowerBalanceSql(QStringLiteral("customers"), QStringLiteral("opening_balance")),
                      {{QStringLiteral(":paise"), amountPaise}, {QStringLiteral(":id"), input.partyId}},
                      &error))
            return failed(QStringLiteral("Balance Sync Error"),
                          QStringLiteral("Customer balance update nahi hua.\n\n") + error);
    } else if (supplier) {
        // The supplier side mirrors the customer's, but is keyed by party_id and draws no receipt
        // number, so result.receiptNo stays at its default.
        QSqlQuery record(db);
        if (!runNamedQuery(record, QString::fromLatin1(kInsertSupplierRecord),
                      {{QStringLiteral(":dt"), date},
                       {QStringLiteral(":pid"), input.partyId},
                       {QStringLiteral(":amt"), amount},
                       {QStringLiteral(":mode"), input.mode},
                       {QStringLiteral(":remarks"),
                        remarks.isEmpty() ? QStringLiteral("Paid to Supplier") : remarks}},
                      &error))
            return failed(QStringLiteral("Ledger Sync Error"),
                          QStringLiteral("Supplier Ledger integration fail hui.\n\n") + error);

        QSqlQuery lower(db);
        if (!runNamedQuery(lower, lowerBalanceSql(QStringLiteral("suppliers"), QStringLiteral("opening_bal")),
                      {{QStringLiteral(":paise"), amountPaise}, {QStringLiteral(":id"), input.partyId}},
                      &error))
            return failed(QStringLiteral("Balance Sync Error"),
                          QStringLiteral("Supplier balance update nahi hua.\n\n") + error);
    }

    QString commitError;
    // The success outcome and texts are set only after this, since a commit can still fail when
    // every statement has worked.
    if (!transaction.commit(&commitError))
        return failed(QStringLiteral("Commit Error"),
                      QStringLiteral("Transaction commit nahi ho paya.\n\n") + commitError);

    result.outcome = PaymentResult::Posted;
    result.amount = amount;
    result.title = QStringLiteral("Orvi-Q Accounts Desk");
    result.text = QStringLiteral("Transaction of ₹ %1 processed successfully!").arg(paiseText(amountPaise));
    return result;
}
