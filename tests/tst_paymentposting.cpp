#include "app/startup.h"
#include "paymentfixture.h"
#include "core/clock.h"
#include "payments/paymentposting.h"
#include "payments/paymenttables.h"

#include <QSqlQuery>
#include <QtTest>

class PaymentPostingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schemaIsUpgradedOnceWhenShown();
    void capitalisedColumnCountsAsPresent();
    void postingWritesTheAgreedRows_data();
    void postingWritesTheAgreedRows();
    void receiptNumbersFollowTheCustomerCount_data();
    void receiptNumbersFollowTheCustomerCount();
    void receiptNumbersFollowEveryChange_data();
    void receiptNumbersFollowEveryChange();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void wholeDueInPaiseSettlesToZero();
    void failedStepRollsBackWhole_data();
    void failedStepRollsBackWhole();

private:
    // Nothing written: no logbook row, no payment row, the balance as it was.
    void verifyNothingWritten(const QString &balanceSql, double balance);
    // Asha and Mehta with receipts and payments of every kind: three rows
    // count as customer receipts. Returns Asha's id.
    int fillReceipts();
    // The number a receipt posted now for that customer is given.
    QString nextReceiptNo(int customer);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void PaymentPostingTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    Clock::setNow(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
}

void PaymentPostingTest::cleanup()
{
    Clock::reset();
    m_prompts.reset();
    m_db.reset();
}

void PaymentPostingTest::verifyNothingWritten(const QString &balanceSql, double balance)
{
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM business_payments_out").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM payment_records").toInt(), 0);
    if (!balanceSql.isEmpty())
        QCOMPARE(m_db->scalar(balanceSql).toDouble(), balance);
}

void PaymentPostingTest::schemaIsUpgradedOnceWhenShown()
{
    QVERIFY(!m_db->columns("payment_records").contains("customer_id"));
    PaymentPage p;
    QVERIFY(!m_db->db().tables().contains("business_payments_out")); // nothing before the first show
    {
        // The column step is quiet: nothing logged for a fresh file.
        LogCapture log;
        p.show();
        QVERIFY2(log.lines.filter(QStringLiteral("column")).isEmpty(), qPrintable(log.lines.join('\n')));
    }
    QVERIFY(m_db->db().tables().contains("business_payments_out"));
    QCOMPARE(m_db->columns("business_payments_out"),
             QStringList({"id", "category", "party_or_head", "amount", "payment_mode", "payment_date", "remarks"}));
    const QStringList once = m_db->columns("payment_records");
    QCOMPARE(once.mid(once.size() - 2), QStringList({"customer_id", "receipt_no"}));
    // The page makes no index; the book's indexes are made at start-up.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type='index' "
                          "AND name='idx_payment_records_customer_date'").toInt(), 0);
    createCoreIndexes(m_db->db());
    QVERIFY(m_db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type='index' "
                         "AND name='idx_payment_records_customer_date'").toInt() == 1);

    QVERIFY(m_db->exec("INSERT INTO business_payments_out (category, amount) VALUES ('Office Expense (Outward)', 5)"));
    p.page->hide();
    p.show();
    QCOMPARE(m_db->columns("payment_records"), once);
    QCOMPARE(m_db->count("business_payments_out"), 1);
}

void PaymentPostingTest::capitalisedColumnCountsAsPresent()
{
    QVERIFY(m_db->exec("DROP TABLE payment_records"));
    QVERIFY(m_db->exec("CREATE TABLE payment_records (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT, "
                       "party_id INTEGER, party_type TEXT, amount REAL, payment_mode TEXT, remarks TEXT, "
                       "CUSTOMER_ID INTEGER)"));
    ensurePaymentTables();
    ensurePaymentTables();
    QCOMPARE(m_db->columns("payment_records").mid(7), QStringList({"CUSTOMER_ID", "receipt_no"}));

    // Without payment_records nothing is added to it, while the logbook is still made.
    QVERIFY(m_db->exec("DROP TABLE payment_records"));
    QVERIFY(m_db->exec("DROP TABLE business_payments_out"));
    ensurePaymentTables();
    QVERIFY(!m_db->db().tables().contains("payment_records"));
    QVERIFY(m_db->db().tables().contains("business_payments_out"));
}

void PaymentPostingTest::postingWritesTheAgreedRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("party");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QString>("logbookRemark");
    QTest::addColumn<QString>("recordRemark"); // empty: no payment_records row
    QTest::addColumn<QString>("receiptNo");
    QTest::addColumn<double>("balanceAfter");
    QTest::addColumn<QString>("message");

    QTest::newRow("supplier, no remark, name with a bracket")
        << 0 << "Gupta (Kirana) Store" << 2400.0 << "900" << "Cheque" << "   " << "Financial Transaction"
        << "Paid to Supplier" << QString() << 1500.0 << "Transaction of ₹ 900.00 processed successfully!";
    QTest::newRow("customer, part of the due")
        << 1 << "Asha Traders" << 845.75 << "345.75" << "Bank / UPI" << QString() << "Financial Transaction"
        << "Received from Customer" << "REC-0001" << 500.0
        << "Transaction of ₹ 345.75 processed successfully!";
    QTest::newRow("customer, whole due, typed remark in both rows")
        << 1 << "Asha Traders" << 640.0 << " 640 " << "Card" << "  final settlement " << "final settlement"
        << "final settlement" << "REC-0001" << 0.0 << "Transaction of ₹ 640.00 processed successfully!";
    QTest::newRow("office rent: logbook row only")
        << 2 << "Office Rent" << 0.0 << "1350" << "Cash" << QString() << "Financial Transaction" << QString()
        << QString() << 0.0 << "Transaction of ₹ 1350.00 processed successfully!";
}

void PaymentPostingTest::postingWritesTheAgreedRows()
{
    QFETCH(int, type);
    QFETCH(QString, party);
    QFETCH(double, balance);
    QFETCH(QString, amount);
    QFETCH(QString, mode);
    QFETCH(QString, remarks);
    QFETCH(QString, logbookRemark);
    QFETCH(QString, recordRemark);
    QFETCH(QString, receiptNo);
    QFETCH(double, balanceAfter);
    QFETCH(QString, message);

    // A second party of each kind that must stay as it is.
    addPaymentSupplier(*m_db, "Other Supplier", 100.0);
    addPaymentCustomer(*m_db, "Other Customer", 100.0);
    int id = 0;
    if (type == 0)
        id = addPaymentSupplier(*m_db, party, balance);
    else if (type == 1)
        id = addPaymentCustomer(*m_db, party, balance);

    PaymentPage p;
    p.show();
    QVERIFY(p.pick(type, party));
    p.w<QDateEdit>("datePayment")->setDate(QDate(2025, 6, 2));
    p.enter(amount, mode, remarks);
    p.save();

    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    QCOMPARE(m_prompts->last().title, QString("Orvi-Q Accounts Desk"));
    QCOMPARE(m_prompts->last().text, message);
    const double typed = amount.trimmed().toDouble();

    QSqlQuery q(m_db->db());
    QVERIFY(q.exec("SELECT category, party_or_head, amount, payment_mode, payment_date, remarks "
                   "FROM business_payments_out"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), p.w<QComboBox>("cmbPaymentType")->itemText(type));
    QCOMPARE(q.value(1).toString(), party);
    QCOMPARE(q.value(2).toDouble(), typed);
    QCOMPARE(q.value(3).toString(), mode);
    QCOMPARE(q.value(4).toString(), QString("2025-06-02"));
    QCOMPARE(q.value(5).toString(), logbookRemark);
    QVERIFY(!q.next());

    QVERIFY(q.exec("SELECT date, party_id, customer_id, receipt_no, party_type, amount, payment_mode, remarks "
                   "FROM payment_records"));
    if (recordRemark.isEmpty()) {
        QVERIFY(!q.next());
    } else {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("2025-06-02"));
        QCOMPARE(q.value(1).isNull(), type != 0);
        if (type == 0)
            QCOMPARE(q.value(1).toInt(), id);
        QCOMPARE(q.value(2).isNull(), type != 1);
        if (type == 1)
            QCOMPARE(q.value(2).toInt(), id);
        QCOMPARE(q.value(3).isNull(), receiptNo.isEmpty());
        QCOMPARE(q.value(3).toString(), receiptNo);
        QCOMPARE(q.value(4).toString(), type == 0 ? QString("Supplier") : QString("Customer"));
        QCOMPARE(q.value(5).toDouble(), typed);
        QCOMPARE(q.value(6).toString(), mode);
        QCOMPARE(q.value(7).toString(), recordRemark);
        QVERIFY(!q.next());
    }
    if (type == 0)
        QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers WHERE id=?", {id}).toDouble(), balanceAfter);
    if (type == 1)
        QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers WHERE id=?", {id}).toDouble(), balanceAfter);
    QCOMPARE(m_db->scalar("SELECT SUM(opening_bal) FROM suppliers WHERE name='Other Supplier'").toDouble(), 100.0);
    QCOMPARE(m_db->scalar("SELECT SUM(opening_balance) FROM customers WHERE name='Other Customer'").toDouble(), 100.0);

    // The form is ready for the next one: amount and remark emptied, today's date,
    // the type and mode kept, the logbook and the list reloaded.
    QCOMPARE(p.w<QLineEdit>("txtAmount")->text(), QString());
    QCOMPARE(p.w<QLineEdit>("txtRemarks")->text(), QString());
    QCOMPARE(p.w<QDateEdit>("datePayment")->date(), QDate(2025, 6, 15));
    QCOMPARE(p.w<QComboBox>("cmbPaymentType")->currentIndex(), type);
    QCOMPARE(p.w<QComboBox>("cmbPaymentMode")->currentText(), mode);
    QCOMPARE(p.logbook()->rowCount(), 1);
    QCOMPARE(p.w<QComboBox>("cmbPartyOrExpense")->currentIndex(), 0);
    if (type != 2) {
        const QStringList entries = [&] {
            QStringList out;
            for (int i = 0; i < p.w<QComboBox>("cmbPartyOrExpense")->count(); ++i)
                out << p.w<QComboBox>("cmbPartyOrExpense")->itemText(i);
            return out;
        }();
        const QString icon = type == 0 ? "🏢 " : "👤 ";
        const QString suffix = type == 0 ? " (Payable: ₹ %1)" : " (Due: ₹ %1)";
        QVERIFY2(entries.contains(balanceAfter > 0 ? icon + party + suffix.arg(balanceAfter, 0, 'f', 2)
                                                   : icon + party),
                 qPrintable(entries.join('|')));
    }
}

void PaymentPostingTest::receiptNumbersFollowTheCustomerCount_data()
{
    QTest::addColumn<int>("customerRows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << "REC-0001";
    QTest::newRow("seven") << 7 << "REC-0008";
    QTest::newRow("41") << 41 << "REC-0042";
    QTest::newRow("the ten-thousandth has five digits") << 9999 << "REC-10000";
}

void PaymentPostingTest::receiptNumbersFollowTheCustomerCount()
{
    QFETCH(int, customerRows);
    QFETCH(QString, expected);
    ensurePaymentTables();
    const int customer = addPaymentCustomer(*m_db, "Asha", 500.0);
    const int supplier = addPaymentSupplier(*m_db, "Mehta", 500.0);
    // Supplier rows do not count.
    QVERIFY(m_db->exec("INSERT INTO payment_records (party_id, party_type, amount) VALUES (?, 'Supplier', 1)",
                       {supplier}));
    if (customerRows > 0)
        QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO payment_records (customer_id, party_type, amount) "
                           "SELECT ?, 'Customer', 1 FROM n",
                           {customerRows, customer}));
    PaymentInput in;
    in.type = PaymentType::CustomerReceipt;
    in.hasParty = true;
    in.partyId = customer;
    in.partyOrHead = "Asha";
    in.amountText = "10";
    in.mode = "Cash";
    in.date = QDate(2025, 6, 1);
    const PaymentResult r = postPayment(in);
    QVERIFY2(r.ok(), qPrintable(r.text));
    QCOMPARE(r.receiptNo, expected);
    QCOMPARE(m_db->scalar("SELECT receipt_no FROM payment_records ORDER BY id DESC LIMIT 1").toString(), expected);
}

int PaymentPostingTest::fillReceipts()
{
    ensurePaymentTables();
    const int customer = addPaymentCustomer(*m_db, "Asha", 5000.0);
    const int supplier = addPaymentSupplier(*m_db, "Mehta", 5000.0);
    // Ids 1-3 customer receipts, 4 a supplier payment, 5 no type, 6 the
    // type in other letters: neither of the last three counts.
    [&] {
        QVERIFY(m_db->exec("INSERT INTO payment_records (customer_id, party_id, party_type, amount) VALUES "
                           "(?, NULL, 'Customer', 1), (?, NULL, 'Customer', 2), (?, NULL, 'Customer', 3), "
                           "(NULL, ?, 'Supplier', 4), (NULL, NULL, NULL, 5), (?, NULL, 'CUSTOMER', 6)",
                           {customer, customer, customer, supplier, customer}));
    }();
    return customer;
}

QString PaymentPostingTest::nextReceiptNo(int customer)
{
    PaymentInput in;
    in.type = PaymentType::CustomerReceipt;
    in.hasParty = true;
    in.partyId = customer;
    in.partyOrHead = "Asha";
    in.amountText = "1";
    in.mode = "Cash";
    in.date = QDate(2025, 6, 1);
    const PaymentResult r = postPayment(in);
    return r.ok() ? r.receiptNo : r.text;
}

void PaymentPostingTest::receiptNumbersFollowEveryChange_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as made") << QStringList() << "REC-0004";
    QTest::newRow("rows added of every type")
        << QStringList{"INSERT INTO payment_records (party_type, amount) VALUES ('Customer', 1), ('Supplier', 1), "
                       "(NULL, 1), ('customer', 1), ('Customer', 1)"}
        << "REC-0006";
    QTest::newRow("types changed both ways")
        << QStringList{"UPDATE payment_records SET party_type = 'Supplier' WHERE id = 1",
                       "UPDATE payment_records SET party_type = 'Customer' WHERE id IN (4, 5, 6)",
                       "UPDATE payment_records SET party_type = NULL WHERE id = 2",
                       "UPDATE payment_records SET amount = 7, remarks = 'other columns' WHERE id = 3"}
        << "REC-0005";
    QTest::newRow("an id changed") << QStringList{"UPDATE payment_records SET id = 100 WHERE id = 3"}
                                   << "REC-0004";
    QTest::newRow("rows removed") << QStringList{"DELETE FROM payment_records WHERE id IN (2, 4, 5)"}
                                  << "REC-0003";
    QTest::newRow("every row removed") << QStringList{"DELETE FROM payment_records"} << "REC-0001";
}

// Whatever wrote the receipts, the next number is one after the customer
// receipts the book holds.
void PaymentPostingTest::receiptNumbersFollowEveryChange()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, expected);
    const int customer = fillReceipts();
    for (const QString &sql : changes)
        QVERIFY(m_db->exec(sql));
    QCOMPARE(nextReceiptNo(customer), expected);
    // The posting's own row is counted too.
    QCOMPARE(nextReceiptNo(customer), QString("REC-%1").arg(expected.mid(4).toInt() + 1, 4, 10, QChar('0')));
}

void PaymentPostingTest::refusalsWriteNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("balance"); // invalid: no party at all
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString invalid = "Valid amount fill karein!";
    for (const char *typed : {"", "abc", "0", "-5", "1,200", "1,5", "inf", "nan", "1e308", "0.004", "1000000000"})
        QTest::newRow(qPrintable(QString("amount '%1'").arg(typed)))
            << 1 << QVariant(640.0) << QString(typed) << "Invalid Amount" << invalid;
    QTest::newRow("office expense of nothing") << 2 << QVariant() << "" << "Invalid Amount" << invalid;
    QTest::newRow("no customer to pick") << 1 << QVariant() << "100" << "Input Required"
                                         << "Transaction process karne ke liye valid Account/Party select karein!";
    QTest::newRow("customer settled") << 1 << QVariant(0.0) << "100" << "No Pending Dues"
                                      << "Is Customer ka koi bill pending nahi hai (Already settled)!";
    QTest::newRow("customer in advance") << 1 << QVariant(-20.0) << "100" << "No Pending Dues"
                                         << "Is Customer ka koi bill pending nahi hai (Already settled)!";
    QTest::newRow("customer under half a paisa") << 1 << QVariant(0.004) << "0.01" << "No Pending Dues"
                                                 << "Is Customer ka koi bill pending nahi hai (Already settled)!";
    QTest::newRow("customer without a balance") << 1 << QVariant(QString("NULL")) << "1"
                                                << "No Pending Dues"
                                                << "Is Customer ka koi bill pending nahi hai (Already settled)!";
    QTest::newRow("supplier settled") << 0 << QVariant(0.0) << "100" << "No Pending Dues"
                                      << "Is Supplier ka koi bill pending nahi hai (Already settled)!";
    QTest::newRow("a paisa above the due") << 1 << QVariant(640.0) << "640.01" << "Excess Receipt"
                                           << "Pending due (₹ 640.00) se zyada receive nahi kar sakte!";
    QTest::newRow("a paisa above the payable") << 0 << QVariant(1200.0) << "1200.01" << "Excess Payment"
                                               << "Outstanding amount (₹ 1200.00) se zyada payment nahi kar sakte!";
}

void PaymentPostingTest::refusalsWriteNothing()
{
    QFETCH(int, type);
    QFETCH(QVariant, balance);
    QFETCH(QString, amount);
    QFETCH(QString, title);
    QFETCH(QString, text);

    QString balanceSql;
    const bool nullBalance = balance.toString() == "NULL";
    if (nullBalance)
        balance = 0.0;
    if (balance.isValid() && type == 0) {
        addPaymentSupplier(*m_db, "Mehta", balance);
        balanceSql = "SELECT opening_bal FROM suppliers";
    } else if (balance.isValid()) {
        addPaymentCustomer(*m_db, "Asha", balance);
        balanceSql = "SELECT opening_balance FROM customers";
        if (nullBalance)
            QVERIFY(m_db->exec("UPDATE customers SET opening_balance = NULL"));
    }
    PaymentPage p;
    p.show();
    p.page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
    p.w<QComboBox>("cmbPaymentType")->setCurrentIndex(type);
    p.enter(amount, "Cheque", "note");
    p.w<QPushButton>("btnSavePayment")->setFocus();
    p.save();

    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Warning);
    QCOMPARE(m_prompts->last().title, title);
    QCOMPARE(m_prompts->last().text, text);
    QCOMPARE(p.w<QLineEdit>("txtAmount")->hasFocus(), title == "Invalid Amount");
    verifyNothingWritten(balanceSql, balance.toDouble());
    QCOMPARE(p.w<QLineEdit>("txtAmount")->text(), amount);
    QCOMPARE(p.w<QLineEdit>("txtRemarks")->text(), QString("note"));
}

void PaymentPostingTest::wholeDueInPaiseSettlesToZero()
{
    const int customer = addPaymentCustomer(*m_db, "Asha", 0.0);
    // Two credit sales raise the running balance as the sale posting does.
    for (double bill : {0.10, 0.70}) {
        QVERIFY(m_db->exec("INSERT INTO sales_ledgers (invoice_no, customer_id, total_amount, date, payment_method) "
                           "VALUES ('INV-2025-0001', ?, ?, '2025-06-01', 'Credit (Udhaar)')",
                           {customer, bill}));
        QVERIFY(m_db->exec("UPDATE customers SET opening_balance = opening_balance + ? WHERE id = ?",
                           {bill, customer}));
    }
    QVERIFY(m_db->scalar("SELECT opening_balance FROM customers").toDouble() != 0.80);

    PaymentPage p;
    p.show();
    QVERIFY(p.pick(1, "Asha"));
    QCOMPARE(p.w<QComboBox>("cmbPartyOrExpense")->currentText(), QString("👤 Asha (Due: ₹ 0.80)"));
    QCOMPARE(p.card("lblOutstandingBal"), QString("₹ 0.80"));
    p.enter("0.80");
    p.save();
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Information);
    // Exactly 0 as stored: a comparison of doubles would let a crumb of a paisa pass.
    QCOMPARE(m_db->scalar("SELECT opening_balance = 0 FROM customers").toInt(), 1);
    QCOMPARE(p.w<QComboBox>("cmbPartyOrExpense")->currentText(), QString("👤 Asha"));
    QCOMPARE(p.card("lblOutstandingBal"), QString("₹ 0.00 • Settled"));
    QCOMPARE(p.card("lblTotalPaidHistory"), QString("Total Sales: ₹ 0.80  |  Received: ₹ 0.80"));
}

void PaymentPostingTest::failedStepRollsBackWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("breakSql");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart");
    QTest::addColumn<QString>("driverText");

    const QString trigger = "CREATE TRIGGER no_payments BEFORE INSERT ON payment_records "
                            "BEGIN SELECT RAISE(ABORT, 'ledger is locked'); END";
    QTest::newRow("customer row refused by a trigger")
        << 1 << trigger << "Ledger Sync Error" << "Customer Ledger integration fail hui.\n\n" << "ledger is locked";
    QTest::newRow("supplier row refused by a trigger")
        << 0 << trigger << "Ledger Sync Error" << "Supplier Ledger integration fail hui.\n\n" << "ledger is locked";
    QTest::newRow("receipt count cannot be read")
        << 1
        << "DROP TABLE payment_records ;; CREATE TABLE payment_records (date TEXT, party_id INTEGER, "
           "party_type TEXT, amount REAL, payment_mode TEXT, remarks TEXT, customer_id INTEGER, receipt_no TEXT)"
        << "Database Error" << "Receipt number generate nahi ho paya.\n\n" << "no such column: id";
    QTest::newRow("customer balance cannot be lowered")
        << 1
        << "CREATE TRIGGER no_lowering BEFORE UPDATE ON customers BEGIN SELECT RAISE(ABORT, 'balance frozen'); END"
        << "Balance Sync Error" << "Customer balance update nahi hua.\n\n" << "balance frozen";
    QTest::newRow("logbook row refused")
        << 2
        << "CREATE TRIGGER no_log BEFORE INSERT ON business_payments_out BEGIN SELECT RAISE(ABORT, 'log full'); END"
        << "Database Write Error" << "Transaction log create nahi hua.\n\n" << "log full";
}

void PaymentPostingTest::failedStepRollsBackWhole()
{
    QFETCH(int, type);
    QFETCH(QString, breakSql);
    QFETCH(QString, title);
    QFETCH(QString, textStart);
    QFETCH(QString, driverText);

    addPaymentSupplier(*m_db, "Mehta", 700.0);
    addPaymentCustomer(*m_db, "Asha", 700.0);
    PaymentPage p;
    p.show();
    for (const QString &sql : breakSql.split(" ;; "))
        QVERIFY(m_db->exec(sql));
    QVERIFY(p.pick(type, type == 0 ? "Mehta" : type == 1 ? "Asha" : "Office Rent"));
    p.enter("250", "Cash", "kept");
    p.save();

    QCOMPARE(m_prompts->seen.size(), 1);
    QCOMPARE(m_prompts->last().kind, Prompts::Kind::Critical);
    QCOMPARE(m_prompts->last().title, title);
    QVERIFY2(m_prompts->last().text.startsWith(textStart), qPrintable(m_prompts->last().text));
    QVERIFY2(m_prompts->last().text.contains(driverText), qPrintable(m_prompts->last().text));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM business_payments_out").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM payment_records").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT opening_bal FROM suppliers").toDouble(), 700.0);
    QCOMPARE(m_db->scalar("SELECT opening_balance FROM customers").toDouble(), 700.0);
    QCOMPARE(p.w<QLineEdit>("txtAmount")->text(), QString("250"));
    QCOMPARE(p.w<QLineEdit>("txtRemarks")->text(), QString("kept"));
}

QTEST_MAIN(PaymentPostingTest)
#include "tst_paymentposting.moc"
