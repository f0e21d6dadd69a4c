/*
 * Tests of the ledger build, each on a new small database with the clock held at one moment. A
 * test stores a balance and its movements through the fixture helpers, builds a ledger and checks
 * the opening, the running balances, the totals and the closing. The later tests build one ledger
 * twice, with buildPartyLedger in a single read and with openPartyLedger and readPartyLedgerPage
 * in pages, and require the same result from both. The stored balance is taken to include the
 * movements already, so a test must store a figure that agrees with the rows it adds.
 */
#include "ledgerfixture.h"
#include "books/money.h"
#include "core/clock.h"
#include "payments/partyledger.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

// The ledger build on small books: the opening taken back from the stored
// balance, the period's rows in date order, and a closing that meets the
// stored balance when the period ends today.
class PartyLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each row of a
    // data-driven one, so no movement or changed clock passes from one case to the next.
    void init();
    void cleanup();

    void customerLedgerTakesBackTheMonthAndMergesByDate();
    void sameDateListsSalesThenReceiptsThenNotes();
    void sameDateAndKindKeepStoredOrder();
    void saleCountsOncePerInvoiceNumber();
    void supplierLedgerOpensAtTheEnteredPayable();
    void supplierBillWithoutPaidColumnIsPaidUnlessOnCredit();
    // A slot named after a test with _data added fills the table of cases, and the test itself
    // then runs once per row. The pair must keep matching names, or QFETCH finds no data.
    void periodEdges_data();
    void periodEdges();
    void freshFileBuildsWithoutReceiptColumns();
    void missingCustomerStopsWithItsMessage();
    void balanceWordsAndColours_data();
    void balanceWordsAndColours();
    void countTextsAndResultLine();
    void reminderNumbers_data();
    void reminderNumbers();
    void pagesMatchTheWholeRead_data();
    void pagesMatchTheWholeRead();
    void mergeableNumbersAreReadWhole_data();
    void mergeableNumbersAreReadWhole();
    void restOfAnOpenedLedger_data();
    void restOfAnOpenedLedger();
    void figuresMatchTheWalk_data();
    void figuresMatchTheWalk();
    void oddFiguresMatchTheWalk_data();
    void oddFiguresMatchTheWalk();

private:
    // Owned here and replaced in init. The fixture helpers take it by reference, so it must exist
    // before the first of them is called.
    std::unique_ptr<TestDatabase> m_db;
};

// The database comes first because each test writes to it at once. Today is fixed at 28 February
// 2026, the day on which many of the periods below end.
void PartyLedgerTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    Clock::setNow(QDateTime(QDate(2026, 2, 28), QTime(10, 0)));
}

// The real clock returns before the database goes, so a fixed time can't outlive the test that
// asked for it.
void PartyLedgerTest::cleanup()
{
    Clock::reset();
    m_db.reset();
}

namespace {
// Running balances in rupees, from index 1 because row 0 is the opening. A ledger that failed has
// no rows, and the loop then gives an empty list instead of reading out of range.
QList<double> balances(const PartyLedger &l)
{
    QList<double> out;
    for (int i = 1; i < l.rows.size(); ++i)
        out << rupeesOf(l.rows.at(i).balance);
    return out;
}
// Gives date and particulars joined by a space, not the kind field, so one comparison checks both
// the order of the rows and their wording. The opening row is left out here too.
QStringList kinds(const PartyLedger &l)
{
    QStringList out;
    for (int i = 1; i < l.rows.size(); ++i)
        out << l.rows.at(i).date + QLatin1Char(' ') + l.rows.at(i).particulars;
    return out;
}
} // namespace

void PartyLedgerTest::customerLedgerTakesBackTheMonthAndMergesByDate()
{
    // Stored 1,650.00 = what the customer owed on 1 January (1,250.00)
    // + 900.00 credit sale - 320.00 receipt - 120.00 - 60.00 notes.
    const int c = ledgerCustomer(*m_db, "Ramesh Traders", 1650.0);
    // The receipt is the earliest movement, and the tables for sales, receipts and notes are read
    // separately, so the expected order shows that the rows are merged by date and not listed
    // table by table.
    ledgerReceipt(*m_db, c, "2026-01-05", 320.0, "Cash", "part");
    ledgerSale(*m_db, c, "2026-01-12", 900.0, "Credit (Udhaar)", "INV-2026-0001");
    // Paid by bank at once, so it never became a debt: it must neither be listed nor change the
    // opening. Counting it would take back 450.00 too much and open the ledger at 800.00.
    ledgerSale(*m_db, c, "2026-01-14", 450.0, "Bank / UPI / Online", "INV-2026-0002");
    ledgerCreditNote(*m_db, c, "INV-2026-0001", "2026-01-20", 120.0);
    ledgerCreditNote(*m_db, c, "INV-2026-0001", "2026-01-25", 60.0);

    const PartyLedger l = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 1, 1), QDate(2026, 2, 28));
    QVERIFY(l.ok);
    QCOMPARE(rupeesOf(l.opening), 1250.0);
    // The opening row is not a transaction: five rows, four transactions.
    QCOMPARE(l.transactionCount(), 4);
    QCOMPARE(kinds(l), QStringList({"2026-01-05 Payment Received - part", "2026-01-12 Sales Invoice",
                                    "2026-01-20 Sales Return (Credit Note)",
                                    "2026-01-25 Sales Return (Credit Note)"}));
    // From 1,250.00: less 320.00 is 930.00, plus 900.00 is 1,830.00, less 120.00 is 1,710.00, less
    // 60.00 is 1,650.00, the stored balance again.
    QCOMPARE(balances(l), QList<double>({930.0, 1830.0, 1710.0, 1650.0}));
    QCOMPARE(rupeesOf(l.totalDebit), 900.0);
    // The receipt and both notes are credits: 320.00 + 120.00 + 60.00 = 500.00.
    QCOMPARE(rupeesOf(l.totalCredit), 500.0);
    QCOMPARE(rupeesOf(l.closing), 1650.0);

    // The opening row carries the From date, although no movement took place on that day, and a
    // fixed word in place of a document number.
    const LedgerRow opening = l.rows.first();
    QCOMPARE(opening.kind, LedgerRow::Opening);
    QCOMPARE(opening.date, QStringLiteral("2026-01-01"));
    QCOMPARE(opening.reference, QStringLiteral("OPENING"));
    const LedgerRow receipt = l.rows.at(1);
    QCOMPARE(receipt.reference, QStringLiteral("REC-0001"));
    QCOMPARE(receipt.mode, QStringLiteral("Cash"));
    QCOMPARE(rupeesOf(receipt.credit), 320.0);
    // A credit note is referred to by the invoice it was given against, so a sale and its notes
    // can show the same reference.
    const LedgerRow note = l.rows.at(4);
    QCOMPARE(note.reference, QStringLiteral("INV-2026-0001"));
    QCOMPARE(note.mode, QStringLiteral("Credit Note"));
}

void PartyLedgerTest::sameDateListsSalesThenReceiptsThenNotes()
{
    // The sale of 800.00 less the receipts of 100.00 and 150.00 and the note of 50.00 leaves the
    // stored 500.00, so the ledger must open at 0.
    const int c = ledgerCustomer(*m_db, "Same Day", 500.0);
    // Stored in the reverse order: note, second receipt, first receipt, sale.
    ledgerCreditNote(*m_db, c, "INV-2026-0001", "2026-02-10", 50.0);
    ledgerReceipt(*m_db, c, "2026-02-10", 100.0, "Cash");   // REC-0001
    ledgerReceipt(*m_db, c, "2026-02-10", 150.0, "Card", ""); // REC-0002
    ledgerSale(*m_db, c, "2026-02-10", 800.0, "Credit (Udhaar)", "INV-2026-0001");

    const PartyLedger l = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(l.ok);
    QStringList refs;
    for (int i = 1; i < l.rows.size(); ++i)
        refs << l.rows.at(i).reference;
    // The invoice number stands first for the sale and last for its note. Within one kind the
    // stored order holds, so REC-0001 comes before REC-0002.
    QCOMPARE(refs, QStringList({"INV-2026-0001", "REC-0001", "REC-0002", "INV-2026-0001"}));
    QCOMPARE(rupeesOf(l.opening), 0.0);
    // With the sale first the balance rises to 800.00 and then falls. Listing the rows as stored
    // would start at -50.00 and still close at 500.00, so the closing alone could not catch a
    // wrong order.
    QCOMPARE(balances(l), QList<double>({800.0, 700.0, 550.0, 500.0}));
}

void PartyLedgerTest::sameDateAndKindKeepStoredOrder()
{
    // Numbers whose text order is not their stored order.
    const int c = ledgerCustomer(*m_db, "Long Standing", 950.0);
    // Compared as text, INV-2026-10000 comes before INV-2026-9999, because 1 sorts before 9. A
    // sort by number would swap the two sales, and the receipts and notes below would be swapped
    // in the same way.
    ledgerSale(*m_db, c, "2026-02-10", 500.0, "Credit (Udhaar)", "INV-2026-9999");
    ledgerSale(*m_db, c, "2026-02-10", 700.0, "Credit (Udhaar)", "INV-2026-10000");
    // The plain INSERT below names customer_id, a column payment_records lacks in a new database,
    // so the tables must be brought up to date first. Writing the SQL here lets the test choose
    // the receipt numbers.
    ensurePaymentTables();
    for (const char *number : {"REC-9999", "REC-10000"})
        QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, "
                           "payment_mode, remarks) VALUES ('2026-02-10', ?, ?, 'Customer', 100, 'Cash', '')",
                           {c, QString::fromLatin1(number)}));
    ledgerCreditNote(*m_db, c, "INV-2026-9999", "2026-02-10", 20.0);
    ledgerCreditNote(*m_db, c, "INV-2026-10000", "2026-02-10", 30.0);

    const PartyLedger customer =
        buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(customer.ok);
    QStringList refs;
    for (int i = 1; i < customer.rows.size(); ++i)
        refs << customer.rows.at(i).reference;
    QCOMPARE(refs, (QStringList{"INV-2026-9999", "INV-2026-10000", "REC-9999", "REC-10000",
                                "INV-2026-9999", "INV-2026-10000"}));
    // The two sales differ in amount, as do the two notes, so a swap within either pair would also
    // change a balance on the way: 700.00 in place of 500.00 first, for example.
    QCOMPARE(balances(customer), (QList<double>{500.0, 1200.0, 1100.0, 1000.0, 980.0, 950.0}));

    // The supplier's side keeps the same rule: bills of 200.00 and 100.00 less notes of 20.00 and
    // 30.00 make the stored 250.00.
    const int s = ledgerSupplier(*m_db, "Old Supplier", 250.0);
    ledgerBill(*m_db, s, "B-9", "2026-02-10", 200.0, 0.0, "Credit (Udhaar)");
    ledgerBill(*m_db, s, "B-10", "2026-02-10", 100.0, 0.0, "Credit (Udhaar)");
    ledgerDebitNote(*m_db, s, "B-9", "2026-02-10", 20.0);
    ledgerDebitNote(*m_db, s, "B-10", "2026-02-10", 30.0);
    const PartyLedger supplier =
        buildPartyLedger(LedgerParty::Supplier, s, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(supplier.ok);
    refs.clear();
    for (int i = 1; i < supplier.rows.size(); ++i)
        refs << supplier.rows.at(i).reference;
    QCOMPARE(refs, (QStringList{"B-9", "B-10", "B-9", "B-10"}));
}

void PartyLedgerTest::saleCountsOncePerInvoiceNumber()
{
    // The stored balance holds the 300.00 once, as the ledger must. Counting both rows of
    // INV-2026-0007 would take back 600.00 and open at -300.00.
    const int c = ledgerCustomer(*m_db, "Twice", 300.0);
    ledgerSale(*m_db, c, "2026-02-03", 300.0, "Credit (Udhaar)", "INV-2026-0007");
    ledgerSale(*m_db, c, "2026-02-03", 300.0, "Credit (Udhaar)", "INV-2026-0007");
    // A cash first row keeps the number out, even with a credit row after it.
    ledgerSale(*m_db, c, "2026-02-04", 90.0, "Cash", "INV-2026-0008");
    // The first row stored under a number decides for that number. INV-2026-0008 began as a cash
    // sale, so its later credit row of 90.00 is not listed and not taken back either.
    ledgerSale(*m_db, c, "2026-02-05", 90.0, "Credit (Udhaar)", "INV-2026-0008");

    const PartyLedger l = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(l.ok);
    QCOMPARE(l.transactionCount(), 1);
    QCOMPARE(rupeesOf(l.opening), 0.0);
    QCOMPARE(rupeesOf(l.closing), 300.0);
}

void PartyLedgerTest::supplierLedgerOpensAtTheEnteredPayable()
{
    // Entered at 300.00; the bills added 2,000.00 + 0 + 750.00, then a payment
    // of 1,250.00 and a debit note of 100.00: the stored payable is 1,700.00.
    const int s = ledgerSupplier(*m_db, "Shree Wholesale", 1700.0);
    ledgerBill(*m_db, s, "M001", "2026-02-03", 2000.0, 0.0, "Credit (Udhaar)");
    ledgerBill(*m_db, s, "M002", "2026-02-06", 800.0, 800.0, "Cash");
    ledgerBill(*m_db, s, "M003", "2026-02-10", 1100.0, 350.0, "Credit (Udhaar)");
    ledgerSupplierPayment(*m_db, s, "2026-02-15", 1250.0, "Bank / UPI", "Feb settlement");
    ledgerDebitNote(*m_db, s, "M001", "2026-02-20", 100.0);

    const PartyLedger l = buildPartyLedger(LedgerParty::Supplier, s, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(l.ok);
    QCOMPARE(rupeesOf(l.opening), 300.0);
    QCOMPARE(rupeesOf(l.closing), 1700.0);
    QCOMPARE(l.transactionCount(), 5);
    // A bill moves the payable by its total less what was paid with it: 300.00 + 2,000.00 =
    // 2,300.00, then 800.00 - 800.00 changes nothing, then 1,100.00 - 350.00 gives 3,050.00. The
    // payment and the debit note bring it down to 1,700.00.
    QCOMPARE(balances(l), QList<double>({2300.0, 2300.0, 3050.0, 1800.0, 1700.0}));
    QCOMPARE(rupeesOf(l.totalCredit), 3900.0);
    // Money paid with a bill counts as a debit next to the later payment and the note, 2,500.00 in
    // all. The credits of 3,900.00 less these debits are the 1,400.00 between opening and closing.
    QCOMPARE(rupeesOf(l.totalDebit), 800.0 + 350.0 + 1250.0 + 100.0);

    // A bill paid in full still gets its row, with equal amounts on both sides, so the purchase is
    // visible although the balance stands still.
    const LedgerRow cashBill = l.rows.at(2);
    QCOMPARE(cashBill.particulars, QStringLiteral("Purchase Bill"));
    QCOMPARE(rupeesOf(cashBill.credit), 800.0);
    QCOMPARE(rupeesOf(cashBill.debit), 800.0);
    const LedgerRow payment = l.rows.at(4);
    QCOMPARE(payment.particulars, QStringLiteral("Payment Made - Feb settlement"));
    QCOMPARE(payment.mode, QStringLiteral("Bank / UPI"));
    QCOMPARE(rupeesOf(payment.debit), 1250.0);
    const LedgerRow note = l.rows.at(5);
    QCOMPARE(note.particulars, QStringLiteral("Purchase Return (Debit Note)"));
    QCOMPARE(note.reference, QStringLiteral("M001"));
    QCOMPARE(note.mode, QStringLiteral("Debit Note"));
    QCOMPARE(rupeesOf(note.debit), 100.0);
}

void PartyLedgerTest::supplierBillWithoutPaidColumnIsPaidUnlessOnCredit()
{
    // The core table alone: no paid_amount column yet.
    QVERIFY(!m_db->columns("purchase_ledgers").contains("paid_amount"));
    const int s = ledgerSupplier(*m_db, "Old File Supplier", 2300.0);
    m_db->exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date, payment_method) "
               "VALUES ('M010', ?, 2000, '2026-02-02', 'Credit (Udhaar)'), "
               "('M011', ?, 800, '2026-02-03', 'Bank / UPI')",
               {s, s});
    const PartyLedger l = buildPartyLedger(LedgerParty::Supplier, s, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(l.ok);
    // Without a paid amount the payment method decides. The credit bill adds its whole 2,000.00
    // and the bank bill counts as paid in full, so 2,300.00 - 2,000.00 leaves 300.00.
    QCOMPARE(rupeesOf(l.opening), 300.0);
    QCOMPARE(balances(l), QList<double>({2300.0, 2300.0}));
    QCOMPARE(rupeesOf(l.rows.at(2).debit), 800.0);
}

void PartyLedgerTest::periodEdges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("listed");
    QTest::addColumn<double>("opening");

    // The period is 1 to 15 February; the stored balance 1,000.00; each movement 100.00.
    struct Kind { const char *name; double sign; };
    // The sign is what undoing the movement does to the balance, not what the movement did. A sale
    // raised it, so taking it back lowers the opening to 900.00, while a receipt taken back raises
    // it to 1,100.00.
    const Kind kinds[] = {{"sale", -1}, {"receipt", 1}, {"credit note", 1},
                          {"bill", -1}, {"payment", 1}, {"debit note", 1}};
    for (const Kind &k : kinds) {
        // Both ends of the period belong to it, so a movement on From or on To is listed, and
        // taken back from the opening as well.
        QTest::addRow("%s on From", k.name) << k.name << "2026-02-01" << 1 << 1000.0 + k.sign * 100.0;
        QTest::addRow("%s on To", k.name) << k.name << "2026-02-15" << 1 << 1000.0 + k.sign * 100.0;
        // A movement before From is already part of the opening, so it is neither listed nor taken
        // back and the opening stays at 1,000.00.
        QTest::addRow("%s the day before", k.name) << k.name << "2026-01-31" << 0 << 1000.0;
        // The stored balance also includes what happened after To. Such a movement must be taken
        // back although it is not listed, or it would turn up in the opening of a period that
        // ended before it.
        QTest::addRow("%s after To", k.name) << k.name << "2026-02-16" << 0 << 1000.0 + k.sign * 100.0;
    }
}

void PartyLedgerTest::periodEdges()
{
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(int, listed);
    QFETCH(double, opening);

    const bool customer = kind == "sale" || kind == "receipt" || kind == "credit note";
    // The party is stored with the balance it has after the movement, which the branches below
    // then add as a record.
    const int id = customer ? ledgerCustomer(*m_db, "Edge", 1000.0) : ledgerSupplier(*m_db, "Edge", 1000.0);
    if (kind == "sale")
        ledgerSale(*m_db, id, date, 100.0);
    else if (kind == "receipt")
        ledgerReceipt(*m_db, id, date, 100.0);
    else if (kind == "credit note")
        ledgerCreditNote(*m_db, id, "INV-2026-0001", date, 100.0);
    else if (kind == "bill")
        ledgerBill(*m_db, id, "M001", date, 100.0, 0.0, "Credit (Udhaar)");
    else if (kind == "payment")
        ledgerSupplierPayment(*m_db, id, date, 100.0);
    else
        ledgerDebitNote(*m_db, id, "M001", date, 100.0);

    const PartyLedger l = buildPartyLedger(customer ? LedgerParty::Customer : LedgerParty::Supplier, id,
                                           QDate(2026, 2, 1), QDate(2026, 2, 15));
    QVERIFY(l.ok);
    QCOMPARE(l.transactionCount(), listed);
    // Compared before the closing, because a wrong opening would carry through to the closing and
    // hide its own cause. For an unlisted sale on 16 February both are 900.00: the period ends
    // before the sale raised the balance to 1,000.00.
    QCOMPARE(rupeesOf(l.opening), opening);
    // Listed movements bring the closing back to the stored balance.
    if (listed)
        QCOMPARE(rupeesOf(l.closing), 1000.0);
    else
        QCOMPARE(rupeesOf(l.closing), opening);
}

void PartyLedgerTest::freshFileBuildsWithoutReceiptColumns()
{
    // No receipts page shown yet: payment_records without customer_id, and no
    // credit-note table either.
    QVERIFY(!m_db->columns("payment_records").contains("customer_id"));
    QVERIFY(!m_db->db().tables().contains("customer_credit_notes"));
    const int c = ledgerCustomer(*m_db, "New Book", 250.0);
    ledgerSale(*m_db, c, "2026-02-02", 250.0);
    // Capture starts after the sale is stored, so only messages from the build count. The missing
    // table and column must be dealt with quietly: a query that failed and was logged would break
    // the test even if the figures came out right.
    LogCapture log;
    const PartyLedger l = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY2(l.ok, qPrintable(l.errorText));
    QCOMPARE(rupeesOf(l.opening), 0.0);
    QCOMPARE(l.transactionCount(), 1);
    QCOMPARE(rupeesOf(l.closing), 250.0);
    QVERIFY(log.lines.isEmpty());
}

void PartyLedgerTest::missingCustomerStopsWithItsMessage()
{
    const PartyLedger l = buildPartyLedger(LedgerParty::Customer, 999, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(!l.ok);
    // The message ends in a blank line with nothing after it, because the customer is simply not
    // there and no database error can be added.
    QCOMPARE(l.errorText, QStringLiteral("Customer master data could not be loaded:\n\n"));
    QVERIFY(l.rows.isEmpty());

    // A supplier without a row opens at 0, without a message.
    const PartyLedger s = buildPartyLedger(LedgerParty::Supplier, 999, QDate(2026, 2, 1), QDate(2026, 2, 28));
    // The two sides differ on purpose in this test: an unknown customer stops the build with no
    // rows, while an unknown supplier gives a valid ledger that holds the opening row alone.
    QVERIFY(s.ok);
    QCOMPARE(rupeesOf(s.opening), 0.0);
    QCOMPARE(s.rows.size(), 1);
}

void PartyLedgerTest::balanceWordsAndColours_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("status");

    // A balance counts as settled when it is close enough to 0, whichever its sign. The cases put
    // the limit between 0.00008, which is settled, and 0.0003, which is already outstanding.
    QTest::newRow("customer 0.00008") << true << 0.00008 << "#64748b" << "SETTLED";
    QTest::newRow("customer 0.0003") << true << 0.0003 << "#dc2626" << "Outstanding receivable";
    QTest::newRow("supplier 10") << false << 10.0 << "#dc2626" << "Outstanding payable";
    // Colour follows the sign alone and words follow the party as well: 10.00 is red for a
    // supplier just as a small debt is for a customer, and a negative balance is a green advance.
    QTest::newRow("supplier -12") << false << -12.0 << "#059669" << "Advance balance";
    QTest::newRow("customer -0.00008") << true << -0.00008 << "#64748b" << "SETTLED";
}

void PartyLedgerTest::balanceWordsAndColours()
{
    QFETCH(bool, customer);
    QFETCH(double, balance);
    QFETCH(QString, colour);
    QFETCH(QString, status);
    const LedgerParty party = customer ? LedgerParty::Customer : LedgerParty::Supplier;
    // The word for a settled balance is handed in by the caller, so the function supplies only the
    // outstanding and advance wording.
    QCOMPARE(ledgerBalanceStatus(party, balance, "SETTLED"), status);
    QCOMPARE(ledgerBalanceStyle(balance), QStringLiteral("color:%1; font-size:20px; font-weight:800;").arg(colour));
}

void PartyLedgerTest::countTextsAndResultLine()
{
    // Only a count of 1 takes the singular, so 0 is plural. The count text has a capital T, while
    // the result line writes the word in lower case.
    QCOMPARE(ledgerTransactionCountText(0), QStringLiteral("0 Transactions"));
    QCOMPARE(ledgerTransactionCountText(1), QStringLiteral("1 Transaction"));
    QCOMPARE(ledgerResultLine(LedgerParty::Supplier, 1, QDate(2024, 4, 1), QDate(2025, 3, 31)),
             QStringLiteral("Supplier ledger generated \u2022 1 transaction \u2022 01 Apr 2024 to 31 Mar 2025"));
    QCOMPARE(ledgerResultLine(LedgerParty::Customer, 3, QDate(2026, 1, 1), QDate(2026, 1, 31)),
             QStringLiteral("Customer ledger generated \u2022 3 transactions \u2022 01 Jan 2026 to 31 Jan 2026"));
}

void PartyLedgerTest::reminderNumbers_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("refusal");

    // Ten digits get 91 in front once the hyphen is gone. Twelve digits that already begin with 91
    // stay as they are, and so do the eleven with a leading 0.
    QTest::newRow("hyphen") << "98111-22334" << "919811122334" << "";
    QTest::newRow("plus 91 with blanks") << "+91 98111 22334" << "919811122334" << "";
    QTest::newRow("leading 0 kept") << "09811122334" << "09811122334" << "";
    QTest::newRow("five digits") << "98111" << "" << "Invalid Number";
    // Text without digits is an invalid number, but an empty field and the words Not available
    // count as no number at all, which has its own title.
    QTest::newRow("no digits") << "call me" << "" << "Invalid Number";
    QTest::newRow("empty") << "" << "" << "Mobile Number Missing";
    QTest::newRow("not available") << "Not available" << "" << "Mobile Number Missing";
}

void PartyLedgerTest::reminderNumbers()
{
    QFETCH(QString, phone);
    QFETCH(QString, number);
    QFETCH(QString, refusal);
    const ReminderNumber n = reminderNumber(phone);
    // An empty refusal in the data means the number should be accepted. The next comparison then
    // looks at the number, or at the title when it was refused.
    QCOMPARE(n.ok, refusal.isEmpty());
    QCOMPARE(n.ok ? n.number : n.title, refusal.isEmpty() ? number : refusal);
}

namespace {

// Every figure and every row of two builds of one ledger.
QString firstDifference(const PartyLedger &whole, const PartyLedger &paged)
{
    if (whole.ok != paged.ok || whole.errorText != paged.errorText)
        return QStringLiteral("outcome");
    if (whole.opening != paged.opening || whole.totalDebit != paged.totalDebit
        || whole.totalCredit != paged.totalCredit || whole.closing != paged.closing)
        return QStringLiteral("figures %1 %2 %3 %4 against %5 %6 %7 %8")
            .arg(whole.opening).arg(whole.totalDebit).arg(whole.totalCredit).arg(whole.closing)
            .arg(paged.opening).arg(paged.totalDebit).arg(paged.totalCredit).arg(paged.closing);
    // Sizes must be settled before the rows are walked, because the loop runs over the first
    // ledger and reads the second at the same index.
    if (whole.transactionCount() != paged.transactionCount() || whole.rows.size() != paged.rows.size())
        return QStringLiteral("count %1 rows %2 against %3 rows %4")
            .arg(whole.transactionCount()).arg(whole.rows.size()).arg(paged.transactionCount()).arg(paged.rows.size());
    for (int i = 0; i < whole.rows.size(); ++i) {
        const LedgerRow &a = whole.rows.at(i);
        const LedgerRow &b = paged.rows.at(i);
        if (a.kind != b.kind || a.date != b.date || a.reference != b.reference || a.particulars != b.particulars
            || a.mode != b.mode || a.debit != b.debit || a.credit != b.credit || a.balance != b.balance)
            return QStringLiteral("row %1: %2 %3 %4 against %5 %6 %7")
                .arg(i).arg(a.date, a.reference).arg(a.balance).arg(b.date, b.reference).arg(b.balance);
    }
    return QString();
}

// The ledger opened a page at a time and every page read.
PartyLedger readInPages(LedgerParty party, int id, const QDate &from, const QDate &to, int pageRows,
                        bool *paged)
{
    // The cursor carries the reading position from call to call. Opening gives the figures and the
    // first rows, and later pages only append to the rows, so the opening, totals and closing must
    // be right from the start.
    LedgerPageCursor cursor;
    PartyLedger out = openPartyLedger(party, id, from, to, pageRows, &cursor);
    *paged = cursor.remaining > 0;
    QString error;
    while (cursor.remaining > 0) {
        // A page that fails or adds no rows ends the loop, so a cursor that stands still can't
        // hang the test. The missing rows then show up in the comparison as a difference in count.
        const int before = int(out.rows.size());
        if (!readPartyLedgerPage(&cursor, pageRows, &out.rows, &error) || out.rows.size() == before)
            break;
    }
    return out;
}

// Two parties' years of movements stored out of date order, with many on
// one date, amounts in fractions of a paisa and some without an amount, and
// a second party's rows between them.
void awkwardBook(const TestDatabase &db, int customer, int otherCustomer, int supplier, int otherSupplier)
{
    // The tables are completed before anything is stored, since the INSERTs below name columns and
    // tables a new database does not have yet, such as paid_amount and customer_credit_notes.
    ensurePaymentTables();
    ensureCreditNoteTable();
    ensurePurchaseTables();
    ensureDebitNoteTable();
    const QString methods[] = {QStringLiteral("Credit (Udhaar)"), QStringLiteral("Cash"),
                               QStringLiteral(" credit card "), QStringLiteral("Bank / UPI / Online")};
    db.exec("BEGIN");
    for (int i = 0; i < 160; ++i) {
        // Steps of 37 days modulo 61 visit each of the 61 days from 1 December to 30 January
        // before repeating: i = 0, 1, 2 give 1 December, 7 January and 14 December. With 160 steps
        // each date comes up two or three times, out of order.
        const QString date = QDate(2025, 12, 1).addDays((i * 37) % 61).toString(Qt::ISODate);
        // At i = 1 the amount is 79.19 + 1/3, about 79.5233, and at i = 2 it is 58.31 + 2/3. Where
        // i divides by 3 it is whole paise, and i = 5, 28, 51 and so on have no amount.
        const QVariant amount = i % 23 == 5 ? QVariant() : QVariant((i * 7919 % 10007) / 100.0 + (i % 3) / 3.0);
        const int c = i % 9 == 4 ? otherCustomer : customer;
        const int s = i % 9 == 4 ? otherSupplier : supplier;
        switch (i % 4) {
        case 0:
            // Invoice numbers contain i, so no two sales here share one. That matters because
            // repeated numbers make the ledger read whole, and the page tests would then have no
            // pages to compare.
            db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {QStringLiteral("INV-%1").arg(i), c, amount, date, methods[i / 4 % 4]});
            // The paid amount goes through three forms: missing, 0 and a seventh of the total. The
            // bill number has a space in front, which the debit note stored two steps later leaves
            // out.
            db.exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                    "date, payment_method) VALUES (?, ?, ?, ?, 0, ?, ?)",
                    {QStringLiteral(" B-%1").arg(i), s, amount,
                     i % 3 == 0 ? QVariant() : QVariant(i % 3 == 1 ? 0.0 : amount.toDouble() / 7.0), date,
                     methods[i / 4 % 4]});
            break;
        case 1:
            db.exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode, "
                    "remarks) VALUES (?, ?, ?, 'Customer', ?, ?, ?)",
                    {date, c, i % 5 ? QStringLiteral("REC-%1").arg(i) : QString(), amount,
                     i % 2 ? QStringLiteral("Cash") : QString(), i % 3 ? QStringLiteral(" part ") : QString()});
            db.exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode, remarks) "
                    "VALUES (?, ?, 'Supplier', ?, ?, ?)",
                    {date, s, amount, i % 2 ? QStringLiteral("Bank") : QString(), QString()});
            break;
        case 2:
            db.exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, "
                    "gst_amount, total_amount, remarks) VALUES (?, ?, ?, 0, 0, ?, '')",
                    {c, QStringLiteral("INV-%1").arg(i - 2), date, amount});
            db.exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, gst_rate, "
                    "gst_amount, total_amount, remarks) VALUES (?, ?, ?, 0, 0, 0, ?, '')",
                    {s, QStringLiteral("B-%1").arg(i - 2), date, amount});
            break;
        default:
            // A second sale on a date already taken, and a cash one that never lists.
            db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {QStringLiteral("INV-%1").arg(i), c, amount, date, methods[i / 4 % 2]});
            db.exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                    "date, payment_method) VALUES (?, ?, ?, NULL, 0, ?, ?)",
                    {QStringLiteral("B-%1").arg(i), s, amount, date, methods[i / 4 % 4]});
            break;
        }
    }
    db.exec("COMMIT");
}

} // namespace

void PartyLedgerTest::pagesMatchTheWholeRead_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<QStringList>("dropped");

    const QDate first(2025, 11, 1);
    const QDate last(2026, 3, 31);
    for (const bool customer : {true, false}) {
        const char *who = customer ? "customer" : "supplier";
        QTest::addRow("%s, every movement, pages of 7", who) << customer << first << last << 7 << QStringList();
        QTest::addRow("%s, every movement, pages of 1", who) << customer << first << last << 1 << QStringList();
        // 500 is more than the movements stored, so the first page takes the whole ledger and
        // nothing may remain.
        QTest::addRow("%s, every movement in one page", who) << customer << first << last << 500 << QStringList();
        QTest::addRow("%s, from mid-history", who) << customer << QDate(2026, 1, 9) << last << 5 << QStringList();
        // Needs both kinds of taking back at once: rows within the period are undone and listed,
        // while those from 14 to 30 January are undone without being listed.
        QTest::addRow("%s, a window inside the history", who)
            << customer << QDate(2025, 12, 20) << QDate(2026, 1, 13) << 4 << QStringList();
        // The steps 29, 90 and 151 fall on 6 January. The supplier has three rows, one more than a
        // page, but the customer has two, because the sale is a cash one: a ledger that exactly
        // fills a page must not report more.
        QTest::addRow("%s, one day", who) << customer << QDate(2026, 1, 6) << QDate(2026, 1, 6) << 2 << QStringList();
        QTest::addRow("%s, before the history", who)
            << customer << QDate(2025, 1, 1) << QDate(2025, 11, 30) << 3 << QStringList();
        QTest::addRow("%s, after the history", who)
            << customer << QDate(2026, 6, 1) << QDate(2026, 6, 30) << 3 << QStringList();
    }
    // Tables may be absent when a ledger is opened, so the paged read has to do without them just
    // as the whole read does.
    QTest::addRow("customer, no notes table") << true << first << last << 6 << QStringList{"customer_credit_notes"};
    QTest::addRow("supplier, no payments or notes tables")
        << false << first << last << 6 << QStringList{"payment_records", "supplier_debit_notes"};
}

void PartyLedgerTest::pagesMatchTheWholeRead()
{
    QFETCH(bool, customer);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, pageRows);
    QFETCH(QStringList, dropped);

    // The balance itself is not in whole paise, so an opening rounded in one way of reading and
    // not in the other would show.
    const int c = ledgerCustomer(*m_db, "Awkward", 12345.678);
    const int otherCustomer = ledgerCustomer(*m_db, "Other", 10.0);
    const int s = ledgerSupplier(*m_db, "Awkward", 9876.543);
    const int otherSupplier = ledgerSupplier(*m_db, "Other", 10.0);
    awkwardBook(*m_db, c, otherCustomer, s, otherSupplier);
    // Dropped after the book is filled, because filling it creates the tables. The stored balance
    // stays as it was, and both reads start from the same incomplete file.
    for (const QString &table : dropped)
        QVERIFY(m_db->exec(QStringLiteral("DROP TABLE %1").arg(table)));

    const LedgerParty party = customer ? LedgerParty::Customer : LedgerParty::Supplier;
    const int id = customer ? c : s;
    const PartyLedger whole = buildPartyLedger(party, id, from, to);
    QVERIFY(whole.ok);
    bool paged = false;
    const PartyLedger pages = readInPages(party, id, from, to, pageRows, &paged);
    // Read a page at a time whenever there is more than a page.
    QCOMPARE(paged, whole.transactionCount() > pageRows);
    const QString difference = firstDifference(whole, pages);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PartyLedgerTest::mergeableNumbersAreReadWhole_data()
{
    QTest::addColumn<QString>("change");
    QTest::addRow("two sales with one number") << "twin";
    QTest::addRow("a number with a space after it") << "space";
    QTest::addRow("a number stored as a number") << "number";
    QTest::addRow("another customer's sale moved to the customer") << "moved";
}

void PartyLedgerTest::mergeableNumbersAreReadWhole()
{
    QFETCH(QString, change);

    const int c = ledgerCustomer(*m_db, "Merged", 500.0);
    const int other = ledgerCustomer(*m_db, "Other", 0.0);
    // Six credit sales from 11 to 16 February, three times the page size used below. The count
    // alone would call for pages, so a ledger read whole can only be due to the repeated number.
    for (int i = 1; i <= 6; ++i)
        ledgerSale(*m_db, c, QStringLiteral("2026-02-%1").arg(i + 10), 10.0 * i, "Credit (Udhaar)",
                   QStringLiteral("INV-%1").arg(i));
    // A cash sale whose number a later credit sale repeats in some form:
    // the whole read lists neither.
    ledgerSale(*m_db, c, "2026-02-02", 70.0, "Cash", "INV-7");
    if (change == "twin")
        ledgerSale(*m_db, c, "2026-02-03", 80.0, "Credit (Udhaar)", "INV-7");
    else if (change == "space")
        ledgerSale(*m_db, c, "2026-02-03", 80.0, "Credit (Udhaar)", "INV-7 ");
    else if (change == "number") {
        // The same digit is given once as text and once as a bare number in the SQL, so the two
        // must be recognised as one invoice number however the table holds them.
        ledgerSale(*m_db, c, "2026-02-04", 70.0, "Cash", "5");
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES (5, ?, 80.0, '2026-02-05', 'Credit (Udhaar)')",
                           {c}));
    } else {
        // Both sales have the number INV-7 but belong to different customers at first, which is no
        // repetition. The UPDATE brings them together, so a check made only when a sale is
        // inserted would miss it.
        ledgerSale(*m_db, other, "2026-02-03", 80.0, "Credit (Udhaar)", "INV-7");
        QVERIFY(m_db->exec("UPDATE sales_ledgers SET customer_id = ? WHERE customer_id = ?", {c, other}));
    }

    const PartyLedger whole = buildPartyLedger(LedgerParty::Customer, c, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QVERIFY(whole.ok);
    bool paged = true;
    const PartyLedger pages = readInPages(LedgerParty::Customer, c, QDate(2026, 2, 1), QDate(2026, 2, 28), 2, &paged);
    // Whether a sale is listed depends on the first row with its number, which may lie outside the
    // page being read. Such a ledger must therefore come complete from the opening call, with
    // nothing remaining.
    QVERIFY(!paged);
    const QString difference = firstDifference(whole, pages);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

namespace {

// Every table the ledger reads there, and a row in each.
void everyLedgerTable(const TestDatabase &db, int customer, int supplier)
{
    ensurePaymentTables();
    ensureCreditNoteTable();
    ensurePurchaseTables();
    ensureDebitNoteTable();
    ledgerSale(db, customer, "2026-02-02", 100.0);
    ledgerReceipt(db, customer, "2026-02-03", 40.0);
    ledgerCreditNote(db, customer, "INV-2026-0001", "2026-02-04", 10.0);
    ledgerBill(db, supplier, "B-1", "2026-02-02", 500.0, 100.0, "Credit");
    ledgerSupplierPayment(db, supplier, "2026-02-03", 50.0);
    ledgerDebitNote(db, supplier, "B-1", "2026-02-04", 25.0);
}

} // namespace

void PartyLedgerTest::restOfAnOpenedLedger_data()
{
    QTest::addColumn<QString>("change");
    QTest::addRow("nothing") << "";
    QTest::addRow("a sale added among the rows not read yet") << "add";
    QTest::addRow("another customer's sale added") << "add other";
}

void PartyLedgerTest::restOfAnOpenedLedger()
{
    QFETCH(QString, change);
    const int c = ledgerCustomer(*m_db, "Anil", 900.0);
    const int other = ledgerCustomer(*m_db, "Other", 0.0);
    everyLedgerTable(*m_db, c, ledgerSupplier(*m_db, "Apex", 0));
    // With the three movements already stored the customer has 21, on dates up to 19 February, so
    // a first page of 3 leaves the greater part unread when the change below is made.
    for (int i = 1; i <= 9; ++i) {
        ledgerSale(*m_db, c, QStringLiteral("2026-02-%1").arg(i + 10), 10.0 * i);
        ledgerReceipt(*m_db, c, QStringLiteral("2026-02-%1").arg(i + 10), 3.0 * i);
    }
    ledgerSale(*m_db, other, "2026-02-12", 5.0);
    const QDate from(2026, 2, 1);
    const QDate to(2026, 2, 28);
    // Read before the change, so it holds what the ledger was at the moment of opening and is the
    // measure for the pages read afterwards.
    const PartyLedger whole = buildPartyLedger(LedgerParty::Customer, c, from, to);

    LedgerPageCursor cursor;
    PartyLedger opened = openPartyLedger(LedgerParty::Customer, c, from, to, 3, &cursor);
    QVERIFY(cursor.remaining > 0);
    if (change == "add")
        ledgerSale(*m_db, c, "2026-02-19", 1000.0);
    else if (change == "add other")
        ledgerSale(*m_db, other, "2026-02-13", 1000.0);
    // The rest read now is the ledger as it was opened.
    QString error;
    while (cursor.remaining > 0)
        QVERIFY(readPartyLedgerPage(&cursor, 3, &opened.rows, &error));
    const QString difference = firstDifference(whole, opened);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

namespace {

// Rounds to the nearest paisa, halves away from zero: a third of 79.48 is 26.4933 and becomes
// 26.49. Without it the shares below would have fractions of a paisa and the book would no longer
// be in whole paise.
double wholePaise(double amount)
{
    return std::round(amount * 100) / 100;
}

// Two parties of each side with movements over several months, in whole
// paise.
void monthsBook(const TestDatabase &db, int customer, int otherCustomer, int supplier, int otherSupplier)
{
    ensurePaymentTables();
    ensureCreditNoteTable();
    ensurePurchaseTables();
    ensureDebitNoteTable();
    db.exec("BEGIN");
    for (int i = 0; i < 48; ++i) {
        // One step every four days from 3 October 2025 to 9 April 2026. The last three fall in
        // April, after the latest To used in the main cases, so there is something to take back
        // that is never listed.
        const QString date = QDate(2025, 10, 3).addDays(i * 4).toString(Qt::ISODate);
        // At i = 0 the amount is just 0.29, which has no exact binary form: times 100 it comes to
        // slightly under 29, so code that cut off the fraction instead of rounding would lose a
        // paisa.
        const double amount = (i * 7919 % 10007) / 100.0 + 0.29;
        const int c = i % 5 == 4 ? otherCustomer : customer;
        const int s = i % 5 == 4 ? otherSupplier : supplier;
        switch (i % 3) {
        case 0:
            ledgerSale(db, c, date, amount, i % 2 ? QStringLiteral("Cash") : QStringLiteral("Credit (Udhaar)"));
            // Odd steps pay the bill in full and even ones pay 10.10. The first bill is only 0.29,
            // so the book also has a bill with more paid than billed.
            ledgerBill(db, s, QStringLiteral("B-%1").arg(i), date, amount, i % 2 ? amount : 10.1, "Credit");
            break;
        case 1:
            ledgerReceipt(db, c, date, wholePaise(amount / 3));
            ledgerSupplierPayment(db, s, date, wholePaise(amount / 7));
            break;
        default:
            ledgerCreditNote(db, c, QStringLiteral("INV-%1").arg(i), date, wholePaise(amount / 5));
            ledgerDebitNote(db, s, QStringLiteral("B-%1").arg(i), date, wholePaise(amount / 9));
            // A bill stored without what was paid with it.
            db.exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, date, "
                    "payment_method) VALUES (?, ?, ?, NULL, 0, ?, ?)",
                    {QStringLiteral("N-%1").arg(i), s, amount, date, i % 2 ? "Cash" : "Credit"});
            break;
        }
    }
    db.exec("COMMIT");
}

} // namespace

namespace {

// Every figure and row of two builds of one ledger as the page shows them.
QString shownDifference(const PartyLedger &whole, const PartyLedger &paged)
{
    const auto shown = [](const PartyLedger &l) {
        QStringList out{l.ok ? QStringLiteral("ok") : l.errorText,
                        QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(formatCurrency(rupeesOf(l.opening)), formatCurrency(rupeesOf(l.totalDebit)),
                                 formatCurrency(rupeesOf(l.totalCredit)), formatCurrency(rupeesOf(l.closing)))
                            .arg(l.transactionCount())};
        for (const LedgerRow &row : l.rows)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(row.date, row.reference, row.particulars, row.mode, formatCurrency(rupeesOf(row.debit)),
                            formatCurrency(rupeesOf(row.credit)), formatCurrency(rupeesOf(row.balance)));
        return out;
    };
    const QStringList a = shown(whole);
    const QStringList b = shown(paged);
    // Runs to the longer of the two lists. Past the end value returns an empty string, which no
    // row line is, so a missing or extra row is reported as a difference.
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1: %2 against %3").arg(i).arg(a.value(i), b.value(i));
    }
    return QString();
}

} // namespace

void PartyLedgerTest::figuresMatchTheWalk_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    for (const bool customer : {true, false}) {
        const char *who = customer ? "customer" : "supplier";
        QTest::addRow("%s, every month", who) << customer << QDate(2025, 10, 1) << QDate(2026, 3, 31);
        QTest::addRow("%s, from the middle of a month", who) << customer << QDate(2025, 11, 17) << QDate(2026, 3, 31);
        QTest::addRow("%s, to the middle of a month", who) << customer << QDate(2025, 10, 1) << QDate(2026, 1, 9);
        // A short period that fits one page: the customer has a receipt, a note and a sale in it,
        // and the supplier four rows.
        QTest::addRow("%s, inside one month", who) << customer << QDate(2025, 12, 5) << QDate(2025, 12, 20);
        QTest::addRow("%s, one day", who) << customer << QDate(2025, 10, 3) << QDate(2025, 10, 3);
        // No movement falls here, since the steps go from 28 November to 2 December. The ledger
        // has only its opening, although there are movements on both sides of the period.
        QTest::addRow("%s, across the turn of a month", who) << customer << QDate(2025, 11, 30) << QDate(2025, 12, 1);
        QTest::addRow("%s, before the history", who) << customer << QDate(2025, 1, 1) << QDate(2025, 9, 30);
        QTest::addRow("%s, after the history", who) << customer << QDate(2026, 6, 1) << QDate(2026, 6, 30);
    }
}

void PartyLedgerTest::figuresMatchTheWalk()
{
    QFETCH(bool, customer);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const int c = ledgerCustomer(*m_db, "Anil", 12345.67);
    const int s = ledgerSupplier(*m_db, "Apex", 9876.54);
    // The second party on each side shares the tables and has every fifth step, so a sum that
    // forgot to filter by party would give different figures.
    monthsBook(*m_db, c, ledgerCustomer(*m_db, "Bina", 10.0), s, ledgerSupplier(*m_db, "Zenith", 10.0));
    const LedgerParty party = customer ? LedgerParty::Customer : LedgerParty::Supplier;
    const int id = customer ? c : s;
    const PartyLedger whole = buildPartyLedger(party, id, from, to);
    QVERIFY(whole.ok);
    bool paged = false;
    const PartyLedger pages = readInPages(party, id, from, to, 5, &paged);
    // Pages of 5 are expected exactly when there are more than 5 transactions, so the short
    // periods are also checked for being read at once.
    QCOMPARE(paged, whole.transactionCount() > 5);
    const QString difference = shownDifference(whole, pages);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PartyLedgerTest::oddFiguresMatchTheWalk_data()
{
    QTest::addColumn<QString>("change");
    // 1.005 rupees is 100.5 paise, so adding up in whole paise would have to round it one way or
    // the other. Each case puts one such value where a shortcut for the sums could go wrong.
    QTest::addRow("a fraction of a paisa in the period")
        << "UPDATE payment_records SET amount = 1.005 WHERE id = (SELECT MAX(id) FROM payment_records "
           "WHERE customer_id = 1)";
    // 12.5 paise dated 2 April, after the period's end on 31 March: the amount appears in no row
    // and can only show in the opening and the balances that follow from it.
    QTest::addRow("a fraction of a paisa after the period")
        << "INSERT INTO payment_records (date, customer_id, party_type, amount) VALUES ('2026-04-02', 1, 'Customer', 0.125)";
    QTest::addRow("a fraction of a paisa before the period")
        << "UPDATE payment_records SET amount = 1.005 WHERE id = (SELECT MIN(id) FROM payment_records "
           "WHERE customer_id = 1)";
    // SQLite sorts bytes after any text, so a date stored this way does not compare with the
    // period's dates as its characters would suggest. The change covers all of this customer's
    // credit notes.
    QTest::addRow("a date stored as bytes")
        << "UPDATE customer_credit_notes SET voucher_date = CAST('2025-12-15' AS BLOB) WHERE customer_id = 1";
    QTest::addRow("a stored balance in a fraction of a paisa") << "UPDATE customers SET opening_balance = 100.005 WHERE id = 1";
}

// Amounts off whole paise and dates not stored as text: a ledger read a
// page at a time shows what the whole read does.
void PartyLedgerTest::oddFiguresMatchTheWalk()
{
    QFETCH(QString, change);
    const int c = ledgerCustomer(*m_db, "Anil", 500.25);
    // The changes are fixed SQL that names customer 1, so the customer must be the first one
    // stored. Otherwise they would alter another party's rows and the test would pass without
    // testing anything.
    QCOMPARE(c, 1);
    monthsBook(*m_db, c, ledgerCustomer(*m_db, "Bina", 0), ledgerSupplier(*m_db, "Apex", 0),
               ledgerSupplier(*m_db, "Zenith", 0));
    // Made after the book is stored and before either read, so both see the same odd value and
    // only the way of reading differs.
    QVERIFY(m_db->exec(change));
    const QDate from(2025, 12, 1);
    const QDate to(2026, 3, 31);
    const PartyLedger whole = buildPartyLedger(LedgerParty::Customer, c, from, to);
    bool paged = false;
    const PartyLedger opened = readInPages(LedgerParty::Customer, c, from, to, 4, &paged);
    // An odd amount or date is no reason to fall back on reading the ledger whole: pages must
    // still be used and still give exact figures, which is why the strict comparison follows and
    // not the one on shown text.
    QVERIFY(paged);
    const QString difference = firstDifference(whole, opened);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Supplies the main function that runs the private slots. The class with Q_OBJECT is declared in a
// source file, so the generated moc code has to be included below it, where the class is already
// known.
QTEST_MAIN(PartyLedgerTest)
#include "tst_partyledger.moc"
