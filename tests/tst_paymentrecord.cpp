/*
 * Drives the payment page through its own widgets against a test database and checks what it then
 * shows, asks and writes. Each test first puts rows in the database, then shows a page, works its
 * boxes and buttons, and compares cards, list entries, logbook cells or the exported CSV. The
 * database, the scripted prompts and a pinned clock are made afresh around every test, so row ids,
 * the suggested file name and the list of seen prompts are predictable. Rows have to be written
 * before the page reads them: by its show, by a change of payment type or by the refresh button.
 */
#include "paymentfixture.h"
#include "payments/paymentlogbook.h"
#include "core/clock.h"
#include "payments/paymenttables.h"

#include <QFile>
#include <QTableView>
#include <QtTest>

// Qt Test runs the private slots in order of declaration, with init() and cleanup() around each
// one and around each data row. A slot ending in _data only fills the table for the slot of the
// same name. The helpers stand outside the slots section, otherwise they would be run as tests.
class PaymentRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void balanceCard_data();
    void balanceCard();
    void listsAndExpenseHeads();
    void typeChangeKeepsTheForm();
    void listAfterPostingAsReadAnew_data();
    void listAfterPostingAsReadAnew();
    void logbookOrderColoursAndCards();
    void cardsFollowTheLogbook_data();
    void cardsFollowTheLogbook();
    void emptyLogbook();
    void failingLogbookQuery();
    void csvBytes();
    void longLogbookReadsAPageAndExportsEveryRow();
    void csvFileNames_data();
    void csvFileNames();
    void csvRefusalsAndFailures();

private:
    void addLog(const QString &category, const QString &party, double amount, const QString &mode,
                const QString &date);
    void fillThreeTransactions();

    // Lives from init() to cleanup(). Pages are locals of the test functions, so they are gone
    // before the database is.
    std::unique_ptr<TestDatabase> m_db;
    // Records the prompts the page raises in "seen" and answers its save dialogs from "paths", so
    // no real dialog stops a run.
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

// The clock stands at 9 July 2025, 11:00. csvBytes() relies on it for the suggested name,
// Payment_Logbook_20250709.csv.
void PaymentRecordTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Clock::setNow(QDateTime(QDate(2025, 7, 9), QTime(11, 0)));
}

// Undoes init() in reverse order. The clock is global to the process, so leaving it pinned would
// carry the fixed date beyond this test.
void PaymentRecordTest::cleanup()
{
    Clock::reset();
    m_prompts.reset();
    m_db.reset();
}

// Writes one logbook row straight to the table, past the page. The id is left to the database, so
// in a fresh one the first call makes row 1, the second row 2, and the tests name rows by that
// order.
void PaymentRecordTest::addLog(const QString &category, const QString &party, double amount,
                               const QString &mode, const QString &date)
{
    // The row may be the first thing written in a test, before a page exists, so the tables are
    // made sure of here.
    ensurePaymentTables();
    QVERIFY(m_db->exec("INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                       "payment_date, remarks) VALUES (?, ?, ?, ?, ?, 'Financial Transaction')",
                       {category, party, amount, mode, date}));
}

// One row of each category, with dates out of step with the ids: by latest date the order is 2, 3,
// 1. The quotes in the first name are there for the CSV escaping check. Totals: outward 250 + 80 =
// 330, supplier 250, received 120.50.
void PaymentRecordTest::fillThreeTransactions()
{
    addLog("Payment to Supplier (Outward)", "Mehta \"Bombay\" Traders", 250.0, "Cheque", "2025-07-01");
    addLog("Receipt from Customer (Inward)", "Asha", 120.5, "Bank / UPI", "2025-07-03");
    addLog("Office Expense (Outward)", "Office Rent", 80.0, "Cash", "2025-07-02");
}

// Type 0 is a supplier and 1 a customer. The sign of the balance picks the wording: above zero is
// owed and red, below zero is an advance shown without its minus in green, and zero is settled in
// blue. Only an amount owed is repeated in the list entry, so -75.5 gives plain "🏢 Mehta" and a
// card of ₹ 75.50.
void PaymentRecordTest::balanceCard_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("history");

    QTest::newRow("supplier in advance") << 0 << -75.5 << "🏢 Mehta" << "ADVANCE GIVEN" << "₹ 75.50" << "#168a72"
                                         << "Billed: ₹ 300.00  |  Paid: ₹ 120.00";
    QTest::newRow("supplier owed") << 0 << 1200.0 << "🏢 Mehta (Payable: ₹ 1200.00)" << "AMOUNT PAYABLE"
                                   << "₹ 1200.00" << "#dc4b4b" << "Billed: ₹ 300.00  |  Paid: ₹ 120.00";
    QTest::newRow("customer settled") << 1 << 0.0 << "👤 Asha" << "ACCOUNT STATUS" << "₹ 0.00 • Settled"
                                      << "#1769e0" << "Total Sales: ₹ 450.25  |  Received: ₹ 60.00";
    QTest::newRow("customer owes") << 1 << 2150.25 << "👤 Asha (Due: ₹ 2150.25)" << "PARTY OUTSTANDING / DUE"
                                   << "₹ 2150.25" << "#dc4b4b" << "Total Sales: ₹ 450.25  |  Received: ₹ 60.00";
    QTest::newRow("customer paid ahead") << 1 << -10.0 << "👤 Asha" << "ADVANCE / EXCESS PAID" << "₹ 10.00"
                                         << "#168a72" << "Total Sales: ₹ 450.25  |  Received: ₹ 60.00";
}

// The upper half of the card follows the stored balance, while the history line is summed from
// bills and payments. The two are deliberately unrelated here: a balance of 1200 stands beside 300
// billed and 120 paid, so deriving one from the other would fail.
void PaymentRecordTest::balanceCard()
{
    QFETCH(int, type);
    QFETCH(double, balance);
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, amount);
    QFETCH(QString, colour);
    QFETCH(QString, history);

    ensurePaymentTables();
    // The spaces around the names are part of the test: the entry and the pick below use the
    // trimmed name. Only the party of the tested type gets the balance.
    const int supplier = addPaymentSupplier(*m_db, "  Mehta ", type == 0 ? balance : 0.0);
    const int customer = addPaymentCustomer(*m_db, "Asha ", type == 1 ? balance : 0.0);
    // What was billed and paid, and rows of another party that must not count.
    const int other = addPaymentCustomer(*m_db, "Zeta", 5.0);
    // Two bills of the picked supplier make 100 + 200 = 300. The 999 belongs to the next id and
    // would show up at once if the supplier were not filtered on.
    for (const QVariantList &bill : {QVariantList{supplier, 100.0}, QVariantList{supplier, 200.0},
                                     QVariantList{supplier + 1, 999.0}})
        QVERIFY(m_db->exec("INSERT INTO purchase_ledgers (invoice_no, supplier_id, total_amount, date) "
                           "VALUES ('M001', ?, ?, '2025-06-01')", bill));
    QVERIFY(m_db->exec("INSERT INTO payment_records (party_id, party_type, amount) VALUES (?, 'Supplier', 120)",
                       {supplier}));
    // Same party id as the supplier's payment but marked as a customer's. Matching on the id alone
    // would give 120 + 77 = 197 paid instead of 120.
    QVERIFY(m_db->exec("INSERT INTO payment_records (party_id, party_type, amount) VALUES (?, 'Customer', 77)",
                       {supplier}));
    // The customer's sales make 400.25 + 50 = 450.25; the 999 is Zeta's.
    for (const QVariantList &sale : {QVariantList{customer, 400.25}, QVariantList{customer, 50.0},
                                     QVariantList{other, 999.0}})
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES ('INV-2025-0001', ?, ?, '2025-06-01', 'Cash')", sale));
    // This payment names the customer in customer_id and leaves party_id unset, and it still has
    // to count as the 60 received.
    QVERIFY(m_db->exec("INSERT INTO payment_records (customer_id, party_type, amount) VALUES (?, 'Customer', 60)",
                       {customer}));

    PaymentPage p;
    p.show();
    QVERIFY(p.pick(type, type == 0 ? "Mehta" : "Asha"));
    QCOMPARE(p.w<QComboBox>("cmbPartyOrExpense")->currentText(), entry);
    QCOMPARE(p.card("lblTitleOut"), title);
    QCOMPARE(p.card("lblOutstandingBal"), amount);
    // Just the start of the style sheet is compared, so the rest of the label's styling can change
    // freely. The full sheet is printed on failure.
    QVERIFY2(p.w<QLabel>("lblOutstandingBal")->styleSheet().startsWith("color:" + colour + ";"),
             qPrintable(p.w<QLabel>("lblOutstandingBal")->styleSheet()));
    QCOMPARE(p.card("lblTotalPaidHistory"), history);
}

// Walks one page through the three payment types. It starts on suppliers with none stored, which
// has to give an empty list and a card that says what to do, not a zero balance.
void PaymentRecordTest::listsAndExpenseHeads()
{
    PaymentPage p;
    p.show();
    QComboBox *parties = p.w<QComboBox>("cmbPartyOrExpense");
    QCOMPARE(parties->count(), 0);
    QCOMPARE(p.card("lblTitleOut"), QString("SUPPLIER OUTSTANDING"));
    QCOMPARE(p.card("lblOutstandingBal"), QString("No account found"));
    QCOMPARE(p.card("lblTotalPaidHistory"), QString("Create a supplier/customer before recording this transaction."));

    // Expense heads are a fixed list in a fixed order and need no rows in the database.
    p.w<QComboBox>("cmbPaymentType")->setCurrentIndex(2);
    QStringList heads;
    for (int i = 0; i < parties->count(); ++i)
        heads << parties->itemText(i);
    QCOMPARE(heads, QStringList({"📂 Office Rent", "📂 Electricity Bill", "📂 Internet & Telecom",
                                 "📂 Office Tea & Refreshment", "📂 Stationery & Logistics",
                                 "📂 Miscellaneous Expenses"}));
    // Any head gives the same card, since an expense has no party whose balance could change.
    parties->setCurrentIndex(3);
    QCOMPARE(p.card("lblTitleOut"), QString("EXPENSE ACCOUNT"));
    QCOMPARE(p.card("lblOutstandingBal"), QString("Office Expense"));
    QCOMPARE(p.card("lblTotalPaidHistory"), QString("Outward transaction • No party balance adjustment"));

    // Customers, listed by their stored names, trimmed.
    addPaymentCustomer(*m_db, "Beta", 0.0);
    addPaymentCustomer(*m_db, "Alpha ", 12.5);
    p.w<QComboBox>("cmbPaymentType")->setCurrentIndex(1);
    QCOMPARE(parties->count(), 2);
    // Beta was added first, so Alpha on top shows that the order is by name and not by id. Alpha
    // is also the current entry, and its due of 12.50 sets the card title checked last.
    QCOMPARE(parties->itemText(0), QString("👤 Alpha (Due: ₹ 12.50)"));
    QCOMPARE(parties->itemText(1), QString("👤 Beta"));
    QCOMPARE(p.card("lblTitleOut"), QString("PARTY OUTSTANDING / DUE"));
}

// What the user has typed must survive both a change of type and hiding and showing the page
// again.
void PaymentRecordTest::typeChangeKeepsTheForm()
{
    addPaymentSupplier(*m_db, "Mehta", 500.0);
    PaymentPage p;
    p.show();
    p.enter("321.50", "Card", "advance for July");
    // A date other than the pinned 9 July, so a reset to today would be noticed.
    p.w<QDateEdit>("datePayment")->setDate(QDate(2025, 5, 20));
    // The page opens on type 0, so starting with 1 and ending with 0 makes each step a real change
    // of index.
    for (int type : {1, 2, 0}) {
        p.w<QComboBox>("cmbPaymentType")->setCurrentIndex(type);
        QCOMPARE(p.w<QLineEdit>("txtAmount")->text(), QString("321.50"));
        QCOMPARE(p.w<QLineEdit>("txtRemarks")->text(), QString("advance for July"));
        QCOMPARE(p.w<QComboBox>("cmbPaymentMode")->currentText(), QString("Card"));
        QCOMPARE(p.w<QDateEdit>("datePayment")->date(), QDate(2025, 5, 20));
    }
    // A show keeps them too.
    p.page->hide();
    p.show();
    QCOMPARE(p.w<QLineEdit>("txtAmount")->text(), QString("321.50"));
    QCOMPARE(p.w<QComboBox>("cmbPaymentType")->currentIndex(), 0);
}

// The last column is the entry expected after saving: 500 - 100 leaves 400, and 20 - 12.25 leaves
// 7.75. Paying the whole due brings the balance to zero, and the entry then loses its bracket. An
// expense head reads the same whatever is posted.
void PaymentRecordTest::listAfterPostingAsReadAnew_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("posted");
    QTest::newRow("supplier, part of the due") << 0 << "Mehta" << "100" << "🏢 Mehta (Payable: ₹ 400.00)";
    QTest::newRow("supplier, whole due") << 0 << "Zeta Mills" << "0.75" << "🏢 Zeta Mills";
    QTest::newRow("customer, part of the due") << 1 << "Ravi" << "12.25" << "👤 Ravi (Due: ₹ 7.75)";
    QTest::newRow("customer, whole due") << 1 << "Asha" << "300" << "👤 Asha";
    QTest::newRow("office expense") << 2 << "Internet" << "999" << "📂 Internet & Telecom";
}

// After a posting the page has to look just like one opened afterwards. Comparing with a second
// page covers the list, selection and card without spelling them out for each row.
void PaymentRecordTest::listAfterPostingAsReadAnew()
{
    QFETCH(int, type);
    QFETCH(QString, party);
    QFETCH(QString, amount);
    QFETCH(QString, posted);
    addPaymentSupplier(*m_db, "Mehta", 500.0);
    addPaymentSupplier(*m_db, "Bharat", 80.0);
    addPaymentSupplier(*m_db, "Zeta Mills", 0.75);
    addPaymentCustomer(*m_db, "Ravi", 20.0);
    addPaymentCustomer(*m_db, "Asha", 300.0);
    addPaymentCustomer(*m_db, " Chitra", 0.0);
    PaymentPage p;
    p.show();
    QVERIFY(p.pick(type, party));
    // The picked entry must not be the first one. Otherwise a selection left where it was could
    // not be told from one set as a new page sets it.
    QVERIFY(p.w<QComboBox>("cmbPartyOrExpense")->currentIndex() > 0);
    p.enter(amount);
    p.save();
    // One information prompt means the posting went through; a refused one would leave nothing to
    // compare.
    QCOMPARE(m_prompts->count(Prompts::Kind::Information), 1);

    // The list, its current entry and the card as a page reading it now shows them.
    PaymentPage fresh;
    fresh.show();
    fresh.w<QComboBox>("cmbPaymentType")->setCurrentIndex(type);
    // Flattens everything visible into one list of strings, so a single comparison covers it and a
    // failure points at the first differing item.
    const auto shown = [](const PaymentPage &page) {
        const QComboBox *parties = page.w<QComboBox>("cmbPartyOrExpense");
        QStringList texts;
        for (int i = 0; i < parties->count(); ++i)
            texts << parties->itemText(i);
        return texts << QString::number(parties->currentIndex()) << parties->currentText() << page.card("lblTitleOut")
                     << page.card("lblOutstandingBal") << page.card("lblTotalPaidHistory")
                     << page.w<QLabel>("lblOutstandingBal")->styleSheet();
    };
    QCOMPARE(shown(p), shown(fresh));
    // Two pages could agree and both be wrong, so the new balance is also looked up by its text.
    QVERIFY(shown(p).contains(posted));
    QCOMPARE(p.w<QComboBox>("cmbPaymentType")->currentIndex(), type);
}

// Rows are listed by date, latest first, and by id, highest first, within a date. Ids 4 and 2
// share 3 July, then comes 3 of 2 July and 1 of 1 July.
void PaymentRecordTest::logbookOrderColoursAndCards()
{
    fillThreeTransactions();
    addLog("Receipt from Customer (Inward)", "Late", 10.0, "Cash", "2025-07-03"); // same date, higher id
    PaymentPage p;
    p.show();
    // The same pointer is read again after the refresh, so the page has to refill this model and
    // not put another in its place.
    const QAbstractItemModel *table = p.logbook();
    QCOMPARE(table->rowCount(), 4);
    QStringList ids;
    for (int r = 0; r < table->rowCount(); ++r)
        ids << p.cell(r, 0);
    QCOMPARE(ids, QStringList({"4", "2", "3", "1"}));
    QCOMPARE(p.cell(1, 3), QString("120.50"));
    // Column 3 is the amount. Its text colour tells the direction: green for the receipt in row 1,
    // red for the two outward rows below it.
    const auto colour = [&](int row) { return table->index(row, 3).data(Qt::ForegroundRole).value<QColor>(); };
    QCOMPARE(colour(1), QColor("#168a72"));
    QCOMPARE(colour(2), QColor("#d94b4b"));
    QCOMPARE(colour(3), QColor("#d94b4b"));
    QCOMPARE(table->index(1, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(p.cell(3, 2), QString("Mehta \"Bombay\" Traders"));
    QCOMPARE(p.cell(3, 5), QString("2025-07-01"));

    // Outward is 250 + 80, received 120.50 + 10. The supplier card is a part of the outward total,
    // not an addition to it.
    QCOMPARE(p.card("lblTotalOutward"), QString("₹ 330.00"));
    QCOMPARE(p.card("lblSupplierPaid"), QString("₹ 250.00"));
    QCOMPARE(p.card("lblCustomerReceived"), QString("₹ 130.50"));
    QCOMPARE(p.card("lblTransactionCount"), QString("4"));
    QCOMPARE(p.card("lblTableHint"), QString("4 transaction(s) • Latest entries shown first"));
    QCOMPARE(p.card("lblStatus"), QString("Transaction logbook loaded"));

    // Refresh picks up what was written since.
    addLog("Payment to Supplier (Outward)", "Mehta", 50.0, "Cash", "2025-07-09");
    // The new row gets id 5 and the latest date, so it comes on top and lifts the supplier card
    // from 250 to 300.
    p.w<QPushButton>("btnRefresh")->click();
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(p.cell(0, 0), QString("5"));
    QCOMPARE(p.card("lblSupplierPaid"), QString("₹ 300.00"));
    // Loading and refreshing go without any prompt.
    QCOMPARE(m_prompts->seen.size(), 0);
}

// Cards are in the order outward, supplier paid, received, count. As written there are six rows:
// outward 250 + 80 + 5 = 335, supplier 250, received 120.50 + 10.25 = 130.75.
void PaymentRecordTest::cardsFollowTheLogbook_data()
{
    QTest::addColumn<bool>("elsewhere"); // the changes written by another program
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("cards");

    const QStringList asWritten{"₹ 335.00", "₹ 250.00", "₹ 130.75", "6"};
    QTest::newRow("as written") << false << QStringList() << asWritten;
    QTest::newRow("rows added, changed, moved and removed") << false
        << QStringList{"INSERT INTO business_payments_out (category, amount, payment_mode, payment_date) "
                       "VALUES ('Receipt from Customer (Inward)', 99.99, 'Cash', '2025-08-01')",
                       "UPDATE business_payments_out SET amount = 70 WHERE id = 3",
                       "UPDATE business_payments_out SET payment_date = '2025-08-09' WHERE id = 2",
                       "UPDATE business_payments_out SET category = 'Payment to Supplier (Outward)' WHERE id = 5",
                       "DELETE FROM business_payments_out WHERE id = 4"}
        << QStringList{"₹ 325.00", "₹ 255.00", "₹ 220.49", "6"};
    // Received rises by 99.99 to 230.74 and the count to 7, though the row does not come through
    // the application's own connection. Totals kept only from the application's own writes would
    // miss it.
    QTest::newRow("a row written by another program") << true
        << QStringList{"INSERT INTO business_payments_out (category, amount, payment_mode, payment_date) "
                       "VALUES ('Receipt from Customer (Inward)', 99.99, 'Cash', '2025-08-01')"}
        << QStringList{"₹ 335.00", "₹ 250.00", "₹ 230.74", "7"};
    // Each amount counts as the logbook lists it, to the paisa: 0.004 adds
    // nothing, 0.005 a paisa, and one that is no number nothing.
    QTest::newRow("fractions of a paisa and no number") << false
        << QStringList{"INSERT INTO business_payments_out (category, amount, payment_mode, payment_date) "
                       "VALUES ('Office Expense (Outward)', 0.004, 'Cash', '2025-08-01')",
                       "INSERT INTO business_payments_out (category, amount, payment_mode, payment_date) "
                       "VALUES ('Office Expense (Outward)', 0.005, 'Cash', '2025-08-01')",
                       "INSERT INTO business_payments_out (category, amount, payment_mode, payment_date) "
                       "VALUES ('Receipt from Customer (Inward)', 9e999, 'Cash', '2025-08-02')"}
        << QStringList{"₹ 335.01", "₹ 250.00", "₹ 130.75", "9"};
}

// The row ids in the changes depend on the order of inserts here: 1 to 3 from the helper, 4 for
// Ravi, 5 for the row without category, 6 for the one without amount. In the second data row
// outward becomes 250 + 70 + 5 = 325, supplier 250 + 5 = 255, received 120.50 + 99.99 = 220.49,
// and one row added and one deleted keep the count at 6.
void PaymentRecordTest::cardsFollowTheLogbook()
{
    QFETCH(bool, elsewhere);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, cards);
    fillThreeTransactions();
    addLog("receipt from customer (inward)", "Ravi", 10.25, "Cash", "2025-07-05"); // in any letter case
    // No category counts as outward; no amount adds nothing.
    QVERIFY(m_db->exec("INSERT INTO business_payments_out (category, party_or_head, amount, payment_mode, "
                       "payment_date) VALUES (NULL, 'Unknown', 5, 'Cash', '2025-07-06'), "
                       "('Payment to Supplier (Outward)', 'Mehta', NULL, 'Cash', '2025-06-20')"));
    // All changes are made before the page exists, so its first reading has to take them in.
    for (const QString &sql : changes)
        QVERIFY(elsewhere ? m_db->execElsewhere(sql) : m_db->exec(sql));
    PaymentPage p;
    p.show();
    QCOMPARE(QStringList({p.card("lblTotalOutward"), p.card("lblSupplierPaid"), p.card("lblCustomerReceived"),
                          p.card("lblTransactionCount")}),
             cards);
    // The hint has to give the same count as the card, including rows whose amount adds nothing.
    QCOMPARE(p.card("lblTableHint"), QString("%1 transaction(s) • Latest entries shown first").arg(cards.last()));
}

// An empty logbook is a normal state: zero totals and a status of its own, unlike the failed
// reading in the next test.
void PaymentRecordTest::emptyLogbook()
{
    PaymentPage p;
    p.show();
    QCOMPARE(p.logbook()->rowCount(), 0);
    QCOMPARE(p.card("lblTableHint"), QString("0 transaction(s) • Latest entries shown first"));
    QCOMPARE(p.card("lblStatus"), QString("No payment/receipt transactions found"));
    QCOMPARE(QStringList({p.card("lblTotalOutward"), p.card("lblSupplierPaid"), p.card("lblCustomerReceived"),
                          p.card("lblTransactionCount")}),
             QStringList({"₹ 0.00", "₹ 0.00", "₹ 0.00", "0"}));
}

// The table has to be created before anything else makes it with its full set of columns, so no
// helper is called first. The page must then survive with an empty list.
void PaymentRecordTest::failingLogbookQuery()
{
    // A logbook table of an unexpected shape: the list cannot be read.
    QVERIFY(m_db->exec("CREATE TABLE business_payments_out (id INTEGER PRIMARY KEY, category TEXT)"));
    PaymentPage p;
    p.show();
    // One failure gives one message, however many figures depend on the table.
    QCOMPARE(m_prompts->count(Prompts::Kind::Critical), 1);
    QCOMPARE(m_prompts->last().title, QString("Database Error"));
    QVERIFY(m_prompts->last().text.startsWith("Unable to load transaction logbook.\n\n"));
    // Text after the fixed opening means a reason is given. Its wording is not compared.
    QVERIFY(m_prompts->last().text.size() > QString("Unable to load transaction logbook.\n\n").size());
    QCOMPARE(p.logbook()->rowCount(), 0);
    // The status must claim neither a loaded logbook nor an empty one.
    QCOMPARE(p.card("lblStatus"), QString("Ready"));
}

// Compares the whole file byte for byte, so a change in quoting, line ends, order or encoding
// shows.
void PaymentRecordTest::csvBytes()
{
    fillThreeTransactions();
    PaymentPage p;
    p.show();
    const QString path = m_db->dir() + "/logbook.csv";
    // The click asks for the path and writes the file before it returns, so the answer has to be
    // waiting.
    m_prompts->paths << path;
    p.w<QPushButton>("btnExport")->click();

    QCOMPARE(m_prompts->seen.size(), 2);
    QCOMPARE(m_prompts->seen.at(0).kind, Prompts::Kind::SaveFile);
    QCOMPARE(m_prompts->seen.at(0).title, QString("Export Payment & Receipt Logbook"));
    // What the dialog was offered is a bare file name, with the day taken from the pinned clock.
    QCOMPARE(m_prompts->seen.at(0).directory, QString("Payment_Logbook_20250709.csv"));
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QString("Export Complete"));
    QCOMPARE(m_prompts->last().text, QString("Payment & Receipt Logbook exported successfully."));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The byte-order mark first, as every CSV starts.
    const QByteArray expected = "\xEF\xBB\xBF" + QString(
        "PAYMENT & RECEIPT LOGBOOK\n"
        "Total Outward,\"₹ 330.00\"\n"
        "Supplier Paid,\"₹ 250.00\"\n"
        "Customer Received,\"₹ 120.50\"\n"
        "Transactions,\"3\"\n"
        "\n"
        "\"Txn ID\",\"Category\",\"Account / Party Name\",\"Amount (₹)\",\"Mode\",\"Date\"\n"
        "\"2\",\"Receipt from Customer (Inward)\",\"Asha\",\"120.50\",\"Bank / UPI\",\"2025-07-03\"\n"
        "\"3\",\"Office Expense (Outward)\",\"Office Rent\",\"80.00\",\"Cash\",\"2025-07-02\"\n"
        "\"1\",\"Payment to Supplier (Outward)\",\"Mehta \"\"Bombay\"\" Traders\",\"250.00\",\"Cheque\",\"2025-07-01\"\n")
        .toUtf8();
    // toUtf8() binds tighter than the plus, so the three mark bytes are joined to text already
    // encoded and are not converted themselves. Cells are quoted throughout and a quote inside one
    // is doubled, as in "Mehta ""Bombay"" Traders". In the summary lines only the values are
    // quoted.
    QCOMPARE(file.readAll(), expected);
}

// Years of transactions: the list reads its first page and the rest as it
// is scrolled; the count and the export cover every row whatever the list
// has read.
void PaymentRecordTest::longLogbookReadsAPageAndExportsEveryRow()
{
    // One transaction around the 400 inserts saves a commit for each of them.
    QVERIFY(m_db->exec("BEGIN"));
    // The day is 1 + i % 20, so each of 20 days gets 20 rows. The latest, 20 June, holds ids 19,
    // 39 up to 399, which puts 399 on top. The earliest, 1 June, holds 20, 40 up to 400, which
    // puts 20 last.
    for (int i = 1; i <= 400; ++i)
        addLog("Office Expense (Outward)", QStringLiteral("Head %1").arg(i), i, "Cash",
               QStringLiteral("2025-06-%1").arg(1 + i % 20, 2, 10, QLatin1Char('0')));
    QVERIFY(m_db->exec("COMMIT"));
    PaymentPage p;
    p.show();
    QCOMPARE(p.logbook()->rowCount(), PaymentLogbookModel::kPageRows);
    QCOMPARE(p.card("lblTransactionCount"), QString("400"));
    QCOMPARE(p.card("lblTableHint"), QString("400 transaction(s) • Latest entries shown first"));
    QCOMPARE(p.cell(0, 0), QString("399"));
    // Scrolling makes the view ask the model for more rows, and the pending events have to run
    // before the count is read.
    p.w<QTableView>("tablePayments")->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(p.logbook()->rowCount(), 400);
    QCOMPARE(p.cell(399, 0), QString("20"));

    // Refreshing drops the list back to its first page, so the export below starts with most of
    // the logbook not yet read into it.
    p.w<QPushButton>("btnRefresh")->click();
    QCOMPARE(p.logbook()->rowCount(), PaymentLogbookModel::kPageRows);
    const QString path = m_db->dir() + "/logbook.csv";
    m_prompts->paths << path;
    p.w<QPushButton>("btnExport")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Six lines come before the rows: the title, four totals and the column heads. The blank line
    // between them is skipped by the split.
    QCOMPARE(lines.size(), 6 + 400);
    QVERIFY(lines.last().startsWith("\"20\",\"Office Expense (Outward)\",\"Head 20\""));
}

// The ending is recognised in any letter case and kept as typed. Another ending is treated as part
// of the name, so logbook.txt becomes logbook.txt.csv.
void PaymentRecordTest::csvFileNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "logbook" << "logbook.csv";
    QTest::newRow("capital extension kept") << "logbook.CSV" << "logbook.CSV";
    QTest::newRow("other extension gets .csv") << "logbook.txt" << "logbook.txt.csv";
}

void PaymentRecordTest::csvFileNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // Without a row the export would be refused before it asked for a name.
    addLog("Office Expense (Outward)", "Office Rent", 80.0, "Cash", "2025-07-02");
    PaymentPage p;
    p.show();
    m_prompts->paths << m_db->dir() + "/" + chosen;
    p.w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QVERIFY(QFile::exists(m_db->dir() + "/" + written));
    // When .csv is added, no file may appear under the name as chosen.
    if (chosen != written)
        QVERIFY(!QFile::exists(m_db->dir() + "/" + chosen));
}

// Three ways an export ends without a file: nothing to export, dialog cancelled, path not
// writable.
void PaymentRecordTest::csvRefusalsAndFailures()
{
    PaymentPage p;
    p.show();
    // This path is queued but must never be asked for, because the warning comes before the save
    // dialog.
    m_prompts->paths << m_db->dir() + "/never.csv";
    p.w<QPushButton>("btnExport")->click();
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, QString("Empty Logbook"));
    QCOMPARE(m_prompts->last().text, QString("There is no transaction data to export."));
    QVERIFY(!QFile::exists(m_db->dir() + "/never.csv"));

    addLog("Office Expense (Outward)", "Office Rent", 80.0, "Cash", "2025-07-02");
    p.w<QPushButton>("btnRefresh")->click();
    m_prompts->clear();
    // The unused path from above has to go, or it could answer this dialog. With none left the
    // dialog counts as cancelled.
    m_prompts->paths.clear();
    p.w<QPushButton>("btnExport")->click(); // cancelled: nothing more
    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::SaveFile);

    // A folder that does not exist: the failure, never success.
    m_prompts->clear();
    const QString unwritable = m_db->dir() + "/missing/folder/logbook.csv";
    m_prompts->paths << unwritable;
    p.w<QPushButton>("btnExport")->click();
    // The save dialog and then the error, with no message of success between or after them.
    QCOMPARE(m_prompts->seen.size(), 2);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, QString("Export Error"));
    QVERIFY(m_prompts->last().text.startsWith("CSV file create nahi ho payi.\n\n"));
    QVERIFY(m_prompts->last().text.size() > QString("CSV file create nahi ho payi.\n\n").size());
    QCOMPARE(m_prompts->count(Prompts::Kind::Information), 0);
    QVERIFY(!QFile::exists(unwritable));
}

// Supplies main() and runs this class. The include below brings in the meta-object code, which is
// needed here because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(PaymentRecordTest)
#include "tst_paymentrecord.moc"
