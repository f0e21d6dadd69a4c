#include "app/startup.h"
#include "ledgerfixture.h"
#include "paymentfixture.h"
#include "books/money.h"
#include "core/clock.h"
#include "core/schema.h"
#include "payments/aginganalysis.h"
#include "payments/agingreport.h"
#include "payments/outstandingdues.h"
#include "payments/outstandingreport.h"
#include "payments/partyledger.h"
#include "payments/partyledgerstatement.h"
#include "masters/customerpage.h"
#include "masters/partyrecords.h"
#include "masters/suppliers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <cmath>
#include <memory>

// One table of stored amounts, each read into paise by the one rule, put in
// the rows of the party ledger, its statement page, the aging and the
// outstanding report: every figure is the paisa sum of the rows, and every
// amount shown agrees with the change of the balance beside it.
class StoredPartyAmountsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partyLedger_data() { storedAmounts(); }
    void partyLedger();
    void ledgerStatement_data() { storedAmounts(); }
    void ledgerStatement();
    void aging_data() { storedAmounts(); }
    void aging();
    void outstandingReport_data() { storedAmounts(); }
    void outstandingReport();
    void balancesOfATextColumnOrderedAsNumbers();
    void paymentBalanceCheck_data() { storedAmounts(); }
    void paymentBalanceCheck();
    void partyListCards_data() { storedAmounts(); }
    void partyListCards();

private:
    static void storedAmounts();
    template<typename T> T *w(QWidget *page, const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }
    static QStringList row(const QAbstractItemModel *m, int r)
    {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(r, c).data().toString();
        return out;
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

namespace {

const QDate kToday(2026, 2, 28);

QString daysAgo(int days)
{
    return kToday.addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
}

// A money text as paise: "₹ 1,234.50", "1234.50", or "-" for none.
qint64 shownPaise(const QString &text)
{
    if (text == QLatin1String("-"))
        return 0;
    QString digits = text;
    digits.remove(QStringLiteral("₹ ")).remove(QLatin1Char(','));
    bool ok = false;
    const double rupees = digits.toDouble(&ok);
    return ok ? std::llround(rupees * 100) : -999999999;
}

// The money text of an amount cell: the amount, or "-" when not above 0.
QString ledgerCell(qint64 paise)
{
    return paise > 0 ? formatCurrency(rupeesOf(paise)) : QStringLiteral("-");
}

QString plainCell(qint64 paise)
{
    return paise > 0 ? QString::number(rupeesOf(paise), 'f', 2) : QStringLiteral("-");
}

void makeDuesIndexes()
{
    createCoreIndexes(appDatabase());
}

// A customer who owes the stored amount x: a receipt of 200.00, a credit sale
// of x, one of 612.35, a receipt of x and a credit note of x, in the period
// FY 2025-26; the movements add up to the stored balance.
struct CustomerBook
{
    int id;
    // What each row moves, in paise, and the opening before them.
    QList<qint64> debits;
    QList<qint64> credits;
    qint64 opening;
};

CustomerBook customerBook(const TestDatabase &db, const QVariant &stored, qint64 x)
{
    const int c = ledgerCustomer(db, QStringLiteral("Mumbai Wholesale"), stored);
    ledgerReceipt(db, c, QStringLiteral("2025-05-02"), 200.0);
    db.exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
            "VALUES ('INV-1', ?, ?, '2025-05-10', 'Credit (Udhaar)')",
            {c, stored});
    ledgerSale(db, c, QStringLiteral("2025-06-01"), 612.35, QStringLiteral("Credit (Udhaar)"), QStringLiteral("INV-2"));
    db.exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode, remarks) "
            "VALUES ('2025-07-01', ?, 'REC-X', 'Customer', ?, 'Cash', '')",
            {c, stored});
    ensureCreditNoteTable();
    db.exec("INSERT INTO customer_credit_notes (customer_id, invoice_no, voucher_date, taxable_amount, gst_amount, "
            "total_amount, remarks) VALUES (?, 'INV-1', '2025-08-01', 0, 0, ?, '')",
            {c, stored});
    return {c, {0, x, 61235, 0, 0}, {20000, 0, 0, x, x}, 2 * x - 41235};
}

} // namespace

void StoredPartyAmountsTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
}

void StoredPartyAmountsTest::cleanup()
{
    Clock::reset();
    m_prompts.reset();
    m_db.reset();
}

// Stored values as another program may leave them, and their paise.
void StoredPartyAmountsTest::storedAmounts()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("paise");
    QTest::newRow("a whole number of paise") << QVariant(1234.5) << qint64(123450);
    QTest::newRow("REAL off whole paise, 412.345") << QVariant(412.345) << qint64(41235);
    QTest::newRow("REAL off whole paise, 500.005") << QVariant(500.005) << qint64(50001);
    QTest::newRow("REAL off whole paise, 30.005") << QVariant(30.005) << qint64(3001);
    QTest::newRow("REAL off whole paise, 135.015") << QVariant(135.015) << qint64(13502);
    QTest::newRow("REAL under half a paisa") << QVariant(0.004) << qint64(0);
    QTest::newRow("INTEGER") << QVariant(qint64(75)) << qint64(7500);
    QTest::newRow("text between spaces") << QVariant(QStringLiteral(" 470.40 ")) << qint64(47040);
    QTest::newRow("text with a no-break space") << QVariant(QStringLiteral("12.50\u00a0")) << qint64(1250);
    QTest::newRow("text between em-spaces") << QVariant(QStringLiteral("\u2003 75.255\u2003")) << qint64(7526);
    QTest::newRow("text of an exponent") << QVariant(QStringLiteral("1e3\u00a0")) << qint64(100000);
    QTest::newRow("text 'inf'") << QVariant(QStringLiteral("inf")) << qint64(0);
    QTest::newRow("text '12abc'") << QVariant(QStringLiteral("12abc")) << qint64(0);
    QTest::newRow("text '1,250.00'") << QVariant(QStringLiteral("1,250.00")) << qint64(0);
    QTest::newRow("text '9e999'") << QVariant(QStringLiteral("9e999")) << qint64(0);
    QTest::newRow("REAL 9e999") << QVariant(qInf()) << qint64(0);
    QTest::newRow("REAL -9e999") << QVariant(-qInf()) << qint64(0);
    QTest::newRow("NaN, stored as NULL") << QVariant(qQNaN()) << qint64(0);
    QTest::newRow("BLOB") << QVariant(QByteArray("12")) << qint64(0);
    QTest::newRow("a hundred crore and more") << QVariant(1e11) << qint64(0);
}

// The customer's and the supplier's ledger, read whole and a page at a
// time: the opening, every row's amount and running balance, the totals and
// the closing are sums of the rows' paise.
void StoredPartyAmountsTest::partyLedger()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    const qint64 x = paise;
    const QDate from(2025, 4, 1);
    const QDate to(2026, 3, 31);

    const CustomerBook customer = customerBook(*m_db, stored, x);
    // A supplier owed x: a payment of 200.00, a credit bill of x, a cash
    // bill of 1,000.00 of which x was paid, a cash bill of x with no paid
    // amount stored (paid in full), a debit note of x; its movements add up
    // to the stored payable.
    ensurePurchaseTables();
    ensureDebitNoteTable();
    const int s = ledgerSupplier(*m_db, QStringLiteral("Acme Supplies"), stored);
    ledgerSupplierPayment(*m_db, s, QStringLiteral("2025-05-02"), 200.0);
    const char bill[] = "INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                        "date, payment_method) VALUES (?, ?, ?, ?, 0, ?, ?)";
    QVERIFY(m_db->exec(bill, {"B-1", s, stored, 0.0, "2025-05-10", "Credit (Udhaar)"}));
    QVERIFY(m_db->exec(bill, {"B-2", s, 1000.0, stored, "2025-06-01", "Cash"}));
    QVERIFY(m_db->exec(bill, {"B-3", s, stored, QVariant(), "2025-07-01", "Cash"}));
    QVERIFY(m_db->exec("INSERT INTO supplier_debit_notes (supplier_id, bill_no, voucher_date, taxable_amount, "
                       "gst_rate, gst_amount, total_amount, remarks) VALUES (?, 'B-1', '2025-08-01', 0, 0, 0, ?, '')",
                       {s, stored}));
    // A paid amount stored as no value (NaN is stored so) was paid in full.
    const qint64 paid = m_db->scalar("SELECT paid_amount IS NULL FROM purchase_ledgers WHERE invoice_no = 'B-2'").toBool()
                            ? 100000
                            : x;
    const CustomerBook supplier{s, {20000, 0, paid, x, x}, {0, x, 100000, x, 0}, x - 80000 + paid};

    for (const auto &[party, book] : {std::pair{LedgerParty::Customer, customer}, std::pair{LedgerParty::Supplier, supplier}}) {
        const bool isCustomer = party == LedgerParty::Customer;
        LedgerPageCursor cursor;
        PartyLedger paged = openPartyLedger(party, book.id, from, to, 2, &cursor);
        QVERIFY(cursor.remaining > 0);
        QString error;
        while (cursor.remaining > 0)
            QVERIFY2(readPartyLedgerPage(&cursor, 2, &paged.rows, &error), qPrintable(error));
        for (const PartyLedger &l : {buildPartyLedger(party, book.id, from, to), paged}) {
            QVERIFY(l.ok);
            QCOMPARE(l.opening, book.opening);
            QCOMPARE(l.rows.size(), 6);
            qint64 balance = book.opening;
            qint64 debit = 0, credit = 0;
            for (int i = 0; i < 5; ++i) {
                const LedgerRow &r = l.rows.at(i + 1);
                QCOMPARE(r.debit, book.debits.at(i));
                QCOMPARE(r.credit, book.credits.at(i));
                balance += isCustomer ? r.debit - r.credit : r.credit - r.debit;
                QCOMPARE(r.balance, balance);
                debit += r.debit;
                credit += r.credit;
            }
            QCOMPARE(l.totalDebit, debit);
            QCOMPARE(l.totalCredit, credit);
            // The movements since the first day bring the opening back to
            // the stored balance.
            QCOMPARE(l.closing, x);
            QCOMPARE(balance, x);
        }
    }
}

// The statement page shows each amount as the change of the running
// balance beside it, and its cards as the sums shown; the card of the party
// reads the stored balance by the same rule.
void StoredPartyAmountsTest::ledgerStatement()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    const CustomerBook book = customerBook(*m_db, stored, paise);

    PartyLedgerStatement page;
    page.show();
    QComboBox *parties = w<QComboBox>(&page, "cmbParty");
    parties->setCurrentIndex(parties->findText(QStringLiteral("Customer  •  Mumbai Wholesale")));
    QCOMPARE(w<QLabel>(&page, "txtCurrentBalance")->text(), formatCurrency(rupeesOf(paise)));
    w<QDateEdit>(&page, "dateFrom")->setDate(QDate(2025, 4, 1));
    w<QDateEdit>(&page, "dateTo")->setDate(kToday);
    w<QPushButton>(&page, "btnFetchLedger")->click();
    QCOMPARE(m_prompts->seen.size(), 0);

    const QAbstractItemModel *rows = w<QTableView>(&page, "tableLedger")->model();
    QCOMPARE(rows->rowCount(), 6);
    QCOMPARE(row(rows, 0).at(6), formatCurrency(rupeesOf(book.opening)));
    qint64 debits = 0, credits = 0;
    for (int r = 1; r < 6; ++r) {
        const QStringList cells = row(rows, r);
        QCOMPARE(cells.at(3), ledgerCell(book.debits.at(r - 1)));
        QCOMPARE(cells.at(4), ledgerCell(book.credits.at(r - 1)));
        // The amounts shown move the balance shown.
        QCOMPARE(shownPaise(cells.at(6)) - shownPaise(row(rows, r - 1).at(6)),
                 shownPaise(cells.at(3)) - shownPaise(cells.at(4)));
        debits += shownPaise(cells.at(3));
        credits += shownPaise(cells.at(4));
    }
    QCOMPARE(w<QLabel>(&page, "lblOpeningBalance")->text(), row(rows, 0).at(6));
    QCOMPARE(shownPaise(w<QLabel>(&page, "lblTotalDebit")->text()), debits);
    QCOMPARE(shownPaise(w<QLabel>(&page, "lblTotalCredit")->text()), credits);
    QCOMPARE(w<QLabel>(&page, "lblClosingBalance")->text(), row(rows, 5).at(6));
    QCOMPARE(w<QLabel>(&page, "txtCurrentBalance")->text(), formatCurrency(rupeesOf(paise)));
}

// The aging lists a customer whose stored balance reads above 0 paise, ages
// its credit sales and receipts read by the same rule, and its cards add
// up the cells shown.
void StoredPartyAmountsTest::aging()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    const qint64 x = paise;
    // Odd: owes x from a credit sale of x 100 days old.
    const int odd = ledgerCustomer(*m_db, QStringLiteral("Odd"), stored);
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('O-1', ?, ?, ?, 'Credit (Udhaar)')",
                       {odd, stored, daysAgo(100)}));
    // Plain: owes 500.00 of a sale of 500.00 100 days old and one of x 40
    // days old; a receipt of x 20 days old settles the older first.
    const int plain = ledgerCustomer(*m_db, QStringLiteral("Plain"), 500.0);
    ledgerSale(*m_db, plain, daysAgo(100), 500.0);
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('P-2', ?, ?, ?, 'Credit (Udhaar)')",
                       {plain, stored, daysAgo(40)}));
    ensurePaymentTables();
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, party_type, amount) VALUES (?, ?, 'Customer', ?)",
                       {daysAgo(20), plain, stored}));

    AgingAnalysis page;
    page.show();
    const QAbstractItemModel *rows = w<QTableView>(&page, "tableAging")->model();
    const QStringList plainRow{"Plain", "500.00", "-", plainCell(std::min(x, qint64(50000))), "-",
                               plainCell(50000 - std::min(x, qint64(50000)))};
    const QStringList oddRow{"Odd", plainCell(x), "-", "-", "-", plainCell(x)};
    if (x <= 0) {
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(row(rows, 0), plainRow);
    } else {
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(row(rows, x > 50000 ? 0 : 1), oddRow);
        QCOMPARE(row(rows, x > 50000 ? 1 : 0), plainRow);
    }
    qint64 total = 0, warning = 0, critical = 0;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QStringList cells = row(rows, r);
        QCOMPARE(shownPaise(cells.at(2)) + shownPaise(cells.at(3)) + shownPaise(cells.at(4)) + shownPaise(cells.at(5)),
                 shownPaise(cells.at(1)));
        total += shownPaise(cells.at(1));
        warning += shownPaise(cells.at(3)) + shownPaise(cells.at(4));
        critical += shownPaise(cells.at(5));
    }
    QCOMPARE(shownPaise(w<QLabel>(&page, "lblTotalOutstanding")->text()), total);
    QCOMPARE(shownPaise(w<QLabel>(&page, "lblWarningAmt")->text()), warning);
    QCOMPARE(shownPaise(w<QLabel>(&page, "lblCriticalAmt")->text()), critical);
}

// The outstanding report lists the parties whose balance reads above 0
// paise, highest first, read a page at a time or whole, and its totals are
// the sums of the dues shown.
void StoredPartyAmountsTest::outstandingReport()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    ledgerCustomer(*m_db, QStringLiteral("Odd"), stored);
    ledgerCustomer(*m_db, QStringLiteral("Plain"), 500.0);
    ledgerCustomer(*m_db, QStringLiteral("Small"), 0.25);
    ledgerSupplier(*m_db, QStringLiteral("Odd Mill"), stored);
    ledgerSupplier(*m_db, QStringLiteral("Plain Mill"), 100.0);
    const qint64 customers = 50000 + 25 + std::max(paise, qint64(0));
    const qint64 suppliers = 10000 + std::max(paise, qint64(0));

    for (const bool indexed : {false, true}) {
        if (indexed)
            makeDuesIndexes();
        QStringList customerDues{"500.00", "0.25"};
        QStringList supplierDues{"100.00"};
        if (paise > 0) {
            customerDues.insert(paise > 50000 ? 0 : paise > 25 ? 1 : 2, plainCell(paise));
            supplierDues.insert(paise > 10000 ? 0 : 1, plainCell(paise));
        }
        OutstandingReport page;
        page.show();
        QStringList shownCustomers, shownSuppliers;
        qint64 customerSum = 0, supplierSum = 0;
        for (const auto &[table, shown, sum] :
             {std::tuple{"tableCustomers", &shownCustomers, &customerSum},
              std::tuple{"tableSuppliers", &shownSuppliers, &supplierSum}}) {
            const QAbstractItemModel *rows = w<QTableView>(&page, table)->model();
            for (int r = 0; r < rows->rowCount(); ++r) {
                const QString due = rows->index(r, 3).data().toString();
                *shown << due;
                *sum += shownPaise(due);
            }
        }
        QCOMPARE(shownCustomers, customerDues);
        QCOMPARE(shownSuppliers, supplierDues);
        QCOMPARE(customerSum, customers);
        QCOMPARE(supplierSum, suppliers);
        QCOMPARE(w<QLabel>(&page, "lblTotalReceivables")->text(), formatRupees(rupeesOf(customers)));
        QCOMPARE(w<QLabel>(&page, "lblTotalPayables")->text(), formatRupees(rupeesOf(suppliers)));
        QCOMPARE(w<QLabel>(&page, "lblNetOutstanding")->text(), formatRupees(rupeesOf(customers - suppliers)));
        QCOMPARE(w<QLabel>(&page, "lblCustomerCount")->text(), QString::number(customerDues.size()));
    }
}

// A customers table another program made, its balance column declared TEXT:
// every balance is stored as text and read as a number, so the aging and the
// outstanding report order the dues by amount, not as text.
void StoredPartyAmountsTest::balancesOfATextColumnOrderedAsNumbers()
{
    QVERIFY(m_db->exec("DROP TABLE customers"));
    QVERIFY(m_db->exec("CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, customer_type TEXT, "
                       "phone TEXT, gstin TEXT, state TEXT, address TEXT, opening_balance TEXT)"));
    const QVariant balances[] = {720, 4064.5, QStringLiteral(" 12.5 "), QStringLiteral("abc"), 100.005, 9, -50};
    for (const QVariant &balance : balances)
        ledgerCustomer(*m_db, QStringLiteral("C %1").arg(balance.toString().trimmed()), balance);
    QCOMPARE(m_db->scalar("SELECT typeof(opening_balance) FROM customers WHERE id = 1").toString(), QStringLiteral("text"));
    const QStringList order{"4064.50", "720.00", "100.01", "12.50", "9.00"};

    for (const bool indexed : {false, true}) {
        if (indexed)
            makeDuesIndexes();
        AgingAnalysis aging;
        aging.show();
        const QAbstractItemModel *aged = w<QTableView>(&aging, "tableAging")->model();
        QStringList agedOrder;
        for (int r = 0; r < aged->rowCount(); ++r)
            agedOrder << aged->index(r, 1).data().toString();
        QCOMPARE(agedOrder, order);
        QCOMPARE(w<QLabel>(&aging, "lblTotalOutstanding")->text(), QStringLiteral("₹ 4906.01"));

        OutstandingReport dues;
        dues.show();
        const QAbstractItemModel *listed = w<QTableView>(&dues, "tableCustomers")->model();
        QStringList dueOrder;
        for (int r = 0; r < listed->rowCount(); ++r)
            dueOrder << listed->index(r, 3).data().toString();
        QCOMPARE(dueOrder, order);
        QCOMPARE(w<QLabel>(&dues, "lblTotalReceivables")->text(), QStringLiteral("₹ 4906.01"));
    }
}

// The receipts and payments page reads a party's stored balance by the one
// rule: its list entry, its card and the check of the amount typed show and
// compare the same paise, and the card's sums are the paisa sums of the
// rows. A payment lowers the stored paise by its own, so paying the whole
// due leaves exactly 0; a balance that reads as none takes no payment and
// stays as stored.
void StoredPartyAmountsTest::paymentBalanceCheck()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    const qint64 x = paise;
    ensurePaymentTables();
    ensurePurchaseTables();
    // Each party: billed x and 100.00, paid x and 50.00.
    const int c = ledgerCustomer(*m_db, QStringLiteral("Asha Traders"), stored);
    QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                       "VALUES ('INV-1', ?, ?, '2025-05-10', 'Credit (Udhaar)')",
                       {c, stored}));
    ledgerSale(*m_db, c, QStringLiteral("2025-06-01"), 100.0, QStringLiteral("Credit (Udhaar)"), QStringLiteral("INV-2"));
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, customer_id, receipt_no, party_type, amount, payment_mode) "
                       "VALUES ('2025-07-01', ?, 'REC-X', 'Customer', ?, 'Cash')",
                       {c, stored}));
    ledgerReceipt(*m_db, c, QStringLiteral("2025-07-02"), 50.0);
    const int s = ledgerSupplier(*m_db, QStringLiteral("Gupta Mills"), stored);
    QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, paid_amount, discount, "
                       "date, payment_method) VALUES ('B-1', ?, ?, 0, 0, '2025-05-10', 'Credit (Udhaar)')",
                       {s, stored}));
    ledgerBill(*m_db, s, QStringLiteral("B-2"), QStringLiteral("2025-06-01"), 100.0, 0.0, QStringLiteral("Credit (Udhaar)"));
    QVERIFY(m_db->exec("INSERT INTO payment_records (date, party_id, party_type, amount, payment_mode) "
                       "VALUES ('2025-07-01', ?, 'Supplier', ?, 'Cash')",
                       {s, stored}));
    ledgerSupplierPayment(*m_db, s, QStringLiteral("2025-07-02"), 50.0);

    for (const int type : {0, 1}) {
        const bool supplier = type == 0;
        const QString name = supplier ? QStringLiteral("Gupta Mills") : QStringLiteral("Asha Traders");
        const QString balanceSql = supplier ? QStringLiteral("SELECT %1(opening_bal) FROM suppliers")
                                            : QStringLiteral("SELECT %1(opening_balance) FROM customers");
        const QString entry = (supplier ? QStringLiteral("🏢 ") : QStringLiteral("👤 ")) + name;
        const QString suffix = supplier ? QStringLiteral(" (Payable: ₹ %1)") : QStringLiteral(" (Due: ₹ %1)");
        const QString history = supplier ? QStringLiteral("Billed: ₹ %1  |  Paid: ₹ %2")
                                         : QStringLiteral("Total Sales: ₹ %1  |  Received: ₹ %2");
        PaymentPage p;
        p.show();
        // The due left after each step: x, a paisa, nothing; what was paid
        // here joins the paid sum.
        const QList<qint64> dues = x > 0 ? QList<qint64>{x, 1, 0} : QList<qint64>{0};
        for (const qint64 due : dues) {
            QVERIFY(p.pick(type, name));
            QCOMPARE(p.w<QComboBox>("cmbPartyOrExpense")->currentText(),
                     due > 0 ? entry + suffix.arg(paiseText(due)) : entry);
            QCOMPARE(p.card("lblOutstandingBal"),
                     due > 0 ? formatRupees(rupeesOf(due)) : QStringLiteral("₹ 0.00 • Settled"));
            QCOMPARE(p.card("lblTotalPaidHistory"), history.arg(paiseText(x + 10000), paiseText(x + 5000 + x - due)));
            if (due <= 0)
                break;
            const qint64 before = m_prompts->seen.size();
            const QString held = m_db->scalar(balanceSql.arg("quote")).toString();
            p.enter(paiseText(due + 1));
            p.save();
            QCOMPARE(m_prompts->last().title, supplier ? QStringLiteral("Excess Payment") : QStringLiteral("Excess Receipt"));
            QVERIFY2(m_prompts->last().text.contains(QStringLiteral("₹ %1)").arg(paiseText(due))),
                     qPrintable(m_prompts->last().text));
            QCOMPARE(m_db->scalar(balanceSql.arg("quote")).toString(), held);
            // All but a paisa of the stored due, then the paisa.
            p.enter(paiseText(due == x ? x - 1 : due));
            p.save();
            QCOMPARE(m_prompts->seen.size(), before + 2);
            QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
            const qint64 left = due == x ? 1 : 0;
            QCOMPARE(m_db->scalar(balanceSql.arg("typeof")).toString(), QStringLiteral("real"));
            QCOMPARE(m_db->scalar(balanceSql.arg(QString())).toDouble(), rupeesOf(left));
        }
        if (x <= 0) {
            const QString held = m_db->scalar(balanceSql.arg("quote")).toString();
            p.enter(QStringLiteral("1"));
            p.save();
            QCOMPARE(m_prompts->last().title, QStringLiteral("No Pending Dues"));
            QCOMPARE(m_db->scalar(balanceSql.arg("quote")).toString(), held);
        }
    }
}

// The customer and supplier registers show each balance as the paise the one
// rule reads, and their cards are the paisa sums of the cells shown, for the
// whole list and for a search; a list longer than a page sorted by the
// balance comes in the order of the amounts shown.
void StoredPartyAmountsTest::partyListCards()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, paise);
    const qint64 x = paise;
    m_db->exec("BEGIN");
    for (int i = 0; i < 300; ++i) {
        const double balance = i % 3 == 0 ? 0.0 : (i % 3 == 1 ? i + 0.25 : -i);
        ledgerCustomer(*m_db, QStringLiteral("Filler %1").arg(i), balance);
        ledgerSupplier(*m_db, QStringLiteral("Filler %1").arg(i), balance);
    }
    m_db->exec("COMMIT");
    ledgerCustomer(*m_db, QStringLiteral("Odd Party"), stored);
    const int odd = ledgerSupplier(*m_db, QStringLiteral("Odd Party"), stored);
    // The purchase pages show the supplier's balance read so too.
    SupplierEntryFacts facts;
    QVERIFY(readSupplierEntryFacts(odd, &facts));
    QCOMPARE(toPaise(facts.balance), x);
    qint64 fillerDue = 0, fillerAdvance = 0;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 1)
            fillerDue += i * 100 + 25;
        else if (i % 3 == 2)
            fillerAdvance += i * 100;
    }

    CustomerPage customers;
    Suppliers suppliers;
    const struct
    {
        QWidget *page;
        const char *table, *search, *due, *advance;
        int balance;
    } registers[] = {{&customers, "tableCustomers", "txtSearchCustomer", "lblReceivableValue", "lblAdvanceValue", 7},
                     {&suppliers, "tableSuppliers", "txtSearchSupplier", "lblTotalPayable", "lblTotalAdvance", 4}};
    for (const auto &r : registers) {
        r.page->show();
        QAbstractItemModel *rows = w<QTableView>(r.page, r.table)->model();
        QCOMPARE(w<QLabel>(r.page, r.due)->text(), currencyText(fillerDue + std::max(x, qint64(0))));
        QCOMPARE(w<QLabel>(r.page, r.advance)->text(), currencyText(fillerAdvance + std::max(-x, qint64(0))));
        w<QLineEdit>(r.page, r.search)->setText(QStringLiteral("Odd"));
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->index(0, r.balance).data().toString(), currencyText(x));
        QCOMPARE(w<QLabel>(r.page, r.due)->text(), currencyText(std::max(x, qint64(0))));
        QCOMPARE(w<QLabel>(r.page, r.advance)->text(), currencyText(std::max(-x, qint64(0))));
        w<QLineEdit>(r.page, r.search)->clear();

        w<QTableView>(r.page, r.table)->sortByColumn(r.balance, Qt::AscendingOrder);
        while (rows->canFetchMore({}))
            rows->fetchMore({});
        QCOMPARE(rows->rowCount(), 301);
        qint64 before = std::numeric_limits<qint64>::min();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const qint64 shown = shownPaise(rows->index(row, r.balance).data().toString());
            QVERIFY2(shown >= before, qPrintable(QStringLiteral("row %1").arg(row)));
            before = shown;
        }
    }
}

QTEST_MAIN(StoredPartyAmountsTest)
#include "tst_storedpartyamounts.moc"
